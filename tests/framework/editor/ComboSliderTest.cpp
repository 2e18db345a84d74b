#include "framework/editor/ComboSlider.h"

#include "WidgetEvents.h"

#include <gtest/gtest.h>

using hvntest::mouseAt;
using hvntest::wheelOf;

namespace
{

// Counts list openings instead of putting a menu on the desktop.
struct ProbeCombo : ComboSlider
{
    ProbeCombo()
    {
        addItemList ({ "A", "B", "C" }, 1);
        setBounds (0, 0, 120, 24);
        setSelectedItemIndex (1, juce::dontSendNotification);
    }

    void showPopup() override
    {
        ++openings;
        hidePopup();
    }

    // A press and release at (x, y), with the list opening run.
    void click (juce::ModifierKeys mods = hvntest::leftButton)
    {
        mouseDown (mouseAt (*this, 20.0f, 10.0f, mods));
        mouseUp (mouseAt (*this, 20.0f, 10.0f, mods));
        hvntest::deliverPosted();
    }

    // The wheel as the text label passes it up.
    void wheel (const juce::MouseWheelDetails& w)
    {
        auto* label = getChildComponent (0);
        mouseWheelMove (mouseAt (*this, 20.0f, 10.0f, {}, label != nullptr ? label : &child), w);
        hvntest::deliverPosted();
    }

    juce::Component child;
    int openings = 0;
};

struct ChangeCount : juce::ComboBox::Listener
{
    int changes = 0;
    void comboBoxChanged (juce::ComboBox*) override { ++changes; }
};

TEST (ComboSlider, ConstructionDefaults)
{
    ComboSlider combo;
    EXPECT_EQ (combo.getName(), juce::String());
    EXPECT_TRUE (combo.dragStepping);
    EXPECT_TRUE (combo.ignoreOwnWheelEvents);
    EXPECT_EQ (combo.getDefaultIndex(), 0);
    EXPECT_FALSE ((combo.getCachedComponentImage() != nullptr));
    EXPECT_TRUE (combo.isPaintingUnclipped());
}

TEST (ComboSlider, WheelStepsOneItemPerNotchUpTowardsTheFirst)
{
    struct Case
    {
        int start;
        juce::MouseWheelDetails wheel;
        int expected;
    };
    const Case cases[] = {
        { 1, wheelOf (1.0f), 0 },
        { 0, wheelOf (1.0f), 0 },
        { 2, wheelOf (-1.0f), 2 },
        { 1, wheelOf (-0.1f), 2 },
        { 1, wheelOf (1.0f, true), 1 },         // trackpad: nothing
        { 1, wheelOf (1.0f, false, true), 2 },  // reversed wheel
        { -1, wheelOf (-1.0f), 0 },             // nothing selected: down selects the first
        { -1, wheelOf (1.0f), -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " by " + juce::String (c.wheel.deltaY));
        ProbeCombo combo;
        combo.setSelectedItemIndex (c.start, juce::dontSendNotification);
        combo.wheel (c.wheel);
        EXPECT_EQ (combo.getSelectedItemIndex(), c.expected);
    }
}

TEST (ComboSlider, TakesOnlyWheelEventsPassedUpFromAChild)
{
    ProbeCombo combo;
    ChangeCount count;
    combo.addListener (&count);

    // Its own event (the copy it hears as the label's mouse listener) does nothing.
    combo.mouseWheelMove (mouseAt (combo, 20.0f, 10.0f), wheelOf (1.0f));
    hvntest::deliverPosted();
    EXPECT_EQ (combo.getSelectedItemIndex(), 1);
    EXPECT_EQ (count.changes, 0);

    combo.wheel (wheelOf (1.0f));
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);
    EXPECT_EQ (count.changes, 1); // notified, after the fact

    combo.ignoreOwnWheelEvents = false;
    combo.mouseWheelMove (mouseAt (combo, 20.0f, 10.0f), wheelOf (-1.0f));
    hvntest::deliverPosted();
    EXPECT_EQ (combo.getSelectedItemIndex(), 1);

