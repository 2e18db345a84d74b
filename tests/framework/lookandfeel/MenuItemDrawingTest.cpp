/*
 * Checks popup-menu drawing in three look-and-feels, all at scale 1.5, and section headers in the
 * context-menu look-and-feel. Each look-and-feel is wrapped in a menuprobe::Painter: a name, a
 * callback that draws one item with a given ticked, submenu, text, shortcut and icon choice, the
 * expected icon column, the menu font height, and two further per-style values. menuprobe::check
 * does the measuring. The header test records the glyphs drawn through textprobe and checks their
 * font and position.
 */
#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/LookAndFeelContextMenu.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/lookandfeel/LookAndFeelToolbar.h"
#include "support/MenuItemProbe.h"
#include "support/TextProbe.h"


#include <gtest/gtest.h>

#include <functional>

namespace
{
TEST (MenuItemDrawing, TicksIconsArrowsAndShortcutsGoWhereTheyBelong)
{
    LookAndFeelContextMenu contextMenu;
    LookAndFeelToolbar toolbar;
    LookAndFeelOverlay overlay;
    // All three share ScalableLookAndFeel, so one loop sets the scale before any drawing.
    for (auto* lf : std::initializer_list<juce::ScalableLookAndFeel*> { &contextMenu, &toolbar, &overlay })
        lf->scale = 1.5f;
    const auto icon = menuprobe::blueSquare();
    const auto iconImage = menuprobe::blueImage();
    const auto colour = menuprobe::itemColour();
    const int w = menuprobe::width, h = menuprobe::height;

    // The context-menu and toolbar styles use the rectangle overload with a Drawable icon, while
    // the overlay uses the width-and-height overload with an Image. Hence the overlay's separate
    // lambda.
    const auto rectanglePainter = [&] (juce::LookAndFeel& lf)
    {
        return [&lf, &icon, &colour] (juce::Graphics& g, bool ticked, bool subMenu, const juce::String& text,
                                      const juce::String& shortcut, bool withIcon)
        {
            lf.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, false, ticked, subMenu, text, shortcut,
                                  withIcon ? icon.get() : nullptr, &colour);
        };
    };
    // The icon column: 5/4 of the item's inner height from its inner left edge.
    const int iconColumn = 1 + (5 * (h - 2)) / 4;
    const float menuFont = 14.0f * 1.5f;
    const menuprobe::Painter painters[] = {
        { "context menu", rectanglePainter (contextMenu), iconColumn, menuFont, 0.75f * menuFont, 0.95f },
        { "toolbar", rectanglePainter (toolbar), iconColumn, menuFont, 11.0f * 1.5f, 1.0f },
        { "overlay",
          [&] (juce::Graphics& g, bool ticked, bool subMenu, const juce::String& text, const juce::String& shortcut,
               bool withIcon)
          {
              overlay.drawPopupMenuItem (g, w, h, false, true, false, ticked, subMenu, text, shortcut,
                                         withIcon ? &iconImage : nullptr, &colour);
          },
          (5 * h) / 4, menuFont, 0.75f * menuFont, 0.95f },
    };
    for (const auto& p : painters)
        menuprobe::check (p);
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
        // The header starts scaledPixels(4, s) right of the area's left edge, within one pixel.
        EXPECT_NEAR (header.front().position.x, area.getX() + scaledPixels (4, s), 1.0f);
        // The baseline lies on the bottom of the upper 80 %, less the font's descent.
        EXPECT_NEAR (header.front().position.y, area.getY() + (int) (0.8f * 30.0f) - font.getDescent(), 1.5f);
    }
}
} // namespace
