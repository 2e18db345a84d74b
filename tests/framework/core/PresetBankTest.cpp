/*
 * Tests the preset bank on the small fixture bank: building it from a factory XML, the mapping
 * from slot numbers to indices, reading full and partial value elements, writing slots and current
 * values, and applying slots. Each test builds its own bank with makeBank, so no state passes
 * between tests. Reading goes through readSlotFromXml and loadValuesFromXml, writing through
 * writeSlotToXml and writeCurrentValuesToXml. The round trips check that value texts and the exact
 * numbers in the logical child agree, and the last tests cover A/B capture and comparison and the
 * modified and reverted state of the current preset.
 */
#include "framework/core/PresetBank.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/NumberText.h"

#include "PresetBankFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace presettest;

namespace
{
// Parses a literal and records a failure that names the text if it does not parse; callers still
// dereference the result.
std::unique_ptr<juce::XmlElement> xml (const char* text)
{
    auto element = juce::parseXML (juce::String (text));
    EXPECT_NE (element, nullptr) << text;
    return element;
}

// Compares bit patterns, so doubles must match exactly, with no tolerance, and -0.0 is told apart
// from 0.0.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

TEST (PresetBank, BuildingReadsTheFactoryBankAndAppliesTheFirstPreset)
{
    const auto bank = makeBank();

    // 38 slots: the 8 factory presets, then the 30 user slots.
    ASSERT_EQ (bank->presetSlots.size(), 38u);
    EXPECT_EQ (bank->presetSlots[0].name, "Default");
    EXPECT_EQ (bank->presetSlots[7].name, "Peak to RMS 1/12");
    // User slots are named USER plus a three-digit count starting at 001, whatever their index.
    EXPECT_EQ (bank->presetSlots[8].name, "USER001");
    EXPECT_EQ (bank->presetSlots[37].name, "USER030");

    for (int i = 0; i < numFactory; ++i)
    {
        SCOPED_TRACE (i);
        const auto& slot = bank->presetSlots[(size_t) i];
        EXPECT_EQ (slot.values[fftRange], factoryRange (i));
        EXPECT_EQ (slot.values[tempo], 120.0) << "unnamed parameters keep their construction default";
        EXPECT_EQ (slot.defaults, slot.values);
        EXPECT_TRUE (slot.stored);
        EXPECT_FALSE (slot.changed);
    }
    // Slot 3 says "no WEIGHTING", which matches "No weighting", choice 0.
    EXPECT_EQ (bank->presetSlots[3].values[fftWeighting], 0.0) << "choices match ignoring case";
    EXPECT_FALSE (bank->presetSlots[8].stored);

    // The first preset is the current state, its values are the defaults, A and B copy it.
    EXPECT_EQ (value (*bank, fftRange), 120.0);
    // getDefault follows the applied preset while getInitialDefault keeps the construction value:
    // 120 against 80.
    EXPECT_EQ (bank->getParameter (fftRange).getDefault(), 120.0);
    EXPECT_EQ (bank->getParameter (fftRange).getInitialDefault(), 80.0);
    EXPECT_EQ (bank->slotA.values, bank->presetSlots[0].values);
    EXPECT_EQ (bank->slotB.values, bank->presetSlots[0].values);
    EXPECT_EQ (bank->initialPresetSlots[7].name, "Peak to RMS 1/12");
    EXPECT_EQ (bank->extraStringKeys, (std::set<juce::String> { "plotSourceFile_0", "plotSourceInstance_0" }));
    EXPECT_TRUE (bank->presetIndexChanged);
    EXPECT_TRUE (bank->abLinked);

    // Each plot offset, being continuous, gets its snap points.
    EXPECT_EQ (bank->getParameter (plotOffset).getSnapPoints().size(), 21);
}

TEST (PresetBank, SlotsAreNamedByNumberWithoutAFactoryBank)
{
    const auto bank = makeBank (false);
    // Without a factory bank, slot 0 is still named Default, the others are numbered from PRST001,
    // and fftRange keeps its construction value of 80.
    EXPECT_EQ (bank->presetSlots[0].name, "Default");
    EXPECT_EQ (bank->presetSlots[1].name, "PRST001");
    EXPECT_EQ (bank->presetSlots[7].name, "PRST007");
    EXPECT_EQ (bank->presetSlots[8].name, "USER001");
    EXPECT_EQ (value (*bank, fftRange), 80.0);
}

TEST (PresetBank, SlotNumbers)
{
    const auto bank = makeBank (false);
    // Factory slots are numbered from 1 and user slots from 1000: index 8 is 1000 and index 37 is
    // 1029.
    const std::pair<int, int> indexAndNumber[] = { { 0, 1 }, { 7, 8 }, { 8, 1000 }, { 37, 1029 } };
    for (const auto& [index, number] : indexAndNumber)
    {
        EXPECT_EQ (bank->getSlotNumber (index), number);
        EXPECT_EQ (bank->getSlotIndexForNumber (number), index);
    }
    EXPECT_EQ (bank->getSlotIndexForNumber (10), 9) << "numbers past the factory range land in user slots";
}

TEST (PresetBank, FullAndPartialElements)
{
    struct Case
    {
        const char* label;
        const char* element;
        double expectedRange, expectedWeighting, expectedTempo;
        const char* expectedFile;
        const char* expectedInstance;
    };
    // Before each case: range 150, weighting 2, tempo 300, file "a.wav", instance "Other".
    const Case cases[] = {
        { "partial", R"(<HVNQuillo fftRange="120 dB" plotSourceFile_0="b.wav" _Partial_="1"/>)",
          120, 2, 300, "b.wav", "Other" },
        { "partial, yes", R"(<HVNQuillo fftRange="120 dB" _Partial_="yes"/>)", 120, 2, 300, "a.wav", "Other" },
        { "partial, True", R"(<HVNQuillo fftRange="120 dB" _Partial_=" True"/>)", 120, 2, 300, "a.wav", "Other" },
        // A full element returns everything it leaves out to the construction defaults.
        { "full", R"(<HVNQuillo fftRange="120 dB" plotSourceFile_0="b.wav"/>)", 120, 1, 120, "b.wav", "" },
        { "_Partial_ 0", R"(<HVNQuillo fftRange="120 dB" _Partial_="0"/>)", 120, 1, 120, "", "" },
    };

    // "yes" and " True" (with a leading space) count as partial, like "1", while "0" makes the
    // element full; each partial case changes only fftRange.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto bank = makeBank();
        // Every value is moved off its construction default, so a full element's reset shows.
        bank->getParameter (fftRange).setValue (true, 150.0);
        bank->getParameter (fftWeighting).setValue (true, 2.0);
        bank->getParameter (tempo).setValue (true, 300.0);
        bank->getParameter (internal).setValue (true, 7.0);
        bank->extraStrings["plotSourceFile_0"] = "a.wav";
        bank->extraStrings["plotSourceInstance_0"] = "Other";

        // A full element also clears the extra strings it leaves out: the instance string goes
        // from Other to empty.
        bank->loadValuesFromXml (*xml (c.element));

        EXPECT_EQ (value (*bank, fftRange), c.expectedRange);
        EXPECT_EQ (value (*bank, fftWeighting), c.expectedWeighting);
        EXPECT_EQ (value (*bank, tempo), c.expectedTempo);
        EXPECT_EQ (value (*bank, internal), 7.0) << "a parameter that is not stored keeps its value";
        EXPECT_EQ (bank->getPresetString ("plotSourceFile_0"), c.expectedFile);
        EXPECT_EQ (bank->getPresetString ("plotSourceInstance_0"), c.expectedInstance);
        EXPECT_EQ (bank->getParameter (fftRange).getDefault(), 120.0) << "defaults do not change";
    }
}

