/*
 * Tests the weighting curves at tabulated points, the mapping from a choice to a curve kind and
 * slope, and the analog and first-order section helpers. It also tests how SpectrumPostProcessor
 * builds a per-band weighting curve from setWeighting and adds it to band levels in renderCurve.
 * Post-processor tests first call setBandGrid and setTiming; renderCurve reads the current band
 * levels.
 */
#include "analysis/SpectrumPostProcessor.h"
#include "analysis/WeightingCurves.h"
#include "analysis/WeightingSections.h"

#include "PostProcessorFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// One expected reading: kind and slope choose the curve and frequency is where it is read.
// Formula-exact curves get tolerances near 1e-9; curves checked against two-decimal tables get
// 0.01.
struct CurvePoint
{
    const char* name;
    int kind;
    double slope;
    double frequency;
    double expectedDb;
    double tolerance;
};

TEST (Weighting, CurvesAtKnownPoints)
{
    // Slope rows change by the slope per octave about 1 kHz: 500 Hz is one octave down, so 4.5 dB
    // per octave reads -4.5 dB. For N at 40 Hz the expectation is 3 log2(0.04) + 8, about -5.93
    // dB. Kind 12 reads 0 dB even with slope 3, so its slope is ignored.
    const CurvePoint points[] = {
        { "slope 4.5 at 500 Hz", hvn::weightingSlope, 4.5, 500.0, -4.5, 1e-9 },
        { "slope 4.5 at 1 kHz", hvn::weightingSlope, 4.5, 1000.0, 0.0, 1e-9 },
        { "slope 4.5 at 2 kHz", hvn::weightingSlope, 4.5, 2000.0, 4.5, 1e-9 },
        { "A at 20 Hz", hvn::weightingA, 0, 20.0, -50.39, 0.01 },
        { "A at 1 kHz", hvn::weightingA, 0, 1000.0, 0.0, 1e-6 },
        { "B at 1 kHz", hvn::weightingB, 0, 1000.0, 0.0, 1e-6 },
        { "C at 1 kHz", hvn::weightingC, 0, 1000.0, 0.0, 1e-6 },
        { "D at 1 kHz", hvn::weightingD, 0, 1000.0, 0.0, 0.01 },
        { "468 at 1 kHz", hvn::weighting468, 0, 1000.0, -0.04, 0.01 },
        { "468 near its peak", hvn::weighting468, 0, 6250.0, 12.18, 0.01 },
        { "K at its high-pass corner", hvn::weightingK, 0, 38.03, -6.02, 0.01 },
        { "K high shelf limit", hvn::weightingK, 0, 100000.0, 4.0, 0.01 },
        { "Velocity at 10 Hz", hvn::weightingVelocity, 0, 10.0, -19.74, 0.01 },
        { "Velocity at 1 kHz", hvn::weightingVelocity, 0, 1000.0, 0.0, 1e-9 },
        { "Velocity at 20 kHz", hvn::weightingVelocity, 0, 20000.0, 19.62, 0.01 },
        { "Placement at 10 Hz", hvn::weightingPlacement, 0, 10.0, 20.26, 0.01 },
        { "Placement at 1 kHz", hvn::weightingPlacement, 0, 1000.0, 0.0, 1e-9 },
        { "Placement at 20 kHz", hvn::weightingPlacement, 0, 20000.0, -6.40, 0.01 },
        { "X at 1 kHz", hvn::weightingX, 0, 1000.0, 0.0, 1e-9 },
        { "X at 2 kHz", hvn::weightingX, 0, 2000.0, 3.0, 1e-9 },
        { "X at 4 kHz", hvn::weightingX, 0, 4000.0, 9.0, 1e-9 },
        { "N at 1 kHz", hvn::weightingN, 0, 1000.0, 0.0, 1e-9 },
        { "N at 40 Hz", hvn::weightingN, 0, 40.0, 3.0 * std::log2 (0.04) + 8.0, 1e-9 },
        { "N at 4 kHz", hvn::weightingN, 0, 4000.0, 6.0 + 3.0, 1e-9 },
        { "N at 12.5 kHz", hvn::weightingN, 0, 12500.0, 3.0 * std::log2 (12.5) + 18.0, 1e-9 },
        { "ISO 226 above 20 kHz follows C", hvn::weightingIso226, 0, 25000.0, cWeightingDb (25000.0), 1e-12 },
        { "kind 12 is flat", 12, 3.0, 5000.0, 0.0, 0.0 },
    };
    // The third argument is always 1000 Hz, the frequency where the slope curves read 0 dB.
    for (const auto& p : points)
        EXPECT_NEAR (hvn::weightingDb (p.kind, p.slope, 1000.0, p.frequency), p.expectedDb, p.tolerance) << p.name;
}

