/*
 * Checks LookAndFeelContextMenu both by measuring and by rendering into images. Size tests compare
 * the ideal popup item, font, combo box, toggle button and tooltip geometry with numbers worked
 * out from the scale. Drawing tests paint one item or control onto a lafprobe::Canvas, then read
 * back single pixels or the bounding box of the pixels that pass a colour test. Each test makes
 * its own look-and-feel, so a scale set in one test never reaches another.
 */
#include "framework/lookandfeel/LookAndFeelContextMenu.h"
#include "framework/core/TypefaceCache.h"

#include "PixelProbe.h"

#include <gtest/gtest.h>

namespace
{

using lafprobe::Canvas;

TEST (ContextMenuLookAndFeel, IdealItemSizesFollowTheScale)
{
    LookAndFeelContextMenu lf;
    struct Case { float scale; int height; };
    // Heights are 21 scaled and rounded: 21 × 1.25 = 26.25 gives 26, and 21 × 1.5 = 31.5 gives 32.
    // The width is the text's width in the regular font at 14 × scale, rounded up, plus one item
    // height on each side.
    for (auto c : { Case { 1.0f, 21 }, Case { 1.25f, 26 }, Case { 1.5f, 32 } })
    {
        lf.scale = c.scale;
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize ("Copy", false, 0, w, h);
        EXPECT_EQ (h, c.height) << c.scale;
        const auto textWidth = getRegularFont (14.0f * c.scale).getStringWidthFloat ("Copy");
        EXPECT_EQ (w, (int) std::ceil (textWidth) + 2 * c.height) << c.scale;
    }

    // A standard height limits the font to standard / 1.3: 24 -> 18.46, so 14 stays; 13 -> 10.
    lf.scale = 1.5f;
    int w = 0, h = 0;
    lf.getIdealPopupMenuItemSize ("Copy", false, 13, w, h);
    // With the font held at 10 by the standard height of 13, the item is 15 high at scale 1.5
    // instead of 32.
    EXPECT_EQ (h, 15);

    struct Sep { int standard; int height; };
    // Separators are always 50 wide. The expected heights are half of a positive standard height
    // (24 gives 12), and 10 when the standard is 0 or negative.
    for (auto c : { Sep { 0, 10 }, Sep { 24, 12 }, Sep { -3, 10 } })
    {
        lf.getIdealPopupMenuItemSize ({}, true, c.standard, w, h);
        EXPECT_EQ (w, 50);
        EXPECT_EQ (h, c.height) << c.standard;
    }
}

TEST (ContextMenuLookAndFeel, SeparatorDrawsADarkAndALightRow)
{
    LookAndFeelContextMenu lf;
    const juce::Colour grey (0xff808080);
    // A mid-grey background lets both a darker and a lighter row show against it.
    Canvas c (120, 30, grey);
    // JUCE's argument order is area, then the separator, active, highlighted, ticked and submenu
    // flags, then text, shortcut text, icon and text colour.
    lf.drawPopupMenuItem (c.g, { 10, 5, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);

    // t = 10 / 2 - 1 = 4: rows 9 and 10, from x 14 up to x 105 inclusive.
    EXPECT_LT (c.at (14, 9).getRed(), grey.getRed());
    EXPECT_LT (c.at (105, 9).getRed(), grey.getRed());
    EXPECT_GT (c.at (14, 10).getRed(), grey.getRed());
    EXPECT_GT (c.at (105, 10).getRed(), grey.getRed());
    // Pixels just outside the two rows, to the left and right and above and below, stay exactly
    // grey.
    for (auto [x, y] : { std::pair { 13, 9 }, { 106, 9 }, { 50, 8 }, { 50, 11 }, { 13, 10 }, { 106, 10 } })
        EXPECT_EQ (c.at (x, y), grey) << x << "," << y;
}

TEST (ContextMenuLookAndFeel, HighlightedItemUsesTheHighlightColoursNotItsOwn)
{
    LookAndFeelContextMenu lf;
    Canvas c (120, 21);
    const juce::Colour red (0xffff0000);
    lf.drawPopupMenuItem (c.g, { 0, 0, 120, 21 }, false, true, true, false, false, "Highlighted", {}, nullptr, &red);

    EXPECT_EQ (c.at (1, 1).getARGB(), 0xffe0e0e0u);  // highlight fill of the reduced area
    EXPECT_EQ (c.at (0, 0).getARGB(), 0xffffffffu);  // the 1-pixel margin stays
    // No strongly red pixel appears anywhere, yet dark text is drawn, so highlighting replaces the
    // item's red with the highlight text colour.
    const auto reddish = lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() > p.getGreen() + 40; });
    EXPECT_TRUE (reddish.isEmpty());
    EXPECT_LT (lafprobe::darkest (c.image), 60);

