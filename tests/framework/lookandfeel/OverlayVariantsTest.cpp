/*
 * Draws single calls of the overlay look-and-feel variants into PixelProbe canvases, then checks
 * ink bounds, alpha and colours against expected values. Glyph sizes are compared against
 * glyphInkHeight, which draws the same text alone in the icon typeface, so a test states a font
 * height and never a pixel count. Each test builds its own look-and-feel and components, and those
 * that attach a look-and-feel detach it again at the end.
 */
#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"
#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/IconTypeface.h"

#include "PixelProbe.h"

#include <gtest/gtest.h>

namespace
{

using lafprobe::Canvas;

// Ink height of a glyph drawn by itself at a given font height, for comparing sizes.
int glyphInkHeight (const juce::String& text, float height)
{
    // A transparent canvas means only the glyph's own pixels carry alpha, so the ink bounds
    // measure the glyph alone.
    Canvas c (200, 100, juce::Colours::transparentBlack);
    c.g.setColour (juce::Colours::black);
    juce::Font font (getIconTypeface());
    font.setHeight (height);
    c.g.setFont (font);
    c.g.drawText (text, 0, 0, 200, 100, juce::Justification::centred, false);
    // Only pixels with alpha above 64 count, so faint antialiased edges do not add a row to the
    // height.
    return lafprobe::opaqueInk (c.image).getHeight();
}

// At scale 4 the toggle is expected to draw each text at 40 or 44 px, which is 10 or 11 times the
// scale. The size depends on the whole text, not on its first glyph: one caretUp draws at 40 but
// two caretUps draw at 44.
TEST (OverlaySymbol, ToggleGlyphSizeRuleComparesWholeTexts)
{
    LookAndFeelOverlaySymbol lf;
    lf.scale = 4.0f; // large glyphs make one step of height visible in pixels
    juce::ToggleButton button;
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 200, 100);
    // An opaque black text colour keeps the glyph above the alpha threshold that opaqueInk uses.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);

    struct Case { juce::String text; float height; };
    const auto caretUp = iconText (IconGlyph::caretUp);
    const Case cases[] = {
        { caretUp, 40.0f },
        { iconText (IconGlyph::caretDown), 44.0f },
        { iconText (IconGlyph::arrowLeft), 40.0f },
        { iconText (IconGlyph::arrowDown), 40.0f },
        { iconText (IconGlyph::gear), 44.0f },
        { caretUp + caretUp, 44.0f },
    };
    for (const auto& c : cases)
    {
        button.setButtonText (c.text);
        Canvas canvas (200, 100, juce::Colours::transparentBlack);
        lf.drawToggleButton (canvas.g, button, false, false);
        // On failure, the message names the case by its first character in hex and its length.
        EXPECT_EQ (lafprobe::opaqueInk (canvas.image).getHeight(), glyphInkHeight (c.text, c.height))
            << std::hex << (int) c.text[0] << " x" << c.text.length();
    }
    button.setLookAndFeel (nullptr);
}

// A disabled button is expected to draw its glyph at half alpha, with a white copy one pixel lower
// at full alpha.
TEST (OverlaySymbol, DisabledGlyphIsHalfAlphaWithAFullWhiteCopy)
{
    LookAndFeelOverlaySymbol lf;
    // At scale 3 the glyph is drawn 33 px high, which is 11 x 3, the reference height used below.
    lf.scale = 3.0f;
    juce::TextButton button (iconText (IconGlyph::filledCircle));
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 120, 90);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    button.setEnabled (false);

    Canvas c (120, 90, juce::Colours::transparentBlack);
    lf.drawButtonText (c.g, button, false, false);

    // The glyph lies one pixel above its white copy: black shows alone along the top edge, and
    // the pair is one pixel taller than the glyph.
    const auto all = lafprobe::opaqueInk (c.image, 30);
    // Only dark pixels pass here, so the white copy is left out of this box.
    const auto black = lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getAlpha() > 30 && p.getRed() < 20; });
    ASSERT_FALSE (black.isEmpty());
    EXPECT_EQ (black.getY(), all.getY());
    EXPECT_EQ (all.getHeight(), glyphInkHeight (button.getButtonText(), 33.0f) + 1);

    // Against the enabled button: the glyph's alpha halves, the white copy keeps its full alpha.
    const auto topRowAlpha = [&] (const juce::Image& image)
    {
        // The top row of the black box is covered by the black glyph only, because the white copy
        // begins one row lower, so its peak alpha is the glyph's own.
        int best = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            best = std::max (best, (int) image.getPixelAt (x, black.getY()).getAlpha());
        return best;
    };
    const auto maxWhiteAlpha = [] (const juce::Image& image)
    {
        int best = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getRed() > 200)
                    best = std::max (best, (int) image.getPixelAt (x, y).getAlpha());
        return best;
    };
    // The same button is redrawn enabled to give the full-alpha reference for the comparison.
    button.setEnabled (true);
    Canvas enabled (120, 90, juce::Colours::transparentBlack);
    lf.drawButtonText (enabled.g, button, false, false);
    // A tolerance of 3 allows for rounding of alpha in the 0 to 255 range.
    EXPECT_NEAR ((float) topRowAlpha (c.image), 0.5f * (float) topRowAlpha (enabled.image), 3.0f);
    // Any pixel whose red is above 200 belongs to the white copy, and its alpha must stay near
    // full even while the button is disabled.
    EXPECT_GT (maxWhiteAlpha (c.image), 240);
    button.setLookAndFeel (nullptr);
}