TEST (Weighting, ItuPeakSitsNearSixKilohertz)
{
    double best = -1e9, bestFrequency = 0.0;
    // Scanning in 5 Hz steps resolves the peak only to within a few hertz, which is why the
    // frequency tolerance is 50 Hz while the level tolerance is 0.01 dB.
    for (double f = 2000.0; f < 15000.0; f += 5.0)
    {
        const double v = hvn::weightingDb (hvn::weighting468, 0.0, 1000.0, f);
        if (v > best)
        {
            best = v;
            bestFrequency = f;
        }
    }
    EXPECT_NEAR (best, 12.18, 0.01);
    EXPECT_NEAR (bestFrequency, 6250.0, 50.0);
}

TEST (Weighting, Iso226MeetsItsNodesAndIsContinuous)
{
    // The nodes are third-octave frequencies from 20 Hz to 10 kHz. The 1 kHz node is -0.01381, not
    // 0, so the curve is checked as tabulated rather than normalised there.
    const double nodes[][2] = { { 20, -38.99 },    { 25, -34.23 },   { 31.5, -29.65 }, { 40, -25.34 },
                                { 50, -21.72 },    { 63, -18.36 },   { 80, -15.17 },   { 100, -12.48 },
                                { 125, -10.09 },   { 160, -7.817 },  { 200, -5.918 },  { 250, -4.309 },
                                { 315, -2.895 },   { 400, -1.68 },   { 500, -0.8651 }, { 630, -0.1753 },
                                { 800, 0.3292 },   { 1000, -0.01381 }, { 1250, -2.485 }, { 1600, -3.743 },
                                { 2000, -0.5885 }, { 2500, 2.114 },  { 3150, 2.923 },  { 4000, 1.686 },
                                { 5000, -1.62 },   { 6300, -6.81 },  { 8000, -11.41 }, { 10000, -11.74 } };
    for (const auto& node : nodes)
        EXPECT_NEAR (hvn::weightingDb (hvn::weightingIso226, 0, 1000, node[0]), node[1], 0.01) << node[0] << " Hz";

    // Reading a relative 1e-9 either side of each joint shows there is no step where the curve
    // changes pieces. The joints are its outer nodes and 20 kHz, above which it follows C
    // weighting.
    for (double joint : { 20.0, 10000.0, 20000.0 })
    {
        const double below = hvn::weightingDb (hvn::weightingIso226, 0, 1000, joint * (1.0 - 1e-9));
        const double above = hvn::weightingDb (hvn::weightingIso226, 0, 1000, joint * (1.0 + 1e-9));
        EXPECT_NEAR (below, above, 1e-6) << joint << " Hz";
    }
}

