#include "framework/core/XmlInput.h"

#include <cstring>
#include <limits>

namespace hvn
{

bool isWellFormedUtf8 (const char* data, size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (data);
    const auto* end = p + size;

    while (p < end)
    {
        const unsigned char c = *p++;
        if (c == 0)
            return false;
        if (c < 0x80)
            continue;

        // The first continuation byte's range rules out overlong forms, surrogates and values
        // above U+10FFFF; the others are plain 80..BF.
        int more = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf)
            more = 1;
        else if (c == 0xe0)
            more = 2, low = 0xa0;
        else if (c == 0xed)
            more = 2, high = 0x9f;
        else if (c >= 0xe1 && c <= 0xef)
            more = 2;
        else if (c == 0xf0)
            more = 3, low = 0x90;
        else if (c >= 0xf1 && c <= 0xf3)
            more = 3;
        else if (c == 0xf4)
            more = 3, high = 0x8f;
        else
            return false;

        if (end - p < more)
            return false;
        if (*p < low || *p > high)
            return false;
        for (int i = 1; i < more; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;
        p += more;
    }
    return true;
}

bool isWellFormedUtf8 (const juce::String& text) noexcept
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
