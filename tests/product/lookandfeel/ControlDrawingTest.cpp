/*
 * Checks how LookAndFeelCustom draws and sizes controls. Each draw call is painted into an image
 * through probe::paint, and the test inspects single pixels, ink bounds or alpha maxima, or it
 * compares the layouts and sizes the look-and-feel returns. Most tests loop over probe::scales or
 * a case table, set lf.scale before each query, and compute the expected values with scaledPixels
 * or as 16 × scale font heights. Components that must look up the look-and-feel themselves get it
 * through setLookAndFeel and are detached again before the test moves on. ButtonFixture and
 * strongestInk share the button setup and the search for the caption colour between the
 * text-button tests.
 */
#include "DrawingProbe.h"

#include "framework/core/TypefaceCache.h"
#include "product/lookandfeel/LookAndFeelCustom.h"
#include "support/MenuItemProbe.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{

TEST (LookAndFeelCustom, FontsAreOpenSansAndWindowsGetNoShadow)
{
    LookAndFeelCustom lf;
    auto* cache = TypefaceCache::getInstance();
    ASSERT_NE (cache, nullptr);
    // A default font and a bold font of another family both resolve to the cache's regular
    // typeface, so neither the requested family nor the style picks the face.
    EXPECT_EQ (lf.getTypefaceForFont (Font (12.0f)), cache->getRegularTypeface());
    EXPECT_EQ (lf.getTypefaceForFont (Font ("Some Other Family", 20.0f, Font::bold)), cache->getRegularTypeface());

    // Popup-menu and combo box fonts are 16 × scale high, and the thumb radius goes through
    // scaledPixels with the same scale, so all three must follow lf.scale set just above.
    for (float s : probe::scales)
    {
        lf.scale = s;
        ComboBox box;
        EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 16.0f * s);
        EXPECT_EQ (lf.getPopupMenuFont().getTypefacePtr(), cache->getSemiBoldTypeface());
        EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 16.0f * s);
        Slider slider;
        EXPECT_EQ (lf.getSliderThumbRadius (slider), scaledPixels (8, s));
    }

    Component window;
    // No drop shadower is made for a plain component, so nothing is cast behind windows that use
    // this look-and-feel.
    EXPECT_EQ (lf.createDropShadowerForComponent (window), nullptr);
}

