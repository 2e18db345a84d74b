#pragma once

// Reads text from pixels: what is behind it (the commonest colour of an area), its ink (the
// pixels that stand out from that) and the contrast between them as WCAG defines it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace contrastprobe
{

// The component painted whole over mid grey: an opaque picture for the readings below.
inline juce::Image snapshot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff808080));
    c.paintEntireComponent (g, true);
    return image;
}

inline double luminance (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v)
    {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

inline double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

struct Reading
{
    juce::Colour background;
    double ratio = 1.0;             // contrast of the ink's strong strokes against the background
    juce::Rectangle<int> inkBounds; // empty when nothing stands out
    int inkPixels = 0;
};

// `area` of an opaque picture. Ink is every pixel at a contrast of 2 or more against the
// commonest colour (a panel's gradient, rim and shadow stay below that); its ratio is the one
// that a fifth of the ink reaches, so stray dark pixels (a tick, a frame corner) do not make
// faint text pass.
inline Reading read (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    Reading r;
    if (area.isEmpty())
        return r;

    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    r.background = juce::Colour (std::max_element (counts.begin(), counts.end(),
                                                   [] (auto& a, auto& b) { return a.second < b.second; })->first);

    std::vector<double> inks;
    int x0 = area.getRight(), y0 = area.getBottom(), x1 = -1, y1 = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = contrast (image.getPixelAt (x, y), r.background);
            if (c < 2.0)
                continue;
            inks.push_back (c);
            x0 = std::min (x0, x); y0 = std::min (y0, y);
            x1 = std::max (x1, x); y1 = std::max (y1, y);
        }
    r.inkPixels = (int) inks.size();
    if (inks.empty())
        return r;
    std::sort (inks.begin(), inks.end());
    r.ratio = inks[(size_t) ((double) (inks.size() - 1) * 0.8)];
    r.inkBounds = { x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
    return r;
}

// Share of the one-pixel ring just inside `area` that stands out (contrast 3 or more) from the
// commonest colour of the area: near 1 for a drawn frame, small for text that touches the edge.
inline double frameShare (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    if (area.getWidth() < 3 || area.getHeight() < 3)
        return 0.0;
    const auto background = read (image, area.reduced (1)).background;
    int marked = 0, total = 0;
    const auto visit = [&] (int x, int y)
    {
        ++total;
        if (contrast (image.getPixelAt (x, y), background) >= 3.0)
            ++marked;
    };
    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        visit (x, area.getY());
        visit (x, area.getBottom() - 1);
    }
    for (int y = area.getY() + 1; y < area.getBottom() - 1; ++y)
    {
        visit (area.getX(), y);
        visit (area.getRight() - 1, y);
    }
    return (double) marked / (double) total;
}

} // namespace contrastprobe
