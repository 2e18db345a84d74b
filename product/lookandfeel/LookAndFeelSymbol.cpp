/*
 * Draws buttons, toggles and labels whose text is made of icon-font glyphs. drawSymbolText is the
 * shared painter: it picks the glyph's colour and alpha from the toggle, pressed and hover states,
 * and adds a faint offset shadow while the button is not lit. The symbol and Arbiter styles only
 * choose its font height. The toggle and the naked-button glyph take their sizes from the
 * component's pixel height, while labels and symbol buttons use scaled sizes.
 */
#include "product/lookandfeel/LookAndFeelSymbol.h"

#include "framework/lookandfeel/IconTypeface.h"

#include <algorithm>

using namespace juce;

void LookAndFeelCustomSymbol::drawSymbolText (Graphics& g, TextButton& button, bool highlighted, bool down,
                                              float fontHeight) const
{
    g.setFont (iconFont (fontHeight));

    const int w = button.getWidth();
    const int h = button.getHeight();
    // A pressed button moves its glyph down by one scaled pixel.
    const int dy = down ? scaled (1) : 0;
    const bool on = button.getToggleState();
    const bool lit = on || down || (highlighted && button.isEnabled());
    const auto text = button.getButtonText();

    const int x = scaled (2);
    const int y = dy + scaled (1);
    const int tw = w - scaled (4);
    const int th = h - scaled (4);

    // The dark copy drawn one pixel right and below acts as a shadow; a lit glyph is drawn without
    // it.
    if (! lit)
    {
        g.setColour (Colours::black.withAlpha ((uint8) 0x26));
        g.drawFittedText (text, x + 1, y + 1, tw, th, Justification::centred, 2, 0.0f);
    }

    Colour colour;
    // A toggled-on or pressed glyph is fully opaque in the on colour; hovering raises the off
    // colour from a faint alpha to nearly full.
    if (on || down)
        colour = button.findColour (TextButton::textColourOnId).withAlpha ((uint8) 0xff);
    else if (highlighted)
        colour = button.findColour (TextButton::textColourOffId).withAlpha ((uint8) 0xe6);
    else
        colour = button.findColour (TextButton::textColourOffId).withAlpha ((uint8) 0x59);

    g.setColour (colour);
    g.drawFittedText (text, x, y, tw, th, Justification::centred, 2, 0.0f);
}

void LookAndFeelCustomSymbol::drawButtonText (Graphics& g, TextButton& button, bool highlighted, bool down)
{
    // Glyph height is the button height divided by 2.4, capped at 17 scaled px: a 48 px button at
    // scale 1 gets min(20, 17) = 17.
    drawSymbolText (g, button, highlighted, down, std::min ((float) button.getHeight() / 2.4f, 17.0f * scale));
}

