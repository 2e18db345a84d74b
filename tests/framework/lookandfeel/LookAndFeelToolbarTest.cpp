/*
 * Tests LookAndFeelToolbar and its three variants: the colour palette they install, the fonts they
 * return, and the pixels they draw. The drawn parts covered are toolbar button bodies, button
 * texts, text editors, popup menus, combo boxes, labels and tooltips. Each drawing test renders
 * into an image through the toolbarpixels helpers, then probes single pixels, bounding boxes of
 * coloured ink or maximum red levels. Many cases loop over the public scale field, which
 * multiplies sizes, indents, offsets and font heights. Components given the look-and-feel through
 * setLookAndFeel are reset to nullptr while the look-and-feel object is still alive.
 */
#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/ColourIds.h"
#include "framework/lookandfeel/LookAndFeelToolbar.h"
#include "framework/lookandfeel/LookAndFeelToolbarAB.h"
#include "framework/lookandfeel/LookAndFeelToolbarSymbol.h"
#include "LookAndFeelToolbarTestPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace toolbarpixels;
using juce::Colour;

namespace
{

// The scales used by tests that must hold at every size.
const float scales[] = { 1.0f, 1.25f, 1.5f };

// Colours read back from a premultiplied image lose a little precision at low alpha.
bool nearColour (Colour a, Colour b, int tolerance = 2)
{
    // Compares channel by channel, allowing a difference of up to 2 out of 255 in each channel by
    // default.
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

//==============================================================================
TEST (LookAndFeelToolbar, PaletteIsAppliedByTheClassAndEveryVariant)
{
    // The first 98 palette rows must follow ColourIds::commonOrder exactly. The failure message
    // counts rows from 1.
    for (std::size_t i = 0; i < 98; ++i)
        EXPECT_EQ (toolbarColours[i].id, ColourIds::commonOrder[i]) << "row " << i + 1;

    // All four look-and-feels must answer findColour with the ARGB of every palette row.
    std::unique_ptr<juce::LookAndFeel> looks[] = {
        std::make_unique<LookAndFeelToolbar>(), std::make_unique<LookAndFeelToolbarSymbol>(),
        std::make_unique<LookAndFeelToolbarAB>(), std::make_unique<LookAndFeelToolbarBA>() };

    for (auto& lf : looks)
        for (const auto& row : toolbarColours)
            EXPECT_EQ (lf->findColour (row.id).getARGB(), row.argb) << std::hex << "id 0x" << row.id;

    // The rows the drawing reads, by their JUCE names.
    struct Row { int id; juce::uint32 argb; };
    // The same colours again, named by their JUCE ids, for the rows the toolbar drawing reads. The
    // text editor outline and the label background are fully transparent.
    const Row readRows[] = {
        { juce::TextButton::buttonColourId, 0xff666666 },         { juce::TextButton::textColourOnId, 0xffffffff },
        { juce::TextButton::textColourOffId, 0xffffffff },        { juce::TextEditor::backgroundColourId, 0xffffffff },
        { juce::TextEditor::outlineColourId, 0x00000000 },        { juce::TextEditor::focusedOutlineColourId, 0xff666666 },
        { juce::TextEditor::shadowColourId, 0x38000000 },         { juce::Label::backgroundColourId, 0x00000000 },
        { juce::Label::textColourId, 0xffffffff },                { juce::PopupMenu::backgroundColourId, 0xff323232 },
        { juce::PopupMenu::textColourId, 0xffffffff },            { juce::PopupMenu::headerTextColourId, 0x66ffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff }, { juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
        { juce::TooltipWindow::backgroundColourId, 0xffffffff },  { juce::TooltipWindow::textColourId, 0xff000000 },
    };
    LookAndFeelToolbar lf;
    for (const auto& r : readRows)
        EXPECT_EQ (lf.findColour (r.id).getARGB(), r.argb) << std::hex << "id 0x" << r.id;
}

TEST (LookAndFeelToolbar, FontsAreOpenSansRegularScaledExceptTheDefault)
{
    LookAndFeelToolbar lf;
    lf.scale = 1.5f;
    juce::ComboBox box;
    juce::Label label;
    const auto regular = TypefaceCache::getInstance()->getRegularTypeface();

    // At scale 1.5 only the default font stays at 14. The menu, combo box and label fonts are 14 x
    // 1.5 = 21.
    EXPECT_FLOAT_EQ (lf.getDefaultFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 21.0f);
    EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 21.0f);
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 21.0f);
    EXPECT_EQ (lf.getLabelFont (label).getTypefacePtr(), regular);

    // Whatever is asked for, the answer is the Regular face.
    const juce::Font asked[] = { juce::Font ("Some Other Face", 12.0f, juce::Font::bold),
                                 juce::Font (12.0f, juce::Font::italic), juce::Font() };
    // A bold face with another name, an italic and the default font all map to the one Regular
    // typeface.
    for (const auto& font : asked)
        EXPECT_EQ (lf.getTypefaceForFont (font), regular);
}

//==============================================================================
TEST (LookAndFeelToolbar, BodyColoursDarkenWhenPressedAndDimWhenDisabled)
{
    // 0x66 is 102, and 102 / 255 = 0.4 brightness.
    const Colour base (0xff666666); // brightness 0.4
    struct Case { bool pressed, enabled; float factors[6]; juce::uint8 outerTopAlpha; };
    // Each row lists the expected brightness factors of the six colours. Pressing multiplies all
    // six by 0.7, so 0.52 becomes 0.364. Disabling halves every colour except the outer top (0.34
    // becomes 0.17); the outer top keeps its brightness and drops to alpha 0x80 instead.
    const Case cases[] = {
        { false, true,  { 0.52f, 0.34f, 1.0f, 0.70f, 0.64f, 0.36f }, 0xff },
        { true,  true,  { 0.364f, 0.238f, 0.70f, 0.49f, 0.448f, 0.252f }, 0xff },
        { false, false, { 0.52f, 0.17f, 0.5f, 0.35f, 0.32f, 0.18f }, 0x80 },
        { true,  false, { 0.364f, 0.119f, 0.35f, 0.245f, 0.224f, 0.126f }, 0x80 },
    };
    for (const auto& c : cases)
    {
        const auto body = LookAndFeelToolbar::bodyColours (base, c.pressed, c.enabled);
        const Colour got[] = { body.outerTop, body.outerBottom, body.middleTop, body.middleBottom, body.innerTop, body.innerBottom };
        for (int i = 0; i < 6; ++i)
        {
            // Brightness must equal 0.4 x factor within one step of 255. The outer top is the only
            // colour whose alpha changes.
            EXPECT_NEAR (got[i].getBrightness(), 0.4f * c.factors[i], 1.0f / 255.0f)
                << "colour " << i << " pressed " << c.pressed << " enabled " << c.enabled;
            EXPECT_EQ (got[i].getAlpha(), i == 0 ? c.outerTopAlpha : 0xff);
        }
    }

    // Hue and saturation are kept.
    const Colour blue (0xff3366cc);
    const auto body = LookAndFeelToolbar::bodyColours (blue, true, false);
    EXPECT_NEAR (body.innerBottom.getHue(), blue.getHue(), 0.01f);
    EXPECT_NEAR (body.innerBottom.getSaturation(), blue.getSaturation(), 0.05f);
}

// Grey level of a two-stop vertical gradient at pixel row y.
int gradientGrey (float topFactor, float bottomFactor, float y0, float y1, int y)
{
    // Samples at the pixel centre, y + 0.5, and clamps t to 0..1 outside the two stops. Example:
    // factors 0.52 and 0.34 between y0 = 1 and y1 = 19, at row 10, give t = 9.5 / 18 = 0.528. The
    // factor is then 0.425, and 102 x 0.425 = 43.35, which rounds to 43.
    const float t = juce::jlimit (0.0f, 1.0f, ((float) y + 0.5f - y0) / (y1 - y0));
    return juce::roundToInt (102.0f * (topFactor + (bottomFactor - topFactor) * t)); // 0x66 = 102
}

TEST (LookAndFeelToolbar, BodyLayersLeaveTheirBandsAndTheUnpaintedEdges)
{
    const int w = 40, h = 20;
    for (const bool pressed : { false, true })
    {
        LookAndFeelToolbar lf;
        const auto image = draw (w, h, [&] (juce::Graphics& g) {
            lf.paintToolbarButtonBody (g, pressed, true, Colour (0xff666666), (float) w, (float) h);
        });
        // Pressing scales every band's factors by 0.7, matching bodyColours.
        const float k = pressed ? 0.7f : 1.0f;

        for (int y = 0; y < h; ++y)
        {
            // The first and last columns and the first row stay transparent in both states.
            EXPECT_EQ (image.getPixelAt (0, y).getAlpha(), 0) << "first column, row " << y;
            EXPECT_EQ (image.getPixelAt (w - 1, y).getAlpha(), 0) << "last column, row " << y;
        }
        for (int x = 0; x < w; ++x)
            EXPECT_EQ (image.getPixelAt (x, 0).getAlpha(), 0) << "first row, column " << x;

        struct Probe { const char* where; int x, y; int expected; };
        // Each probe lies in one band, and each band's gradient runs between its own stops: the
        // outer from row 1 to h - 1, the middle from 1 to h - 3, the inner from 2 to h - 3.
        const Probe probes[] = {
            { "outer band right",  w - 2, 10, gradientGrey (0.52f * k, 0.34f * k, 1.0f, (float) h - 1.0f, 10) },
            { "outer band bottom", 20, h - 1, gradientGrey (0.52f * k, 0.34f * k, 1.0f, (float) h - 1.0f, h - 1) },
            { "middle band top",   20, 1,     gradientGrey (1.0f * k, 0.70f * k, 1.0f, (float) h - 3.0f, 1) },
            { "middle band left",  1, 10,     gradientGrey (1.0f * k, 0.70f * k, 1.0f, (float) h - 3.0f, 10) },
            { "inner",             20, 10,    gradientGrey (0.64f * k, 0.36f * k, 2.0f, (float) h - 3.0f, 10) },
        };
        for (const auto& p : probes)
        {
            EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 255) << p.where;
            // The grey level may differ by up to 3 from the computed gradient value.
            EXPECT_NEAR (grey (image, p.x, p.y), p.expected, 3) << p.where << (pressed ? " pressed" : "");
        }
    }
}

