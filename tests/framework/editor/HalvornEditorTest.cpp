/*
 * Exercises the plug-in editor through TestEditor and proctest::TestProcessor. It covers the
 * settings written and read at construction, the frame-rate timer and the helpers of its tick
 * thread, and the toolbar layout at each UI scale. It also checks what each tick does to the
 * curtain, the undo and preset controls, the A/B buttons, banners, the help overlay and sliders.
 * The EditorTest fixture gives each of its cases a fresh global settings document and releases it
 * afterwards, so values written by one case do not reach the next. Many cases build a processor,
 * wrap it in an editor, change state on the processor or controller, then call ticks(n) and check
 * the widgets.
 */
#include "EditorTestSupport.h"
#include "WidgetEvents.h"

#include "framework/editor/BetterSlider.h"
#include "product/processor/HvnZenthraAudioProcessor.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace editortest;

namespace
{

// Fixture for the editor cases. SetUp starts from fresh settings and TearDown releases the shared
// global settings document, so stored keys written by one case cannot leak into the next.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { freshSettings(); }
    void TearDown() override { GlobalSettingsStore::releaseDocument(); }

    // Each call returns a new, separately owned processor; cases that need two plug-in instances
    // call it twice.
    std::unique_ptr<proctest::TestProcessor> makeProcessor()
    {
        return std::make_unique<proctest::TestProcessor>();
    }
};

//==============================================================================
TEST_F (EditorTest, AFirstStartWritesTheMissingSettings)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    auto& c = processor->controller;

    // With fresh settings the editor's constructor fills in each missing key. The scale is written
    // as "1.0" here, while setUIScale stores two decimals such as "1.00".
    EXPECT_EQ (setting (c, "ui_scale", "scale"), "1.0");
    EXPECT_EQ (setting (c, "refreshRate", "fps"), "25");
    EXPECT_EQ (setting (c, "current_version", "version"), "1.0.7");
    EXPECT_EQ (setting (c, "last_update_check", "version"), "1.0.7");
    EXPECT_EQ (editor.latestVersion, "1.0.7");
    EXPECT_FALSE (editor.newerVersionAvailable);
    EXPECT_EQ (editor.uiScale, 1.0f);
    EXPECT_EQ (editor.toolbarHeight, 28);
    EXPECT_EQ (editor.framesPerSecond, 25);
    // 25 frames per second gives a timer period of 1000 / 25 = 40 ms.
    EXPECT_EQ (editor.timerThread.periodMs, 40);
    // The base size is the unscaled content area; the toolbar height is added on top of it, giving
    // 400 x 328 at scale 1.0.
    EXPECT_EQ (editor.baseWidth, 400);
    EXPECT_EQ (editor.baseHeight, 300);
}

TEST_F (EditorTest, StoredVersionsDecideTheLatestVersion)
{
    // Each case gives the two stored version keys before construction, the latest version the
    // editor should report, and both keys afterwards.
    struct Case
    {
        const char* current;
        const char* lastChecked;
        const char* latest;
        const char* currentAfter;
        const char* lastCheckedAfter;
    };
    // In the third case an empty last-check key yields an empty latest version, and the key stays
    // empty.
    const Case cases[] = {
        { "1.0.7", "1.0.9", "1.0.9", "1.0.7", "1.0.9" }, // the running version knows of a newer one
        { "1.0.6", "1.0.9", "1.0.7", "1.0.7", "1.0.7" }, // a new install forgets what the old one learnt
        { "1.0.7", "", "", "1.0.7", "" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.current) + " / " + k.lastChecked);
        // Each case redoes construction from fresh settings, because the fixture's SetUp runs only
        // once for the whole loop.
        freshSettings();
        auto processor = makeProcessor();
        auto& c = processor->controller;
        c.setSetting ("current_version", "version", k.current);
        c.setSetting ("last_update_check", "version", k.lastChecked);

        TestEditor editor (*processor);
        EXPECT_EQ (editor.latestVersion, k.latest);
        EXPECT_EQ (setting (c, "current_version", "version"), k.currentAfter);
        EXPECT_EQ (setting (c, "last_update_check", "version"), k.lastCheckedAfter);
    }
}

TEST_F (EditorTest, StoredScaleIsClampedButNotSnappedAtConstruction)
{
    struct Case
    {
        const char* text;
        float scale;
    };
    // At construction the stored text is parsed with a comma accepted as the decimal point ("1,25"
    // gives 1.25), then kept within 1.0 to 1.5 without snapping to the scale table. "1.3" stays
    // 1.3, "3.0" becomes 1.5, and "0.5" and unparsable "abc" end at 1.0.
    const Case cases[] = { { "1,25", 1.25f }, { "1.3", 1.3f }, { "3.0", 1.5f }, { "abc", 1.0f }, { "0.5", 1.0f } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.text);
        freshSettings();
        auto processor = makeProcessor();
        processor->controller.setSetting ("ui_scale", "scale", k.text);
        TestEditor editor (*processor);
        EXPECT_FLOAT_EQ (editor.uiScale, k.scale);
        // The toolbar height stays at its unscaled 28 and the stored text is left as written,
        // unlike setUIScale, which rewrites both.
        EXPECT_EQ (editor.toolbarHeight, 28);
        EXPECT_EQ (setting (processor->controller, "ui_scale", "scale"), k.text);
    }
}

