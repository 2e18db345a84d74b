/*
 * Tests the shared icon typeface and drawIconGlyph, which draws one icon code point in the current
 * colour, at a given font height, centred in an area. Glyphs are drawn white into cleared square
 * images and measured by their ink bounds. Those bounds are compared with positions worked out
 * from the typeface's own metrics: the advance width, the glyph's outline box and the ascent.
 * Other cases pin the height limits, the colour and font left on the Graphics, and the rule that
 * an area narrower than the glyph's advance draws nothing.
 */
#include "framework/lookandfeel/IconTypeface.h"

#include <gtest/gtest.h>

namespace
{

// Bounding box of the pixels whose alpha exceeds a threshold; empty when none.
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    // The box starts inverted (minimum at the far edge, maximum at -1), so the first pixel over
    // the threshold of 64 sets it. If x1 is still -1 at the end, the image has no ink.
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 64)
            {
                x0 = std::min (x0, x); y0 = std::min (y0, y);
                x1 = std::max (x1, x); y1 = std::max (y1, y);
            }
    // Bounds are inclusive, hence the +1: a lone ink pixel at (5, 7) gives a 1 by 1 rectangle at
    // (5, 7).
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Draws one glyph in white into a transparent size by size image, so alpha alone shows where the
// ink is.
juce::Image drawGlyph (juce::juce_wchar cp, float height, juce::Rectangle<float> area, int size = 100)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    drawIconGlyph (g, cp, height, area);
    return image;
}

TEST (IconTypeface, IsMadeOnceAndHasTheGlyphs)
{
    auto a = getIconTypeface();
    auto b = getIconTypeface();
    ASSERT_NE (a, nullptr);
    // Both calls return the same object, so the typeface is built once and then shared.
    EXPECT_EQ (a.get(), b.get());

    // A one-em font: ascent plus descent is the whole height.
    juce::Font font (a);
    font.setHeight (70.0f);
    EXPECT_NEAR (font.getAscent() + font.getDescent(), 70.0f, 0.5f);
    // At height 70 the ascent is 60, which leaves a descent of 10.
    EXPECT_NEAR (font.getAscent(), 60.0f, 0.5f);
}

TEST (IconTypeface, GlyphTextIsOneCharacterOfThreeUtf8Bytes)
{
    const auto text = iconText (IconGlyph::tick);
    EXPECT_EQ (text.length(), 1);
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    // length() counts characters, so the raw byte count is checked separately: exactly three
    // bytes, each matched below.
    ASSERT_EQ (std::strlen (text.toRawUTF8()), 3u);
    EXPECT_EQ (bytes[0], 0xefu);
    EXPECT_EQ (bytes[1], 0x80u);
    EXPECT_EQ (bytes[2], 0x8cu);
}

TEST (IconTypeface, EveryGlyphInUseDrawsCentredInItsArea)
{
    const juce::juce_wchar codePoints[] = {
        IconGlyph::tick, IconGlyph::filledCircle, IconGlyph::cross, IconGlyph::exclamation,
        IconGlyph::arrowLeft, IconGlyph::arrowRight, IconGlyph::question, IconGlyph::gear,
        IconGlyph::caretUp, IconGlyph::caretDown, IconGlyph::arrowUp, IconGlyph::arrowDown,
        IconGlyph::unnamedLogo, IconGlyph::heart, IconGlyph::wasteBin, IconGlyph::openFolder,
        IconGlyph::globe, IconGlyph::facebook, IconGlyph::twitter, IconGlyph::desktop,
        IconGlyph::pause, IconGlyph::wrench,
    };
    // The area spans 10 to 90 on both axes, so its centre is (50, 50).
    const juce::Rectangle<float> area (10.0f, 10.0f, 80.0f, 80.0f);

    for (auto cp : codePoints)
    {
        const auto image = drawGlyph (cp, 40.0f, area);
        const auto ink = inkBounds (image);
        ASSERT_FALSE (ink.isEmpty()) << std::hex << (int) cp;

        // The glyph's advance is centred in the area: its ink sits where the outline puts it
        // within that advance, to a pixel.
        juce::Font font (getIconTypeface());
        font.setHeight (40.0f);
        const auto text = iconText (cp);
        const auto advance = font.getStringWidthFloat (text);
        juce::GlyphArrangement outline;
        outline.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path outlinePath;
        outline.createPath (outlinePath);
        const auto outlineBox = outlinePath.getBounds();
        // Worked through: the area's centre x is 50, so the advance starts at 50 - advance / 2.
        // The ink centre is that start plus the outline box's centre, within one pixel.
        EXPECT_NEAR (ink.toFloat().getCentreX(), area.getCentreX() - advance / 2.0f + outlineBox.getCentreX(), 1.0f)
            << std::hex << (int) cp;
        // Vertically the one-em line box is centred, the baseline at its ascent.
        const auto baseline = area.getCentreY() - 20.0f + font.getAscent();
        EXPECT_NEAR (ink.toFloat().getCentreY(), baseline + outlineBox.getCentreY(), 1.0f) << std::hex << (int) cp;
    }
}

