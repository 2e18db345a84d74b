/*
 * Tests a tone filter that builds a +6 dB peak at a given centre and Q, carried by a biquad, an
 * FIR kernel, or both, and that runs either chunk by chunk or sample by sample. Most tests design
 * a filter, feed a cosine or white noise through runChunks, then measure the complex response at
 * one frequency or compare against a reference built from the filter's own biquad and kernel.
 * Retuning is checked to keep the FIR history only when its length stays the same, and clear() to
 * silence the state while keeping the design. The minimum-phase spectrum helper and the SampleRing
 * delay line are tested separately.
 */
#include "analysis/ToneFilter.h"
#include "ToneTestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
using tonetest::componentAt;
using tonetest::cosine;
using tonetest::whiteNoise;

// Every design and test signal uses this rate; the expected biquad coefficients below hold only at
// 48 kHz.
constexpr double fs = 48000.0;

// Centre frequency divided by one equivalent rectangular bandwidth (24.7 + 0.108 f); at 1000 Hz
// this is 1000 / 132.7, about 7.54.
double ergQ (double f) { return f / (0.108 * f + 24.7); }

template <typename T>
void runChunks (ToneFilter<T>& filter, std::vector<T>& x, const std::vector<int>& pattern = { 32 })
{
    // Steps through the pattern's chunk sizes cyclically until the signal is used up. For example,
    // 100 samples with { 32, 3 } go in as 32, 3, 32, 3, 30.
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < x.size(); ++i)
    {
        // Clamping to what is left keeps the last chunk from reaching past the end of x.
        const int n = std::min<int> (pattern[i % pattern.size()], static_cast<int> (x.size() - pos));
        filter.processChunk (x.data() + pos, n);
        pos += static_cast<std::size_t> (n);
    }
}

TEST (ToneFilterDesign, BiquadCoefficientsAt1kHzAnd48kHz)
{
    ToneFilter<double> filter;
    filter.design (1000.0, ergQ (1000.0), fs);

    const auto& b = filter.getBiquad();
    EXPECT_TRUE (filter.isBiquadActive());
    EXPECT_FALSE (filter.isFirActive());
    EXPECT_NEAR (b.b0, 1.0086012711, 1e-9);
    EXPECT_NEAR (b.b1, -1.9658343506, 1e-9);
    EXPECT_NEAR (b.b2, 0.9741961866, 1e-9);
    EXPECT_NEAR (b.a1, 1.9658343506, 1e-9);
    EXPECT_NEAR (b.a2, -0.9827974577, 1e-9);
}

// The filter is a +6 dB peak, so at its centre |H| = 2 and the generator's band-pass
// H - 1 has unity gain, whichever stage carries the response.
TEST (ToneFilterDesign, CentreGainMatchesAnalogPeakInEveryRegion)
{
    struct Case
    {
        double frequency;
        bool biquad, fir;
    };
    // The centres step through the regions by their ratio to the sample rate, the m of the case
    // comments: 1 kHz uses the biquad alone and 16 kHz the FIR alone.
    const Case cases[] = {
        { 1000.0, true, false },  // m ~ 0.02: biquad alone
        { 4000.0, true, true },   // m ~ 0.08: biquad plus correction
        { 8000.0, true, true },   // m ~ 0.17
        { 16000.0, false, true }, // m ~ 0.33: FIR alone
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        ToneFilter<double> filter;
        filter.design (c.frequency, ergQ (c.frequency), fs);
        EXPECT_EQ (filter.isBiquadActive(), c.biquad);
        EXPECT_EQ (filter.isFirActive(), c.fir);

        // 24000 samples is half a second. Measuring from sample 4800 onward leaves out the
        // start-up transient.
        const std::size_t length = 24000, settle = 4800;
        auto atCentre = cosine (length, c.frequency, fs);
        runChunks (filter, atCentre);
        const auto h = componentAt (atCentre, c.frequency, fs, settle, length);
        // Requiring both |h| near 2 and |h - 1| near 1 pins the phase as well as the gain. For
        // example, h = 2j passes the first check but gives |h - 1| = √5.
        EXPECT_NEAR (std::abs (h), 2.0, 0.01);
        EXPECT_NEAR (std::abs (h - 1.0), 1.0, 0.005);

        // The band-pass falls off an octave below the centre.
        ToneFilter<double> other;
        // A fresh filter is used so the ringing left in the first filter by the centre tone does
        // not leak into this measurement.
        other.design (c.frequency, ergQ (c.frequency), fs);
        auto below = cosine (length, 0.5 * c.frequency, fs);
        runChunks (other, below);
        EXPECT_LT (std::abs (componentAt (below, 0.5 * c.frequency, fs, settle, length) - 1.0), 0.15);
    }
}

