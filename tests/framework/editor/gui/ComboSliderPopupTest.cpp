#include "framework/editor/ComboSlider.h"

#include "../WidgetEvents.h"

#include <gtest/gtest.h>

#include <utility>

using hvntest::mouseAt;

namespace
{

// A combo slider in a window on the desktop, so that its list really opens.
struct ComboWindow : juce::Component
{
    ComboWindow()
    {
        combo.addItemList ({ "Input", "Sidechain", "Reference" }, 1);
        combo.setSelectedItemIndex (0, juce::dontSendNotification);
        combo.setBounds (10, 10, 160, 24);
        addAndMakeVisible (combo);
        setSize (200, 60);
        addToDesktop (0);
        setVisible (true);
    }

    ~ComboWindow() override { juce::PopupMenu::dismissAllActiveMenus(); }

    ComboSlider combo;
};

TEST (ComboSliderPopup, ListOpensOnReleaseAndNotOnTheClosingRelease)
{
    ComboWindow window;
    auto& combo = window.combo;
    hvntest::deliverPosted();

    // Whether the list is open, and whether a menu was there to close, as soon as the
    // messages the click posted have run.
    const auto listOpen = [&combo] { return hvntest::closeListAndMenus (combo); };

    combo.mouseDown (mouseAt (combo, 30.0f, 12.0f, hvntest::leftButton));
    EXPECT_EQ (hvntest::lookAfterPosted (listOpen), std::pair (false, false));

    combo.mouseUp (mouseAt (combo, 30.0f, 12.0f, hvntest::leftButton));
    EXPECT_EQ (hvntest::lookAfterPosted (listOpen), std::pair (true, true));
    hvntest::deliverPosted();

    // The press that closed the list went to the list; its release must not reopen it.
    combo.mouseUp (mouseAt (combo, 30.0f, 12.0f, hvntest::leftButton));
    EXPECT_EQ (hvntest::lookAfterPosted (listOpen), std::pair (false, false));

    // An alt-click resets and leaves the list shut.
    combo.setSelectedItemIndex (2, juce::dontSendNotification);
    combo.mouseDown (mouseAt (combo, 30.0f, 12.0f, hvntest::altLeft));
    combo.mouseUp (mouseAt (combo, 30.0f, 12.0f, hvntest::altLeft));
    EXPECT_EQ (hvntest::lookAfterPosted (listOpen), std::pair (false, false));
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);
}

} // namespace