// The box is drawn at (0, 2, 15, 15) on a 24-pixel-high canvas. The tick should be black, with a
// grey copy showing beside it.
TEST (OverlayCheckbox, TickedBoxAddsAShadowedTick)
{
    LookAndFeelOverlayCheckbox lf;
    juce::ToggleButton box ("Check");
    box.setLookAndFeel (&lf);
    box.setBounds (0, 0, 100, 24);

    const auto paint = [&] (bool ticked)
    {
        box.setToggleState (ticked, juce::dontSendNotification);
        Canvas c (100, 24, juce::Colours::transparentBlack);
        lf.drawTickBox (c.g, box, 0.0f, 2.0f, 15.0f, 15.0f, ticked, true, true, false);
        return c.image;
    };
    // The black test rejects the grey copy, so an unticked box must show no black ink at all.
    const auto black = [] (juce::Colour p) { return p.getAlpha() > 200 && p.getRed() < 40; };
    EXPECT_TRUE (lafprobe::inkBounds (paint (false), black).isEmpty());

    const auto ticked = paint (true);
    const auto tick = lafprobe::inkBounds (ticked, black);
    ASSERT_FALSE (tick.isEmpty());
    // The glyph is centred on the panel (0, 5, 15, 15) moved by (+1, -2).
    EXPECT_NEAR (tick.toFloat().getCentreX(), 7.5f + 1.0f, 1.5f);
    EXPECT_NEAR (tick.toFloat().getCentreY(), 12.5f - 2.0f, 2.0f);
    // The grey copy peeks out to the right of the black one.
    const auto rightOfTick = ticked.getPixelAt (tick.getRight(), tick.getY() + 2);
    EXPECT_GT (rightOfTick.getAlpha(), 0);
    box.setLookAndFeel (nullptr);
}

// On a white canvas, the text is expected to be near black when the toggle is on or under the
// mouse, and mid grey near 0x99 otherwise.
TEST (OverlayButton, FlatToggleTextDarkensWhenOnOrUnderTheMouse)
{
    LookAndFeelOverlayButton lf;
    juce::ToggleButton toggle ("Page");
    toggle.setLookAndFeel (&lf);
    toggle.setBounds (0, 0, 100, 24);

    const auto darkestAt = [&] (bool on, bool highlighted)
    {
        toggle.setToggleState (on, juce::dontSendNotification);
        Canvas c (100, 24, juce::Colours::white);
        lf.drawToggleButton (c.g, toggle, highlighted, false);
        return lafprobe::darkest (c.image);
    };
    EXPECT_LT (darkestAt (false, true), 30);
    EXPECT_LT (darkestAt (true, false), 30);
    EXPECT_NEAR (darkestAt (false, false), 0x99, 6);
    EXPECT_FLOAT_EQ (lf.getDefaultFont().getHeight(), 14.0f);
    toggle.setLookAndFeel (nullptr);
}

// With a left border of 20 and a right border of 150, only 30 px remain for text that is wider
// than that. The ink must still start at 20 to 22 and reach past x = 60, so the text is inset but
// neither clipped to the narrow box nor shrunk.
TEST (OverlayButton, LabelTextAtTheBorderInsetsWithoutShrinking)
{
    LookAndFeelOverlayButton lf;
    juce::Label label ("l", "Wide label text");
    label.setLookAndFeel (&lf);
    label.setBounds (0, 0, 200, 30);
    label.setBorderSize ({ 5, 20, 5, 150 });
    label.setJustificationType (juce::Justification::topLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::black);

    Canvas c (200, 30, juce::Colours::grey);
    lf.drawLabel (c.g, label);
    const auto ink = lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() < 30; });
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GE (ink.getX(), 20);
    EXPECT_LE (ink.getX(), 22);
    EXPECT_GT (ink.getRight(), 60); // the right border of 150 does not narrow the box
    // The grey corner pixel shows that no frame is drawn.
    EXPECT_EQ (c.at (0, 0), juce::Colours::grey); // no frame
    label.setLookAndFeel (nullptr);
}

