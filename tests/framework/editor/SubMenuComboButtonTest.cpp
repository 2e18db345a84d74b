/*
 * Tests SubMenuComboButton's step listeners, its wheel handling and its press handling, feeding
 * events straight to the handlers with the hvntest helpers. StepLog writes each step as "name
 * delta" into a shared StringArray, so the order of the lines is the order of the calls. Its
 * onStep hook lets a test act from inside a call, such as removing a listener or deleting the
 * button. The last test compares the button with a plain TextButton to show how their presses
 * differ.
 */
#include "framework/editor/SubMenuComboButton.h"

#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <functional>

using hvntest::mouseAt;
using hvntest::wheelOf;

namespace
{

// The sink is held by reference and must outlive the listener. Several StepLogs that share one
// sink interleave their lines in call order.
struct StepLog : SubMenuComboButton::Listener
{
    StepLog (juce::String nameIn, juce::StringArray& sinkIn) : name (std::move (nameIn)), sink (sinkIn) {}

    void subMenuComboButtonStepped (SubMenuComboButton*, int delta) override
    {
        sink.add (name + " " + juce::String (delta));
        if (onStep)
            onStep();
    }

    juce::String name;
    juce::StringArray& sink;
    // Runs after the line is recorded, so a test that changes the button mid-call still sees this
    // call logged.
    std::function<void()> onStep;
};

TEST (SubMenuComboButton, WheelNotchesReachListenersLastAddedFirst)
{
    struct Case
    {
        juce::MouseWheelDetails wheel;
        juce::StringArray expected;
    };
    // A move of -1 gives +1 and a move of 0.5 gives -1, so each move is expected to become one
    // step of opposite sign, whatever its size. With the third argument set the sign is kept, with
    // the second argument set nothing is reported, and a zero move reports nothing.
    const Case cases[] = {
        { wheelOf (-1.0f), { "second 1", "first 1" } },
        { wheelOf (0.5f), { "second -1", "first -1" } },
        { wheelOf (-1.0f, false, true), { "second -1", "first -1" } },
        { wheelOf (-1.0f, true), {} },
        { wheelOf (0.0f), {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.wheel.deltaY));
        juce::StringArray calls;
        StepLog first ("first", calls), second ("second", calls);
        SubMenuComboButton button;
        button.addListener (&first);
        button.addListener (&second);
        button.addListener (&first); // already there: stays one entry
        EXPECT_EQ (button.getNumListeners(), 2);
        button.mouseWheelMove (mouseAt (button, 5.0f, 5.0f), c.wheel);
        EXPECT_EQ (calls, c.expected);
        button.removeListener (&first);
        button.removeListener (&second);
    }
}

// second was added last and so runs first, and it removes first from inside its call. A log of one
// line shows that the removal takes effect within the same round of calls.
TEST (SubMenuComboButton, ListenerRemovedDuringTheCallsIsNotCalled)
{
    juce::StringArray calls;
    StepLog first ("first", calls), second ("second", calls);
    SubMenuComboButton button;
    button.addListener (&first);
    button.addListener (&second);
    second.onStep = [&] { button.removeListener (&first); };
    button.mouseWheelMove (mouseAt (button, 5.0f, 5.0f), wheelOf (-1.0f));
    EXPECT_EQ (calls, juce::StringArray ({ "second 1" }));
    button.removeListener (&second);
}

// second deletes the button from inside its callback, and only "second 1" may appear, so no
// listener is called after that. raw keeps the pointer used for the call, because the unique_ptr
// is reset during it.
TEST (SubMenuComboButton, ListenerThatDeletesTheButtonEndsTheCalls)
{
    juce::StringArray calls;
    StepLog first ("first", calls), second ("second", calls);
    auto button = std::make_unique<SubMenuComboButton>();
    button->addListener (&first);
    button->addListener (&second);
    second.onStep = [&] { button.reset(); };
    auto* raw = button.get();
    raw->mouseWheelMove (mouseAt (*raw, 5.0f, 5.0f), wheelOf (-1.0f));
    EXPECT_EQ (calls, juce::StringArray ({ "second 1" }));
}

// The button's own flag stays on, but JUCE's isEnabled also checks the parents, so disabling the
// parent disables the button and its wheel move must report nothing.
TEST (SubMenuComboButton, DisabledButtonReportsNoSteps)
{
    juce::StringArray calls;
    StepLog only ("only", calls);
    juce::Component parent;
    SubMenuComboButton button;
    parent.addAndMakeVisible (button);
    button.addListener (&only);
    parent.setEnabled (false);
    button.mouseWheelMove (mouseAt (button, 5.0f, 5.0f), wheelOf (-1.0f));
    EXPECT_TRUE (calls.isEmpty());
    button.removeListener (&only);
}

// Presses at (10, 10) inside an 80x20 button, drags to (300, 90) far outside it, releases there,
// and returns how many onClick calls came.
TEST (SubMenuComboButton, APressDraggedOffTheButtonStillClicks)
{
    const auto pressDragRelease = [] (juce::Button& button)
    {
        int clicks = 0;
        button.onClick = [&clicks] { ++clicks; };
        button.setBounds (0, 0, 80, 20);
        button.setVisible (true);
        // Through the component interface, where the mouse handlers are public.
        juce::Component& c = button;
        c.mouseDown (mouseAt (button, 10.0f, 10.0f, hvntest::leftButton));
        c.mouseDrag (mouseAt (button, 300.0f, 90.0f, hvntest::leftButton));
        c.mouseUp (mouseAt (button, 300.0f, 90.0f, hvntest::leftButton));
        return clicks;
    };

    SubMenuComboButton button;
    // The button is expected to start with empty text.
    EXPECT_EQ (button.getButtonText(), juce::String());
    EXPECT_EQ (pressDragRelease (button), 1);
    // The last drag point is expected to be kept in the button's own coordinates; here that is the
    // release point.
    EXPECT_EQ (button.getLastDragPosition(), juce::Point<int> (300, 90));

    // A plain button drops the press when the pointer leaves it.
    juce::TextButton plain;
    EXPECT_EQ (pressDragRelease (plain), 0);
}

} // namespace
