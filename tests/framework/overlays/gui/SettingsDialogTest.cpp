/*
 * Checks that a settings overlay gets its tooltip window only once a dialog shows it, that this
 * window is a child of the overlay and answers for its buttons, and that the overlay is 575 by 450
 * at scale 1.25.
 */
#include "../SettingsTestSupport.h"

#include "framework/overlays/HVNDialog.h"
#include "framework/overlays/SettingsOverlay.h"

#include <gtest/gtest.h>

TEST (SettingsDialog, ItsWindowBringsTooltipsForItsControls)
{
    RecordingPlatform platform;
    auto* overlay = new SettingsOverlay ("SETTINGS", 0, nullptr, nullptr);
    EXPECT_EQ (overlay->tooltipWindow, nullptr);   // not in a window yet

    HVNDialog dialog ("SETTINGS");
    dialog.setScale (1.25f);
    overlay->setScale (1.25f);
    // With true the dialog owns the overlay, which is why it is created with a bare new and never
    // deleted here.
    dialog.setContentOwned (overlay, true);
    dialog.setVisible (true);

    ASSERT_NE (overlay->tooltipWindow, nullptr);
    EXPECT_EQ (overlay->tooltipWindow->getParentComponent(), overlay);
    EXPECT_EQ (overlay->tooltipWindow->getTipFor (overlay->revealButton),
               "View the local data directory in Finder/Explorer.");
    EXPECT_EQ (overlay->tooltipWindow->getTipFor (overlay->twitterButton), "Halvorn @ Twitter");
    EXPECT_EQ (overlay->getLocalBounds(), juce::Rectangle<int> (0, 0, 575, 450));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
