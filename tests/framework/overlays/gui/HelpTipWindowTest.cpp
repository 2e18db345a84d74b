/*
 * Checks that the help overlay's tip is a desktop window of its own, always on top and hidden
 * until a tip is due, and that it is created and removed together with its overlay. Both tests
 * give the overlay no sources and no timer, so nothing ticks it.
 */
#include "framework/overlays/DynamicHelpOverlay.h"

#include <gtest/gtest.h>

namespace
{
TEST (HelpTipWindow, IsATemporaryDesktopWindowThatIgnoresMouseAndKeys)
{
    DynamicHelpOverlay::Setup setup;
    setup.sources = {};
    setup.startTimer = false;

    juce::Component editor;
    editor.setBounds (100, 100, 600, 400);
    DynamicHelpOverlay overlay (setup);
    editor.addAndMakeVisible (overlay);
    overlay.setBounds (editor.getLocalBounds());

    ASSERT_TRUE (overlay.tip.isOnDesktop());
    auto* peer = overlay.tip.getPeer();
    ASSERT_NE (peer, nullptr);
    // JUCE adds its own semi-transparency flag for a non-opaque component.
    EXPECT_EQ (peer->getStyleFlags() & ~juce::ComponentPeer::windowIsSemiTransparent, 0x406);
    EXPECT_TRUE (overlay.tip.isAlwaysOnTop());
    EXPECT_FALSE (overlay.tip.isVisible());

    // The real displays are there under X: the tip is placed on them.
    EXPECT_FALSE (desktopDisplayAreas().isEmpty());
}

TEST (HelpTipWindow, GoesWithItsOverlay)
{
    // The count is taken before and after a scope holding one overlay, so the tip must add exactly
    // one desktop component and take it away on destruction.
    int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    {
        DynamicHelpOverlay::Setup setup;
        setup.sources = {};
        setup.startTimer = false;
        DynamicHelpOverlay overlay (setup);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1);
    }
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
}
} // namespace
