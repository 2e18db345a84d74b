/*
 * Checks ParamController's preset operations over a bank: stepping to the adjacent preset, A/B
 * switching and copying, purging the undo history of a deleted preset, storing new user presets,
 * and overwriting and reverting the default. Each test clears the test home and builds a
 * controller around a fresh bank for the product. Helpers reach the bank and undo ring through the
 * controller, set or read fftRange, and fill user slots directly. kinds() lists the kind codes of
 * the undoable ring entries, oldest first, and tests compare that list by value.
 */
#include "framework/core/ParamController.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"

#include "ConfigTestSupport.h"
#include "PresetBankFixture.h"

#include <gtest/gtest.h>

using namespace configtest;
using namespace presettest;

namespace
{
// Eight factory slots (0..7), thirty user slots (8..37), none stored at the start.
class PresetOperationsTest : public ::testing::Test
{
protected:
    // bank() and ring() always go through this pointer, so a test that rebuilds the controller
    // also gets a new bank and ring.
    std::unique_ptr<ParamController> controller;

    void SetUp() override
    {
        hvntest::clearTestHome();
        GlobalSettingsStore::releaseDocument();
        controller = std::make_unique<ParamController> (makeBank(), "HVN Quillo");
    }

    void TearDown() override { GlobalSettingsStore::releaseDocument(); }

    ParamManager& bank() { return *controller->paramManager; }
    UndoRing& ring() { return controller->undoRing; }
    double range() { return value (bank(), fftRange); }
    void setRange (double v) { bank().getParameter (fftRange).setValue (true, v); }

    // A user slot that exists in the file, holding the given range.
    void storeUserSlot (int index, double rangeValue)
    {
        // Fills the slot in memory only, with fftRange present and the slot marked stored. No file
        // is written.
        auto& slot = bank().presetSlots[(size_t) index];
        slot.values[(size_t) fftRange] = rangeValue;
        slot.present[(size_t) fftRange] = true;
        slot.stored = true;
    }

    std::vector<int> kinds()
    {
        std::vector<int> out;
        // Stops at the cursor, so only undoable entries are listed and redo entries are left out.
        for (auto p = ring().oldest; p != ring().cursor; p = ring().nextPosition (p))
            out.push_back (ring().entries[(size_t) p].kind);
        return out;
    }
};

TEST_F (PresetOperationsTest, AdjacentPresetSkipsEmptyUserSlotsAndDoesNotWrap)
{
    storeUserSlot (10, 75.0);

    struct Step { int direction; bool selected; int index; };
    const Step steps[] = {
        { -1, false, 0 },  // already first: nothing, no step recorded
        { +1, true, 1 },
        { +1, true, 2 },
        { +1, true, 3 }, { +1, true, 4 }, { +1, true, 5 }, { +1, true, 6 }, { +1, true, 7 },
        { +1, true, 10 },  // 8 and 9 are empty user slots
        { +1, false, 10 }, // the last stored slot: no wrap to 0
        { -1, true, 7 },
    };

    // The count goes up only on steps that select a preset, and no step leaves anything to redo.
    int expectedSteps = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.index);
        EXPECT_EQ (controller->selectAdjacentPreset (s.direction), s.selected);
        EXPECT_EQ (bank().currentPresetIndex, s.index);
        if (s.selected)
            ++expectedSteps;
        EXPECT_EQ (ring().undoCount(), expectedSteps);
        EXPECT_FALSE (ring().canRedo());
    }
    // After the last step back, the live range is factory slot 7's.
    EXPECT_DOUBLE_EQ (range(), factoryRange (7));

    // Undo returns to slot 10 and its stored 75; redo goes back to 7.
    ASSERT_TRUE (controller->undo());
    EXPECT_EQ (bank().currentPresetIndex, 10);
    EXPECT_DOUBLE_EQ (range(), 75.0);
    ASSERT_TRUE (controller->redo());
    EXPECT_EQ (bank().currentPresetIndex, 7);
}

