#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>

// Pixel probes for the toolbar look-and-feel tests. Images are ARGB and stored premultiplied;
// reading the premultiplied channels lets a white or red drawing be told from a black shadow
// under it (the shadow adds alpha but no colour).
namespace toolbarpixels
{

inline juce::Image draw (int w, int h, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    painter (g);
    return image;
}

inline juce::PixelARGB raw (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}

template <typename Fn>
void forEachPixel (const juce::Image& image, Fn&& fn)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            fn (x, y, *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y)));
}

// Largest premultiplied red (the coloured drawing's alpha times its coverage) within columns [x0, x1).
inline int maxRed (const juce::Image& image, int x0 = 0, int x1 = 1 << 30)
{
    int best = 0;
    forEachPixel (image, [&] (int x, int, juce::PixelARGB p) { if (x >= x0 && x < x1) best = std::max (best, (int) p.getRed()); });
    return best;
}

// Sum of premultiplied red: the inked area of a white or red drawing.
inline double redInk (const juce::Image& image)
{
    double sum = 0;
    forEachPixel (image, [&] (int, int, juce::PixelARGB p) { sum += p.getRed(); });
    return sum;
}

// Red-weighted centre of the drawing.
inline juce::Point<double> redCentroid (const juce::Image& image)
{
    double sum = 0, sx = 0, sy = 0;
    forEachPixel (image, [&] (int x, int y, juce::PixelARGB p) { sum += p.getRed(); sx += p.getRed() * (x + 0.5); sy += p.getRed() * (y + 0.5); });
    return sum > 0 ? juce::Point<double> (sx / sum, sy / sum) : juce::Point<double>();
}

// Bounding box of the pixels that pass the test; empty when none do.
inline juce::Rectangle<int> boundsWhere (const juce::Image& image, const std::function<bool (juce::PixelARGB)>& test)
{
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    forEachPixel (image, [&] (int x, int y, juce::PixelARGB p)
    {
        if (test (p))
        {
            x0 = std::min (x0, x); y0 = std::min (y0, y);
            x1 = std::max (x1, x); y1 = std::max (y1, y);
        }
    });
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

inline juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    return boundsWhere (image, [] (juce::PixelARGB p) { return p.getAlpha() > 0; });
}

inline juce::Rectangle<int> redBounds (const juce::Image& image)
{
    return boundsWhere (image, [] (juce::PixelARGB p) { return p.getRed() > 0; });
}

// Pixels where a black shadow shows beside the coloured drawing.
inline int shadowPixels (const juce::Image& image)
{
    int n = 0;
    forEachPixel (image, [&] (int, int, juce::PixelARGB p) { if ((int) p.getAlpha() > (int) p.getRed() + 2) ++n; });
    return n;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    bool same = true;
    forEachPixel (a, [&] (int x, int y, juce::PixelARGB p) { if (p.getNativeARGB() != raw (b, x, y).getNativeARGB()) same = false; });
    return same;
}

inline int grey (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getGreen();
}

} // namespace toolbarpixels
