#include "framework/editor/StateClipboard.h"

#include "framework/core/ParamController.h"
#include "framework/core/XmlInput.h"
#include "framework/overlays/NameRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace hvn
{
namespace
{
class SystemClipboard final : public Clipboard
{
public:
    void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
    juce::String getText() override { return juce::SystemClipboard::getTextFromClipboard(); }
};

SystemClipboard systemClipboard;
Clipboard* current = nullptr;

const juce::String makerTag ("Halvorn");
} // namespace

Clipboard& clipboard()
{
    return current != nullptr ? *current : systemClipboard;
}

void setClipboard (Clipboard* replacement)
{
    current = replacement;
}

juce::String makeStateText (ParamController& controller, const juce::String& tag)
{
    juce::XmlElement element (tag);
    {
        const juce::ScopedLock sl (controller.lock);
        controller.paramManager->writeCurrentValuesToXml (element, false);
    }
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text, const juce::String& tag)
{
    // The X11 clipboard hands its bytes over unchecked, and JUCE's searching and cutting below
    // disagree about where characters are in malformed UTF-8.
    if (! isWellFormedUtf8 (text))
        return nullptr;

    juce::String t;
    const auto start = text.indexOfIgnoreCase ("<" + tag);
    if (start >= 0)
    {
        t = text.substring (start);
    }
    else
    {
        const auto makerStart = text.indexOfIgnoreCase ("<" + makerTag);
        if (makerStart >= 0)
            t = text.substring (makerStart).replace (makerTag, tag);
    }

    // Whatever follows the element (a signature, another document) must not reach the parser;
    // starting at "<" + tag also drops any DOCTYPE in front of it.
    const auto last = t.lastIndexOf ("/>");
    if (last >= 0)
        t = t.substring (0, last + 2);
    if (t.isEmpty())
        return nullptr;

    auto root = parseUntrustedXml (t);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (tag))
        return nullptr;
    return root;
}

juce::String filterTypedName (const juce::String& text)
{
    return text.retainCharacters (typedNameCharacters).substring (0, maxTypedNameLength);
}
} // namespace hvn
