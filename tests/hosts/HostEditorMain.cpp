// Loads the plug-in as a host does, plays a signal through it in real time on an audio thread
// of its own, opens its editor on the desktop and takes pictures of the screen until the first
// plot's curve shows its peak at the tone's column (or, with --no-check, after a fixed time).
//
//   quillo_host_editor (--vst3 BUNDLE | --lv2 FOLDER URI) --png FILE [--signal sine|music|noise]
//                      [--seconds N] [--no-check] [--scale S] [--ui-scale S] [--state FILE]
//                      [--busy MS] [--rate HZ] [--then-rate HZ] [--open-before-prepare] [--tone HZ]
// --scale: the host's scale factor for the editor (as a host on a high-density screen sets it).
// --ui-scale: the plug-in's own UI scale (1.0, 1.25, 1.5), written into its settings file in the
// temporary HOME before the plug-in is loaded, as a user's choice from an earlier session.
// --state: the plug-in's own state (as its getStateInformation writes it, e.g. by
// quillo_reference_state), handed to the plug-in before its editor opens, as a host restores a
// session. VST3 only: the host's VST3 state wraps the plug-in's bytes, which this does here.
// --busy: the host's own message thread is busy for MS every 10 ms, as in a host with many
// windows or a loaded machine; the editor's ticks then come slower.
// --signal noise: pink noise and a 1 kHz sine, whose spectrum has no peak but the tone.
// --rate: the sample rate the host prepares the plug-in at (48000 unless given).
// --then-rate: once the editor has shown a while, the host stops, prepares the plug-in again at
// this rate and plays on, the editor still open (a session's rate changed, a device's rate set).
// --open-before-prepare: the editor opens before the plug-in is first prepared.
// --tone: the sine's frequency (1000 unless given); the peak is looked for at its column on the
// default axis of the last rate.
#include "hosts/EditorHosting.h"
#include "hosts/PluginLoading.h"
#include "hosts/ProgramMain.h"

#include <iostream>

