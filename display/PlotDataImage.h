#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The data image carries each curve's column positions: one ARGB texel per column, whose low 24
// bits hold y (pixels from the top) as (y + 200) * 512, so -200 ... 16184 px in 1/512 px steps.
namespace plotdata
{
inline constexpr int imageWidth = 1024;
inline constexpr int imageRows = 8;
inline constexpr juce::uint32 maxPacked = 8388608u; // 2^23

inline juce::uint32 packPosition (float y) noexcept
{
    const float v = (y + 200.0f) * 512.0f + 0.5f;
    // Converting NaN or an out-of-range float to int is undefined: clamp in float first.
    if (! (v > 0.0f))
        return 0xff000000u;
    if (v >= (float) maxPacked)
        return 0xff000000u | maxPacked;
    return 0xff000000u | (juce::uint32) (juce::int32) v;
}

inline float decodePosition (juce::uint32 argb) noexcept
{
    return (float) (argb & 0xffffffu) / 512.0f - 200.0f;
}
} // namespace plotdata
