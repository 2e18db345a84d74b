#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>

// One row of a look-and-feel's palette: a JUCE colour id and its colour as 0xAARRGGBB.
struct ColourTableEntry
{
    std::int32_t id;
    std::uint32_t argb;
};

// The whole pixels of (n + 0.5) x scale, in single precision and truncated: 4 -> 4/5/6 and
// 8 -> 8/10/12 at scales 1/1.25/1.5. Shared by the look-and-feels and the components that
// lay themselves out with the same rule.
inline int scaledPixels (int n, float scale) noexcept
{
    const float length = ((float) n + 0.5f) * scale;
    // A NaN or out-of-range scale must not reach the float-to-int conversion (undefined there).
    if (! (length > -2147483520.0f && length < 2147483520.0f))
        return 0;
    return (int) length;
}

namespace juce
{

// LookAndFeel_V4 plus the UI scale. Owners assign `scale` directly; drawing and measuring read
// it at every call, so a change shows at the next paint or layout.
class ScalableLookAndFeel : public LookAndFeel_V4
{
public:
    float scale = 1.0f;

protected:
    ScalableLookAndFeel() = default;

    // int(n.5 x scale) at this look-and-feel's scale.
    int scaled (int n) const noexcept { return scaledPixels (n, scale); }

    // A palette is applied in table order, so a subclass applying its table after its base's
    // wins for every id both name.
    template <std::size_t N>
    void applyColourTable (const ColourTableEntry (&table)[N])
    {
        applyColourTable (table, N);
    }

    void applyColourTable (const ColourTableEntry* table, std::size_t rows)
    {
        for (std::size_t i = 0; i < rows; ++i)
            setColour ((int) table[i].id, Colour ((uint32) table[i].argb));
    }
};

} // namespace juce
