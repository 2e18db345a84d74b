#include "analysis/SpectrumPostProcessor.h"

#include "PostProcessorFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace
{

using postframes::Bin;
using postframes::makeFrame;

TEST (PostProcessorGrid, BandCountsAndShape)
{
    struct Row
    {
        double binWidth;
        std::size_t bands;
        double firstCentre;
        std::size_t dcRing;
    };
    const Row rows[] = {
        { 10.0, 492, 10.0, 20 },
        { 5.0, 571, 5.0, 10 },
        { 2.5, 649, 5.0, 5 }, // 2.5 Hz is below 4 Hz and is skipped
        { 0.0, 1024, 4.0, 1 }, // no bin width yet: the pure logarithmic grid
        { 0.1, 979, 4.0, 1 }, // the DC ring never has length 0
    };
    for (const auto& row : rows)
    {
        SpectrumPostProcessor p;
        p.setBandGrid (row.binWidth, 48000.0);
        ASSERT_EQ (p.numBands(), row.bands) << row.binWidth;
        EXPECT_DOUBLE_EQ (p.bandCentres.front(), row.firstCentre) << row.binWidth;
        EXPECT_NEAR (p.bandCentres.back(), 31200.0, 1e-6) << row.binWidth;
        EXPECT_EQ (p.dcRing.size(), row.dcRing) << row.binWidth;
        EXPECT_DOUBLE_EQ (p.dcReciprocal, 1.0 / static_cast<double> (row.dcRing));

        EXPECT_EQ (p.bandEdges.size(), row.bands);
        EXPECT_EQ (p.bandLogWidths.size(), row.bands);
        EXPECT_EQ (p.bandPowers.size(), row.bands);
        EXPECT_EQ (p.levelSections.size(), row.bands);
        EXPECT_EQ (p.powerSections.size(), row.bands);
        for (std::size_t i = 0; i < row.bands; ++i)
        {
            EXPECT_LT (p.bandEdges[i].first, p.bandCentres[i]);
            EXPECT_GT (p.bandEdges[i].second, p.bandCentres[i]);
            EXPECT_GT (p.bandLogWidths[i], 0.0);
            EXPECT_EQ (p.bandLevels[i], -210.0);
            if (i > 0)
            {
                ASSERT_EQ (p.bandEdges[i].first, p.bandEdges[i - 1].second) << i;
            }
        }
    }
}

TEST (PostProcessorGrid, LinearPartFollowsTheBins)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    // Bins are sparser than the log grid up to where ln(1 + 1/k) drops to ln(7800)/1024.
    std::size_t linear = 0;
    while (linear < p.numBands() && std::abs (p.bandCentres[linear] - 10.0 * static_cast<double> (linear + 1)) < 1e-9)
        ++linear;
    EXPECT_EQ (linear, 113u);
    EXPECT_GT (std::log (1.0 + 1.0 / 113.0), std::log (7800.0) / 1024.0);
    EXPECT_LE (std::log (1.0 + 1.0 / 114.0), std::log (7800.0) / 1024.0);
    EXPECT_GT (p.bandCentres[linear], p.bandCentres[linear - 1]);
}

TEST (PostProcessorGrid, NoSampleRateGivesNoBands)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 0.0);
    EXPECT_EQ (p.numBands(), 0u);
    std::vector<double> curve { 1.0 };
    p.pushFrame (postframes::flatFrame (1.0));
    p.tick();
    p.renderCurve (curve);
    EXPECT_TRUE (curve.empty());
}

TEST (PostProcessorGrid, AuditoryWidths)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    EXPECT_TRUE (p.auditoryWidthsStale);
    p.setSmoothing (5);
    EXPECT_FALSE (p.auditoryWidthsStale);
    ASSERT_EQ (p.auditoryWidths.size(), p.numBands());

    const auto width = [&] (double f) { return p.auditoryWidths[postframes::bandNearest (p.bandCentres, f)]; };
    EXPECT_NEAR (width (1000.0), 0.1246, 1e-4);
    EXPECT_DOUBLE_EQ (width (50.0), std::log (1.0 + 35.5 / 100.0));
    EXPECT_DOUBLE_EQ (width (20000.0), std::log (1.0 + 1104.7 / 10000.0));

    // A new grid makes them stale, and recomputes them at once under auditory smoothing.
    p.setBandGrid (5.0, 48000.0);
    EXPECT_FALSE (p.auditoryWidthsStale);
    EXPECT_EQ (p.auditoryWidths.size(), p.numBands());
}

