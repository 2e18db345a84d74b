/*
 * Puts real TestEditors and their dialog windows on the desktop and checks how they scale, tick,
 * replace and delete dialogs, route overlay messages and handle the preset box's clicks.
 * PanelOverlay is a bare overlay that sizes itself from its scale and can count its own deletion;
 * ListeningEditor counts the change and action callbacks into a Calls object that outlives it, so
 * the tests can prove nothing arrives once the editor is gone. Each test starts from fresh
 * settings and ends by closing any menu, running posted messages and releasing the settings
 * document.
 */
#include "framework/editor/EditorTestSupport.h"
#include "framework/editor/WidgetEvents.h"
#include "framework/overlays/AbstractOverlay.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{

using hvntest::pumpUntil;

// An empty framed panel whose size follows its scale, as every concrete dialog overlay's does.
class PanelOverlay : public WindowOverlay
{
public:
    // deletions may be null; when given, the int must outlive the overlay, which the editor
    // deletes.
    explicit PanelOverlay (const juce::String& title, int* deletions = nullptr)
        : WindowOverlay (title), deletionCounter (deletions)
    {
    }
    ~PanelOverlay() override
    {
        if (deletionCounter != nullptr)
            ++*deletionCounter;
    }
    // Sets 300 by 200 pixels before scaling, so a scale of 1.5 gives 450 by 300.
    void setScale (float s) override
    {
        WindowOverlay::setScale (s);
        setSize (scaledPixels (300, s), scaledPixels (200, s));
    }
    int* deletionCounter;
};

// Counts what reaches the editor's listener operations, in storage that outlives the editor.
struct Calls
{
    int changes = 0;
    int actions = 0;
};

class ListeningEditor : public TestEditor
{
public:
    // keepTicking is passed on to TestEditor, which the tick tests turn on.
    ListeningEditor (HalvornAudioProcessor& p, Calls& c, bool keepTicking = false) : TestEditor (p, keepTicking), calls (c) {}
    // Counts first and then lets the base class act, so a count means the call reached the editor.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        ++calls.changes;
        TestEditor::changeListenerCallback (source);
    }
    void actionListenerCallback (const juce::String& action) override
    {
        ++calls.actions;
        TestEditor::actionListenerCallback (action);
    }
    Calls& calls;
};

class EditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { freshSettings(); }
    void TearDown() override
    {
        // Closes any menu a test left open before the posted messages run.
        juce::PopupMenu::dismissAllActiveMenus();
        hvntest::deliverPosted();
        GlobalSettingsStore::releaseDocument();
    }
};

//==============================================================================
TEST_F (EditorWindowTest, OnTheDesktopTheTickThreadDrivesTheEditorAtEachScale)
{
    struct Case
    {
        float scale;
        int width, height;
    };
    // The editor's size at each scale: 400 by 328 at 1.0, times 1.25 is 500 by 410, times 1.5 is
    // 600 by 492.
    const Case cases[] = { { 1.0f, 400, 328 }, { 1.25f, 500, 410 }, { 1.5f, 600, 492 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.scale);
        proctest::TestProcessor processor;
        // true keeps the tick thread running so frames arrive while the loop is pumped.
        TestEditor editor (processor, true);
        editor.setUIScale (k.scale);
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_NE (editor.getPeer(), nullptr);
        EXPECT_EQ (editor.getWidth(), k.width);
        EXPECT_EQ (editor.getHeight(), k.height);

        // pumpUntil gives up after 30 seconds, and failing that fails the test at once instead of
        // letting it hang.
        ASSERT_TRUE (pumpUntil ([&] { return editor.frameCount >= 5; }));
        // After five frames the start-up curtain has been taken out of the editor.
        EXPECT_EQ (editor.curtain.getParentComponent(), nullptr);
        EXPECT_GE (editor.onFrameTickCalls, 5);
        EXPECT_EQ (editor.busyCount.load(), 0);

        auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds());
        // The pixel 5 up from the middle of the bottom edge is expected to be opaque black, while
        // the preset box is drawn in another colour, showing the frame has really painted.
        EXPECT_EQ (snapshot.getPixelAt (k.width / 2, k.height - 5).getARGB(), 0xff000000u);
        EXPECT_NE (snapshot.getPixelAt (editor.presetBox.getX() + 10, editor.presetBox.getBounds().getCentreY()).getARGB(),
                   0xff000000u);
    }
}

