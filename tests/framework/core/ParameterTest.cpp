/*
 * Tests Parameter, a numeric value with a range, decimals, unit, flags and optional special texts,
 * mostly through tables of cases. The id specification is split at its first bar into id and
 * alternative id, and special texts go to the minimum, centre and maximum by token count. Values
 * convert to and from a 0..1 position that can be inverted and is clamped to a display range. Each
 * setter reports what moved through change bits that callers test and clear by mask, and snap
 * points come from either a comma list or a colon form giving low, high, step and mode.
 */
#include "framework/core/Parameter.h"
#include "framework/core/TypedParameters.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// A 0..10 parameter with one decimal, the shape most cases below need.
std::unique_ptr<Parameter> makeLevel (double defaultValue = 5.0, int flags = 0)
{
    // Arguments run id, name, unit, decimals, special texts, minimum, maximum, default and flags,
    // the order every Parameter construction in this file uses.
    return std::make_unique<Parameter> ("level", "Level", "", 1, "", 0.0, 10.0, defaultValue, flags);
}

// Copies the snap points into a vector so whole lists compare with one EXPECT_EQ.
std::vector<double> snapValues (const Parameter& p)
{
    return { p.getSnapPoints().begin(), p.getSnapPoints().end() };
}

// Only the first bar splits: everything after it, further bars included, becomes the alternative
// id, and a leading bar gives an empty id. With an empty name, getName returns the whole
// specification.
TEST (Parameter, SplitsIdSpecifications)
{
    struct Case
    {
        const char* idSpec;
        const char* id;
        const char* alternativeId;
    };
    const Case cases[] = {
        { "fftRange", "fftRange", "" },
        { "newId|oldId", "newId", "oldId" },
        { "a|b|c", "a", "b|c" },
        { "|x", "", "x" },
    };
    for (const auto& c : cases)
    {
        const Parameter p (c.idSpec, "", "", 0, "", 0.0, 1.0, 0.0, 0);
        EXPECT_EQ (p.getId(), c.id) << c.idSpec;
        EXPECT_EQ (p.getAlternativeId(), c.alternativeId) << c.idSpec;
        // hasAlternativeId must be true exactly when the expected alternative id is not empty.
        EXPECT_EQ (p.hasAlternativeId(), *c.alternativeId != 0) << c.idSpec;
        EXPECT_EQ (p.getName(), c.idSpec) << "an empty name takes the whole id text";
    }

    const Parameter named ("newId|oldId", "Range", "dB", 0, "", 0.0, 1.0, 0.0, 0);
    EXPECT_EQ (named.getName(), "Range");
    EXPECT_EQ (named.getUnit(), "dB");
    EXPECT_EQ (named.getTypeName(), "Parameter");
}

// Bar-separated tokens are assigned by count: one goes to the minimum, two to minimum and maximum,
// three to minimum, centre and maximum. With four, the tokens are kept but none is assigned. A bar
// inside quotes does not split, and the quotes stay in the text.
TEST (Parameter, AssignsSpecialTextsByTokenCount)
{
    struct Case
    {
        const char* argument;
        int tokens;
        const char* minimumText;
        const char* centreText;
        const char* maximumText;
    };
    const Case cases[] = {
        { "", 0, "", "", "" },
        { "Off", 1, "Off", "", "" },
        { "Off|On", 2, "Off", "", "On" },
        { "L|C|R", 3, "L", "C", "R" },
        { "a|b|c|d", 4, "", "", "" },
        { "\"a|b\"|c", 2, "\"a|b\"", "", "c" }, // a quoted "|" does not split
    };
    for (const auto& c : cases)
    {
        const Parameter p ("p", "", "", 0, c.argument, -1.0, 1.0, 0.0, 0);
        // getSpecialTexts holds every token, including the four-token case where no end text is
        // set.
        EXPECT_EQ (p.getSpecialTexts().size(), c.tokens) << c.argument;
        EXPECT_EQ (p.getMinimumText(), c.minimumText) << c.argument;
        EXPECT_EQ (p.getCentreText(), c.centreText) << c.argument;
        EXPECT_EQ (p.getMaximumText(), c.maximumText) << c.argument;
    }
}