TEST (PopupMenuDrawing, SeparatorSitsAtRoundedHalfHeight)
{
    // Halves round to the even neighbour: 4.5 -> 4, 5.5 -> 6.
    struct Case { int itemHeight; int lineOffset; };
    // Every case fits the line offset being (itemHeight − 1) / 2 rounded: 10 gives 4.5 → 4, 24
    // gives 11.5 → 12, 11 gives exactly 5, and heights 1 and 2 both give 0.
    const Case cases[] = { { 10, 4 }, { 12, 6 }, { 11, 5 }, { 2, 0 }, { 1, 0 }, { 24, 12 } };

    LookAndFeelCustom lf;
    for (const auto& c : cases)
    {
        // The item starts at y = 3 rather than 0, so the expected row 3 + lineOffset shows the
        // offset is measured from the item's top and not from the image's.
        const Rectangle<int> area (0, 3, 100, c.itemHeight);
        const auto image = probe::paint (100, 40, [&] (Graphics& g)
        {
            // The third argument marks the item as a separator, so the text "x" must leave no ink.
            lf.drawPopupMenuItem (g, area, true, true, false, false, false, "x", {}, nullptr, nullptr);
        });
        // The ink is one row, 90 pixels wide, starting at x = 5: a 5-pixel inset on each side of
        // the 100-pixel item.
        EXPECT_EQ (probe::inkBounds (image), Rectangle<int> (5, 3 + c.lineOffset, 90, 1)) << c.itemHeight;
        const auto line = image.getPixelAt (50, 3 + c.lineOffset);
        // The middle of the line is checked against the menu text's light grey at a reduced alpha;
        // red is allowed a margin of 3 for blending.
        EXPECT_EQ (line.getAlpha(), 0x4c) << c.itemHeight;
        EXPECT_NEAR (line.getRed(), 0xf0, 3) << c.itemHeight;
    }

    // A separator of zero height draws nothing at all.
    const auto empty = probe::paint (100, 40, [&] (Graphics& g)
    {
        lf.drawPopupMenuItem (g, { 0, 3, 100, 0 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_TRUE (probe::isBlank (empty));
}

TEST (PopupMenuDrawing, TicksIconsArrowsAndShortcutsGoWhereTheyBelong)
{
    LookAndFeelCustom lf;
    lf.scale = 1.5f;
    const auto icon = menuprobe::blueSquare();
    const auto colour = menuprobe::itemColour();
    const int w = menuprobe::width, h = menuprobe::height;
    // Inside the 1-pixel frame and a 5-pixel indent, an icon column as wide as the largest font
    // the item allows.
    const float maxFont = (float) (h - 2) / 1.3f;
    // The font is capped so that 1.3 × font never exceeds the item height less the frame; at scale
    // 1.5 the uncapped size would be 24.
    const float font = std::min (16.0f * 1.5f, maxFont);
    // The lambda draws an active, unhighlighted, non-separator item filling w × h, passing the
    // tick, submenu, text and shortcut that menuprobe asks for and the icon only when withIcon is
    // set.
    menuprobe::check ({ "custom",
                        [&] (Graphics& g, bool ticked, bool subMenu, const String& text, const String& shortcut, bool withIcon)
                        {
                            lf.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, false, ticked, subMenu, text, shortcut,
                                                  withIcon ? icon.get() : nullptr, &colour);
                        },
                        6 + roundToInt (maxFont), font, 0.75f * font, 0.95f });
}

TEST (PopupMenuDrawing, IdealSizesFollowTheScaleNotTheStandardHeight)
{
    LookAndFeelCustom lf;
    for (float s : probe::scales)
    {
        lf.scale = s;
        int w = 0, h = 0;

        // A separator's height is half a non-zero standard height (24 gives 12) whatever the
        // scale, while its width is scaledPixels (50, s).
        lf.getIdealPopupMenuItemSize ({}, true, 24, w, h);
        EXPECT_EQ (w, scaledPixels (50, s));
        EXPECT_EQ (h, 12);
        // With a standard height of 0 the separator falls back to scaledPixels (10, s).
        lf.getIdealPopupMenuItemSize ({}, true, 0, w, h);
        EXPECT_EQ (h, scaledPixels (10, s)) << s;

        const String text ("Auditory Bandwidth");
        const auto font = getBoldFont (17.0f * s);
        const int expectedHeight = roundToInt (17.0f * s * 1.5f); // 26, 32, 38
        // A text item ignores the standard height: 0, 17 and 40 all give the same height of 1.5 ×
        // the scaled bold font.
        for (int standard : { 0, 17, 40 })
        {
            lf.getIdealPopupMenuItemSize (text, false, standard, w, h);
            EXPECT_EQ (h, expectedHeight) << s << " " << standard;
            // The width is the bold text's width rounded up, plus one item height on each side.
            EXPECT_EQ (w, (int) std::ceil (font.getStringWidthFloat (text)) + 2 * expectedHeight) << s;
        }
    }
}

TEST (PopupMenuDrawing, DisabledItemIsHalfAlphaAndNeverHighlighted)
{
    LookAndFeelCustom lf;
    const Colour text (0xffffffffu);
    auto draw = [&] (bool active, bool highlighted)
    {
        return probe::paint (200, 24, [&] (Graphics& g)
        {
            lf.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, active, highlighted, false, false,
                                  "MMMM", {}, nullptr, &text);
        });
    };

    const auto highlightedActive = draw (true, true);
    // An active highlighted item fills its area with the popup menu's highlighted background
    // colour, seen at the corner pixel (1, 1).
    EXPECT_EQ (highlightedActive.getPixelAt (1, 1).getARGB(), 0xff404245u);

    const auto highlightedDisabled = draw (false, true);
    // A disabled item draws no highlight even when asked to, and the white text reaches only alpha
    // 0x80, so it is drawn at half alpha.
    EXPECT_EQ (highlightedDisabled.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (probe::maxAlpha (highlightedDisabled), 0x80);
}

// One row of the slider layout table: style, text box position, slider size, requested box size,
// scale, and the bounds getSliderLayout must return.
struct LayoutCase
{
    Slider::SliderStyle style;
    Slider::TextEntryBoxPosition position;
    int width, height, boxWidth, boxHeight;
    float scale;
    Rectangle<int> sliderBounds, textBoxBounds;
};

TEST (SliderLayout, PlacesTextBoxAndTrack)
{
    // Traced from the first row: the box width is capped to 64 at scale 1, so x = (300 − 64) / 2 =
    // 118, and y = (100 − 20) × 0.59 = 47.2 → 47; at 1.25 the cap is int(80.625) = 80 and x = 110.
    // A left box of 60 pushes the track to 60 + 8 = 68, and in the narrow case y = (30 − 20) ×
    // 0.59 = 5.9 → 5.
    const LayoutCase cases[] = {
        // A box below lies over the full-height slider, at 59 % of the free height.
        { Slider::LinearHorizontal, Slider::TextBoxBelow, 300, 100, 200, 20, 1.0f, { 8, 0, 284, 100 }, { 118, 47, 64, 20 } },
        // The box width is capped at int(64.5 x scale); the thumb indent follows the scale too.
        { Slider::LinearHorizontal, Slider::TextBoxBelow, 300, 100, 200, 20, 1.25f, { 10, 0, 280, 100 }, { 110, 47, 80, 20 } },
        { Slider::LinearHorizontal, Slider::TextBoxBelow, 300, 100, 200, 20, 1.5f, { 12, 0, 276, 100 }, { 102, 47, 96, 20 } },
        { Slider::LinearHorizontal, Slider::TextBoxLeft, 300, 40, 60, 20, 1.0f, { 68, 0, 224, 40 }, { 0, 11, 60, 20 } },
        { Slider::LinearVertical, Slider::TextBoxAbove, 50, 200, 50, 20, 1.0f, { 0, 28, 50, 164 }, { 0, 0, 50, 20 } },
        { Slider::RotaryHorizontalVerticalDrag, Slider::TextBoxRight, 150, 100, 64, 20, 1.0f, { 0, 0, 86, 100 }, { 86, 47, 64, 20 } },
        { Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox, 100, 100, 64, 20, 1.0f, { 0, 0, 100, 100 }, {} },
        // Bar styles: the box covers the slider, the bar sits one pixel in.
        { Slider::LinearBar, Slider::TextBoxRight, 120, 30, 80, 20, 1.0f, { 1, 1, 118, 28 }, { 0, 0, 120, 30 } },
        { Slider::LinearBarVertical, Slider::TextBoxBelow, 30, 120, 80, 20, 1.5f, { 1, 1, 28, 118 }, { 0, 0, 30, 120 } },
        { Slider::LinearBar, Slider::NoTextBox, 120, 30, 80, 20, 1.0f, { 1, 1, 118, 28 }, {} },
        // Too narrow for a side box: the box gets no width.
        { Slider::LinearHorizontal, Slider::TextBoxLeft, 20, 30, 64, 20, 1.0f, { 8, 0, 4, 30 }, { 0, 5, 0, 20 } },
    };

    for (const auto& c : cases)
    {
        LookAndFeelCustom lf;
        lf.scale = c.scale;
        Slider slider;
        // The slider must use this look-and-feel so that its text box style and size reach
        // getSliderLayout through it.
        slider.setLookAndFeel (&lf);
        slider.setSliderStyle (c.style);
        slider.setTextBoxStyle (c.position, false, c.boxWidth, c.boxHeight);
        slider.setSize (c.width, c.height);

        const auto layout = lf.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, c.sliderBounds) << c.style << "/" << c.position << " @" << c.scale;
        EXPECT_EQ (layout.textBoxBounds, c.textBoxBounds) << c.style << "/" << c.position << " @" << c.scale;
        // Detached before the case's look-and-feel is destroyed at the end of the iteration.
        slider.setLookAndFeel (nullptr);
    }
}

TEST (SliderTextBox, TakesProductColoursAndScaledSize)
{
    struct Case { Slider::SliderStyle style; float scale; uint32 labelBackground, editorBackground; int w, h; };
    // Only LinearBar gets a transparent label background and a translucent editor background, so
    // the bar stays visible under the text. Each box size is 64 × 20 times the scale.
    const Case cases[] = {
        { Slider::LinearHorizontal, 1.0f, 0xff141414, 0xff141414, 64, 20 },
        { Slider::LinearBar, 1.25f, 0x00000000, 0xb2141414, 80, 25 },
        { Slider::LinearBarVertical, 1.5f, 0xff141414, 0xff141414, 96, 30 },
    };

    for (const auto& c : cases)
    {
        LookAndFeelCustom lf;
        lf.scale = c.scale;
        Slider slider (c.style, Slider::TextBoxBelow);
        slider.setLookAndFeel (&lf);
        // The box is created while the look-and-feel is attached, and the unique_ptr takes
        // ownership of the returned label.
        std::unique_ptr<Label> box (lf.createSliderTextBox (slider));
        slider.setLookAndFeel (nullptr);

        EXPECT_EQ (box->getWidth(), c.w);
        EXPECT_EQ (box->getHeight(), c.h);
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), 16.0f * c.scale);
        EXPECT_EQ (box->getJustificationType(), Justification::centred);
        EXPECT_EQ (box->findColour (Label::backgroundColourId).getARGB(), c.labelBackground) << c.style;
        EXPECT_EQ (box->findColour (TextEditor::backgroundColourId).getARGB(), c.editorBackground) << c.style;
        // The editing background, text and outline colours are the same for every style.
        EXPECT_EQ (box->findColour (Label::backgroundWhenEditingColourId).getARGB(), 0xff141414u);
        EXPECT_EQ (box->findColour (TextEditor::textColourId).getARGB(), 0xffffffffu);
        EXPECT_EQ (box->findColour (Label::outlineColourId).getARGB(), 0xb2808080u);
    }
}

