/*
 * Tests for the colour-swatch and style combo look-and-feels and for the icon-glyph
 * look-and-feels. Each fixture attaches a look-and-feel to a real JUCE component, sets its colours
 * and size, and renders one draw call through probe::paint. Tests then read single pixels, or use
 * inkBounds and maxAlpha with a colour filter to tell glyph, shadow and swatch apart. The swatch
 * and style tests cover the special colour codes that become gradients. The symbol tests cover
 * glyph colour, shadow, pressed offset and size caps per button state. Every fixture detaches its
 * look-and-feel in its destructor.
 */
#include "DrawingProbe.h"

#include "display/ProductPalette.h"
#include "framework/lookandfeel/IconTypeface.h"
#include "product/lookandfeel/LookAndFeelSwatchButtons.h"
#include "product/lookandfeel/LookAndFeelSymbol.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{

TEST (SwatchGradient, OnlyTheThreeCodesHaveGradients)
{
    struct Stop { double position; uint32 argb; };
    struct Case { uint32 code; std::vector<Stop> stops; };
    // Only the three codes with alpha 0 and exactly these RGB values yield a gradient. The same
    // RGB at full alpha, a one-bit change in alpha or RGB, and zero all yield none.
    const Case cases[] = {
        { 0x00ffffff, { { 0.0, 0xffff0000 }, { 0.33, 0xffffff00 }, { 0.66, 0xff40e0d0 }, { 1.0, 0xff0000ff } } },
        { 0x00ff0000, { { 0.0, 0xffff0000 }, { 0.5, 0xffffa500 }, { 1.0, 0xffffff00 } } },
        { 0x000000ff, { { 0.0, 0xff008000 }, { 0.7, 0xff40e0d0 }, { 1.0, 0xff8a2be2 } } },
        { 0xffffffff, {} }, { 0xffff0000, {} }, { 0x01ffffff, {} }, { 0x00fffffe, {} }, { 0x00000000, {} },
    };

    for (const auto& c : cases)
    {
        ColourGradient gradient;
        // The gradient must run from x 10 to 10 + 50 = 60 along y 0, as the point checks below
        // confirm.
        const bool isCode = spectrumSwatchGradient (Colour (c.code), 10.0f, 50.0f, gradient);
        // A mismatch ends the test, since the stop checks below would otherwise read the wrong
        // table.
        ASSERT_EQ (isCode, ! c.stops.empty()) << std::hex << c.code;
        if (! isCode)
            continue;

        EXPECT_EQ (gradient.point1, Point<float> (10.0f, 0.0f));
        EXPECT_EQ (gradient.point2, Point<float> (60.0f, 0.0f));
        EXPECT_FALSE (gradient.isRadial);
        // Asserted before the loop indexes c.stops with the gradient's count, so a shorter table
        // is never read out of range.
        ASSERT_EQ (gradient.getNumColours(), (int) c.stops.size()) << std::hex << c.code;
        for (int i = 0; i < gradient.getNumColours(); ++i)
        {
            EXPECT_NEAR (gradient.getColourPosition (i), c.stops[(size_t) i].position, 1.0e-3) << std::hex << c.code;
            EXPECT_EQ (gradient.getColour (i).getARGB(), c.stops[(size_t) i].argb) << std::hex << c.code;
        }
    }
}

struct ColourButtonFixture
{
    // lf is declared before button, so button is destroyed first; the destructor still detaches it
    // explicitly.
    LookAndFeelColourComboButton lf;
    TextButton button;

    ColourButtonFixture (int w, int h, uint32 code)
    {
        button.setLookAndFeel (&lf);
        button.setSize (w, h);
        button.setColour (TextButton::textColourOnId, Colour (code));
    }
    ~ColourButtonFixture() { button.setLookAndFeel (nullptr); }

    Image swatch()
    {
        // drawButtonText is called directly with highlighted and down both true; the swatch is
        // drawn there rather than in the background call.
        return probe::paint (button.getWidth(), button.getHeight(), [&] (Graphics& g) { lf.drawButtonText (g, button, true, true); });
    }
};

