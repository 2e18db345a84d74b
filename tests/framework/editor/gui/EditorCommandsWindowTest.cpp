/*
 * Drives a real TestEditor on the desktop through its command paths: pasted state text, actions
 * sent by the shown overlay, menu result ids, toolbar buttons, key presses and the help toggle.
 * Each test gets fresh settings, a new TestProcessor and an editor bound to it, and tears them
 * down editor first, then processor, then pumps the messages left behind and releases the settings
 * document. Persistence is checked by building a second TestProcessor, which reads the same
 * settings file and preset store.
 */
#include "framework/editor/EditorTestSupport.h"
#include "framework/editor/StateClipboard.h"
#include "framework/editor/WidgetEvents.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "framework/overlays/PresetOverlays.h"
#include "framework/overlays/SharePresetOverlay.h"
#include "framework/overlays/SettingsOverlay.h"

#include <gtest/gtest.h>

#include <functional>

using namespace editortest;

namespace
{
// Owns one processor and one editor per test; the editor keeps a reference to the processor, so it
// must be created after it and destroyed before it.
class EditorCommandsWindowTest : public ::testing::Test
{
protected:
    std::unique_ptr<proctest::TestProcessor> processor;
    std::unique_ptr<TestEditor> editor;

    void SetUp() override
    {
        // Starts each test from default settings so no value leaks in from an earlier test.
        freshSettings();
        processor = std::make_unique<proctest::TestProcessor>();
        editor = std::make_unique<TestEditor> (*processor);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void TearDown() override
    {
        // Editor before processor, because the editor refers to the processor's controller.
        editor.reset();
        processor.reset();
        // Runs whatever the teardown posted while the message loop is still here, before the
        // settings document is let go.
        hvntest::deliverPosted();
        GlobalSettingsStore::releaseDocument();
    }

    ParamController& controller() { return processor->controller; }

    // Shows a new settings overlay as the editor's dialog; the editor takes the raw pointer, and
    // showing another overlay deletes this one, so the returned pointer is good only until the
    // next showOverlayDialog.
    SettingsOverlay* showSettings()
    {
        auto* overlay = new SettingsOverlay ("SETTINGS", (int) juce::AudioProcessor::wrapperType_Standalone,
                                             &controller(), editor.get());
        editor->showOverlayDialog (overlay);
        return overlay;
    }

    // Adds a _preset_name attribute just after the opening of the state's root element; only the
    // first "<HVNQuillo " is changed, so nested text is left alone.
    static juce::String withPresetName (const juce::String& state, const juce::String& name)
    {
        return state.replaceFirstOccurrenceOf ("<HVNQuillo ", "<HVNQuillo _preset_name=\"" + name + "\" ");
    }
};

TEST_F (EditorCommandsWindowTest, APastedPresetNameOpensTheCreateDialogWithTheNameFiltered)
{
    // Stores the gain at 5 in the state text, then clears it to 0 so the paste can be seen to
    // bring the 5 back.
    processor->param (proctest::gain).setValue (true, 5.0);
    const auto state = hvn::makeStateText (controller(), hvn::stateRootTag());
    processor->param (proctest::gain).setValue (true, 0.0);

    editor->pasteStateText (withPresetName (state, "Warm &lt;bright&gt; 0123456789012345678901234567890123"));
    EXPECT_DOUBLE_EQ (processor->param (proctest::gain).getValue(), 5.0);
    auto* add = dynamic_cast<AddUserPresetOverlay*> (editor->shownOverlay);
    ASSERT_NE (add, nullptr);
    EXPECT_EQ (add->getTitle(), "CREATE USER PRESET");
    // The &lt; and &gt; entities become angle brackets, which are dropped, and the name is cut to
    // 32 characters: "Warm bright " is 12 characters plus the first 20 digits.
    EXPECT_EQ (add->nameEditor.getText(), "Warm bright 01234567890123456789");

    // Every user slot in use: the values still apply, only the dialog differs.
    for (int i = 0; i < proctest::numUser; ++i)
        ASSERT_TRUE (controller().storeAsNewUserPreset ("U" + juce::String (i)));
    // The gain is cleared again so the second paste also has to restore it.
    processor->param (proctest::gain).setValue (true, 0.0);
    editor->pasteStateText (withPresetName (state, "Full"));
    EXPECT_DOUBLE_EQ (processor->param (proctest::gain).getValue(), 5.0);
    auto* cannot = dynamic_cast<CannotCreatePresetOverlay*> (editor->shownOverlay);
    ASSERT_NE (cannot, nullptr);
    EXPECT_EQ (cannot->getTitle(), "ALL USER PRESET SLOTS IN USE");
}

TEST_F (EditorCommandsWindowTest, SettingsActionsReadTheShownSettingsOverlay)
{
    auto* settings = showSettings();

    // The overlay keeps the scale buttons in a radio group; both on shows which one wins.
    settings->scale125Button.setRadioGroupId (0);
    settings->scale150Button.setRadioGroupId (0);
    settings->scale125Button.setToggleState (true, juce::dontSendNotification);
    settings->scale150Button.setToggleState (true, juce::dontSendNotification);
    editor->actionListenerCallback ("changeSettings_scale");
    EXPECT_EQ (editor->uiScale, 1.25f);

    // This replaces, and so deletes, the previous settings overlay; settings is reassigned to the
    // new one.
    settings = showSettings();
    // The overlay's slider steps by whole frames; a free one shows the truncation.
    settings->frameRateSlider.setRange (1.0, 100.0, 0.0);
    settings->frameRateSlider.setValue (59.9, juce::dontSendNotification);
    editor->actionListenerCallback ("changeSettings_framerate");
    EXPECT_EQ (editor->framesPerSecond, 59);

    // Mouse toggle off stores increment mode "1" and marks the slider settings dirty, which is
    // cleared first so the flag can only come from this action.
    settings->mouseToggle.setToggleState (false, juce::dontSendNotification);
    editor->sliderSettingsDirty = false;
    editor->actionListenerCallback ("changeSettings_sliderIncrementMode");
    EXPECT_EQ (setting (controller(), "sliderIncrement", "mode"), "1");
    EXPECT_TRUE (editor->sliderSettingsDirty);

    settings->linearButton.setToggleState (true, juce::dontSendNotification);
    editor->actionListenerCallback ("changeSettings_sliderMode");
    // Global parameter 0 holds the slider mode; linear sets it to 1.
    EXPECT_EQ (processor->globalParamList.getParameter (0).getValue(), 1.0);

    // Drag sensitivity goes to its own item, truncated, and into the file.
    settings->dragSensitivitySlider.setRange (0.0, 100.0, 0.0);
    settings->dragSensitivitySlider.setValue (37.8, juce::dontSendNotification);
    editor->actionListenerCallback ("changeSettings_mouseSensitivity");
    // 37.8 becomes 37 in global parameter 1, while parameter 0, the slider mode set above, stays
    // at 1.
    EXPECT_NEAR (processor->globalParamList.getParameter (1).getValue(), 37.0, 1e-6);
    EXPECT_EQ (processor->globalParamList.getParameter (0).getValue(), 1.0);
    {
        // A second processor reads the settings file, so finding 37 here shows the value was
        // written out.
        proctest::TestProcessor next;
        EXPECT_NEAR (next.globalParamList.getParameter (1).getValue(), 37.0, 1e-6);
    }

    settings->highestQualityToggle.setToggleState (true, juce::dontSendNotification);
    editor->actionListenerCallback ("changeSettings_useHighestQualityRendering");
    EXPECT_TRUE (processor->alwaysHighestQuality.load());
    // The flag reaches both the processor's atomic and the settings file as "yes".
    EXPECT_EQ (setting (controller(), "rendering", "always_highest_quality"), "yes");

    // With another overlay class shown, a settings action does nothing.
    editor->showOverlayDialog (new DeleteUserPresetOverlay ("DELETE USER PRESET"));
    editor->actionListenerCallback ("changeSettings_framerate");
    editor->actionListenerCallback ("editInstanceNamerOverlay_rename");
    EXPECT_EQ (editor->framesPerSecond, 59);
}

TEST_F (EditorCommandsWindowTest, PresetActionsStoreAndDelete)
{
    // The add action takes the name from the overlay's presetName field, set directly here instead
    // of typed.
    auto* add = new AddUserPresetOverlay ("CREATE USER PRESET", &controller());
    editor->showOverlayDialog (add);
    add->presetName = "Mine";
    editor->actionListenerCallback ("addUserPresetOverlay_add");
    // The new preset lands in the first user slot, whose index equals the factory preset count.
    EXPECT_EQ (processor->bank().currentPresetIndex, proctest::numFactory);
    EXPECT_EQ (controller().getCurrentPresetName(), "Mine");

    editor->showOverlayDialog (new DeleteUserPresetOverlay ("DELETE USER PRESET"));
    editor->actionListenerCallback ("deleteUserPresetOverlay_delete");
    // Deleting the current user preset leaves preset 0 current.
    EXPECT_EQ (processor->bank().currentPresetIndex, 0);
}

TEST_F (EditorCommandsWindowTest, OverwriteRenamesAndTellsTheHostOnlyUnderAnotherName)
{
    // Counts audioProcessorChanged calls, the host's sign that preset names changed; parameter
    // changes are ignored.
    struct HostLog : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++changes; }
        int changes = 0;
    } host;
    // Storing makes this user slot current, so the overwrite overlay works on it.
    ASSERT_TRUE (controller().storeAsNewUserPreset ("Stored"));
    const int slot = processor->bank().currentPresetIndex;
    processor->addListener (&host);