TEST_F (EditorTest, FrameRateFromSettingsAndSetFrameRateAreClamped)
{
    struct Case
    {
        const char* stored;
        int fps;
        int periodMs;
    };
    // Stored rates are kept within 5 to 100 fps, and the period is 1000 / fps in whole
    // milliseconds. "250" gives 100 fps and 10 ms, "60" gives 16 ms (16.67 truncated), and empty
    // or unparsable text ends at the 5 fps floor, 200 ms.
    const Case stored[] = { { "250", 100, 10 }, { "abc", 5, 200 }, { "", 5, 200 }, { "60", 60, 16 } };
    for (const auto& k : stored)
    {
        SCOPED_TRACE (k.stored);
        freshSettings();
        auto processor = makeProcessor();
        processor->controller.setSetting ("refreshRate", "fps", k.stored);
        TestEditor editor (*processor, true);
        EXPECT_EQ (editor.framesPerSecond, k.fps);
        EXPECT_EQ (editor.timerThread.periodMs, k.periodMs);
        EXPECT_TRUE (editor.timerThread.isThreadRunning());
    }

    auto processor = makeProcessor();
    TestEditor editor (*processor);
    // Each request pairs a setFrameRate argument with the expected period: 0 ends at 5 fps (200
    // ms), 7 at 1000 / 7 = 142 ms and 1000 at 100 fps (10 ms).
    const std::pair<int, int> requests[][1] = { { { 0, 200 } }, { { 7, 142 } }, { { 1000, 10 } }, { { -3, 10 } },
                                                { { 5, 200 } }, { { 100, 10 } } };
    for (const auto& r : requests)
    {
        SCOPED_TRACE (r[0].first);
        editor.setFrameRate (r[0].first);
        // After every change of rate the thread still points at this editor and is still running.
        EXPECT_EQ (editor.timerThread.periodMs, r[0].second);
        EXPECT_EQ (editor.timerThread.editor, &editor);
        EXPECT_TRUE (editor.timerThread.isThreadRunning());
    }
}

TEST_F (EditorTest, EditorsAreRegisteredForTheirLifetime)
{
    auto processor = makeProcessor();
    // Counted relative to the starting number, so editors that exist for other reasons do not
    // affect the result.
    const int before = HalvornEditor::getNumRegisteredEditors();
    // The address is kept so that isRegistered can be asked about it after the editor is
    // destroyed.
    const HalvornEditor* address = nullptr;
    {
        TestEditor editor (*processor);
        address = &editor;
        EXPECT_TRUE (HalvornEditor::isRegistered (&editor));
        EXPECT_EQ (HalvornEditor::getNumRegisteredEditors(), before + 1);
    }
    EXPECT_FALSE (HalvornEditor::isRegistered (address));
    EXPECT_EQ (HalvornEditor::getNumRegisteredEditors(), before);
}

TEST_F (EditorTest, TheNewestEditorsOverlayStyleIsTheDefaultWhileAnyEditorIsOpen)
{
    auto processor = makeProcessor();
    auto first = std::make_unique<TestEditor> (*processor);
    // Each new editor makes its own overlayLookAndFeel the process-wide default look-and-feel.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first->overlayLookAndFeel);
    auto second = std::make_unique<TestEditor> (*processor);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->overlayLookAndFeel);

    // Closing the newest editor hands the default back to the editor still open.
    second.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first->overlayLookAndFeel);
    auto* firstStyle = &first->overlayLookAndFeel;
    first.reset();
    // Once no editor is left, the default is no overlay style at all, so the global default never
    // refers to a look-and-feel owned by a destroyed editor.
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), firstStyle);
    EXPECT_EQ (dynamic_cast<LookAndFeelOverlay*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (EditorTest, ATickMessageForAnEditorThatIsGoneOnlySignalsDone)
{
    auto processor = makeProcessor();
    auto editor = std::make_unique<TestEditor> (*processor);
    // messageCallback is invoked directly instead of through the message queue, so the frame runs
    // synchronously inside the test.
    HalvornEditor::TimerThreadMessage::Ptr message (new HalvornEditor::TimerThreadMessage (editor.get()));

    // For a live editor the callback runs one frame, leaves busyCount back at 0 and signals done;
    // wait (0) only checks the event and does not block.
    message->messageCallback();
    EXPECT_TRUE (message->done.wait (0));
    EXPECT_EQ (editor->frameCount, 1);
    EXPECT_EQ (editor->busyCount.load(), 0);

    auto* stale = editor.get();
    editor.reset();
    // This message carries the address of the destroyed editor. Its callback must still signal
    // done, so anything waiting on that event is released.
    HalvornEditor::TimerThreadMessage::Ptr late (new HalvornEditor::TimerThreadMessage (stale));
    late->messageCallback();
    EXPECT_TRUE (late->done.wait (0));
}

TEST (TickThread, WaitsTwoMillisecondsMoreRightAfterAnotherTickEnded)
{
    struct Case
    {
        uint32_t now, lastEnd;
        int gap;
    };
    // gapBeforePostMs takes now minus the last tick's end in unsigned 32-bit arithmetic and asks
    // for 2 more ms when the difference is 0 or 1. 1002 - 1000 = 2 gives 0, 999 - 1000 wraps to a
    // huge value and gives 0, and 0 - 0xffffffff wraps to 1, so a tick just across the counter's
    // wrap still counts as right after.
    const Case cases[] = {
        { 1000, 1000, 2 }, { 1001, 1000, 2 }, { 1002, 1000, 0 }, { 999, 1000, 0 },
        { 0, 0xffffffffu, 2 }, { 1, 0xffffffffu, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.now) + " after " + juce::String (c.lastEnd));
        EXPECT_EQ (HalvornEditor::TimerThread::gapBeforePostMs (c.now, c.lastEnd), c.gap);
    }
}

TEST (TickThread, WaitsForATickInTenMillisecondStepsAtMostHalfASecond)
{
    struct Case
    {
        int handledAtStep, exitAtStep; // 0: never
        int steps;
    };
    // waitForTick waits in 10 ms steps until the wait reports the tick handled, the exit check is
    // true, or 50 steps (500 ms) have passed. It returns 10 ms per step taken. {7,0} stops after
    // the seventh wait, {0,3} when the exit check sees three waits, and {60,0} is cut off at 50.
    const Case cases[] = { { 0, 0, 50 }, { 1, 0, 1 }, { 7, 0, 7 }, { 0, 3, 3 }, { 60, 0, 50 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.handledAtStep) + "/" + juce::String (c.exitAtStep));
        juce::Array<int> asked;
        // The first lambda stands for one timed wait and reports the tick handled on step
        // handledAtStep. The second is the exit check; the {0,0,50} case shows it is only asked
        // after a wait, so 0 never matches.
        const int waited = HalvornEditor::TimerThread::waitForTick (
            [&] (int ms)
            {
                asked.add (ms);
                return asked.size() == c.handledAtStep;
            },
            [&] { return asked.size() == c.exitAtStep; });
        EXPECT_EQ (asked.size(), c.steps);
        EXPECT_EQ (waited, 10 * c.steps);
        for (int ms : asked)
            EXPECT_EQ (ms, 10);
    }
}

