// The editor shell on the desktop with its own tick thread, driven through its window's peer
// (PeerClicks): the stand-in for clicking through the Standalone's window.
#include "framework/editor/EditorTestSupport.h"
#include "framework/editor/PeerClicks.h"
#include "framework/editor/StateClipboard.h"
#include "framework/editor/WidgetEvents.h"
#include "framework/overlays/HelpTexts.h"
#include "framework/overlays/SettingsOverlay.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
class FakeClipboard : public hvn::Clipboard
{
public:
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override { return text; }
    juce::String text;
};

class ShellClicksWindowTest : public ::testing::Test
{
protected:
    FakeClipboard clipboard;
    std::unique_ptr<proctest::TestProcessor> processor;
    std::unique_ptr<TestEditor> editor;
    hvntest::PeerClicks mouse;

    void SetUp() override
    {
        freshSettings();
        hvn::setClipboard (&clipboard);
        processor = std::make_unique<proctest::TestProcessor>();
        editor = std::make_unique<TestEditor> (*processor, true);
        editor->setSize (680, 328);
        editor->addToDesktop (0);
        editor->setVisible (true);
        // The start-up curtain covers the window for the first ticks.
        ASSERT_TRUE (pumpUntil ([this] { return editor->curtain.getParentComponent() == nullptr; }));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        processor.reset();
        hvntest::deliverPosted();
        hvn::setClipboard (nullptr);
        GlobalSettingsStore::releaseDocument();
    }

    static bool pumpUntil (const std::function<bool()>& done) { return hvntest::pumpUntil (done, 20000); }

    // Lets the tick bring the toolbar's enabled and visible states up to date.
    void settle()
    {
        hvntest::deliverPosted();
        const auto target = editor->onFrameTickCalls + 2;
        ASSERT_TRUE (pumpUntil ([&] { return editor->onFrameTickCalls >= target; }));
    }

    void clickAt (juce::Point<int> inEditor, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        mouse.clickAt (*editor, inEditor, button);
    }

    void click (juce::Component& target)
    {
        ASSERT_TRUE (target.isShowing()) << target.getName();
        mouse.click (target);
        settle();
    }

    ParamController& controller() { return processor->controller; }
};

TEST_F (ShellClicksWindowTest, EveryToolbarButtonActsWhenClicked)
{
    auto& bank = processor->bank();
    auto& e = *editor;

    click (e.nextPresetButton);
    EXPECT_EQ (bank.currentPresetIndex, 1);
    click (e.previousPresetButton);
    EXPECT_EQ (bank.currentPresetIndex, 0);
    click (e.undoButton);
    EXPECT_EQ (bank.currentPresetIndex, 1);
    click (e.redoButton);
    EXPECT_EQ (bank.currentPresetIndex, 0);

    // A and B start as linked copies: only the copy button is live.
    ASSERT_TRUE (bank.abLinked);
    EXPECT_FALSE (e.aButton.isEnabled());
    click (e.copyAToBButton);
    EXPECT_FALSE (bank.abLinked);
    EXPECT_TRUE (controller().abEqual.load());

    click (e.aButton);
    EXPECT_TRUE (bank.bActive);
    EXPECT_FALSE (e.aButton.isVisible());
    click (e.bButton);
    EXPECT_FALSE (bank.bActive);

    // Copying B over A from the B side: a control moved on B makes them differ first.
    click (e.aButton);
    processor->setParameterFromEditor (proctest::gain, 0.8f);
    settle();
    ASSERT_TRUE (e.copyBToAButton.isEnabled());
    click (e.copyBToAButton);
    EXPECT_TRUE (controller().abEqual.load());

    // Help lies over the window without taking its clicks: the same button turns it off.
    click (e.helpButton);
    ASSERT_NE (e.helpOverlay, nullptr);
    EXPECT_TRUE (e.helpButton.getToggleState());
    click (e.helpButton);
    EXPECT_EQ (e.helpOverlay, nullptr);

    click (e.settingsButton);
    EXPECT_NE (dynamic_cast<SettingsOverlay*> (e.shownOverlay), nullptr);
    ASSERT_NE (e.dialog, nullptr);
    EXPECT_TRUE (e.dialog->isOnDesktop());
}

TEST_F (ShellClicksWindowTest, TheContextMenuOpensOnARightClickAndItsItemsAct)
{
    const juce::Point<int> background (340, 200);

    // A left click is not a popup-menu click on Linux.
    clickAt (background);
    hvntest::deliverPosted();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

    const auto choose = [&] (int downs)
    {
        clickAt (background, juce::ModifierKeys::rightButtonModifier);
        hvntest::deliverPosted();
        auto* menu = juce::Component::getCurrentlyModalComponent();
        ASSERT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
        ASSERT_NE (menu, nullptr);
        for (int i = 0; i < downs; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        hvntest::deliverPosted();
    };

    // The items after the scale header: 100%, 125%, 150%, the instance, copy, paste, share.
    choose (2);
    EXPECT_EQ (editor->uiScale, 1.25f);

    processor->param (proctest::gain).setValue (true, 5.0);
    choose (5);
    EXPECT_TRUE (clipboard.text.startsWith ("<HVNQuillo "));

    processor->param (proctest::gain).setValue (true, 0.0);
    choose (6);
    EXPECT_DOUBLE_EQ (processor->param (proctest::gain).getValue(), 5.0);

    choose (4);
    ASSERT_NE (editor->shownOverlay, nullptr);
    EXPECT_EQ (editor->shownOverlay->getTitle(), "RENAME INSTANCE");
}
} // namespace

namespace
{
TEST_F (ShellClicksWindowTest, ABrokenUserHelpFileRaisesItsAlertAndHelpStillOpens)
{
    const auto userFile = hvn::defaultUserHelpFile();
    ASSERT_TRUE (userFile.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (userFile.replaceWithText ("{"));

    click (editor->helpButton);
    hvntest::deliverPosted();
    EXPECT_NE (editor->helpOverlay, nullptr);

    juce::AlertWindow* alert = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            alert = a;
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Help.json Error");
    EXPECT_TRUE (alert->isShowing());

    alert->exitModalState (0);
    hvntest::deliverPosted();
    userFile.deleteFile();
}
} // namespace
