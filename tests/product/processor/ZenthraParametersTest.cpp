/*
 * Tests the parameter bank that createParamManager builds, checking it against expected data held
 * here rather than against the bank's own code. expectedRows gives the 49-row table of ids, names,
 * flags, ranges and initial default texts, and factoryTable gives the eight factory presets as
 * value texts. Each fixture test gets a new bank from SetUp and looks parameters up by index or by
 * id through param. The tests also cover choice-text round trips, snap points of the offsets,
 * extra string keys and preset slots, a new instance's state, XML load and write, and preset
 * selection through ParamController.
 */
#include "framework/core/ParamController.h"
#include "framework/core/TypedParameters.h"
#include "product/processor/ZenthraParameters.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{

// One expected parameter, keyed by its bank index; TableOfFortyNine compares every field against
// the parameter with that index.
struct Row
{
    int index;
    const char* id;
    const char* name;
    // Compared to getFlags for exact equality, so every bit the bank sets must appear here.
    int flags;
    int numChoices; // 0 for the continuous offsets
    // Compared with the text of getInitialDefault, not the current value, which a new bank takes
    // from the "Default" preset.
    const char* initialText;
};

std::vector<Row> expectedRows()
{
    // Global parameters sit at indices 0 to 4 and 45 to 48; the plot rows added below fill indices
    // 5 to 44 between them.
    std::vector<Row> rows {
        { 0, "fftPrecision", "Analyzer Precision", 0xc, 3, "Medium" },
        { 1, "fftWindowTypeParam", "FFT Window Type", 0x4, 4, "Hann" },
        { 2, "fftWeighting", "Analyzer Weighting", 0x4, 28, "Slope 6.5 dB/Oct" },
        { 3, "fftMasking", "Auditory Masking", 0x4, 2, "Off" },
        { 4, "fftRange", "Analyzer Range", 0x4, 8, "80 dB" },
        { 45, "fftMax", "Analyzer Max", 0x4, 5, "0 dB" },
        { 46, "toneGeneratorMode", "Tone Generator Mode", 0x4, 4, "Static Sine" },
        { 47, "fftBandwidth", "Analyzer Bandwidth", 0x4, 2, "Bandwidth: System" },
        { 48, "fftInvertMasking", "Invert Masking", 0x4, 2, "Off" },
    };

    // Per plot: visible, source, smoothing, decode, detection, timing, style, colour, offset, switch.
    static const std::vector<std::vector<const char*>> plotTexts {
        { "On", "Input", "Raw", "LR Avg", "Peak", "Default", "Fill", "Olive", "0.0", "Off" },
        { "Off", "Input", "Raw", "LR Avg", "RMS", "Default", "Fill", "Yellow", "0.0", "Off" },
        { "Off", "Input", "Raw", "Sum", "Peak", "Default", "Fill", "Orange", "0.0", "Off" },
        { "Off", "Input", "Raw", "Diff", "Peak", "Default", "Fill", "Red", "0.0", "Off" },
    };
    // Ids of each plot's ten parameters, in the same column order as plotTexts, names, flags and
    // choices.
    static const char* const ids[4][10] = {
        { "plotVisible_0", "plotSource_0", "plotSmoothing_0", "plotDecode_0", "plotDetection_0", "plotTiming_0", "plotStyle_0", "plotColour_0", "plotOffset_0", "plotOffsetActive_0" },
        { "plotVisible_1", "plotSource_1", "plotSmoothing_1", "plotDecode_1", "plotDetection_1", "plotTiming_1", "plotStyle_1", "plotColour_1", "plotOffset_1", "plotOffsetActive_1" },
        { "plotVisible_2", "plotSource_2", "plotSmoothing_2", "plotDecode_2", "plotDetection_2", "plotTiming_2", "plotStyle_2", "plotColour_2", "plotOffset_2", "plotOffsetActive_2" },
        { "plotVisible_3", "plotSource_3", "plotSmoothing_3", "plotDecode_3", "plotDetection_3", "plotTiming_3", "plotStyle_3", "plotColour_3", "plotOffset_3", "plotOffsetActive_3" },
    };
    // Names are compared character for character, so the spacing in these strings must match the
    // bank's names exactly, including the offset columns.
    static const char* const names[4][10] = {
        { "Plot 0 Visible", "Plot 0 Source", "Plot 0 Smoothing", "Plot 0 Decode", "Plot 0 Detection", "Plot 0 Timing", "Plot 0 Style", "Plot 0 Colour", "Plot 0Offset", "Plot 0Offset Active " },
        { "Plot 1 Visible", "Plot 1 Source", "Plot 1 Smoothing", "Plot 1 Decode", "Plot 1 Detection", "Plot 1 Timing", "Plot 1 Style", "Plot 1 Colour", "Plot 1Offset", "Plot 1Offset Active " },
        { "Plot 2 Visible", "Plot 2 Source", "Plot 2 Smoothing", "Plot 2 Decode", "Plot 2 Detection", "Plot 2 Timing", "Plot 2 Style", "Plot 2 Colour", "Plot 2Offset", "Plot 2Offset Active " },
        { "Plot 3 Visible", "Plot 3 Source", "Plot 3 Smoothing", "Plot 3 Decode", "Plot 3 Detection", "Plot 3 Timing", "Plot 3 Style", "Plot 3 Colour", "Plot 3Offset", "Plot 3Offset Active " },
    };
    // Flags per column, shared by all four plots; the offset column has its own value and the
    // offset switch has none.
    static const int flags[10] = { 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x800, 0 };
    // Choice count per column; 0 marks the continuous offset column, which the test checks against
    // the -30 to 10 range instead.
    static const int choices[10] = { 2, 4, 6, 5, 2, 5, 4, 15, 0, 2 };

    // Index is 10 * n + 5 + k, so plot 0 visible is 5, plot 2 offset (k = 8) is 33 and plot 3
    // switch is 44, the last plot index before fftMax at 45.
    for (int n = 0; n < 4; ++n)
        for (int k = 0; k < 10; ++k)
            rows.push_back ({ 10 * n + 5 + k, ids[n][k], names[n][k], flags[k], choices[k], plotTexts[(size_t) n][(size_t) k] });
    return rows;
}