//==============================================================================
struct LayoutCase
{
    // One row of the layout table: the x position of each control, the preset box width, and the
    // row's top, height and half height for the stacked preset arrows.
    float scale;
    int width;
    int undo, redo, box, boxWidth, previous, ab, copy, help, settings;
    int top, height, halfHeight;
};

TEST_F (EditorTest, ToolbarLayoutFollowsWidthAndScale)
{
    // At 1.0 the right-hand buttons keep their distance from the right edge (680 - 627 = 53 and
    // 400 - 347 = 53 for help), while the preset box takes up the change in width: 214 px at 680,
    // 154 px at 400. The arrows start one pixel after the box ends (66 + 214 + 1 = 281), and a 33
    // px row gives a half height of 17.
    const LayoutCase cases[] = {
        { 1.0f, 680, 3, 28, 66, 214, 281, 319, 356, 627, 652, 3, 22, 11 },
        { 1.0f, 400, 3, 28, 66, 154, 221, 259, 296, 347, 372, 3, 22, 11 },   // the box gives way
        { 1.25f, 850, 4, 35, 83, 268, 352, 400, 446, 784, 815, 4, 28, 14 },
        { 1.5f, 1020, 5, 43, 100, 321, 423, 480, 536, 939, 977, 5, 33, 17 },
    };
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.scale) + " at " + juce::String (k.width));
        editor.setUIScale (k.scale);
        // setSize comes after setUIScale, so the layout checked is the one for this width rather
        // than the size setUIScale chose.
        editor.setSize (k.width, 400);

        EXPECT_EQ (editor.undoButton.getBounds(), juce::Rectangle<int> (k.undo, k.top, editor.undoButton.getWidth(), k.height));
        EXPECT_EQ (editor.redoButton.getX(), k.redo);
        EXPECT_EQ (editor.presetBox.getBounds(), juce::Rectangle<int> (k.box, k.top, k.boxWidth, k.height));
        EXPECT_EQ (editor.presetBox.scale, k.scale);
        EXPECT_EQ (editor.previousPresetButton.getX(), k.previous);
        EXPECT_EQ (editor.previousPresetButton.getHeight(), k.halfHeight);
        // Previous and next share one column, with next sitting half a row below previous.
        EXPECT_EQ (editor.nextPresetButton.getX(), k.previous);
        EXPECT_EQ (editor.nextPresetButton.getY(), k.top + k.halfHeight);
        EXPECT_EQ (editor.aButton.getX(), k.ab);
        // A and B share one rectangle, as do the two copy buttons; visibility decides which of
        // each pair shows.
        EXPECT_EQ (editor.bButton.getBounds(), editor.aButton.getBounds());
        EXPECT_EQ (editor.copyAToBButton.getX(), k.copy);
        EXPECT_EQ (editor.copyBToAButton.getBounds(), editor.copyAToBButton.getBounds());
        EXPECT_EQ (editor.helpButton.getX(), k.help);
        EXPECT_EQ (editor.settingsButton.getX(), k.settings);
        // The curtain covers the whole editor, toolbar included.
        EXPECT_EQ (editor.curtain.getBounds(), editor.getLocalBounds());
    }
}

TEST_F (EditorTest, UIScaleSnapsSizesAndStoresItsText)
{
    struct Case
    {
        float requested;
        float scale;
        int toolbar;
        const char* text;
        int width, height;
    };
    // Only 1.0, 1.25 and 1.5 are accepted, and any other request, including 1.2, 1.3, 2.0 and 0,
    // becomes 1.0. The toolbar is 28 x scale high (42 at 1.5), and the editor is 400 x scale wide
    // and 300 x scale plus the toolbar high: at 1.25 that is 500 x (375 + 35) = 500 x 410.
    const Case cases[] = {
        { 1.2f, 1.0f, 28, "1.00", 400, 328 },
        { 1.25f, 1.25f, 35, "1.25", 500, 410 },
        { 1.5f, 1.5f, 42, "1.50", 600, 492 },
        { 2.0f, 1.0f, 28, "1.00", 400, 328 },
        { 1.3f, 1.0f, 28, "1.00", 400, 328 },
        { 0.0f, 1.0f, 28, "1.00", 400, 328 },
    };
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    // A non-zero position shows that rescaling changes only the size and keeps the top-left
    // corner.
    editor.setTopLeftPosition (17, 23);
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.requested);
        editor.setUIScale (k.requested);
        EXPECT_EQ (editor.uiScale, k.scale);
        EXPECT_EQ (editor.toolbarHeight, k.toolbar);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (17, 23, k.width, k.height));
        // The stored text has two decimals in every case here, whatever value was requested.
        EXPECT_EQ (setting (processor->controller, "ui_scale", "scale"), k.text);
        // Each look-and-feel and the preset box receive the snapped scale, not the requested one.
        EXPECT_EQ (editor.toolbarLookAndFeel.scale, k.scale);
        EXPECT_EQ (editor.symbolLookAndFeel.scale, k.scale);
        EXPECT_EQ (editor.overlayLookAndFeel.scale, k.scale);
        EXPECT_EQ (editor.contextMenuLookAndFeel.scale, k.scale);
        EXPECT_EQ (editor.presetBox.scale, k.scale);
    }
}

TEST_F (EditorTest, AScaleChosenInOneInstanceReachesTheOtherOnItsNextTick)
{
    auto first = makeProcessor();
    auto second = makeProcessor();
    TestEditor a (*first);
    TestEditor b (*second);
    // A first tick on each editor brings both up to date before the change.
    a.ticks (1);
    b.ticks (1);

    a.setUIScale (1.25f);
    // The global change counter right after a's write; b following the value must not move it
    // again.
    const int counterAfterWrite = GlobalSettingsStore::settingsChangeCounter.load();
    b.ticks (1);
    EXPECT_EQ (b.uiScale, 1.25f);
    EXPECT_EQ (b.getWidth(), 500);
    // Following the other editor writes nothing again.
    EXPECT_EQ (GlobalSettingsStore::settingsChangeCounter.load(), counterAfterWrite);

    // A text beyond the table, written by some other instance: every editor falls back to 1.0.
    first->controller.setSetting ("ui_scale", "scale", "3.0");
    // Unlike construction, which clamps "3.0" to 1.5, the tick treats a value outside the table as
    // invalid: both editors reset to 1.0 and "1.00" is written back to the shared settings.
    a.ticks (1);
    b.ticks (1);
    EXPECT_EQ (a.uiScale, 1.0f);
    EXPECT_EQ (b.uiScale, 1.0f);
    EXPECT_EQ (setting (second->controller, "ui_scale", "scale"), "1.00");
}