TEST (Weighting, ChoicesMapToKindAndSlope)
{
    struct Row
    {
        int choice, kind;
        double slope;
    };
    // Choices 1 to 16 are slopes from 1.5 to 9.0 dB per octave in 0.5 steps, so choice 5 gives
    // 3.5. Choices 17 to 27 are the named curves, and 28 and -1 fall back to flat. The second
    // group repeats 17 to 27 with the named constants, so each constant must equal the plain kind
    // above, for example weightingA is 7.
    const Row rows[] = { { 0, 0, 0.0 },   { 1, 0, 1.5 },  { 16, 0, 9.0 }, { 17, 5, 0.0 }, { 19, 7, 0.0 },
                         { 23, 11, 0.0 }, { 24, 2, 0.0 }, { 25, 1, 0.0 }, { 26, 4, 0.0 }, { 27, 3, 0.0 },
                         { 28, 0, 0.0 },  { -1, 0, 0.0 },
                         // every named curve: X, N, A, B, C, D, 468, ISO 226, K, Placement, Velocity
                         { 17, hvn::weightingX, 0.0 }, { 18, hvn::weightingN, 0.0 }, { 19, hvn::weightingA, 0.0 },
                         { 20, hvn::weightingB, 0.0 }, { 21, hvn::weightingC, 0.0 }, { 22, hvn::weightingD, 0.0 },
                         { 23, hvn::weighting468, 0.0 }, { 24, hvn::weightingIso226, 0.0 }, { 25, hvn::weightingK, 0.0 },
                         { 26, hvn::weightingPlacement, 0.0 }, { 27, hvn::weightingVelocity, 0.0 } };
    for (const auto& row : rows)
    {
        const auto w = hvn::weightingForChoice (row.choice);
        EXPECT_EQ (w.kind, row.kind) << row.choice;
        EXPECT_EQ (w.slope, row.slope) << row.choice;
    }
}

TEST (AnalogSections, CascadeResponse)
{
    // An empty cascade is a product of no sections, so it gives 1 at any frequency.
    EXPECT_EQ (analogSectionsResponse ({}, 123.0), std::complex<double> (1.0, 0.0));

    // A peaking prototype of the tone filter: +6 dB at its centre, unity far away.
    const double w0 = 2.0 * 3.141592653589793 * 1000.0, q = 2.0;
    // The first three numbers are the s², s and 1 coefficients of the numerator, the last three of
    // the denominator. At s = j w0 the numerator is 2j/q and the denominator is j/q, giving the
    // gain of 2.
    const std::vector<AnalogSection> peak { { 1.0 / (w0 * w0), 2.0 / (q * w0), 1.0, 1.0 / (w0 * w0), 1.0 / (q * w0), 1.0 } };
    EXPECT_NEAR (std::abs (analogSectionsResponse (peak, w0)), 2.0, 1e-12);
    EXPECT_NEAR (std::abs (analogSectionsResponse (peak, 0.0)), 1.0, 1e-12);
    // Far above w0 the s² terms dominate and both equal 1/w0², so the gain tends to 1, with a
    // small residual.
    EXPECT_NEAR (std::abs (analogSectionsResponse (peak, 1e9)), 1.0, 1e-6);

    // Two sections multiply.
    const std::vector<AnalogSection> twice { peak[0], peak[0] };
    // Magnitudes of cascaded sections multiply: 2 × 2 = 4 at the centre.
    EXPECT_NEAR (std::abs (analogSectionsResponse (twice, w0)), 4.0, 1e-12);

    // A pole exactly on the axis gives an infinite response, not NaN.
    const std::vector<AnalogSection> pole { { 0.0, 0.0, 1.0, 1.0, 0.0, w0 * w0 } };
    // Numerator 1 over s² + w0² has a denominator of exactly zero at s = j w0.
    const auto h = analogSectionsResponse (pole, w0);
    EXPECT_TRUE (std::isinf (std::abs (h)));
}

TEST (FirstOrderSections, IdentityAndSteadyState)
{
    std::vector<FirstOrderSection> sections;
    appendIdentitySections (sections, 3);
    ASSERT_EQ (sections.size(), 3u);
    // The appended sections pass their input through unchanged.
    EXPECT_EQ (sections[2].process (0.7), 0.7);

    FirstOrderSection lowPass;
    lowPass.designOnePole (0.01);
    // Priming the state with -210 lets a constant input of -210 pass at once instead of rising
    // from zero.
    lowPass.setSteadyState (-210.0);
    EXPECT_NEAR (lowPass.process (-210.0), -210.0, 1e-9);

    // At 0.5 the design reduces to pass-through coefficients.
    lowPass.designOnePole (0.5);
    EXPECT_EQ (lowPass.b0, 1.0);
    EXPECT_EQ (lowPass.b1, 0.0);
    EXPECT_EQ (lowPass.a1, 0.0);
}

