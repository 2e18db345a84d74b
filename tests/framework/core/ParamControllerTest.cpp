/*
 * Tests ParamController, which owns a ParamManager bank of parameters and preset slots plus an
 * UndoRing. It turns gestures, editor changes, preset selection, renames, reverts, A/B operations
 * and preset string edits into undo steps. Each test starts from the bank built in SetUp and a
 * controller whose clock reads the fixture's now field, so tests set now to place changes in time
 * and check how steps merge. Undo swaps a step's stored values with the live ones so that redo can
 * bring them back. describeUndoEntry turns each kind of step into its text.
 */
#include "framework/core/ParamController.h"

#include "framework/core/TypedParameters.h"

#include <gtest/gtest.h>

namespace
{
// Each factory preset names its values by parameter id. Loud sets gain to 6 dB, mode to High and
// p3 to 4.
const char* const factoryBank = R"(<presets>
  <preset _Name_="Default"><Halvorn gain="0" mode="Low"/></preset>
  <preset _Name_="Loud"><Halvorn gain="6" mode="High" p3="4"/></preset>
</presets>)";

// Eight parameters: a dB level, a three-way choice, a noUndo switch and five plain 0..10 values;
// two factory slots ("Default", "Loud") and two user slots; two extra strings.
class ParamControllerTest : public ::testing::Test
{
protected:
    // Clock handed to the controller. The merge windows tested below read it as milliseconds.
    uint32_t now = 5000;
    std::unique_ptr<ParamController> controller;

    void SetUp() override
    {
        auto bank = std::make_unique<ParamManager> (8, 2, 2);
        bank->setParameter (0, new Parameter ("gain", "Gain", "dB", 1, "", -20.0, 20.0, 0.0, 0));
        bank->setParameter (1, new DiscreteParameter ("mode", "Mode", "", 0, 2, 0, "Low|Medium|High", 0));
        bank->setParameter (2, new BooleanParameter ("lock", "Lock", "", "Off|On", 0.0, Parameter::noUndo));
        for (int i = 3; i < 8; ++i)
            bank->setParameter (i, new Parameter ("p" + juce::String (i), "P" + juce::String (i), "", 0, "", 0.0, 10.0, 0.0, 0));
        bank->addExtraString ("plotSourceFile_0", "");
        bank->addExtraString ("plotSourceInstance_0", "");
        // The parsed XML tree is only borrowed for this call and is freed at the end of the
        // statement.
        bank->finishBank (juce::parseXML (juce::String (factoryBank)).get());

        // The lambda captures this, so the controller always reads the current value of now.
        controller = std::make_unique<ParamController> (std::move (bank), "HVN Quillo", [this] { return now; });
    }

    ParamManager& bank() { return *controller->paramManager; }
    Parameter& param (int i) { return bank().getParameter (i); }
    UndoRing& ring() { return controller->undoRing; }
    // Newest step still available for undo; the tests call it only after something has been
    // recorded.
    const UndoEntry& newest() { return *ring().newestUndoable(); }

    // Builds a cleared step stamped with the current time and the given kind, to pass straight to
    // recordUndo or describeUndoEntry.
    UndoEntry entry (int kind)
    {
        UndoEntry e;
        e.clear (now);
        e.kind = kind;
        return e;
    }

    // A slider drag from the parameter's value to n.
    void drag (int index, float n)
    {
        controller->beginParameterGesture (index);
        // Sets the value between the gesture calls, so endParameterGesture can compare it with the
        // value seen at begin.
        param (index).setNormalisedValue (true, 0xffff, n);
        controller->endParameterGesture (index);
    }
};

//==============================================================================
TEST_F (ParamControllerTest, StartsWithTheProductFileAndAnEmptyRing)
{
    EXPECT_EQ (controller->productConfigFileName, "HVN Quillo.conf");
    EXPECT_TRUE (controller->productConfigFilePath.endsWith ("/Halvorn/HVN Quillo.conf"));
    // Capacity is 256, but as the next test shows, at most 255 steps can be undone.
    EXPECT_EQ (ring().capacity, 256);
    EXPECT_EQ (ring().parameterCount, 8);
    EXPECT_TRUE (ring().isEmpty());
    EXPECT_EQ (controller->gestureActive, std::vector<bool> (8, false));
    EXPECT_FALSE (controller->undoChanged);
}