// A default outside the range clamps the value to 10 but is kept as given, 15, for the default and
// the initial default. The centre is the range midpoint, 5 for 0..10, and construction raises no
// change bits.
TEST (Parameter, ClampsTheValueButKeepsTheDefaultsAsGiven)
{
    const Parameter p ("p", "", "", 1, "", 0.0, 10.0, 15.0, 0);
    EXPECT_EQ (p.getValue(), 10.0);
    EXPECT_EQ (p.getRawValue(), 10.0);
    EXPECT_EQ (p.getDefault(), 15.0);
    EXPECT_EQ (p.getInitialDefault(), 15.0);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);
    EXPECT_EQ (p.getCentre(), 5.0);
    EXPECT_EQ (p.getChangeBits(), 0u);
}

// On 0..10 the position is value / 10 clamped to 0..1, so 2.5 gives 0.25 and 99 gives 1. Inverted
// uses one minus that, so 2.5 gives 0.75. The reverse clamps the position first, so -1 gives 0 and
// 2 gives 10, and an inverted 0.25 gives 7.5.
TEST (Parameter, NormalisesPlainAndInverted)
{
    struct Case
    {
        int flags;
        double value;
        float normalised;
    };
    const Case toNormalised[] = {
        { 0, -10.0, 0.0f },  { 0, 0.0, 0.0f },  { 0, 2.5, 0.25f },          { 0, 10.0, 1.0f },
        { 0, 99.0, 1.0f },   { Parameter::inverted, 0.0, 1.0f },           { Parameter::inverted, 2.5, 0.75f },
        { Parameter::inverted, 10.0, 0.0f },
    };
    for (const auto& c : toNormalised)
        EXPECT_EQ (makeLevel (0.0, c.flags)->valueToNormalised (c.value), c.normalised) << c.value;

    const Case toValue[] = {
        { 0, 0.0, -1.0f },   { 0, 0.0, 0.0f },  { 0, 2.5, 0.25f },          { 0, 10.0, 1.0f },
        { 0, 10.0, 2.0f },   { Parameter::inverted, 10.0, 0.0f },          { Parameter::inverted, 7.5, 0.25f },
        { Parameter::inverted, 0.0, 1.0f },
    };
    for (const auto& c : toValue)
        EXPECT_EQ (makeLevel (0.0, c.flags)->normalisedToValue (c.normalised), c.value) << c.normalised;
}

// setValue stores the raw 9, but getValue, the position and getIntValue read it clamped to the
// display range 2..8. isAtMaximum stays false at 8, so reaching the display maximum is not
// reaching the maximum.
TEST (Parameter, ClampsReadingsToTheDisplayRange)
{
    auto p = makeLevel();
    p->setDisplayRange (1, 2.0, 8.0, 5.0);
    p->setValue (false, 9.0);
    EXPECT_EQ (p->getRawValue(), 9.0);
    EXPECT_EQ (p->getValue(), 8.0);
    EXPECT_EQ (p->getNormalisedValue(), p->valueToNormalised (8.0));
    EXPECT_EQ (p->getIntValue(), 8);
    EXPECT_FALSE (p->isAtMaximum());

    // Inverted: the display ends swap in normalised position, so the reading is still clamped.
    auto q = makeLevel (5.0, Parameter::inverted);
    q->setDisplayRange (1, 2.0, 8.0, 5.0);
    q->setValue (false, 1.0);
    EXPECT_EQ (q->getValue(), 2.0);
    EXPECT_EQ (q->getNormalisedValue(), q->valueToNormalised (2.0));

    // A display range wider than the range is cut to it.
    p->setDisplayRange (1, -5.0, 50.0, 5.0);
    EXPECT_EQ (p->getDisplayMinimum(), 0.0);
    EXPECT_EQ (p->getDisplayMaximum(), 10.0);

    // isValueAtMaximum of the minimum is false, so each end check compares only with its own end.
    EXPECT_TRUE (p->isValueAtMinimum (0.0));
    EXPECT_FALSE (p->isValueAtMaximum (p->getMinimum()));
    EXPECT_TRUE (p->isValueAtMaximum (10.0));
}

