/*
 * Checks the typed parameters: BooleanParameter as a two-step switch fixed to 0..1,
 * DecibelParameter processed as a gain factor with snap points set from a description, and
 * DiscreteParameter mapping choice texts to integer values counted from its minimum. Cases cover
 * id|alternative ids, range handling, rounding of texts and numbers to the nearest step,
 * case-ignoring text matching and out-of-range input.
 */
#include "framework/core/TypedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST (BooleanParameter, IsATwoStepSwitch)
{
    // The part before | becomes the id, the part after it the alternative id.
    BooleanParameter p ("power|oldPower", "Power", "", "Off|On", 1.0, Parameter::notAutomatable);
    EXPECT_EQ (p.getTypeName(), "TimeParameter"); // the stored type name, kept as it is
    EXPECT_EQ (p.getId(), "power");
    EXPECT_EQ (p.getAlternativeId(), "oldPower");
    EXPECT_EQ (p.getFlags(), Parameter::notAutomatable);
    EXPECT_EQ (p.getNumSteps(), 2);
    EXPECT_EQ (p.getValue(), 1.0);
    EXPECT_TRUE (p.getBoolValue());

    // Range changes are ignored: the switch stays 0..1 with two steps.
    p.setRange (-5.0, 10.0);
    EXPECT_EQ (p.getMinimum(), 0.0);
    EXPECT_EQ (p.getMaximum(), 1.0);
    EXPECT_EQ (p.getDisplayMaximum(), 1.0);
    p.setRangeAndDefault (0, true, -5.0, 10.0, 0.0);
    EXPECT_EQ (p.getMaximum(), 1.0);
    EXPECT_EQ (p.getNumSteps(), 2);

    double out = 0.5;
    // Texts match ignoring case.
    EXPECT_TRUE (p.textToValue ("on", out));
    EXPECT_EQ (out, 1.0);
    EXPECT_TRUE (p.textToValue ("OFF", out));
    EXPECT_EQ (out, 0.0);

    // A number lands on the text it would show.
    EXPECT_TRUE (p.textToValue ("0.49", out));
    // 0.49 reads as 0 and 0.5 as 1, the same split valueToText shows below.
    EXPECT_EQ (out, 0.0);
    EXPECT_TRUE (p.textToValue ("0.5", out));
    EXPECT_EQ (out, 1.0);
}

TEST (BooleanParameter, WritesOnlyItsTwoTexts)
{
    struct Case
    {
        const char* texts;
        double x;
        const char* text;
    };
    // The split is at 0.5; a NaN shows the second text, and with no texts every value shows as
    // empty.
    const Case cases[] = {
        { "Off|On", 0.0, "Off" },
        { "Off|On", 0.49, "Off" },
        { "Off|On", 0.5, "On" },
        { "Off|On", 1.0, "On" },
        { "Off|On", std::numeric_limits<double>::quiet_NaN(), "On" },
        { "", 0.0, "" },
        { "", 1.0, "" },
    };
    for (const auto& c : cases)
    {
        const BooleanParameter p ("b", "", "", c.texts, 0.0, 0);
        EXPECT_EQ (p.valueToText (c.x), c.text) << c.texts << " " << c.x;
    }
}

TEST (DecibelParameter, ProcessesAsGainFactor)
{
    struct Case
    {
        int decimals;
        double dB;
        double gain;
    };
    // The gain is exp(dB × 0.1151292546497023), so -20 dB gives 0.1 and 20 dB gives 10. The dB
    // value is first rounded to the given decimals: 6.04 with one decimal acts as 6.0, and -6.4
    // with none as -6.
    const Case cases[] = {
        { 1, 0.0, 1.0 },
        { 1, -20.0, 0.1 },
        { 1, 20.0, 10.0 },
        { 1, 6.04, std::exp (6.0 * 0.1151292546497023) }, // rounded to 6.0 first
        { 0, -6.4, std::exp (-6.0 * 0.1151292546497023) },
    };
    for (const auto& c : cases)
    {
        const DecibelParameter p ("gain", "Gain", "dB", c.decimals, "", -60.0, 24.0, c.dB, 0);
        EXPECT_DOUBLE_EQ (p.getProcessingValue(), c.gain) << c.dB;
    }

    const DecibelParameter p ("gain", "Gain", "dB", 1, "", -30.0, 10.0, 0.0, 0);
    EXPECT_EQ (p.getTypeName(), "DecibelParameter");
    // A continuous, non-linear control: zero steps.
    EXPECT_FALSE (p.isLinearScale());
    EXPECT_EQ (p.getNumSteps(), 0);
}