TEST_F (PresetOperationsTest, ABSwitchKeepsEachStateAndUndoes)
{
    controller->copyABState (true); // unlink first, so that A and B differ
    setRange (100.0);
    controller->switchABState (true);
    EXPECT_TRUE (bank().bActive);
    EXPECT_DOUBLE_EQ (range(), factoryRange (0)); // B got A's state before the change

    setRange (150.0);
    controller->switchABState (false);
    EXPECT_FALSE (bank().bActive);
    EXPECT_DOUBLE_EQ (range(), 100.0);
    // Switching back to A stores B's live 150 in slotB and brings back A's 100.
    EXPECT_DOUBLE_EQ (bank().slotB.valueAt (fftRange), 150.0);
    // The newest undo step has kind 4 with isB set, and undoing it makes B heard again with 150.
    EXPECT_EQ (ring().newestUndoable()->kind, 4);
    EXPECT_TRUE (ring().newestUndoable()->isB);

    ASSERT_TRUE (controller->undo());
    EXPECT_TRUE (bank().bActive);
    EXPECT_DOUBLE_EQ (range(), 150.0);
}

TEST_F (PresetOperationsTest, CopyUnlinksAndMarksEqualWithoutTouchingTheLiveValuesOfA)
{
    ASSERT_TRUE (bank().abLinked);
    controller->abEqual = false;
    setRange (100.0);

    controller->copyABState (true);
    EXPECT_FALSE (bank().abLinked);
    EXPECT_TRUE (controller->abEqual.load());
    // Slot B takes A's live 100, and the heard value does not move.
    EXPECT_DOUBLE_EQ (bank().slotB.valueAt (fftRange), 100.0);
    EXPECT_DOUBLE_EQ (range(), 100.0);
    const auto* e = ring().newestUndoable();
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->kind, 5);
    // While A and B were still linked, the undo step records linked and carries no values.
    EXPECT_TRUE (e->linked);
    EXPECT_TRUE (e->values.empty());

    // Unlinked now: the next copy carries B's overwritten values.
    setRange (130.0);
    controller->switchABState (true);
    setRange (90.0);
    controller->copyABState (false); // B > A while B is live: A is not live, values stay
    EXPECT_DOUBLE_EQ (range(), 90.0);
    // B is heard, so copying B to A fills slotA with 90 and leaves the heard range alone.
    EXPECT_DOUBLE_EQ (bank().slotA.valueAt (fftRange), 90.0);
    e = ring().newestUndoable();
    EXPECT_EQ (e->kind, 6);
    EXPECT_FALSE (e->linked);
    ASSERT_EQ ((int) e->values.size(), (int) numParams);
    // The step holds every parameter of slot A as it was before, with range 130 from before the
    // switch to B. Undo restores it.
    EXPECT_DOUBLE_EQ (e->values[(size_t) fftRange], 130.0);

    ASSERT_TRUE (controller->undo());
    EXPECT_DOUBLE_EQ (bank().slotA.valueAt (fftRange), 130.0);
}

// After any copy A, B and what is heard agree; what differs is which values they take: the heard
// state's live ones when the copy leaves it alone, the stored source when it overwrites it. Only
// then is the host told of new values.
TEST_F (PresetOperationsTest, CopyInEitherDirectionReachesWhatIsHeardOnlyWhenItTargetsTheHeardState)
{
    struct State { double range, weighting; const char* file; };
    struct Case { const char* what; bool heardB, aToB; State copied; bool announced; };
    // A holds { 100, 0, a.wav }, B { 150, 2, b.wav }; the heard state's range has moved by 5 since.
    const Case cases[] = {
        { "A heard, A > B", false, true, { 105.0, 0.0, "a.wav" }, false },
        { "A heard, B > A", false, false, { 150.0, 2.0, "b.wav" }, true },
        { "B heard, A > B", true, true, { 100.0, 0.0, "a.wav" }, true },
        { "B heard, B > A", true, false, { 155.0, 2.0, "b.wav" }, false },
    };
    const juce::String fileKey ("plotSourceFile_0");
    const auto setState = [this, &fileKey] (double r, double weighting, const char* file)
    {
        setRange (r);
        bank().getParameter (fftWeighting).setValue (true, weighting);
        controller->setPresetStrings (fileKey, file);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        controller = std::make_unique<ParamController> (makeBank(), "HVN Quillo");
        controller->copyABState (true); // unlinks
        setState (100.0, 0.0, "a.wav");
        controller->switchABState (true);
        setState (150.0, 2.0, "b.wav");
        controller->switchABState (false);
        if (c.heardB)
            controller->switchABState (true);
        // Moving the heard range by 5 makes the heard value differ from both stored slots.
        setRange (c.heardB ? 155.0 : 105.0);
        ASSERT_DOUBLE_EQ (bank().slotA.valueAt (fftRange), 100.0);
        ASSERT_DOUBLE_EQ (bank().slotB.valueAt (fftRange), 150.0);
        // Clears every parameter's change flags, so the checks below see only what the copy flags.
        for (int i = 0; i < numParams; ++i)
            bank().getParameter (i).testAndClearChanged (Parameter::allValueChanges);

        controller->copyABState (c.aToB);

        EXPECT_EQ (bank().bActive, c.heardB);
        EXPECT_FALSE (bank().abLinked);
        EXPECT_TRUE (controller->abEqual.load());
        const struct { const char* name; double range, weighting; juce::String file; } seen[] = {
            { "heard", range(), value (bank(), fftWeighting), bank().getPresetString (fileKey) },
            { "stored A", bank().slotA.valueAt (fftRange), bank().slotA.valueAt (fftWeighting), bank().slotA.extraStrings[fileKey] },
            { "stored B", bank().slotB.valueAt (fftRange), bank().slotB.valueAt (fftWeighting), bank().slotB.extraStrings[fileKey] },
        };
        for (const auto& s : seen)
        {
            EXPECT_DOUBLE_EQ (s.range, c.copied.range) << s.name;
            EXPECT_DOUBLE_EQ (s.weighting, c.copied.weighting) << s.name;
            EXPECT_EQ (s.file, c.copied.file) << s.name;
        }
        for (auto index : { fftRange, fftWeighting })
        {
            EXPECT_EQ (bank().getParameter (index).isChanged (Parameter::dspChanged), c.announced) << index;
            EXPECT_EQ (bank().getParameter (index).isChanged (Parameter::hostChanged), c.announced) << index;
        }
    }
}

