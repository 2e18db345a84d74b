/*
 * Paints the colour and line-style swatches of a plot row's combo buttons. spectrumSwatchGradient
 * maps the three spectrum colour codes to horizontal gradients. The private selectSwatchFill turns
 * any code into either that gradient or a plain colour fill, so both button classes read the
 * swatch colour from TextButton::textColourOnId and share one fill choice. The style box first
 * renders its line style into an alpha mask and then fills through that mask, so a gradient still
 * runs left to right whatever the shape.
 */
#include "product/lookandfeel/LookAndFeelSwatchButtons.h"

#include "display/ProductPalette.h"

#include <algorithm>

using namespace juce;

// Codes are compared by their full ARGB value, so a code that only nearly matches one of the three
// falls through to false.
bool spectrumSwatchGradient (Colour code, float x, float width, ColourGradient& gradient)
{
    const auto argb = code.getARGB();
    const auto x2 = x + width;

    if (argb == ProductPalette::spectrumColourCode.getARGB())
    {
        // The gradient's end points sit at x and x + width on y = 0, so the colour changes only
        // along x across the swatch.
        gradient = ColourGradient (Colours::red, x, 0.0f, Colours::blue, x2, 0.0f, false);
        gradient.addColour (0.33, Colours::yellow);
        gradient.addColour (0.66, Colours::turquoise);
        return true;
    }

    if (argb == ProductPalette::warmSpectrumColourCode.getARGB())
    {
        gradient = ColourGradient (Colours::red, x, 0.0f, Colours::yellow, x2, 0.0f, false);
        gradient.addColour (0.5, Colours::orange);
        return true;
    }

    if (argb == ProductPalette::coldSpectrumColourCode.getARGB())
    {
        gradient = ColourGradient (Colours::green, x, 0.0f, Colours::blueviolet, x2, 0.0f, false);
        gradient.addColour (0.7, Colours::turquoise);
        return true;
    }

    return false;
}

namespace
{

// Sets the fill for the next shape drawn: the gradient for a spectrum code, otherwise the code
// itself as a solid colour.
void selectSwatchFill (Graphics& g, Colour code, float x, float width)
{
    ColourGradient gradient;
    if (spectrumSwatchGradient (code, x, width, gradient))
        g.setGradientFill (gradient);
    else
        g.setColour (code);
}

} // namespace

void LookAndFeelColourComboButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto s = scale;
    const auto x = 6.0f * s;
    const auto y = 8.0f * s;
    // The swatch is inset 6 scaled px on the left and 16 on the right. A 100 x 30 button at scale
    // 1 gives a 78 x 14 swatch at (6, 8); a button too small for the margins draws nothing.
    const auto w = std::max (0.0f, (float) button.getWidth() - 22.0f * s);
    const auto h = std::max (0.0f, (float) button.getHeight() - 16.0f * s);
    if (w <= 0.0f || h <= 0.0f)
        return;

    selectSwatchFill (g, button.findColour (TextButton::textColourOnId), x, w);
    g.fillRoundedRectangle (x, y, w, h, 7.0f * s);
}

void LookAndFeelStyleComboButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto s = scale;
    const auto w = std::max (0.0f, (float) button.getWidth() - 22.0f * s);
    const auto h = std::max (0.0f, (float) button.getHeight() - 16.0f * s);
    if (w <= 0.0f || h <= 0.0f)
        return;

    g.setColour (button.findColour (TextButton::textColourOnId));
    g.fillRoundedRectangle (5.0f * s, 8.0f * s, w, h, (float) (int) (1.5f * s));
}

void LookAndFeelStyleComboButton::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int,
                                                ComboBox& box)
{
    const auto s = scale;
    fillComboField (g, box, (float) box.getWidth(), (float) box.getHeight());

    const auto rx = 6.0f * s;
    const auto ry = 9.0f * s;
    const auto rw = std::max (0.0f, (float) box.getWidth() - 22.0f * s);
    const auto rh = std::max (0.0f, (float) box.getHeight() - 18.0f * s);

    // The preview is skipped when the component or the swatch area has no size, since an empty
    // mask image cannot be made; the arrow is still drawn.
    if (width > 0 && height > 0 && rw > 0.0f && rh > 0.0f)
    {
        // The style's shape and opacity go into a mask, so that a spectrum gradient can run
        // left to right inside any of them.
        Image mask (Image::ARGB, width, height, true);
        bool hasShape = true;
        {
            Graphics mg (mask);
            // Ids outside 1..4, including 0 for no selection, leave hasShape false, so only the
            // field and the arrow show.
            switch (box.getSelectedId())
            {
                case 1: // Line
                    mg.setColour (Colours::black);
                    mg.fillRoundedRectangle (rx, 12.0f * s, rw, std::max (0.0f, rh - 6.0f * s), s);
                    break;
                case 2: // Half Fill
                    mg.setColour (Colour (0x4c000000u));
                    mg.fillRoundedRectangle (rx, ry, rw, rh, s);
                    break;
                case 3: // Fill
                    mg.setColour (Colour (0x99000000u));
                    mg.fillRoundedRectangle (rx, ry, rw, rh, s);
                    break;
                case 4: // XRay
                {
                    ColourGradient fade (Colours::black, 0.0f, ry, Colours::transparentBlack, 0.05f, ry + rh, false);
                    fade.addColour (0.4, Colour (0x4c000000u));
                    mg.setGradientFill (fade);
                    mg.fillRoundedRectangle (rx, ry, rw, rh, s);
                    break;
                }
                default:
                    hasShape = false;
                    break;
            }
        }

        if (hasShape)
        {
            Graphics::ScopedSaveState state (g);
            // The clip takes the mask's alpha, so the swatch fill below appears only where the
            // shape was painted, and only as strongly.
            g.reduceClipRegion (mask, AffineTransform());
            selectSwatchFill (g, box.findColour (TextButton::textColourOnId), rx, rw);
            g.fillRoundedRectangle (rx, ry, rw, rh, s);
        }
    }

    fillComboArrow (g, box, (float) width, (float) height);
}

void LookAndFeelStyleComboButton::positionComboBoxText (ComboBox& box, Label& label)
{
    // Zero width and height keep the label's text out of view; only its x position and its font
    // are set.
    label.setBounds (scaled (3), 0, 0, 0);
    label.setFont (getComboBoxFont (box));
}
