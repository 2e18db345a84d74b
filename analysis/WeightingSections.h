#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <vector>

// One first-order recursive section: y = b0*x + b1*x1 + a1*y1. The default passes its input through.
struct FirstOrderSection
{
    double b0 = 1.0;
    double b1 = 0.0;
    double a1 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    // The state the section would settle in for a constant input v.
    void setSteadyState (double v) noexcept
    {
        x1 = v;
        y1 = (b0 + b1) * v / (1.0 - a1);
    }

    void setCoefficients (double newB0, double newB1, double newA1) noexcept
    {
        b0 = newB0;
        b1 = newB1;
        a1 = newA1;
    }

    void copyCoefficients (const FirstOrderSection& other) noexcept { setCoefficients (other.b0, other.b1, other.a1); }

    // Bilinear one-pole low-pass for a cut-off in cycles per step; at 0.5 and above it passes
    // the input through. Every design is a weighted mean of input, last input and last output
    // (no weight negative), so the output never leaves the range of what it was given. Only the
    // coefficients change.
    void designOnePole (double cutoff) noexcept;
};

// Appends `count` pass-through sections (1, 0, 0, 0, 0).
void appendIdentitySections (std::vector<FirstOrderSection>& sections, std::size_t count);

// An analog second-order section (b2, b1, b0, a2, a1, a0) standing for
// (b2 s^2 + b1 s + b0) / (a2 s^2 + a1 s + a0).
using AnalogSection = std::array<double, 6>;

// Response of a cascade of analog sections at s = j*omega (rad/s); an empty cascade gives 1.
// Complex products and quotients recover infinities the C99 way (libstdc++ without fast-math).
std::complex<double> analogSectionsResponse (const AnalogSection* sections, std::size_t count, double omega) noexcept;
std::complex<double> analogSectionsResponse (const std::vector<AnalogSection>& sections, double omega) noexcept;