void LookAndFeelCustomSymbol::drawToggleButton (Graphics& g, ToggleButton& button, bool highlighted, bool down)
{
    // Pixel sizes: the toggle follows its own height, not the UI scale.
    const int w = button.getWidth();
    const int h = button.getHeight();
    const bool enabled = button.isEnabled();

    auto on = button.findColour (TextButton::buttonOnColourId);
    auto off = button.findColour (TextButton::buttonColourId);
    // Pressing darkens both plate colours and hovering brightens them; a disabled toggle then
    // keeps a fifth of their alpha.
    if (down)
    {
        on = on.darker (0.2f);
        off = off.darker (0.2f);
    }
    else if (highlighted)
    {
        on = on.brighter (0.2f);
        off = off.brighter (0.2f);
    }
    if (! enabled)
    {
        on = on.withMultipliedAlpha (0.2f);
        off = off.withMultipliedAlpha (0.2f);
    }

    // Integer division halves the height, so a 25 px toggle gets a 12 px corner.
    const auto corner = (float) (h / 2);
    const bool visibleOn = on.getAlpha() != 0;

    // The dark outer rim is drawn only when the on colour is visible. The same test also picks the
    // glyph size below: half the height with the rim, the height divided by 1.6 without it.
    if (visibleOn)
    {
        g.setColour (Colours::black.withAlpha (0.3f));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, corner);
    }

    // Two nested fills form the plate in the on or off colour: a slightly brighter ring inset 1
    // px, then the body inset 2 px.
    const auto c = button.getToggleState() ? on : off;
    g.setColour (c.brighter (0.1f));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) std::max (w - 2, 0), (float) std::max (h - 2, 0), corner);
    g.setColour (c);
    g.fillRoundedRectangle (2.0f, 2.0f, (float) std::max (w - 4, 0), (float) std::max (h - 4, 0), corner);

    g.setFont (iconFont (visibleOn ? (float) h * 0.5f : (float) h / 1.6f));

    const auto t = button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId);
    auto shadow = t.contrasting (1.0f);
    // The shadow is the colour contrasting with the text. It gets half alpha when bright and a
    // fifth when dark, then a fifth of that again when the toggle is disabled.
    shadow = shadow.withMultipliedAlpha (shadow.getBrightness() > 0.5f ? 0.5f : 0.2f);
    if (! enabled)
        shadow = shadow.withMultipliedAlpha (0.2f);

    const auto text = button.getButtonText();
    g.setColour (shadow);
    g.drawFittedText (text, 1, 1, w - 2, h, Justification::centred, 2, 0.0f);

    g.setColour (enabled ? t : t.withMultipliedAlpha (0.3f));
    g.drawFittedText (text, 1, 0, w - 2, h, Justification::centred, 2, 0.0f);
}

void LookAndFeelCustomSymbol::drawLabel (Graphics& g, Label& label)
{
    const float a = label.isEnabled() ? 1.0f : 0.3f;
    const auto border = (float) label.getBorderSize().getLeft();

    // The left border inset is applied on both sides, and glyphs are 4 scaled px shorter than the
    // label.
    g.setFont (iconFont ((float) label.getHeight() - 4.0f * scale));
    g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (a));
    g.drawText (label.getText(),
                Rectangle<float> (border, 0.0f, (float) label.getWidth() - 2.0f * border,
                                  (float) (label.getHeight() - scaled (2))),
                label.getJustificationType(), true);
}

Font LookAndFeelCustomSymbol::getLabelFont (Label&)
{
    return Font (getIconTypeface());
}

//==============================================================================
void LookAndFeelNakedButtonSymbol::drawButtonText (Graphics& g, TextButton& button, bool highlighted, bool down)
{
    // Pixel sizes: the glyph follows the button's height, not the UI scale.
    const int w = button.getWidth();
    const int h = button.getHeight();
    // The vertical margin is 30% of the height, at most 4 px: a 20 px button gets min(6, 4) = 4
    // and a 12 px tall text box.
    const int m = std::min (roundToInt ((float) h * 0.3f), 4);

    g.setFont (iconFont ((float) h / 1.2f));
    const auto id = (highlighted || down) ? TextButton::textColourOnId : TextButton::textColourOffId;
    g.setColour (button.findColour (id).withMultipliedAlpha (0.8f));
    g.drawFittedText (button.getButtonText(), 1, m, w - 2, h - 2 * m, Justification::right, 2, 0.0f);
}

//==============================================================================
void LookAndFeelArbiter::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool highlighted, bool down)
{
    // The shared plate routine draws the body and the border ring; only the three corner sizes are
    // chosen here.
    drawButtonPlate (g, button, highlighted, down, 13.0f * scale, 14.0f * scale, 13.0f * scale);
}

void LookAndFeelArbiter::drawButtonText (Graphics& g, TextButton& button, bool highlighted, bool down)
{
    // This uses the plain symbol painter with a larger glyph: half the height, capped at 18 scaled
    // px, so a 48 px button at scale 1 gets min(24, 18) = 18.
    drawSymbolText (g, button, highlighted, down, std::min ((float) button.getHeight() * 0.5f, 18.0f * scale));
}