// Holds a look-and-feel and an "Ab" button set to four distinct colours (red body off, green body
// on, green caption off, magenta caption on), so each drawing state can be told apart by colour.
struct ButtonFixture
{
    LookAndFeelCustom lf;
    TextButton button { "Ab" };

    ButtonFixture (float scale, int w, int h)
    {
        lf.scale = scale;
        button.setSize (w, h);
        button.setColour (TextButton::buttonColourId, Colour (0xffff0000u));
        button.setColour (TextButton::buttonOnColourId, Colour (0xff00ff00u));
        button.setColour (TextButton::textColourOffId, Colour (0xff00ff00u));
        button.setColour (TextButton::textColourOnId, Colour (0xffff00ffu));
    }

    Image background (bool highlighted, bool down)
    {
        // The image is 4 pixels taller than the button, so ink that lands below the button's
        // bottom edge is still captured.
        return probe::paint (button.getWidth(), button.getHeight() + 4, [&] (Graphics& g)
        {
            lf.drawButtonBackground (g, button, Colours::black, highlighted, down);
        });
    }

    Image text (bool highlighted, bool down)
    {
        return probe::paint (button.getWidth(), button.getHeight() + 4, [&] (Graphics& g)
        {
            lf.drawButtonText (g, button, highlighted, down);
        });
    }
};