// With one decimal, halves round upward: 2.25 goes to 2.3 and -2.25 to -2.2. The noRounding flag
// makes both rounding functions return their input unchanged.
TEST (Parameter, RoundsToItsDecimals)
{
    const Parameter p ("p", "", "", 1, "", -10.0, 10.0, 0.0, 0);
    EXPECT_EQ (p.roundValue (2.25), 2.3);
    EXPECT_EQ (p.roundValue (-2.25), -2.2);
    EXPECT_EQ (p.roundValueTo (2, 1.234), 1.23);
    EXPECT_EQ (p.roundValueTo (0, 1.5), 2.0);

    const Parameter raw ("p", "", "", 1, "", -10.0, 10.0, 0.0, Parameter::noRounding);
    EXPECT_EQ (raw.roundValue (2.25), 2.25);
    EXPECT_EQ (raw.roundValueTo (0, 1.5), 1.5);

    // Integer readings of extreme ends are clamped, not undefined.
    const Parameter huge ("p", "", "", 0, "", -1e300, 1e300, 0.0, 0);
    EXPECT_EQ (huge.getMinimumInt(), INT_MIN);
    EXPECT_EQ (huge.getMaximumInt(), INT_MAX);
    EXPECT_EQ (huge.getDefaultInt(), 0);
}

// valueToText rounds to the decimals and shows -0.04 as 0.0. The minimum and maximum special texts
// replace values at or beyond those ends and take no unit. The centre text matches only the exact
// centre, not a value that rounds to it, as 0.4 showing 0 proves, and it does take the unit. With
// no decimals, 2.5 shows 3, -2.5 shows -2, and 1e300 saturates to INT_MAX.
TEST (Parameter, WritesValueTexts)
{
    struct Case
    {
        const char* unit;
        int decimals;
        const char* special;
        double minimum, maximum, x;
        const char* text;
        const char* textWithUnit;
    };
    const Case cases[] = {
        { "dB", 1, "", -30.0, 10.0, 3.0, "3.0", "3.0 dB" },
        { "dB", 1, "", -30.0, 10.0, 2.25, "2.3", "2.3 dB" },
        { "dB", 1, "", -30.0, 10.0, -0.04, "0.0", "0.0 dB" },
        { "dB", 1, "Off|Max", -60.0, 0.0, -60.0, "Off", "Off" },
        { "dB", 1, "Off|Max", -60.0, 0.0, -70.0, "Off", "Off" },
        { "dB", 1, "Off|Max", -60.0, 0.0, 0.0, "Max", "Max" },
        { "dB", 1, "Off|Max", -60.0, 0.0, -6.0, "-6.0", "-6.0 dB" },
        { "%", 0, "L|C|R", -100.0, 100.0, 0.0, "C", "C %" },
        { "%", 0, "L|C|R", -100.0, 100.0, 0.4, "0", "0 %" },
        { "", 0, "Off|On", 0.0, 1.0, 1.0, "On", "On" },
        { "", 0, "", 0.0, 10.0, 2.5, "3", "3" },
        { "", 0, "", 0.0, 10.0, -2.5, "-2", "-2" },
        { "Hz", 0, "", 0.0, 2e300, 1e300, "2147483647", "2147483647 Hz" },
        { "", 2, "a|b|c|d", 0.0, 10.0, 0.0, "0.00", "0.00" },
    };
    for (const auto& c : cases)
    {
        const Parameter p ("p", "", c.unit, c.decimals, c.special, c.minimum, c.maximum, c.minimum, 0);
        EXPECT_EQ (p.valueToText (c.x), c.text) << c.special << " " << c.x;
        EXPECT_EQ (p.valueToTextWithUnit (c.x), c.textWithUnit) << c.special << " " << c.x;
    }

    const Parameter p ("p", "", "dB", 1, "", -30.0, 10.0, -6.0, 0);
    EXPECT_EQ (p.getValueText(), "-6.0");
    EXPECT_EQ (p.getValueTextWithUnit(), "-6.0 dB");
    // On -30..10, position 0.5 is -10 and position 1 is 10.
    EXPECT_EQ (p.getTextForNormalised (0.5f), "-10.0");
    EXPECT_EQ (p.getTextWithUnitForNormalised (1.0f), "10.0 dB");
}