//==============================================================================
TEST (LookAndFeelToolbar, ToggleOnDrawsThePressedBodyButTheBoxNeverDoes)
{
    LookAndFeelToolbar lf;
    juce::ToggleButton toggle ("A > B");
    toggle.setSize (60, 24);

    // Sets the toggle state before each drawing, so one button can paint either state.
    const auto paintToggle = [&] (bool on, bool down) {
        toggle.setToggleState (on, juce::dontSendNotification);
        return draw (60, 24, [&] (juce::Graphics& g) { lf.drawToggleButton (g, toggle, false, down); });
    };
    // A toggled-on, released button paints exactly like an off, pressed one, while pressing an off
    // button changes the picture.
    EXPECT_TRUE (sameImage (paintToggle (true, false), paintToggle (false, true)));
    EXPECT_FALSE (sameImage (paintToggle (false, false), paintToggle (false, true)));

    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    // The combo box drawn with its button down must equal the released toolbar body at the same
    // size.
    const auto boxDown = draw (80, 24, [&] (juce::Graphics& g) { lf.drawComboBox (g, 80, 24, true, 60, 0, 20, 24, box); });
    const auto released = draw (80, 24, [&] (juce::Graphics& g) { lf.paintToolbarButtonBody (g, false, true, Colour (0xff666666), 80.0f, 24.0f); });
    EXPECT_TRUE (sameImage (boxDown, released));
    box.setLookAndFeel (nullptr);
}

