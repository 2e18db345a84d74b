#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <functional>

namespace lafprobe
{

// Bounding box of the pixels that pass `inked`; empty when none do.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, const std::function<bool (juce::Colour)>& inked)
{
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (inked (image.getPixelAt (x, y)))
            {
                x0 = std::min (x0, x); y0 = std::min (y0, y);
                x1 = std::max (x1, x); y1 = std::max (y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

inline juce::Rectangle<int> opaqueInk (const juce::Image& image, int alphaAbove = 64)
{
    return inkBounds (image, [alphaAbove] (juce::Colour c) { return c.getAlpha() > alphaAbove; });
}

// Darkest brightness (0-255, mean of r, g, b) over the image.
inline int darkest (const juce::Image& image)
{
    int best = 255;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            best = std::min (best, (c.getRed() + c.getGreen() + c.getBlue()) / 3);
        }
    return best;
}

// An opaque image of a flat colour, with a Graphics to draw into it.
struct Canvas
{
    Canvas (int w, int h, juce::Colour background = juce::Colours::white)
        : image (juce::Image::ARGB, w, h, true), g (image)
    {
        g.fillAll (background);
    }

    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    juce::Image image;
    juce::Graphics g;
};

} // namespace lafprobe