    struct Case
    {
        const char* entered;
        double gain;
        int hostChanges;
    };
    // The first overwrite changes the name from "Stored", which tells the host once; the second
    // enters the name it already has, so the host hears nothing, yet the new gain of -3 is still
    // saved.
    const Case cases[] = { { "Renamed", 4.0, 1 }, { "Renamed", -3.0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gain);
        // Reset per case so each count covers only that overwrite.
        host.changes = 0;
        processor->param (proctest::gain).setValue (true, c.gain);
        auto* overwrite = new OverwriteUserPresetOverlay ("OVERWRITE USER PRESET", &controller());
        editor->showOverlayDialog (overwrite);
        overwrite->presetName = c.entered;
        editor->actionListenerCallback ("overwriteUserPresetOverlay_add");

        EXPECT_EQ (controller().getPresetName (slot), c.entered);
        EXPECT_EQ (host.changes, c.hostChanges);
        // Saved: the next instance finds the values under the name.
        proctest::TestProcessor next;
        EXPECT_EQ (next.controller.getPresetName (slot), c.entered);
        EXPECT_NEAR (next.bank().presetSlots[(size_t) slot].valueAt (proctest::gain), c.gain, 1e-6);
    }
    // Removed before the local listener goes out of scope.
    processor->removeListener (&host);
}