TEST (PresetBank, ValueTextsFallBackToTheExactNumberThenToTheOldId)
{
    struct Case
    {
        const char* label;
        const char* element;
        double expectedTempo;
        bool present;
    };
    // The parameter's current tempo is 120; the slot starts at 700.
    const Case cases[] = {
        { "text", R"(<p _Partial_="1" tempo="250.5"><logical tempo="999"/></p>)", 250.5, true },
        { "text does not parse", R"(<p _Partial_="1" tempo="fast"><logical tempo="2857.1428571428573"/></p>)",
          2857.1428571428573, true },
        { "unreadable everywhere", R"(<p _Partial_="1" tempo="fast"><logical tempo="x"/></p>)", 120, false },
        { "old id", R"(<p _Partial_="1" oldTempo="99.5"/>)", 99.5, true },
        { "id before old id", R"(<p _Partial_="1" tempo="10" oldTempo="99.5"/>)", 10, true },
        { "old id in logical", R"(<p _Partial_="1"><LOGICAL oldTempo="33.333333333333336"/></p>)",
          33.333333333333336, true },
        { "missing", R"(<p _Partial_="1"/>)", 700, false },
        { "id case must match", R"(<p _Partial_="1" Tempo="10"/>)", 700, false },
    };

    // The order of lookup is the value text first, then the logical child's exact number, and the
    // old id when the id is absent; the child's tag matches ignoring case, but attribute ids must
    // match exactly. When nothing reads, the value becomes the parameter's current 120 and is
    // marked not present, while a missing id leaves the slot's 700.
    const auto bank = makeBank();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A fresh slot for each case, so present flags and values do not carry over.
        PresetSlot slot (numParams);
        slot.values[tempo] = 700.0;
        bank->readSlotFromXml (slot, *xml (c.element));
        EXPECT_TRUE (sameBits (slot.values[tempo], c.expectedTempo)) << slot.values[tempo];
        EXPECT_EQ (slot.present[tempo], c.present);
        EXPECT_TRUE (slot.partial);
        EXPECT_TRUE (slot.stored);
        // changed is set exactly when the read moved the value away from 700, including the
        // fallback to 120.
        EXPECT_EQ (slot.changed, c.expectedTempo != 700.0);
    }
}