TEST (LookAndFeelToolbar, ButtonTextHasAShadowBelowRightAndHalfAlphaWhenDisabled)
{
    LookAndFeelToolbar lf;
    lf.scale = 1.5f;
    juce::ToggleButton toggle ("HH");
    juce::TextButton text ("HH");

    for (juce::Button* b : { (juce::Button*) &toggle, (juce::Button*) &text })
    {
        // A clear body leaves only the texts on the image; a red text tells itself from its shadow.
        b->setSize (80, 30);
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::red);

        // Sets the enabled state and then paints through whichever drawing call fits the button's
        // type.
        const auto paint = [&] (bool enabled) {
            b->setEnabled (enabled);
            return draw (80, 30, [&] (juce::Graphics& g) {
                if (b == &toggle)
                    lf.drawToggleButton (g, toggle, false, false);
                else
                    lf.drawButtonText (g, text, false, false);
            });
        };
        const auto enabled = paint (true), disabled = paint (false);

        // Enabled text reaches full red. Disabled text is at half alpha, so the red read back is
        // near 128.
        EXPECT_EQ (maxRed (enabled), 255);
        EXPECT_NEAR (maxRed (disabled), 128, 2);

        for (const auto* image : { &enabled, &disabled })
        {
            // Pixels of alpha 1 or 2 are rounding dust at the glyph edges.
            const auto textBox = boundsWhere (*image, [] (juce::PixelARGB p) { return p.getRed() > 2; });
            ASSERT_FALSE (textBox.isEmpty());
            const auto all = boundsWhere (*image, [] (juce::PixelARGB p) { return p.getAlpha() > 2; });
            // All ink starts where the red text starts and ends one pixel further right and down,
            // so the shadow is the text shifted by (1, 1).
            EXPECT_EQ (all.getPosition(), textBox.getPosition());
            EXPECT_EQ (all.getBottomRight(), textBox.getBottomRight() + juce::Point<int> (1, 1));
            EXPECT_GT (shadowPixels (*image), 0);
            // Vertically centred on the button.
            EXPECT_NEAR (textBox.getCentreY(), 15, 1);
        }
    }
}

