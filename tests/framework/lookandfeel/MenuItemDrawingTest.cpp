#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/LookAndFeelContextMenu.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/lookandfeel/LookAndFeelToolbar.h"
#include "support/TextProbe.h"

#include "PixelProbe.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// One item painter: the item fills (0, 0, w, h) and is drawn in red; an icon is a blue square.
struct MenuItemPainter
{
    const char* name;
    std::function<void (juce::Graphics&, int w, int h, bool ticked, bool subMenu, const juce::String& text,
                        const juce::String& shortcut, bool withIcon)> draw;
    float shortcutHeight;           // at scale 1.5
    float shortcutHorizontalScale;
};

const juce::Colour red (0xffff0000);

std::unique_ptr<juce::Drawable> blueSquare()
{
    auto square = std::make_unique<juce::DrawableRectangle>();
    square->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f)));
    square->setFill (juce::Colours::blue);
    return square;
}

TEST (MenuItemDrawing, TicksIconsArrowsAndShortcutsGoWhereTheyBelong)
{
    LookAndFeelContextMenu contextMenu;
    LookAndFeelToolbar toolbar;
    LookAndFeelOverlay overlay;
    for (auto* lf : std::initializer_list<juce::ScalableLookAndFeel*> { &contextMenu, &toolbar, &overlay })
        lf->scale = 1.5f;
    const auto icon = blueSquare();
    juce::Image iconImage (juce::Image::ARGB, 40, 40, true);
    iconImage.clear (iconImage.getBounds(), juce::Colours::blue);

    const auto rectanglePainter = [&icon] (juce::LookAndFeel& lf)
    {
        return [&lf, &icon] (juce::Graphics& g, int w, int h, bool ticked, bool subMenu, const juce::String& text,
                             const juce::String& shortcut, bool withIcon)
        {
            lf.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, false, ticked, subMenu, text, shortcut,
                                  withIcon ? icon.get() : nullptr, &red);
        };
    };
    const float menuFont = 14.0f * 1.5f;
    const MenuItemPainter painters[] = {
        { "context menu", rectanglePainter (contextMenu), 0.75f * menuFont, 0.95f },
        { "toolbar", rectanglePainter (toolbar), 11.0f * 1.5f, 1.0f },
        { "overlay",
          [&overlay, &iconImage] (juce::Graphics& g, int w, int h, bool ticked, bool subMenu, const juce::String& text,
                                  const juce::String& shortcut, bool withIcon)
          {
              overlay.drawPopupMenuItem (g, w, h, false, true, false, ticked, subMenu, text, shortcut,
                                         withIcon ? &iconImage : nullptr, &red);
          },
          0.75f * menuFont, 0.95f },
    };

    const int w = 300, h = 32;
    const int leftColumn = (5 * h) / 4 - 2; // every painter's icon column is at least this wide
    const auto redInk = [] (const juce::Image& image)
    { return lafprobe::inkBounds (image, [] (juce::Colour c) { return c.getRed() > 128 && c.getBlue() < 100; }); };
    const auto blueInk = [] (const juce::Image& image)
    { return lafprobe::inkBounds (image, [] (juce::Colour c) { return c.getBlue() > 128 && c.getRed() < 100; }); };

    for (const auto& p : painters)
    {
        SCOPED_TRACE (p.name);
        const auto paint = [&] (bool ticked, bool subMenu, const juce::String& text, const juce::String& shortcut,
                                bool withIcon)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics g (image);
            p.draw (g, w, h, ticked, subMenu, text, shortcut, withIcon);
            return image;
        };

        // Nothing but the text: the icon column and the right end stay empty.
        const auto plain = redInk (paint (false, false, "Item", {}, false));
        ASSERT_FALSE (plain.isEmpty());
        EXPECT_GE (plain.getX(), leftColumn - 4);
        EXPECT_LT (plain.getRight(), w / 2);

        // A tick lies in the icon column, and only there.
        const auto tick = redInk (paint (true, false, {}, {}, false));
        ASSERT_FALSE (tick.isEmpty());
        EXPECT_LT (tick.getRight(), leftColumn + 4);

        // An icon replaces the tick.
        const auto withIcon = paint (true, false, {}, {}, true);
        const auto iconInk = blueInk (withIcon);
        ASSERT_FALSE (iconInk.isEmpty());
        EXPECT_LT (iconInk.getRight(), leftColumn + 4);
        EXPECT_TRUE (redInk (withIcon).isEmpty());

        // The sub-menu arrow sits at the right end.
        const auto arrow = redInk (paint (false, true, {}, {}, false));
        ASSERT_FALSE (arrow.isEmpty());
        EXPECT_GT (arrow.getX(), w - h);

        // The shortcut is right-aligned in its smaller font.
        const auto glyphs = textprobe::record (w, h, [&] (juce::Graphics& g) { p.draw (g, w, h, false, false, "Undo", "Ctrl+Z", false); });
        const auto shortcut = textprobe::find (glyphs, "Ctrl+Z");
        ASSERT_FALSE (shortcut.empty()) << textprobe::text (glyphs);
        EXPECT_NEAR (shortcut.front().font.getHeight(), p.shortcutHeight, 0.01f);
        EXPECT_FLOAT_EQ (shortcut.front().font.getHorizontalScale(), p.shortcutHorizontalScale);
        EXPECT_GT (shortcut.back().position.x, w - 40);
        const auto item = textprobe::find (glyphs, "Undo");
        ASSERT_FALSE (item.empty());
        EXPECT_NEAR (item.front().font.getHeight(), menuFont, 0.01f);
    }
}

TEST (MenuItemDrawing, SectionHeadersAreBoldAtTheBottomLeftOfTheirUpperPart)
{
    LookAndFeelContextMenu lf;
    for (const float s : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (s);
        lf.scale = s;
        const juce::Rectangle<int> area (10, 20, 200, 30);
        const auto glyphs = textprobe::record (240, 60, [&] (juce::Graphics& g) { lf.drawPopupMenuSectionHeader (g, area, "Scale"); });
        const auto header = textprobe::find (glyphs, "Scale");
        ASSERT_FALSE (header.empty()) << textprobe::text (glyphs);
        const auto font = header.front().font;
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f * s);
        EXPECT_EQ (font.getTypefacePtr().get(), getBoldFont (14.0f * s).getTypefacePtr().get());
        EXPECT_NEAR (header.front().position.x, area.getX() + scaledPixels (4, s), 1.0f);
        // The baseline lies on the bottom of the upper 80 %, less the font's descent.
        EXPECT_NEAR (header.front().position.y, area.getY() + (int) (0.8f * 30.0f) - font.getDescent(), 1.5f);
    }
}
} // namespace
