/*
 * Pixel tests for two toolbar look-and-feel styles: the symbol style, which draws icon-font
 * glyphs, and the AB/BA styles, which draw two letters. Each test calls a look-and-feel draw
 * method directly into a fresh ARGB image through draw(). It then either compares the result with
 * a reference drawn straight into an image (the icon typeface, or the plain 14-point letter) or
 * measures it with the premultiplied-red probes. clearBody makes the button's body paint nothing,
 * so only the text and its shadow reach the image. bodyImage paints the body alone, so the body
 * can be checked at one pixel no glyph reaches. Scale is set on the look-and-feel before each
 * drawing, and most cases run at 1 and 1.5, some also at 1.25.
 */
#include "framework/lookandfeel/IconTypeface.h"
#include "framework/lookandfeel/LookAndFeelToolbarAB.h"
#include "framework/lookandfeel/LookAndFeelToolbarSymbol.h"
#include "LookAndFeelToolbarTestPixels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace toolbarpixels;
using juce::Colour;

namespace
{

// A button whose body paints nothing (a clear base colour keeps every layer clear), so that
// only its texts reach the image.
template <typename ButtonType>
void clearBody (ButtonType& button, int w, int h)
{
    // The size matters because toggleImage and bareGlyph size their image from the button's width
    // and height.
    button.setSize (w, h);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
}

// The look-and-feel is called directly, so the button needs no parent; highlighted and down go
// straight through to drawToggleButton.
juce::Image toggleImage (LookAndFeelToolbar& lf, juce::ToggleButton& button, bool highlighted = false, bool down = false)
{
    return draw (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) {
        lf.drawToggleButton (g, button, highlighted, down);
    });
}

// The body is painted at full size with the fixed base colour 0xff666666. The checks on plain
// buttons compare against this, so they hold only while that colour equals the one the
// look-and-feel uses when a button sets none.
juce::Image bodyImage (LookAndFeelToolbar& lf, int w, int h, bool pressed, bool enabled)
{
    return draw (w, h, [&] (juce::Graphics& g) {
        lf.paintToolbarButtonBody (g, pressed, enabled, Colour (0xff666666), (float) w, (float) h);
    });
}

//==============================================================================
TEST (LookAndFeelToolbarSymbol, GlyphHeightFollowsTheButtonText)
{
    // Single arrows, the upward caret and the heart get 10, the logo 13, and everything else 12.4,
    // including two arrows together, a word and empty text. So the height depends on the whole
    // text, not on its first glyph.
    struct Case { juce::String text; float height; };
    const Case cases[] = {
        { iconText (IconGlyph::arrowLeft), 10.0f },  { iconText (IconGlyph::arrowRight), 10.0f },
        { iconText (IconGlyph::arrowUp), 10.0f },    { iconText (IconGlyph::arrowDown), 10.0f },
        { iconText (IconGlyph::caretUp), 10.0f },    { iconText (IconGlyph::heart), 10.0f },
        { iconText (IconGlyph::unnamedLogo), 13.0f },
        { iconText (IconGlyph::caretDown), 12.4f },  { iconText (IconGlyph::question), 12.4f },
        { iconText (IconGlyph::gear), 12.4f },       { iconText (IconGlyph::desktop), 12.4f },
        { iconText (IconGlyph::arrowLeft) + iconText (IconGlyph::arrowLeft), 12.4f },
        { "Undo", 12.4f },                           { {}, 12.4f },
    };
    // A fresh look-and-feel is used per scale, and every height scales linearly: the logo at 1.5
    // expects 13 × 1.5 = 19.5.
    for (const float s : { 1.0f, 1.5f })
    {
        LookAndFeelToolbarSymbol lf;
        lf.scale = s;
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (lf.glyphHeightFor (c.text), c.height * s) << c.text.length() << " chars, scale " << s;
    }
}

