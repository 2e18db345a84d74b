/*
 * Evaluates frequency-weighting curves in dB at a frequency in Hz. A, B, C, D and ITU-468 come
 * from closed-form magnitude formulas, and K from two analog sections. The groove curves are
 * polynomial ratios normalised at 1 kHz, X and N are piecewise lines in log frequency, and the
 * equal-loudness contour is a cubic Hermite spline over log frequency. weightingDb dispatches a
 * kind to one of these, and weightingForChoice maps a parameter choice to a kind and slope. Above
 * 10 kHz the contour hands over to cWeightingDb.
 */
#include "analysis/WeightingCurves.h"

#include "analysis/WeightingSections.h"

#include <cmath>
#include <complex>

namespace
{

constexpr double dbPerNeper = 8.685889638065035; // 20 / ln 10
constexpr double ln2 = 0.6931471805599453;
constexpr double levelFloorDb = -210.0;
// grooveDb reports levelFloorDb for powers below this, and 10*log10(1e-21) is exactly -210 dB.
constexpr double powerFloor = 1e-21;

// Equal-loudness contour nodes (Hz, dB); the last node only shapes the slope at 10 kHz.
constexpr int isoNodeCount = 29;
// Node frequencies must stay ascending, because the interval scan in iso226Db assumes it.
constexpr double isoFrequencies[isoNodeCount] = { 20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
                                                  630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000,
                                                  10000, 12500 };
constexpr double isoLevels[isoNodeCount] = { -38.99, -34.23, -29.65, -25.34, -21.72, -18.36, -15.17, -12.48,
                                             -10.09, -7.817, -5.918, -4.309, -2.895, -1.68,  -0.8651, -0.1753,
                                             0.3292, -0.01381, -2.485, -3.743, -0.5885, 2.114, 2.923, 1.686,
                                             -1.62,  -6.81,  -11.41, -11.74, -5.408 };
constexpr double isoFirstSlope = 21.331559760368883;

constexpr int nNodeCount = 26;
constexpr double nFrequencies[nNodeCount] = { 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
                                              800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000,
                                              10000, 12500 };
constexpr double nLevels[nNodeCount] = { -8, -6, -3, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,  0,  0,  0,  0, -1, -2, -3, -5, -8, -11, -14, -18 };

struct IsoTable
{
    // x holds the natural log of each node frequency; slope holds spline tangents in dB per unit
    // of ln f.
    double x[isoNodeCount];
    double slope[isoNodeCount];