// The colour of the most opaque pixel that is not part of the black shadow.
Colour strongestInk (const Image& image)
{
    // Starts from a default, fully transparent colour, so an image holding only blackish pixels
    // returns alpha 0; ties keep the first pixel in row order because the comparison is strict.
    Colour best;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (! probe::isBlackish (c) && c.getAlpha() > best.getAlpha())
                best = c;
        }
    return best;
}

TEST (TextButtonDrawing, BaseAndCaptionColoursFollowTheState)
{
    enum Body { red, green, halfway };
    struct Case { bool enabled, on, highlighted; Body body; uint32 caption; };
    const Case cases[] = {
        { true, false, false, red, 0xff00ff00 },
        { true, true, false, green, 0xffff00ff },
        // a disabled button ignores its toggle state
        { false, true, false, red, 0xff00ff00 },
        // highlighted: the body goes half way to the on colour, the caption 70 %
        { true, false, true, halfway, Colour (0xff00ff00u).interpolatedWith (Colour (0xffff00ffu), 0.7f).getARGB() },
    };

    for (const auto& c : cases)
    {
        ButtonFixture f (1.0f, 80, 30);
        f.button.setEnabled (c.enabled);
        f.button.setToggleState (c.on, dontSendNotification);

        // The body is sampled at (40, 14), near the centre of the 80 × 30 button; red or green
        // must lead the other channel by more than 40, and halfway allows a difference of 2.
        const auto body = f.background (c.highlighted, false).getPixelAt (40, 14);
        if (c.body == red)
            EXPECT_GT (body.getRed(), body.getGreen() + 40) << c.enabled << c.on << c.highlighted;
        else if (c.body == green)
            EXPECT_GT (body.getGreen(), body.getRed() + 40) << c.enabled << c.on << c.highlighted;
        else
            EXPECT_NEAR (body.getGreen(), body.getRed(), 2) << c.enabled << c.on << c.highlighted;

        // The caption colour must match exactly, including the interpolated highlight value.
        EXPECT_EQ (strongestInk (f.text (c.highlighted, false)).getARGB(), c.caption) << c.enabled << c.on << c.highlighted;
    }
}

