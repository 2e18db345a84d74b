/*
 * Checks that a BetterTextEditor given focus by the Tab key runs the same handling as a real focus
 * loss: no text stays highlighted even with select-all set, and its listeners hear a focus loss.
 */
#include "framework/editor/BetterTextEditor.h"

#include "WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{

struct FocusLossCount : juce::TextEditor::Listener
{
    int losses = 0;
    void textEditorFocusLost (juce::TextEditor&) override { ++losses; }
};

TEST (BetterTextEditor, GainingFocusRunsTheFocusLossHandling)
{
    BetterTextEditor editor ("presetName");
    EXPECT_EQ (editor.getName(), "presetName");
    editor.setSelectAllWhenFocused (true);
    editor.setText ("My preset", false);
    editor.setBounds (0, 0, 200, 24);
    FocusLossCount count;
    editor.addListener (&count);

    editor.focusGained (juce::Component::focusChangedByTabKey);
    // Focus handling may be posted to the message queue, so it is delivered before each check.
    hvntest::deliverPosted();
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
    EXPECT_EQ (count.losses, 1);

    editor.focusLost (juce::Component::focusChangedByMouseClick);
    hvntest::deliverPosted();
    EXPECT_EQ (count.losses, 2);
    editor.removeListener (&count);
}

} // namespace
