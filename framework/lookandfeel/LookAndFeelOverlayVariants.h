#pragma once

#include "framework/lookandfeel/LookAndFeelOverlay.h"

// Palettes of the variants, ids in the order of ColourIds::commonOrder (79-row tables leave out
// rows 78-96 of that order).
extern const ColourTableEntry textEditorColours[98];
extern const ColourTableEntry bubbleTextEditorColours[79];
extern const ColourTableEntry overlayCheckboxColours[79];
extern const ColourTableEntry overlayButtonColours[98];

// Text editors with a flat background and no outline; labels at 15 x scale that may squeeze.
class LfTextEditor : public LookAndFeelOverlay
{
public:
    LfTextEditor();

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

// The help tip's text: white editor background, no outline, black labels with no background.
class LfBubbleTextEditor : public LookAndFeelOverlay
{
public:
    LfBubbleTextEditor();

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

// Check boxes whose box is a raised panel with a shadowed tick glyph.
class LookAndFeelOverlayCheckbox : public LookAndFeelOverlay
{
public:
    LookAndFeelOverlayCheckbox();

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Buttons whose text is an icon glyph (see IconTypeface.h).
class LookAndFeelOverlaySymbol : public LookAndFeelOverlay
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
};

// Flat buttons with bold embossed text, toggles whose text darkens when on or under the mouse,
// and bold embossed labels.
class LookAndFeelOverlayButton : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelOverlayButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    virtual juce::Font getDefaultFont();
};

// Large bold titles in V4's palette.
class LookAndFeelBigLabel : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelBigLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
};