//==============================================================================
TEST_F (EditorTest, TheCurtainCoversThreeTicksAndLeavesOnTheFourth)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    // The curtain is the last child added, so it lies on top of the controls until it leaves.
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), &editor.curtain);

    struct Step
    {
        int tick;
        bool attached;
        float alpha;
    };
    // Alpha stays at 1 for two ticks and drops to 0.5 on the third, and on the fourth the curtain
    // is detached. EXPECT_NEAR allows one step of 1/255 for the component's stored alpha, and
    // onFrameTickCalls shows the subclass hook runs on every tick.
    const Step steps[] = { { 1, true, 1.0f }, { 2, true, 1.0f }, { 3, true, 0.5f }, { 4, false, 0.5f }, { 5, false, 0.5f } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.tick);
        editor.ticks (1);
        EXPECT_EQ (editor.frameCount, s.tick);
        EXPECT_EQ (editor.curtain.getParentComponent() == &editor, s.attached);
        EXPECT_NEAR (editor.curtain.getAlpha(), s.alpha, 1.0f / 255.0f);
        EXPECT_EQ (editor.onFrameTickCalls, s.tick);
    }
    editor.ticks (100);
    // frameCount saturates at 50: after 105 ticks it still reads 50.
    EXPECT_EQ (editor.frameCount, 50);
}

TEST_F (EditorTest, OneUpdateRequestOnTickThirtyWhenChecksAreOn)
{
    for (int check : { 0, 1 })
    {
        SCOPED_TRACE (check);
        auto processor = makeProcessor();
        // Global parameter 3 is set here as the switch that turns update checks on. The editor
        // must ask for the latest version exactly once, on tick 30, and only when the switch is
        // on.
        processor->globalParamList.getParameter (3).setValue (true, check);
        TestEditor editor (*processor);
        editor.ticks (29);
        EXPECT_EQ (editor.latestVersionRequests, 0);
        editor.ticks (1);
        EXPECT_EQ (editor.latestVersionRequests, check);
        editor.ticks (300);
        EXPECT_EQ (editor.latestVersionRequests, check);
    }
}

TEST_F (EditorTest, PendingChangesAreDispatchedOnlyWhenTheCallbackLockIsFree)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    // Starting from a settled processor means only the two parameters marked below are pending.
    processor->settle();

    processor->param (proctest::gain).setChanged (Parameter::dspChanged);
    processor->param (proctest::firstPlain).setChanged (Parameter::dspChanged);
    {
        proctest::AudioThreadStandIn audio (*processor);
        editor.ticks (1);
        EXPECT_TRUE (processor->changed.empty());
    }
    editor.ticks (1);
    EXPECT_EQ (processor->changed, (std::vector<int> { proctest::gain, proctest::firstPlain }));
}

// Answers every id of the value exchange, so that its valid bits can be watched.
class AnsweringProcessor : public proctest::TestProcessor
{
public:
    // Every id gets a reply of id + 1, so a posted request becomes valid after pollReplies.
    juce::var getValue (int32_t id) override { return id + 1; }
};

TEST_F (EditorTest, TheTickReloadsTheMakerWideSettingsAndEndsWithTheRequestStep)
{
    AnsweringProcessor processor;
    TestEditor editor (processor);
    editor.ticks (1);

    // Another of the maker's plug-ins changes "global.conf".
    {
        // The other processor saves to disk and is destroyed before the tick, so the value 17 can
        // only reach globals through a reload from the file.
        auto other = makeProcessor();
        auto& item = other->globalParamList.getParameter (1);
        item.setNormalisedValue (true, 0xffff, item.valueToNormalised (17.0));
        ASSERT_TRUE (other->globalParamList.save());
    }
    auto& globals = processor.globalParamList;
    ASSERT_NE (globals.getParameter (1).getIntValue(), 17);
    // Due for a look, whatever the file system's time resolution.
    globals.lastCheckMs = 0;
    globals.lastModifiedMs = -1;

    // Request 2 is made valid before the tick; the tick's final request step must leave no valid
    // bit set.
    processor.postRequest (2);
    ASSERT_TRUE (processor.pollReplies());
    ASSERT_TRUE (processor.isValid (2));

    editor.ticks (1);
    EXPECT_EQ (globals.getParameter (1).getIntValue(), 17);
    EXPECT_EQ (processor.getValidBits(), 0u);
}

TEST_F (EditorTest, ABButtonsFollowTheBank)
{
    struct Case
    {
        bool linked, equal, bActive;
        bool abEnabled, copyEnabled;
        bool aVisible, bVisible;
    };
    // The table fits these rules. A and B are enabled only when not linked, and the copy buttons
    // are enabled when linked or when A and B differ. aButton and copyAToBButton show while A is
    // active, and bButton and copyBToAButton while B is active.
    const Case cases[] = {
        { true, true, false, false, true, true, false },   // linked: A/B off, copies on
        { false, true, false, true, false, true, false },  // unlinked and equal: copies off
        { false, false, false, true, true, true, false },
        { false, false, true, true, true, false, true },   // B active: only B and "A < B"
        { true, false, true, false, true, false, true },
    };
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    auto& bank = processor->bank();
    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << k.linked << k.equal << k.bActive);
        bank.abLinked = k.linked;
        bank.bActive = k.bActive;
        processor->controller.abEqual = k.equal;
        // The bank and controller flags are set directly; one tick must carry them to the buttons.
        editor.ticks (1);
        EXPECT_EQ (editor.aButton.isEnabled(), k.abEnabled);
        EXPECT_EQ (editor.bButton.isEnabled(), k.abEnabled);
        EXPECT_EQ (editor.copyAToBButton.isEnabled(), k.copyEnabled);
        EXPECT_EQ (editor.copyBToAButton.isEnabled(), k.copyEnabled);
        EXPECT_EQ (editor.aButton.isVisible(), k.aVisible);
        EXPECT_EQ (editor.copyAToBButton.isVisible(), k.aVisible);
        EXPECT_EQ (editor.bButton.isVisible(), k.bVisible);
        EXPECT_EQ (editor.copyBToAButton.isVisible(), k.bVisible);
    }
}