TEST (PostProcessorFrame, DecodesAndDcSource)
{
    // One bin at 0 Hz and one at 100 Hz; L = 3 + 4j, R = 1 at 100 Hz.
    const Bin dcBin { 0.25, 0.0, 0.25, 0.0 };
    const Bin loud { 3.0, 4.0, 1.0, 0.0 };
    const Bin dcEntry { 0.6, 0.0, 0.2, 0.0 };

    struct Row
    {
        const char* name;
        int decode;
        bool peak;
        double power, dc;
    };
    const Row rows[] = {
        { "average, Peak: louder channel", 0, true, 25.0, 0.4 },
        { "average, RMS: mean power", 0, false, 13.0, 0.4 },
        { "left", 1, false, 25.0, 0.6 },
        { "right", 2, false, 1.0, 0.2 },
        { "sum", 3, false, 8.0, 0.4 },
        { "difference", 4, false, 5.0, 0.2 },
    };
    for (const auto& row : rows)
    {
        SpectrumPostProcessor p;
        p.setBandGrid (10.0, 48000.0);
        p.setTiming (row.peak, 0, 100.0);
        p.setDecode (row.decode);

        p.pushFrame (makeFrame ({ 0.0, 100.0 }, { dcBin, loud }, dcEntry));
        ASSERT_EQ (p.binPowers.size(), 2u) << row.name;
        EXPECT_DOUBLE_EQ (p.binPowers[1], row.power) << row.name;
        EXPECT_DOUBLE_EQ (p.dcTotal, row.dc) << row.name;
        EXPECT_EQ (p.dcFrameCount, 1u);

        // Without a DC entry the transform's 0 Hz bin is the DC source.
        p.reset();
        p.pushFrame (makeFrame ({ 0.0, 100.0 }, { dcBin, loud }));
        EXPECT_EQ (p.binPowers.size(), 2u) << row.name;
        EXPECT_DOUBLE_EQ (p.dcTotal, row.decode == 4 ? 0.0 : 0.25) << row.name;
    }

    // No 0 Hz frequency at all: no DC source.
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    p.pushFrame (makeFrame ({ 50.0, 100.0 }, { loud, loud }));
    EXPECT_EQ (p.dcFrameCount, 0u);

    // A frame holding only the marker and the DC entry has no bins.
    p.pushFrame (makeFrame ({}, {}, dcEntry));
    EXPECT_EQ (p.binPowers.size(), 0u);
    EXPECT_EQ (p.dcFrameCount, 1u);

    // Short or empty frames are taken without reading past their end.
    p.pushFrame (std::vector<double> {});
    p.pushFrame (std::vector<double> { 0.0, 1.0, 2.0 });
}

TEST (PostProcessorResample, BandsAgainstBins)
{
    SpectrumPostProcessor p;
    p.setBandGrid (0.0, 48000.0);

    // A flat spectrum from 100 Hz: bands below the first bin read 0, bands inside read the value.
    std::vector<double> x, v;
    for (double f = 100.0; f <= 20000.0; f += 100.0)
    {
        x.push_back (f);
        v.push_back (2.0);
    }
    for (bool mean : { true, false })
    {
        p.resampleToBands (x, v, mean);
        for (std::size_t i = 0; i < p.numBands(); ++i)
        {
            const auto [lo, hi] = p.bandEdges[i];
            const double expected = hi <= 100.0 || lo > 20000.0 ? 0.0 : 2.0;
            if (hi <= 100.0 || (lo > 100.0 && hi < 20000.0) || lo > 20000.0)
            {
                ASSERT_NEAR (p.bandPowers[i], expected, 1e-12) << i << " " << mean;
            }
        }
    }

    // Bands narrower than the bin spacing: the interpolated value (max) or the interpolated mean.
    const std::vector<double> coarseX { 0.0, 1000.0, 2000.0 }, coarseV { 0.0, 1.0, 3.0 };
    const auto band = postframes::bandNearest (p.bandCentres, 1500.0);
    const auto [lo, hi] = p.bandEdges[band];
    const auto line = [] (double f) { return 1.0 + (f - 1000.0) / 500.0; };
    p.resampleToBands (coarseX, coarseV, false);
    EXPECT_NEAR (p.bandPowers[band], line (p.bandCentres[band]), 1e-12);
    p.resampleToBands (coarseX, coarseV, true);
    EXPECT_NEAR (p.bandPowers[band], 0.5 * (line (lo) + line (hi)), 1e-12);

    // Mean over a band holding several bins is the trapezoid integral of the bin values.
    std::vector<double> rampX, rampV;
    for (int k = 0; k <= 2400; ++k)
    {
        rampX.push_back (10.0 * k);
        rampV.push_back (10.0 * k);
    }
    p.resampleToBands (rampX, rampV, true);
    const auto wide = postframes::bandNearest (p.bandCentres, 10000.0);
    const auto [wlo, whi] = p.bandEdges[wide];
    EXPECT_NEAR (p.bandPowers[wide], 0.5 * (wlo + whi), 1e-9);
    p.resampleToBands (rampX, rampV, false);
    EXPECT_NEAR (p.bandPowers[wide], 10.0 * std::floor (whi / 10.0), 1e-9);
}

