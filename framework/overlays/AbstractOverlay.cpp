/*
 * Base overlay and the shared dialog panel. A scale change flows through setScale, which lays out
 * and repaints. The panel layout derives its margin and text column from the scale in resized().
 * Text helpers draw a one-pixel-offset highlight before the text itself.
 */
#include "framework/overlays/AbstractOverlay.h"

#include "framework/core/TypefaceCache.h"

AbstractOverlay::AbstractOverlay()
{
    // Paints are cached into an image, so content changes must go through repaint().
    setBufferedToImage (true);
}

AbstractOverlay::~AbstractOverlay() = default;

void AbstractOverlay::mouseDown (const juce::MouseEvent&) {}
void AbstractOverlay::paint (juce::Graphics&) {}
void AbstractOverlay::resized() {}
void AbstractOverlay::buttonClicked (juce::Button*) {}

void AbstractOverlay::setScale (float s)
{
    if (s == scale)
        return;
    scale = s;
    // Layout runs before the repaint so the new geometry is drawn.
    resized();
    repaint();
}

void AbstractOverlay::drawShadowedText (juce::Graphics& g, const juce::String& text, int x, int y, int width,
                                        int height, float fontHeight, bool bold,
                                        juce::Justification justification, bool useColour, juce::Colour colour)
{
    g.setFont (bold ? getBoldFont (fontHeight) : getRegularFont (fontHeight));
    const juce::Rectangle<float> area ((float) x, (float) y, (float) width, (float) height);
    // The highlight is drawn first, one pixel lower, so the main text covers all but its lower
    // edge.
    g.setColour (juce::Colour (0x7fffffffu));
    g.drawText (text, area.translated (0.0f, 1.0f), justification, true);
    g.setColour (useColour ? colour : juce::Colour (0x55000000u));
    g.drawText (text, area, justification, true);
}

void AbstractOverlay::drawBodyText (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                                    int maxLineWidth, juce::Colour colour)
{
    g.setFont (getRegularFont (14.0f * scale));
    g.setColour (juce::Colour (0x99ffffffu));
    // baselineY is the first line's baseline; the highlight copy sits one pixel below it.
    g.drawMultiLineText (text, x, baselineY + 1, maxLineWidth);
    g.setColour (colour);
    g.drawMultiLineText (text, x, baselineY, maxLineWidth);
}

WindowOverlay::WindowOverlay (const juce::String& titleIn) : title (titleIn) {}

WindowOverlay::~WindowOverlay() = default;

void WindowOverlay::paint (juce::Graphics& g)
{
    paintPanel (g);
}

void WindowOverlay::resized()
{
    // At scales 1, 1.25 and 1.5 the margin is 14, 18 or 21, and the content width is 392, 489 or
    // 588.
    margin = scaledPixels (14, scale);
    contentWidth = scaledPixels (420, scale) - 2 * margin;
    contentX = margin;
    contentY = 0;
}

void WindowOverlay::buttonClicked (juce::Button*) {}

void WindowOverlay::setScale (float s)
{
    AbstractOverlay::setScale (s);
    // These run even when the base returned early on an unchanged scale.
    overlayButtonLookAndFeel.scale = s;
    overlaySymbolLookAndFeel.scale = s;
}

void WindowOverlay::paintPanel (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xffeeeeeeu));
    // The fill starts 10 pixels above the top edge, so the top edge shows no rounding.
    g.fillRoundedRectangle (0.0f, -10.0f, w, h + 10.0f, 0.0f * scale);

    // Four bands at scale 1, five at the larger scales, which also start one pixel in.
    struct Band
    {
        float y;
        juce::uint32 argb;
    };
    static constexpr Band atOne[] = { { 0.5f, 0x99000000u }, { 1.5f, 0x55000000u }, { 2.5f, 0x22000000u },
                                      { 3.5f, 0x11000000u } };
    static constexpr Band larger[] = { { 0.5f, 0x99000000u }, { 1.5f, 0x50000000u }, { 2.5f, 0x20000000u },
                                       { 3.5f, 0x10000000u }, { 4.5f, 0x09000000u } };

    // An exact comparison: any scale other than 1.0 uses the five-band set.
    const bool unscaled = (scale == 1.0f);
    const float x0 = unscaled ? 0.0f : 1.0f;
    const auto drawBands = [&] (const Band* bands, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            g.setColour (juce::Colour (bands[i].argb));
            // Lines at half-pixel y fill exactly one pixel row each, so y 0.5 covers row 0.
            g.drawLine (x0, bands[i].y, w - 0.5f, bands[i].y);
        }
    };
    if (unscaled)
        drawBands (atOne, (int) std::size (atOne));
    else
        drawBands (larger, (int) std::size (larger));

    // The white line is drawn last, so it covers the darkest band on row 0 across the full width.
    g.setColour (juce::Colour (0xeeffffffu));
    g.drawLine (0.0f, 0.5f, w, 0.5f);
}