    // Not highlighted, the item's own colour is used.
    Canvas own (120, 21);
    lf.drawPopupMenuItem (own.g, { 0, 0, 120, 21 }, false, true, false, false, false, "Own colour", {}, nullptr, &red);
    // Even with a stricter red test, ink is still found, so the item's red reaches its text.
    EXPECT_FALSE (lafprobe::inkBounds (own.image, [] (juce::Colour p) { return p.getRed() > p.getGreen() + 120; }).isEmpty());
}

TEST (ContextMenuLookAndFeel, InactiveItemIsDrawnAtThirtyPercent)
{
    LookAndFeelContextMenu lf;
    Canvas active (120, 21), inactive (120, 21);
    // Both items are ticked and have a submenu and a shortcut, so the tick, the arrow and the
    // shortcut fade along with the text.
    lf.drawPopupMenuItem (active.g, { 0, 0, 120, 21 }, false, true, false, true, true, "Item", "Ctrl+C", nullptr, nullptr);
    lf.drawPopupMenuItem (inactive.g, { 0, 0, 120, 21 }, false, false, false, true, true, "Item", "Ctrl+C", nullptr, nullptr);
    EXPECT_LT (lafprobe::darkest (active.image), 40);
    EXPECT_GE (lafprobe::darkest (inactive.image), 170); // black at 0.3 over white is 178

    // Inactive and highlighted: the grey fill is still drawn in full.
    Canvas both (120, 21);
    lf.drawPopupMenuItem (both.g, { 0, 0, 120, 21 }, false, false, true, false, false, "Item", {}, nullptr, nullptr);
    // The grey fill stays at full strength; only the text is faded.
    EXPECT_EQ (both.at (2, 2).getARGB(), 0xffe0e0e0u);
}

TEST (ContextMenuLookAndFeel, TickSitsInTheIconColumnAndTheArrowAtTheRight)
{
    LookAndFeelContextMenu lf;
    Canvas c (140, 41);
    // Item 120 x 21 at (10, 10): glyph box (16, 16, 13, 9).
    lf.drawPopupMenuItem (c.g, { 10, 10, 120, 21 }, false, true, false, true, false, {}, {}, nullptr, nullptr);
    // Ink means any pixel whose red is under 160, which picks out the dark glyph.
    const auto tick = lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() < 160; });
    ASSERT_FALSE (tick.isEmpty());
    // One pixel of slack on each side of the glyph box allows for antialiasing.
    EXPECT_TRUE (juce::Rectangle<int> (15, 15, 15, 11).contains (tick)) << tick.toString();

    Canvas sub (140, 41);
    lf.drawPopupMenuItem (sub.g, { 10, 10, 120, 21 }, false, true, false, false, true, {}, {}, nullptr, nullptr);
    const auto arrow = lafprobe::inkBounds (sub.image, [] (juce::Colour p) { return p.getRed() < 160; });
    ASSERT_FALSE (arrow.isEmpty());
    // The arrow is expected to be as tall as 0.6 of the regular 14 font's ascent, with its left
    // edge that far in from the right.
    const auto a = 0.6f * getRegularFont (14.0f).getAscent();
    // The 1-pixel margin reduces the item to (11, 11, 118, 19), so the right edge is at 129 and
    // the vertical centre at 11 + 9 = 20.
    const int right = 11 + 118; // r.getRight()
    EXPECT_NEAR (arrow.getX(), right - (int) a, 1);
    EXPECT_NEAR (arrow.getHeight(), a, 2.0f);
    EXPECT_NEAR (arrow.getCentreY(), 11 + 19 / 2, 1);
}