// The readers accept a comma as the decimal point, trailing unit text, leading spaces and hex, and
// match special texts ignoring case, so mid reads as the centre -30. They refuse empty text, nan,
// infinities, overflow and a special text with a trailing space. On failure each reader sets its
// output to the current value -6.
TEST (Parameter, ReadsValueTexts)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // Current value -6 on -60..0 with "Off|Mid|Max"; numbers are not clamped here.
    const Case cases[] = {
        { "1,5", true, 1.5 },     { "12 dB", true, 12.0 },  { " -3.5", true, -3.5 },
        { "0x10", true, 16.0 },   { "off", true, -60.0 },   { "MAX", true, 0.0 },
        { "mid", true, -30.0 },   { "abc", false, -6.0 },   { "", false, -6.0 },
        { "nan", false, -6.0 },   { "inf", false, -6.0 },   { "-inf", false, -6.0 },
        { "1e999", false, -6.0 }, { "Off ", false, -6.0 },
    };
    const Parameter p ("p", "", "dB", 1, "Off|Mid|Max", -60.0, 0.0, -6.0, 0);
    for (const auto& c : cases)
    {
        // Seeded with 123 so the check proves the reader writes the output even when it fails.
        double out = 123.0;
        EXPECT_EQ (p.textToValue (c.text, out), c.ok) << c.text;
        EXPECT_EQ (out, c.value) << c.text;
        out = 123.0;
        EXPECT_EQ (p.textWithUnitToValue (c.text, out), c.ok) << c.text;
        EXPECT_EQ (out, c.value) << c.text;

        float n = -1.0f;
        EXPECT_EQ (p.textToNormalised (c.text, n), c.ok) << c.text;
        // textToNormalised must give the position of the same value the other readers give, the
        // current value's position on failure.
        EXPECT_EQ (n, p.valueToNormalised (c.value)) << c.text;
    }
}

// A failed parse leaves the value and the bits alone. 12 dB parses to 12, lands on 10 through the
// clamped position, and raises all bits 0xffff. The same text after clearing raises them again, so
// this path forces the change.
TEST (Parameter, SetsValueFromTextThroughTheNormalisedPosition)
{
    auto p = makeLevel (5.0);
    EXPECT_FALSE (p->setValueFromText ("abc"));
    EXPECT_EQ (p->getValue(), 5.0);
    EXPECT_EQ (p->getChangeBits(), 0u);

    EXPECT_TRUE (p->setValueFromText ("12 dB"));
    EXPECT_EQ (p->getValue(), 10.0);
    EXPECT_EQ (p->getChangeBits(), 0xffffu);

    // Forced: the same text again still raises the bits.
    ASSERT_TRUE (p->testAndClearChanged (Parameter::allValueChanges));
    EXPECT_TRUE (p->setValueFromText ("10"));
    EXPECT_EQ (p->getChangeBits(), 0xffffu);
}

