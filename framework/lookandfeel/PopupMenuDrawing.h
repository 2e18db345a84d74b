#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the menu and overlay look-and-feels.
namespace PopupMenuDrawing
{
// The scroll arrow at the top or bottom of a long menu: a fade of the menu background and a
// half-transparent triangle in the text colour.
inline void drawUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow,
                             juce::Colour background, juce::Colour text)
{
    const auto h = (float) height;
    g.setGradientFill (juce::ColourGradient (background, 0.0f, 0.5f * h,
                                             background.withAlpha (0.0f), 0.0f, isScrollUpArrow ? h : 0.0f,
                                             false));
    g.fillRect (1, 1, width - 2, height - 2);

    const auto hw = 0.5f * (float) width;
    const auto aw = 0.3f * h;
    const auto y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const auto y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);

    juce::Path p;
    p.addTriangle (hw - aw, y1, hw + aw, y1, hw, y2);
    g.setColour (text.withAlpha ((juce::uint8) 0x7f));
    g.fillPath (p);
}
} // namespace PopupMenuDrawing
