/*
 * Signal helpers shared by the tone tests: a test cosine, a repeatable noise source, and two
 * meters, a single-bin phase-aware amplitude and an RMS over a sample range. The meters take
 * [begin, end) with begin < end; an empty range divides by zero.
 */
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace tonetest
{
constexpr double twoPi = 6.283185307179586;

// Complex amplitude of the component at `frequency` in x[begin, end): for
// x[n] = A cos(w n + phi) this is A e^(j phi).
inline std::complex<double> componentAt (const std::vector<double>& x, double frequency, double sampleRate,
                                         std::size_t begin, std::size_t end)
{
    // The running sum multiplies by e^(-j w n) with n counted from 0, not from begin, so the
    // returned phase is relative to the start of the vector.
    const double w = twoPi * frequency / sampleRate;
    std::complex<double> sum = 0.0;
    for (std::size_t n = begin; n < end; ++n)
        sum += x[n] * std::polar (1.0, -w * static_cast<double> (n));
    // Doubling the mean undoes the one-half split of a cosine into two exponentials. The
    // opposite-frequency term only cancels when the window holds whole periods, for example 1000
    // Hz at 48 kHz over 960 samples.
    return sum * (2.0 / static_cast<double> (end - begin));
}

inline std::vector<double> cosine (std::size_t count, double frequency, double sampleRate, double amplitude = 1.0)
{
    std::vector<double> x (count);
    for (std::size_t n = 0; n < count; ++n)
        x[n] = amplitude * std::cos (twoPi * frequency * static_cast<double> (n) / sampleRate);
    return x;
}

inline std::vector<double> whiteNoise (std::size_t count, std::uint32_t seed = 12345u)
{
    std::vector<double> x (count);
    for (auto& v : x)
    {
        // The 32-bit arithmetic wraps, so the step works modulo 2^32 and the same seed always
        // gives the same sequence.
        seed = seed * 1664525u + 1013904223u;
        // seed >> 8 keeps 24 bits, 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 maps them
        // onto [-1, 1).
        v = static_cast<double> (seed >> 8) / 8388608.0 - 1.0;
    }
    return x;
}

inline double rms (const std::vector<double>& x, std::size_t begin, std::size_t end)
{
    double sum = 0.0;
    for (std::size_t n = begin; n < end; ++n)
        sum += x[n] * x[n];
    return std::sqrt (sum / static_cast<double> (end - begin));
}
} // namespace tonetest