// Each case builds a fresh parameter, applies one action, then checks the exact change bits and
// the value. Nothing is raised when nothing changes unless the call is forced, and
// setNormalisedValue raises only the mask the caller passes.
TEST (Parameter, RaisesChangeBits)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Parameter>()> make;
        std::function<void (Parameter&)> act;
        uint32_t bits;
        double valueAfter;
    };
    // level is a 0..10 parameter at 5 with one decimal. stepped is a DiscreteParameter on 0..10 at
    // 3, which raises bits only when the value reaches another integer: 0.32 gives 3.2, still
    // rounding to 3, while 0.36 gives 3.6, rounding to 4.
    const auto level = [] { return makeLevel (5.0); };
    const auto stepped = [] { return std::make_unique<DiscreteParameter> ("n", "", "", 0, 10, 3, "", 0); };
    // setRangeAndDefault with keepValue true keeps 5 on 0..20. With false it keeps the position
    // 0.5, so the value becomes 10, and both add rangeChanged. A display range of 6..8 lifts the
    // value 5 to 6 and adds value bits. A plain setRange raises nothing.
    const Case cases[] = {
        { "same value, not forced", level, [] (Parameter& p) { p.setValue (false, 5.0); }, 0u, 5.0 },
        { "same value, forced", level, [] (Parameter& p) { p.setValue (true, 5.0); }, 0xffffu, 5.0 },
        { "new value", level, [] (Parameter& p) { p.setValue (false, 6.0); }, 0xffffu, 6.0 },
        { "same position, not forced", level,
          [] (Parameter& p) { p.setNormalisedValue (false, 0xffff, 0.5f); }, 0u, 5.0 },
        { "position with the caller's mask", level,
          [] (Parameter& p) { p.setNormalisedValue (false, Parameter::dspChanged, 0.7f); },
          Parameter::dspChanged, 7.0 },
        { "stepped, within the same integer", stepped,
          [] (Parameter& p) { p.setNormalisedValue (false, 0xffff, 0.32f); }, 0u, 3.2 },
        { "stepped, to the next integer", stepped,
          [] (Parameter& p) { p.setNormalisedValue (false, 0xffff, 0.36f); }, 0xffffu, 3.6 },
        { "stepped, forced within the same integer", stepped,
          [] (Parameter& p) { p.setNormalisedValue (true, 0xffff, 0.32f); }, 0xffffu, 3.2 },
        { "default unchanged", level, [] (Parameter& p) { p.setDefault (5.0); }, 0u, 5.0 },
        { "default changed", level, [] (Parameter& p) { p.setDefault (4.0); }, Parameter::defaultChanged, 5.0 },
        { "default from position", level, [] (Parameter& p) { p.setDefaultNormalised (0.2f); },
          Parameter::defaultChanged, 5.0 },
        { "same range and default", level,
          [] (Parameter& p) { p.setRangeAndDefault (1, false, 0.0, 10.0, 5.0); }, 0u, 5.0 },
        { "new range keeping the value", level,
          [] (Parameter& p) { p.setRangeAndDefault (1, true, 0.0, 20.0, 5.0); },
          0xffffu | Parameter::rangeChanged, 5.0 },
        { "new range keeping the position", level,
          [] (Parameter& p) { p.setRangeAndDefault (1, false, 0.0, 20.0, 5.0); },
          0xffffu | Parameter::rangeChanged, 10.0 },
        { "display range around the value", level,
          [] (Parameter& p) { p.setDisplayRange (1, 2.0, 8.0, 5.0); }, Parameter::displayRangeChanged, 5.0 },
        { "display range cutting the value", level,
          [] (Parameter& p) { p.setDisplayRange (1, 6.0, 8.0, 5.0); },
          0xffffu | Parameter::displayRangeChanged, 6.0 },
        { "plain range", level, [] (Parameter& p) { p.setRange (0.0, 20.0); }, 0u, 5.0 },
    };
    for (const auto& c : cases)
    {
        auto p = c.make();
        c.act (*p);
        EXPECT_EQ (p->getChangeBits(), c.bits) << c.what;
        // EXPECT_NEAR because the values come back through float positions, so 0.7 gives only
        // about 7.0.
        EXPECT_NEAR (p->getValue(), c.valueAfter, 1e-6) << c.what;
    }
}

TEST (Parameter, RangeChangesMoveValueOrPosition)
{
    auto keep = makeLevel (5.0);
    keep->setRangeAndDefault (2, true, 0.0, 20.0, 8.0);
    EXPECT_EQ (keep->getValue(), 5.0);
    EXPECT_EQ (keep->getNormalisedValue(), 0.25f);
    EXPECT_EQ (keep->getDecimals(), 2);
    EXPECT_EQ (keep->getDefault(), 8.0);
    EXPECT_EQ (keep->getInitialDefault(), 8.0);

    auto move = makeLevel (5.0);
    move->setRangeAndDefault (1, false, 0.0, 20.0, 5.0);
    EXPECT_EQ (move->getValue(), 10.0);
    EXPECT_EQ (move->getNormalisedValue(), 0.5f);

    // setRange resets the display range and leaves the value and the centre alone.
    auto plain = makeLevel (5.0);
    // The last setDisplayRange argument becomes the initial default, 4, while the default stays 5.
    plain->setDisplayRange (1, 2.0, 8.0, 4.0);
    EXPECT_EQ (plain->getInitialDefault(), 4.0);
    EXPECT_EQ (plain->getDefault(), 5.0);
    plain->setRange (-10.0, 30.0);
    EXPECT_EQ (plain->getDisplayMinimum(), -10.0);
    EXPECT_EQ (plain->getDisplayMaximum(), 30.0);
    EXPECT_EQ (plain->getRawNormalisedValue(), 0.5f);
    EXPECT_EQ (plain->getCentre(), 5.0);
}

