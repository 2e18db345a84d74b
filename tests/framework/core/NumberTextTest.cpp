/*
 * Tests the locale-independent number text helpers and the aligned buffer. scanDouble and scanInt
 * read a leading number and ignore trailing text, and formatFixed and formatRoundedInt print like
 * printf. exactDoubleText with parseExactDouble round-trips any finite double bit for bit. One
 * test switches the whole process to a comma-decimal locale and restores the previous one
 * afterwards, showing that the helpers and parameter text conversion do not depend on it.
 * AlignedBuffer is checked for alignment, zeroing and reallocating only when its element count
 * changes.
 */
#include "framework/core/AlignedBuffer.h"
#include "framework/core/NumberText.h"
#include "framework/core/TypedParameters.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstdint>
#include <random>

namespace
{
struct ScanCase
{
    const char* text;
    bool ok;
    double value;
};

TEST (NumberText, ScansLikePercentLf)
{
    // Parsing stops at the first character that cannot continue the number, so "1,5" gives 1 and
    // "1e3Hz" gives 1000. Hex is accepted. Non-finite results, including an overflowing exponent,
    // fail.
    const ScanCase cases[] = {
        { "12 dB", true, 12.0 },   { "  -3.5", true, -3.5 },  { "+7", true, 7.0 },
        { ".5", true, 0.5 },       { "1.", true, 1.0 },       { "1e3Hz", true, 1000.0 },
        { "0x10", true, 16.0 },    { "1,5", true, 1.0 },      { "abc", false, 0.0 },
        { "", false, 0.0 },        { "-", false, 0.0 },       { "nan", false, 0.0 },
        { "inf", false, 0.0 },     { "-Infinity", false, 0.0 }, { "1e999", false, 0.0 },
    };
    for (const auto& c : cases)
    {
        // -42 acts as a sentinel: a failed scan must leave out unwritten.
        double out = -42.0;
        EXPECT_EQ (hvn::scanDouble (c.text, out), c.ok) << c.text;
        EXPECT_EQ (out, c.ok ? c.value : -42.0) << c.text;
    }
}

// Switches the process to a comma-decimal locale, building one under the test HOME when the
// system has none installed (localedef from Debian's libc-bin and locales).
bool useCommaLocale()
{
    if (std::setlocale (LC_ALL, "de_DE.UTF-8") == nullptr)
    {
        const auto folder = hvntest::testHome().getChildFile ("locale");
        folder.createDirectory();
        const auto command = "localedef -i de_DE -f UTF-8 '" + folder.getFullPathName() + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system (command.toRawUTF8()) != 0)
            return false;
        ::setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        if (std::setlocale (LC_ALL, "de_DE.UTF-8") == nullptr)
            return false;
    }
    // Succeeds only if the selected locale really uses a comma as its decimal point.
    return std::localeconv()->decimal_point[0] == ',';
}

TEST (NumberText, IgnoresTheProcessLocale)
{
    // A host may run with a comma-decimal locale: number text and parameter text must not change.
    const char* previous = std::setlocale (LC_ALL, nullptr);
    // The locale name is copied at once, because the string setlocale returns may be overwritten
    // by the next setlocale call.
    const std::string saved = previous != nullptr ? previous : "C";
    if (! useCommaLocale())
    {
        std::setlocale (LC_ALL, saved.c_str());
        GTEST_SKIP() << "no comma-decimal locale could be made";
    }

    double out = 0.0;
    EXPECT_TRUE (hvn::scanDouble ("2.25", out));
    EXPECT_EQ (out, 2.25);
    EXPECT_TRUE (hvn::scanDouble ("12 dB", out));
    EXPECT_EQ (out, 12.0);
    EXPECT_EQ (hvn::formatFixed (2.25, 2), "2.25");
    EXPECT_EQ (hvn::exactDoubleText (0.1), "0.1");

    DecibelParameter level ("level", "Level", "dB", 1, "", -30.0, 10.0, 0.0, 0);
    EXPECT_EQ (level.valueToTextWithUnit (-2.5), "-2.5 dB");
    EXPECT_TRUE (level.textToValue ("-2.5 dB", out));
    EXPECT_EQ (out, -2.5);
    // The parameter's own text parsing accepts a comma decimal point, unlike scanDouble, which
    // would stop at the comma.
    EXPECT_TRUE (level.textToValue ("1,5", out));
    EXPECT_EQ (out, 1.5);

    std::setlocale (LC_ALL, saved.c_str());
}