TEST (PostProcessorResample, CopiesValuesAtTheBandCentres)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    std::vector<double> values (p.numBands());
    std::iota (values.begin(), values.end(), 1.0);
    values.resize (300);
    const std::vector<double> frequencies (p.bandCentres.begin(), p.bandCentres.begin() + 300);
    p.resampleToBands (frequencies, values, true);
    EXPECT_EQ (p.bandPowers[299], 300.0);
    EXPECT_EQ (p.bandPowers[300], 0.0);
}

TEST (PostProcessorResample, UnequalLengthsUseTheCommonPart)
{
    SpectrumPostProcessor a, b;
    a.setBandGrid (10.0, 48000.0);
    b.setBandGrid (10.0, 48000.0);
    std::vector<double> x, v;
    for (int k = 0; k < 1000; ++k)
    {
        x.push_back (10.0 * k);
        v.push_back (1.0 + k % 7);
    }
    const std::vector<double> shortV (v.begin(), v.begin() + 400);
    const std::vector<double> shortX (x.begin(), x.begin() + 400);
    a.resampleToBands (x, shortV, true);
    b.resampleToBands (shortX, shortV, true);
    EXPECT_EQ (a.bandPowers, b.bandPowers);
    a.resampleToBands (shortX, v, false);
    b.resampleToBands (shortX, shortV, false);
    EXPECT_EQ (a.bandPowers, b.bandPowers);
}

PlotDataRecord makeRecord (std::size_t frequencies, std::size_t values)
{
    PlotDataRecord r;
    for (std::size_t k = 0; k < frequencies; ++k)
        r.vectors[0].push_back (10.0 * static_cast<double> (k));
    for (int d = 0; d < 5; ++d)
    {
        r.vectors[static_cast<std::size_t> (PlotDataRecord::peakVector (d))].assign (values, 100.0 * (d + 1));
        r.vectors[static_cast<std::size_t> (PlotDataRecord::meanVector (d))].assign (values, 10.0 * (d + 1));
    }
    return r;
}

TEST (PostProcessorReference, ShownAsAverageOrHold)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    p.setTiming (false, 1, 100.0);
    const auto band = postframes::bandNearest (p.bandCentres, 1000.0);
    std::vector<double> curve;

    p.loadReferenceData (makeRecord (2401, 2401));
    EXPECT_TRUE (p.referenceDataShown);
    EXPECT_EQ (p.sumCount, 1u);
    p.tick();
    p.reset(); // ignored while a reference is shown
    p.renderCurve (curve);
    EXPECT_NEAR (curve[band], 10.0, 1e-9); // mean vector of decode 0: 10 -> 10 dB

    struct Row
    {
        bool peak;
        int decode;
        double expectedDb;
    };
    const Row rows[] = {
        { true, 0, 20.0 },          // peak vector 1: 100
        { true, 2, 10.0 * std::log10 (300.0) },
        { false, 4, 10.0 * std::log10 (50.0) },
        { false, 9, 10.0 * std::log10 (50.0) }, // a decode beyond the five reads the last one
        { true, -3, 20.0 },
    };
    for (const auto& row : rows)
    {
        p.setTiming (row.peak, 1, 100.0);
        p.setDecode (row.decode); // resamples at once, without waiting for a frame
        p.renderCurve (curve);
        EXPECT_NEAR (curve[band], row.expectedDb, 1e-9) << row.peak << " " << row.decode;
    }

    // The next live frame ends it.
    p.setDecode (0);
    p.pushFrame (postframes::flatFrame (1.0));
    EXPECT_FALSE (p.referenceDataShown);
}