TEST (ColourComboButton, SwatchShowsColourOrSpectrum)
{
    ColourButtonFixture spectrum (100, 30, 0x00ffffff);
    const auto image = spectrum.swatch();
    // swatch (6, 8, 78, 14) at scale 1
    const auto left = image.getPixelAt (8, 15), right = image.getPixelAt (82, 15);
    // The swatch spans x 6 to 83, so x 8 and 82 sample its two ends at mid-height.
    EXPECT_GT (left.getRed(), 200);
    EXPECT_LT (left.getBlue(), 60);
    EXPECT_GT (right.getBlue(), 200);
    EXPECT_LT (right.getRed(), 60);
    // The ink equals the swatch rectangle exactly, so nothing else is painted. In a 100 x 30
    // button that leaves margins of 6 left, 16 right and 8 above and below.
    EXPECT_EQ (probe::inkBounds (image), Rectangle<int> (6, 8, 78, 14));

    ColourButtonFixture white (100, 30, 0xffffffff);
    // Opaque white is not a spectrum code, so it fills as plain opaque white at both ends.
    EXPECT_EQ (white.swatch().getPixelAt (8, 15).getARGB(), 0xffffffffu);
    EXPECT_EQ (white.swatch().getPixelAt (82, 15).getARGB(), 0xffffffffu);
}

TEST (ColourComboButton, NoSwatchInATooSmallButton)
{
    struct Case { float scale; int w, h; bool blank; };
    // At scale 1, a height of 16 or a width of 22 is too small, while 18 high is enough. At scale
    // 1.5, even 24 high is too small.
    const Case cases[] = { { 1.0f, 100, 16, true }, { 1.0f, 22, 30, true }, { 1.5f, 100, 24, true }, { 1.0f, 100, 18, false } };
    for (const auto& c : cases)
    {
        ColourButtonFixture f (c.w, c.h, 0xffff0000);
        // Setting scale after construction still takes effect, because the fixture paints only
        // inside swatch().
        f.lf.scale = c.scale;
        EXPECT_EQ (probe::isBlank (f.swatch()), c.blank) << c.scale << " " << c.w << "x" << c.h;
    }
}

struct StyleBoxFixture
{
    LookAndFeelStyleComboButton lf;
    ComboBox box;

    StyleBoxFixture (int w, int h, uint32 colour, int selectedId)
    {
        box.setLookAndFeel (&lf);
        // Items get ids 1 to 4 in this order, so a selectedId of 0 leaves nothing selected.
        box.addItemList ({ "Line", "Half Fill", "Fill", "XRay" }, 1);
        box.setSelectedId (selectedId, dontSendNotification);
        box.setSize (w, h);
        box.setColour (TextButton::textColourOnId, Colour (colour));
        // A transparent background leaves only the preview and arrow in the image, which the alpha
        // checks depend on.
        box.setColour (ComboBox::backgroundColourId, Colours::transparentBlack);
    }
    ~StyleBoxFixture() { box.setLookAndFeel (nullptr); }

    Image draw()
    {
        return probe::paint (box.getWidth(), box.getHeight(), [&] (Graphics& g)
        {
            lf.drawComboBox (g, box.getWidth(), box.getHeight(), false, 0, 0, 0, 0, box);
        });
    }
};

TEST (StyleComboButton, PreviewOpacityByStyle)
{
    // Box 120 x 40 at scale 1: preview (6, 9, 98, 22); the line style leaves 3 px out at top and bottom.
    struct Case { int id; int alphaMiddle; int alphaNearTop; int alphaNearBottom; };
    // Id 0 draws no preview. Id 1 (Line) is opaque in row 20 but empty in rows 10 and 29, which
    // fall inside the 3 px it leaves out. Ids 2 and 3 fill evenly at about 30 % and 60 % alpha
    // (0x4c and 0x99 of 255).
    const Case cases[] = {
        { 0, 0, 0, 0 },
        { 1, 0xff, 0, 0 },
        { 2, 0x4c, 0x4c, 0x4c },
        { 3, 0x99, 0x99, 0x99 },
    };
    for (const auto& c : cases)
    {
        StyleBoxFixture f (120, 40, 0xffff0000, c.id);
        const auto image = f.draw();
        EXPECT_NEAR (image.getPixelAt (50, 20).getAlpha(), c.alphaMiddle, 2) << c.id;
        EXPECT_NEAR (image.getPixelAt (50, 10).getAlpha(), c.alphaNearTop, 2) << c.id;
        EXPECT_NEAR (image.getPixelAt (50, 29).getAlpha(), c.alphaNearBottom, 2) << c.id;
        if (c.alphaMiddle > 0)
        {
            // A red channel of 0xff shows the preview takes its colour from textColourOnId.
            EXPECT_EQ (image.getPixelAt (50, 20).getRed(), 0xff) << c.id;
        }
    }

    // XRay fades from opaque at the top to transparent at the bottom.
    StyleBoxFixture xray (120, 40, 0xffff0000, 4);
    const auto image = xray.draw();
    EXPECT_GT (image.getPixelAt (50, 9).getAlpha(), 0xe0);
    EXPECT_LT (image.getPixelAt (50, 30).getAlpha(), 0x10);
    // Comparing rows 12 and 20 checks that the fade keeps falling in between, not only at its
    // ends.
    EXPECT_GT (image.getPixelAt (50, 12).getAlpha(), image.getPixelAt (50, 20).getAlpha());
}