TEST_F (ParamControllerTest, UndoEmptiesAFullRingIn255Steps)
{
    // Values cycle through 0.1 to 1.0, so each drag differs from the last and records a step. 300
    // drags are more than the ring holds.
    for (int i = 0; i < 300; ++i)
        drag (3, static_cast<float> ((i % 10) + 1) / 10.0f);

    int undone = 0;
    while (controller->undo())
        ++undone;
    EXPECT_EQ (undone, 255);
    EXPECT_FALSE (controller->undo());
    EXPECT_EQ (ring().redoCount(), 255);
}

TEST_F (ParamControllerTest, RecordingAfterTwoUndosDropsBothRedoSteps)
{
    for (int i = 1; i <= 4; ++i)
        drag (3, i / 10.0f);
    ASSERT_TRUE (controller->undo());
    ASSERT_TRUE (controller->undo());
    EXPECT_EQ (ring().redoCount(), 2);

    // A new step after the undos discards both redo steps: the two remaining undos plus the new
    // one make three.
    drag (4, 0.9f);
    EXPECT_EQ (ring().redoCount(), 0);
    EXPECT_FALSE (controller->redo());
    EXPECT_EQ (ring().undoCount(), 3);
}

TEST_F (ParamControllerTest, UndoAndRedoOfOneParameterSwapTheCounterparts)
{
    param (3).setNormalisedValue (true, 0xffff, 0.2f);
    drag (3, 0.7f);
    ASSERT_EQ (ring().undoCount(), 1);
    // Cleared so the check after undo sees only what undo itself set.
    controller->undoChanged = false;

    ASSERT_TRUE (controller->undo());
    EXPECT_FLOAT_EQ (param (3).getNormalisedValue(), 0.2f);
    EXPECT_TRUE (controller->undoChanged);
    // The slot now holds what redo brings back.
    const auto& slot = ring().entries[static_cast<size_t> (ring().cursor)];
    EXPECT_EQ (slot.kind, 1);
    EXPECT_EQ (slot.parameterIndex, 3);
    EXPECT_FLOAT_EQ (slot.normalisedValue, 0.7f);

    ASSERT_TRUE (controller->redo());
    EXPECT_FLOAT_EQ (param (3).getNormalisedValue(), 0.7f);
    // After redo, the newest step holds 0.2 again, ready for another undo.
    EXPECT_FLOAT_EQ (newest().normalisedValue, 0.2f);
    EXPECT_FALSE (controller->redo());
}

//==============================================================================
TEST_F (ParamControllerTest, GestureThatEndsWhereItBeganLeavesNoStep)
{
    drag (3, 0.5f);
    ASSERT_EQ (ring().undoCount(), 1);

    controller->beginParameterGesture (3);
    EXPECT_TRUE (controller->gestureActive[3]);
    // Moves away and back within one gesture. End compares with the value at begin, finds them
    // equal, and records nothing.
    param (3).setNormalisedValue (true, 0xffff, 0.9f);
    param (3).setNormalisedValue (true, 0xffff, 0.5f);
    controller->endParameterGesture (3);

    EXPECT_FALSE (controller->gestureActive[3]);
    EXPECT_EQ (ring().undoCount(), 1);
    EXPECT_EQ (ring().redoCount(), 0);
}

TEST_F (ParamControllerTest, NoUndoParameterSetsTheGestureBitButRecordsNothing)
{
    // Index 2 is the lock switch, created with Parameter::noUndo in SetUp.
    controller->beginParameterGesture (2);
    EXPECT_TRUE (controller->gestureActive[2]);
    param (2).setNormalisedValue (true, 0xffff, 1.0f);
    controller->endParameterGesture (2);
    EXPECT_FALSE (controller->gestureActive[2]);
    EXPECT_TRUE (ring().isEmpty());

    // Out-of-range indices are ignored.
    controller->beginParameterGesture (-1);
    controller->beginParameterGesture (8);
    controller->endParameterGesture (8);
    EXPECT_TRUE (ring().isEmpty());
}

