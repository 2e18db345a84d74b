#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class ParamController;

namespace hvn
{
// The clipboard the state commands use: the system clipboard unless a test puts its own in.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void copyText (const juce::String& text) = 0;
    // Empty when the clipboard holds no text.
    virtual juce::String getText() = 0;
};

// The clipboard in use (message thread only).
Clipboard& clipboard();
// Replaces it; null puts the system clipboard back. The caller keeps ownership.
void setClipboard (Clipboard* replacement);

// The current values as one line: an empty element named `tag`, one attribute per stored
// parameter and extra string. Takes the controller lock.
juce::String makeStateText (ParamController& controller, const juce::String& tag);

// The state element inside any text (an e-mail body, say), or null. The element may be named
// `tag` in any letter case or carry the maker's name "Halvorn" in its place.
std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text, const juce::String& tag);

// What the name fields accept: the allowed characters only, at most 32 of them.
juce::String filterTypedName (const juce::String& text);
} // namespace hvn