TEST (StyleComboButton, SpectrumCodeKeepsItsGradientInsideTheShape)
{
    // The spectrum code with the XRay shape: the gradient runs left to right, while the shape's
    // fade still empties the bottom rows.
    StyleBoxFixture f (120, 40, 0x00ffffff, 4);
    const auto image = f.draw();
    const auto left = image.getPixelAt (8, 11), right = image.getPixelAt (100, 11);
    EXPECT_GT (left.getRed(), 200);
    EXPECT_GT (right.getBlue(), 200);
    EXPECT_LT (image.getPixelAt (50, 30).getAlpha(), 0x10);
}

TEST (StyleComboButton, NoPreviewInATooSmallBox)
{
    // At 18 px high nothing but the arrow is drawn, so all ink must lie in the rightmost 12 px.
    StyleBoxFixture f (120, 18, 0xffff0000, 3);
    const auto image = f.draw();
    // Only the arrow remains (the field is transparent here).
    EXPECT_GE (probe::inkBounds (image).getX(), 120 - 12);
}

TEST (StyleComboButton, HidesTheItemText)
{
    for (float s : probe::scales)
    {
        StyleBoxFixture f (120, 40, 0xffff0000, 2);
        f.lf.scale = s;
        Label label;
        // The label gets a zero-size box at x = scaledPixels (3, s), so no item text shows, yet
        // its font still scales as 16 x s.
        f.lf.positionComboBoxText (f.box, label);
        EXPECT_EQ (label.getBounds(), Rectangle<int> (scaledPixels (3, s), 0, 0, 0));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 16.0f * s);
    }
}

//==============================================================================
struct SymbolFixture
{
    std::unique_ptr<LookAndFeelCustom> lf;
    // The button's text is the pause glyph from iconText, which the symbol look-and-feels draw in
    // the icon font.
    TextButton button { iconText (IconGlyph::pause) };

    SymbolFixture (std::unique_ptr<LookAndFeelCustom> lookAndFeel, int w, int h, float scale = 1.0f)
        : lf (std::move (lookAndFeel))
    {
        lf->scale = scale;
        button.setLookAndFeel (lf.get());
        button.setSize (w, h);
        // Off is opaque white and on is yellow at alpha 0x80; the on and down cases expect that
        // yellow drawn fully opaque.
        button.setColour (TextButton::textColourOffId, Colour (0xffffffffu));
        button.setColour (TextButton::textColourOnId, Colour (0x80ffff00u));
    }
    ~SymbolFixture() { button.setLookAndFeel (nullptr); }

    Image text (bool highlighted, bool down)
    {
        return probe::paint (button.getWidth(), button.getHeight(), [&] (Graphics& g)
        {
            lf->drawButtonText (g, button, highlighted, down);
        });
    }
};

// Red and green near full with blue near zero, so that yellow glyph pixels can be told apart from
// white ones.
bool isYellowish (Colour c) { return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() < 16; }