TEST_F (EditorWindowTest, ADialogWindowGetsTheScaleOfItsEditor)
{
    struct Case
    {
        float scale;
        int titleBar;
    };
    // The expected title bar heights are 30 times the scale, with 37.5 rounded up to 38.
    const Case cases[] = { { 1.0f, 30 }, { 1.25f, 38 }, { 1.5f, 45 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.scale);
        proctest::TestProcessor processor;
        TestEditor editor (processor);
        editor.setUIScale (k.scale);
        editor.addToDesktop (0);
        editor.setVisible (true);

        auto* overlay = new PanelOverlay ("SETTINGS");
        editor.showOverlayDialog (overlay);
        ASSERT_NE (editor.dialog, nullptr);
        auto& window = *editor.dialog;
        EXPECT_EQ (editor.shownOverlay, overlay);
        EXPECT_EQ (window.getName(), "SETTINGS");
        EXPECT_EQ (window.getTitleBarHeight(), k.titleBar);
        EXPECT_EQ (window.getScale(), k.scale);
        EXPECT_EQ (window.getOverlayLookAndFeel().scale, k.scale);
        EXPECT_EQ (overlay->getScale(), k.scale);
        EXPECT_EQ (window.getContentComponent(), overlay);
        EXPECT_EQ (overlay->getWidth(), scaledPixels (300, k.scale));
        EXPECT_TRUE (window.isOnDesktop());
        EXPECT_TRUE (window.isVisible());
        EXPECT_TRUE (window.isCurrentlyModal());
        EXPECT_TRUE (window.isAlwaysOnTop());
        EXPECT_FALSE (window.isResizable());
        EXPECT_FALSE (window.isUsingNativeTitleBar());
        // The overlay is expected to paint through a cached image.
        EXPECT_NE (overlay->getCachedComponentImage(), nullptr);
        // The editor is the dialog's only listener.
        EXPECT_EQ (window.getNumListeners(), 1);
        // The dialog opens centred on the editor's screen bounds.
        EXPECT_EQ (window.getBounds().getCentre(), editor.getScreenBounds().getCentre());
    }
}

TEST_F (EditorWindowTest, AnOpenDialogFollowsAScaleChange)
{
    proctest::TestProcessor processor;
    TestEditor editor (processor);
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto* overlay = new PanelOverlay ("PRESET");
    editor.showOverlayDialog (overlay);
    ASSERT_EQ (editor.dialog->getTitleBarHeight(), 30);

    editor.setUIScale (1.5f);
    // The open dialog takes the new scale straight away: 45 is 30 times 1.5.
    EXPECT_EQ (editor.dialog->getTitleBarHeight(), 45);
    EXPECT_EQ (editor.dialog->getScale(), 1.5f);
    EXPECT_EQ (overlay->getScale(), 1.5f);
    EXPECT_EQ (overlay->getWidth(), 450);
    // The window fits its content again.
    EXPECT_EQ (editor.dialog->getContentComponent()->getWidth(), 450);
    // The window height is the title bar, the overlay's 300 (200 times 1.5) and the top and bottom
    // border.
    EXPECT_EQ (editor.dialog->getHeight(), 45 + scaledPixels (200, 1.5f) + editor.dialog->getBorderThickness().getTopAndBottom());

    // Already at the scale: the overlay is still told, nothing else changes.
    editor.setUIScale (1.5f);
    EXPECT_EQ (editor.dialog->getTitleBarHeight(), 45);
}

TEST_F (EditorWindowTest, ASecondDialogReplacesTheFirstAndTheCloseButtonDeletesIt)
{
    proctest::TestProcessor processor;
    TestEditor editor (processor);
    editor.addToDesktop (0);
    editor.setVisible (true);

    int deletions = 0;
    editor.showOverlayDialog (new PanelOverlay ("FIRST", &deletions));
    // A SafePointer turns null when the first window is deleted.
    juce::Component::SafePointer<HVNDialog> first (editor.dialog.get());
    editor.showOverlayDialog (new PanelOverlay ("SECOND", &deletions));
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (deletions, 1);
    ASSERT_NE (editor.dialog, nullptr);
    EXPECT_EQ (editor.dialog->getName(), "SECOND");

    // Counts dialog windows on the whole desktop to show the first one did not linger.
    int windows = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        windows += dynamic_cast<HVNDialog*> (juce::Desktop::getInstance().getComponent (i)) != nullptr ? 1 : 0;
    EXPECT_EQ (windows, 1);

    // The close button deletes the window and its overlay and clears both pointers in the editor.
    editor.dialog->closeButtonPressed();
    EXPECT_EQ (editor.dialog, nullptr);
    EXPECT_EQ (editor.shownOverlay, nullptr);
    EXPECT_EQ (deletions, 2);
}

