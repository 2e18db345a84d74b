#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The text field of the name dialogs. Gaining focus runs the focus-loss handling, so the field
// never selects its whole text on focus and its listeners hear a focus loss on both changes.
class BetterTextEditor : public juce::TextEditor
{
public:
    explicit BetterTextEditor (const juce::String& componentName = {});
    ~BetterTextEditor() override;

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BetterTextEditor)
};