    IsoTable()
    {
        for (int k = 0; k < isoNodeCount; ++k)
            x[k] = std::log (isoFrequencies[k]);
        slope[0] = isoFirstSlope;
        // Interior tangents are central differences over both neighbours, so the 12.5 kHz node
        // only enters through slope[27]; slope[28] is never read by iso226Db.
        for (int k = 1; k <= 27; ++k)
            slope[k] = (isoLevels[k + 1] - isoLevels[k - 1]) / (x[k + 1] - x[k - 1]);
        slope[28] = 0.0;
    }
};

const IsoTable& isoTable()
{
    // Built once on first call; C++ makes this local static initialisation thread-safe.
    static const IsoTable table;
    return table;
}

// Cubic on [0, h] with h2 = h*h: it returns y0 at t = 0 and y1 at t = h, with end tangents m0 and
// m1.
double hermite (double t, double h, double h2, double y0, double y1, double m0, double m1)
{
    const double delta = y1 - y0;
    return y0 + m0 * t + (3.0 * delta - (2.0 * m0 + m1) * h) * t * t / h2 + (m0 + m1 - 2.0 * delta / h) * t * t * t / h2;
}

double iso226Db (double f)
{
    const auto& table = isoTable();
    const double lf = std::log (f);
    // Below 20 Hz the level is a straight line in ln f through the first node, e.g. 10 Hz gives
    // -38.99 + 21.33*ln 0.5 ≈ -53.78 dB.
    if (f < 20.0)
        return (lf - table.x[0]) * isoFirstSlope - 38.99;
    if (f < 10000.0)
    {
        int k = 0;
        // Linear scan for the bracketing node pair, e.g. 1100 Hz stops at k = 17 (1000 to 1250
        // Hz).
        while (k < 26 && ! (isoFrequencies[k] <= f && f <= isoFrequencies[k + 1]))
            ++k;
        const double h = table.x[k + 1] - table.x[k];
        return hermite (lf - table.x[k], h, h * h, isoLevels[k], isoLevels[k + 1], table.slope[k], table.slope[k + 1]);
    }
    if (f < 20000.0)
    {
        // From 10 to 20 kHz the spline spans one octave (h = ln 2, h2 = (ln 2)^2) and ends on the
        // C-weighting value at 20 kHz. Its end tangent is a forward difference of C weighting over
        // a step of 1e-6 in ln f.
        const double c20k = cWeightingDb (20000.0);
        const double cSlope = (cWeightingDb (20000.02000000997) - c20k) / 1e-6;
        return hermite (lf - table.x[27], 0.6931471805599436, 0.48045301391819906, -11.74, c20k, table.slope[27], cSlope);
    }
    // From 20 kHz up the contour is C weighting itself, continuous with the spline's end value.
    return cWeightingDb (f);
}

double kWeightingDb (double f)
{
    // The second section tends to 1 at DC and to g*g (+4 dB) at high frequencies, with g =
    // 10^(2/20).
    static const std::array<AnalogSection, 2> sections = [] {
        const double g = std::pow (10.0, 2.0 / 20.0);
        const double w0 = 9449.433619737723;
        const double w0Squared = 89291795.73382957;
        const double q = 0.7071067811865476;
        const double sq = std::sqrt (g) / q;
        return std::array<AnalogSection, 2> { AnalogSection { 1.7512833316301753e-05, 0.0, 0.0, 1.7512833316301753e-05,
                                                              0.00836966745248621, 1.0 },
                                              AnalogSection { g * g / w0Squared, g * sq / w0, g, 1.0 / w0Squared, sq / w0, g } };
    }();
    const auto h = analogSectionsResponse (sections.data(), sections.size(), 2.0 * 3.141592653589793 * f);
    return 20.0 * std::log10 (std::abs (h));
}

// Velocity (placement == false) and placement curves of the groove time constants.
double grooveDb (double f, bool placement)
{
    // Both curves share the numerator. The placement denominator is the velocity one times s, so
    // placement falls a further 6 dB per octave.
    const auto response = [placement] (double omega) {
        const std::complex<double> s (0.0, omega);
        const std::complex<double> p = 2.385e-7 * s * s + 0.003255 * s + 1.0;
        const std::complex<double> q = placement ? 318e-6 * s * s + s : 318e-6 * s + 1.0;
        return p / q;
    };
    // Dividing by the magnitude at 2*pi*1000 rad/s puts both curves at 0 dB at 1 kHz.
    const double reference = std::abs (response (6283.185307179586));
    const double magnitude = std::abs (response (2.0 * 3.141592653589793 * f)) / reference;
    const double power = magnitude * magnitude;
    if (power < powerFloor)
        return levelFloorDb;
    return 10.0 * std::log10 (power);
}

double xCurveDb (double f)
{
    // k*ln 2 = 3 dB, so the curve rises 3 dB/octave from 1 kHz, 6 above 2 kHz and 9 above 10 kHz,
    // and is flat below 63 Hz. For example, 4 kHz gives 6 + 3 = 9 dB.
    constexpr double k = 4.328085122666891;
    const double l = std::log (f);
    double v = k * (l - std::log (1000.0));
    if (l > std::log (2000.0))
        v += k * (l - std::log (2000.0));
    if (l > std::log (10000.0))
        v += k * (l - std::log (10000.0));
    if (l < std::log (63.0))
        v -= k * (l - std::log (63.0));
    return v;
}

double nCurveDb (double f)
{
    const double l = std::log (f);
    int k = 0;
    // The search starts at index 24 so that k + 1 stays in the table. Below 40 Hz k stays 0 and
    // the line extends from the first pair; from 10 kHz up it extends from the last pair.
    for (int i = 24; i >= 0; --i)
    {
        if (l >= std::log (nFrequencies[i]))
        {
            k = i;
            break;
        }
    }
    const double x0 = std::log (nFrequencies[k]);
    const double x1 = std::log (nFrequencies[k + 1]);
    const double table = nLevels[k] + (nLevels[k + 1] - nLevels[k]) * (l - x0) / (x1 - x0);
    // This is 3 dB per octave about 1 kHz minus the interpolated table, e.g. 2 kHz gives 3 - 0 = 3
    // dB.
    return 3.0 * (l - std::log (1000.0)) / ln2 - table;
}

double aWeightingDb (double f)
{
    const double ff = f * f;
    // dbPerNeper*ln r equals 20*log10 r, the same conversion the B, C and D formulas use.
    const double r = 148693636.0 * ff * ff
                     / ((ff + 424.36) * std::sqrt ((ff + 11599.29) * (ff + 544496.41)) * (ff + 148693636.0));
    return dbPerNeper * std::log (r) + 1.9998584723051205;
}

double bWeightingDb (double f)
{
    const double ff = f * f;
    const double r = 148693636.0 * ff * f / ((ff + 424.36) * std::sqrt (ff + 25122.25) * (ff + 148693636.0));
    return dbPerNeper * std::log (r) + dbPerNeper * 0.019532930730978483;
}

double dWeightingDb (double f)
{
    const double ff = f * f;
    const double h = ((1037918.48 - ff) * (1037918.48 - ff) + 1080768.16 * ff)
                     / ((9837328.0 - ff) * (9837328.0 - ff) + 11723776.0 * ff);
    const double r = (f / 6.8966888496476e-5) * std::sqrt (h / ((ff + 79919.29) * (ff + 1345600.0)));
    return dbPerNeper * std::log (r);
}

double itu468Db (double f)
{
    const double f2 = f * f;
    const double f3 = f2 * f;
    const double f4 = f2 * f2;
    // h1 (even powers) and h2 (odd powers) are the real and imaginary parts of the denominator, so
    // the magnitude is divided by their root-sum-square.
    const double h1 = -4.737338981378384e-24 * f4 * f2 + 2.043828333606125e-15 * f4 - 1.363894795463638e-07 * f2 + 1.0;
    const double h2 = 1.306612257412824e-19 * f4 * f - 2.118150887518656e-11 * f3 + 5.559488023498642e-4 * f;
    const double r = 1.246332637532143e-4 * f / std::sqrt (h1 * h1 + h2 * h2);
    return 18.2 + dbPerNeper * std::log (r);
}

} // namespace