TEST (PresetBank, TheLogicalChildKeepsAwkwardNumbersExactly)
{
    const auto bank = makeBank();
    // Values whose shortest decimal form has many digits, where a value text with two decimals
    // would not give back the same double.
    for (const double awkward : { 2857.1428571428573, 33.333333333333336, 0.1, 1.0 / 3.0, 4999.999999999999 })
    {
        SCOPED_TRACE (awkward);
        PresetSlot slot (numParams);
        slot.values[tempo] = awkward;
        juce::XmlElement element ("preset");
        // true asks for the logical child, which writeCurrentValuesToXml below also leaves out
        // when given false.
        bank->writeSlotToXml (slot, element, true);

        const auto* logical = element.getChildByName ("logical");
        ASSERT_NE (logical, nullptr);
        double parsed = 0.0;
        ASSERT_TRUE (hvn::parseExactDouble (logical->getStringAttribute ("tempo"), parsed));
        EXPECT_TRUE (sameBits (parsed, awkward));

        // Read back through the file text, with only the exact number to go on.
        element.removeAttribute ("tempo");
        // Formatted and parsed again, so the exact number must survive the text and not just the
        // in-memory element.
        const auto reparsed = juce::parseXML (element.toString (settingsTextFormat()));
        ASSERT_NE (reparsed, nullptr);
        PresetSlot back (numParams);
        bank->readSlotFromXml (back, *reparsed);
        EXPECT_TRUE (sameBits (back.values[tempo], awkward)) << back.values[tempo];
    }
}

TEST (PresetBank, WritingASlotReplacesAttributesInPlace)
{
    const auto bank = makeBank();
    // Existing attributes come in their own order, with an unrelated one and a Logical child spelt
    // in a different case.
    auto element = xml (R"(<preset _No_="1000" tempo="1" _Name_="x" other="kept"><Logical tempo="1"/></preset>)");

    PresetSlot slot (numParams);
    slot.values[tempo] = 42.0;
    slot.values[fftRange] = 100.0;
    slot.extraStrings = { { "plotSourceFile_0", "f.wav" } };
    bank->writeSlotToXml (slot, *element, true);
    // Written twice, so a second write must neither duplicate attributes nor add a second child.
    bank->writeSlotToXml (slot, *element, true);

    juce::StringArray names;
    for (int i = 0; i < element->getNumAttributes(); ++i)
        names.add (element->getAttributeName (i));
    // Existing attributes keep their places and new ones follow in parameter order; internal,
    // which is not stored, is absent, and other is left alone.
    EXPECT_EQ (names.joinIntoString (","),
               "_No_,tempo,_Name_,other,fftRange,fftWeighting,plotVisible_0,plotOffset_0,locked,plotSourceFile_0");
    // Value texts follow each parameter's decimals: tempo with 2 gives 42.00, fftRange with 0
    // gives 100, and plotVisible at 0 becomes Off.
    EXPECT_EQ (element->getStringAttribute ("tempo"), "42.00");
    EXPECT_EQ (element->getStringAttribute ("fftRange"), "100");
    EXPECT_EQ (element->getStringAttribute ("plotVisible_0"), "Off");
    EXPECT_EQ (element->getNumChildElements(), 1) << "one logical child only";
    // The Logical child is reused and rewritten, with the plain 42.
    EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("tempo"), "42");
    EXPECT_FALSE (element->getChildElement (0)->hasAttribute ("internal"));
}