TEST_F (EditorTest, UndoAndRedoButtonsFollowTheRing)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    auto& c = processor->controller;
    auto& ring = c.undoRing;

    // Two undo steps, far enough apart not to merge, one of them undone.
    uint32_t now = 100000;
    // setClock replaces the controller's time source with the local now, so time only moves where
    // the test adds to it.
    c.setClock ([&now] { return now; });
    processor->setParameterFromEditor (proctest::gain, 0.9f);
    now += 5000;
    processor->setParameterFromEditor (proctest::firstPlain, 0.5f);
    // Undoing the second edit leaves one step to undo and one to redo.
    ASSERT_TRUE (c.undo());
    editor.ticks (1);

    EXPECT_TRUE (editor.undoButton.isEnabled());
    EXPECT_TRUE (editor.redoButton.isEnabled());
    {
        // The ring is read under the controller's lock, the same lock taken when it is changed
        // further down.
        const juce::ScopedLock sl (c.lock);
        EXPECT_EQ (editor.undoButton.getTooltip(), c.describeUndoEntry (*ring.newestUndoable()));
        EXPECT_EQ (editor.redoButton.getTooltip(), c.describeUndoEntry (*ring.nextRedo()));
    }
    EXPECT_TRUE (editor.undoButton.getTooltip().isNotEmpty());
    EXPECT_NE (editor.undoButton.getTooltip(), editor.redoButton.getTooltip());
    // The tick consumes the undoChanged flag after updating the tooltips.
    EXPECT_FALSE (c.undoChanged.load());

    // cursor = oldest = 5, end = 7: nothing to undo, entry 5 to redo.
    {
        const juce::ScopedLock sl (c.lock);
        // Slot 5 receives a copy of a real entry so that its description is meaningful once the
        // positions point at it.
        ring.entries[5] = ring.entries[(size_t) ring.cursor];
        ring.oldest = ring.cursor = 5;
        ring.end = 7;
    }
    // Raising undoChanged is what makes the next tick rewrite the tooltips. With nothing to undo,
    // the undo tooltip becomes empty.
    c.undoChanged = true;
    editor.ticks (1);
    EXPECT_FALSE (editor.undoButton.isEnabled());
    EXPECT_EQ (editor.undoButton.getTooltip(), "");
    EXPECT_TRUE (editor.redoButton.isEnabled());
    {
        const juce::ScopedLock sl (c.lock);
        EXPECT_EQ (editor.redoButton.getTooltip(), c.describeUndoEntry (ring.entries[5]));
    }

    // Tooltips change only when the controller says so.
    editor.undoButton.setTooltip ("kept");
    editor.ticks (1);
    EXPECT_EQ (editor.undoButton.getTooltip(), "kept");
}

// Each history button is enabled exactly while it has a step to apply, whatever the other has,
// also across the ring's wrap.
TEST_F (EditorTest, UndoAndRedoButtonsAreEnabledOnlyWithAStepToApply)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    auto& ring = processor->controller.undoRing;
    editor.ticks (1); // takes the construction's tooltips: positions alone are set below
    // last is the ring's final index, so cases with oldest = last describe positions that have
    // wrapped past the end.
    const int last = ring.capacity - 1;
    // Keeps last clear of the small fixed indices 0 to 2 used in the cases.
    ASSERT_GT (last, 4);
    struct Case
    {
        int oldest, cursor, end;
        bool undo, redo;
    };
    // The table fits: undo is enabled when cursor differs from oldest, and redo when cursor
    // differs from end.
    const Case cases[] = {
        { 0, 0, 0, false, false },       // no history
        { 0, 2, 2, true, false },        // nothing undone
        { 0, 1, 2, true, true },
        { 0, 0, 2, false, true },        // everything undone
        { last, 1, 1, true, false },     // across the wrap
        { last, last, 1, false, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << k.oldest << " " << k.cursor << " " << k.end);
        {
            const juce::ScopedLock sl (processor->controller.lock);
            ring.oldest = k.oldest;
            ring.cursor = k.cursor;
            ring.end = k.end;
        }
        editor.ticks (1);
        EXPECT_EQ (editor.undoButton.isEnabled(), k.undo);
        EXPECT_EQ (editor.redoButton.isEnabled(), k.redo);
    }
}

//==============================================================================
TEST_F (EditorTest, ThePresetBoxListsFactorySlotsThenDisabledEmptyUserSlots)
{
    // Uses the product processor, whose bank has 8 factory and 30 user slots.
    HvnZenthraAudioProcessor processor;
    TestEditor editor (processor);
    auto& bank = *processor.controller.paramManager;
    ASSERT_EQ (bank.numFactoryPresets, 8);
    ASSERT_EQ (bank.numUserPresets, 30);

    std::vector<int> ids;
    int separators = 0, separatorAfter = -1;
    // MenuItemIterator walks the root menu in order; a separator records how many items came
    // before it.
    for (juce::PopupMenu::MenuItemIterator it (*editor.presetBox.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            ++separators;
            separatorAfter = (int) ids.size();
            continue;
        }
        ids.push_back (item.itemID);
        // Item ids are slot + 1, because a combo box item id of 0 is not allowed.
        const int slot = item.itemID - 1;
        if (slot < 8)
        {
            EXPECT_EQ (item.text, processor.controller.getPresetName (slot));
            EXPECT_TRUE (item.isEnabled);
        }
        else
        {
            // An empty user slot keeps the bank's placeholder name and cannot be chosen.
            EXPECT_EQ (item.text, processor.controller.getPresetName (slot));
            EXPECT_FALSE (item.isEnabled);
        }
    }
    // 38 = 8 factory + 30 user items, ids 1 to 38, split by one separator after the eighth.
    EXPECT_EQ (ids.size(), 38u);
    EXPECT_EQ (ids.front(), 1);
    EXPECT_EQ (ids.back(), 38);
    EXPECT_EQ (separators, 1);
    EXPECT_EQ (separatorAfter, 8);
    // The selected id is the current preset index + 1, and the box's text cannot be typed into.
    EXPECT_EQ (editor.presetBox.getSelectedId(), bank.currentPresetIndex + 1);
    EXPECT_FALSE (editor.presetBox.isTextEditable());
}