double cWeightingDb (double frequency)
{
    const double ff = frequency * frequency;
    const double r = 148693636.0 * ff / ((ff + 148693636.0) * (ff + 424.36));
    return dbPerNeper * std::log (r) + dbPerNeper * 0.007126993845399979;
}

namespace hvn
{

double weightingDb (int kind, double slope, double referenceFrequency, double f)
{
    switch (kind)
    {
        // The log ratio over ln 2 counts octaves: slope 3, reference 1000 Hz and f = 4000 Hz give
        // +6 dB.
        case weightingSlope: return (std::log (f) - std::log (referenceFrequency)) * slope / ln2;
        case weightingK: return kWeightingDb (f);
        case weightingIso226: return iso226Db (f);
        case weightingVelocity: return grooveDb (f, false);
        case weightingPlacement: return grooveDb (f, true);
        case weightingX: return xCurveDb (f);
        case weightingN: return nCurveDb (f);
        case weightingA: return aWeightingDb (f);
        case weightingB: return bWeightingDb (f);
        case weightingC: return cWeightingDb (f);
        case weightingD: return dWeightingDb (f);
        case weighting468: return itu468Db (f);
        default: return 0.0;
    }
}

WeightingChoice weightingForChoice (int choice)
{
    // Kinds listed in the order of choices 17 through 27.
    static constexpr int kinds[] = { weightingX, weightingN,   weightingA,        weightingB, weightingC,
                                     weightingD, weighting468, weightingIso226,   weightingK, weightingPlacement,
                                     weightingVelocity };
    // Choices 1 to 16 give 1.5 to 9 dB per octave in 0.5 steps, e.g. choice 4 gives 3.0. The
    // reference frequency is left to the caller.
    if (choice >= 1 && choice <= 16)
        return { weightingSlope, 0.5 * choice + 1.0 };
    if (choice >= 17 && choice <= 27)
        return { kinds[choice - 17], 0.0 };
    // The default is kind 0 with slope 0, which weightingDb evaluates as a flat 0 dB.
    return {};
}

} // namespace hvn