// The glyph alone, white, in the icon font at `height` within the given box.
juce::Image glyphReference (const juce::String& text, float height, int w, int h, juce::Rectangle<int> box)
{
    // Centred fitting into the same box with at most two lines, so sameRed can only hold if the
    // look-and-feel fits the glyph the same way and at the same height.
    return draw (w, h, [&] (juce::Graphics& g) {
        g.setFont (juce::Font (getIconTypeface()).withHeight (height));
        g.setColour (juce::Colours::white);
        g.drawFittedText (text, box, juce::Justification::centred, 2);
    });
}

// Compares the coloured drawing only: a black shadow adds no red, so the red channel of a
// glyph over its shadow is the glyph's alone.
bool sameRed (const juce::Image& a, const juce::Image& b)
{
    // b must be at least as large as a, because raw reads b at each of a's coordinates.
    bool same = true;
    forEachPixel (a, [&] (int x, int y, juce::PixelARGB p) { if (p.getRed() != raw (b, x, y).getRed()) same = false; });
    return same;
}

TEST (LookAndFeelToolbarSymbol, IconButtonGlyphIsDrawnAtItsTableHeight)
{
    const auto arrow = iconText (IconGlyph::arrowLeft);
    struct Case { juce::String text; float height, otherHeight; };
    const Case cases[] = {
        { iconText (IconGlyph::caretUp), 10.0f, 12.4f },   // previous preset
        { iconText (IconGlyph::caretDown), 12.4f, 10.0f }, // next preset
        { arrow + arrow, 12.4f, 10.0f },
    };
    // For 80 × 40 the glyph box is (1, 4, 78, 32): one pixel in at each side and yIndent at top
    // and bottom.
    const int w = 80, h = 40, yIndent = 4;
    for (const float s : { 1.0f, 1.5f })
    {
        LookAndFeelToolbarSymbol lf;
        lf.scale = s;
        for (const auto& c : cases)
        {
            juce::ToggleButton button (c.text);
            clearBody (button, w, h);
            const auto image = toggleImage (lf, button);
            const juce::Rectangle<int> box (1, yIndent, w - 2, h - 2 * yIndent);
            // The glyph must match at its table height and fail at the other case's height:
            // caretUp at 1.5 must be 15, not 18.6. This shows the height is chosen per text.
            EXPECT_TRUE (sameRed (image, glyphReference (c.text, c.height * s, w, h, box))) << c.height << " at " << s;
            EXPECT_FALSE (sameRed (image, glyphReference (c.text, c.otherHeight * s, w, h, box))) << c.height << " at " << s;
        }
    }
}

TEST (LookAndFeelToolbarSymbol, ToggledOnShowsTheOnColourOnAReleasedBody)
{
    LookAndFeelToolbarSymbol lf;
    juce::ToggleButton button (iconText (IconGlyph::gear));
    button.setLookAndFeel (&lf);
    button.setSize (40, 30);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::blue);

    // The body shows alone along the right band, below any glyph.
    const auto bodyAt = [] (const juce::Image& image) { return image.getPixelAt (38, 15); };
    // Reference bodies, released and pressed, both enabled, sampled at (38, 15) along the right
    // band where no glyph reaches.
    const auto released = bodyImage (lf, 40, 30, false, true);
    const auto pressed = bodyImage (lf, 40, 30, true, true);

    // A pixel counts as red only when red exceeds blue by more than 80, and the other way for
    // blue. Greys from the body or the shadow count as neither, so only the glyph colour is
    // measured.
    const auto colourCount = [] (const juce::Image& image, bool red) {
        int n = 0;
        forEachPixel (image, [&] (int, int, juce::PixelARGB p) {
            if (red ? p.getRed() > p.getBlue() + 80 : p.getBlue() > p.getRed() + 80) ++n;
        });
        return n;
    };

    // Toggled on but not pressed: the body must be the released one, and the glyph uses only the
    // on colour (red).
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = toggleImage (lf, button);
    EXPECT_EQ (bodyAt (on), bodyAt (released));
    EXPECT_GT (colourCount (on, true), 0);
    EXPECT_EQ (colourCount (on, false), 0);

    button.setToggleState (false, juce::dontSendNotification);
    // Toggled off and held down: the body must be the pressed one, and the glyph uses only the off
    // colour (blue). So the body follows the press and the glyph colour follows the toggle state.
    const auto offDown = toggleImage (lf, button, false, true);
    EXPECT_EQ (bodyAt (offDown), bodyAt (pressed));
    EXPECT_GT (colourCount (offDown, false), 0);
    EXPECT_EQ (colourCount (offDown, true), 0);
}