// The label's red text colour is overridden, so no reddish pixel may appear. The ink height must
// grow with the scale: at 1.5 it should be 1.5 times the height at 1.0, within 2 px.
TEST (BigLabel, BoldTitleInDarkTextAtItsScale)
{
    LookAndFeelBigLabel lf;
    juce::Label label ("l", "Settings");
    label.setLookAndFeel (&lf);
    label.setBounds (0, 0, 300, 60);
    // A zero border lets the text start at the label's edge, so its height is measured without an
    // inset.
    label.setBorderSize ({});
    label.setColour (juce::Label::textColourId, juce::Colours::red);

    const auto inkHeight = [&] (float scale)
    {
        lf.scale = scale;
        Canvas c (300, 60, juce::Colours::grey);
        lf.drawLabel (c.g, label);
        EXPECT_TRUE (lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() > p.getGreen() + 60; }).isEmpty());
        return lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() < 40; }).getHeight();
    };
    const auto h1 = inkHeight (1.0f), h15 = inkHeight (1.5f);
    EXPECT_GT (h1, 12);
    EXPECT_NEAR ((float) h15, 1.5f * (float) h1, 2.0f);
    label.setLookAndFeel (nullptr);
}

// Both editors are drawn on a red canvas, so a wrong or missing fill would leave red showing. The
// flat editor fills its corner and centre with 0xffeeeeee, which means its outline leaves the
// corner that colour, while the bubble's corner is white.
TEST (TextEditorVariants, BackgroundsLabelsAndOutlines)
{
    LfTextEditor flat;
    LfBubbleTextEditor bubble;
    juce::TextEditor editor;
    editor.setBounds (0, 0, 40, 20);

    Canvas a (40, 20, juce::Colours::red);
    flat.fillTextEditorBackground (a.g, 40, 20, editor);
    flat.drawTextEditorOutline (a.g, 40, 20, editor);
    EXPECT_EQ (a.at (0, 0).getARGB(), 0xffeeeeeeu);
    EXPECT_EQ (a.at (20, 10).getARGB(), 0xffeeeeeeu);

    Canvas b (40, 20, juce::Colours::red);
    bubble.fillTextEditorBackground (b.g, 40, 20, editor);
    bubble.drawTextEditorOutline (b.g, 40, 20, editor);
    EXPECT_EQ (b.at (0, 0).getARGB(), 0xffffffffu);

    juce::Label label;
    flat.scale = bubble.scale = 1.25f;
    // The expected 18.75 is 15 x 1.25, so both label fonts are 15 px at scale 1.
    EXPECT_FLOAT_EQ (flat.getLabelFont (label).getHeight(), 18.75f);
    EXPECT_FLOAT_EQ (bubble.getLabelFont (label).getHeight(), 18.75f);

    // The bubble's label draws no background and black text whatever the label's colours.
    label.setText ("Tip", juce::dontSendNotification);
    label.setBounds (0, 0, 60, 24);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    Canvas c (60, 24, juce::Colours::white);
    bubble.drawLabel (c.g, label);
    EXPECT_TRUE (lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() > p.getGreen() + 60; }).isEmpty());
    // The bubble label is framed in opaque black at its corner, while the inside near the right
    // end stays white.
    EXPECT_EQ (c.at (0, 0).getARGB(), 0xff000000u); // frame
    EXPECT_EQ (c.at (58, 2).getARGB(), 0xffffffffu);
}

// A label that is too wide is expected to be squeezed horizontally by the flat text-editor style,
// but not by the overlay.
TEST (TextEditorVariants, OnlyTheTextEditorLabelSqueezes)
{
    LookAndFeelOverlay overlay;
    LfTextEditor flat;
    // 15 x 14 / 15 = 14, so both styles draw at the same font height and only the fitting rule
    // differs.
    flat.scale = 14.0f / 15.0f; // same font height as the overlay's 14

    juce::Label label ("l", "A label text that is a little too wide");
    label.setBounds (0, 0, 120, 20);
    label.setMinimumHorizontalScale (0.5f);
    label.setColour (juce::Label::textColourId, juce::Colours::black);

    const auto ink = [&] (juce::LookAndFeel_V4& lf)
    {
        Canvas c (120, 20, juce::Colours::white);
        lf.drawLabel (c.g, label);
        // Inside the frame only.
        return lafprobe::inkBounds (c.image.getClippedImage ({ 1, 1, 118, 18 }), [] (juce::Colour p) { return p.getRed() < 100; });
    };
    const auto text = getRegularFont (14.0f).getStringWidthFloat (label.getText());
    // The text is between 120 and 230 px wide, so squeezing it into 120 px needs a horizontal
    // scale above the label's minimum of 0.5; for example, 120 / 230 is about 0.52.
    ASSERT_GT (text, 120.0f);
    ASSERT_LT (text, 230.0f);
    const auto squeezed = ink (flat);
    const auto plain = ink (overlay);
    // Squeezed onto one line across the width; the overlay's never squeezes (it ellipsises).
    EXPECT_GT (squeezed.getWidth(), 105);
    EXPECT_LE (squeezed.getHeight(), 15);
    EXPECT_NE (squeezed, plain);
}

} // namespace