class ZenthraParameters : public ::testing::Test
{
protected:
    // A new bank per test, so values or presets changed in one test never reach another.
    void SetUp() override { bank = createParamManager(); }

    Parameter& param (int index) { return bank->getParameter (index); }
    // Linear scan over every parameter comparing ids; a missing id is reported through
    // ADD_FAILURE, which records the failure without stopping the test.
    Parameter& param (const juce::String& id)
    {
        for (int i = 0; i < bank->getNumParameters(); ++i)
            if (bank->getParameter (i).getId() == id)
                return bank->getParameter (i);
        ADD_FAILURE() << "no parameter " << id;
        return bank->getParameter (-1);
    }

    std::unique_ptr<ParamManager> bank;
};

TEST_F (ZenthraParameters, TableOfFortyNine)
{
    // Both the bank and the expected table must hold 49 entries, so a missing table row cannot
    // pass by leaving a bank parameter unchecked.
    ASSERT_EQ (bank->getNumParameters(), 49);
    const auto rows = expectedRows();
    ASSERT_EQ (rows.size(), 49u);

    int notAutomatable = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto& p = param (row.index);
        EXPECT_EQ (p.getId(), row.id);
        EXPECT_EQ (p.getName(), row.name);
        EXPECT_EQ (p.getFlags(), row.flags);
        EXPECT_EQ (p.getUnit(), "");
        EXPECT_FALSE (p.hasAlternativeId());
        // Continuous offsets start at -30; every choice parameter starts at index 0.
        EXPECT_EQ (p.getMinimum(), row.numChoices == 0 ? -30.0 : 0.0);
        if (row.numChoices > 0)
        {
            // A parameter with N choices spans 0 to N - 1 with N steps; fftWeighting, with 28
            // choices, spans 0 to 27.
            EXPECT_EQ (p.getMaximum(), row.numChoices - 1);
            EXPECT_EQ (p.getNumSteps(), row.numChoices) << "discrete over every choice";
            EXPECT_EQ (p.getDecimals(), 0);
        }
        else
        {
            EXPECT_EQ (p.getMaximum(), 10.0);
            EXPECT_EQ (p.getNumSteps(), 0);
            EXPECT_EQ (p.getDecimals(), 1);
        }
        // The construction default stays the initial default; the "Default" preset sets the value.
        EXPECT_EQ (p.valueToText (p.getInitialDefault()), row.initialText);
        if ((p.getFlags() & Parameter::notAutomatable) != 0)
            ++notAutomatable;
    }
    // In the table, the nine global rows and eight columns in each of the four plots carry 0x4 in
    // their flags, 9 + 32 = 41; the offset and switch columns do not.
    EXPECT_EQ (notAutomatable, 41);
}