TEST (PresetBank, WritingTheCurrentValues)
{
    const auto bank = makeBank();
    bank->getParameter (tempo).setValue (true, 0.1);
    bank->extraStrings["plotSourceInstance_0"] = "HVN Quillo (2)";

    juce::XmlElement root ("HVNQuillo");
    // Without the logical child only attributes are written: choices as their texts and extra
    // strings under their keys.
    bank->writeCurrentValuesToXml (root, false);
    EXPECT_EQ (root.getStringAttribute ("tempo"), "0.10");
    EXPECT_EQ (root.getStringAttribute ("fftWeighting"), "Slope 3 dB/Oct");
    EXPECT_EQ (root.getStringAttribute ("plotSourceInstance_0"), "HVN Quillo (2)");
    EXPECT_FALSE (root.hasAttribute ("internal"));
    EXPECT_EQ (root.getNumChildElements(), 0);

    bank->writeCurrentValuesToXml (root, true);
    ASSERT_NE (root.getChildByName ("logical"), nullptr);
    // The logical child writes the plain 0.1, while the value text shows two decimals.
    EXPECT_EQ (root.getChildByName ("logical")->getStringAttribute ("tempo"), "0.1");
}

TEST (PresetBank, SlotAssignmentKeepsSizeAndPartialFlag)
{
    PresetSlot source (3);
    source.name = "Source";
    source.values = { 1, 2, 3 };
    source.partial = true;
    source.changed = true;
    source.stored = true;
    source.extraStrings["k"] = "v";

    PresetSlot target (5);
    // Assignment copies the contents but keeps the target's numValues of 5 and clears partial;
    // copy construction takes both from the source.
    target = source;
    EXPECT_EQ (target.numValues, 5);
    EXPECT_FALSE (target.partial);
    EXPECT_EQ (target.name, "Source");
    EXPECT_EQ (target.values, source.values);
    EXPECT_TRUE (target.changed);
    EXPECT_TRUE (target.stored);
    EXPECT_EQ (target.extraStrings, source.extraStrings);

    const PresetSlot copy (source);
    EXPECT_EQ (copy.numValues, 3);
    EXPECT_TRUE (copy.partial);
}

TEST (PresetBank, CapturingFollowsTheAbLink)
{
    auto bank = makeBank();
    bank->getParameter (tempo).setValue (true, 200.0);
    // Linked, capturing writes the current values into A, B and the current preset slot 0, and
    // marks that slot changed.
    bank->captureCurrentValues();
    EXPECT_EQ (bank->slotA.values[tempo], 200.0);
    EXPECT_EQ (bank->slotB.values[tempo], 200.0);
    EXPECT_EQ (bank->presetSlots[0].values[tempo], 200.0);
    EXPECT_TRUE (bank->presetSlots[0].changed);

    bank->abLinked = false;
    bank->bActive = true;
    bank->getParameter (tempo).setValue (true, 300.0);
    // Unlinked with B active, only B takes the new 300 and A keeps 200.
    bank->captureCurrentValues();
    EXPECT_EQ (bank->slotA.values[tempo], 200.0);
    EXPECT_EQ (bank->slotB.values[tempo], 300.0);
}

