#pragma once

#include <cmath>
#include <cstdint>

namespace hvntest
{

// Pink noise from white through Kellet's filter bank: one white sample in, one pink one out.
struct PinkNoise
{
    float state[7] {};

    float next (float white) noexcept
    {
        auto* p = state;
        p[0] = 0.99886f * p[0] + white * 0.0555179f;
        p[1] = 0.99332f * p[1] + white * 0.0750759f;
        p[2] = 0.96900f * p[2] + white * 0.1538520f;
        p[3] = 0.86650f * p[3] + white * 0.3104856f;
        p[4] = 0.55000f * p[4] + white * 0.5329522f;
        p[5] = -0.7616f * p[5] - white * 0.0168980f;
        const float pink = p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + white * 0.5362f;
        p[6] = white * 0.115926f;
        return pink;
    }
};

// A 1 kHz sine at -6 dBFS in pink noise, one sample a call: where the spectrum has a peak only at
// the tone. Its white noise comes from a fixed seed, so every run plays the same samples.
struct ToneInPinkNoise
{
    static constexpr double toneFrequency = 1000.0;

    explicit ToneInPinkNoise (double rate = 48000.0) : sampleRate (rate) {}

    double next() noexcept
    {
        constexpr double twoPi = 6.283185307179586;
        seed = seed * 1664525u + 1013904223u;
        const float white = (float) ((double) (seed >> 8) / 8388608.0 - 1.0);
        const double tone = 0.5 * std::sin (phase);
        phase = std::fmod (phase + twoPi * toneFrequency / sampleRate, twoPi);
        return tone + 0.05 * pink.next (white);
    }

    double sampleRate;
    double phase = 0.0;
    std::uint32_t seed = 4321;
    PinkNoise pink;
};

} // namespace hvntest