TEST (DecibelParameter, RangeSnapsStepInNormalisedPosition)
{
    struct Case
    {
        const char* description;
        std::vector<double> points;
    };
    const Case cases[] = {
        { ":-30:10:10", { -30.0, -20.0, -10.0, 0.0, 10.0 } },
        { ":-30:10:20L", { -30.0, -10.0, 10.0 } },
        { ":10:10:1", {} }, // no normalised step left above the maximum: refused
    };
    for (const auto& c : cases)
    {
        DecibelParameter p ("gain", "Gain", "dB", 1, "", -30.0, 10.0, 0.0, 0);
        p.setSnapPoints (c.description);
        // Points are compared in order; an empty list means the description was not taken.
        EXPECT_EQ (std::vector<double> (p.getSnapPoints().begin(), p.getSnapPoints().end()), c.points)
            << c.description;
    }
}

TEST (DiscreteParameter, ConvertsChoices)
{
    // Three choices over 0..2 starting at 1; they fill the special texts but none of the minimum,
    // centre or maximum texts.
    DiscreteParameter p ("quality", "Quality", "", 0, 2, 1, "Low|Medium|High", 0);
    EXPECT_EQ (p.getTypeName(), "DiscreteParameter");
    EXPECT_EQ (p.getNumSteps(), 3);
    EXPECT_EQ (p.getSpecialTexts().size(), 3);
    EXPECT_EQ (p.getMinimumText(), "");
    EXPECT_EQ (p.getCentreText(), "");
    EXPECT_EQ (p.getMaximumText(), "");

    struct TextCase
    {
        double x;
        const char* text;
    };
    // Values round to the nearest choice (1.4 Medium, 1.6 High); anything outside 0..2 shows
    // empty, and with no unit the with-unit text is the same.
    const TextCase texts[] = {
        { 0.0, "Low" }, { 1.0, "Medium" }, { 1.4, "Medium" }, { 1.6, "High" },
        { 2.0, "High" }, { 3.0, "" },      { -1.0, "" },      { 1e300, "" },
    };
    for (const auto& c : texts)
    {
        EXPECT_EQ (p.valueToText (c.x), c.text) << c.x;
        EXPECT_EQ (p.valueToTextWithUnit (c.x), c.text) << c.x;
    }

    struct ReadCase
    {
        const char* text;
        bool ok;
        double value;
    };
    // Choice names match ignoring case; plain numbers are taken unclamped (7), 1,5 reads as 1 and
    // fractions round to the nearest whole number (0.5 to 1, -0.6 to -1). A failed read still sets
    // out to 1.0, which is both the default and the current value here.
    const ReadCase reads[] = {
        { "medium", true, 1.0 }, { "HIGH", true, 2.0 }, { "2", true, 2.0 },   { "7", true, 7.0 },
        { "1,5", true, 1.0 },    { "huge", false, 1.0 }, { "nan", false, 1.0 }, { "", false, 1.0 },
        // A fraction lands on the choice it would show.
        { "1.4", true, 1.0 },    { "1.6", true, 2.0 },   { "0.5", true, 1.0 },  { "-0.6", true, -1.0 },
    };
    for (const auto& c : reads)
    {
        double out = -5.0;
        EXPECT_EQ (p.textToValue (c.text, out), c.ok) << c.text;
        EXPECT_EQ (out, c.value) << c.text;
    }

    // Set through the normalised position, a number beyond the range is clamped.
    EXPECT_TRUE (p.setValueFromText ("7"));
    // textToValue above gave 7 unclamped; only setting the value brings it down to the maximum 2.
    EXPECT_EQ (p.getValue(), 2.0);
    EXPECT_EQ (p.getValueText(), "High");
}