TEST_F (EditorWindowTest, TheOverlaysChangeMessageClosesTheDialog)
{
    proctest::TestProcessor processor;
    Calls calls;
    ListeningEditor editor (processor, calls);
    editor.addToDesktop (0);
    editor.setVisible (true);

    int deletions = 0;
    auto* overlay = new PanelOverlay ("DELETE USER PRESET", &deletions);
    editor.showOverlayDialog (overlay);
    // Both messages are posted, not delivered on the spot, so the editor sees them only once
    // deliverPosted runs.
    overlay->sendActionMessage ("deleteUserPresetOverlay_delete");
    overlay->sendChangeMessage();
    hvntest::deliverPosted();

    EXPECT_EQ (calls.actions, 1);
    EXPECT_EQ (calls.changes, 1);
    EXPECT_EQ (editor.dialog, nullptr);
    EXPECT_EQ (editor.shownOverlay, nullptr);
    // The change message closed the dialog, deleting the overlay once.
    EXPECT_EQ (deletions, 1);
}

TEST_F (EditorWindowTest, ClosingTheEditorWithADialogOpenDeletesItAndCallsNoListenerAfterwards)
{
    proctest::TestProcessor processor;
    Calls calls;
    int deletions = 0;
    // Declared outside the editor's scope so it can be checked after the editor goes.
    juce::Component::SafePointer<HVNDialog> window;
    {
        ListeningEditor editor (processor, calls, true);
        editor.addToDesktop (0);
        editor.setVisible (true);
        auto* overlay = new PanelOverlay ("SETTINGS", &deletions);
        editor.showOverlayDialog (overlay);
        window = editor.dialog.get();

        // Messages on their way when the editor goes.
        overlay->sendActionMessage ("changeSettings_scale");
        overlay->sendChangeMessage();
        editor.showInfoBanner (juce::Colours::red, "closing", {}, 0);
        // The banner's timer is fired directly instead of waited for.
        editor.infoBanner->timerCallback();
    }
    // Destroying the editor has already deleted the window and its overlay, before any message is
    // pumped.
    EXPECT_EQ (window.getComponent(), nullptr);
    EXPECT_EQ (deletions, 1);

    hvntest::deliverPosted();
    // The extra 50 ms also lets timers run, and still no callback reaches the counts.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (calls.actions, 0);
    EXPECT_EQ (calls.changes, 0);
}

//==============================================================================
TEST_F (EditorWindowTest, PresetBoxClicksOpenTheListOrTheMenuButNeverBoth)
{
    proctest::TestProcessor processor;
    TestEditor editor (processor);
    editor.setSize (680, 328);
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto& box = editor.presetBox;

    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
        bool enabled;
        bool listOpens;
        bool menuOpens;
    };
    // A left click opens the list, which is itself a popup menu; a right or ctrl-left click opens
    // the menu; a disabled box opens neither.
    const Case cases[] = {
        { "left", hvntest::leftButton, true, true, false },
        { "right", hvntest::rightButton, true, false, true },
        { "ctrl+left", hvntest::ctrlLeft, true, false, true },
        { "right on a disabled box", hvntest::rightButton, false, false, false },
        { "left on a disabled box", hvntest::leftButton, false, false, false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        box.setEnabled (k.enabled);
        box.mouseDown (hvntest::mouseAt (box, 10.0f, 10.0f, k.mods));
        // Looks right after the posted messages and closes whatever opened, so each case starts
        // with nothing open.
        const auto [listOpen, anyMenu] = hvntest::lookAfterPosted ([&box] { return hvntest::closeListAndMenus (box); });
        EXPECT_EQ (listOpen, k.listOpens);
        // The list counts as a menu, so some menu is open whenever either should open.
        EXPECT_EQ (anyMenu, k.listOpens || k.menuOpens);
        box.hidePopup();
        hvntest::deliverPosted();
    }

    // A disabled editor keeps the menu shut as well.
    box.setEnabled (true);
    // The box itself is enabled again, so only the disabled editor can keep the menu shut.
    editor.setEnabled (false);
    box.mouseDown (hvntest::mouseAt (box, 10.0f, 10.0f, hvntest::rightButton));
    // false here means there was no open menu to close.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

} // namespace
