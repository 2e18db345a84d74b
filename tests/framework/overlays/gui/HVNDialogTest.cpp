/*
 * Tests HVNDialog: how its title bar scales, its desktop style flags, how it owns and sizes a
 * content overlay, and how its close button reaches listeners. CloseLog records which listener was
 * told, and in what order, and can delete the window from inside the callback. SizedOverlay is
 * content that sizes itself from the scale, so the window size can be checked against it. A dialog
 * is always given its scale before its content, and posted messages are delivered with
 * hvntest::deliverPostedMessages when a step is asynchronous.
 */
#include "framework/overlays/AbstractOverlay.h"
#include "framework/overlays/HVNDialog.h"

#include "../MessagePump.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

struct CloseLog : HVNDialog::Listener
{
    // sink is held by reference and must outlive the log.
    CloseLog (juce::String nameIn, juce::StringArray& sinkIn) : name (std::move (nameIn)), sink (sinkIn) {}

    // Records the name first, then runs onClose, which may delete the window; nothing here touches
    // the window after that.
    void dialogClosed (HVNDialog* window) override
    {
        sink.add (name);
        if (onClose)
            onClose (window);
    }

    juce::String name;
    juce::StringArray& sink;
    std::function<void (HVNDialog*)> onClose;
};

struct SizedOverlay : WindowOverlay
{
    SizedOverlay() : WindowOverlay ("CREATE USER PRESET") {}

    void setScale (float s) override
    {
        WindowOverlay::setScale (s);
        // At 1.25 this gives 450 by 175, the sizes OwnsItsOverlaySizedToFit expects.
        setSize (scaledPixels (360, s), scaledPixels (140, s));
    }
};

TEST (HVNDialog, TitleBarFollowsTheScaleFromTheFirstCall)
{
    struct Row
    {
        float scale;
        int titleBar;
    };
    // The bar is 30 scaled and rounded: 30 × 1.25 = 37.5 becomes 38.
    for (const Row row : { Row { 1.0f, 30 }, Row { 1.25f, 38 }, Row { 1.5f, 45 } })
    {
        SCOPED_TRACE (row.scale);
        HVNDialog dialog ("TITLE");
        EXPECT_FALSE (dialog.hasScale());
        dialog.setScale (row.scale);
        EXPECT_TRUE (dialog.hasScale());
        EXPECT_EQ (dialog.getScale(), row.scale);
        EXPECT_EQ (dialog.getTitleBarHeight(), row.titleBar);
        EXPECT_EQ (dialog.getOverlayLookAndFeel().scale, row.scale);
    }
}