// isChanged reports whether any masked bit is set. testAndClearChanged returns the same answer and
// clears only the masked bits, so 0x5 under mask 3 leaves 0x4, and 0x4 under mask 3 is reported
// unchanged.
TEST (Parameter, TestsAndClearsOnlyTheMaskedBits)
{
    struct Case
    {
        uint32_t before;
        int mask;
        bool result;
        uint32_t after;
    };
    const Case cases[] = {
        { 0x1u, 3, true, 0x0u },
        { 0x5u, 3, true, 0x4u },
        { 0x4u, 3, false, 0x4u },
        { 0x0u, 0xffff, false, 0x0u },
        { 0x40003u, Parameter::defaultChanged, true, 0x3u },
    };
    for (const auto& c : cases)
    {
        auto p = makeLevel();
        p->setChanged (static_cast<int> (c.before));
        EXPECT_EQ (p->isChanged (c.mask), c.result) << c.before;
        EXPECT_EQ (p->testAndClearChanged (c.mask), c.result) << c.before;
        EXPECT_EQ (p->getChangeBits(), c.after) << c.before;
    }
}

// A comma list gets the range minimum in front and the maximum at the end when they are missing,
// but an unreadable first token drops the leading minimum. Later unreadable or quoted tokens are
// skipped, and an empty description yields only the maximum.
TEST (Parameter, BuildsSnapPoints)
{
    struct Case
    {
        const char* description;
        std::vector<double> points;
    };
    // In the colon form low:high:step, empty fields fall back: ":2:4:" gives 2, 3, 4 and ":::3"
    // gives 0, 3, 6, 9 without adding 10. L steps by value and S divides the span into that many
    // steps, so 4S on 0..10 spaces points 2.5 apart. High below low, a negative step or a
    // zero-width S span gives an empty list.
    const Case cases[] = {
        { "1,2", { 0.0, 1.0, 2.0, 10.0 } },
        { "0,5,10", { 0.0, 5.0, 10.0 } },
        { "abc,5", { 5.0, 10.0 } }, // unreadable first token: no minimum in front
        { "3,abc,\"4\"", { 0.0, 3.0, 10.0 } },
        { "", { 10.0 } },
        { ":0:10:2.5L", { 0.0, 2.5, 5.0, 7.5, 10.0 } },
        { ":2:4:", { 2.0, 3.0, 4.0 } },
        { ":::3", { 0.0, 3.0, 6.0, 9.0 } },
        { ":8:2:1", {} }, // high below low
        { ":0:10:4S", { 0.0, 2.5, 5.0, 7.5, 10.0 } },
        // Descriptions that cannot advance are refused.
        { ":0:10:-1L", {} },
        { ":0:10:-1", {} },
        { ":0:10:-2S", {} },
        { ":5:5:4S", {} },
    };
    for (const auto& c : cases)
    {
        auto p = makeLevel();
        p->setSnapPoints ("7"); // the previous list never survives
        p->setSnapPoints (c.description);
        EXPECT_EQ (snapValues (*p), c.points) << c.description;
    }

    auto p = makeLevel();
    p->setSnapPoints ("1,2");
    // The text form writes every point with the parameter's decimals, and an empty list writes
    // empty text.
    EXPECT_EQ (p->getSnapPointsText(), "0.0,1.0,2.0,10.0");
    p->setSnapPoints (":0:10:-1L");
    EXPECT_EQ (p->getSnapPointsText(), "");
}

