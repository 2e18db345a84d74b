#pragma once

#include "product/lookandfeel/LookAndFeelComboButton.h"

// Buttons, toggles and labels whose text is one or more icon-font code points: the glyphs are
// drawn with the icon typeface at sizes, colours and shadows chosen here.
class LookAndFeelCustomSymbol : public LookAndFeelCustom
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

protected:
    // The glyph text of a symbol button with the icon font at `fontHeight`.
    void drawSymbolText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown, float fontHeight) const;
};

// A glyph right-justified on a transparent button (the legend panel's expand toggle).
class LookAndFeelNakedButtonSymbol : public LookAndFeelNakedButton
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
};

// Symbol buttons on a pill-shaped plate.
class LookAndFeelArbiter : public LookAndFeelCustomSymbol
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
};
