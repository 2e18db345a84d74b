/*
 * Text editor whose focusGained passes to juce::TextEditor::focusLost, so gaining and losing focus
 * run one handling.
 */
#include "framework/editor/BetterTextEditor.h"

BetterTextEditor::BetterTextEditor (const juce::String& componentName) : juce::TextEditor (componentName) {}

BetterTextEditor::~BetterTextEditor() = default;

void BetterTextEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}

void BetterTextEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}