TEST_F (ZenthraParameters, ParameterKinds)
{
    // The dynamic_casts check the concrete class each factory entry creates: offsets are decibel
    // parameters, on/off columns boolean, and the other choice lists discrete.
    EXPECT_NE (dynamic_cast<DecibelParameter*> (&param ("plotOffset_2")), nullptr);
    EXPECT_NE (dynamic_cast<BooleanParameter*> (&param ("plotOffsetActive_2")), nullptr);
    EXPECT_NE (dynamic_cast<BooleanParameter*> (&param ("plotVisible_3")), nullptr);
    EXPECT_NE (dynamic_cast<DiscreteParameter*> (&param ("fftWeighting")), nullptr);
    EXPECT_NE (dynamic_cast<DiscreteParameter*> (&param ("plotColour_1")), nullptr);
}

TEST_F (ZenthraParameters, ChoiceTextsBothWays)
{
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };
    // Each case is checked in both directions: value to text, then text back to the same value.
    // fftWeighting 11 is "Slope 6.5 dB/Oct", the same text as row 2's initial default, so that
    // default is index 11.
    const Case cases[] = {
        { "fftWeighting", 0, "No Weighting" },
        { "fftWeighting", 1, "Slope 1.5 dB/Oct" },
        { "fftWeighting", 2, "Slope 2 dB/Oct" },
        { "fftWeighting", 4, "Slope 3 dB/Oct" },
        { "fftWeighting", 11, "Slope 6.5 dB/Oct" },
        { "fftWeighting", 16, "Slope 9 dB/Oct" },
        { "fftWeighting", 17, "X-Curve weighting" },
        { "fftWeighting", 23, "ITU-R 468 weighting" },
        { "fftWeighting", 25, "K-weighting" },
        { "fftWeighting", 27, "Velocity" },
        { "fftPrecision", 2, "High" },
        { "fftWindowTypeParam", 3, "BH7" },
        { "fftRange", 7, "160 dB" },
        { "fftMax", 4, "-30 dB" },
        { "toneGeneratorMode", 3, "Bandpass" },
        { "fftBandwidth", 1, "Bandwidth: Auditory" },
        { "plotSource_0", 2, "Plugin" },
        { "plotSmoothing_0", 2, "1/3 oct" },
        { "plotSmoothing_3", 5, "Human" },
        { "plotDecode_1", 4, "Diff" },
        { "plotTiming_2", 4, "Infinite" },
        { "plotStyle_0", 1, "Half Fill" },
        { "plotStyle_0", 3, "XRay" },
        { "plotColour_0", 10, "BrightGrey" },
        { "plotColour_3", 14, "Cold Spectr." },
        { "plotVisible_1", 1, "On" },
        { "plotOffsetActive_3", 0, "Off" },
        { "plotOffset_0", -12.5, "-12.5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + c.text);
        auto& p = param (c.id);
        EXPECT_EQ (p.valueToText (c.value), c.text);
        // Starts at a value no case uses, so a textToValue that returns true without writing its
        // result still fails the comparison.
        double read = -99.0;
        ASSERT_TRUE (p.textToValue (c.text, read));
        EXPECT_EQ (read, c.value);
    }

    // Choices match ignoring case; "1/3 oct" is the choice's index, not a number.
    for (const auto* text : { "No weighting", "NO WEIGHTING", "no weighting" })
    {
        double read = -1.0;
        ASSERT_TRUE (param ("fftWeighting").textToValue (text, read)) << text;
        EXPECT_EQ (read, 0.0) << text;
    }
    // Special text counts equal the choice counts in expectedRows: 28 weightings and 15 colours.
    EXPECT_EQ (param ("fftWeighting").getSpecialTexts().size(), 28);
    EXPECT_EQ (param ("plotColour_0").getSpecialTexts().size(), 15);
}

