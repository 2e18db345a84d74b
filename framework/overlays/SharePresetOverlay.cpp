/*
 * A share-code dialog: a read-only, multi-line editor shows codeText, and a name field rewrites
 * that text through hvn::applySharePresetName on each edit. Copy puts codeText on the clipboard
 * and Email opens a mail link built from it. Sizes and fonts all go through px with the current
 * scale, so setScale resizes and resized() reapplies fonts and bounds.
 */
#include "framework/overlays/SharePresetOverlay.h"

#include "framework/core/HalvornAudioProcessor.h"
#include "framework/core/TypefaceCache.h"
#include "framework/overlays/NameRules.h"
#include "framework/overlays/ShareText.h"

namespace
{
// Rounds n design pixels at scale s through scaledPixels; every size and offset here goes through
// it.
int px (int n, float s) noexcept
{
    return scaledPixels (n, s);
}
} // namespace

SharePresetOverlay::SharePresetOverlay() : WindowOverlay ("SHARE PRESET")
{
    for (auto* button : { &copyButton, &emailButton })
    {
        button->addListener (this);
        button->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (button);
    }

    codeEditor.setMultiLine (true, true);
    codeEditor.setReadOnly (true);
    codeEditor.setSelectAllWhenFocused (true);
    codeEditor.setLookAndFeel (&codeEditorLookAndFeel);
    addAndMakeVisible (codeEditor);

    nameEditor.setInputRestrictions (hvn::maxTypedNameLength, hvn::typedNameCharacters);
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.addListener (this);
    nameEditor.setTextToShowWhenEmpty ("Preset Name (optional)", juce::Colour (0xff808080u));
    nameEditor.setLookAndFeel (&overlayLookAndFeel);
    addAndMakeVisible (nameEditor);

    setSize (px (440, scale), px (370, scale));
}

SharePresetOverlay::~SharePresetOverlay()
{
    // The look-and-feel objects are members destroyed with the overlay, so every child is detached
    // from them first.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

juce::String SharePresetOverlay::applySharePresetName() const
{
    return hvn::applySharePresetName (codeText, nameEditor.getText());
}

// Only nameEditor has this overlay as a listener, so only name edits arrive here.
void SharePresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    codeText = applySharePresetName();
    // The shown code follows codeText, which the copy and email buttons read.
    codeEditor.setText (applySharePresetName(), true);
}

void SharePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &copyButton)
    {
        // The highlight is only feedback; the clipboard gets the whole code.
        codeEditor.setHighlightedRegion ({ 0, codeText.length() });
        hvn::copyTextToClipboard (codeText);
    }
    else if (button == &emailButton)
    {
        hvn::openLink (hvn::makeShareMailLink (hvn::productName, codeText));
    }
}

void SharePresetOverlay::setScale (float s)
{
    WindowOverlay::setScale (s);
    overlayLookAndFeel.scale = s;
    setSize (px (440, s), px (370, s));
}

void SharePresetOverlay::resized()
{
    WindowOverlay::resized();

    // Fonts and the scroll bar are set here rather than in the constructor, so a scale change
    // picks them up.
    const auto s = scale;
    const auto W = getWidth();
    const auto H = getHeight();

    codeEditor.setScrollBarThickness (px (8, s));
    codeEditor.setFont (getRegularFont (13.0f * s));

    nameEditor.setBounds (px (15, s), px (75, s), W - px (30, s), px (20, s));
    // The name field scales like the other dialogs' name fields; at the library's default
    // font the name and its grey hint sat small at the top of the taller field.
    nameEditor.applyFontToAllText (getRegularFont (14.0f * s), true);
    // Three 15 px margins around two equal buttons: at s = 1 and W = 440, each button is (440 −
    // 45) / 2 = 197 px wide.
    const auto buttonWidth = (W - px (45, s)) / 2;
    copyButton.setBounds (px (15, s), H - px (41, s), buttonWidth, px (26, s));
    emailButton.setBounds (copyButton.getRight() + px (15, s), H - px (41, s), buttonWidth, px (26, s));
    codeEditor.setBounds (px (12, s), px (104, s), W - px (24, s), px (215, s));
}

void SharePresetOverlay::paint (juce::Graphics& g)
{
    paintPanel (g);

    // The two hint lines sit 30 and 49 px below contentY, above the name field at 75.
    const auto x = px (15, scale);
    const auto width = getWidth() - px (30, scale);
    drawBodyText (g, "Copy & paste the following code to share or recall the current plug-in state.", x,
                  contentY + px (30, scale), width, juce::Colour (0xff000000u));
    drawBodyText (g, "Optional: By specifying a preset name, this code will automatically try to create a user "
                     "preset (when pasted).",
                  x, contentY + px (49, scale), width, juce::Colour (0xff000000u));
}