TEST (PostProcessorReference, RecordWithRaggedVectors)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    std::vector<double> curve;

    // Values shorter than the frequencies, and the reverse: only the common length is used.
    auto ragged = makeRecord (2401, 50);
    p.loadReferenceData (ragged);
    p.renderCurve (curve);
    EXPECT_EQ (curve.size(), p.numBands());
    EXPECT_NEAR (curve[postframes::bandNearest (p.bandCentres, 200.0)], 10.0, 1e-9);
    EXPECT_EQ (curve[postframes::bandNearest (p.bandCentres, 5000.0)], -210.0);

    p.loadReferenceData (makeRecord (30, 2401));
    p.renderCurve (curve);
    EXPECT_EQ (curve[postframes::bandNearest (p.bandCentres, 5000.0)], -210.0);

    // An empty record shows silence, not the last live data.
    p.pushFrame (postframes::flatFrame (1.0));
    p.loadReferenceData (PlotDataRecord {});
    p.renderCurve (curve);
    for (double v : curve)
        ASSERT_EQ (v, -210.0);

    // The editor's four-argument form resamples one of the record's vectors.
    const auto record = makeRecord (2401, 2401);
    SpectrumPostProcessor::resampleToBands (p, record, record.vectors[3], false);
    EXPECT_EQ (p.bandPowers[postframes::bandNearest (p.bandCentres, 1000.0)], 300.0);
}

TEST (PostProcessorSmoothing, SpikeStaysCentred)
{
    SpectrumPostProcessor p;
    p.setBandGrid (0.0, 48000.0);
    for (int kind : { 1, 2, 3 })
    {
        p.setSmoothing (kind);
        std::vector<double> powers (p.numBands(), 0.0);
        const std::size_t centre = 600;
        powers[centre] = 1.0;
        p.smoothBands (powers);
        EXPECT_EQ (std::max_element (powers.begin(), powers.end()) - powers.begin(), static_cast<long> (centre)) << kind;
        EXPECT_LT (powers[centre], 1.0) << kind;
        for (std::size_t k = 1; k < 40; ++k)
            ASSERT_NEAR (powers[centre - k], powers[centre + k], 1e-12) << kind << " " << k;
    }
}

TEST (PostProcessorSmoothing, EachChoiceSpreadsAToneOverItsOwnWidth)
{
    // A forward and a backward running mean over the width make a triangle whose half-power
    // points are one width apart, in natural-log frequency.
    const double tone = 500.0;
    struct Row
    {
        int kind;
        const char* name;
        double width;
    };
    const Row rows[] = {
        { 1, "1 oct", std::log (2.0) },
        { 2, "1/3 oct", std::log (2.0) / 3 },
        { 3, "1/6 oct", std::log (2.0) / 6 },
        { 4, "1/12 oct", std::log (2.0) / 12 },
        { 5, "auditory", std::log (1.0 + (24.7 + 0.108 * tone) / tone) }, // one ERB at 500 Hz
    };

    // 2.5 Hz bins: the bands are logarithmic from 285 Hz up.
    std::vector<double> frequencies (9601);
    std::vector<Bin> bins (frequencies.size(), Bin { 0.0, 0.0, 0.0, 0.0 });
    for (std::size_t k = 0; k < frequencies.size(); ++k)
        frequencies[k] = 2.5 * static_cast<double> (k);
    bins[static_cast<std::size_t> (tone / 2.5)] = Bin { 1.0, 0.0, 1.0, 0.0 };
    const auto frame = makeFrame (frequencies, bins);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SpectrumPostProcessor p;
        p.setBandGrid (2.5, 48000.0);
        p.setTiming (false, 4, 30.0);
        p.setSmoothing (row.kind);
        p.pushFrame (frame);
        std::vector<double> curve;
        p.renderCurve (curve);
        ASSERT_EQ (curve.size(), p.numBands());

        const auto peak = static_cast<std::size_t> (std::max_element (curve.begin(), curve.end()) - curve.begin());
        EXPECT_NEAR (p.bandCentres[peak], tone, 0.02 * tone);
        const double half = curve[peak] - 10.0 * std::log10 (2.0);
        // Where the curve crosses half power, interpolated in power along log frequency.
        const auto crossing = [&] (std::size_t inside, std::size_t outside)
        {
            const double a = std::pow (10.0, curve[inside] / 10), b = std::pow (10.0, curve[outside] / 10);
            const double h = std::pow (10.0, half / 10);
            const double la = std::log (p.bandCentres[inside]), lb = std::log (p.bandCentres[outside]);
            return la + (a - h) / (a - b) * (lb - la);
        };
        std::size_t lo = peak, hi = peak;
        while (lo > 0 && curve[lo - 1] >= half)
            --lo;
        while (hi + 1 < curve.size() && curve[hi + 1] >= half)
            ++hi;
        ASSERT_GT (lo, 0u);
        ASSERT_LT (hi + 1, curve.size());
        const double measured = crossing (hi, hi + 1) - crossing (lo, lo - 1);
        EXPECT_NEAR (measured, row.width, 0.08 * row.width);
    }
}

