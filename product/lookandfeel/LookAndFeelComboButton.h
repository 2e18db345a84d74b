#pragma once

#include "product/lookandfeel/LookAndFeelCustom.h"

// The naked style's palette: 97 (colour id, ARGB) pairs laid over the product palette.
extern const ColourTableEntry nakedButtonColours[97];

// Text buttons without any plate, combo boxes as a bare arrow, labels with a soft shadow and
// plain slider text boxes.
class LookAndFeelNakedButton : public LookAndFeelCustom
{
public:
    LookAndFeelNakedButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
};

// A text button drawn as a closed combo box: a rounded field with a down arrow, the text at the
// left. A text wider than the whole button keeps its last six characters in view.
class LookAndFeelComboButton : public LookAndFeelCustom
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
};

// The same field and arrow with the text right-aligned over a one-pixel shadow.
class LookAndFeelComboButtonRight : public LookAndFeelComboButton
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
};

// Draws `text` left-aligned in (x, y, availableWidth, height) when its natural width (measured
// in a box `measureWidth` wide) is at most `fullWidth`; otherwise keeps the last six characters
// right-aligned at the end of that area and fits the rest before them, ending in an ellipsis
// where it does not fit. One line, never squeezed.
juce::GlyphArrangement layoutTailKeepingText (const juce::String& text, const juce::Font& font,
                                              float x, float y, float availableWidth, float height,
                                              float measureWidth, float fullWidth);
void drawTailKeepingText (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                          float x, float y, float availableWidth, float height,
                          float measureWidth, float fullWidth);
