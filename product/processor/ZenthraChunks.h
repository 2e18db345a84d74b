#pragma once

#include "analysis/StereoSample.h"

#include <algorithm>
#include <cmath>

// The parts of the block loop that need no processor, kept apart so they can be checked alone.
namespace hvn::zenthra
{
constexpr int chunkLength = 32;

// Samples at or beyond this magnitude are treated as garbage from the host.
constexpr double sampleLimit = 100000.0;

// Calls fn (start, count) for consecutive runs of at most chunkLength samples.
template <typename Fn>
void forEachChunk (int numSamples, Fn&& fn)
{
    for (int start = 0; start < numSamples; start += chunkLength)
        fn (start, std::min (chunkLength, numSamples - start));
}

// A comparison that NaN and infinities also fail, so the loop has no branch to vectorise around.
inline bool isUsableSample (double x) noexcept
{
    return std::abs (x) < sampleLimit;
}

// Silences the whole chunk when any sample (either lane) is not finite or reaches the limit.
// True when it did.
inline bool sanitiseChunk (S_Sample* chunk, int count) noexcept
{
    bool usable = true;
    for (int i = 0; i < count; ++i)
        usable &= isUsableSample (chunk[i].left) & isUsableSample (chunk[i].right);

    if (usable)
        return false;
    std::fill (chunk, chunk + count, S_Sample {});
    return true;
}

inline bool sanitiseChunk (double* chunk, int count) noexcept
{
    bool usable = true;
    for (int i = 0; i < count; ++i)
        usable &= isUsableSample (chunk[i]);

    if (usable)
        return false;
    std::fill (chunk, chunk + count, 0.0);
    return true;
}
} // namespace hvn::zenthra
