#include "framework/overlays/ShareText.h"

#include "framework/overlays/PlatformServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace hvn
{
namespace
{
// Message thread only, like everything that copies or opens links.
ClipboardSink& clipboardSink()
{
    static ClipboardSink sink;
    return sink;
}
} // namespace

juce::String applySharePresetName (const juce::String& codeText, const juce::String& name)
{
    const auto firstBlank = codeText.indexOfChar (' ');
    // No blank, or a blank in front: no element name to put the attribute after.
    const auto head = firstBlank > 0 ? codeText.substring (0, firstBlank) : juce::String();

    juce::String tail;

    if (codeText.contains (" _preset_name=\""))
    {
        // The name attribute sits first (where this function puts it): keep what follows its
        // closing quote.
        const auto firstQuote = codeText.indexOfChar ('"');
        const auto secondQuote = codeText.indexOfChar (firstQuote + 1, '"');
        tail = secondQuote >= 0 ? codeText.substring (secondQuote + 1) : juce::String();
    }
    else
    {
        tail = codeText.substring (head.length());
    }

    if (name.isNotEmpty())
        return head + " _preset_name=\"" + name + "\"" + tail;

    return head + tail;
}

juce::URL makeShareMailLink (const juce::String& productName, const juce::String& codeText)
{
    const auto body = "This e-mail contains a " + productName
                      + " Preset. To load it, just copy and paste the code below into a " + productName
                      + " instance.\n\n-------- copy code below this line --------\n\n" + codeText
                      + "\n\n-------- copy code above this line --------\n\n\n";

    return juce::URL ("mailto:")
        .withParameter ("subject", productName + " Preset")
        .withParameter ("body", body);
}

void copyTextToClipboard (const juce::String& text)
{
    if (auto& sink = clipboardSink())
        sink (text);
    else
        juce::SystemClipboard::copyTextToClipboard (text);
}

void setClipboardSink (ClipboardSink sink)
{
    clipboardSink() = std::move (sink);
}

void openLink (const juce::URL& url)
{
    hvnplatform::openLink (url);
}

void setLinkOpener (LinkOpener opener)
{
    hvnplatform::hooks().openLink = opener != nullptr ? std::move (opener) : hvnplatform::defaultHooks().openLink;
}
} // namespace hvn