TEST (PostProcessorSmoothing, KindsAndWideBands)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    std::vector<double> original (p.numBands());
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = 1.0 + static_cast<double> ((i * 7919) % 13);

    // 1/12 octave leaves every band at least that wide untouched.
    p.setSmoothing (4);
    auto powers = original;
    p.smoothBands (powers);
    std::size_t untouched = 0;
    for (std::size_t i = 0; i < powers.size(); ++i)
        if (p.bandLogWidths[i] >= std::log (2.0) / 12.0)
        {
            EXPECT_EQ (powers[i], original[i]) << i;
            ++untouched;
        }
    EXPECT_GT (untouched, 5u);
    EXPECT_NE (powers, original);

    // No smoothing, and kinds beyond auditory, change nothing.
    for (int kind : { 0, 6 })
    {
        p.setSmoothing (kind);
        powers = original;
        p.smoothBands (powers);
        EXPECT_EQ (powers, original) << kind;
    }
}

TEST (PostProcessorSmoothing, WindowEmptiedByRoundingKeepsTheBand)
{
    // These widths make the running sum stay above 1/12 octave after every band left the window.
    SpectrumPostProcessor p;
    p.smoothingKind = 4;
    const double limit = 0.05776226504666215;
    p.bandLogWidths = { 0.0028834693832299821, 0.014879979153282201, std::nextafter (limit, 0.0) };
    std::vector<double> powers { 1.0, 2.0, 4.0 };
    p.smoothBands (powers);
    for (double v : powers)
        EXPECT_TRUE (std::isfinite (v));
    EXPECT_EQ (powers[2], 4.0);
}

TEST (PostProcessorKernels, BarkBank)
{
    SpectrumPostProcessor p;
    p.setBandGrid (10.0, 48000.0);
    KernelBank bank;
    ASSERT_TRUE (hvn::buildBarkKernelBank (bank, p.bandCentres));
    EXPECT_FALSE (hvn::buildBarkKernelBank (bank, p.bandCentres)); // same centres: kept
    const std::size_t n = p.numBands();
    ASSERT_EQ (bank.kernels.size(), n);

    for (std::size_t i = 0; i < n; ++i)
    {
        const auto& k = bank.kernels[i];
        ASSERT_LE (k.firstInputIndex, static_cast<int> (i));
        ASSERT_GE (k.lastInputIndex, static_cast<int> (i));
        ASSERT_EQ (k.paddedLength % 8, 0);
        ASSERT_GE (k.paddedLength, k.lastInputIndex - k.firstInputIndex + 1);
        ASSERT_EQ (reinterpret_cast<std::uintptr_t> (k.weights) % 64, 0u);
        const double sum = std::accumulate (k.weights, k.weights + k.paddedLength, 0.0);
        ASSERT_NEAR (sum, 1.0, 1e-12) << i;
        for (int t = k.lastInputIndex - k.firstInputIndex + 1; t < k.paddedLength; ++t)
            ASSERT_EQ (k.weights[t], 0.0);
    }

    // The range is about 3.4 Bark below and 3.7 above the band.
    const auto& mid = bank.kernels[300];
    EXPECT_LE (hvn::barkValue (p.bandCentres[300]) - hvn::barkValue (p.bandCentres[static_cast<std::size_t> (mid.firstInputIndex)]), 3.678);
    EXPECT_GT (hvn::barkValue (p.bandCentres[300]) - hvn::barkValue (p.bandCentres[static_cast<std::size_t> (mid.firstInputIndex - 1)]), 3.678);

    // A unit impulse at input k returns, at every point, that kernel's weight for k.
    for (std::size_t impulse : { std::size_t { 0 }, std::size_t { 150 }, n / 2, n - 1 })
    {
        std::vector<double> values (n, 0.0);
        values[impulse] = 1.0;
        applyKernelBank (bank, values);
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto& k = bank.kernels[i];
            const long offset = static_cast<long> (impulse) - k.firstInputIndex;
            const double expected = (offset >= 0 && offset < k.paddedLength) ? k.weights[offset] : 0.0;
            ASSERT_EQ (values[i], expected) << impulse << " " << i;
        }
    }

    // Only a vector with one value per point is spread.
    std::vector<double> wrong (n - 1, 1.0);
    applyKernelBank (bank, wrong);
    EXPECT_EQ (wrong, std::vector<double> (n - 1, 1.0));
}

} // namespace