TEST_F (ZenthraParameters, OffsetsSnapEveryTwoDecibels)
{
    std::vector<double> expected;
    // Every 2 dB from -30 through 10 gives 21 expected snap points per offset.
    for (int db = -30; db <= 10; db += 2)
        expected.push_back (db);

    for (int n = 0; n < 4; ++n)
    {
        auto& offset = param (hvn::zenthra::plotParamIndex (n, plotParamOffset));
        const auto& points = offset.getSnapPoints();
        ASSERT_EQ ((size_t) points.size(), expected.size()) << n;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (points[(int) i], expected[i], 1e-9) << n << " " << i;
        // The snap point text is comma separated with one decimal per point.
        EXPECT_TRUE (offset.getSnapPointsText().startsWith ("-30.0,-28.0,"));
    }

    // Only the continuous offsets have snap points.
    for (int i = 0; i < 49; ++i)
    {
        // Skips only the four plot offsets; the global parameters, whose plotOfIndex is negative,
        // and every other plot column must have no snap points.
        if (hvn::zenthra::plotOfIndex (i) < 0 || hvn::zenthra::plotParamOfIndex (i) != plotParamOffset)
        {
            EXPECT_TRUE (param (i).getSnapPoints().isEmpty()) << param (i).getId();
        }
    }
}

TEST_F (ZenthraParameters, ExtraStringsAndSlots)
{
    // Two extra string keys per plot, a source file and a source instance, eight in all; a new
    // bank leaves every one empty.
    const std::set<juce::String> keys { "plotSourceFile_0", "plotSourceFile_1", "plotSourceFile_2", "plotSourceFile_3",
                                        "plotSourceInstance_0", "plotSourceInstance_1", "plotSourceInstance_2",
                                        "plotSourceInstance_3" };
    EXPECT_EQ (bank->extraStringKeys, keys);
    for (const auto& entry : bank->extraStrings)
        EXPECT_TRUE (entry.second.isEmpty()) << entry.first;

    // 38 slots are the 8 factory presets followed by 30 user slots, named USER001 at slot 8
    // through USER030 at slot 37.
    ASSERT_EQ (bank->presetSlots.size(), 38u);
    // Each factory slot stores all 49 values, one per parameter index.
    EXPECT_EQ (bank->numFactoryPresets, 8);
    EXPECT_EQ (bank->numUserPresets, 30);
    const char* const factoryNames[] = { "Default", "RMS 1/12", "Left Right Peak 1/12", "Left Right Peak Raw",
                                         "Sum Diff Peak 1/12", "Human (RMS, Masked, K-Weighting)",
                                         "Human (Left, Right, Diff)", "Peak to RMS 1/12" };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (bank->presetSlots[(size_t) i].name, factoryNames[i]);
        EXPECT_EQ (bank->presetSlots[(size_t) i].numValues, 49);
    }
    EXPECT_EQ (bank->presetSlots[8].name, "USER001");
    EXPECT_EQ (bank->presetSlots[37].name, "USER030");
    // A new bank starts on slot 0, the "Default" preset.
    EXPECT_EQ (bank->currentPresetIndex, 0);
}

