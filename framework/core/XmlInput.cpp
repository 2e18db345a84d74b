#include "framework/core/XmlInput.h"

#include <cstring>
#include <limits>

namespace hvn
{

bool isWellFormedUtf8 (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    return isWellFormedUtf8 (bytes, std::strlen (bytes));
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    // Even a DTD inside the text may only define entities; nothing here needs one, and JUCE's
    // reader would follow one that names a file.
    if (! isWellFormedUtf8 (text) || text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    // A document made from text has no input source, so the reader can open no other file.
    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();
    if (document.getLastParseError().isNotEmpty())
        return nullptr;
    return root;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t size)
{
    if (data == nullptr || size > (size_t) std::numeric_limits<int>::max())
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
        return parseUntrustedXml (juce::String::createStringFromData (data, (int) size));

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
        bytes += 3, size -= 3;

    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size)))
        size = (size_t) (zero - bytes);

    if (! isWellFormedUtf8 (bytes, size))
        return nullptr;
    return parseUntrustedXml (juce::String::fromUTF8 (bytes, (int) size));
}

} // namespace hvn