TEST_F (PresetOperationsTest, PurgeRemovesTheWayBackIntoADeletedPreset)
{
    storeUserSlot (9, 70.0);
    controller->selectPreset (9);  // from 0
    controller->recordEditorParameterUndo (fftRange, 0.9f);
    controller->selectPreset (3);
    controller->selectPreset (9);
    // The kinds come from three preset selections and one editor parameter step, in that order.
    ASSERT_EQ (kinds(), (std::vector<int> { 2, 1, 2, 2 }));

    // Deleting current slot 9 leaves only the first step, which came from preset 0 and now sits at
    // position 0 with nothing to redo. The bank moves to slot 3.
    controller->deleteCurrentUserPreset();

    EXPECT_EQ (bank().currentPresetIndex, 3);
    ASSERT_EQ (kinds(), std::vector<int> { 2 });
    EXPECT_EQ (ring().entries[0].presetIndex, 0);
    EXPECT_EQ (ring().oldest, 0);
    EXPECT_FALSE (ring().canRedo());
}

TEST_F (PresetOperationsTest, PurgeWithNoOtherPresetInTheHistoryFallsBackToTheFirstSlot)
{
    storeUserSlot (9, 70.0);
    // After select, undo and redo, the history only leads into slot 9. The delete therefore
    // empties the ring and selects slot 0.
    controller->selectPreset (9);
    controller->undo();
    controller->redo();

    controller->deleteCurrentUserPreset();
    EXPECT_EQ (bank().currentPresetIndex, 0);
    EXPECT_TRUE (ring().isEmpty());
    EXPECT_FALSE (ring().canRedo());
}

TEST_F (PresetOperationsTest, PurgeOnAnEmptyRingGivesNoFallbackAndDropsRedo)
{
    UndoRing r (8, 2);
    // An empty ring has no fallback to offer and returns -1.
    EXPECT_EQ (r.purgePreset (5), -1);
    EXPECT_TRUE (r.isEmpty());

    // A wrapped ring packs from position 0.
    for (int i = 0; i < 10; ++i)
        r.pushPresetChange (i % 2 == 0 ? 1 : 2);
    // Moving the cursor back one position turns the newest push into a redo step.
    r.cursor = r.previousPosition (r.cursor); // one redo step
    // Seven steps kept, the newest (preset 1) moved to the redo side and dropped; the newest
    // undo step leads back to the fallback itself and goes too.
    EXPECT_EQ (r.purgePreset (7), 1);
    EXPECT_EQ (r.oldest, 0);
    EXPECT_EQ (r.end, r.cursor);
    EXPECT_EQ (r.undoCount(), 5);
}