TEST_F (EditorCommandsWindowTest, TheSettingsShowTheLatencyThatWillApply)
{
    auto& p = *processor;
    p.setLatencySamples (64);
    // Applied latency is 64 samples, with 512 waiting to be applied.
    p.pendingLatency = 512;
    for (const bool announced : { false, true })
    {
        SCOPED_TRACE (announced);
        // latencyChanged true means the pending value has not yet been announced; the settings
        // then show the 512 that will apply, and once announced they show the 64 in use.
        p.latencyChanged = ! announced;
        editor->openSettings();
        auto* settings = dynamic_cast<SettingsOverlay*> (editor->shownOverlay);
        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->latencySamples, announced ? 64 : 512);
    }
    // Put back so the fixture's processor is left as the test found it.
    p.latencyChanged = false;
}

TEST_F (EditorCommandsWindowTest, DestroyingTheEditorClosesEveryOpenMenu)
{
    // An open menu is a modal component until it is dismissed; nothing is pumped in between, so
    // only the editor's going can dismiss it.
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Counted against the earlier total so modal components from elsewhere don't matter.
    const int modalBefore = modal.getNumModalComponents();
    // Shared so the callback can write the result even if it runs after this scope would have let
    // a plain local go.
    auto result = std::make_shared<int> (-1);
    juce::PopupMenu menu;
    menu.addItem (1, "one");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 1, 1 }),
                        [result] (int r) { *result = r; });
    // The open menu is counted as one more modal component.
    ASSERT_EQ (modal.getNumModalComponents(), modalBefore + 1);

    // The fixture's TearDown reset then does nothing for the editor.
    editor.reset();
    EXPECT_EQ (modal.getNumModalComponents(), modalBefore);
    hvntest::deliverPosted();
    // A dismissed menu reports 0 to its callback once the posted messages run.
    EXPECT_EQ (*result, 0);
    // Closes anything left open as a guard before the next test.
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F (EditorCommandsWindowTest, ABannerTimingOutLeavesTheOpenDialogAlone)
{
    showSettings();
    // A duration of 0 for the banner; it is closed by hand through the change callback below.
    editor->showInfoBanner (juce::Colours::red, "news", {}, 0);
    // The banner as change source removes the banner only; the settings dialog stays open.
    editor->changeListenerCallback (editor->infoBanner.get());
    EXPECT_EQ (editor->infoBanner, nullptr);
    EXPECT_NE (editor->dialog, nullptr);

    // The dialog's own overlay still closes it.
    editor->changeListenerCallback (editor->shownOverlay);
    EXPECT_EQ (editor->dialog, nullptr);
    EXPECT_EQ (editor->shownOverlay, nullptr);
}
} // namespace

