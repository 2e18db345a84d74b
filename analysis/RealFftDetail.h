#pragma once

#include "analysis/RealFft.h"

// The transform's run-time choice between its portable build and its vector builds.
namespace hvn::detail
{
// 0 portable, 1 AVX, 2 AVX with FMA: what the processor has, capped by the limit below.
constexpr int maxRealFftVectorLevel = 2;
int realFftVectorLevel() noexcept;

// Lets tests run the other builds on a processor that has the best one, to compare them. The
// default limit is maxRealFftVectorLevel.
void setRealFftVectorLimit (int level) noexcept;

// The forward transforms of vector build Level (1 or 2), each defined by that build's own file.
template <int Level>
void realFftForwardStereo (const FftSetup& s, const S_Sample* input, S_Sample* output, S_Sample* scratch);
template <int Level>
void realFftForwardMono (const FftSetup& s, const double* input, double* output, double* scratch);
} // namespace hvn::detail
