/*
 * Dialogs for naming a new or overwritten user preset, plus a family of yes/cancel or OK-only
 * preset confirmations whose differences come from a constant Style table. The name dialogs never
 * touch presets themselves: OK or Return goes through accept(), which keeps the trimmed name in
 * presetName, sends actionPrefix + "add" as an action message and then a change message that asks
 * the owner to close the overlay. While the user types, the OK button is enabled or disabled by
 * the shared hvn name rules, with ParamController answering whether a name already exists. The
 * confirmations send their Style's action, if any, and then the same close request.
 */
#include "framework/overlays/PresetOverlays.h"

#include "framework/core/ParamController.h"
#include "framework/core/TypefaceCache.h"
#include "framework/overlays/NameRules.h"

namespace
{
// Forwards to scaledPixels so the many layout expressions below stay short; every size and
// position in this file goes through it.
int px (int n, float s) noexcept
{
    return scaledPixels (n, s);
}
} // namespace

//==============================================================================
AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& titleIn, ParamController* controller)
    : WindowOverlay (titleIn), paramController (controller)
{
    // Typing is limited by the shared name rules, so a name entered here stays within the same
    // length and character set the rest of the framework uses.
    nameEditor.setInputRestrictions (hvn::maxTypedNameLength, hvn::typedNameCharacters);
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.addListener (this);
    // Each look-and-feel set here is cleared again in the destructor.
    nameEditor.setLookAndFeel (&overlayLookAndFeel);
    addAndMakeVisible (nameEditor);

    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        button->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (button);
    }

    // Sized for the scale at construction; setScale resizes again whenever the scale changes.
    setSize (px (360, scale), px (140, scale));
}

AddUserPresetOverlay::~AddUserPresetOverlay()
{
    // Clears the look-and-feel of every child, including any the base class added, so no child
    // still points at overlayLookAndFeel once the overlay's members are destroyed.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

void AddUserPresetOverlay::paint (juce::Graphics& g)
{
    paintPanel (g);
    // The body text starts 30 scaled pixels below contentY and wraps 30 scaled pixels short of the
    // right edge; the label sits lower, level with the name editor.
    drawBodyText (g, bodyText, contentX, contentY + px (30, scale), getWidth() - px (30, scale),
                  juce::Colour (0xff000000u));
    drawShadowedText (g, "New preset name:", contentX, contentY + px (67, scale), px (110, scale), px (21, scale),
                      14.0f * scale, false, juce::Justification::centredLeft, true, juce::Colour (0xff000000u));
}

void AddUserPresetOverlay::resized()
{
    WindowOverlay::resized();

    const auto s = scale;
    const auto right = getWidth();

    // The editor is right-aligned, two scaled pixels inside the margin, at the height of the "New
    // preset name:" label painted in paint().
    nameEditor.setBounds (right - margin - px (232, s), px (66, s), px (230, s), px (20, s));
    // OK is 120 wide with its top px(13) + px(25) above the bottom edge; Cancel is then placed 2
    // scaled pixels to its left and shares its top.
    okButton.setBounds (right - margin - px (120, s), getHeight() - px (13, s) - px (25, s), px (120, s), px (26, s));
    cancelButton.setBounds (okButton.getX() - px (2, s) - px (80, s), okButton.getY(), px (80, s), px (26, s));
    // The buttons read their text scale from the look-and-feel, so it has to follow every layout
    // pass.
    overlayLookAndFeel.scale = s;
    // A name put in before the dialog was scaled takes the scaled font too; left in the
    // unscaled font it sat clipped at the bottom of the taller editor.
    nameEditor.applyFontToAllText (getRegularFont (14.0f * s), true);
}

void AddUserPresetOverlay::buttonClicked (juce::Button* button)
{
    // Cancel only asks to be closed: no action message is sent, so presetName keeps whatever it
    // held before.
    if (button == &cancelButton)
        sendChangeMessage();
    else if (button == &okButton)
        accept();
}

void AddUserPresetOverlay::setScale (float s)
{
    WindowOverlay::setScale (s);
    // JUCE calls resized() when the size really changes, so the layout follows the new scale
    // through this call.
    setSize (px (360, s), px (140, s));
}

void AddUserPresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    // The predicate captures the controller pointer rather than this; with no controller it
    // answers false for every name, so no name counts as taken.
    auto* controller = paramController;
    // OK is enabled only while hvn::newPresetNameAcceptable accepts the raw editor text given this
    // exists-test; the check runs on each edit.
    okButton.setEnabled (hvn::newPresetNameAcceptable (nameEditor.getText(), [controller] (const juce::String& name)
    {
        return controller != nullptr && controller->presetNameExists (name);
    }));
}

void AddUserPresetOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return applies no name test; the editor shell decides what a duplicate does.
    accept();
}

void AddUserPresetOverlay::accept()
{
    // Trimming makes "  Bass " and "Bass" the same name; text made only of spaces becomes empty
    // and is turned away below.
    const auto name = nameEditor.getText().trim();

    if (name.isEmpty())
        return;

    presetName = name;
    // presetName is set before the action goes out, so the handler for "addUserPresetOverlay_add"
    // (or the overwrite prefix) can read it; the change message that follows is the close request.
    sendActionMessage (actionPrefix + "add");
    sendChangeMessage();
}

//==============================================================================
OverwriteUserPresetOverlay::OverwriteUserPresetOverlay (const juce::String& titleIn, ParamController* controller)
    : AddUserPresetOverlay (titleIn, controller)
{
    // Rewriting the prefix makes the inherited accept() report "overwriteUserPresetOverlay_add"
    // instead of "addUserPresetOverlay_add".
    actionPrefix = "overwriteUserPresetOverlay_";
    bodyText = "You are about to overwrite the user preset.";
    okButton.setButtonText ("Overwrite preset");
    // The same 360 by 140 base size as the add dialog, recomputed here at the current scale.
    setSize (px (360, scale), px (140, scale));

    // With no controller the editor starts empty; the false argument sends no text-change message,
    // so the OK button keeps its enabled state until the first edit.
    presetName = controller != nullptr ? controller->getCurrentPresetName() : juce::String();
    nameEditor.setText (presetName, false);
}

void OverwriteUserPresetOverlay::paint (juce::Graphics& g)
{
    AddUserPresetOverlay::paint (g);
}

void OverwriteUserPresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    auto* controller = paramController;
    // The current name is passed along so the unchanged name passes even though a preset with that
    // name exists.
    const auto current = controller != nullptr ? controller->getCurrentPresetName() : juce::String();
    okButton.setEnabled (hvn::overwritePresetNameAcceptable (nameEditor.getText(), current,
                                                             [controller] (const juce::String& name)
    {
        return controller != nullptr && controller->presetNameExists (name);
    }));
}

//==============================================================================
PresetConfirmOverlay::PresetConfirmOverlay (const juce::String& titleIn, const Style& styleIn)
    : WindowOverlay (titleIn), okButton (styleIn.okCaption), style (styleIn)
{
    // Only the OK-only layout goes without Cancel; cancelButton then stays null, and the loop
    // below, resized and the destructor all check for that.
    if (style.layout != Layout::okOnly)
        cancelButton = std::make_unique<juce::TextButton> ("Cancel");

    // The initializer list can contain a null Cancel pointer, which the check below skips.
    for (auto* button : { &okButton, cancelButton.get() })
    {
        if (button == nullptr)
            continue;

        button->addListener (this);
        button->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (button);
    }

    // Construction uses the constructed sizes, while setScale uses the scaled ones; for the
    // overwrite-default style that is 360 wide at first and 330 after the first setScale.
    setSize (px (style.constructedWidth, scale), px (style.constructedHeight, scale));
}

PresetConfirmOverlay::~PresetConfirmOverlay()
{
    okButton.setLookAndFeel (nullptr);

    if (cancelButton != nullptr)
        cancelButton->setLookAndFeel (nullptr);
}

int PresetConfirmOverlay::bodyBaseline() const noexcept
{
    // With fixedBaseline the offset stays 30 plain pixels at any scale; otherwise it grows with
    // the scale like everything else.
    return contentY + (style.fixedBaseline ? 30 : px (30, scale));
}

int PresetConfirmOverlay::bodyMaxWidth() const noexcept
{
    // Either wrap at the panel's contentWidth or 30 scaled pixels short of the overlay's right
    // edge, as the Style chooses.
    return style.contentWidthBody ? contentWidth : getWidth() - px (30, scale);
}

void PresetConfirmOverlay::paint (juce::Graphics& g)
{
    paintPanel (g);
    drawBodyText (g, getBodyText(), contentX, bodyBaseline(), bodyMaxWidth(), juce::Colour (0xff000000u));
}