// S mode spaces points evenly in position rather than in value. On this linear 0..10 range, 5S
// gives six points at positions 0, 0.2, 0.4 and so on up to 1.
TEST (Parameter, StepsModeSpacesPointsEvenlyInPosition)
{
    auto p = makeLevel();
    p->setSnapPoints (":0:10:5S");
    const auto points = snapValues (*p);
    ASSERT_EQ (points.size(), 6u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR (p->valueToNormalised (points[i]), 0.2 * static_cast<double> (i), 1e-6) << i;

    // "0S" falls back to ten steps.
    p->setSnapPoints (":0:10:10S");
    const auto tenSteps = snapValues (*p);
    p->setSnapPoints (":0:10:0S");
    EXPECT_FALSE (tenSteps.empty());
    EXPECT_EQ (snapValues (*p), tenSteps);
}

// Captures the description passed to setSnapPoints through the virtual override, so the test can
// see the text that makeDefaultSnapPoints builds.
struct DescriptionRecorder : Parameter
{
    using Parameter::Parameter;
    void setSnapPoints (const juce::String& description) override
    {
        lastDescription = description;
        Parameter::setSnapPoints (description);
    }
    juce::String lastDescription;
};

// On -30..10 with one decimal, the default description is twenty comma texts from -30.0 in steps
// of 2.0 ending at 8.0. Because the comma form appends the missing maximum 10, there are 21
// points. On 0..1 with no decimals, only the two ends remain.
TEST (Parameter, MakesDefaultSnapPoints)
{
    DescriptionRecorder p ("p", "", "dB", 1, "", -30.0, 10.0, 0.0, 0);
    p.makeDefaultSnapPoints();

    // The accumulated position overshoots 1 before the last text, so the maximum comes from
    // the comma form.
    juce::StringArray texts;
    texts.addTokens (p.lastDescription, ",", "");
    ASSERT_EQ (texts.size(), 20);
    EXPECT_EQ (texts[0], "-30.0");
    EXPECT_EQ (texts[1], "-28.0");
    EXPECT_EQ (texts[19], "8.0");

    std::vector<double> expected;
    for (int i = 0; i <= 20; ++i)
        expected.push_back (-30.0 + 2.0 * i);
    EXPECT_EQ (snapValues (p), expected);

    Parameter unit ("u", "", "", 0, "", 0.0, 1.0, 0.0, 0);
    unit.makeDefaultSnapPoints();
    EXPECT_EQ (snapValues (unit), (std::vector<double> { 0.0, 1.0 }));
}

// Steps are fractions of position. On -30..10, 0.025 is one unit of the 40-wide range, and so is
// the result for display range -20..0 when measured over the whole range. Measured over that
// 20-wide display range the step is 0.0125, half as large. On 20..20000 it is 200 units of the
// 19980-wide span, and an empty display range gives 0.
TEST (Parameter, ComputesRulerSteps)
{
    struct Case
    {
        double minimum, maximum;
        int decimals;
        double displayLow, displayHigh;
        bool overDisplayRange;
        float step;
    };
    const Case cases[] = {
        { -30.0, 10.0, 1, -30.0, 10.0, false, 0.025f },
        { -30.0, 10.0, 1, -20.0, 0.0, false, 0.025f },
        { -30.0, 10.0, 1, -20.0, 0.0, true, 0.0125f },
        { 0.0, 1.0, 0, 0.0, 1.0, false, 1.0f },
        { 20.0, 20000.0, 0, 20.0, 20000.0, false, static_cast<float> (200.0 / 19980.0) },
        { 0.0, 10.0, 1, 5.0, 5.0, true, 0.0f }, // empty display range: no step
    };
    for (const auto& c : cases)
    {
        Parameter p ("p", "", "", c.decimals, "", c.minimum, c.maximum, c.minimum, 0);
        p.setDisplayRange (c.decimals, c.displayLow, c.displayHigh, c.minimum);
        EXPECT_FLOAT_EQ (p.getRulerStep (c.overDisplayRange), c.step) << c.minimum << ".." << c.maximum;
    }
}

// Every call returns the same object, with id and name invalid, range 0..1, default 0 and no
// flags. ParamList returns this object for empty or out-of-range slots.
TEST (Parameter, InvalidParameterIsOneSharedObject)
{
    Parameter& p = invalidParameter();
    EXPECT_EQ (&p, &invalidParameter());
    EXPECT_EQ (p.getId(), "invalid");
    EXPECT_EQ (p.getName(), "invalid");
    EXPECT_FALSE (p.hasAlternativeId());
    EXPECT_EQ (p.getMinimum(), 0.0);
    EXPECT_EQ (p.getMaximum(), 1.0);
    EXPECT_EQ (p.getDefault(), 0.0);
    EXPECT_EQ (p.getFlags(), 0);
}

} // namespace
