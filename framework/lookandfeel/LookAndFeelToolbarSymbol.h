#pragma once

#include "framework/lookandfeel/LookAndFeelToolbar.h"

// Toolbar icon buttons: the button text is one icon-font code point, drawn with the icon
// typeface. As a toggle button it sits on a toolbar body (undo, redo, help, settings, the
// preset arrows); as a text button it draws a bare glyph that brightens on hover.
class LookAndFeelToolbarSymbol : public LookAndFeelToolbar
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;

    // The glyph height of a toggle button's text at this scale: 10, 13 or 12.4 x scale.
    float glyphHeightFor (const juce::String& buttonText) const;
};
