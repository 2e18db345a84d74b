#pragma once

#include "framework/core/Utf8.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// XML that comes from outside the plug-in: configuration and preset files, host states, pasted
// text. JUCE's string and XML code assume valid UTF-8 (on malformed bytes its character counts
// and byte offsets disagree), and JUCE's XML reader loads a DTD named in a file from beside that
// file. Such text is therefore checked first and read without any DTD.
namespace hvn
{

// isWellFormedUtf8 of a juce::String's bytes, which may come straight from outside (JUCE's
// String::fromUTF8 takes any bytes).
bool isWellFormedUtf8 (const juce::String& text);

// The document element, or null when the text is not well-formed UTF-8, holds a DOCTYPE, or
// does not parse without any complaint of the reader (an entity only a DTD could define, a bad
// escape, a broken tag).
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

// The same for bytes: the text is what comes before the first zero byte, if any. A UTF-8 byte
// order mark is skipped; a UTF-16 one converts the text first.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t size);

} // namespace hvn
