#include "framework/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST (Utf8, WellFormedAtEveryBoundary)
{
    const struct { std::string bytes; bool wellFormed; } cases[] = {
        { "", true },
        { "plain ASCII \x7f", true },
        { "\xc2\x80", true },               // lowest two-byte form
        { "\xc1\xbf", false },              // overlong
        { "\xc0\xae", false },              // overlong "."
        { "\xdf\xbf", true },
        { "\xe0\xa0\x80", true },           // lowest three-byte form
        { "\xe0\x9f\xbf", false },          // overlong
        { "\xed\x9f\xbf", true },           // just below the surrogates
        { "\xed\xa0\x80", false },          // surrogate
        { "\xef\xbf\xbf", true },
        { "\xf0\x90\x80\x80", true },       // lowest four-byte form
        { "\xf0\x8f\xbf\xbf", false },      // overlong
        { "\xf4\x8f\xbf\xbf", true },       // U+10FFFF
        { "\xf4\x90\x80\x80", false },      // past U+10FFFF
        { "\xf5\x80\x80\x80", false },
        { "\xff", false },
        { "\x80", false },                  // stray continuation
        { "a\xc3", false },                 // cut short at the end
        { "\xf3/a", false },                // lead byte without its continuation bytes
        { "\xe2\x82\x41", false },          // continuation byte missing in the middle
        { std::string ("a\0b", 3), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hvn::isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed)
            << testing::PrintToString (c.bytes);
}
