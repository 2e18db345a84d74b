/*
 * Draws the A/B state toggle in two looks, AB and BA, which both call one painter and differ only
 * in which letter is lit. The painter paints the shared toolbar body, then draws each letter as a
 * shadow plus a coloured copy.
 */
#include "framework/lookandfeel/LookAndFeelToolbarAB.h"

#include <algorithm>

using namespace juce;

namespace
{

constexpr uint32 letterShadowArgb = 0x55000000;

// White at full or half alpha, halved again when the button is disabled.
Colour letterColour (bool lit, bool enabled)
{
    // Example: a lit letter is fully opaque; an unlit one on a disabled button ends near alpha
    // 0x3f.
    auto colour = Colours::white.withAlpha ((uint8) (lit ? 0xff : 0x7f));
    return enabled ? colour : colour.withMultipliedAlpha (0.5f);
}

void drawStateButton (LookAndFeelToolbar& lf, Graphics& g, ToggleButton& button, bool isDown, bool aLit)
{
    const bool enabled = button.isEnabled();
    const int w = button.getWidth(), h = button.getHeight();

    // Only isDown presses the body; the toggle state is never read.
    lf.paintToolbarButtonBody (g, isDown, enabled, button.findColour (TextButton::buttonColourId),
                               (float) w, (float) h);

    g.setFont (14.0f * lf.scale);

    // Same rule as textIndentFor: h = 24 gives round(7.2) = 7, capped to 4.
    const int yIndent = std::min (4, roundToInt ((float) h * 0.3f));
    // Letter offset: 5, 6 or 8 pixels at scales 1, 1.25 and 1.5.
    const int d = scaledPixels (5, lf.scale);
    const int textW = w - 2, textH = h - 2 * yIndent;

    // Each letter is centred in a full-width box moved d off the centre.
    const auto drawLetter = [&] (const String& letter, int dx, bool lit)
    {
        g.setColour (Colour (letterShadowArgb));
        // The shadow sits one pixel right of and below the letter, and is drawn first so the
        // letter covers it.
        g.drawFittedText (letter, 2 + dx, yIndent + 1, textW, textH, Justification::centred, 2);
        g.setColour (letterColour (lit, enabled));
        g.drawFittedText (letter, 1 + dx, yIndent, textW, textH, Justification::centred, 2);
    };

    drawLetter ("A", -d, aLit);
    // B always takes the opposite of A, so exactly one letter is lit.
    drawLetter ("B", d, ! aLit);
}

} // namespace

void LookAndFeelToolbarAB::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool isDown)
{
    drawStateButton (*this, g, button, isDown, true);
}

void LookAndFeelToolbarBA::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool isDown)
{
    drawStateButton (*this, g, button, isDown, false);
}
