// Finds another program's window of a given size on the X screen (a plug-in editor inside a
// host), reads it back and checks that the first plot's curve peaks at the 1 kHz column.
//
//   quillo_screen_peak --size WxH [--above N] --png FILE [--screen-png FILE] [--rate HZ] [--seconds N]
//                      [--no-check]
// --above N: the window found is the editor's OpenGL plot, and the editor reaches N rows higher
// (its toolbar). Hosts that draw the editor into a window of their own (the Standalone) have no
// X window of the editor's size, but the plot has one.
#include "hosts/EditorHosting.h"
#include "hosts/ProgramMain.h"

#include <iostream>

namespace
{

int run (int argc, char** argv)
{
    int width = 0, height = 0, above = 0;
    juce::String png, screenPng;
    double rate = 48000.0, seconds = 30.0;
    bool check = true;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto next = [&]() -> juce::String { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (arg == "--size")
        {
            const auto size = next();
            width = size.upToFirstOccurrenceOf ("x", false, false).getIntValue();
            height = size.fromFirstOccurrenceOf ("x", false, false).getIntValue();
        }
        else if (arg == "--above")
            above = next().getIntValue();
        else if (arg == "--png")
            png = next();
        else if (arg == "--screen-png")
            screenPng = next();
        else if (arg == "--rate")
            rate = next().getDoubleValue();
        else if (arg == "--seconds")
            seconds = next().getDoubleValue();
        else if (arg == "--no-check")
            check = false;
        else
            width = 0;
    }
    if (width <= 0 || height <= 0 || above < 0 || png.isEmpty() || rate <= 0.0)
    {
        std::cerr << "usage: " << argv[0] << " --size WxH [--above N] --png FILE [--screen-png FILE] [--rate HZ] [--seconds N] [--no-check]\n";
        return 2;
    }

    const auto watch = hvntest::watchCurvePeak ([&]
    {
        const auto found = hvntest::findWindowOfSize (width, height);
        return found.isEmpty() ? found : found.withTop (found.getY() - above);
    }, rate,
                                                0.0, seconds, check);
    if (watch.area.isEmpty())
    {
        std::cerr << "FAIL: no window of " << width << "x" << height << " on the screen\n";
        return 1;
    }
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (png);
    if (! watch.picture.isValid() || ! hvntest::writePng (watch.picture, file))
    {
        std::cerr << "FAIL: could not read the window or write " << file.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "picture: " << file.getFullPathName() << "\n" << watch.describe() << "\n";
    if (screenPng.isNotEmpty())
    {
        // The whole screen as well: the host's own window around the editor.
        const auto screenFile = juce::File::getCurrentWorkingDirectory().getChildFile (screenPng);
        if (! hvntest::writePng (hvntest::grabScreen ({ 0, 0, 1 << 14, 1 << 14 }), screenFile))
            std::cerr << "could not write " << screenFile.getFullPathName() << "\n";
    }
    if (check && ! watch.passed)
    {
        std::cerr << "FAIL: the curve's peak is not at the 1 kHz column\n";
        return 1;
    }
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    return hvntest::programMain (argc, argv, run);
}