TEST (PresetBank, AbComparisonIncludesTheExtraStrings)
{
    auto bank = makeBank();
    EXPECT_TRUE (bank->abStatesEqual());

    // Extra strings count in the comparison: setting one breaks equality and clearing it again
    // restores it.
    bank->extraStrings["plotSourceFile_0"] = "ref.wav";
    EXPECT_FALSE (bank->abStatesEqual());
    bank->extraStrings["plotSourceFile_0"] = "";
    EXPECT_TRUE (bank->abStatesEqual());

    bank->getParameter (plotOffset).setValue (true, 2.5);
    EXPECT_FALSE (bank->abStatesEqual());
}

TEST (PresetBank, ApplyingASlot)
{
    auto bank = makeBank();
    bank->getParameter (locked).setValue (true, 4.0);
    bank->extraStrings["plotSourceInstance_0"] = "Other";

    // Copied from factory slot 2 and then edited, so every applied field is known.
    PresetSlot slot = bank->presetSlots[2];
    slot.values[fftRange] = 100.0;
    slot.defaults[fftRange] = 95.0;
    slot.values[locked] = 9.0;
    slot.extraStrings = { { "plotSourceFile_0", "f.wav" } };

    // Partial: only present values, strings merged.
    PresetSlot partial (numParams);
    partial = slot;
    partial.partial = true;
    // The assignment left partial false, so the flag is set again after the copy, with only
    // fftRange marked present.
    std::fill (partial.present.begin(), partial.present.end(), false);
    partial.present[fftRange] = true;
    bank->getParameter (tempo).setValue (true, 333.0);
    bank->applyPresetSlot (partial);
    EXPECT_EQ (value (*bank, fftRange), 100.0);
    // Applying also takes the defaults from the slot, 95 here; tempo keeps its 333 because it is
    // not present.
    EXPECT_EQ (bank->getParameter (fftRange).getDefault(), 95.0);
    EXPECT_EQ (value (*bank, tempo), 333.0);
    EXPECT_EQ (bank->getPresetString ("plotSourceInstance_0"), "Other");
    EXPECT_EQ (bank->getPresetString ("plotSourceFile_0"), "f.wav");

    // Full: every recalled parameter, strings replaced.
    bank->applyPresetSlot (slot);
    // A full slot returns tempo to slot 2's 120, while locked, which is not recalled, keeps 4
    // against the slot's 9.
    EXPECT_EQ (value (*bank, tempo), 120.0);
    EXPECT_EQ (value (*bank, locked), 4.0) << "notRecalled";
    EXPECT_EQ (bank->extraStrings, slot.extraStrings);
    // Every unknown key returns a reference to the same empty string.
    EXPECT_EQ (&bank->getPresetString ("unknown"), &bank->getPresetString ("also unknown"));
    EXPECT_TRUE (bank->getPresetString ("unknown").isEmpty());
}

TEST (PresetBank, ModifiedAndRevertedPresets)
{
    auto bank = makeBank();
    // Slot 8 is the first user slot and is not stored yet, so right after applying it the preset
    // does not read as modified.
    bank->currentPresetIndex = 8;
    bank->applyPresetSlot (bank->presetSlots[8]);
    EXPECT_FALSE (bank->isCurrentPresetModified());

    bank->presetSlots[8].name = "My preset";
    bank->presetSlots[8].stored = true;
    EXPECT_TRUE (bank->isCurrentPresetModified()) << "a user preset named by the user";

    bank->presetNamesChanged = false;
    bank->getParameter (tempo).setValue (true, 55.0);
    bank->getParameter (locked).setValue (true, 3.0);
    // Reverting an unstored user slot restores its numbered name, flags the names as changed and
    // resets every value to its construction default, locked included.
    bank->revertPresetFromStored();
    EXPECT_EQ (bank->presetSlots[8].name, "USER001");
    EXPECT_TRUE (bank->presetNamesChanged);
    EXPECT_FALSE (bank->presetSlots[8].stored);
    EXPECT_EQ (value (*bank, tempo), 120.0);
    EXPECT_EQ (value (*bank, locked), 0.0) << "a revert sets even parameters that presets do not recall";
    EXPECT_FALSE (bank->isCurrentPresetModified());

    // An extra string that differs from the preset also counts as a modification.
    bank->extraStrings["plotSourceFile_0"] = "x.wav";
    EXPECT_TRUE (bank->isCurrentPresetModified());
}

} // namespace