TEST (Weighting, PostProcessorCurveFollowsChoice)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    p.setTiming (true, 0, 100.0);
    // Three flat frames give every band a level before any curve is rendered.
    for (int i = 0; i < 3; ++i)
    {
        p.pushFrame (postframes::flatFrame (1.0));
        p.tick();
    }
    // The nearest band centre is not exactly 2 kHz, so expectations are computed from centre.
    const auto at2k = postframes::bandNearest (p.bandCentres, 2000.0);
    const double centre = p.bandCentres[at2k];

    std::vector<double> curve;
    // show returns the band's rendered value. With choice 0 expected at 0 dB, the flat frame reads
    // 0 dB there and each value is the weighting alone.
    const auto show = [&] (int choice) {
        const auto w = hvn::weightingForChoice (choice);
        p.setWeighting (w.kind, w.slope);
        p.renderCurve (curve);
        return curve[at2k];
    };

    EXPECT_NEAR (show (0), 0.0, 1e-6);
    EXPECT_FALSE (p.weightingOn);
    EXPECT_NEAR (show (5), 3.5 * std::log2 (centre / 1000.0), 1e-6); // 3.5 dB per octave about 1 kHz
    EXPECT_TRUE (p.weightingOn);
    EXPECT_NEAR (show (0), 0.0, 1e-6); // the stale slope curve is not applied
    EXPECT_FALSE (p.weightingOn);
    EXPECT_NEAR (show (19), hvn::weightingDb (hvn::weightingA, 0, 1000, centre), 1e-6);

    // Kind 12 has a zero curve but still turns weighting on. Only kind 0 with slope 0 was seen to
    // turn it off.
    p.setWeighting (12, 0.0);
    p.renderCurve (curve);
    EXPECT_TRUE (p.weightingOn);
    EXPECT_NEAR (curve[at2k], 0.0, 1e-6);

    // The curve is kept per band and rebuilt with the grid.
    p.setWeighting (hvn::weightingA, 0.0);
    // Changing the grid after setWeighting must resize and refill the stored curve. Every 37th
    // band is compared exactly against weightingDb at that band's centre.
    p.setBandGrid (5.0, 48000.0);
    ASSERT_EQ (p.weightingCurve.size(), p.numBands());
    for (std::size_t i = 0; i < p.numBands(); i += 37)
        EXPECT_DOUBLE_EQ (p.weightingCurve[i], hvn::weightingDb (hvn::weightingA, 0, 1000, p.bandCentres[i]));
}

TEST (Weighting, FloorIsNeverRaisedByTheCurve)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    p.setTiming (true, 0, 100.0);
    const auto band = postframes::bandNearest (p.bandCentres, 3000.0);
    std::vector<double> curve;

    struct Row
    {
        int choice;
        double level, expected;
    };
    // shelf is the A-weighting value at the band nearest 3 kHz, the amount added to a level above
    // the floor.
    const double shelf = hvn::weightingDb (hvn::weightingA, 0, 1000, p.bandCentres[band]);
    const Row rows[] = {
        { 0, -230.0, -230.0 },            // live Peak levels are shown as they are
        { 19, -230.0, -210.0 },           // below the floor: the floor, never floor plus curve
        { 19, -210.0, -210.0 },
        { 19, -20.0, -20.0 + shelf },
    };
    for (const auto& row : rows)
    {
        const auto w = hvn::weightingForChoice (row.choice);
        p.setWeighting (w.kind, w.slope);
        // Writing the level section's y1 sets the band level directly, without pushing frames.
        p.levelSections[band].y1 = row.level;
        p.renderCurve (curve);
        EXPECT_NEAR (curve[band], row.expected, 1e-9) << row.choice << " " << row.level;
    }
}

} // namespace