TEST (ContextMenuLookAndFeel, FontsAndTextBoxes)
{
    LookAndFeelContextMenu lf;
    lf.scale = 1.5f;
    // The menu font scales (14 × 1.5 = 21), while the default font and the label font stay at 14.
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 21.0f);
    EXPECT_FLOAT_EQ (lf.getDefaultFont().getHeight(), 14.0f);

    juce::Label label;
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 14.0f);

    juce::ComboBox box;
    struct Case { int height; float font; };
    // The expected sizes fit 0.85 of the box height capped at 15: 18 gives 15.3, which is capped
    // to 15, and 10 gives 8.5.
    for (auto c : { Case { 18, 15.0f }, Case { 10, 8.5f }, Case { 40, 15.0f } })
    {
        box.setSize (100, c.height);
        EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), c.font) << c.height;
    }

    box.setSize (100, 20);
    juce::Label text;
    lf.positionComboBoxText (box, text);
    // The text box is inset by 1 on each side, and its font follows the same rule: 0.85 × 20 = 17,
    // capped to 15.
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (1, 1, 98, 18));
    EXPECT_FLOAT_EQ (text.getFont().getHeight(), 15.0f);

    std::unique_ptr<juce::Label> made (lf.createComboBoxTextBox (box));
    EXPECT_TRUE (made->getText().isEmpty());

    auto* cache = TypefaceCache::getInstance();
    ASSERT_NE (cache, nullptr);
    // Any font, here a bold serif, resolves to the cached regular typeface.
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font ("Serif", 12.0f, juce::Font::bold)).get(), cache->getRegularTypeface().get());
}

TEST (ContextMenuLookAndFeel, ToggleButtonTextAndWidth)
{
    LookAndFeelContextMenu lf;
    juce::ToggleButton button ("Toggle");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 100, 24);

    // A dark background lets the white label text be found by its red channel alone.
    Canvas c (100, 24, juce::Colour (0xff404040));
    lf.drawToggleButton (c.g, button, false, false);
    const auto white = lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() > 200; });
    ASSERT_FALSE (white.isEmpty());
    // The text starts at x 26 or later, leaving room for the tick, and stays within 72 pixels
    // after that.
    EXPECT_GE (white.getX(), 26);
    EXPECT_LE (white.getRight(), 26 + 72);

    button.setBounds (5, 6, 10, 20);
    lf.changeToggleButtonWidthToFitText (button);
    const juce::Font font (12.0f); // min(0.6 x 20, 13)
    // The width is the text's width at 12, rounded up, plus 20 and 8; x, y and height are
    // unchanged.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 6, (int) std::ceil (font.getStringWidthFloat ("Toggle")) + 20 + 8, 20));
    // Detached so the button keeps no pointer to lf.
    button.setLookAndFeel (nullptr);
}

TEST (ContextMenuLookAndFeel, TooltipSitsBesideThePointerWithItsPadding)
{
    LookAndFeelContextMenu lf;
    const juce::String tip ("A tip that is long enough to wrap onto a second line of text, surely");

    // The expected size is worked out separately: the tip in the regular 14 font, laid out with
    // balanced lines at a width of 200.
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (tip, getRegularFont (14.0f), juce::Colours::black);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 200.0f);

    struct Case { float scale; int offset; };
    for (auto c : { Case { 1.0f, 10 }, Case { 1.25f, 13 }, Case { 1.5f, 15 } })
    {
        lf.scale = c.scale;
        const auto r = lf.getTooltipBounds (tip, { 300, 200 }, { 0, 0, 1000, 800 });
        // The offset from the pointer is 10 × scale, rounded: 12.5 gives 13, and 1.5 gives 15.
        EXPECT_EQ (r.getPosition(), juce::Point<int> (300 + c.offset, 200 + c.offset)) << c.scale;
        // The size does not follow the scale.
        EXPECT_EQ (r.getWidth(), (int) (layout.getWidth() + 6.0f));
        EXPECT_EQ (r.getHeight(), (int) (layout.getHeight() + 6.0f));
    }

    Canvas canvas (60, 30, juce::Colours::red);
    lf.drawTooltip (canvas.g, "Tip", 60, 30);
    // Both corners turn white over the red canvas, so the whole area is filled; the dark text
    // keeps the darkest value under 80.
    EXPECT_EQ (canvas.at (0, 0).getARGB(), 0xffffffffu);
    EXPECT_EQ (canvas.at (59, 29).getARGB(), 0xffffffffu);
    EXPECT_LT (lafprobe::darkest (canvas.image), 80);
}

} // namespace
