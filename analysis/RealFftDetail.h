#pragma once

#include "analysis/RealFft.h"

// The transform's run-time choice between its portable build and its AVX build.
namespace hvn::detail
{
void realFftForwardStereoAvx (const FftSetup& s, const S_Sample* input, S_Sample* output, S_Sample* scratch);
void realFftForwardMonoAvx (const FftSetup& s, const double* input, double* output, double* scratch);

// True when the processor has AVX and the AVX build is allowed.
bool realFftHasAvx() noexcept;

// Lets tests run the portable build on a processor with AVX, to check that both give the same bits.
void setRealFftAvxAllowed (bool allowed) noexcept;
} // namespace hvn::detail