TEST (TextButtonDrawing, PressedButtonMovesDown)
{
    for (float s : probe::scales)
    {
        ButtonFixture f (s, 80, 30);
        EXPECT_EQ (probe::inkBounds (f.background (false, false)).getY(), 0) << s;
        // Pressing moves the body down by int(scale), which is 1 at each scale whose font heights
        // round to 26, 32 and 38.
        EXPECT_EQ (probe::inkBounds (f.background (false, true)).getY(), (int) s) << s;

        auto captionTop = [] (const Image& image)
        {
            // Only non-blackish ink counts, so the dark shadow does not set the caption's top
            // edge.
            return probe::inkBounds (image, 200, [] (Colour c) { return ! probe::isBlackish (c); }).getY();
        };
        // int(1.5 x s) up, int(2.5 x s) down: one pixel at each of the three scales.
        EXPECT_EQ (captionTop (f.text (false, true)) - captionTop (f.text (false, false)),
                   scaledPixels (2, s) - scaledPixels (1, s)) << s;
    }
}

TEST (TextButtonDrawing, ButtonLowerThanTwiceTheScaleDrawsNoBody)
{
    struct Case { float scale; int height; bool blank; };
    // A height below 2 × scale draws no body: 1 at scale 1 and 2 at scale 1.5 stay blank, while 3
    // at scale 1 draws.
    const Case cases[] = { { 1.0f, 1, true }, { 1.5f, 2, true }, { 1.0f, 3, false } };
    for (const auto& c : cases)
    {
        ButtonFixture f (c.scale, 60, c.height);
        EXPECT_EQ (probe::isBlank (f.background (false, false)), c.blank) << c.scale << " " << c.height;
    }
}

TEST (ToggleButtonDrawing, RadioBoxesAreRoundAndGlyphsOnlyWhenOn)
{
    LookAndFeelCustom lf;
    ToggleButton toggle;
    toggle.setLookAndFeel (&lf);
    toggle.setSize (30, 30);

    auto draw = [&]
    {
        return probe::paint (30, 30, [&] (Graphics& g) { lf.drawToggleButton (g, toggle, false, false); });
    };

    // Box at (1, 7), 16 x 16; its corner pixel is inside a 4-pixel corner but outside a circle.
    const auto box = draw();
    // A plain toggle draws a rounded square box: its corner pixel (2, 8) is well covered, and its
    // centre (9, 15) has alpha 0x66.
    EXPECT_GT (box.getPixelAt (2, 8).getAlpha(), 0x50);
    EXPECT_EQ (box.getPixelAt (9, 15).getAlpha(), 0x66);
    // The box's own alpha is the maximum found while the toggle is off.
    EXPECT_LE (probe::maxAlpha (box), 0x66); // no glyph while off

    toggle.setRadioGroupId (1);
    // Joining a radio group turns the box into a circle, so the corner pixel falls outside it.
    EXPECT_LT (draw().getPixelAt (2, 8).getAlpha(), 0x10);

    toggle.setToggleState (true, dontSendNotification);
    // Once the toggle is on, a whitish glyph appears with alpha above 0xc0.
    EXPECT_GT (probe::maxAlpha (draw(), probe::isWhitish), 0xc0);

    toggle.setEnabled (false);
    // Disabling the toggle dims the glyph to an alpha of at most 0x4d.
    EXPECT_LE (probe::maxAlpha (draw(), probe::isWhitish), 0x4d);
    toggle.setLookAndFeel (nullptr);
}