TEST_F (EditorTest, PresetNamesAndSelectionFollowTheBankWithinOneTick)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    auto& c = processor->controller;
    auto& bank = processor->bank();
    // user is the index of the first user slot, just after the factory slots.
    const int user = bank.numFactoryPresets;

    // A user preset stored and renamed by another path.
    {
        // The bank is changed under the controller's lock, with both change flags raised, which is
        // what the tick looks for.
        const juce::ScopedLock sl (c.lock);
        bank.presetSlots[(size_t) user].stored = true;
        bank.presetSlots[(size_t) user].name = "Mine";
        bank.presetSlots[0].stored = false;
        bank.currentPresetIndex = user;
        bank.presetNamesChanged = true;
        bank.presetIndexChanged = true;
    }
    editor.ticks (1);
    // getItemText takes an item index, so index user is the first user item; isItemEnabled takes
    // an id, hence user + 1.
    EXPECT_EQ (editor.presetBox.getItemText (user), "Mine");
    EXPECT_TRUE (editor.presetBox.isItemEnabled (user + 1));
    EXPECT_EQ (editor.presetBox.getSelectedId(), user + 1);
    EXPECT_EQ (editor.presetBox.getText(), "Mine");
    // The tick clears both flags once it has applied them.
    EXPECT_FALSE (bank.presetNamesChanged);
    EXPECT_FALSE (bank.presetIndexChanged);

    // The menu switches of the current (stored user) preset.
    EXPECT_TRUE (editor.presetBox.deleteEnabled);
    EXPECT_TRUE (editor.presetBox.overwriteEnabled);
    EXPECT_TRUE (editor.presetBox.userPresetsShown);
    EXPECT_FALSE (editor.presetBox.revertDefaultEnabled);

    // Previous: factory slots below; next: no stored slot above.
    EXPECT_TRUE (editor.previousPresetButton.isEnabled());
    EXPECT_FALSE (editor.nextPresetButton.isEnabled());

    {
        const juce::ScopedLock sl (c.lock);
        // Moving back to factory slot 0 turns delete and overwrite off and revert-to-default on,
        // and disables previous at the first slot.
        bank.currentPresetIndex = 0;
        bank.presetIndexChanged = true;
        bank.presetSlots[0].stored = true;
    }
    editor.ticks (1);
    EXPECT_EQ (editor.presetBox.getSelectedId(), 1);
    EXPECT_FALSE (editor.presetBox.deleteEnabled);
    EXPECT_FALSE (editor.presetBox.overwriteEnabled);
    EXPECT_TRUE (editor.presetBox.revertDefaultEnabled);
    EXPECT_FALSE (editor.previousPresetButton.isEnabled());
    EXPECT_TRUE (editor.nextPresetButton.isEnabled());
}

TEST_F (EditorTest, ConstructionMarksEveryParameterForTheControls)
{
    auto processor = makeProcessor();
    // settle() clears pending flags first, so each guiChanged flag seen afterwards must have been
    // set by the editor's construction.
    processor->settle();
    TestEditor editor (*processor);
    for (int i = 0; i < processor->bank().getNumParameters(); ++i)
        EXPECT_TRUE (processor->param (i).isChanged (Parameter::guiChanged)) << i;
}

TEST_F (EditorTest, ThePaintIsOpaqueBlackUnderTheToolbar)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    // 400 x 328 is the size at scale 1.0: 300 plus the 28-pixel toolbar.
    editor.setSize (400, 328);
    editor.ticks (4);
    juce::Image image (juce::Image::ARGB, 400, 328, true);
    {
        juce::Graphics g (image);
        editor.paint (g);
    }
    // Point (200, 200) lies below the toolbar. The image starts fully transparent, so opaque black
    // there shows that paint fills that area.
    EXPECT_EQ (image.getPixelAt (200, 200).getARGB(), 0xff000000u);
    EXPECT_TRUE (editor.isOpaque());
}

//==============================================================================
class MenuEditor : public TestEditor
{
public:
    using TestEditor::TestEditor;
    // Records that a context menu was asked for and whether it arrived empty, without showing it.
    void showContextMenu (const juce::MouseEvent&, juce::PopupMenu& menu) override
    {
        ++menus;
        menuWasEmpty = menu.getNumItems() == 0;
    }
    // Collects each result handed to the editor, in order.
    void handleMenuResult (int result, juce::Component*) override { results.push_back (result); }
    int menus = 0;
    bool menuWasEmpty = false;
    std::vector<int> results;
};

TEST_F (EditorTest, PopupClicksOnAnEnabledEditorAskForTheContextMenu)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
        bool editorEnabled;
        bool parentEnabled;
        int menus;
    };
    // A popup click is a right click or ctrl+left. A plain left click, a disabled editor or a
    // disabled parent must ask for no menu.
    const Case cases[] = {
        { "right", hvntest::rightButton, true, true, 1 },
        { "ctrl+left", hvntest::ctrlLeft, true, true, 1 },
        { "left", hvntest::leftButton, true, true, 0 },
        { "right on a disabled editor", hvntest::rightButton, false, true, 0 },
        { "right under a disabled parent", hvntest::rightButton, true, false, 0 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        auto processor = makeProcessor();
        juce::Component parent;
        MenuEditor editor (*processor);
        // The editor sits inside a parent so that disabling the parent also disables the editor.
        parent.addAndMakeVisible (editor);
        editor.setEnabled (k.editorEnabled);
        parent.setEnabled (k.parentEnabled);
        // mouseDown is called directly with a synthetic event at (200, 200) carrying the case's
        // modifiers.
        editor.mouseDown (hvntest::mouseAt (editor, 200.0f, 200.0f, k.mods));
        EXPECT_EQ (editor.menus, k.menus);
        if (k.menus > 0)
        {
            // The menu handed to showContextMenu starts empty.
            EXPECT_TRUE (editor.menuWasEmpty);
        }
    }
}

