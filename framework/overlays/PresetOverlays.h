#pragma once

#include "framework/editor/BetterTextEditor.h"
#include "framework/overlays/AbstractOverlay.h"

class ParamController;

//==============================================================================
// Asks for the name of a new user preset. It changes no preset: it keeps the accepted name in
// presetName and reports "addUserPresetOverlay_add"; the editor shell stores the preset.
class AddUserPresetOverlay : public WindowOverlay,
                             public juce::ChangeListener,
                             public juce::TextEditor::Listener
{
public:
    AddUserPresetOverlay (const juce::String& title, ParamController* paramController);
    ~AddUserPresetOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void setScale (float s) override;

    virtual void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    BetterTextEditor nameEditor { "presetNameEditor" };
    juce::TextButton okButton { "Create preset" };
    juce::TextButton cancelButton { "Cancel" };
    // The accepted name, trimmed; the editor shell reads it while handling the action.
    juce::String presetName;

protected:
    // OK and Return: keep the trimmed name, report it, ask to be closed. An empty trimmed
    // name does nothing, so no preset named "" is ever stored.
    void accept();

    juce::String actionPrefix { "addUserPresetOverlay_" };
    ParamController* paramController = nullptr;
    juce::String bodyText { "You are about to create a new global user preset." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddUserPresetOverlay)
};

// Asks under which name the selected user preset is overwritten; a changed name renames it.
// Starts with the current preset's name, and that name passes the test unchanged.
class OverwriteUserPresetOverlay : public AddUserPresetOverlay
{
public:
    OverwriteUserPresetOverlay (const juce::String& title, ParamController* paramController);

    void paint (juce::Graphics&) override;
    void textEditorTextChanged (juce::TextEditor&) override;
};

//==============================================================================
// The preset confirmations: one family that differs only in texts, sizes, button layout and
// action (see PresetConfirmOverlay::Style).
class PresetConfirmOverlay : public WindowOverlay
{
public:
    enum class Layout
    {
        okLeftOfRightEdge,       // A: OK 120 wide above the bottom margin, Cancel left of it
        okAtBottomRight,         // B: OK 110 wide in the bottom-right corner, Cancel left of it
        okOnly                   // C: one 80-wide OK in the bottom-right corner
    };

    struct Style
    {
        const char* okCaption;
        const char* action;        // nullptr: OK only closes
        int constructedWidth, constructedHeight;  // half-pixel units n of int((n + 0.5) x s)
        int scaledWidth, scaledHeight;
        Layout layout;
        bool fixedBaseline;        // the first baseline 30 pixels down at every scale
        bool contentWidthBody;     // wrap the body at contentWidth, not width - 30
    };

    PresetConfirmOverlay (const juce::String& title, const Style& style);
    ~PresetConfirmOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void setScale (float s) override;

    virtual juce::String getBodyText() const = 0;

    juce::TextButton okButton;
    std::unique_ptr<juce::TextButton> cancelButton;

    // Where the body text starts and wraps, for the painter and the tests.
    int bodyBaseline() const noexcept;
    int bodyMaxWidth() const noexcept;

private:
    const Style& style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetConfirmOverlay)
};

class OverwriteDefaultPresetOverlay : public PresetConfirmOverlay,
                                      public juce::ChangeListener
{
public:
    explicit OverwriteDefaultPresetOverlay (const juce::String& title);
    juce::String getBodyText() const override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
};

class DeleteUserPresetOverlay : public PresetConfirmOverlay
{
public:
    explicit DeleteUserPresetOverlay (const juce::String& title);
    juce::String getBodyText() const override;

    // The preset the question names; the editor shell sets it right after construction.
    juce::String presetName;
};

class RevertDefaultPresetOverlay : public PresetConfirmOverlay
{
public:
    explicit RevertDefaultPresetOverlay (const juce::String& title);
    juce::String getBodyText() const override;
};

class CannotCreatePresetOverlay : public PresetConfirmOverlay
{
public:
    explicit CannotCreatePresetOverlay (const juce::String& title);
    juce::String getBodyText() const override;
};