TEST (LookAndFeelToolbar, ToggleWidthFitsTheTextKeepingPositionAndHeight)
{
    LookAndFeelToolbar lf;
    struct Case { int height; float fontHeight; int extra; };
    // Each case pairs a height with its expected font height and extra width. The cases fit a font
    // of 0.6 x height capped at 13, and an extra of min(height, 24) + 8. For example, height 50
    // gives font 13 and 24 + 8 = 32 pixels beyond the text.
    const Case cases[] = { { 20, 12.0f, 20 + 8 }, { 50, 13.0f, 24 + 8 }, { 10, 6.0f, 10 + 8 } };
    for (const auto& c : cases)
    {
        juce::ToggleButton button ("A > B");
        button.setBounds (5, 7, 200, c.height);
        lf.changeToggleButtonWidthToFitText (button);
        const int textWidth = (int) std::ceil (juce::Font (c.fontHeight).getStringWidthFloat ("A > B"));
        // Only the width changes; x, y and height stay as they were set.
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 7, textWidth + c.extra, c.height)) << c.height;
    }
}

//==============================================================================
TEST (LookAndFeelToolbar, TextEditorBackgroundKeepsItsSmallCornerAtEveryScale)
{
    for (const float s : scales)
    {
        LookAndFeelToolbar lf;
        lf.scale = s;
        juce::TextEditor editor;
        editor.setLookAndFeel (&lf);
        const auto image = draw (40, 20, [&] (juce::Graphics& g) { lf.fillTextEditorBackground (g, 40, 20, editor); });
        // The corner pixel stays under alpha 200 while pixels two along each edge reach 250 at
        // every scale, so the corner does not grow with the scale. The middle is the opaque white
        // background.
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 200) << s;
        EXPECT_GE (image.getPixelAt (2, 0).getAlpha(), 250) << s;
        EXPECT_GE (image.getPixelAt (0, 2).getAlpha(), 250) << s;
        EXPECT_EQ (image.getPixelAt (20, 10).getARGB(), 0xffffffffu) << s;
        editor.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeelToolbar, TextEditorOutlineIsTheBevelAndNothingWhenDisabled)
{
    LookAndFeelToolbar lf;
    juce::TextEditor editor;
    editor.setLookAndFeel (&lf);
    editor.setSize (40, 20);

    const auto enabled = draw (40, 20, [&] (juce::Graphics& g) { lf.drawTextEditorOutline (g, 40, 20, editor); });
    // The shadow colour 0x38000000 along the top edge, fading inwards.
    EXPECT_EQ (enabled.getPixelAt (20, 0).getAlpha(), 0x38);
    EXPECT_LT (enabled.getPixelAt (20, 2).getAlpha(), enabled.getPixelAt (20, 0).getAlpha());
    // Ten rows in, the bevel has faded out completely.
    EXPECT_EQ (enabled.getPixelAt (20, 10).getAlpha(), 0);

    editor.setEnabled (false);
    const auto disabled = draw (40, 20, [&] (juce::Graphics& g) { lf.drawTextEditorOutline (g, 40, 20, editor); });
    // A disabled editor gets no outline at all.
    EXPECT_TRUE (inkBounds (disabled).isEmpty());
    editor.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (LookAndFeelToolbar, MenuBackgroundHasAnOutlineAndALightTopLeft)
{
    LookAndFeelToolbar lf;
    const int w = 60, h = 40;
    const auto image = draw (w, h, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, w, h); });
    const Colour bg (0xff323232);
    // The edges are the background under a 0x33 black outline. The top and left edges carry a 0x33
    // white line on top of that.
    const auto outlined = bg.overlaidWith (Colour (0x33000000));
    const auto lit = outlined.overlaidWith (Colour (0x33ffffff));

    struct Probe { const char* where; int x, y; Colour expected; };
    const Probe probes[] = {
        { "inside", 30, 20, bg },           { "right edge", w - 1, 20, outlined }, { "bottom edge", 30, h - 1, outlined },
        { "top edge", 30, 0, lit },          { "left edge", 0, 20, lit },           { "bottom-left corner", 0, h - 1, outlined },
    };
    for (const auto& p : probes)
    {
        const auto got = image.getPixelAt (p.x, p.y);
        // Only red is compared, within 1, because every expected colour here is grey.
        EXPECT_NEAR (got.getRed(), p.expected.getRed(), 1) << p.where;
        EXPECT_EQ (got.getAlpha(), 255) << p.where;
    }
}