TEST_F (EditorTest, MenuResultsReachOnlyAnEditor)
{
    auto processor = makeProcessor();
    MenuEditor editor (*processor);
    // Results, including 0, reach the editor; a component that is not an editor, or null, is
    // ignored.
    HalvornEditor::popupMenuCallback (5, &editor);
    HalvornEditor::popupMenuCallback (0, &editor);
    juce::Component other;
    HalvornEditor::popupMenuCallback (7, &other);
    HalvornEditor::popupMenuCallback (7, nullptr);
    EXPECT_EQ (editor.results, (std::vector<int> { 5, 0 }));
}

// The banner's time-out: its timer's interval while it runs, 0 when it does not run.
template <typename Banner>
int bannerTimeoutMs (Banner& banner)
{
    // if constexpr discards the branch that does not apply, so this compiles whether the banner
    // derives from juce::Timer or offers isTimingOut and getTimeoutMs.
    if constexpr (std::is_convertible_v<Banner*, juce::Timer*>)
    {
        juce::Timer& timer = banner;
        return timer.isTimerRunning() ? timer.getTimerInterval() : 0;
    }
    else
    {
        return banner.isTimingOut() ? banner.getTimeoutMs() : 0;
    }
}

//==============================================================================
TEST_F (EditorTest, ALatencyChangeShowsATimedBannerAcrossTheToolbar)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    editor.setUIScale (1.25f);
    // Four ticks first, so the curtain has left before the banner appears.
    editor.ticks (4);

    // The processor raises latencyChanged with the new value. The next tick reads it, clears the
    // flag and shows the banner.
    processor->pendingLatency = 512;
    processor->latencyChanged = true;
    editor.ticks (1);

    ASSERT_NE (editor.infoBanner, nullptr);
    auto& banner = *editor.infoBanner;
    EXPECT_FALSE (processor->latencyChanged.load());
    EXPECT_EQ (banner.getText(), "Plugin latency changed to 512 samples.");
    EXPECT_EQ (banner.getActionId(), "");
    EXPECT_EQ (banner.getColour(), juce::Colours::greenyellow.withSaturation (0.5f));
    EXPECT_EQ (bannerTimeoutMs (banner), 1000);
    EXPECT_EQ (banner.getParentComponent(), &editor);
    EXPECT_TRUE (banner.isVisible());
    // At 1.25 the banner spans the 500-pixel width and the 35-pixel toolbar (28 x 1.25) at the
    // top.
    EXPECT_EQ (banner.getBounds(), juce::Rectangle<int> (0, 0, 500, 35));
    EXPECT_EQ (banner.getScale(), 1.25f);

    // It follows the scale and the width.
    editor.setUIScale (1.5f);
    EXPECT_EQ (banner.getScale(), 1.5f);
    // At 1.5 the banner is resized at once to 600 x 42, without waiting for a tick.
    EXPECT_EQ (banner.getBounds(), juce::Rectangle<int> (0, 0, 600, 42));
    editor.ticks (1);
    EXPECT_EQ (editor.infoBanner.get(), &banner); // no new change, no new banner
}

TEST_F (EditorTest, ANewBannerReplacesTheOldAndAClosingBannerIsDeleted)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    editor.setSize (400, 328);

    // A timeout of 0 leaves the banner without a running time-out, so bannerTimeoutMs reads 0.
    editor.showInfoBanner (juce::Colours::yellowgreen, "first", "updateNotificationBanner_download", 0);
    juce::Component::SafePointer<InfoBanner> first (editor.infoBanner.get());
    EXPECT_EQ (bannerTimeoutMs (*first), 0);
    editor.showInfoBanner (juce::Colours::red, "second", {}, 0);
    // Showing a second banner deletes the first, as the SafePointer shows, and leaves only one
    // InfoBanner child.
    EXPECT_EQ (first.getComponent(), nullptr);
    ASSERT_NE (editor.infoBanner, nullptr);
    EXPECT_EQ (editor.infoBanner->getText(), "second");

    int banners = 0;
    for (auto* child : editor.getChildren())
        banners += dynamic_cast<InfoBanner*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (banners, 1);

    // The banner asks to close (its close button, a plain click or its time-out all do this).
    juce::Component::SafePointer<InfoBanner> second (editor.infoBanner.get());
    // timerCallback stands in for the time-out. The close request arrives as a message, so it only
    // takes effect after dispatchPendingMessages.
    editor.infoBanner->timerCallback();
    second->dispatchPendingMessages();
    EXPECT_EQ (second.getComponent(), nullptr);
    EXPECT_EQ (editor.infoBanner, nullptr);
}

TEST_F (EditorTest, AnOpenHelpOverlayFollowsLayoutScaleAndItsCloseMessage)
{
    class HelpEditor : public TestEditor
    {
    public:
        using TestEditor::TestEditor;
        // Counts the calls and remembers the overlay passed in.
        void addHelpAreas (DynamicHelpOverlay* overlay) override
        {
            ++areaCalls;
            lastOverlay = overlay;
        }
        int areaCalls = 0;
        DynamicHelpOverlay* lastOverlay = nullptr;
    };

    auto processor = makeProcessor();
    HelpEditor editor (*processor);
    editor.setSize (400, 328);
    editor.ticks (1);
    // Without a help overlay the tick never asks for help areas.
    EXPECT_EQ (editor.areaCalls, 0);

    DynamicHelpOverlay::Setup setup;
    // The overlay is built without a desktop tip and without its own timer, so only the editor's
    // ticks drive it.
    setup.tipOnDesktop = false;
    setup.startTimer = false;
    editor.helpOverlay = std::make_unique<DynamicHelpOverlay> (setup);
    editor.addAndMakeVisible (*editor.helpOverlay);
    editor.helpOverlay->addChangeListener (&editor);
    // The tooltip window is disabled here so that the close path can be seen enabling it again.
    editor.tooltipWindow.setEnabled (false);
    juce::Component::SafePointer<DynamicHelpOverlay> help (editor.helpOverlay.get());

    // Each tick with an open overlay asks once for its areas and passes that overlay.
    editor.ticks (2);
    EXPECT_EQ (editor.areaCalls, 2);
    EXPECT_EQ (editor.lastOverlay, help.getComponent());

    editor.setUIScale (1.25f);
    EXPECT_EQ (help->getScale(), 1.25f);
    EXPECT_EQ (help->getBounds(), editor.getLocalBounds());

    // The overlay's change message is its close request: the editor deletes it, resets helpOverlay
    // and enables the tooltip window again.
    help->sendChangeMessage();
    help->dispatchPendingMessages();
    EXPECT_EQ (help.getComponent(), nullptr);
    EXPECT_EQ (editor.helpOverlay, nullptr);
    EXPECT_TRUE (editor.tooltipWindow.isEnabled());
}

