#pragma once

// Frequency weightings shown on the spectrum plots, in dB at a frequency in Hz.

// C-weighting, 0 dB at 1 kHz.
double cWeightingDb (double frequency);

namespace hvn
{

// Weighting kinds, as stored by the post-processor.
enum WeightingKind
{
    weightingSlope = 0,
    weightingK = 1,
    weightingIso226 = 2,
    weightingVelocity = 3,
    weightingPlacement = 4,
    weightingX = 5,
    weightingN = 6,
    weightingA = 7,
    weightingB = 8,
    weightingC = 9,
    weightingD = 10,
    weighting468 = 11
};

// The curve of `kind` at `frequency`. The slope kind uses `slope` dB per octave about
// `referenceFrequency`; kinds outside 0..11 are flat.
double weightingDb (int kind, double slope, double referenceFrequency, double frequency);

struct WeightingChoice
{
    int kind = 0;
    double slope = 0.0;
};

// The kind and slope of the product's weighting parameter choice (0..27); others are "off".
WeightingChoice weightingForChoice (int choice);

} // namespace hvn