TEST (LookAndFeelToolbar, SeparatorRowsAndIndents)
{
    struct Case { int h; float scale; int darkRow, lightRow, indent; };
    // The cases fit a dark row at h / 2 - 1 and a light row at h / 2 in integer division. They
    // also fit an indent of 15 x scale rounded (18.75 to 19, 22.5 to 23). For h = 1 there is no
    // dark row, marked -1.
    const Case cases[] = {
        { 10, 1.0f, 4, 5, 15 },  { 2, 1.0f, 0, 1, 15 }, { 1, 1.0f, -1, 0, 15 },
        { 12, 1.25f, 5, 6, 19 }, { 12, 1.5f, 5, 6, 23 }, { 25, 1.0f, 11, 12, 15 },
    };
    const int w = 100, top = 10;
    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;
        const auto image = draw (w, c.h + 2 * top, [&] (juce::Graphics& g) {
            lf.drawPopupMenuItem (g, { 0, top, w, c.h }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        });

        for (int y = 0; y < image.getHeight(); ++y)
        {
            const int row = y - top;
            const auto mid = image.getPixelAt (w / 2, y);
            // The row >= 0 test keeps the -1 of the h = 1 case from matching the row just above
            // the item, which must stay clear.
            if (row == c.darkRow && row >= 0)
                EXPECT_EQ (mid.getARGB(), 0x33000000u) << "h " << c.h << " row " << row;
            else if (row == c.lightRow)
                EXPECT_EQ (mid.getARGB(), 0x22ffffffu) << "h " << c.h << " row " << row;
            else
                EXPECT_EQ (mid.getAlpha(), 0) << "h " << c.h << " row " << row;
        }
        const int lineY = top + c.lightRow;
        // The line starts exactly at the indent and stops indent pixels before the right edge.
        EXPECT_EQ (image.getPixelAt (c.indent - 1, lineY).getAlpha(), 0) << c.scale;
        EXPECT_GT (image.getPixelAt (c.indent, lineY).getAlpha(), 0) << c.scale;
        EXPECT_GT (image.getPixelAt (w - c.indent - 1, lineY).getAlpha(), 0) << c.scale;
        EXPECT_EQ (image.getPixelAt (w - c.indent, lineY).getAlpha(), 0) << c.scale;
    }
}

