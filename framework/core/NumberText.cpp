/*
 * Reads and writes numbers through std::from_chars and std::to_chars, so the results do not depend
 * on the C locale. scanDouble, scanInt and parseExactDouble report failure by returning false and
 * leave the output untouched. leadingInt and the rounding helpers clamp to int's range instead,
 * and formatFixed returns an empty string on error.
 */
#include "framework/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace hvn
{
namespace
{
bool isCSpace (char c)
{
    // The same set that C's isspace matches in the "C" locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isHexDigit (char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Parses a leading number of [p, end) after blanks and sign; returns the end of what was read.
const char* scanLeadingDouble (const char* p, const char* end, double& out)
{
    while (p < end && isCSpace (*p))
        ++p;

    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = (*p++ == '-');

    double value = 0.0;
    std::from_chars_result r {};
    // Hex needs "0x" followed by a digit or '.', so "0x1.8p1" reads as 3. A bare "0x" goes to the
    // general parse, which reads 0 and stops at the x.
    if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && (isHexDigit (p[2]) || p[2] == '.'))
        r = std::from_chars (p + 2, end, value, std::chars_format::hex);
    else
        r = std::from_chars (p, end, value, std::chars_format::general);

    if (r.ec != std::errc() || r.ptr == p)
        return nullptr;

    out = negative ? -value : value;
    return r.ptr;
}
} // namespace

bool scanDouble (const juce::String& text, double& out)
{
    const auto utf8 = text.toRawUTF8();
    const auto length = std::strlen (utf8);
    double value = 0.0;
    // Trailing text is ignored, so "12abc" gives 12; "inf" and "nan" parse but are refused because
    // they are not finite.
    if (scanLeadingDouble (utf8, utf8 + length, value) == nullptr || ! std::isfinite (value))
        return false;
    out = value;
    return true;
}

bool scanInt (const juce::String& text, int& out)
{
    const char* p = text.toRawUTF8();
    const char* end = p + std::strlen (p);
    while (p < end && isCSpace (*p))
        ++p;
    if (p < end && *p == '+')
        ++p; // from_chars takes '-' but not '+'
    int value = 0;
    // A value outside int's range sets ec and fails, and trailing text is ignored, e.g. " +42px"
    // gives 42.
    const auto r = std::from_chars (p, end, value, 10);
    if (r.ec != std::errc() || r.ptr == p)
        return false;
    out = value;
    return true;
}

int leadingInt (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    // Accumulated as a negative number, which reaches the most negative int as well.
    long long value = 0;
    // Each step is clamped at INT_MIN - 1 so the sum cannot run away. "99999999999" ends below
    // -INT_MAX and returns INT_MAX, "-2147483648" returns INT_MIN, and text without digits gives
    // 0.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = std::max<long long> (value * 10 - (c - '0'), INT_MIN - 1LL);

    if (! negative)
        return value < -(long long) INT_MAX ? INT_MAX : (int) -value;
    return value < INT_MIN ? INT_MIN : (int) value;
}

juce::String formatFixed (double x, int decimals)
{
    char buffer[400];
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer), x, std::chars_format::fixed,
                                  juce::jlimit (0, 60, decimals));
    if (r.ec != std::errc())
        return {};
    return juce::String (buffer, static_cast<size_t> (r.ptr - buffer));
}

int roundToIntClamped (double x)
{
    if (std::isnan (x))
        return 0;
    // Halves round up, so 2.5 gives 3 and -2.5 gives -2; values beyond int's range clamp to
    // INT_MIN or INT_MAX.
    const double r = std::floor (x + 0.5);
    if (r <= static_cast<double> (INT_MIN))
        return INT_MIN;
    if (r >= static_cast<double> (INT_MAX))
        return INT_MAX;
    return static_cast<int> (r);
}

juce::String formatRoundedInt (double x)
{
    return juce::String (roundToIntClamped (x));
}

juce::String exactDoubleText (double x)
{
    char buffer[64];
    // Produces the shortest text that reads back to the same double, which parseExactDouble
    // accepts.
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer), x);
    return juce::String (buffer, static_cast<size_t> (r.ptr - buffer));
}

bool parseExactDouble (const juce::String& text, double& out)
{
    const auto trimmed = text.trim();
    const char* p = trimmed.toRawUTF8();
    const char* end = p + std::strlen (p);
    double value = 0.0;
    const auto r = std::from_chars (p, end, value, std::chars_format::general);
    // The whole trimmed text must be a number: " 1.5 " passes, while "1.5x" fails, as do
    // infinities and NaN.
    if (r.ec != std::errc() || r.ptr != end || r.ptr == p || ! std::isfinite (value))
        return false;
    out = value;
    return true;
}

} // namespace hvn