//==============================================================================
// The factory bank, one column per preset in bank order.
const std::map<juce::String, std::vector<const char*>>& factoryTable()
{
    // Keyed by parameter id, with 8 texts in the same order as presetSlots; ids absent from this
    // table, the plot offsets and offset switches, are expected at their initial default text.
    static const std::map<juce::String, std::vector<const char*>> table {
        { "fftPrecision", { "Medium", "Medium", "Medium", "Medium", "Medium", "Medium", "High", "Medium" } },
        { "fftWindowTypeParam", { "Hann", "Hann", "Hann", "Hann", "Hann", "Hann", "Hann", "Hann" } },
        { "fftWeighting", { "Slope 3 dB/Oct", "Slope 3 dB/Oct", "Slope 3 dB/Oct", "No Weighting", "Slope 3 dB/Oct", "K-weighting", "ITU-R 468 weighting", "Slope 3 dB/Oct" } },
        { "fftMasking", { "Off", "Off", "Off", "Off", "Off", "On", "Off", "Off" } },
        { "fftRange", { "120 dB", "120 dB", "120 dB", "120 dB", "120 dB", "120 dB", "120 dB", "120 dB" } },
        { "plotVisible_0", { "On", "On", "On", "On", "On", "On", "On", "On" } },
        { "plotSource_0", { "Input", "Input", "Input", "Input", "Input", "Input", "Input", "Input" } },
        { "plotSmoothing_0", { "1/12 oct", "1/12 oct", "1/12 oct", "Raw", "1/12 oct", "Human", "Human", "1/12 oct" } },
        { "plotDecode_0", { "LR Avg", "LR Avg", "Left", "Left", "Sum", "LR Avg", "Left", "LR Avg" } },
        { "plotDetection_0", { "Peak", "RMS", "Peak", "Peak", "Peak", "RMS", "RMS", "Peak" } },
        { "plotTiming_0", { "Fast", "Fast", "Default", "Fast", "Default", "Default", "Default", "Slow" } },
        { "plotStyle_0", { "XRay", "XRay", "XRay", "XRay", "XRay", "XRay", "Line", "Line" } },
        { "plotColour_0", { "Cold Spectr.", "Red", "Blue", "Blue", "Blue", "Orange", "Green", "Blue" } },
        { "plotVisible_1", { "On", "On", "On", "On", "On", "Off", "On", "On" } },
        { "plotSource_1", { "Input", "Input", "Input", "Input", "Input", "Input", "Input", "Input" } },
        { "plotSmoothing_1", { "1/12 oct", "1/12 oct", "1/12 oct", "Raw", "1/12 oct", "Human", "Human", "1/12 oct" } },
        { "plotDecode_1", { "LR Avg", "LR Avg", "Right", "Right", "Diff", "Right", "Right", "LR Avg" } },
        { "plotDetection_1", { "Peak", "RMS", "Peak", "Peak", "Peak", "RMS", "RMS", "RMS" } },
        { "plotTiming_1", { "Slow", "Slow", "Default", "Fast", "Default", "Default", "Default", "Slow" } },
        { "plotStyle_1", { "Line", "Line", "XRay", "XRay", "XRay", "XRay", "Line", "Line" } },
        { "plotColour_1", { "White", "White", "Red", "Red", "Green", "BrightGrey", "Red", "Magenta" } },
        { "plotVisible_2", { "Off", "Off", "Off", "Off", "Off", "Off", "On", "On" } },
        { "plotSource_2", { "Input", "Input", "Input", "Input", "Input", "Input", "Input", "Input" } },
        { "plotSmoothing_2", { "Raw", "Raw", "1/12 oct", "Raw", "1/12 oct", "Human", "Human", "1/12 oct" } },
        { "plotDecode_2", { "Sum", "Sum", "Sum", "Left", "Sum", "Sum", "Diff", "LR Avg" } },
        { "plotDetection_2", { "Peak", "Peak", "Peak", "Peak", "Peak", "RMS", "RMS", "Peak" } },
        { "plotTiming_2", { "Default", "Default", "Default", "Slow", "Default", "Default", "Default", "Default" } },
        { "plotStyle_2", { "XRay", "XRay", "XRay", "Line", "XRay", "XRay", "XRay", "XRay" } },
        { "plotColour_2", { "Orange", "Orange", "Orange", "Blue", "Orange", "Orange", "White", "Blue" } },
        { "plotVisible_3", { "Off", "Off", "Off", "Off", "Off", "Off", "Off", "On" } },
        { "plotSource_3", { "Input", "Input", "Input", "Input", "Input", "Input", "Input", "Input" } },
        { "plotSmoothing_3", { "Raw", "Raw", "1/12 oct", "Raw", "1/12 oct", "Human", "Raw", "1/12 oct" } },
        { "plotDecode_3", { "Diff", "Diff", "Diff", "Right", "Diff", "Diff", "Diff", "LR Avg" } },
        { "plotDetection_3", { "Peak", "Peak", "Peak", "Peak", "Peak", "RMS", "Peak", "RMS" } },
        { "plotTiming_3", { "Default", "Default", "Default", "Slow", "Default", "Default", "Default", "Default" } },
        { "plotStyle_3", { "XRay", "XRay", "XRay", "Line", "XRay", "XRay", "XRay", "XRay" } },
        { "plotColour_3", { "Red", "Red", "Red", "Red", "Red", "Red", "Red", "Magenta" } },
        // Not named by the bank: every preset holds the construction default.
        { "fftMax", { "0 dB", "0 dB", "0 dB", "0 dB", "0 dB", "0 dB", "0 dB", "0 dB" } },
        { "toneGeneratorMode", { "Static Sine", "Static Sine", "Static Sine", "Static Sine", "Static Sine", "Static Sine", "Static Sine", "Static Sine" } },
        { "fftBandwidth", { "Bandwidth: System", "Bandwidth: System", "Bandwidth: System", "Bandwidth: System", "Bandwidth: System", "Bandwidth: System", "Bandwidth: System", "Bandwidth: System" } },
        { "fftInvertMasking", { "Off", "Off", "Off", "Off", "Off", "Off", "Off", "Off" } },
    };
    return table;
}