TEST (ToneFilterProcessing, TwoLaneVariantMatchesOneLanePerLane)
{
    for (double f : { 1000.0, 8000.0, 16000.0 })
    {
        SCOPED_TRACE (f);
        ToneFilter<double> mono;
        // S_Sample carries a left and a right lane. The two-lane filter must give the same output
        // per lane as two independent one-lane filters.
        ToneFilter<S_Sample> stereo;
        mono.design (f, ergQ (f), fs);
        stereo.design (f, ergQ (f), fs);

        auto left = whiteNoise (2000, 7);
        auto right = whiteNoise (2000, 99);
        std::vector<S_Sample> both (left.size());
        for (std::size_t i = 0; i < both.size(); ++i)
            both[i] = { left[i], right[i] };

        // The right lane gets its own mono filter, so that left's state does not carry into right.
        ToneFilter<double> monoRight;
        monoRight.design (f, ergQ (f), fs);
        runChunks (mono, left);
        runChunks (monoRight, right);
        runChunks (stereo, both);
        for (std::size_t i = 0; i < both.size(); ++i)
        {
            ASSERT_NEAR (both[i].left, left[i], 1e-12) << i;
            ASSERT_NEAR (both[i].right, right[i], 1e-12) << i;
        }
    }
}

// Both processing paths must equal the biquad followed by a plain convolution with the kernel,
// for every chunk size and across the history's wrap-around.
TEST (ToneFilterProcessing, ChunkAndSamplePathsEqualDirectConvolution)
{
    // Both centres leave the FIR active. 6000 Hz also keeps the biquad, so the reference below
    // covers both stages.
    for (double f : { 6000.0, 16000.0 })
    {
        SCOPED_TRACE (f);
        ToneFilter<double> chunked, single;
        chunked.design (f, ergQ (f), fs);
        single.design (f, ergQ (f), fs);
        ASSERT_TRUE (chunked.isFirActive());

        const auto input = whiteNoise (3000, 3);

        // The reference copies the designed coefficients but starts from zero state, as a fresh
        // filter does.
        Biquad<double> reference = chunked.getBiquad();
        reference.clearState();
        std::vector<double> afterBiquad (input);
        if (chunked.isBiquadActive())
            reference.process (afterBiquad.data(), static_cast<int> (afterBiquad.size()));
        const double* taps = chunked.getKernel();
        std::vector<double> expected (input.size(), 0.0);
        // Restricting m to at most n treats every sample before the start as zero, which matches
        // the zeroed history of a newly designed filter.
        for (std::size_t n = 0; n < input.size(); ++n)
            for (int m = 0; m < chunked.getKernelLength() && static_cast<std::size_t> (m) <= n; ++m)
                expected[n] += taps[m] * afterBiquad[n - static_cast<std::size_t> (m)];

        auto viaChunks = input;
        // Irregular chunk sizes, including 1 and 2, make chunk boundaries fall at varied places
        // relative to the history's wrap point.
        runChunks (chunked, viaChunks, { 32, 5, 1, 32, 17, 32, 31, 2 });
        for (std::size_t n = 0; n < input.size(); ++n)
        {
            ASSERT_NEAR (viaChunks[n], expected[n], 1e-12) << n;
            // The single-sample filter runs in the same loop, one input per step, so both paths
            // are checked against the same expected values.
            ASSERT_NEAR (single.processSample (input[n]), expected[n], 1e-12) << n;
        }
    }
}

// A filter that was never designed must act as the identity, both per chunk and per sample, bit
// for bit.
TEST (ToneFilterProcessing, UndesignedFilterPassesItsInput)
{
    ToneFilter<double> filter;
    auto x = whiteNoise (100);
    auto y = x;
    runChunks (filter, y, { 32, 3 });
    EXPECT_EQ (x, y);
    for (double v : x)
        EXPECT_EQ (filter.processSample (v) - v, 0.0);
}

