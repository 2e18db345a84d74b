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

#if HVN_STEREO_SSE2
// Both lanes' magnitudes below the limit; NaN compares false.
inline __m128d usableLanes (__m128d v) noexcept
{
    const __m128d magnitude = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    return _mm_cmplt_pd (_mm_and_pd (v, magnitude), _mm_set1_pd (sampleLimit));
}
#endif

// Two channels into one chunk of stereo samples.
inline void interleave (const double* left, const double* right, S_Sample* chunk, int count) noexcept
{
    int i = 0;
#if HVN_STEREO_SSE2
    for (; i + 2 <= count; i += 2)
    {
        const __m128d l = _mm_loadu_pd (left + i);
        const __m128d r = _mm_loadu_pd (right + i);
        chunk[i] = S_Sample (_mm_unpacklo_pd (l, r));
        chunk[i + 1] = S_Sample (_mm_unpackhi_pd (l, r));
    }
#endif
    for (; i < count; ++i)
        chunk[i] = S_Sample (left[i], right[i]);
}

// Silences the whole chunk when any sample (either lane) is not finite or reaches the limit.
// True when it did.
inline bool sanitiseChunk (S_Sample* chunk, int count) noexcept
{
    bool usable = true;
#if HVN_STEREO_SSE2
    __m128d lanes = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    for (int i = 0; i < count; ++i)
        lanes = _mm_and_pd (lanes, usableLanes (chunk[i].vec()));
    usable = _mm_movemask_pd (lanes) == 3;
#else
    for (int i = 0; i < count; ++i)
        usable &= isUsableSample (chunk[i].left) & isUsableSample (chunk[i].right);
#endif

    if (usable)
        return false;
    std::fill (chunk, chunk + count, S_Sample {});
    return true;
}

inline bool sanitiseChunk (double* chunk, int count) noexcept
{
    bool usable = true;
    int i = 0;
#if HVN_STEREO_SSE2
    __m128d lanes = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    for (; i + 2 <= count; i += 2)
        lanes = _mm_and_pd (lanes, usableLanes (_mm_loadu_pd (chunk + i)));
    usable = _mm_movemask_pd (lanes) == 3;
#endif
    for (; i < count; ++i)
        usable &= isUsableSample (chunk[i]);

    if (usable)
        return false;
    std::fill (chunk, chunk + count, 0.0);
    return true;
}
} // namespace hvn::zenthra
