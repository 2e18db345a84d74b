#pragma once

#include <cstddef>

namespace hvn
{

// True when the bytes are well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF. JUCE's string code assumes this and
// reads past the end of text that breaks it, so outside text is checked before it becomes a
// juce::String that anything indexes or splits.
bool isWellFormedUtf8 (const char* bytes, size_t size);

} // namespace hvn