// In the FIR-only region (m >= 0.3) the output after an input burst depends only on the kernel
// and the history, so a continued history reproduces a fresh filter fed the same burst.
TEST (ToneFilterDesign, RetuneKeepsHistoryOnlyWhenItsLengthStays)
{
    const double f1 = 16000.0;
    ToneFilter<double> probe;
    probe.design (f1, ergQ (f1), fs);
    const int lh1 = probe.getHistoryLength();

    double sameLength = 0.0, otherLength = 0.0;
    // Searches upward from 16 kHz in 5 Hz steps for the first centre whose history length matches
    // f1's and the first whose length differs. The loop stops once both are found or at 23 kHz.
    for (double f = f1 + 5.0; f < 23000.0 && (sameLength == 0.0 || otherLength == 0.0); f += 5.0)
    {
        ToneFilter<double> candidate;
        candidate.design (f, ergQ (f), fs);
        const bool same = candidate.getHistoryLength() == lh1;
        if (same && sameLength == 0.0)
            sameLength = f;
        if (! same && otherLength == 0.0)
            otherLength = f;
    }
    ASSERT_GT (sameLength, 0.0);
    ASSERT_GT (otherLength, 0.0);

    const auto burst = whiteNoise (200, 5);
    // Runs the burst at the first design, redesigns to the second, then feeds 160 zeros, so the
    // tail holds only what the retained history produces.
    auto tailAfterRetune = [&] (double first, double second) {
        ToneFilter<double> filter;
        filter.design (first, ergQ (first), fs);
        auto x = burst;
        runChunks (filter, x);
        filter.design (second, ergQ (second), fs);
        std::vector<double> tail (160, 0.0);
        runChunks (filter, tail);
        return tail;
    };

    // Retuning to f1 itself covers a redesign with unchanged parameters.
    for (double f2 : { f1, sameLength })
    {
        SCOPED_TRACE (f2);
        const auto continued = tailAfterRetune (f1, f2);
        const auto fresh = tailAfterRetune (f2, f2);
        for (std::size_t i = 0; i < fresh.size(); ++i)
            ASSERT_NEAR (continued[i], fresh[i], 1e-12) << i;
        // A nonzero tail shows the history really carried over; otherwise the comparison would
        // pass trivially.
        EXPECT_GT (*std::max_element (continued.begin(), continued.end()), 0.0);
    }

    // When the history length changes the history is dropped, so zeros in give exactly zeros out.
    const auto restarted = tailAfterRetune (f1, otherLength);
    for (double v : restarted)
        ASSERT_EQ (v, 0.0);
}

TEST (ToneFilterProcessing, ClearSilencesTheRingingButKeepsTheDesign)
{
    ToneFilter<double> filter;
    filter.design (8000.0, ergQ (8000.0), fs);
    auto x = whiteNoise (300);
    runChunks (filter, x);
    EXPECT_FALSE (filter.isStateClear());

    filter.clear();
    EXPECT_TRUE (filter.isStateClear());
    // Clearing keeps the design, so the FIR stage stays active.
    EXPECT_TRUE (filter.isFirActive());
    std::vector<double> zeros (64, 0.0);
    runChunks (filter, zeros);
    for (double v : zeros)
        EXPECT_EQ (v, 0.0);
}