namespace
{
TEST_F (EditorCommandsWindowTest, MenuResultsOpenTheirDialogs)
{
    // A stored user preset makes the overwrite and delete results have a current user preset to
    // act on.
    controller().storeAsNewUserPreset ("Stored");

    struct Case
    {
        int id;
        const char* title;
        std::function<bool (WindowOverlay*)> isRightClass;
    };
    // Each menu id with the dialog title and overlay class it must open; ids 5, 6 and other values
    // are not tried here.
    const Case cases[] = {
        { 2, "CREATE USER PRESET", [] (WindowOverlay* o) { return dynamic_cast<AddUserPresetOverlay*> (o) != nullptr; } },
        { 3, "OVERWRITE USER PRESET", [] (WindowOverlay* o) { return dynamic_cast<OverwriteUserPresetOverlay*> (o) != nullptr; } },
        { 4, "DELETE USER PRESET", [] (WindowOverlay* o) { return dynamic_cast<DeleteUserPresetOverlay*> (o) != nullptr; } },
        { 7, "SHARE PRESET", [] (WindowOverlay* o) { return dynamic_cast<SharePresetOverlay*> (o) != nullptr; } },
        { 8, "OVERWRITE DEFAULT PRESET", [] (WindowOverlay* o) { return dynamic_cast<OverwriteDefaultPresetOverlay*> (o) != nullptr; } },
        { 9, "REVERT DEFAULT PRESET", [] (WindowOverlay* o) { return dynamic_cast<RevertDefaultPresetOverlay*> (o) != nullptr; } },
        { 99, "RENAME INSTANCE", [] (WindowOverlay* o) { return dynamic_cast<EditInstanceNameOverlay*> (o) != nullptr; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Each result replaces the dialog opened by the one before.
        editor->handleMenuResult (c.id, nullptr);
        ASSERT_NE (editor->shownOverlay, nullptr);
        EXPECT_TRUE (c.isRightClass (editor->shownOverlay));
        EXPECT_EQ (editor->shownOverlay->getTitle(), c.title);
    }

    editor->handleMenuResult (3, nullptr);
    auto* overwrite = dynamic_cast<OverwriteUserPresetOverlay*> (editor->shownOverlay);
    ASSERT_NE (overwrite, nullptr);
    // The overwrite dialog starts with the current user preset's name, which enables OK.
    EXPECT_EQ (overwrite->nameEditor.getText(), "Stored");
    EXPECT_TRUE (overwrite->okButton.isEnabled());

    editor->handleMenuResult (4, nullptr);
    auto* remove = dynamic_cast<DeleteUserPresetOverlay*> (editor->shownOverlay);
    ASSERT_NE (remove, nullptr);
    // The delete dialog names the current preset in its question.
    EXPECT_EQ (remove->getBodyText(), "You are about to delete \"Stored\", are you sure?");

    editor->handleMenuResult (7, nullptr);
    auto* share = dynamic_cast<SharePresetOverlay*> (editor->shownOverlay);
    ASSERT_NE (share, nullptr);
    EXPECT_TRUE (share->codeEditor.getText().startsWith ("<HVNQuillo "));
    // Shared state text carries the root element but no preset name attribute.
    EXPECT_FALSE (share->codeEditor.getText().contains ("_preset_name"));

    // Starts at 1 because "Stored" already fills one user slot, so together every slot is in use.
    for (int i = 1; i < proctest::numUser; ++i)
        ASSERT_TRUE (controller().storeAsNewUserPreset ("More " + juce::String (i)));
    editor->handleMenuResult (2, nullptr);
    // With no free slot the create id opens the cannot-create dialog instead.
    EXPECT_NE (dynamic_cast<CannotCreatePresetOverlay*> (editor->shownOverlay), nullptr);
    EXPECT_EQ (editor->shownOverlay->getTitle(), "ALL USER PRESET SLOTS IN USE");
}
} // namespace

namespace
{
TEST_F (EditorCommandsWindowTest, TheSettingsButtonOpensAFreshSettingsDialogEachTime)
{
    // Set before opening so the dialog's scale buttons can show 1.25 as the one selected.
    editor->setUIScale (1.25f);
    // Called directly, so the click needs no message pumping.
    editor->buttonClicked (&editor->settingsButton);
    auto* first = dynamic_cast<SettingsOverlay*> (editor->shownOverlay);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getTitle(), "SETTINGS");
    EXPECT_FALSE (first->scale100Button.getToggleState());
    EXPECT_TRUE (first->scale125Button.getToggleState());
    EXPECT_FALSE (first->scale150Button.getToggleState());
    EXPECT_TRUE (first->aboutText.getText().startsWith ("Version: 1.0.7\n"));

    // Watches the first overlay to see that the second click deletes it instead of reusing it.
    juce::Component::SafePointer<juce::Component> firstAlive (first);
    editor->buttonClicked (&editor->settingsButton);
    EXPECT_EQ (firstAlive.getComponent(), nullptr);
    EXPECT_NE (dynamic_cast<SettingsOverlay*> (editor->shownOverlay), nullptr);
}
} // namespace

namespace
{
TEST_F (EditorCommandsWindowTest, CopyAndPasteThroughTheSystemClipboard)
{
    // With no clipboard object set, the test expects copying to go through the system clipboard.
    hvn::setClipboard (nullptr);
    processor->param (proctest::gain).setValue (true, 4.0);
    // Ctrl with lower-case c copies; the key is reported as used.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0), editor.get()));
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().startsWith ("<HVNQuillo "));