TEST (LookAndFeelToolbar, IdealMenuItemSizes)
{
    struct Case { float scale; bool separator; int standard; int width, height; };
    // Separators are 50 wide. Their height is 12 at scale 1, whether the standard height is 24 or
    // 25, and 10 at scale 1.5. Other items ignore the standard height in these cases: 21, 26 and
    // 32 are 21 x scale rounded.
    const Case cases[] = {
        { 1.0f, true, 25, 50, 12 }, { 1.0f, true, 24, 50, 12 }, { 1.5f, true, 0, 50, 10 },
        { 1.0f, false, 0, -1, 21 }, { 1.25f, false, 40, -1, 26 }, { 1.5f, false, 25, -1, 32 },
    };
    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize ("Load preset", c.separator, c.standard, w, h);
        EXPECT_EQ (h, c.height) << c.scale << " separator " << c.separator;
        // A width of -1 means the expected width is the text width at 14 x scale plus twice the
        // item height.
        const int expectedWidth = c.width >= 0 ? c.width
            : (int) std::ceil (getRegularFont (14.0f * c.scale).getStringWidthFloat ("Load preset")) + 2 * c.height;
        EXPECT_EQ (w, expectedWidth) << c.scale;
    }
}

TEST (LookAndFeelToolbar, MenuItemsHighlightFadeAndKeepInsideTheirArea)
{
    LookAndFeelToolbar lf;
    const int w = 160, h = 24;
    const Colour red (0xffff0000);

    const auto item = [&] (bool active, bool highlighted, const juce::String& text, const Colour* colour,
                           bool subMenu = false, const juce::String& shortcut = {}, int width = 160) {
        return draw (w, h, [&] (juce::Graphics& g) {
            // The width argument lets a case draw an item narrower than the image.
            lf.drawPopupMenuItem (g, { 0, 0, width, h }, false, active, highlighted, false, subMenu,
                                  text, shortcut, nullptr, colour);
        });
    };

    // A highlighted item draws in the highlighted text colour, even over its own red.
    const auto highlighted = item (true, true, "Preset", &red);
    // The highlight leaves the outermost pixel ring clear: (0, 0) and the bottom-right corner stay
    // transparent while (1, 1) has the highlight colour.
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (nearColour (highlighted.getPixelAt (1, 1), Colour (0x99222222)));
    EXPECT_EQ (highlighted.getPixelAt (w - 1, h - 1).getAlpha(), 0);
    int reddish = 0;
    // No pixel may lean towards red, so the item's own red gives way to the highlighted text
    // colour.
    forEachPixel (highlighted, [&] (int, int, juce::PixelARGB p) { if (p.getRed() > p.getGreen() + 8) ++reddish; });
    EXPECT_EQ (reddish, 0);

    // Its own colour when not highlighted.
    EXPECT_EQ (maxRed (item (true, false, "Preset", &red)), 255);

    // An inactive item's text is at 0.3 opacity; its highlight is not faded.
    EXPECT_NEAR (maxRed (item (false, false, "Preset", &red)), 77, 2);
    EXPECT_TRUE (nearColour (item (false, true, "Preset", nullptr).getPixelAt (1, 1), Colour (0x99222222)));

    // The text starts after the icon column, 5/4 of the inner height wide.
    const int iconW = (5 * (h - 2)) / 4;
    const auto text = redBounds (item (true, false, "Preset", &red));
    EXPECT_GE (text.getX(), 1 + iconW);
    EXPECT_LE (text.getX(), 1 + iconW + 2);

    // An item narrower than its icon column shows no text.
    EXPECT_TRUE (redBounds (item (true, false, "Preset", &red, false, {}, 20)).isEmpty());

    // The sub-menu arrow and the shortcut sit at the right, inside the item.
    const auto arrow = redBounds (item (true, false, {}, &red, true));
    ASSERT_FALSE (arrow.isEmpty());
    EXPECT_LE (arrow.getRight(), w - 1);
    EXPECT_GT (arrow.getX(), w - 20);
    const auto shortcut = redBounds (item (true, false, {}, &red, false, "Ctrl+Z"));
    ASSERT_FALSE (shortcut.isEmpty());
    // The shortcut ends at least 3 x scale pixels before the last column and starts in the right
    // half of the item.
    EXPECT_LE (shortcut.getRight(), w - 1 - lf.scale * 3);
    EXPECT_GT (shortcut.getX(), w / 2);
}