TEST (LookAndFeelToolbarSymbol, DisabledHalvesTheGlyphButNotItsShadowOrTheDisabledBody)
{
    LookAndFeelToolbarSymbol lf;
    lf.scale = 1.5f;
    juce::ToggleButton button (iconText (IconGlyph::caretDown));
    clearBody (button, 60, 40);

    const auto enabled = toggleImage (lf, button);
    button.setEnabled (false);
    const auto disabled = toggleImage (lf, button);

    // The white glyph reaches full premultiplied red (255) when enabled; disabled it is about
    // half, 128 ± 2.
    EXPECT_EQ (maxRed (enabled), 255);
    EXPECT_NEAR (maxRed (disabled), 128, 2);

    // Where the glyph does not reach, the shadow is the same pixel for pixel.
    int shadowOnly = 0, differing = 0;
    // Pixels with some alpha but no red in either image are shadow only. Each of them must have
    // the same alpha in both images, so disabling does not fade the shadow.
    forEachPixel (enabled, [&] (int x, int y, juce::PixelARGB p) {
        const auto q = raw (disabled, x, y);
        if (p.getRed() == 0 && q.getRed() == 0 && p.getAlpha() > 0)
        {
            ++shadowOnly;
            if (p.getAlpha() != q.getAlpha()) ++differing;
        }
    });
    EXPECT_GT (shadowOnly, 0);
    EXPECT_EQ (differing, 0);
    int shadowMax = 0;
    forEachPixel (enabled, [&] (int, int, juce::PixelARGB p) { if (p.getRed() == 0) shadowMax = std::max (shadowMax, (int) p.getAlpha()); });
    // The shadow's strongest alpha, read where the glyph adds no red, is about 0x99.
    EXPECT_NEAR (shadowMax, 0x99, 2);

    // With the table's base colour, the body is the disabled body.
    juce::ToggleButton plain (iconText (IconGlyph::caretDown));
    // The plain button is attached to the look-and-feel and keeps its default colours. Its body
    // pixel at (58, 20), near the right edge, must equal the disabled reference body.
    plain.setLookAndFeel (&lf);
    plain.setSize (60, 40);
    plain.setEnabled (false);
    EXPECT_EQ (toggleImage (lf, plain).getPixelAt (58, 20), bodyImage (lf, 60, 40, false, false).getPixelAt (58, 20));
}

//==============================================================================
juce::Image bareGlyph (LookAndFeelToolbarSymbol& lf, juce::TextButton& button, bool highlighted, bool down)
{
    // Only drawButtonText runs, so no body is painted and the image holds the glyph and its shadow
    // alone.
    return draw (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) {
        lf.drawButtonText (g, button, highlighted, down);
    });
}