// Compares each factory slot's stored values, as text, with factoryTable, column by column.
TEST_F (ZenthraParameters, FactoryPresetValues)
{
    const auto& table = factoryTable();
    for (int slot = 0; slot < 8; ++slot)
    {
        const auto& preset = bank->presetSlots[(size_t) slot];
        SCOPED_TRACE (preset.name);
        // Factory slots count as stored and unmodified when the bank is built.
        EXPECT_TRUE (preset.stored);
        EXPECT_FALSE (preset.changed);
        for (int i = 0; i < 49; ++i)
        {
            auto& p = param (i);
            const auto found = table.find (p.getId());
            // For plotOffsetActive_0, which the table omits, the expectation falls back to the
            // initial default text, "Off".
            const juce::String expected = found != table.end() ? juce::String (found->second[(size_t) slot])
                                                               : p.valueToText (p.getInitialDefault());
            EXPECT_EQ (p.valueToText (preset.values[(size_t) i]), expected) << p.getId();
            // Factory defaults are the preset's own values.
            EXPECT_EQ (preset.defaults[(size_t) i], preset.values[(size_t) i]) << p.getId();
        }
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ (preset.values[(size_t) hvn::zenthra::plotParamIndex (n, plotParamOffset)], 0.0);
        // Every preset carries the same eight extra string keys as the bank, all empty.
        ASSERT_EQ (preset.extraStrings.size(), 8u);
        for (const auto& entry : preset.extraStrings)
            EXPECT_TRUE (entry.second.isEmpty()) << entry.first;
    }
}

