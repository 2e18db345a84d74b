#pragma once

#include "analysis/RealFft.h"

// The transform's run-time choice between its portable build and its AVX build.
namespace hvn::detail
{
void realFftForwardStereoAvx (const FftSetup& s, const S_Sample* input, S_Sample* output, S_Sample* scratch);
void realFftForwardMonoAvx (const FftSetup& s, const double* input, double* output, double* scratch);

// 0 portable, 1 AVX: what the processor has, capped by the limit below.
int realFftVectorLevel() noexcept;

// Lets tests run the portable build on a processor that has AVX, to check that both give the same
// bits. The default limit is 1.
void setRealFftVectorLimit (int level) noexcept;
} // namespace hvn::detail