TEST_F (PresetOperationsTest, DeletingWhileAFactoryPresetIsCurrentChangesNothing)
{
    controller->selectPreset (2);
    const auto before = kinds();
    // With factory slot 2 current, the delete changes neither the selection nor the history.
    controller->deleteCurrentUserPreset();
    EXPECT_EQ (bank().currentPresetIndex, 2);
    EXPECT_EQ (kinds(), before);
}

TEST_F (PresetOperationsTest, NewUserPresetFromAModifiedFactoryPreset)
{
    controller->selectPreset (1);
    setRange (77.0);

    // The modified factory values go into the first free user slot, 8, as file entry 1000. The
    // live 77 stays, and factory slot 1 keeps its factory value and is not marked changed.
    ASSERT_TRUE (controller->storeAsNewUserPreset ("Mine"));

    EXPECT_EQ (bank().currentPresetIndex, 8);
    EXPECT_DOUBLE_EQ (range(), 77.0);
    EXPECT_DOUBLE_EQ (bank().presetSlots[1].valueAt (fftRange), factoryRange (1));
    EXPECT_FALSE (bank().presetSlots[1].changed);
    const auto& mine = bank().presetSlots[8];
    EXPECT_EQ (mine.name, "Mine");
    EXPECT_TRUE (mine.stored);
    EXPECT_DOUBLE_EQ (mine.valueAt (fftRange), 77.0);
    EXPECT_TRUE (bank().presetNamesChanged);

    const auto root = parseFile (makerFile ("HVN Quillo.conf"));
    ASSERT_NE (root, nullptr);
    const auto* presets = hvn::findChildIgnoringCase (*root, "presets");
    ASSERT_NE (presets, nullptr);
    ASSERT_EQ (presets->getNumChildElements(), 1);
    EXPECT_EQ (presets->getChildElement (0)->getStringAttribute ("_No_"), "1000");
    EXPECT_EQ (presets->getChildElement (0)->getStringAttribute ("_Name_"), "Mine");

    // The next one takes the next slot.
    ASSERT_TRUE (controller->storeAsNewUserPreset ("Second"));
    EXPECT_EQ (bank().currentPresetIndex, 9);
}

TEST_F (PresetOperationsTest, NoNewUserPresetWhenEverySlotIsInUse)
{
    for (int i = 0; i < numUser; ++i)
        ASSERT_TRUE (controller->storeAsNewUserPreset ("P" + juce::String (i)));
    const auto current = bank().currentPresetIndex;
    EXPECT_FALSE (controller->storeAsNewUserPreset ("One too many"));
    EXPECT_EQ (bank().currentPresetIndex, current);
}

TEST_F (PresetOperationsTest, OverwriteAndRevertTheDefaultPreset)
{
    controller->selectPreset (4);
    setRange (66.0);
    // Overwriting the default copies the live 66 into slot 0, names it "Default", marks it stored
    // and selects it. A fresh bank reading the file sees the 66.
    controller->overwriteDefaultPreset();
    EXPECT_EQ (bank().currentPresetIndex, 0);
    EXPECT_DOUBLE_EQ (range(), 66.0);
    EXPECT_TRUE (bank().presetSlots[0].stored);
    EXPECT_EQ (bank().presetSlots[0].name, "Default");

    // A fresh bank reads the stored default back.
    {
        auto reloaded = makeBank();
        reloaded->loadUserPresetsFromFile (makeSettingsFilePath ("HVN Quillo.conf"));
        EXPECT_DOUBLE_EQ (reloaded->presetSlots[0].valueAt (fftRange), 66.0);
    }

    storeUserSlot (12, 99.0);
    controller->selectPreset (12);
    const auto stepsBefore = ring().undoCount();
    // The revert adds one undo step, of kind 3, holding slot 12's 99. It selects slot 0 with the
    // factory range, and the file then gives a fresh bank that factory range too.
    controller->revertDefaultPreset();
    EXPECT_EQ (ring().undoCount(), stepsBefore + 1);
    EXPECT_EQ (ring().newestUndoable()->kind, 3);
    EXPECT_DOUBLE_EQ (ring().newestUndoable()->values[(size_t) fftRange], 99.0);
    EXPECT_EQ (bank().currentPresetIndex, 0);
    EXPECT_DOUBLE_EQ (range(), factoryRange (0));

    auto reloaded = makeBank();
    reloaded->loadUserPresetsFromFile (makeSettingsFilePath ("HVN Quillo.conf"));
    EXPECT_DOUBLE_EQ (reloaded->presetSlots[0].valueAt (fftRange), factoryRange (0));
}
} // namespace
