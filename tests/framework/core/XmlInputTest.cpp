/*
 * Checks parseUntrustedXml against a table of byte strings. It must accept plain XML with a
 * declaration, comments, the standard entities, UTF-8 content, UTF-8 or UTF-16 byte order marks,
 * and bytes after a zero byte. It must return null for any DOCTYPE, undeclared entities, bad
 * character references, mismatched tags, malformed UTF-8 and empty input.
 */
#include "framework/core/XmlInput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds UTF-16 little-endian bytes: the FF FE byte order mark, then each character followed by a
// zero byte. This is correct only for ASCII input.
std::string littleEndianUtf16 (const std::string& ascii)
{
    std::string bytes ("\xff\xfe");
    for (const char c : ascii)
        bytes += { c, '\0' };
    return bytes;
}

TEST (XmlInput, ParsesWithoutDtdsAndWithoutComplaints)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* valueOfA; // null: refused
    };
    // The explicit length of 13 keeps the zero byte and the two bytes after it; the expected
    // result is that parsing ignores everything from the zero byte on.
    const Case cases[] = {
        { "plain", R"(<r a="1"/>)", "1" },
        { "declaration and comment", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><r a=\"1\"/>", "1" },
        { "the predefined and numeric entities", R"(<r a="&lt;&amp;&#65;&#x42;"/>)", "<&AB" },
        { "UTF-8 inside", "<r a=\"\xc3\xa9\"/>", "\xc3\xa9" },
        { "a UTF-8 byte order mark", "\xef\xbb\xbf<r a=\"1\"/>", "1" },
        { "a UTF-16 byte order mark", littleEndianUtf16 (R"(<r a="1"/>)"), "1" },
        { "bytes after a zero byte", std::string ("<r a=\"1\"/>\0\xff\xfe", 13), "1" },
        { "a DTD defining an entity", R"(<!DOCTYPE r [<!ENTITY e "x">]><r a="&e;"/>)", nullptr },
        { "a DTD naming a file", "<!DOCTYPE r SYSTEM \"/etc/hostname\"><r a=\"1\"/>", nullptr },
        { "a DTD in lower case", "<!doctype r><r a=\"1\"/>", nullptr },
        { "an entity that needs a DTD", R"(<r a="&e;"/>)", nullptr },
        { "a bad escape", R"(<r a="&#xZZ;"/>)", nullptr },
        { "unmatched tags", R"(<r a="1"><b></r>)", nullptr },
        { "malformed UTF-8", "<r a=\"\xc3\x28\"/>", nullptr },
        { "nothing", "", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto root = hvn::parseUntrustedXml (c.bytes.data(), c.bytes.size());
        if (c.valueOfA == nullptr)
        {
            EXPECT_EQ (root, nullptr);
            continue;
        }
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getStringAttribute ("a"), juce::String::fromUTF8 (c.valueOfA));
    }
}
} // namespace
