#pragma once

#include "analysis/StereoSample.h"

#include <cstdint>

// Plan of a mixed-radix (2, 3, 4, 5) real FFT of one size; read-only once made, so any number of
// transforms may share it.
//
// Buffer layout written by the forward transform and read by the backward one ("ordered"):
//   [0] Re X[0], [1] Re X[N/2], [2k] Re X[k], [2k+1] Im X[k] for k = 1 .. N/2-1.
// Forward is unscaled with the e^(-2 pi i kn/N) kernel; backward(forward(x)) = N * x.
struct FftSetup
{
    std::int32_t size = 0;
    std::int32_t halfSize = 0;
    // [0] = N, [1] = factor count f, [2 .. f+1] = factors in plan order.
    std::int32_t factors[15] = {};
    std::int32_t kind = 0; // always 0: real data
    // 64-byte aligned: N doubles (one lane) or N S_Samples (two lanes, both lanes equal).
    void* twiddles = nullptr;
    std::int32_t lanes = 1;
};

// Returns null for n < 1, for odd n > 1, and for sizes with a prime factor above 5 (or more than
// 13 factors). n = 1 is a valid plan without factors.
FftSetup* createFftSetup (int n);
FftSetup* createFftSetupStereo (int n);
void destroyFftSetup (FftSetup* setup);

// input, output and work hold N values; work may be null (scratch then comes from the stack);
// input may equal output. direction 0 = forward, anything else = backward.
void fftTransform (const FftSetup* setup, const double* input, double* output, double* work, int direction);

// Forward only, both lanes at once, with a plan from createFftSetupStereo.
void fftTransformStereo (const FftSetup* setup, const S_Sample* input, S_Sample* output, S_Sample* work);
