#include "framework/lookandfeel/LookAndFeelToolbarSymbol.h"

#include "framework/lookandfeel/IconTypeface.h"

#include <algorithm>

using namespace juce;

namespace
{

constexpr uint32 glyphShadowArgb = 0x99000000;
constexpr uint32 bareGlyphShadowArgb = 0x26000000;

Font iconFont (float height)
{
    return Font (getIconTypeface()).withHeight (height);
}

bool isOneOf (const String& text, std::initializer_list<juce_wchar> codePoints)
{
    for (auto c : codePoints)
        if (text == String::charToString (c))
            return true;
    return false;
}

} // namespace

float LookAndFeelToolbarSymbol::glyphHeightFor (const String& text) const
{
    // The arrows and the up caret have wide glyphs and are drawn smaller to look the same size.
    if (isOneOf (text, { 0xf060, 0xf061, 0xf062, 0xf063, 0xf0d8, 0xf004 }))
        return 10.0f * scale;
    if (isOneOf (text, { 0xf27e }))
        return 13.0f * scale;
    return 12.4f * scale;
}

void LookAndFeelToolbarSymbol::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool isDown)
{
    // Unlike the copy buttons, an icon button that is toggled on is not drawn held down.
    paintToolbarButtonBody (g, isDown, button.isEnabled(), button.findColour (TextButton::buttonColourId),
                            (float) button.getWidth(), (float) button.getHeight());

    g.setFont (iconFont (glyphHeightFor (button.getButtonText())));
    drawEmbossedButtonText (g, button, Colour (glyphShadowArgb));
}

void LookAndFeelToolbarSymbol::drawButtonText (Graphics& g, TextButton& button, bool isHighlighted, bool isDown)
{
    const int w = button.getWidth(), h = button.getHeight();
    const bool on = button.getToggleState();

    g.setFont (iconFont (std::min (0.5f * (float) h, 18.0f * scale)));

    const int p = scaled (1);
    const int dy = isDown ? scaled (1) : 0;
    const int cw = w - scaled (2), ch = h - scaled (0);
    const auto text = button.getButtonText();

    // A pressed glyph sinks and loses its shadow; a hovered, enabled one floats without it.
    if (! on && ! isDown && ! (isHighlighted && button.isEnabled()))
    {
        g.setColour (Colour (bareGlyphShadowArgb));
        g.drawFittedText (text, p + 1, p + dy + 1, cw, ch, Justification::centred, 2);
    }

    Colour colour;
    if (on || isDown)
        colour = button.findColour (TextButton::textColourOnId).withAlpha ((uint8) 0xff);
    else if (isHighlighted)
        colour = button.findColour (TextButton::textColourOffId).withAlpha ((uint8) 0xe6);
    else
        colour = button.findColour (TextButton::textColourOffId).withAlpha ((uint8) 0x59);

    g.setColour (colour);
    g.drawFittedText (text, p, p + dy, cw, ch, Justification::centred, 2);
}