TEST (LookAndFeelToolbarSymbol, BareGlyphIsHalfTheHeightUpTo18PerScale)
{
    struct Case { float scale; int h; float glyph; int inset; };
    // The glyph is half the button height, capped at 18 × scale: 30 → 15, 40 and 36 → 18 at scale
    // 1; at 1.5, 40 → 20 and 60 → 27, which equals the cap.
    const Case cases[] = { { 1.0f, 30, 15.0f, 1 }, { 1.0f, 40, 18.0f, 1 }, { 1.0f, 36, 18.0f, 1 },
                           { 1.5f, 40, 20.0f, 2 }, { 1.5f, 60, 27.0f, 2 } };
    const int w = 60;
    const auto text = iconText (IconGlyph::caretDown);
    for (const auto& c : cases)
    {
        LookAndFeelToolbarSymbol lf;
        lf.scale = c.scale;
        juce::TextButton button (text);
        button.setSize (w, c.h);
        // Pressed, so that the glyph has no shadow; the box is (p, p + dy, w - int(2.5 s), h - int(0.5 s)).
        const juce::Rectangle<int> box (c.inset, 2 * c.inset, w - (int) (2.5f * c.scale), c.h - (int) (0.5f * c.scale));
        const auto image = bareGlyph (lf, button, false, true);
        EXPECT_TRUE (sameRed (image, glyphReference (text, c.glyph, w, c.h, box))) << c.scale << " h " << c.h;
        // A glyph one unit smaller must differ, so the height is exact and not merely close.
        EXPECT_FALSE (sameRed (image, glyphReference (text, c.glyph - 1.0f, w, c.h, box))) << c.scale << " h " << c.h;
    }
}

TEST (LookAndFeelToolbarSymbol, BareGlyphColourShadowAndPressedOffset)
{
    struct Case { const char* name; bool on, highlighted, down, enabled; int alpha; bool shadow; };
    // maxRed reads the white glyph's alpha, since premultiplied red equals alpha on fully covered
    // pixels. Resting is 0x59, hover 0xe6, down or toggled on 0xff. Hover and press drop the
    // shadow, but a disabled button keeps it even when hovered.
    const Case cases[] = {
        { "resting",           false, false, false, true,  0x59, true },
        { "hovered",           false, true,  false, true,  0xe6, false },
        { "hovered, disabled", false, true,  false, false, 0xe6, true },
        { "resting, disabled", false, false, false, false, 0x59, true },
        { "down",              false, false, true,  true,  0xff, false },
        { "toggled on",        true,  false, false, true,  0xff, false },
    };
    LookAndFeelToolbarSymbol lf;
    juce::TextButton button (iconText (IconGlyph::caretDown));
    button.setSize (60, 40);
    for (const auto& c : cases)
    {
        // One button and one look-and-feel serve every case, so the toggle state and the enabled
        // flag are set anew each time to keep cases from leaking into each other.
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = bareGlyph (lf, button, c.highlighted, c.down);
        EXPECT_NEAR (maxRed (image), c.alpha, 2) << c.name;
        EXPECT_EQ (shadowPixels (image) > 0, c.shadow) << c.name;
    }

    // Pressing sinks the glyph by int(1.5 x scale) pixels.
    button.setToggleState (false, juce::dontSendNotification);
    button.setEnabled (true);
    // int(1.5 × scale) gives 1, 1 (from 1.875) and 2. The red centroid must move down by exactly
    // that much and not sideways, so the whole glyph shifts by a whole pixel.
    for (const auto& [s, dy] : { std::pair { 1.0f, 1 }, { 1.25f, 1 }, { 1.5f, 2 } })
    {
        lf.scale = s;
        const auto up = redCentroid (bareGlyph (lf, button, false, false));
        const auto down = redCentroid (bareGlyph (lf, button, false, true));
        EXPECT_NEAR (down.y - up.y, dy, 0.01) << s;
        EXPECT_NEAR (down.x, up.x, 0.01) << s;
    }
}

//==============================================================================
juce::Image letterImage (const juce::String& letter, float scale, int w, int h)
{
    // One letter with its shadow, centred as the plain toolbar text procedure centres it.
    return draw (w, h, [&] (juce::Graphics& g) {
        // For the 30-pixel buttons used here, yIndent is min(4, round(9)) = 4. The shadow
        // (0x55000000) is drawn one pixel right and down from the white letter at (1, yIndent).
        g.setFont (14.0f * scale);
        const int yIndent = std::min (4, juce::roundToInt (0.3f * (float) h));
        g.setColour (Colour (0x55000000));
        g.drawFittedText (letter, 2, yIndent + 1, w - 2, h - 2 * yIndent, juce::Justification::centred, 2);
        g.setColour (juce::Colours::white);
        g.drawFittedText (letter, 1, yIndent, w - 2, h - 2 * yIndent, juce::Justification::centred, 2);
    });
}