// JUCE centres window titles; the dialog window asks for its title at the left, after the
// title space's start (6) and int(10.5 x scale), with the default overlay style drawing it.
TEST (HVNDialog, TitleStaysAtTheLeft)
{
    // The process default look-and-feel points at this local, so it is reset to null before the
    // function returns and look is destroyed.
    LookAndFeelOverlay look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    for (auto s : { 1.0f, 1.5f })
    {
        look.scale = s;
        HVNDialog dialog ("SETTINGS");
        dialog.setScale (s);
        dialog.setSize (500, 300);
        const auto title = textprobe::find (textprobe::record (dialog), "SETTINGS");
        ASSERT_FALSE (title.empty());
        // At s = 1.5 the title must start near 6 + 15 = 21.
        EXPECT_NEAR (title.front().position.x, 6.0f + (float) (int) (10.5f * s), 1.5f) << s;
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (HVNDialog, SetScaleWithTheAppliedScaleChangesNothing)
{
    HVNDialog dialog ("TITLE");
    dialog.setScale (1.0f);
    dialog.setTitleBarHeight (50);
    dialog.setScale (1.0f);
    // Passing the scale already in force changes nothing, so a manually set height survives; a
    // different scale recomputes the bar.
    EXPECT_EQ (dialog.getTitleBarHeight(), 50);
    dialog.setScale (1.25f);
    EXPECT_EQ (dialog.getTitleBarHeight(), 38);
}

TEST (HVNDialog, AWindowOnTheDesktopWithOnlyACloseButton)
{
    HVNDialog dialog ("DELETE USER PRESET");
    EXPECT_TRUE (dialog.isOnDesktop());
    EXPECT_EQ (dialog.getName(), "DELETE USER PRESET");
    EXPECT_FALSE (dialog.isResizable());
    EXPECT_NE (dialog.getCloseButton(), nullptr);
    EXPECT_EQ (dialog.getMinimiseButton(), nullptr);
    EXPECT_EQ (dialog.getMaximiseButton(), nullptr);
    EXPECT_EQ (dialog.getBackgroundColour().getARGB(), 0xffeeeeeeu);

    // What the shell applies before showing: then only the shadow and the close button remain.
    dialog.setUsingNativeTitleBar (false);
    dialog.setDropShadowEnabled (true);
    // Read after the two settings above, which change what the window asks of its peer.
    const int flags = dialog.getDesktopWindowStyleFlags();
    EXPECT_EQ (flags & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasDropShadow, 0);
    EXPECT_EQ (flags & (juce::ComponentPeer::windowIsResizable | juce::ComponentPeer::windowHasTitleBar
                        | juce::ComponentPeer::windowHasMinimiseButton),
               0);
    ASSERT_NE (dialog.getPeer(), nullptr);
    EXPECT_EQ (dialog.getPeer()->getStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar, 0);

    // It draws with the process's default look-and-feel, not one of its own.
    EXPECT_EQ (&dialog.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

TEST (HVNDialog, CloseButtonCallsListenersLastToFirstUntilOneDeletesTheWindow)
{
    juce::StringArray calls;
    CloseLog first ("first", calls), second ("second", calls);
    {
        HVNDialog dialog ("TITLE");
        dialog.addListener (&first);
        dialog.addListener (&second);
        dialog.addListener (&second);
        // Adding the same listener twice registers it once.
        EXPECT_EQ (dialog.getNumListeners(), 2);
        dialog.closeButtonPressed();
        // It tells; it does not close itself.
        EXPECT_EQ (calls, juce::StringArray ({ "second", "first" }));
        EXPECT_TRUE (dialog.isOnDesktop());
    }

    calls.clear();
    // Allocated with new because a listener deletes it during the close call.
    auto* dialog = new HVNDialog ("TITLE");
    dialog->addListener (&first);
    dialog->addListener (&second);
    second.onClose = [] (HVNDialog* window) { delete window; };
    dialog->closeButtonPressed();
    // After second deletes the window, first is not called, so the calls stop once the window is
    // gone.
    EXPECT_EQ (calls, juce::StringArray ({ "second" }));
}

TEST (HVNDialog, TheRealCloseButtonReachesTheListeners)
{
    juce::StringArray calls;
    CloseLog only ("only", calls);
    auto dialog = std::make_unique<HVNDialog> ("TITLE");
    dialog->setScale (1.0f);
    dialog->setContentOwned (new SizedOverlay(), true);
    dialog->setVisible (true);
    dialog->addListener (&only);
    only.onClose = [&dialog] (HVNDialog*) { dialog.reset(); };
    ASSERT_NE (dialog->getCloseButton(), nullptr);
    dialog->getCloseButton()->triggerClick();
    // The click's effect arrives through posted messages, so they are delivered before checking.
    hvntest::deliverPostedMessages();
    EXPECT_EQ (calls, juce::StringArray ({ "only" }));
    // The listener reset the owning pointer, which destroys the dialog from inside its own close
    // handling.
    EXPECT_EQ (dialog, nullptr);
}

TEST (HVNDialog, OwnsItsOverlaySizedToFit)
{
    juce::Component::SafePointer<juce::Component> overlay;
    {
        HVNDialog dialog ("CREATE USER PRESET");
        dialog.setScale (1.25f);
        auto* content = new SizedOverlay();
        content->setScale (1.25f);
        // A safe pointer becomes null when its component is deleted, which shows whether the
        // dialog destroyed the overlay.
        overlay = content;
        dialog.setUsingNativeTitleBar (false);
        dialog.setContentOwned (content, true);
        EXPECT_EQ (content->getBounds().getWidth(), 450);
        EXPECT_EQ (content->getBounds().getHeight(), 175);
        // The window is the overlay plus the title bar and the window's thin frame.
        const auto frame = dialog.getBorderThickness();
        EXPECT_EQ (dialog.getWidth(), 450 + frame.getLeftAndRight());
        // 38 is the title bar at scale 1.25.
        EXPECT_EQ (dialog.getHeight(), 175 + 38 + frame.getTopAndBottom());
        EXPECT_NE (overlay, nullptr);
    }
    EXPECT_EQ (overlay, nullptr);
}

TEST (HVNDialog, DeletingTheWindowClosesItsOverlaysMenuFirst)
{
    auto dialog = std::make_unique<HVNDialog> ("SETTINGS");
    dialog->setScale (1.0f);
    auto* content = new SizedOverlay();
    content->setScale (1.0f);
    dialog->setContentOwned (content, true);
    dialog->setVisible (true);

    int result = -1;
    juce::PopupMenu menu;
    menu.addItem (1, "60 fps");
    menu.addItem (2, "30 fps");
    // The menu targets the content, so it belongs to the dialog's overlay.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (content),
                        [&result] (int chosen) { result = chosen; });
    hvntest::deliverPostedMessages();
    ASSERT_EQ (result, -1); // open

    dialog.reset();
    hvntest::deliverPostedMessages();
    // Destroying the window dismisses the open menu, and its callback receives 0 for no item
    // chosen.
    EXPECT_EQ (result, 0);
}

} // namespace
