#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Where a help tip's bubble goes and how its arrow points. Everything here is plain arithmetic
// on rectangles, so the screen (display areas) is an input: without an X display JUCE knows
// no displays at all.

// The placement code of a help area; any other value puts the bubble at the owner's origin.
struct HelpTipPlacement
{
    enum Code : int
    {
        automatic = -1,
        below = 0,
        left = 1,
        above = 2,
        right = 3,
        belowCentre = 4
    };
};

namespace hvn
{
// floor(n * s + 0.5): the rounding the tip uses for its own lengths.
int tipRound (float n, float scale) noexcept;

// The bubble width limit for an overlay of this width: int(width / 2.4f), at most 360.
int helpTipMaxWidth (int overlayWidth) noexcept;

struct BubbleLayout
{
    int maxWidth = 300;
    float scale = 1.0f;
    juce::Rectangle<int> editorSize;   // the description editor's size as the lookup made it
    juce::Rectangle<int> area;         // the explained area, in owner coordinates
    int placement = HelpTipPlacement::automatic;
    // The top-level component above the owner: its position and size, for `automatic`.
    juce::Rectangle<int> topLevel;
    // Owner coordinates plus this offset are screen coordinates.
    juce::Point<int> ownerToScreen;
    // The user areas of all displays with a non-empty size, in order.
    juce::Array<juce::Rectangle<int>> displays;
};

struct BubblePlacement
{
    juce::Rectangle<int> bounds;      // in owner coordinates, without the window margin
    int shiftX = 0, shiftY = 0;       // how far the bubble was moved to stay on screen
    int placement = HelpTipPlacement::automatic; // the placement finally used (before the centring fallback)
};

// Bubble width and height for a description editor of the given size.
int bubbleWidth (int maxWidth, float scale, int editorWidth) noexcept;
int bubbleHeight (float scale, int editorHeight) noexcept;

// Where the description editor sits inside the tip window.
juce::Point<int> descriptionPosition (float scale) noexcept;

// Text wrap width the lookup gives the description editor: int((maxWidth - 18 + 0.5) * scale).
int descriptionWrapWidth (int maxWidth, float scale) noexcept;

// The placement rule with the screen fit.
BubblePlacement placeBubble (const BubbleLayout& layout);

// The tip window around a bubble: grown by int(14.5 * scale) on each side, sizes at least 0.
juce::Rectangle<int> tipWindowBounds (juce::Rectangle<int> bubble, float scale) noexcept;

// The arrow triangle in tip-window coordinates: base[0], base[1] on the bubble edge, apex on
// the window edge. Nothing when the window lies wholly inside the area.
struct TipArrow
{
    juce::Point<float> base0, base1, apex;
};

std::optional<TipArrow> tipArrow (juce::Rectangle<int> areaOnScreen, juce::Rectangle<int> tipOnScreen,
                                  float scale, int shiftX, int shiftY);
} // namespace hvn
