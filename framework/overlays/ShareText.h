#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace hvn
{
// The share code with the optional preset name as its first attribute. An existing leading
// `_preset_name` attribute is replaced, never repeated; an empty name removes it. The name is
// used as typed (blanks included).
juce::String applySharePresetName (const juce::String& codeText, const juce::String& name);

// The "mailto:" link that opens a new e-mail holding the code. Built only through
// juce::URL::withParameter, which escapes everything in the values.
juce::URL makeShareMailLink (const juce::String& productName, const juce::String& codeText);

// The clipboard, through one replaceable function: JUCE's system clipboard by default.
using ClipboardSink = std::function<void (const juce::String&)>;
void copyTextToClipboard (const juce::String& text);
// Replaces the clipboard (a null function restores the system clipboard); tests use it.
void setClipboardSink (ClipboardSink sink);

// The framework's one link opener (hvnplatform::openLink), under its older name.
using LinkOpener = std::function<void (const juce::URL&)>;
void openLink (const juce::URL& url);
// Replaces the platform's link hook (a null function restores the default); tests use it.
void setLinkOpener (LinkOpener opener);
} // namespace hvn