//==============================================================================
// A minimum-phase response is recovered from its magnitude alone, and a maximum-phase one is
// reflected to its minimum-phase twin: 1 - 2/z has the magnitude of 2 (1 - 0.5/z).
TEST (MinimumPhaseSpectrum, ReturnsTheMinimumPhaseResponseOfAMagnitude)
{
    struct Case
    {
        const char* name;
        double b0, b1;               // magnitude taken from b0 + b1/z
        std::complex<double> e0, e1; // expected response e0 + e1/z
    };
    const Case cases[] = {
        { "minimum phase", 1.0, -0.5, 1.0, -0.5 },
        { "maximum phase", 1.0, -2.0, 2.0, -1.0 },
        { "flat", 3.0, 0.0, 3.0, 0.0 },
    };

    ToneFilter<double> filter;
    const int n = 256;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both buffers use the packed real-FFT layout: slot 0 is DC, slot 1 is Nyquist, and then
        // real and imaginary parts alternate for bins 1 to n/2 - 1. The input magnitude fills only
        // the real slots.
        std::vector<double> magnitude (n, 0.0), out (n, 0.0);
        auto response = [&] (int k, std::complex<double> a, std::complex<double> b) {
            // The value of a + b/z on the unit circle at bin k of n.
            return a + b * std::polar (1.0, -tonetest::twoPi * k / n);
        };
        magnitude[0] = std::abs (response (0, c.b0, c.b1));
        magnitude[1] = std::abs (response (n / 2, c.b0, c.b1));
        for (int k = 1; k < n / 2; ++k)
            magnitude[2 * k] = std::abs (response (k, c.b0, c.b1));

        // The expected response for the maximum-phase case is 2 - 1/z, which has the same
        // magnitude as 1 - 2/z.
        ASSERT_TRUE (minimumPhaseSpectrum (magnitude.data(), out.data(), n, filter));
        EXPECT_NEAR (out[0], response (0, c.e0, c.e1).real(), 1e-9);
        EXPECT_NEAR (out[1], response (n / 2, c.e0, c.e1).real(), 1e-9);
        for (int k = 1; k < n / 2; ++k)
        {
            const auto expected = response (k, c.e0, c.e1);
            ASSERT_NEAR (out[2 * k], expected.real(), 1e-9) << k;
            ASSERT_NEAR (out[2 * k + 1], expected.imag(), 1e-9) << k;
        }
    }

    std::vector<double> small (128, 1.0), out (128, 0.0);
    // With 128 points the call reports failure, while 256 points succeed above.
    EXPECT_FALSE (minimumPhaseSpectrum (small.data(), out.data(), 128, filter));
}

//==============================================================================
TEST (SampleRing, ResizeKeepsTheNewestSamplesInOrder)
{
    struct Case
    {
        int oldLength, newLength;
    };
    // The cases cover shrinking, growing, unchanged length, growing from zero, shrinking to zero,
    // and shrinking to one.
    const Case cases[] = { { 100, 50 }, { 50, 100 }, { 64, 64 }, { 0, 10 }, { 10, 0 }, { 7, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.oldLength << " -> " << c.newLength);
        SampleRing<double> ring;
        ring.resize (c.oldLength);

        // Push more than the old length, so the position has wrapped.
        const int pushed = c.oldLength + 13;
        std::vector<double> history (static_cast<std::size_t> (pushed));
        for (int i = 0; i < pushed; ++i)
            history[static_cast<std::size_t> (i)] = i + 1.0;
        auto scratch = history;
        ring.process (scratch.data(), pushed);

        ring.resize (c.newLength);
        EXPECT_EQ (ring.getLength(), c.newLength);

        const int probeCount = c.newLength + 5;
        std::vector<double> probe (static_cast<std::size_t> (probeCount));
        for (int i = 0; i < probeCount; ++i)
            probe[static_cast<std::size_t> (i)] = -(i + 1.0);
        auto out = probe;
        ring.process (out.data(), probeCount);

        // A ring of length zero stored nothing, so nothing survives the resize even though 13
        // samples were pushed.
        const int kept = c.oldLength == 0 ? 0 : std::min (c.oldLength, c.newLength);
        std::vector<double> expected;
        // The output should be zeros for unfilled slots, then the newest kept history in order,
        // then the probe delayed by the new length. For 100 -> 50: history values 64 to 113, then
        // probe[0] to probe[4].
        for (int i = 0; i < c.newLength - kept; ++i)
            expected.push_back (0.0);
        for (int i = pushed - kept; i < pushed; ++i)
            expected.push_back (history[static_cast<std::size_t> (i)]);
        for (int i = 0; static_cast<int> (expected.size()) < probeCount; ++i)
            expected.push_back (probe[static_cast<std::size_t> (i)]);
        EXPECT_EQ (out, expected);
    }
}

TEST (SampleRing, StereoRingDelaysBothLanesAndClearEmptiesIt)
{
    SampleRing<S_Sample> ring;
    ring.resize (3);
    std::vector<S_Sample> x { { 1, -1 }, { 2, -2 }, { 3, -3 }, { 4, -4 } };
    ring.process (x.data(), 4);
    // A length-3 ring delays by three samples: output 3 is input 0, and the first outputs are the
    // empty ring's zeros.
    EXPECT_EQ (x[3], S_Sample (1, -1));
    EXPECT_EQ (x[0], S_Sample (0, 0));

    ring.clear();
    EXPECT_TRUE (ring.isStateClear());
    std::vector<S_Sample> y (3, S_Sample (9, 9));
    ring.process (y.data(), 3);
    for (const auto& v : y)
        EXPECT_EQ (v, S_Sample (0, 0));
}
} // namespace
