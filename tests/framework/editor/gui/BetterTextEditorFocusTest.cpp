/*
 * Checks that BetterTextEditor, unlike a plain juce::TextEditor, selects nothing when it gains
 * keyboard focus even with select-all-on-focus asked for, and that its listeners hear a focus-lost
 * report both on gaining focus and on losing it. The fields live in a real desktop window so that
 * grabKeyboardFocus actually moves the focus.
 */
#include "framework/editor/BetterTextEditor.h"

#include "../WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{

// Counts focus-lost reports; it is registered only on the first field.
struct FocusLossCount : juce::TextEditor::Listener
{
    int losses = 0;
    void textEditorFocusLost (juce::TextEditor&) override { ++losses; }
};

// Two name fields in a window on the desktop, the first asking for select-all on focus.
struct TwoFields : juce::Component
{
    TwoFields()
    {
        for (auto* field : { &name, &other })
        {
            field->setWantsKeyboardFocus (true);
            addAndMakeVisible (*field);
        }
        name.setSelectAllWhenFocused (true);
        name.setText ("Bright Mix", false);
        other.setText ("Dark Mix", false);
        name.setBounds (10, 10, 200, 24);
        other.setBounds (10, 40, 200, 24);
        setSize (220, 80);
        // Putting the window on the desktop is what lets the fields hold real keyboard focus.
        addToDesktop (0);
        setVisible (true);
        name.addListener (&nameLosses);
    }

    ~TwoFields() override { name.removeListener (&nameLosses); }

    BetterTextEditor name { "name" };
    BetterTextEditor other { "other" };
    FocusLossCount nameLosses;
};

TEST (BetterTextEditorFocus, FocusSelectsNothingAndBothChangesReportALoss)
{
    TwoFields fields;
    // Runs the messages posted by going onto the desktop before any focus is grabbed.
    hvntest::deliverPosted();

    fields.name.grabKeyboardFocus();
    hvntest::deliverPosted();
    ASSERT_TRUE (fields.name.hasKeyboardFocus (false));
    EXPECT_TRUE (fields.name.getHighlightedRegion().isEmpty());
    // The test expects one report already here, after the field has gained focus.
    EXPECT_EQ (fields.nameLosses.losses, 1);

    fields.other.grabKeyboardFocus();
    hvntest::deliverPosted();
    ASSERT_TRUE (fields.other.hasKeyboardFocus (false));
    // The second report comes when focus moves to the other field.
    EXPECT_EQ (fields.nameLosses.losses, 2);

    // A plain text editor would have selected its whole text on the same focus change.
    juce::TextEditor plain;
    plain.setSelectAllWhenFocused (true);
    plain.setText ("Bright Mix", false);
    plain.setBounds (10, 70, 200, 24);
    // The plain editor joins the same window so it can take focus there too.
    fields.addAndMakeVisible (plain);
    plain.grabKeyboardFocus();
    hvntest::deliverPosted();
    EXPECT_FALSE (plain.getHighlightedRegion().isEmpty());
    fields.removeChildComponent (&plain);
}

} // namespace