//==============================================================================
class CountingSlider : public BetterSlider
{
public:
    // Counts updates from parameters and relayouts, then defers to BetterSlider for the real work.
    void updateFromParameter (Parameter* p, int index) override
    {
        ++updates;
        BetterSlider::updateFromParameter (p, index);
    }
    void resized() override
    {
        ++layouts;
        BetterSlider::resized();
    }
    int updates = 0;
    int layouts = 0;
};

TEST_F (EditorTest, SliderSettingsReachEveryRegisteredSlider)
{
    struct Case
    {
        int mode, sensitivity, increment;
        bool velocity;
        int dragPixels;
        double velocitySensitivity;
        bool incrementMode;
    };
    // The table fits these rules. Mode 0 is velocity mode unless increment is 1, which turns
    // increment mode on and velocity off; mode 1 is linear, and increment 2 leaves increment mode
    // off. Sensitivity s gives 550 - 4 x (s - 100) drag pixels and 1.35 + 0.0075 x (s - 100)
    // velocity sensitivity, so s = 1 gives 946 px and 0.6075.
    const Case cases[] = {
        { 0, 100, 0, true, 550, 1.35, false },
        { 0, 100, 1, false, 550, 1.35, true }, // increment mode switches velocity off
        { 1, 100, 0, false, 550, 1.35, false },
        { 0, 1, 0, true, 946, 0.6075, false },
        { 0, 200, 2, true, 150, 2.1, false },
    };
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    // The sliders are added to the editor's list directly; applySliderSettings reaches each slider
    // in that list.
    CountingSlider first, second;
    editor.sliders.add (&first);
    editor.sliders.add (&second);
    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << k.mode << " " << k.sensitivity << " " << k.increment);
        editor.applySliderSettings (k.mode, k.sensitivity, k.increment);
        for (auto* slider : { &first, &second })
        {
            EXPECT_EQ (slider->getVelocityBasedMode(), k.velocity);
            EXPECT_EQ (slider->getMouseDragSensitivity(), k.dragPixels);
            EXPECT_NEAR (slider->getVelocitySensitivity(), k.velocitySensitivity, 1e-6);
            // Threshold, offset and swappability are the same in every case.
            EXPECT_EQ (slider->getVelocityThreshold(), 1);
            EXPECT_DOUBLE_EQ (slider->getVelocityOffset(), 0.02);
            EXPECT_FALSE (slider->getVelocityModeIsSwappable());
            EXPECT_EQ (slider->getIncrementMode(), k.incrementMode);
        }
    }
}

TEST_F (EditorTest, TheTickAppliesSliderSettingsWhenTheyChange)
{
    auto processor = makeProcessor();
    auto& globals = processor->globalParamList;
    TestEditor editor (*processor);
    CountingSlider slider;
    editor.sliders.add (&slider);

    // The first tick applies whatever is stored: linear mode, sensitivity 100 by default.
    editor.ticks (1);
    EXPECT_FALSE (editor.sliderSettingsDirty);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 550);

    // Another plug-in of the maker changed the sensitivity.
    globals.getParameter (1).setValue (true, 200.0);
    globals.getParameter (1).setChanged (Parameter::guiChanged);
    // Marking global parameter 1 guiChanged makes the tick apply 200, giving 550 - 400 = 150 drag
    // pixels.
    editor.ticks (1);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 150);

    // The increment setting alone is applied when the shell marks the settings dirty.
    processor->controller.setSetting ("sliderIncrement", "mode", "1");
    // This tick has no sign that the increment setting moved, so the slider keeps its old mode.
    editor.ticks (1);
    EXPECT_FALSE (slider.getIncrementMode());
    editor.sliderSettingsDirty = true;
    editor.ticks (1);
    EXPECT_TRUE (slider.getIncrementMode());
}

TEST_F (EditorTest, SlidersFollowTheScaleAndChangedDefaults)
{
    auto processor = makeProcessor();
    TestEditor editor (*processor);
    CountingSlider slider;
    slider.setSize (100, 60);
    // The slider is bound to gain first, so getControlParameterIndex can map it back; a control
    // that is not a slider gives -1.
    slider.updateFromParameter (&processor->param (proctest::gain), proctest::gain);
    editor.sliders.add (&slider);
    EXPECT_EQ (editor.getControlParameterIndex (slider), proctest::gain);
    EXPECT_EQ (editor.getControlParameterIndex (editor.undoButton), -1);

    // layouts is reset so that only the relayout caused by the scale change is counted.
    slider.layouts = 0;
    editor.setUIScale (1.5f);
    EXPECT_EQ (slider.getUIScale(), 1.5f);
    EXPECT_EQ (slider.getRuler().scale, 1.5f);
    EXPECT_EQ (slider.layouts, 1);
    editor.setUIScale (1.5f);
    EXPECT_EQ (slider.layouts, 1); // already at the scale: untouched

    // A tick without change flags leaves the slider alone. defaultChanged makes the next tick call
    // updateFromParameter once and clear the flag, and the tick after that does nothing.
    slider.updates = 0;
    editor.ticks (1);
    EXPECT_EQ (slider.updates, 0);
    processor->param (proctest::gain).setChanged (Parameter::defaultChanged);
    editor.ticks (1);
    EXPECT_EQ (slider.updates, 1);
    EXPECT_FALSE (processor->param (proctest::gain).isChanged (Parameter::defaultChanged));
    editor.ticks (1);
    EXPECT_EQ (slider.updates, 1);
}

} // namespace