TEST (IconTypeface, BoxedGlyphIsCentredWithinAPixel)
{
    // The filled circle is symmetric in its advance and about its em centre line.
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 100.0f);
    const auto ink = inkBounds (drawGlyph (IconGlyph::filledCircle, 40.0f, area)).toFloat();
    EXPECT_NEAR (ink.getCentreX(), 50.0f, 1.0f);

    // Off-centre area: the glyph follows it with the same size.
    const auto moved = inkBounds (drawGlyph (IconGlyph::filledCircle, 40.0f, area.withX (-20.0f))).toFloat();
    // Moving the area's x from 0 to -20 moves its centre from 50 to 30.
    EXPECT_NEAR (moved.getCentreX(), 30.0f, 1.0f);
    EXPECT_EQ (moved.getWidth(), ink.getWidth());
    EXPECT_EQ (moved.getHeight(), ink.getHeight());
}

TEST (IconTypeface, HeightSetsTheSizeAndIsLimited)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 100.0f);
    const auto small = inkBounds (drawGlyph (IconGlyph::gear, 20.0f, area));
    const auto large = inkBounds (drawGlyph (IconGlyph::gear, 40.0f, area));
    // Doubling the height from 20 to 40 doubles the ink height, within 2 pixels.
    EXPECT_NEAR ((float) large.getHeight(), 2.0f * (float) small.getHeight(), 2.0f);

    // Zero and negative heights draw at 0.1 pixel: nothing visible, and no failure.
    EXPECT_TRUE (inkBounds (drawGlyph (IconGlyph::gear, 0.0f, area)).isEmpty());
    EXPECT_TRUE (inkBounds (drawGlyph (IconGlyph::gear, -5.0f, area)).isEmpty());

    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    drawIconGlyph (g, IconGlyph::gear, 50000.0f, area);
    // The height is clamped to at most 10000 and at least 0.1, as read back from the font left on
    // the Graphics.
    EXPECT_FLOAT_EQ (g.getCurrentFont().getHeight(), 10000.0f);
    drawIconGlyph (g, IconGlyph::gear, -1.0f, area);
    EXPECT_FLOAT_EQ (g.getCurrentFont().getHeight(), 0.1f);
}

TEST (IconTypeface, DrawsInTheCurrentColourAndLeavesTheFontSelected)
{
    juce::Image image (juce::Image::ARGB, 100, 50, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    drawIconGlyph (g, IconGlyph::filledCircle, 40.0f, { 0.0f, 0.0f, 50.0f, 50.0f });
    g.setColour (juce::Colours::blue);
    drawIconGlyph (g, IconGlyph::filledCircle, 40.0f, { 50.0f, 0.0f, 50.0f, 50.0f });

    // Each probe is the centre of one half, so each circle keeps the colour that was current when
    // it was drawn.
    EXPECT_EQ (image.getPixelAt (25, 25), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (75, 25), juce::Colours::blue);
    // The icon font stays selected on the Graphics after drawing.
    EXPECT_EQ (g.getCurrentFont().getTypefacePtr().get(), getIconTypeface().get());
}

TEST (IconTypeface, NarrowAreaDrawsNothing)
{
    juce::Font font (getIconTypeface());
    font.setHeight (40.0f);
    const auto advance = font.getStringWidthFloat (iconText (IconGlyph::gear));
    // An area two pixels narrower than the advance draws nothing at all; one pixel wider draws the
    // glyph.
    const auto tooNarrow = inkBounds (drawGlyph (IconGlyph::gear, 40.0f, { 0.0f, 0.0f, advance - 2.0f, 100.0f }));
    const auto wideEnough = inkBounds (drawGlyph (IconGlyph::gear, 40.0f, { 0.0f, 0.0f, advance + 1.0f, 100.0f }));
    EXPECT_TRUE (tooNarrow.isEmpty());
    EXPECT_FALSE (wideEnough.isEmpty());
}

} // namespace