namespace
{

int usage (const char* program)
{
    std::cerr << "usage: " << program << " (--vst3 BUNDLE | --lv2 FOLDER URI) --png FILE [--signal sine|music|noise]"
              << " [--seconds N] [--no-check] [--scale S] [--ui-scale S] [--state FILE] [--busy MS]"
              << " [--rate HZ] [--then-rate HZ] [--open-before-prepare] [--tone HZ]\n";
    return 2;
}

// JUCE's VST3 host keeps a plug-in's state as XML: the component's bytes in base 64 under
// "IComponent" (the edit controller gets the same bytes).
juce::MemoryBlock wrapVst3State (const juce::MemoryBlock& own)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (own.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (state, wrapped);
    return wrapped;
}

int run (int argc, char** argv)
{
    juce::String format, bundle, uri, png, signalName = "sine";
    double seconds = 20.0, busyMs = 0.0, sampleRate = 48000.0, laterRate = 0.0, tone = 1000.0;
    float scale = 1.0f;
    juce::String uiScale, statePath;
    bool check = true, openBeforePrepare = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto next = [&]() -> juce::String { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (arg == "--vst3")
            format = "VST3", bundle = next();
        else if (arg == "--lv2")
            format = "LV2", bundle = next(), uri = next();
        else if (arg == "--png")
            png = next();
        else if (arg == "--signal")
            signalName = next();
        else if (arg == "--seconds")
            seconds = next().getDoubleValue();
        else if (arg == "--scale")
            scale = next().getFloatValue();
        else if (arg == "--ui-scale")
            uiScale = next();
        else if (arg == "--state")
            statePath = next();
        else if (arg == "--busy")
            busyMs = next().getDoubleValue();
        else if (arg == "--no-check")
            check = false;
        else if (arg == "--rate")
            sampleRate = next().getDoubleValue();
        else if (arg == "--then-rate")
            laterRate = next().getDoubleValue();
        else if (arg == "--open-before-prepare")
            openBeforePrepare = true;
        else if (arg == "--tone")
            tone = next().getDoubleValue();
        else
            return usage (argv[0]);
    }
    if (format.isEmpty() || bundle.isEmpty() || png.isEmpty() || (signalName != "sine" && signalName != "music" && signalName != "noise")
        || ! (scale >= 0.5f && scale <= 4.0f) || (statePath.isNotEmpty() && format != "VST3") || ! (busyMs >= 0.0 && busyMs <= 1000.0))
        return usage (argv[0]);
    const auto isRate = [] (double rate) { return rate >= 8000.0 && rate <= 768000.0; };
    const double lastRate = laterRate > 0.0 ? laterRate : sampleRate;
    if (! isRate (sampleRate) || (laterRate != 0.0 && ! isRate (laterRate)) || ! (tone > 0.0 && tone < 0.5 * lastRate))
        return usage (argv[0]);

    if (uiScale.isNotEmpty())
    {
        // The plug-in keeps its UI scale in its own file in the maker folder under HOME.
        const auto settings = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                  .getChildFile ("Halvorn/HVN Quillo.conf");
        juce::XmlElement root ("Halvorn");
        root.createNewChildElement ("ui_scale")->setAttribute ("scale", uiScale);
        if (! settings.getParentDirectory().createDirectory() || ! root.writeTo (settings))
        {
            std::cerr << "cannot write " << settings.getFullPathName() << "\n";
            return 1;
        }
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    auto loaded = format == "VST3" ? hvntest::loadVst3 (cwd.getChildFile (bundle))
                                   : hvntest::loadLv2 (cwd.getChildFile (bundle), uri);
    if (! loaded)
    {
        std::cerr << "cannot load the " << format << ": " << loaded.error << "\n";
        return 1;
    }
    auto& plugin = *loaded.instance;
    if (! openBeforePrepare)
        plugin.prepareToPlay (sampleRate, 512);

    if (statePath.isNotEmpty())
    {
        juce::MemoryBlock own;
        if (! cwd.getChildFile (statePath).loadFileAsData (own) || own.isEmpty())
        {
            std::cerr << "cannot read the state " << statePath << "\n";
            return 1;
        }
        const auto wrapped = wrapVst3State (own);
        plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    }

    const auto signal = signalName == "sine" ? hvntest::Signal::sine
                      : signalName == "noise" ? hvntest::Signal::toneInNoise
                                              : hvntest::Signal::music;
    auto player = std::make_unique<hvntest::AudioPlayer> (plugin, signal, sampleRate, 512, tone);
    juce::int64 earlierBlocks = 0, earlierBadBlocks = 0;
    if (! openBeforePrepare)
        player->start();
    hvntest::BusyTimer busy (busyMs);
    if (busyMs > 0.0)
        busy.startTimer (10);

    auto editor = hvntest::openEditorOnDesktop (plugin);
    if (editor == nullptr)
    {
        std::cerr << "the plug-in has no editor\n";
        return 1;
    }
    hvntest::pumpUntil ([] { return false; }, 300);
    if (openBeforePrepare)
    {
        plugin.prepareToPlay (sampleRate, 512);
        player->start();
    }
    if (scale != 1.0f)
    {
        editor->setScaleFactor (scale);
        hvntest::pumpUntil ([] { return false; }, 500);
    }
    if (laterRate > 0.0)
    {
        // The editor shows the first rate for a while; then the host stops, prepares again and
        // plays on at the new rate.
        hvntest::pumpUntil ([] { return false; }, 1000);
        player->stop();
        earlierBlocks = player->blocksPlayed();
        earlierBadBlocks = player->badBlocks();
        plugin.releaseResources();
        plugin.prepareToPlay (laterRate, 512);
        player = std::make_unique<hvntest::AudioPlayer> (plugin, signal, laterRate, 512, tone);
        player->start();
    }
    const auto bounds = editor->getScreenBounds();
    std::cout << format << " editor at " << bounds.toString() << "\n";

    const auto watch = hvntest::watchCurvePeak ([&]
    {
        if (format == "LV2")
        {
            hvntest::nudgeEmbeddedViews (*editor);
            hvntest::pumpUntil ([] { return false; }, 50);
        }
        return bounds;
    }, lastRate, check ? 1.0 : seconds, seconds, check, tone);
    const auto& picture = watch.picture;

    player->stop();
    const auto blocks = earlierBlocks + player->blocksPlayed();
    const auto badBlocks = earlierBadBlocks + player->badBlocks();
    hvntest::closeEditor (editor);
    plugin.releaseResources();

    if (! picture.isValid())
    {
        std::cerr << "could not read the screen (no X display?)\n";
        return 1;
    }
    const auto pngFile = cwd.getChildFile (png);
    if (! hvntest::writePng (picture, pngFile))
    {
        std::cerr << "cannot write " << pngFile.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "picture: " << pngFile.getFullPathName() << " (" << picture.getWidth() << "x" << picture.getHeight() << ")\n"
              << "blocks played: " << blocks << ", with NaN or infinity: " << badBlocks << "\n"
              << watch.describe() << "\n";

    // The editor's default size at its own scales; a host's scale factor comes on top.
    const auto ui = uiScale.isEmpty() ? 1.0f : uiScale.getFloatValue();
    const auto expectedSize = ui == 1.5f ? juce::String ("1020x808") : ui == 1.25f ? juce::String ("850x674") : juce::String ("680x539");
    const auto openedSize = juce::String (bounds.getWidth()) + "x" + juce::String (bounds.getHeight());
    if (scale == 1.0f && openedSize != expectedSize)
    {
        std::cerr << "FAIL: the editor opened at " << openedSize << ", not " << expectedSize << "\n";
        return 1;
    }
    if (badBlocks != 0)
    {
        std::cerr << "FAIL: the plug-in put out NaN or infinity\n";
        return 1;
    }
    if (check && ! watch.passed)
    {
        std::cerr << "FAIL: the curve's peak is not at the tone's column\n";
        return 1;
    }
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    // The plug-in writes its settings under HOME: a temporary one.
    return hvntest::programMain (argc, argv, run, "/tmp/quillo-host-editor-XXXXXX");
}