//==============================================================================
TEST (LookAndFeelToolbar, PresetBoxTextPlacementAndMenuColourHandOver)
{
    struct Case { float scale; int left, narrower; float fontHeight; };
    // Left inset, width reduction and font height are 8, 16 and 14 at scale 1, each multiplied by
    // the scale; at 1.25 they are 10, 20 and 17.5.
    const Case cases[] = { { 1.0f, 8, 16, 14.0f }, { 1.25f, 10, 20, 17.5f }, { 1.5f, 12, 24, 21.0f } };
    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;
        juce::ComboBox box;
        box.setSize (200, 30);
        // The new label is owned here through unique_ptr and starts with no text.
        std::unique_ptr<juce::Label> label (lf.createComboBoxTextBox (box));
        EXPECT_TRUE (label->getText().isEmpty());
        lf.positionComboBoxText (box, *label);
        // One pixel is kept free at top and bottom: y = 1 and height 30 - 2 = 28.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (c.left, 1, 200 - c.narrower, 28)) << c.scale;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), c.fontHeight);
    }

    LookAndFeelToolbar lf;
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    juce::Image image (juce::Image::ARGB, 100, 24, true);
    juce::Graphics g (image);

    // Drawing the box copies its popup menu background onto the look-and-feel. With no colour set
    // on the box, the palette's 0xff323232 stays. After the box sets 0xff204060, the look-and-feel
    // reports that colour instead.
    lf.drawComboBox (g, 100, 24, false, 80, 0, 20, 24, box);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff323232u);

    box.setColour (juce::PopupMenu::backgroundColourId, Colour (0xff204060));
    lf.drawComboBox (g, 100, 24, false, 80, 0, 20, 24, box);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff204060u);
    box.setLookAndFeel (nullptr);
}