TEST (SymbolButton, GlyphColourAndShadowByState)
{
    // glyphAlpha is the largest alpha among glyph-coloured pixels, and shadow says whether
    // near-black pixels reach alpha 0x26.
    struct Case { bool enabled, on, highlighted, down; int glyphAlpha; bool yellow; bool shadow; };
    // Idle gives a faint white glyph (0x59) with a shadow. On or down gives an opaque yellow glyph
    // with no shadow. Highlighted gives a brighter white (0xe6) with no shadow.
    const Case cases[] = {
        { true, false, false, false, 0x59, false, true },
        { true, true, false, false, 0xff, true, false },   // the on colour, alpha forced opaque
        { true, false, false, true, 0xff, true, false },
        { true, false, true, false, 0xe6, false, false },
        { false, false, true, false, 0xe6, false, true },  // highlighted but disabled: not lit
    };

    for (const auto& c : cases)
    {
        SymbolFixture f (std::make_unique<LookAndFeelCustomSymbol>(), 48, 48);
        f.button.setEnabled (c.enabled);
        f.button.setToggleState (c.on, dontSendNotification);
        const auto image = f.text (c.highlighted, c.down);
        const auto where = ::testing::Message() << c.enabled << c.on << c.highlighted << c.down;

        // (a glyph edge over the shadow reads a few units more opaque)
        EXPECT_NEAR (probe::maxAlpha (image, c.yellow ? isYellowish : probe::isWhitish), c.glyphAlpha, 4) << where;
        // The shadow is a fixed 0x26 alpha whenever it is drawn, so an exact match is expected.
        EXPECT_EQ (probe::maxAlpha (image, probe::isBlackish), c.shadow ? 0x26 : 0) << where;
    }

    // The shadow lies one pixel right of and below the glyph.
    SymbolFixture f (std::make_unique<LookAndFeelCustomSymbol>(), 48, 48);
    // The idle state draws a shadow and the highlighted state does not, so comparing their ink
    // bounds isolates where the shadow lies.
    const auto withShadow = probe::inkBounds (f.text (false, false));
    const auto glyphOnly = probe::inkBounds (f.text (true, false));
    EXPECT_EQ (withShadow.getPosition(), glyphOnly.getPosition());
    EXPECT_EQ (withShadow.getBottomRight(), glyphOnly.getBottomRight() + Point<int> (1, 1));
}

TEST (SymbolButton, PressedGlyphMovesDown)
{
    for (float s : probe::scales)
    {
        SymbolFixture f (std::make_unique<LookAndFeelCustomSymbol>(), 48, 48, s);
        f.button.setToggleState (true, dontSendNotification);
        // Toggle on makes the glyph opaque. The 0x80 threshold then drops the 0x26 shadow and
        // faint edges, so only the glyph body is measured.
        const auto up = probe::inkBounds (f.text (false, false), 0x80);
        const auto down = probe::inkBounds (f.text (false, true), 0x80);
        // The pressed step is scaledPixels (1, s), so it grows with the scale.
        EXPECT_EQ (down.getY() - up.getY(), scaledPixels (1, s)) << s;
    }
}

TEST (SymbolButton, GlyphSizeIsCappedByTheScale)
{
    auto glyphHeight = [] (std::unique_ptr<LookAndFeelCustom> lf, int h)
    {
        SymbolFixture f (std::move (lf), 60, h);
        // An opaque glyph lets the 0x80 threshold measure its full height.
        f.button.setToggleState (true, dontSendNotification);
        return probe::inkBounds (f.text (false, false), 0x80).getHeight();
    };

    // 48 / 2.4 = 20 is capped at 17; 96 high is capped the same way; 24 high gives 10.
    const auto capped = glyphHeight (std::make_unique<LookAndFeelCustomSymbol>(), 48);
    EXPECT_EQ (glyphHeight (std::make_unique<LookAndFeelCustomSymbol>(), 96), capped);
    // 24 / 2.4 = 10 stays below the cap, so it is smaller.
    EXPECT_LT (glyphHeight (std::make_unique<LookAndFeelCustomSymbol>(), 24), capped);
    // The arbiter caps at 18 instead.
    EXPECT_GT (glyphHeight (std::make_unique<LookAndFeelArbiter>(), 48), capped);
}