    processor->param (proctest::gain).setValue (true, -2.0);
    // Ctrl with upper-case V pastes as well, bringing back the gain of 4 that was copied.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('V', juce::ModifierKeys::ctrlModifier, 0), editor.get()));
    EXPECT_DOUBLE_EQ (processor->param (proctest::gain).getValue(), 4.0);
}

TEST_F (EditorCommandsWindowTest, ClicksOnTheRealToolbarButtonsAct)
{
    // A size at which the toolbar buttons are laid out.
    editor->setSize (680, 328);
    auto& bank = processor->bank();

    // triggerClick posts the click, so the posted messages must run before the result can be seen.
    editor->nextPresetButton.triggerClick();
    hvntest::deliverPosted();
    EXPECT_EQ (bank.currentPresetIndex, 1);

    editor->previousPresetButton.triggerClick();
    hvntest::deliverPosted();
    EXPECT_EQ (bank.currentPresetIndex, 0);

    // Undo reverses the last preset change, back to preset 1.
    editor->undoButton.triggerClick();
    hvntest::deliverPosted();
    EXPECT_EQ (bank.currentPresetIndex, 1);

    // Redo applies the move to preset 0 again.
    editor->redoButton.triggerClick();
    hvntest::deliverPosted();
    EXPECT_EQ (bank.currentPresetIndex, 0);

    editor->settingsButton.triggerClick();
    hvntest::deliverPosted();
    EXPECT_NE (dynamic_cast<SettingsOverlay*> (editor->shownOverlay), nullptr);
}
} // namespace

namespace
{
TEST_F (EditorCommandsWindowTest, TheHelpButtonSwitchesContextHelpOnAndOff)
{
    editor->setSize (680, 328);
    // The toggle is set without notification and buttonClicked is called by hand, so the editor
    // reads the button's own state to decide on or off.
    editor->helpButton.setToggleState (true, juce::dontSendNotification);
    editor->buttonClicked (&editor->helpButton);
    ASSERT_NE (editor->helpOverlay, nullptr);
    EXPECT_EQ (editor->helpOverlay->getBounds(), editor->getLocalBounds());
    // Above every toolbar control (only the start-up curtain stays in front of it).
    const auto overlayIndex = editor->getIndexOfChildComponent (editor->helpOverlay.get());
    for (auto* control : { (juce::Component*) &editor->helpButton, (juce::Component*) &editor->presetBox,
                           (juce::Component*) &editor->settingsButton, (juce::Component*) &editor->undoButton })
        EXPECT_GT (overlayIndex, editor->getIndexOfChildComponent (control));
    // Tooltips are switched off while the help overlay is shown and back on when it goes.
    EXPECT_FALSE (editor->tooltipWindow.isEnabled());
    // The expected count of areas the help overlay explains.
    EXPECT_EQ (editor->helpOverlay->getHelpAreas().size(), 5);

    editor->helpButton.setToggleState (false, juce::dontSendNotification);
    editor->buttonClicked (&editor->helpButton);
    EXPECT_EQ (editor->helpOverlay, nullptr);
    EXPECT_TRUE (editor->tooltipWindow.isEnabled());
}
} // namespace