TEST (LabelDrawing, OnlyEditableLabelsGetABackground)
{
    struct Case { bool single, dbl; bool background; };
    const Case cases[] = { { false, false, false }, { true, false, true }, { false, true, true } };

    for (const auto& c : cases)
    {
        LookAndFeelCustom lf;
        Label label;
        label.setSize (60, 24);
        label.setColour (Label::backgroundColourId, Colour (0xffff0000u));
        label.setEditable (c.single, c.dbl);
        const auto image = probe::paint (60, 24, [&] (Graphics& g) { lf.drawLabel (g, label); });
        // Either the centre pixel is exactly the label's background colour, or the whole image is
        // blank: an empty, non-editable label draws nothing.
        EXPECT_EQ (image.getPixelAt (30, 12).getARGB() == 0xffff0000u, c.background) << c.single << c.dbl;
        EXPECT_EQ (probe::isBlank (image), ! c.background);
    }
}

TEST (LinearSliderDrawing, BarStylesDrawNothing)
{
    struct Case { Slider::SliderStyle style; bool blank; };
    const Case cases[] = { { Slider::LinearBar, true }, { Slider::LinearBarVertical, true }, { Slider::LinearHorizontal, false } };
    for (const auto& c : cases)
    {
        LookAndFeelCustom lf;
        Slider slider (c.style, Slider::NoTextBox);
        // A red background makes any track drawn by drawLinearSlider show up as ink.
        slider.setColour (Slider::backgroundColourId, Colour (0xffff0000u));
        slider.setSize (100, 20);
        const auto image = probe::paint (100, 20, [&] (Graphics& g)
        {
            // Value 50 in the range 0 to 100; only the bar styles must leave the image blank.
            lf.drawLinearSlider (g, 0, 0, 100, 20, 50.0f, 0.0f, 100.0f, c.style, slider);
        });
        EXPECT_EQ (probe::isBlank (image), c.blank) << c.style;
    }
}

TEST (ComboBoxDrawing, FieldAndArrowComeFromTheBoxColours)
{
    LookAndFeelCustom lf;
    ComboBox box;
    box.setSize (120, 24);
    box.setColour (ComboBox::backgroundColourId, Colour (0xff0000ffu));
    // The button is not down and the button rectangle is passed as zeros; only the box's colours
    // decide the field and the arrow.
    const auto image = probe::paint (120, 24, [&] (Graphics& g) { lf.drawComboBox (g, 120, 24, false, 0, 0, 0, 0, box); });

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0); // the field starts 1.5 px down
    // The field is drawn opaque in the box's background colour, exactly, away from the arrow.
    EXPECT_EQ (image.getPixelAt (20, 12).getARGB(), 0xff0000ffu);
    // arrow tip region: white at half alpha over the blue field
    const auto arrow = image.getPixelAt (111, 11);
    EXPECT_GT (arrow.getRed(), 0x60);
    EXPECT_GT (arrow.getGreen(), 0x60);
}

TEST (ComboBoxDrawing, TextLabelBoundsAndFont)
{
    for (float s : probe::scales)
    {
        LookAndFeelCustom lf;
        lf.scale = s;
        ComboBox box;
        box.setSize (150, 30);
        box.setJustificationType (Justification::centredRight);
        Label label;
        lf.positionComboBoxText (box, label);
        // The label is inset scaledPixels (3, s) from the left, is 150 − scaledPixels (16, s) wide
        // and 30 − scaledPixels (2, s) high at y = 0, and it takes the box's justification.
        EXPECT_EQ (label.getBounds(), Rectangle<int> (scaledPixels (3, s), 0, 150 - scaledPixels (16, s), 30 - scaledPixels (2, s)));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 16.0f * s);
        EXPECT_EQ (label.getJustificationType(), Justification::centredRight);
    }
}

} // namespace
