/*
 * Dialog for renaming the plug-in instance. The constructor fills the name editor with the current
 * name, and the change notification that follows sets OK's enabled state through
 * textEditorTextChanged. resized lays the editor and buttons out from the right edge at the
 * current scale. Cancel only sends the change message. OK with a non-blank name and Return both go
 * through commitRename, which writes the trimmed name to the processor before notifying listeners.
 */
#include "framework/overlays/EditInstanceNameOverlay.h"

#include "framework/core/HalvornAudioProcessor.h"
#include "framework/core/TypefaceCache.h"
#include "framework/overlays/NameRules.h"

namespace
{
int px (int n, float s) noexcept
{
    return scaledPixels (n, s);
}
} // namespace

EditInstanceNameOverlay::EditInstanceNameOverlay (const juce::String& titleIn, HalvornAudioProcessor* processorIn)
    : WindowOverlay (titleIn), processor (processorIn)
{
    nameEditor.setInputRestrictions (hvn::maxTypedNameLength, hvn::typedNameCharacters);
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.addListener (this);
    nameEditor.setLookAndFeel (&overlayLookAndFeel);

    // The name test runs once, asynchronously, after this notification; the current name
    // itself disables OK.
    if (processor != nullptr)
        nameEditor.setText (processor->getInstanceName(), true);

    addAndMakeVisible (nameEditor);

    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        button->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (button);
    }

    // The starting size follows the scale the base class already holds; setScale resizes again
    // later.
    setSize (px (360, scale), px (140, scale));
}

EditInstanceNameOverlay::~EditInstanceNameOverlay()
{
    // Detaches every child from its look-and-feel so that none still points at it while this
    // object is torn down.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

void EditInstanceNameOverlay::paint (juce::Graphics& g)
{
    paintPanel (g);
    drawBodyText (g, "Rename this specific plugin instance.", contentX, contentY + px (30, scale),
                  getWidth() - px (30, scale), juce::Colour (0xff000000u));
    drawShadowedText (g, "Instance name:", contentX, contentY + px (67, scale), px (110, scale), px (21, scale),
                      14.0f * scale, false, juce::Justification::centredLeft, true, juce::Colour (0xff000000u));
}

void EditInstanceNameOverlay::resized()
{
    WindowOverlay::resized();

    const auto s = scale;
    const auto right = getWidth();

    // The right edge minus the margin anchors both the editor and OK. Cancel is placed 2 scaled
    // units left of OK using OK's new bounds, so OK must be placed first.
    nameEditor.setBounds (right - margin - px (232, s), px (66, s), px (230, s), px (20, s));
    okButton.setBounds (right - margin - px (120, s), getHeight() - px (13, s) - px (25, s), px (120, s), px (26, s));
    cancelButton.setBounds (okButton.getX() - px (2, s) - px (80, s), okButton.getY(), px (80, s), px (26, s));
    // The buttons' look-and-feel then draws at the same scale as the layout.
    overlayLookAndFeel.scale = s;
    // A name put in before the dialog was scaled takes the scaled font too; left in the
    // unscaled font it sat clipped at the bottom of the taller editor.
    nameEditor.applyFontToAllText (getRegularFont (14.0f * s), true);
}

void EditInstanceNameOverlay::buttonClicked (juce::Button* button)
{
    // OK ignores a blank or whitespace-only name.
    if (button == &cancelButton)
        sendChangeMessage();
    else if (button == &okButton && nameEditor.getText().trim().isNotEmpty())
        commitRename();
}

void EditInstanceNameOverlay::setScale (float s)
{
    WindowOverlay::setScale (s);
    setSize (px (360, s), px (140, s));
}

void EditInstanceNameOverlay::textEditorTextChanged (juce::TextEditor&)
{
    // Checks the name rules against every live instance's name on each edit.
    okButton.setEnabled (hvn::instanceNameAcceptable (nameEditor.getText(), hvn::liveInstanceNames()));
}

void EditInstanceNameOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // No name test here: the processor decides about a duplicate.
    if (nameEditor.getText().trim().isNotEmpty())
        commitRename();
}

void EditInstanceNameOverlay::commitRename()
{
    if (processor != nullptr)
        processor->setInstanceName (nameEditor.getText().trim(), false);

    // The processor is renamed first, then listeners get the action, then the change message that
    // asks for closing.
    sendActionMessage ("editInstanceNamerOverlay_rename");
    sendChangeMessage();
}