TEST (NumberText, FormatsLikePrintf)
{
    EXPECT_EQ (hvn::formatFixed (3.0, 1), "3.0");
    EXPECT_EQ (hvn::formatFixed (-0.04, 2), "-0.04");
    EXPECT_EQ (hvn::formatFixed (2.5, 0), "2");  // exact tie, as printf rounds it
    // 0.125 is exact in binary, so this is also a tie, and it rounds to even, giving 0.12.
    EXPECT_EQ (hvn::formatFixed (0.125, 2), "0.12");
    // formatRoundedInt rounds ties toward positive infinity (2.5 to 3, -2.5 to -2) and clamps to
    // the int range. roundToIntClamped gives 0 for NaN.
    EXPECT_EQ (hvn::formatRoundedInt (2.5), "3");
    EXPECT_EQ (hvn::formatRoundedInt (-2.5), "-2");
    EXPECT_EQ (hvn::formatRoundedInt (1e300), "2147483647");
    EXPECT_EQ (hvn::formatRoundedInt (-1e300), "-2147483648");
    EXPECT_EQ (hvn::roundToIntClamped (std::nan ("")), 0);

    int i = 0;
    EXPECT_TRUE (hvn::scanInt (" 5S", i));
    EXPECT_EQ (i, 5);
    EXPECT_FALSE (hvn::scanInt ("S", i));
    // A value beyond the int range fails instead of wrapping.
    EXPECT_FALSE (hvn::scanInt ("99999999999", i));
}

TEST (NumberText, ExactTextRoundTripsEveryDouble)
{
    // Values that need 17 significant digits, negative zero, the smallest subnormal and the
    // largest double. memcmp compares bits, so -0.0 must keep its sign.
    for (double x : { 2857.1428571428573, 33.333333333333336, 0.1, -0.0, 5e-324, 1.7976931348623157e308 })
    {
        double back = 0.0;
        ASSERT_TRUE (hvn::parseExactDouble (hvn::exactDoubleText (x), back)) << x;
        EXPECT_EQ (std::memcmp (&back, &x, sizeof x), 0) << x;
    }

    // Random 64-bit patterns reach every exponent, and the fixed seed makes failures repeatable.
    // NaN and infinity patterns are skipped because they have no exact text.
    std::mt19937_64 rng (7);
    for (int n = 0; n < 10000; ++n)
    {
        const auto bits = rng();
        double x;
        std::memcpy (&x, &bits, sizeof x);
        if (! std::isfinite (x))
            continue;
        double back = 0.0;
        ASSERT_TRUE (hvn::parseExactDouble (hvn::exactDoubleText (x), back));
        ASSERT_EQ (back, x);
    }

    double out = 1.0;
    // Trailing garbage, non-finite input, overflow and a doubled sign are all refused, and out
    // keeps its 1.0.
    for (const char* bad : { "", "1.5x", "nan", "inf", "1e999", "--1" })
        EXPECT_FALSE (hvn::parseExactDouble (bad, out)) << bad;
    EXPECT_EQ (out, 1.0);
}

TEST (AlignedBuffer, AlignsZeroesAndReallocatesOnlyOnCountChange)
{
    hvn::AlignedBuffer<double> buffer (37);
    ASSERT_NE (buffer.data(), nullptr);
    // The default alignment is 64 bytes, and new storage is zero-filled.
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (buffer.data()) % 64, 0u);
    for (double v : buffer)
        EXPECT_EQ (v, 0.0);

    buffer[3] = 1.0;
    const double* before = buffer.data();
    // Resizing to the same count keeps the pointer and contents and still returns true.
    EXPECT_TRUE (buffer.resize (37));
    EXPECT_EQ (buffer.data(), before);
    EXPECT_EQ (buffer[3], 1.0);

    // A new count reallocates and zeroes the storage, so earlier contents are lost.
    EXPECT_TRUE (buffer.resize (100));
    EXPECT_EQ (buffer.size(), 100u);
    EXPECT_EQ (buffer[3], 0.0);

    // The second template argument sets the alignment. Resizing to zero frees the storage and
    // leaves a null pointer.
    hvn::AlignedBuffer<float, 16> small (5);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (small.data()) % 16, 0u);
    small.resize (0);
    EXPECT_EQ (small.data(), nullptr);
}
} // namespace
