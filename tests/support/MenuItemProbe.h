#pragma once

#include "framework/lookandfeel/PixelProbe.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The checks every popup-menu item painter must pass: a tick and an icon in the icon column, the
// sub-menu arrow at the right end, the shortcut right-aligned in its smaller font.
namespace menuprobe
{

constexpr int width = 300, height = 40;

// The item's own colour; an icon is blue.
inline juce::Colour itemColour() { return juce::Colour (0xffff0000); }

inline std::unique_ptr<juce::Drawable> blueSquare()
{
    auto square = std::make_unique<juce::DrawableRectangle>();
    square->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f)));
    square->setFill (juce::Colours::blue);
    return square;
}

inline juce::Image blueImage()
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    image.clear (image.getBounds(), juce::Colours::blue);
    return image;
}

struct Painter
{
    const char* name;
    // Paints an item filling (0, 0, width, height) in itemColour().
    std::function<void (juce::Graphics&, bool ticked, bool subMenu, const juce::String& text,
                        const juce::String& shortcut, bool withIcon)> draw;
    int iconColumnRight;
    float itemFontHeight;
    float shortcutHeight;
    float shortcutHorizontalScale;
};

inline void check (const Painter& p)
{
    SCOPED_TRACE (p.name);
    const auto& ink = lafprobe::inkBounds;
    const auto red = [] (juce::Colour c) { return c.getAlpha() > 64 && c.getRed() > 128 && c.getBlue() < 100; };
    const auto blue = [] (juce::Colour c) { return c.getAlpha() > 64 && c.getBlue() > 128 && c.getRed() < 100; };
    const auto paint = [&p] (bool ticked, bool subMenu, const juce::String& text, const juce::String& shortcut,
                             bool withIcon)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        p.draw (g, ticked, subMenu, text, shortcut, withIcon);
        return image;
    };

    // Nothing but the text: the icon column and the right end stay empty.
    const auto plain = ink (paint (false, false, "Item", {}, false), red);
    ASSERT_FALSE (plain.isEmpty());
    EXPECT_GE (plain.getX(), p.iconColumnRight - 4);
    EXPECT_LT (plain.getRight(), width / 2);

    // A tick lies in the icon column, and only there.
    const auto tick = ink (paint (true, false, {}, {}, false), red);
    ASSERT_FALSE (tick.isEmpty());
    EXPECT_LT (tick.getRight(), p.iconColumnRight + 4);

    // An icon replaces the tick.
    const auto withIcon = paint (true, false, {}, {}, true);
    const auto iconInk = ink (withIcon, blue);
    ASSERT_FALSE (iconInk.isEmpty());
    EXPECT_LT (iconInk.getRight(), p.iconColumnRight + 4);
    EXPECT_TRUE (ink (withIcon, red).isEmpty());

    // The sub-menu arrow sits at the right end.
    const auto arrow = ink (paint (false, true, {}, {}, false), red);
    ASSERT_FALSE (arrow.isEmpty());
    EXPECT_GT (arrow.getX(), width - height);

    // The shortcut is right-aligned in its smaller font.
    const auto glyphs = textprobe::record (width, height, [&] (juce::Graphics& g) { p.draw (g, false, false, "Undo", "Ctrl+Z", false); });
    const auto shortcut = textprobe::find (glyphs, "Ctrl+Z");
    ASSERT_FALSE (shortcut.empty()) << textprobe::text (glyphs);
    EXPECT_NEAR (shortcut.front().font.getHeight(), p.shortcutHeight, 0.01f);
    EXPECT_FLOAT_EQ (shortcut.front().font.getHorizontalScale(), p.shortcutHorizontalScale);
    EXPECT_GT (shortcut.back().position.x, width - 40);
    const auto item = textprobe::find (glyphs, "Undo");
    ASSERT_FALSE (item.empty());
    EXPECT_NEAR (item.front().font.getHeight(), p.itemFontHeight, 0.01f);
}

} // namespace menuprobe