//==============================================================================
TEST_F (ParamControllerTest, EditorChangesMergeWithinTheirWindows)
{
    struct Step
    {
        uint32_t atMs;
        int index;
        float value;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> kinds; // of the steps recorded, oldest first
    };
    // Changes to different parameters less than 50 ms apart merge into one kind-8 step. Further
    // changes to parameters already in a step keep extending it while each comes less than 1000 ms
    // after the previous one. Time differences are unsigned, so 0xfffffff0 to 0x10 counts as 0x20
    // ms.
    const Case cases[] = {
        { "two parameters 20 ms apart merge", { { 0, 3, 0.1f }, { 20, 4, 0.2f } }, { 8 } },
        { "two parameters 49 ms apart merge", { { 0, 3, 0.1f }, { 49, 4, 0.2f } }, { 8 } },
        { "two parameters 50 ms apart stay apart", { { 0, 3, 0.1f }, { 50, 4, 0.2f } }, { 1, 1 } },
        { "one parameter every 500 ms keeps one step", { { 0, 3, 0.1f }, { 500, 3, 0.2f }, { 1000, 3, 0.3f }, { 1500, 3, 0.4f } }, { 1 } },
        { "a pause of 1000 ms starts a new step", { { 0, 3, 0.1f }, { 1000, 3, 0.2f } }, { 1, 1 } },
        { "a merged step extends for its parameters", { { 0, 3, 0.1f }, { 10, 4, 0.2f }, { 600, 4, 0.3f }, { 1200, 3, 0.4f } }, { 8 } },
        { "another parameter after 60 ms is new", { { 0, 3, 0.1f }, { 10, 4, 0.2f }, { 600, 5, 0.3f } }, { 8, 1 } },
        { "an unchanged value records nothing", { { 0, 3, 0.0f } }, {} },
        { "a noUndo parameter records nothing", { { 0, 2, 1.0f } }, {} },
        { "the clock wrapping round still merges", { { 0xfffffff0u, 3, 0.1f }, { 0x10, 4, 0.2f } }, { 8 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // SetUp runs again for each case, so every case starts with a fresh controller and an
        // empty ring.
        SetUp();
        for (const auto& s : c.steps)
        {
            now = s.atMs;
            // Recording comes before the value is set, so the step can capture the old value.
            controller->recordEditorParameterUndo (s.index, s.value);
            param (s.index).setNormalisedValue (true, 0xffff, s.value);
        }
        std::vector<int> kinds;
        // Walks from the oldest step up to the cursor, covering every step that can still be
        // undone.
        for (auto p = ring().oldest; p != ring().cursor; p = ring().nextPosition (p))
            kinds.push_back (ring().entries[static_cast<size_t> (p)].kind);
        EXPECT_EQ (kinds, c.kinds);
    }
}

TEST_F (ParamControllerTest, MergedEditorChangesKeepEachParametersFirstValue)
{
    param (3).setNormalisedValue (true, 0xffff, 0.1f);
    param (4).setNormalisedValue (true, 0xffff, 0.2f);
    const std::vector<std::pair<int, float>> changes { { 3, 0.5f }, { 4, 0.6f }, { 3, 0.7f } };
    for (const auto& [index, value] : changes)
    {
        now += 10;
        controller->recordEditorParameterUndo (index, value);
        param (index).setNormalisedValue (true, 0xffff, value);
    }
    // Each parameter keeps the value it had before its first change in the merged step, so p3
    // keeps 0.1 despite its second change.
    EXPECT_EQ (newest().parameterValues, (std::map<int32_t, float> { { 3, 0.1f }, { 4, 0.2f } }));

    ASSERT_TRUE (controller->undo());
    EXPECT_FLOAT_EQ (param (3).getNormalisedValue(), 0.1f);
    EXPECT_FLOAT_EQ (param (4).getNormalisedValue(), 0.2f);
}

TEST_F (ParamControllerTest, EditorChangesDuringAGestureRecordNothingMore)
{
    controller->beginParameterGesture (3);
    now += 2000;
    controller->recordEditorParameterUndo (3, 0.8f);
    EXPECT_EQ (ring().undoCount(), 1);
}

//==============================================================================
TEST_F (ParamControllerTest, PresetStringsMergeWithin49Ms)
{
    struct Case
    {
        const char* name;
        uint32_t gapMs;
        int steps;
    };
    // String changes to different keys less than 50 ms apart merge into one kind-9 step; at 50 ms
    // or more they stay apart.
    const Case cases[] = { { "10 ms apart", 10, 1 }, { "49 ms apart", 49, 1 }, { "50 ms apart", 50, 2 }, { "60 ms apart", 60, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        bank().extraStrings["plotSourceFile_0"] = "a.wav";
        controller->setPresetStrings ("plotSourceFile_0", "b.wav");
        now += c.gapMs;
        controller->setPresetStrings ("plotSourceInstance_0", "HVN Quillo (2)");

        EXPECT_EQ (ring().undoCount(), c.steps);
        EXPECT_EQ (newest().kind, 9);
        EXPECT_TRUE (controller->presetModified);
        EXPECT_FALSE (controller->abEqual);
        if (c.steps == 1)
        {
            // A merged step keeps each key's value from before the change.
            EXPECT_EQ (newest().strings, (PresetStrings { { "plotSourceFile_0", "a.wav" }, { "plotSourceInstance_0", "" } }));
        }

        // One undo per step brings back both old values.
        while (controller->undo()) {}
        // Undoing every step restores both keys, whether or not they were merged.
        EXPECT_EQ (bank().getPresetString ("plotSourceFile_0"), "a.wav");
        EXPECT_EQ (bank().getPresetString ("plotSourceInstance_0"), "");
    }
}

TEST_F (ParamControllerTest, PresetStringsUnchangedValueAndRepeatedKey)
{
    // Setting a string to the value it already has records nothing and leaves the preset
    // unmodified.
    controller->setPresetStrings ("plotSourceFile_0", "");
    EXPECT_TRUE (ring().isEmpty());
    EXPECT_FALSE (controller->presetModified);

    // Within the window a key keeps the value it had just before its latest change.
    controller->setPresetStrings ("plotSourceFile_0", "x");
    now += 5;
    controller->setPresetStrings ("plotSourceFile_0", "y");
    EXPECT_EQ (ring().undoCount(), 1);
    EXPECT_EQ (newest().strings.at ("plotSourceFile_0"), "x");
    // The merged step takes the time of its latest change, so the window runs from there.
    EXPECT_EQ (newest().timeMs, now);
}

//==============================================================================
TEST_F (ParamControllerTest, SelectPresetAppliesTheSlotAndUndoReturns)
{
    param (3).setValue (true, 2.0);
    // The outgoing live values are stored in the current slot, the new slot is loaded, and a
    // kind-2 step records the previous index.
    controller->selectPreset (1);
    EXPECT_EQ (bank().currentPresetIndex, 1);
    EXPECT_TRUE (bank().presetRecalled);
    EXPECT_DOUBLE_EQ (param (0).getValue(), 6.0);
    EXPECT_EQ (newest().kind, 2);
    EXPECT_EQ (newest().presetIndex, 0);
    // The outgoing values went into slot 0.
    EXPECT_DOUBLE_EQ (bank().presetSlots[0].values[3], 2.0);

    ASSERT_TRUE (controller->undo());
    EXPECT_EQ (bank().currentPresetIndex, 0);
    EXPECT_DOUBLE_EQ (param (3).getValue(), 2.0);
    ASSERT_TRUE (controller->redo());
    EXPECT_EQ (bank().currentPresetIndex, 1);
}

TEST_F (ParamControllerTest, SelectPresetOutsideTheBankRecordsButChangesNothing)
{
    // Each index outside the bank still records a step, but leaves the current slot and the recall
    // flag alone.
    for (const int index : { -1, 4, 1000 })
    {
        controller->selectPreset (index);
        EXPECT_EQ (bank().currentPresetIndex, 0);
        EXPECT_EQ (newest().kind, 2);
    }
    EXPECT_FALSE (bank().presetRecalled);
    EXPECT_EQ (ring().undoCount(), 3);
}

TEST_F (ParamControllerTest, RenamePresetRules)
{
    // A fresh instance keeps the name of slot 0.
    controller->renamePreset (0, "Mine");
    EXPECT_EQ (bank().presetSlots[0].name, "Default");
    EXPECT_TRUE (ring().isEmpty());

    controller->selectPreset (0);
    const auto stepsBefore = ring().undoCount();

    controller->renamePreset (0, "Default"); // same name
    EXPECT_EQ (ring().undoCount(), stepsBefore);

    // Renaming the current slot records a kind-7 step holding the old name. It marks the slot, the
    // name list and the preset as changed. Names that differ only in case count as different.
    controller->renamePreset (0, "default"); // case counts
    EXPECT_EQ (bank().presetSlots[0].name, "default");
    EXPECT_EQ (newest().kind, 7);
    EXPECT_EQ (newest().name, "Default");
    EXPECT_TRUE (bank().presetSlots[0].changed);
    EXPECT_TRUE (bank().presetNamesChanged);
    EXPECT_TRUE (controller->presetModified);

    // A slot other than the current one is renamed without an undo step.
    controller->renamePreset (2, "Other slot"); // not current: no step
    EXPECT_EQ (bank().presetSlots[2].name, "Other slot");
    EXPECT_EQ (ring().undoCount(), stepsBefore + 1);

    // Host-supplied indices outside the bank do nothing.
    controller->renamePreset (-1, "x");
    controller->renamePreset (4, "x");
    EXPECT_EQ (ring().undoCount(), stepsBefore + 1);

    ASSERT_TRUE (controller->undo());
    EXPECT_EQ (bank().presetSlots[0].name, "Default");
}

TEST_F (ParamControllerTest, PresetNames)
{
    // Slot 3 with an empty name is shown as N/A. Indices outside the bank give an empty string.
    bank().presetSlots[3].name = "";
    EXPECT_EQ (controller->getPresetName (1), "Loud");
    EXPECT_EQ (controller->getPresetName (3), "N/A");
    EXPECT_EQ (controller->getPresetName (-1), "");
    EXPECT_EQ (controller->getPresetName (4), "");

    // presetNameExists ignores case but not trailing blanks, and an empty name matches the slot
    // emptied above.
    EXPECT_TRUE (controller->presetNameExists ("LOUD"));
    EXPECT_TRUE (controller->presetNameExists ("user001"));
    EXPECT_FALSE (controller->presetNameExists ("Loud "));
    EXPECT_TRUE (controller->presetNameExists ("")); // matches the unnamed slot

    EXPECT_EQ (controller->getCurrentPresetName(), "Default");
    bank().presetSlots[0].name = "";
    // getCurrentPresetName returns the raw slot name, so an empty name is not replaced with N/A.
    EXPECT_EQ (controller->getCurrentPresetName(), "");
}

TEST_F (ParamControllerTest, RevertPresetRestoresTheFactorySlotAndUndoBringsTheEditBack)
{
    controller->selectPreset (1);
    param (0).setValue (true, -3.0);
    controller->setPresetStrings ("plotSourceFile_0", "a.wav");
    // Revert reloads the current slot's factory values, clears its preset strings and the modified
    // flag, and records a kind-3 step named after the slot, so undo restores the edits.
    controller->revertPreset();

    EXPECT_DOUBLE_EQ (param (0).getValue(), 6.0);
    EXPECT_EQ (bank().getPresetString ("plotSourceFile_0"), "");
    EXPECT_FALSE (controller->presetModified);
    EXPECT_EQ (newest().kind, 3);
    EXPECT_EQ (newest().name, "Loud");

    ASSERT_TRUE (controller->undo());
    EXPECT_DOUBLE_EQ (param (0).getValue(), -3.0);
    EXPECT_EQ (bank().getPresetString ("plotSourceFile_0"), "a.wav");
}

TEST_F (ParamControllerTest, SavedSlotZeroRevertsFromTheFile)
{
    param (0).setValue (true, 12.0);
    // Saving writes the slot to the product config file and marks it stored. Revert then reads 12
    // dB back from the file rather than the factory 0.
    controller->saveCurrentPreset();
    EXPECT_TRUE (bank().presetSlots[0].stored);
    EXPECT_FALSE (controller->presetModified);

    param (0).setValue (true, -7.0);
    controller->revertPreset();
    EXPECT_DOUBLE_EQ (param (0).getValue(), 12.0);

    // Deletes the file so later tests and runs start without a saved slot.
    juce::File (controller->productConfigFilePath).deleteFile();
}

//==============================================================================
TEST_F (ParamControllerTest, UndoOfABEntries)
{
    // A copy made while A and B were linked undoes by linking them again.
    bank().abLinked = false;
    auto copy = entry (5);
    copy.linked = true;
    controller->recordUndo (copy);
    ASSERT_TRUE (controller->undo());
    EXPECT_TRUE (bank().abLinked);
    ASSERT_TRUE (controller->redo());
    EXPECT_FALSE (bank().abLinked);

    // With A active, undoing a copy A>B writes the old values back into B.
    auto restoreB = entry (5);
    restoreB.values = std::vector<double> (8, 1.0);
    restoreB.strings = { { "plotSourceFile_0", "b.wav" } };
    const auto bBefore = bank().slotB.values;
    controller->recordUndo (restoreB);
    // Undo writes the entry's values and strings into slot B and keeps B's previous contents in
    // the entry, which redo puts back.
    ASSERT_TRUE (controller->undo());
    EXPECT_EQ (bank().slotB.values, std::vector<double> (8, 1.0));
    EXPECT_EQ (bank().slotB.extraStrings, restoreB.strings);
    ASSERT_TRUE (controller->redo());
    EXPECT_EQ (bank().slotB.values, bBefore);

    // With A active, undoing a copy B>A sets the live values.
    auto restoreA = entry (6);
    restoreA.values = std::vector<double> (8, 2.0);
    controller->recordUndo (restoreA);
    ASSERT_TRUE (controller->undo());
    EXPECT_DOUBLE_EQ (param (5).getValue(), 2.0);

    // A/B switch back to A.
    bank().slotA.values[3] = 9.0;
    bank().bActive = true;
    auto ab = entry (4);
    ab.isB = false;
    // Kind 4 with isB false restores A. Undo turns B off and loads slot A's stored values, so p3
    // reads 9.
    controller->recordUndo (ab);
    ASSERT_TRUE (controller->undo());
    EXPECT_FALSE (bank().bActive);
    EXPECT_DOUBLE_EQ (param (3).getValue(), 9.0);
}

TEST_F (ParamControllerTest, UnknownKindsAreInert)
{
    // Loads steps whose kinds fall outside 1 to 9, then clears the change bits so that any change
    // made by undo would show.
    ring().readFromXml (*juce::parseXML (juce::String ("<undo><ui op='0'/><ui op='10' pi='1'/><ui op='-3'/></undo>")));
    for (int i = 0; i < 8; ++i)
        param (i).testAndClearChanged (0x7ffff);

    for (const auto& e : ring().entries)
        if (e.kind < 1 || e.kind > 9)
        {
            EXPECT_EQ (controller->describeUndoEntry (e), "");
        }
    // Undo passes over these steps without touching the preset or any parameter, leaving nothing
    // undoable.
    while (controller->undo()) {}
    EXPECT_EQ (ring().undoCount(), 0);
    EXPECT_EQ (bank().currentPresetIndex, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (param (i).isChanged (0xffff)) << i;
}

//==============================================================================
TEST_F (ParamControllerTest, DescribesEveryKind)
{
    auto one = entry (1);
    one.parameterIndex = 0;
    one.normalisedValue = 0.75f; // 10 dB
    auto oneNoUnit = entry (1);
    oneNoUnit.parameterIndex = 1;
    oneNoUnit.normalisedValue = 1.0f;
    auto two = entry (2);
    two.presetIndex = 1;
    // A kind-2 step with an index outside the bank names an empty preset.
    auto twoOutside = entry (2);
    twoOutside.presetIndex = 57;
    auto three = entry (3);
    three.name = "Loud";
    auto fourA = entry (4);
    auto fourB = entry (4);
    fourB.isB = true;
    auto fiveLinked = entry (5);
    fiveLinked.linked = true;
    auto five = entry (5);
    auto sixLinked = entry (6);
    sixLinked.linked = true;
    auto six = entry (6);
    auto seven = entry (7);
    seven.name = "Old";
    auto eightTwo = entry (8);
    // Parameters are listed in index order, Gain before Mode, each as its own text: 0.25 of Gain
    // is -10.0 dB and 0.5 of Mode is Medium.
    eightTwo.parameterValues = { { 1, 0.5f }, { 0, 0.25f } };
    auto nine = entry (9);
    // Empty values are described as removals, and keys are listed in key order, File before
    // Instance.
    nine.strings = { { "plotSourceInstance_0", "" }, { "plotSourceFile_0", "a.wav" } };

    const std::pair<const UndoEntry*, const char*> cases[] = {
        { &one, R"(Change "Gain" parameter value back to 10.0 dB)" },
        { &oneNoUnit, R"(Change "Mode" parameter value back to High)" },
        { &two, R"(Change the current preset back to "Loud")" },
        { &twoOutside, R"(Change the current preset back to "")" },
        { &three, R"(Restore "Loud" preset values)" },
        { &fourA, "Restore A/B back to A" },
        { &fourB, "Restore A/B back to B" },
        { &fiveLinked, "Revert A>B to initial state" },
        { &five, "Restore overwritten values by copy A>B operation" },
        { &sixLinked, "Revert B>A to initial state" },
        { &six, "Restore overwritten values by copy B>A operation" },
        { &seven, R"(Restore the preset name back to "Old")" },
        { &eightTwo, R"(Change "Gain" to -10.0 dB and "Mode" to Medium)" },
        { &nine, R"(Set "plotSourceFile_0" parameter value back to "a.wav" and remove "plotSourceInstance_0" parameter value)" },
    };
    for (const auto& [e, text] : cases)
        EXPECT_EQ (controller->describeUndoEntry (*e), juce::String (text)) << "kind " << e->kind;
}

TEST_F (ParamControllerTest, DescriptionsStopAfterSixParametersOrSevenStrings)
{
    // Parameters start at index 1, so Mode comes first. From six pairs on, only the first six are
    // listed, followed by "<...>", even when nothing was cut.
    auto pairs = [this] (int n)
    {
        auto e = entry (8);
        for (int i = 0; i < n; ++i)
            e.parameterValues[i + 1] = 0.0f;
        return controller->describeUndoEntry (e);
    };
    const juce::String six = R"(Change "Mode" to Low and "Lock" to Off and "P3" to 0 and "P4" to 0 and "P5" to 0 and "P6" to 0 <...>)";
    EXPECT_EQ (pairs (6), six);
    EXPECT_EQ (pairs (7), six);

    auto keys = [this] (int n)
    {
        auto e = entry (9);
        for (int i = 0; i < n; ++i)
            e.strings["k" + juce::String (i)] = "v";
        return controller->describeUndoEntry (e);
    };
    // Up to seven keys are described. Seven keys already end in "<...>", and an eighth key is not
    // shown.
    EXPECT_TRUE (keys (6).endsWith (R"("k5" parameter value back to "v")"));
    EXPECT_TRUE (keys (7).endsWith (R"("k6" parameter value back to "v" <...>)"));
    EXPECT_EQ (keys (8), keys (7));
}

TEST_F (ParamControllerTest, LongStringValuesAreCutAt32Characters)
{
    const juce::String thirtyOne ("abcdefghijklmnopqrstuvwxyz01234");
    // Values up to 31 characters are shown as they are; longer ones keep their first 32 characters
    // followed by "...".
    const std::pair<juce::String, juce::String> cases[] = {
        { thirtyOne, thirtyOne },
        { thirtyOne + "5", thirtyOne + "5..." }, // 32 characters are kept whole, "..." still follows
        { thirtyOne + "56", thirtyOne + "5..." },
    };
    for (const auto& [value, shown] : cases)
    {
        auto e = entry (9);
        e.strings["k"] = value;
        EXPECT_EQ (controller->describeUndoEntry (e), "Set \"k\" parameter value back to \"" + shown + "\"") << value;
    }
}

} // namespace
