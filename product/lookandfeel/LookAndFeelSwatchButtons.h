#pragma once

#include "product/lookandfeel/LookAndFeelComboButton.h"

// The horizontal gradient that stands for a spectrum colour code over [x, x + width]. Only the
// three codes have one; returns false (and leaves `gradient` alone) for any other value.
bool spectrumSwatchGradient (juce::Colour code, float x, float width, juce::ColourGradient& gradient);

// A plot row's colour button: the combo field and arrow with a rounded swatch of the plot's
// colour (the button's TextButton::textColourOnId), or a gradient for a spectrum code.
class LookAndFeelColourComboButton : public LookAndFeelComboButton
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
};

// A plot row's style box: the combo field and arrow with a preview of the selected line style
// (items 1..4: Line, Half Fill, Fill, XRay) in the plot's colour; the item text is hidden.
class LookAndFeelStyleComboButton : public LookAndFeelColourComboButton
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};
