// Paste State with any clipboard text: it never breaks, and what a paste stores is what a copy
// then shows: pasting that copy again changes no choice and no extra string.

#include "FuzzTarget.h"
#include "ProductHarness.h"

#include <map>
#include <vector>

namespace
{
std::unique_ptr<fuzz::ProductHarness> product;
fuzz::ClipboardStandIn clipboard;

struct Stored
{
    std::vector<double> choices;
    std::map<juce::String, juce::String> strings;
    bool operator== (const Stored& other) const { return choices == other.choices && strings == other.strings; }
};

Stored stored()
{
    auto& controller = product->processor->controller;
    const juce::ScopedLock sl (controller.lock);
    auto& bank = *controller.paramManager;
    Stored s;
    for (int i = 0; i < bank.getNumParameters(); ++i)
        if (bank.getParameter (i).getNumSteps() != 0)
            s.choices.push_back (bank.getParameter (i).getValue());
    for (const auto& entry : bank.extraStrings)
        s.strings[entry.first] = entry.second;
    return s;
}
} // namespace

fuzz::Target fuzz::makeTarget()
{
    Target target;
    target.tokens = { "<HVNQuillo ", "<Halvorn ", "<hvnquillo ", "/>", " fftRange=\"120 dB\"", " fftWeighting=\"1.4\"",
                      " plotVisible_0=\"0.5\"", " plotSourceFile_0=\"x\"", " fftPrecision=\"1.6\"" };
    target.setUp = []
    {
        hvn::setClipboard (&clipboard);
        product = std::make_unique<ProductHarness>();
    };
    target.tearDown = []
    {
        product.reset();
        hvn::setClipboard (nullptr);
    };
    target.run = [] (const std::string& input)
    {
        // "_preset_name" opens the naming dialog, a window of its own: the run stays headless.
        auto bytes = input;
        for (auto at = bytes.find ("_preset_name"); at != std::string::npos; at = bytes.find ("_preset_name", at))
            bytes.replace (at, 12, "_preset_nome");

        auto& editor = *product->editor;
        editor.pasteStateText (uncheckedText (bytes));
        editor.frameTick();

        const auto pasted = stored();
        editor.copyStateToClipboard();
        editor.pasteStateText (clipboard.text);
        if (! (stored() == pasted))
            fail ("pasting the copy of a pasted state changed it: " + clipboard.text.toStdString());
    };
    return target;
}