TEST (LookAndFeelToolbar, LabelsDrawTextOverAShadowOnTheSameSpot)
{
    LookAndFeelToolbar lf;
    lf.scale = 1.5f;
    juce::Label label ({}, "HH");
    label.setLookAndFeel (&lf);
    label.setSize (100, 30);
    label.setColour (juce::Label::textColourId, juce::Colours::red);

    const auto paint = [&] { return draw (100, 30, [&] (juce::Graphics& g) { lf.drawLabel (g, label); }); };

    const auto enabled = paint();
    EXPECT_EQ (maxRed (enabled), 255);
    // The red text's bounds equal the bounds of all ink, so an enabled label draws no offset copy.
    EXPECT_EQ (redBounds (enabled), inkBounds (enabled)); // no offset copy

    // Disabled: text at half alpha over the shadow at 0x2a, so a fully covered pixel
    // has alpha 0.5 + (42 / 255) x 0.5.
    label.setEnabled (false);
    const auto disabled = paint();
    EXPECT_NEAR (maxRed (disabled), 128, 2);
    int alphaAtFullText = 0;
    forEachPixel (disabled, [&] (int, int, juce::PixelARGB p) { if (p.getRed() >= 126) alphaAtFullText = std::max (alphaAtFullText, (int) p.getAlpha()); });
    // 0.5 + 42 / 255 x 0.5 = 0.582, and 0.582 x 255 = 148.5, so about 149.
    EXPECT_NEAR (alphaAtFullText, 149, 3);

    // A label lower than its font still draws its line.
    label.setEnabled (true);
    label.setSize (100, 12);
    // Height 12 is less than the 21-pixel font at scale 1.5, yet some red is still drawn.
    EXPECT_GT (maxRed (draw (100, 12, [&] (juce::Graphics& g) { lf.drawLabel (g, label); })), 0);

    // While being edited, only the background.
    label.setSize (100, 30);
    label.setColour (juce::Label::backgroundColourId, Colour (0xff112233));
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    const auto editing = paint();
    bool flat = true;
    // Every pixel must be the opaque background 0xff112233, with no text over it.
    forEachPixel (editing, [&] (int, int, juce::PixelARGB p) { if (p.getNativeARGB() != juce::PixelARGB (0xff, 0x11, 0x22, 0x33).getNativeARGB()) flat = false; });
    EXPECT_TRUE (flat);
    label.hideEditor (true);
    label.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (LookAndFeelToolbar, TooltipOpensBelowRightAndIsNeverMovedIntoTheParent)
{
    struct Case { float scale; int offset, extraW, extraH, maxLine; };
    // Offset, extra width and extra height are 10, 16 and 8 times the scale, rounded (12.5 becomes
    // 13). The wrap width is 360 times the scale.
    const Case cases[] = { { 1.0f, 10, 16, 8, 360 }, { 1.25f, 13, 20, 10, 450 }, { 1.5f, 15, 24, 12, 540 } };
    const juce::String shortTip ("Undo");
    const juce::String longTip = juce::String::repeatedString ("Copies the settings of state A over state B. ", 6);

    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;
        const auto layout = lf.layoutScaledTooltip (shortTip, juce::Colours::black);
        // The mouse sits 20 pixels in from the bottom-right corner of the 1920 by 1080 area. With
        // an offset of at least 10 and an extra width of at least 16, the expected box ends past
        // the right edge, so it is not pulled back inside.
        const juce::Point<int> mouse (1900, 1060);
        const auto bounds = lf.getTooltipBounds (shortTip, mouse, { 0, 0, 1920, 1080 });
        EXPECT_EQ (bounds, juce::Rectangle<int> (1900 + c.offset, 1060 + c.offset,
                                                 (int) layout.getWidth() + c.extraW,
                                                 (int) layout.getHeight() + c.extraH)) << c.scale;
        EXPECT_EQ (layout.getNumLines(), 1);

        const auto longLayout = lf.layoutScaledTooltip (longTip, juce::Colours::black);
        // The long tip wraps to several lines no wider than the limit but wider than 60% of it.
        // Each line is within 30% of the widest.
        EXPECT_GT (longLayout.getNumLines(), 1);
        EXPECT_LE (longLayout.getWidth(), (float) c.maxLine) << c.scale;
        EXPECT_GT (longLayout.getWidth(), 0.6f * (float) c.maxLine) << c.scale;
        for (int i = 0; i < longLayout.getNumLines(); ++i)
            EXPECT_NEAR (longLayout.getLine (i).getLineBoundsX().getLength(), longLayout.getWidth(), 0.3f * longLayout.getWidth());
    }
}

TEST (LookAndFeelToolbar, TooltipIsAPlainWhiteBoxWithCentredText)
{
    LookAndFeelToolbar lf;
    // Empty mouse position and parent area: only the size of the result is used here.
    const auto bounds = lf.getTooltipBounds ("Redo", {}, {});
    const auto image = draw (bounds.getWidth(), bounds.getHeight(), [&] (juce::Graphics& g) {
        lf.drawTooltip (g, "Redo", bounds.getWidth(), bounds.getHeight());
    });
    const juce::Point<int> corners[] = { { 0, 0 }, { bounds.getWidth() - 1, 0 }, { 0, bounds.getHeight() - 1 },
                                         { bounds.getWidth() - 1, bounds.getHeight() - 1 } };
    for (auto p : corners)
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xffffffffu);

    // Text is any pixel with red below 128, that is, dark ink on the white box. Its centre must
    // lie within 2 pixels across and 3 down of the box's centre.
    const auto text = boundsWhere (image, [] (juce::PixelARGB p) { return p.getRed() < 128; });
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getCentreX(), bounds.getWidth() / 2, 2);
    EXPECT_NEAR (text.getCentreY(), bounds.getHeight() / 2, 3);
}

} // namespace
