#pragma once

#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"
#include "framework/editor/BetterTextEditor.h"
#include "framework/overlays/AbstractOverlay.h"

// Shows the plug-in state as a one-line XML code that can be copied or mailed, with an optional
// preset name inserted as the code's first attribute. It sends no action and changes no state;
// it closes only through the dialog window's close button.
class SharePresetOverlay : public WindowOverlay,
                           public juce::TextEditor::Listener
{
public:
    SharePresetOverlay();
    ~SharePresetOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void setScale (float s) override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}

    // The code with the name editor's text applied; reads codeText, changes nothing.
    juce::String applySharePresetName() const;

    LfTextEditor codeEditorLookAndFeel;
    juce::TextButton copyButton { "Copy to Clipboard" };
    juce::TextButton emailButton { "Share via e-mail" };
    juce::TextEditor codeEditor;
    BetterTextEditor nameEditor;
    // The code as last built; the editor shell sets it to the state code after construction.
    juce::String codeText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharePresetOverlay)
};
