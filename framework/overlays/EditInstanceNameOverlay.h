#pragma once

#include "framework/editor/BetterTextEditor.h"
#include "framework/overlays/AbstractOverlay.h"

class HalvornAudioProcessor;

// Renames this plug-in instance. OK is enabled only for a name that, trimmed, is not empty and
// that no live instance carries; the dialog renames the instance itself through the processor,
// then reports "editInstanceNamerOverlay_rename" and asks to be closed.
class EditInstanceNameOverlay : public WindowOverlay,
                                public juce::ChangeListener,
                                public juce::TextEditor::Listener
{
public:
    EditInstanceNameOverlay (const juce::String& title, HalvornAudioProcessor* processor);
    ~EditInstanceNameOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void setScale (float s) override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // Renames (trimmed, not made unique), then the action, then the change message.
    void commitRename();

    BetterTextEditor nameEditor;
    juce::TextButton okButton { "Rename Instance" };
    juce::TextButton cancelButton { "Cancel" };

private:
    HalvornAudioProcessor* processor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditInstanceNameOverlay)
};