TEST (LookAndFeelToolbarAB, LettersSitOffCentreByTheScaledDistance)
{
    struct Case { float scale; int d; };
    const Case cases[] = { { 1.0f, 5 }, { 1.25f, 6 }, { 1.5f, 8 } };
    const int w = 60, h = 30;
    for (const auto& c : cases)
    {
        LookAndFeelToolbarAB ab;
        LookAndFeelToolbarBA ba;
        ab.scale = ba.scale = c.scale;
        juce::ToggleButton button;
        // The button has no text. The drawn letters come from the look-and-feel alone, as the next
        // test also checks by changing the text.
        clearBody (button, w, h);

        // The lit letter's outer edge is the centred letter's edge moved by d.
        EXPECT_EQ (inkBounds (toggleImage (ab, button)).getX(), inkBounds (letterImage ("A", c.scale, w, h)).getX() - c.d) << c.scale;
        EXPECT_EQ (inkBounds (toggleImage (ba, button)).getRight(), inkBounds (letterImage ("B", c.scale, w, h)).getRight() + c.d) << c.scale;
    }
}

TEST (LookAndFeelToolbarAB, LitAndDimLettersIgnoreTheToggleState)
{
    struct Case { const char* name; bool ab, enabled; int left, right; };
    // The lit letter is 0xff and the dim one 0x7f. Disabled halves both, to 0x80 and 0x40. Left
    // and right are measured in the halves [0, 30) and [30, 60).
    const Case cases[] = {
        { "AB", true, true, 0xff, 0x7f },   { "BA", false, true, 0x7f, 0xff },
        { "AB disabled", true, false, 0x80, 0x40 }, { "BA disabled", false, false, 0x40, 0x80 },
    };
    const int w = 60, h = 30;
    for (const auto& c : cases)
    {
        LookAndFeelToolbarAB ab;
        LookAndFeelToolbarBA ba;
        // Both styles are drawn through the shared base type, so one loop checks either order.
        LookAndFeelToolbar& lf = c.ab ? (LookAndFeelToolbar&) ab : (LookAndFeelToolbar&) ba;
        juce::ToggleButton button;
        clearBody (button, w, h);
        button.setEnabled (c.enabled);

        const auto image = toggleImage (lf, button);
        EXPECT_NEAR (maxRed (image, 0, w / 2), c.left, 2) << c.name;
        EXPECT_NEAR (maxRed (image, w / 2, w), c.right, 2) << c.name;

        // Neither the toggle state nor the button's own text changes the picture; a press
        // changes the body only.
        button.setToggleState (true, juce::dontSendNotification);
        button.setButtonText ("X");
        EXPECT_TRUE (sameImage (toggleImage (lf, button), image)) << c.name;
        EXPECT_TRUE (sameImage (toggleImage (lf, button, false, true), image)) << c.name;

        juce::ToggleButton plain;
        plain.setLookAndFeel (&lf);
        plain.setSize (w, h);
        plain.setEnabled (c.enabled);
        plain.setToggleState (true, juce::dontSendNotification);
        // The plain button keeps its default colours. Its right-edge pixel must match the
        // reference body: released when not down and pressed when down, with the enabled flag
        // carried through, whatever the toggle state.
        EXPECT_EQ (toggleImage (lf, plain).getPixelAt (w - 2, h / 2), bodyImage (lf, w, h, false, c.enabled).getPixelAt (w - 2, h / 2));
        EXPECT_EQ (toggleImage (lf, plain, false, true).getPixelAt (w - 2, h / 2), bodyImage (lf, w, h, true, c.enabled).getPixelAt (w - 2, h / 2));
    }
}

} // namespace