void PresetConfirmOverlay::resized()
{
    WindowOverlay::resized();

    const auto s = scale;
    const auto right = getWidth();
    const auto bottom = getHeight();

    // Only OK's bounds depend on the layout; the OK-only layout uses a shorter 22-pixel button.
    switch (style.layout)
    {
        case Layout::okLeftOfRightEdge:
            okButton.setBounds (right - margin - px (120, s), bottom - px (13, s) - px (25, s), px (120, s), px (26, s));
            break;
        case Layout::okAtBottomRight:
            okButton.setBounds (right - margin - px (105, s), bottom - margin - px (23, s), px (110, s), px (26, s));
            break;
        case Layout::okOnly:
            okButton.setBounds (right - margin - px (80, s), bottom - margin - px (22, s), px (80, s), px (22, s));
            break;
    }

    // Cancel is 80 wide, 2 scaled pixels to the left of OK and level with its top, whichever
    // layout placed OK.
    if (cancelButton != nullptr)
        cancelButton->setBounds (okButton.getX() - px (2, s) - px (80, s), okButton.getY(), px (80, s), px (26, s));

    overlayLookAndFeel.scale = s;
}

void PresetConfirmOverlay::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // A null action, as in the cannot-create style, makes OK a plain close.
        if (style.action != nullptr)
            sendActionMessage (style.action);

        sendChangeMessage();
    }
    else if (button != nullptr && button == cancelButton.get())
    {
        sendChangeMessage();
    }
}

void PresetConfirmOverlay::setScale (float s)
{
    WindowOverlay::setScale (s);
    // After a scale change the scaled sizes apply, which may differ from the constructed ones.
    setSize (px (style.scaledWidth, s), px (style.scaledHeight, s));
}

//==============================================================================
namespace
{
using Layout = PresetConfirmOverlay::Layout;

// Fields in order: OK caption, action, constructed width and height, scaled width and height,
// layout, fixedBaseline, contentWidthBody. Overlays keep only a reference to their Style, which
// these namespace-scope constants outlive.
const PresetConfirmOverlay::Style overwriteDefaultStyle { "Yes, overwrite", "overwriteDefaultPresetOverlay_overwrite",
                                                          360, 140, 330, 140, Layout::okLeftOfRightEdge, false, true };
const PresetConfirmOverlay::Style deleteUserStyle { "Yes, Delete", "deleteUserPresetOverlay_delete",
                                                    320, 110, 320, 110, Layout::okAtBottomRight, true, false };
const PresetConfirmOverlay::Style revertDefaultStyle { "Yes, Delete", "revertDefaultPresetOverlay_revert",
                                                       360, 140, 360, 140, Layout::okAtBottomRight, false, false };
// No action and no Cancel button: this overlay only informs and closes.
const PresetConfirmOverlay::Style cannotCreateStyle { "Ok", nullptr,
                                                      320, 110, 320, 110, Layout::okOnly, false, false };
} // namespace

OverwriteDefaultPresetOverlay::OverwriteDefaultPresetOverlay (const juce::String& titleIn)
    : PresetConfirmOverlay (titleIn, overwriteDefaultStyle)
{
}

juce::String OverwriteDefaultPresetOverlay::getBodyText() const
{
    // "present" is the text as the product has always shown it.
    return "You are about to overwrite the default preset. Are you sure?\n"
           "(the default present can be reset to factory any time).";
}

DeleteUserPresetOverlay::DeleteUserPresetOverlay (const juce::String& titleIn)
    : PresetConfirmOverlay (titleIn, deleteUserStyle)
{
}

juce::String DeleteUserPresetOverlay::getBodyText() const
{
    // Built when painting, so a presetName assigned after construction still shows up in the text.
    return "You are about to delete \"" + presetName + "\", are you sure?";
}

RevertDefaultPresetOverlay::RevertDefaultPresetOverlay (const juce::String& titleIn)
    : PresetConfirmOverlay (titleIn, revertDefaultStyle)
{
}

juce::String RevertDefaultPresetOverlay::getBodyText() const
{
    return "You are about to revert your default preset back to the factory setting, are you sure?";
}

CannotCreatePresetOverlay::CannotCreatePresetOverlay (const juce::String& titleIn)
    : PresetConfirmOverlay (titleIn, cannotCreateStyle)
{
}

juce::String CannotCreatePresetOverlay::getBodyText() const
{
    return "All available preset slots are already in use. You'll have to delete at least one preset "
           "before creating a new one.";
}