TEST (NakedSymbolButton, RightJustifiedWithoutBackground)
{
    struct Case { bool highlighted, down, on; bool yellow; };
    const Case cases[] = {
        { false, false, false, false }, { true, false, false, true }, { false, true, false, true },
        { false, false, true, false }, // the toggle state is not read
    };
    for (const auto& c : cases)
    {
        auto lf = std::make_unique<LookAndFeelNakedButtonSymbol>();
        // A raw pointer is kept because ownership moves into the fixture, which keeps the object
        // alive while the lambda below uses it.
        auto* naked = lf.get();
        SymbolFixture f (std::move (lf), 80, 24);
        f.button.setButtonText (iconText (IconGlyph::wrench));
        f.button.setColour (TextButton::textColourOnId, Colour (0xffffff00u));
        f.button.setToggleState (c.on, dontSendNotification);

        const auto image = probe::paint (80, 24, [&] (Graphics& g)
        {
            // A red background colour is passed, yet pixel (2, 12) must stay transparent: this
            // style paints no background.
            naked->drawButtonBackground (g, f.button, Colours::red, c.highlighted, c.down);
            naked->drawButtonText (g, f.button, c.highlighted, c.down);
        });
        // Every case draws the glyph at alpha 0xcc. The colour becomes the opaque yellow on colour
        // only when highlighted or down.
        EXPECT_EQ (probe::maxAlpha (image, c.yellow ? isYellowish : probe::isWhitish), 0xcc) << c.highlighted << c.down << c.on;
        const auto ink = probe::inkBounds (image);
        // The glyph must end within 4 px of the 80 px right edge.
        EXPECT_GE (ink.getRight(), 76);
        EXPECT_EQ (image.getPixelAt (2, 12).getAlpha(), 0);
    }
}

struct SymbolToggleFixture
{
    LookAndFeelCustomSymbol lf;
    ToggleButton toggle { iconText (IconGlyph::pause) };

    SymbolToggleFixture (uint32 onColour)
    {
        toggle.setLookAndFeel (&lf);
        toggle.setSize (60, 30);
        toggle.setToggleState (true, dontSendNotification);
        // Only the on colour varies between fixtures; the plain button colour is an opaque dark
        // grey.
        toggle.setColour (TextButton::buttonOnColourId, Colour (onColour));
        toggle.setColour (TextButton::buttonColourId, Colour (0xff202020u));
        toggle.setColour (TextButton::textColourOnId, Colour (0xffffffffu));
    }
    ~SymbolToggleFixture() { toggle.setLookAndFeel (nullptr); }

    Image draw() { return probe::paint (60, 30, [&] (Graphics& g) { lf.drawToggleButton (g, toggle, false, false); }); }
};

TEST (SymbolToggle, TransparentOnColourDropsTheDarkLayerAndEnlargesTheGlyph)
{
    SymbolToggleFixture opaque (0xff3366ccu), clear (0x003366ccu);
    const auto withLayer = opaque.draw();
    const auto without = clear.draw();

    // Row 0 is only covered by the dark layer.
    EXPECT_EQ (withLayer.getPixelAt (30, 0).getAlpha(), 0x4c);
    EXPECT_EQ (without.getPixelAt (30, 0).getAlpha(), 0);

    // h x 0.5 against h / 1.6
    const auto small = probe::inkBounds (withLayer, 0xc0, probe::isWhitish).getHeight();
    // Both are measured with the same 0xc0 white filter, so only the glyph's own height is
    // compared.
    const auto large = probe::inkBounds (without, 0xc0, probe::isWhitish).getHeight();
    EXPECT_GT (large, small);
}

TEST (SymbolToggle, DisabledFadesColoursAndGlyph)
{
    SymbolToggleFixture f (0xff3366ccu);
    EXPECT_EQ (f.draw().getPixelAt (5, 15).getAlpha(), 0xff);
    EXPECT_GT (probe::maxAlpha (f.draw(), probe::isWhitish), 0xc0);

    // Dark layer 0.3, then the two colour layers at 20 % of their alpha.
    f.toggle.setEnabled (false);
    const auto image = f.draw();
    // 1 - (1 - 0.3) x (1 - 0.2) x (1 - 0.2) = 0.552, and 0.552 x 255 is about 141.
    EXPECT_NEAR (image.getPixelAt (5, 15).getAlpha(), 141, 3);
    // 0x4d is about 0.3 x 255, so the disabled glyph fades to at most about 30 % alpha.
    EXPECT_LE (probe::maxAlpha (image, probe::isWhitish), 0x4d);
}

TEST (SymbolLabel, FontIsUnscaledIconFont)
{
    LookAndFeelCustomSymbol lf;
    lf.scale = 1.5f;
    Label label ({}, iconText (IconGlyph::gear));
    // Height 14 holds even at scale 1.5, and the typeface must be the shared icon typeface object
    // itself, compared by pointer.
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 14.0f);
    EXPECT_EQ (lf.getLabelFont (label).getTypefacePtr(), getIconTypeface());
}

} // namespace