TEST_F (ZenthraParameters, NewInstanceShowsDefaultPreset)
{
    // These texts come from factory column 0, not from the initial defaults in expectedRows.
    EXPECT_EQ (param ("fftRange").getValueText(), "120 dB");
    EXPECT_EQ (param ("fftWeighting").getValueText(), "Slope 3 dB/Oct");
    EXPECT_EQ (param ("plotColour_0").getValueText(), "Cold Spectr.");
    EXPECT_EQ (param ("plotColour_3").getValueText(), "Red");
    EXPECT_EQ (param ("plotTiming_1").getValueText(), "Slow");
    EXPECT_FALSE (param ("plotVisible_2").getBoolValue());
    // Values and preset defaults follow "Default", the initial defaults the table.
    EXPECT_EQ (param ("fftRange").getDefault(), 5.0);
    EXPECT_EQ (param ("fftRange").getInitialDefault(), 3.0);
    // Both comparison slots start with the same values as the "Default" preset.
    EXPECT_EQ (bank->slotA.values, bank->presetSlots[0].values);
    EXPECT_EQ (bank->slotB.values, bank->presetSlots[0].values);

    // Every parameter leaves construction with its change bits raised, so the first dispatch
    // reaches the processor.
    for (int i = 0; i < 49; ++i)
        EXPECT_TRUE (param (i).isChanged (Parameter::dspChanged)) << param (i).getId();

    // A full element without fftRange returns it to the table's "80 dB".
    juce::XmlElement state ("HVNQuillo");
    // The element names only fftPrecision, so fftRange drops from the preset's index 5 to its
    // initial default index 3 while fftPrecision takes the named "High".
    state.setAttribute ("fftPrecision", "High");
    bank->loadValuesFromXml (state);
    EXPECT_EQ (param ("fftRange").getValueText(), "80 dB");
    EXPECT_EQ (param ("fftPrecision").getValueText(), "High");
}

TEST_F (ZenthraParameters, SavedFactoryPresetCarriesNoDcIndicator)
{
    juce::XmlElement element ("Halvorn");
    // Attributes are named by parameter id and hold value texts, so the offset is written as "0.0"
    // rather than a raw number.
    bank->writeSlotToXml (bank->presetSlots[0], element, true);
    EXPECT_FALSE (element.hasAttribute ("fftDCIndicator"));
    EXPECT_EQ (element.getStringAttribute ("fftWeighting"), "Slope 3 dB/Oct");
    EXPECT_EQ (element.getStringAttribute ("plotOffset_0"), "0.0");
    // Extra string keys are written as attributes even when their values are empty.
    EXPECT_TRUE (element.hasAttribute ("plotSourceInstance_3"));
}

TEST (ZenthraPresets, SelectingFactoryPresetResetsOffsets)
{
    // A controller over a new bank, so selectPreset runs the path that copies a preset's values
    // into the live parameters.
    ParamController controller (createParamManager(), "HVN Quillo");
    auto& bank = *controller.paramManager;
    auto& offset = bank.getParameter (hvn::zenthra::plotParamIndex (2, plotParamOffset));
    auto& active = bank.getParameter (hvn::zenthra::plotParamIndex (2, plotParamOffsetActive));
    auto& tone = bank.getParameter (paramToneGeneratorMode);

    // Plot 2's offset, its switch and the tone generator mode get values that no factory preset
    // holds, so the checks below show selectPreset overwrote them.
    offset.setValue (true, 5.0);
    active.setValue (true, 1.0);
    tone.setValue (true, 2.0);
    // Confirms the value took before the preset change, and that an offset reads with one decimal.
    ASSERT_EQ (offset.getValueText(), "5.0");

    // Slot 7 is "Peak to RMS 1/12", where factoryTable has plot 3 visible and plot 1 in Magenta,
    // both checked below.
    controller.selectPreset (7);
    EXPECT_EQ (controller.getCurrentPresetName(), "Peak to RMS 1/12");
    // The offset and its switch are absent from factoryTable, and every factory slot holds 0.0 and
    // "Off" for them, so selecting slot 7 resets both.
    EXPECT_EQ (offset.getValue(), 0.0);
    EXPECT_EQ (active.getValueText(), "Off");
    EXPECT_EQ (tone.getValueText(), "Static Sine");
    EXPECT_EQ (bank.getParameter (hvn::zenthra::plotParamIndex (3, plotParamVisible)).getValueText(), "On");
    EXPECT_EQ (bank.getParameter (hvn::zenthra::plotParamIndex (1, plotParamColour)).getValueText(), "Magenta");

    // "Human (Left, Right, Diff)" asks for the high precision.
    controller.selectPreset (6);
    EXPECT_EQ (bank.getParameter (paramFftPrecision).getValueText(), "High");
}

} // namespace