TEST (DiscreteParameter, ReadsChoicesThatBeginWithANumberAsTheirIndex)
{
    const DiscreteParameter p ("smooth", "", "", 0, 3, 0, "1/12 oct|1/6 oct|1/3 oct|1 oct", 0);
    struct Case
    {
        const char* text;
        double value;
    };
    // A choice name wins over a leading number (1 OCT is index 3, not 1); text matching no choice
    // reads its leading number, so 1/2 oct gives 1.
    const Case cases[] = {
        { "1/3 oct", 2.0 }, { "1 OCT", 3.0 }, { "1/12 oct", 0.0 }, { "1/2 oct", 1.0 }, { "3", 3.0 },
    };
    for (const auto& c : cases)
    {
        double out = -1.0;
        EXPECT_TRUE (p.textToValue (c.text, out)) << c.text;
        EXPECT_EQ (out, c.value) << c.text;
    }

    // With duplicate choices the last one wins.
    const DiscreteParameter twice ("d", "", "", 10, 12, 10, "a|b|A", 0);
    double out = 0.0;
    EXPECT_TRUE (twice.textToValue ("a", out));
    // Choices count from the minimum 10, so a is 10 and A is 12.
    EXPECT_EQ (out, 12.0);
}

TEST (DiscreteParameter, WithoutChoicesUsesPlainIntegers)
{
    DiscreteParameter p ("mouseSensitivity", "", "", 1, 200, 100, "", 0);
    // No choices: 1..200 gives 200 steps, texts are the value rounded to an integer, and 1e300
    // saturates at the largest int.
    EXPECT_EQ (p.getNumSteps(), 200);
    EXPECT_EQ (p.getValueText(), "100");
    EXPECT_EQ (p.valueToText (57.5), "58");
    EXPECT_EQ (p.valueToText (1e300), "2147483647");

    double out = 0.0;
    EXPECT_TRUE (p.textToValue ("57", out));
    EXPECT_EQ (out, 57.0);
    EXPECT_TRUE (p.textToValue ("57.5", out));
    EXPECT_EQ (out, 58.0);

    // Not rounded for processing: a value between steps reads as stored.
    p.setNormalisedValue (true, 0xffff, p.valueToNormalised (57.25));
    // Only the text rounds: the processing value keeps 57.25 within 1e-4, while getIntValue gives
    // 57.
    EXPECT_NEAR (p.getProcessingValue(), 57.25, 1e-4);
    EXPECT_EQ (p.getIntValue(), 57);

    p.setRange (-10.0, 10.0);
    // The step count includes both ends: -10..10 gives 21.
    EXPECT_EQ (p.getNumSteps(), 21);
    EXPECT_EQ (p.getDisplayMinimum(), -10.0);
}

TEST (DiscreteParameter, KeepsShortChoiceListsOutOfTheSpecialTexts)
{
    // One to three choices never fill the minimum, centre or maximum texts; a value past the last
    // choice shows empty.
    for (const char* choices : { "One", "One|Two", "One|Two|Three" })
    {
        const DiscreteParameter p ("c", "", "", 0, 2, 0, choices, 0);
        EXPECT_EQ (p.getMinimumText(), "") << choices;
        EXPECT_EQ (p.getCentreText(), "") << choices;
        EXPECT_EQ (p.getMaximumText(), "") << choices;
        EXPECT_EQ (p.valueToText (0.0), "One") << choices;
        EXPECT_EQ (p.valueToText (2.0), juce::String (choices).endsWith ("Three") ? "Three" : "") << choices;
    }
}
} // namespace