    combo.setEnabled (false);
    combo.wheel (wheelOf (-1.0f));
    EXPECT_EQ (combo.getSelectedItemIndex(), 1);
    combo.removeListener (&count);
}

TEST (ComboSlider, OpensOnReleaseNotOnPress)
{
    ProbeCombo combo;
    combo.mouseDown (mouseAt (combo, 20.0f, 10.0f, hvntest::leftButton));
    hvntest::deliverPosted();
    EXPECT_EQ (combo.openings, 0);

    combo.mouseUp (mouseAt (combo, 20.0f, 10.0f, hvntest::leftButton));
    hvntest::deliverPosted();
    EXPECT_EQ (combo.openings, 1);
    EXPECT_TRUE (combo.wasPopupOpenedByClick());

    // The release of the click that closed the list (its press went to the list) does not
    // open it again; the next whole click does.
    combo.mouseUp (mouseAt (combo, 20.0f, 10.0f, hvntest::leftButton));
    hvntest::deliverPosted();
    EXPECT_EQ (combo.openings, 1);
    combo.click();
    EXPECT_EQ (combo.openings, 2);

    // Leaving the box forgets the opening click.
    combo.mouseExit (mouseAt (combo, 200.0f, 10.0f));
    EXPECT_FALSE (combo.wasPopupOpenedByClick());

    combo.setEnabled (false);
    combo.click();
    EXPECT_EQ (combo.openings, 2);
}

TEST (ComboSlider, AltClickSelectsTheDefaultItemWithoutOpening)
{
    ProbeCombo combo;
    ChangeCount count;
    combo.addListener (&count);
    combo.setSelectedItemIndex (2, juce::dontSendNotification);
    combo.click (hvntest::altLeft);
    EXPECT_EQ (combo.getSelectedItemIndex(), 0);
    EXPECT_EQ (count.changes, 1);
    EXPECT_EQ (combo.openings, 0);

    // The flag lasts one click only.
    combo.click();
    EXPECT_EQ (combo.openings, 1);
    combo.removeListener (&count);
}

TEST (ComboSlider, VerticalDragSteps)
{
    struct Case
    {
        bool dragStepping;
        int start;
        std::vector<float> dragYs;
        int expected;
        int openings;
    };
    const Case cases[] = {
        { true, 1, { 10.0f + 60.0f }, 2, 0 },         // 60 px down: next item, no list
        { true, 1, { 10.0f + 30.0f }, 1, 1 },         // 30 px: no step, the release opens
        { true, 1, { 10.0f - 51.0f }, 0, 0 },         // exactly 51 up: previous
        { true, 1, { 10.0f - 50.0f }, 1, 1 },
        { true, 0, { 61.0f, 112.0f }, 2, 0 },         // two steps, each from the last step
        { true, 0, { 61.0f, 111.0f }, 1, 0 },
        { true, 2, { 80.0f }, 2, 1 },                 // past the last item: nothing to step to
        { false, 1, { 80.0f }, 1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " stepping " + juce::String ((int) c.dragStepping));
        ProbeCombo combo;
        combo.dragStepping = c.dragStepping;
        combo.setSelectedItemIndex (c.start, juce::dontSendNotification);
        combo.mouseDown (mouseAt (combo, 20.0f, 10.0f, hvntest::leftButton));
        float y = 10.0f;
        for (const float dragY : c.dragYs)
        {
            y = dragY;
            combo.mouseDrag (mouseAt (combo, 20.0f, y, hvntest::leftButton));
        }
        combo.mouseUp (mouseAt (combo, 20.0f, y, hvntest::leftButton));
        hvntest::deliverPosted();
        EXPECT_EQ (combo.getSelectedItemIndex(), c.expected);
        EXPECT_EQ (combo.openings, c.openings);
    }
}

} // namespace
