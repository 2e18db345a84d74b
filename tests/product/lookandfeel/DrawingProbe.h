/*
 * Pixel helpers for look-and-feel tests. paint renders a drawing callback into a cleared ARGB
 * image, and the other functions measure the result by scanning every pixel with getPixelAt.
 * inkBounds and maxAlpha take an optional colour filter, so a test can pick out only near-white
 * glyph pixels or only near-black shadow pixels. isBlank, sameImage and the colour predicates
 * build on these, and scales lists the UI scale factors that tests loop over.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace probe
{

// A transparent ARGB image with `draw` painted into it.
inline juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// The bounds of the pixels whose alpha is above `threshold` (empty when there are none).
inline juce::Rectangle<int> inkBounds (const juce::Image& image, int threshold = 0,
                                       std::function<bool (juce::Colour)> accept = nullptr)
{
    // The extremes start inverted (left at the width, right at -1), so the first accepted pixel
    // sets all four. If right is still negative afterwards, no pixel passed.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() > threshold && (accept == nullptr || accept (c)))
            {
                left = std::min (left, x);
                top = std::min (top, y);
                right = std::max (right, x);
                bottom = std::max (bottom, y);
            }
        }
    if (right < 0)
        return {};
    // Right and bottom are inclusive pixel indices, hence the +1: ink only at x 3..5 gives a width
    // of 3.
    return { left, top, right - left + 1, bottom - top + 1 };
}

inline bool isBlank (const juce::Image& image)
{
    // Uses threshold 0 and no filter, so a single pixel with alpha 1 makes the image non-blank.
    return inkBounds (image).isEmpty();
}

// The largest alpha among pixels that pass `accept`.
inline int maxAlpha (const juce::Image& image, std::function<bool (juce::Colour)> accept = nullptr)
{
    // Starts at 0, so an image with no accepted pixel reports 0, the same as a fully transparent
    // one.
    int best = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (accept == nullptr || accept (c))
                best = std::max (best, (int) c.getAlpha());
        }
    return best;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Images of different size are never equal; otherwise whole ARGB values are compared pixel by
    // pixel.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// A per-channel cut-off of 8 lets anti-aliased or blended dark pixels still count as black.
inline bool isBlackish (juce::Colour c) { return c.getRed() < 8 && c.getGreen() < 8 && c.getBlue() < 8; }
// A cut-off of 247 per channel likewise tolerates slightly blended white.
inline bool isWhitish (juce::Colour c) { return c.getRed() > 247 && c.getGreen() > 247 && c.getBlue() > 247; }

inline constexpr float scales[] = { 1.0f, 1.25f, 1.5f };

} // namespace probe
