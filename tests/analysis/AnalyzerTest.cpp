/*
 * Checks FasterFFTAnalyzerProcessor and FileSpectrumAverager against expectations worked out by
 * hand: FFT size choice, accepted and refused configurations, window shapes, when frames form,
 * reset, the chunk ring's limits, merged short and long spectra, the DC running mean and the mono
 * frame layout. Most tests build the analyser with false and feed it through processChunk or
 * drainOnce on the test's own thread, so every step happens in a known order. A frame holds five
 * blocks of B values: B frequencies, then four values per entry (left re, left im, right re, right
 * im).
 */
#include "analysis/FasterFFTAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{

using Mono = FasterFFTAnalyzerProcessor<double>;
using Stereo = FasterFFTAnalyzerProcessor<S_Sample>;

// Cuts samples into chunks of at most 32 and hands each one straight to processChunk, without
// using the ring; 100 samples become chunks of 32, 32, 32 and 4.
template <typename T>
void feed (FasterFFTAnalyzerProcessor<T>& a, const std::vector<T>& samples)
{
    SampleChunk<T> chunk;
    for (size_t i = 0; i < samples.size(); i += 32)
    {
        chunk.count = (int) std::min<size_t> (32, samples.size() - i);
        std::copy (samples.begin() + (std::ptrdiff_t) i, samples.begin() + (std::ptrdiff_t) i + chunk.count, chunk.samples);
        a.processChunk (chunk);
    }
}

template <typename T>
void feedConstant (FasterFFTAnalyzerProcessor<T>& a, T value, size_t count)
{
    feed (a, std::vector<T> (count, value));
}

// Draws uniform values in [-1, 1) from a fixed seed, so each seed gives the same signal on every
// run, and different seeds give independent channels.
std::vector<double> noise (size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> d (-1, 1);
    std::vector<double> x (n);
    for (auto& v : x)
        v = d (rng);
    return x;
}

// Windowed forward transform of x, in the ordered layout.
std::vector<double> expectedSpectrum (const std::vector<double>& x, int kind)
{
    const int n = (int) x.size();
    std::vector<double> w ((size_t) n), windowed ((size_t) n), out ((size_t) n);
    fillAnalyzerWindow (w.data(), n, kind);
    for (int j = 0; j < n; ++j)
        windowed[(size_t) j] = w[(size_t) j] * x[(size_t) j];
    FftSetup* s = createFftSetup (n);
    // The ordered layout, as expectFrameChannel reads it: out[0] is the DC real part, out[1] the
    // Nyquist real part, and out[2k], out[2k + 1] the real and imaginary parts of bin k for 0 < k
    // < N/2.
    fftTransform (s, windowed.data(), out.data(), nullptr, 0);
    destroyFftSetup (s);
    return out;
}

// Compares one channel of a frame without DC entry (B = N/2 + 1) with an ordered-layout spectrum.
void expectFrameChannel (const std::vector<double>& frame, const std::vector<double>& spectrum, int channel)
{
    const size_t n = spectrum.size();
    const size_t bins = n / 2 + 1;
    // Exactly B entries per block means no DC entry and no merged bins; for N = 4800 that is 5 ×
    // 2401 = 12005 values.
    ASSERT_EQ (frame.size(), 5 * bins);
    const double* b = frame.data() + bins;
    for (size_t k = 0; k < bins; ++k)
    {
        // Bins 0 and N/2 have no imaginary part in the ordered layout, so the frame's values there
        // must read 0.
        const double re = k == 0 ? spectrum[0] : k == n / 2 ? spectrum[1] : spectrum[2 * k];
        const double im = (k == 0 || k == n / 2) ? 0.0 : spectrum[2 * k + 1];
        ASSERT_NEAR (b[4 * k + 2 * channel], re, 1e-12) << "bin " << k;
        ASSERT_NEAR (b[4 * k + 2 * channel + 1], im, 1e-12) << "bin " << k;
    }
}

} // namespace

// g is the rate over the resolution, truncated (310 / 10 gives 31, and 4 / 10 gives 0), and N is
// the size chosen from it. For example, 44100 / 10 gives 4410, which rounds up to 4608 = 2^9 ·
// 3^2; a huge ratio stops at 2^20.
TEST (AnalyzerFftSize, Table)
{
    const struct
    {
        double rate, resolution;
        int n;
    } cases[] = {
        { 44100, 10, 4608 }, { 44100, 5, 9216 }, { 44100, 2.5, 18432 },
        { 48000, 10, 4800 }, { 48000, 5, 9600 }, { 48000, 2.5, 19200 },
        { 88200, 10, 9216 }, { 88200, 5, 18432 }, { 88200, 2.5, 36000 },
        { 96000, 10, 9600 }, { 96000, 5, 19200 }, { 96000, 2.5, 38400 },
        { 160, 10, 32 },  // g = 16: the power of two strictly above
        { 310, 10, 32 },  // g = 31
        { 330, 10, 64 },  // g = 33
        { 10, 10, 2 },    // g = 1
        { 320, 10, 32 },  // g = 32 has the form itself
        { 961, 1, 1024 }, // 972 = 2^2 3^5 and 1000 = 2^3 5^3 have too few 2s
        { 1e12, 1, 1 << 20 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Mono::fftSizeFor (c.rate, c.resolution), c.n) << c.rate << " / " << c.resolution;
}

// Size 0 stands for no usable size, for each non-positive, NaN or infinite input and for a ratio
// that truncates to 0.
TEST (AnalyzerFftSize, NoSizeForBadRateOrResolution)
{
    const double nan = std::nan ("");
    const double inf = INFINITY;
    const double cases[][2] = { { 0, 10 }, { -48000, 10 }, { nan, 10 }, { inf, 10 }, { 48000, 0 }, { 48000, -5 }, { 48000, nan },
                                { 48000, inf }, { 4, 10 } /* g = 0 */ };
    for (const auto& c : cases)
        EXPECT_EQ (Mono::fftSizeFor (c[0], c[1]), 0) << c[0] << " / " << c[1];
}

// The configure arguments, as used throughout, are overlap, window kind, second FFT, DC entry,
// sample rate and resolution. Here N = 48000 / 10 = 4800, the bin width is 48000 / 4800 = 10 Hz
// and the hop is 4800 / 4 = 1200.
TEST (Analyzer, ConfigureSetsSizeFrequenciesAndHop)
{
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
    EXPECT_EQ (a.getFftSize(), 4800);
    EXPECT_DOUBLE_EQ (a.getBinWidth(), 10.0);

    std::vector<double> frame;
    std::int32_t last = -1;
    // This read succeeds because last (-1) differs from frame 0. It returns the frequency block 0,
    // 10, ..., 24000 and raises the request.
    ASSERT_TRUE (a.readSpectrum (frame, last));
    ASSERT_EQ (frame.size(), 5u * 2401);
    for (int i = 0; i <= 2400; ++i)
        ASSERT_DOUBLE_EQ (frame[(size_t) i], 10.0 * i) << i;

    // The request is pending: the frame comes at sample N, the next at N + hop (1200) once asked again.
    feedConstant (a, 0.25, 4799);
    EXPECT_EQ (a.getFrameNumber(), 0);
    feedConstant (a, 0.25, 1);
    EXPECT_EQ (a.getFrameNumber(), 1);
    ASSERT_TRUE (a.readSpectrum (frame, last));
    feedConstant (a, 0.25, 1199);
    EXPECT_EQ (a.getFrameNumber(), 1);
    feedConstant (a, 0.25, 1);
    EXPECT_EQ (a.getFrameNumber(), 2);
}

// Each case starts from a valid 44100 / 10 setup with the DC entry on. After the refused call, the
// size stays 4608, the bin width stays 44100 / 4608 (about 9.57 Hz), and the frame stays 5 × 2306
// values: 2305 bins plus the DC entry.
TEST (Analyzer, RefusedConfigurationKeepsThePreviousOne)
{
    const struct
    {
        const char* what;
        std::uint32_t overlap;
        bool secondFft;
        double rate, resolution;
    } cases[] = {
        { "zero rate (reference file header)", 4, false, 0.0, 10 },
        { "NaN rate", 4, false, std::nan (""), 10 },
        { "infinite resolution", 4, false, 48000, INFINITY },
        { "negative resolution", 4, false, 48000, -10 },
        { "rate below half the resolution", 4, false, 4, 10 },
        { "overlap 0", 0, false, 48000, 10 },
        { "second FFT with overlap 1", 1, true, 48000, 10 },
    };
    for (const auto& c : cases)
    {
        Stereo a (false);
        ASSERT_TRUE (a.configure (4, 3, false, true, 44100, 10));
        EXPECT_FALSE (a.configure (c.overlap, 3, c.secondFft, true, c.rate, c.resolution)) << c.what;
        EXPECT_EQ (a.getFftSize(), 4608) << c.what;
        EXPECT_DOUBLE_EQ (a.getBinWidth(), 44100.0 / 4608) << c.what;
        std::vector<double> frame;
        std::int32_t last = -1;
        ASSERT_TRUE (a.readSpectrum (frame, last));
        EXPECT_EQ (frame.size(), 5u * 2306) << c.what;
    }
}

// The rectangular window is constant, so sum w² = N / (N/2)² makes w = 2 / N. Kinds 5 and -1 must
// equal it exactly.
TEST (AnalyzerWindow, NormalisationAndKinds)
{
    const int n = 4800;
    std::vector<double> rect ((size_t) n);
    fillAnalyzerWindow (rect.data(), n, 0);

    for (int kind : { 0, 1, 2, 3, 4, 5, -1 })
    {
        std::vector<double> w ((size_t) n);
        fillAnalyzerWindow (w.data(), n, kind);
        double sum = 0;
        for (double v : w)
            sum += v * v;
        // Every kind is scaled to sum w^2 = N / floor(N/2)^2.
        EXPECT_NEAR (sum * (n / 2.0) * (n / 2.0) / n, 1.0, 1e-12) << kind;
        if (kind == 5 || kind == -1)
        {
            EXPECT_EQ (w, rect) << kind;
        }
    }

    std::vector<double> hann ((size_t) n);
    fillAnalyzerWindow (hann.data(), n, 3);
    EXPECT_EQ (hann[0], 0.0);                       // periodic: starts at 0 ...
    EXPECT_NEAR (hann[n / 2], 2 * hann[n / 4], 1e-15); // ... peaks at the middle
    EXPECT_NEAR (hann[1], hann[n - 1], 1e-17);
}

// With kind 0, w = 2 / N, so a unit cosine of exactly 100 cycles puts N/2 · 2/N = 1 into bin 100.
// Bin 101 reads 0, because a whole number of cycles leaks into no other bin.
TEST (AnalyzerWindow, UnitCosineOnABinReadsPowerOne)
{
    const int n = 4800, k0 = 100;
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 0, false, false, 48000, 10));
    std::vector<double> frame;
    std::int32_t last = -1;
    a.readSpectrum (frame, last);
    std::vector<double> x ((size_t) n);
    for (int j = 0; j < n; ++j)
        x[(size_t) j] = std::cos (2 * M_PI * k0 * j / n);
    feed (a, x);
    ASSERT_TRUE (a.readSpectrum (frame, last));
    const size_t bins = (size_t) n / 2 + 1;
    const double re = frame[bins + 4 * k0], im = frame[bins + 4 * k0 + 1];
    EXPECT_NEAR (re * re + im * im, 1.0, 1e-12);
    EXPECT_NEAR (frame[bins + 4 * (k0 + 1)], 0.0, 1e-12);
}

namespace
{

// Every window the analyser offers, by its values at known points of the frame and by the
// spectrum it gives a tone.
struct WindowShape
{
    // The kind as passed to configure and fillAnalyzerWindow; the table covers kinds 0 to 4.
    int kind;
    const char* name;
    // Ratios to the middle value cancel each window's normalisation scale.
    double edge, eighth, quarter; // w(0), w(N/8), w(N/4) over w(N/2)
    double firstNull;             // main lobe's half width, bins
    double sideLobeDb;            // highest side lobe below the main lobe's peak
};

const WindowShape windowShapes[] = {
    { 0, "rectangular", 1.0, 1.0, 1.0, 1.0, -13.3 },
    { 3, "Hann", 0.0, 0.146446609407, 0.5, 2.0, -31.5 },
    { 1, "4-term Blackman-Harris", 6.000056537e-05, 0.0217359721417, 0.217470574342, 4.0, -92.0 },
    { 2, "7-term Blackman-Harris", 6.33327417461e-08, 0.00102861219045, 0.0639644241144, 7.0, -179.5 },
    { 4, "sinc", 0.0, 0.300105438719, 2.0 / M_PI, 1.65, -26.4 },
};

} // namespace

// Each windowAt call builds a fresh analyser, raises the request and feeds exactly N samples, so
// the frame covers the impulse at position j.
TEST (AnalyzerWindow, ValuesAtKnownPointsAsTheAnalyserAppliesThem)
{
    // A unit impulse at sample j of a frame reads |X(k)| = w(j) in every bin.
    const int n = 4800;
    const auto windowAt = [n] (int kind, int j)
    {
        Mono a (false);
        EXPECT_TRUE (a.configure (4, kind, false, false, 48000, 10));
        std::vector<double> frame;
        std::int32_t last = -1;
        a.readSpectrum (frame, last);
        std::vector<double> x ((size_t) n, 0.0);
        x[(size_t) j] = 1.0;
        feed (a, x);
        EXPECT_TRUE (a.readSpectrum (frame, last));
        const size_t bins = (size_t) n / 2 + 1;
        // Any bin would serve, since the impulse's magnitude is the same in all of them; bin 37 is
        // read.
        const double re = frame[bins + 4 * 37], im = frame[bins + 4 * 37 + 1];
        return std::sqrt (re * re + im * im);
    };

    for (const auto& w : windowShapes)
    {
        SCOPED_TRACE (w.name);
        const double middle = windowAt (w.kind, n / 2);
        EXPECT_NEAR (windowAt (w.kind, 0) / middle, w.edge, 1e-10);
        EXPECT_NEAR (windowAt (w.kind, n / 8) / middle, w.eighth, 1e-10);
        EXPECT_NEAR (windowAt (w.kind, n / 4) / middle, w.quarter, 1e-10);
        EXPECT_NEAR (windowAt (w.kind, n - n / 4) / middle, w.quarter, 1e-10); // symmetric
    }
}

// Response index m · 20 + s holds bin k0 + m for a tone at k0 - s/20, which is an offset of m +
// s/20 bins. The response therefore runs from offset 0 to 11.95 in steps of 1/20, and response[0]
// is the tone exactly on bin 1000.
TEST (AnalyzerWindow, MainLobeAndSideLobesOfEveryKind)
{
    // Tones stepped by 1/20 bin trace the response of each window at 1/20-bin spacing.
    const int n = 4800, k0 = 1000, steps = 20, reach = 12;
    for (const auto& w : windowShapes)
    {
        SCOPED_TRACE (w.name);
        std::vector<double> response ((size_t) (reach * steps), 0.0);
        for (int s = 0; s < steps; ++s)
        {
            Mono a (false);
            ASSERT_TRUE (a.configure (4, w.kind, false, false, 48000, 10));
            std::vector<double> frame;
            std::int32_t last = -1;
            a.readSpectrum (frame, last);
            const double k = k0 - (double) s / steps; // the bins above sit s/20 further away
            std::vector<double> x ((size_t) n);
            for (int j = 0; j < n; ++j)
                x[(size_t) j] = std::cos (2 * M_PI * std::fmod (k * j, (double) n) / n);
            feed (a, x);
            ASSERT_TRUE (a.readSpectrum (frame, last));
            const size_t bins = (size_t) n / 2 + 1;
            for (int m = 0; m < reach; ++m)
            {
                const double re = frame[bins + 4 * (size_t) (k0 + m)], im = frame[bins + 4 * (size_t) (k0 + m) + 1];
                response[(size_t) (m * steps + s)] = std::sqrt (re * re + im * im);
            }
        }

        // The first null is the first point strictly below its predecessor and not above its
        // successor: index 20, offset 1, for the rectangular window. When no point qualifies, the
        // search stops at the second-to-last index.
        size_t null = 1;
        while (null + 1 < response.size() && ! (response[null] < response[null - 1] && response[null] <= response[null + 1]))
            ++null;
        EXPECT_NEAR ((double) null / steps, w.firstNull, 1.0 / steps);
        const double sideLobe = *std::max_element (response.begin() + (std::ptrdiff_t) null, response.end());
        EXPECT_NEAR (20 * std::log10 (sideLobe / response[0]), w.sideLobeDb, 1.0);
    }
}

// No request is pending, so 20000 samples form no frame. last = 0 matches frame 0, so the read
// below returns false and an empty frame, yet it still raises a request: the next 5000 samples
// then pass several hops but produce only frame 1.
TEST (Analyzer, FramesOnlyWhenRequested)
{
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
    feed (a, noise (20000, 1));
    EXPECT_EQ (a.getFrameNumber(), 0);

    std::vector<double> frame;
    std::int32_t last = 0;
    EXPECT_FALSE (a.readSpectrum (frame, last)); // nothing new, but the call asks for the next hop
    EXPECT_TRUE (frame.empty());
    feed (a, noise (5000, 2));
    EXPECT_EQ (a.getFrameNumber(), 1); // one request, one frame, however many hops passed
    EXPECT_TRUE (a.readSpectrum (frame, last));
    EXPECT_EQ (last, 1);
}

// Both paths must discard every sample fed before. After a configure to 48000, or a configure,
// more junk and a reset, the next 4800 samples alone must reproduce each channel's Hann-windowed
// transform to 1e-12. last is set to the current frame, so the first read only raises the request.
TEST (Analyzer, FirstFrameAfterConfigureOrResetCoversTheNextNSamples)
{
    for (const char* how : { "configure", "reset" })
    {
        SCOPED_TRACE (how);
        Stereo a (false);
        ASSERT_TRUE (a.configure (4, 3, false, false, 44100, 10));
        const auto before = noise (7000, 3);
        std::vector<S_Sample> junk;
        for (double v : before)
            junk.emplace_back (v, -v);
        feed (a, junk);

        if (std::string (how) == "configure")
            ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
        else
        {
            ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
            feed (a, junk);
            a.reset();
        }

        std::vector<double> frame;
        std::int32_t last = a.getFrameNumber();
        a.readSpectrum (frame, last);
        const auto l = noise (4800, 4), r = noise (4800, 5);
        std::vector<S_Sample> x;
        for (size_t i = 0; i < l.size(); ++i)
            x.emplace_back (l[i], r[i]);
        feed (a, x);
        ASSERT_TRUE (a.readSpectrum (frame, last));
        expectFrameChannel (frame, expectedSpectrum (l, 3), 0);
        expectFrameChannel (frame, expectedSpectrum (r, 3), 1);
    }
}

// A frame forms at sample 4800 (N = 4800, DC entry on). Reset then zeroes every published value
// past the 2402 frequencies (2401 bins plus the DC entry).
TEST (Analyzer, ResetClearsPublishedBinsAndDcLevel)
{
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 3, false, true, 48000, 10));
    std::vector<double> frame;
    std::int32_t last = -1;
    a.readSpectrum (frame, last);
    feedConstant (a, 0.5, 6000);
    ASSERT_EQ (a.getFrameNumber(), 1);
    a.reset();
    last = -1;
    ASSERT_TRUE (a.readSpectrum (frame, last));
    EXPECT_EQ (last, 1); // the frame number survives a reset
    for (size_t i = 2402; i < frame.size(); ++i)
        ASSERT_EQ (frame[i], 0.0) << i;
}

// The ring holds at most 4095 chunks, so the 4096th push fails, and one drain takes at most 128
// chunks. Once all 4096 pushed chunks are consumed, pushChunk also lands in the ring: 200 chunks
// drain as 128 + 72, and the next 200 leave 72 after one drain.
TEST (AnalyzerRing, FullRingDropsAndDrainsInBatches)
{
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
    auto& ring = a.getThread();
    const double samples[32] = {};

    for (int i = 0; i < 4095; ++i)
        ASSERT_TRUE (ring.push (samples, 32)) << i;
    EXPECT_FALSE (ring.push (samples, 32));
    EXPECT_EQ (ring.pendingChunks(), 4095);

    EXPECT_EQ (ring.drainOnce(), 128);
    EXPECT_TRUE (ring.push (samples, 32));
    while (ring.pendingChunks() > 0)
        ring.drainOnce();

    // 200 chunks: 128 at the first wake-up, the rest at the next; never past the ring's end.
    for (int i = 0; i < 200; ++i)
        a.pushChunk (samples, 32);
    EXPECT_EQ (ring.drainOnce() + ring.drainOnce(), 200);
    EXPECT_EQ (ring.drainOnce(), 0);

    for (int i = 0; i < 200; ++i)
        a.pushChunk (samples, 32);
    EXPECT_EQ (ring.drainOnce(), 128);
    EXPECT_EQ (ring.pendingChunks(), 72);
}

// The ring is used here without any configure. Draining 4000 chunks leaves the next 200 starting
// at slot 4000, so the first drain stops at the ring's end after 96 chunks although 128 are
// allowed, and the other 104 come from slot 0.
TEST (AnalyzerRing, DrainStopsAtTheRingsEnd)
{
    Mono a (false);
    auto& ring = a.getThread();
    const double samples[32] = {};
    for (int i = 0; i < 4000; ++i)
        ring.push (samples, 32);
    while (ring.pendingChunks() > 0)
        ring.drainOnce();
    for (int i = 0; i < 200; ++i)
        ring.push (samples, 32);
    EXPECT_EQ (ring.drainOnce(), 96); // slots 4000 .. 4095
    EXPECT_EQ (ring.drainOnce(), 104);
}

// N = 320 / 10 = 32 with overlap 1, so one full chunk forms the requested frame. The count of 100
// keeps 32 samples, so the frame equals the rectangular transform of x[0..31]. The count of -3
// still takes a ring slot, since drainOnce returns 2.
TEST (AnalyzerRing, PushClampsTheCount)
{
    // N = 32, overlap 1: exactly one chunk of 32 forms a frame.
    Mono a (false);
    ASSERT_TRUE (a.configure (1, 0, false, false, 320, 10));
    ASSERT_EQ (a.getFftSize(), 32);
    std::vector<double> frame;
    std::int32_t last = -1;
    a.readSpectrum (frame, last);

    const auto x = noise (100, 6);
    a.pushChunk (x.data(), 100);
    a.pushChunk (x.data(), -3);
    EXPECT_EQ (a.getThread().drainOnce(), 2);
    ASSERT_TRUE (a.readSpectrum (frame, last));
    expectFrameChannel (frame, expectedSpectrum (std::vector<double> (x.begin(), x.begin() + 32), 0), 0);
}

// With the analyser's own thread (true), pushed chunks form a frame with no drainOnce from the
// test; N = 32 and the hop is 8. The loop tries up to 500 times, 2 ms apart.
TEST (AnalyzerRing, RunningThreadProcessesPushedChunks)
{
    Stereo a (true);
    ASSERT_TRUE (a.configure (4, 3, false, false, 320, 10)); // N = 32, hop 8
    std::vector<double> frame;
    std::int32_t last = -1;
    a.readSpectrum (frame, last);
    const S_Sample chunk[32] = {};
    bool got = false;
    for (int attempt = 0; attempt < 500 && ! got; ++attempt)
    {
        a.pushChunk (chunk, 32);
        juce::Thread::sleep (2);
        got = a.readSpectrum (frame, last);
    }
    EXPECT_TRUE (got);
    EXPECT_EQ (a.getThread().getThreadName(), "FasterFFTAnalyzer");
}

// The second FFT is on: 640 / 10 gives N = 64, 10 Hz bins and a hop of 16, and a 16-sample pattern
// repeats every hop. Frequencies are the first fifth of each frame. The first merged frame reads
// 0, 10, 30, ..., 290 Hz (16 entries), and later frames read the 31 long bins 0..300 Hz.
TEST (AnalyzerMerge, ShortBinsFirstThenLongBinsForASteadySignal)
{
    // N = 64, hop 16; a signal periodic in the hop gives identical frames after the first.
    const int n = 64;
    Stereo a (false);
    ASSERT_TRUE (a.configure (4, 3, true, false, 640, 10));
    ASSERT_EQ (a.getFftSize(), n);
    const auto pattern = noise (16, 7);
    std::vector<S_Sample> period;
    for (double v : pattern)
        period.emplace_back (v, 0.5 * v);

    std::vector<double> frame;
    std::int32_t last = -1;
    ASSERT_TRUE (a.readSpectrum (frame, last));
    EXPECT_TRUE (frame.empty()); // merged count 0 until the first merged frame

    std::vector<std::vector<double>> frequencies;
    for (int hop = 0; hop < 12; ++hop)
    {
        feed (a, period);
        if (a.readSpectrum (frame, last))
            frequencies.emplace_back (frame.begin(), frame.begin() + (std::ptrdiff_t) (frame.size() / 5));
    }
    ASSERT_GE (frequencies.size(), 3u);

    // First merged frame: DC plus one short bin per k, labelled with long bin 2k - 1.
    std::vector<double> firstExpected { 0.0 };
    for (int k = 1; k < n / 4; ++k)
        firstExpected.push_back ((2 * k - 1) * 10.0);
    EXPECT_EQ (frequencies[0], firstExpected);

    // Later frames: long bins 0 .. N/2 - 2, so neither N/2 - 1 nor Nyquist.
    std::vector<double> steadyExpected;
    for (int b = 0; b <= n / 2 - 2; ++b)
        steadyExpected.push_back (b * 10.0);
    for (size_t f = 1; f < frequencies.size(); ++f)
        EXPECT_EQ (frequencies[f], steadyExpected) << "frame " << f;

    // A jump of 20 dB makes short bins win again for a frame.
    std::vector<S_Sample> loud;
    for (const auto& s : period)
        loud.push_back (10.0 * s);
    feed (a, loud);
    ASSERT_TRUE (a.readSpectrum (frame, last));
    EXPECT_LT (frame.size() / 5, steadyExpected.size());
}

// Each case feeds eight quiet hops, each with a request, then loud hops. The merged frame must
// show 16 short entries (N/4) when either channel rose by more than 10 dB, and 31 long entries
// (N/2 - 1) otherwise. The gain is 10^(dB/20); for example, 10.5 dB ≈ 3.35×. The right-only cases
// raise the right channel alone.
TEST (AnalyzerMerge, ShortBinsTakeOverOnARiseOfMoreThanTenDecibels)
{
    const struct
    {
        double riseDb;
        bool rightOnly; // either channel's rise counts
        bool shortBins;
    } cases[] = { { 9.5, false, false }, { 10.5, false, true }, { 30.0, false, true }, { -20.0, false, false },
                  { 10.5, true, true }, { 9.5, true, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.riseDb << (c.rightOnly ? " dB, right only" : " dB"));
        Stereo a (false);
        ASSERT_TRUE (a.configure (4, 3, true, false, 640, 10)); // N = 64; the short stage's hop is 16
        const auto pattern = noise (16, 7);
        std::vector<S_Sample> quiet, loud;
        const double gain = std::pow (10.0, c.riseDb / 20.0);
        for (double v : pattern)
        {
            quiet.emplace_back (v, 0.5 * v);
            loud.emplace_back (c.rightOnly ? v : gain * v, 0.5 * gain * v);
        }

        std::vector<double> frame;
        std::int32_t last = -1;
        for (int hop = 0; hop < 8; ++hop)
        {
            a.readSpectrum (frame, last);
            feed (a, quiet);
        }
        // No request during the first two loud hops: the short frame then compared with the
        // last quiet one holds only loud samples.
        feed (a, loud);
        feed (a, loud);
        a.readSpectrum (frame, last);
        feed (a, loud);
        ASSERT_TRUE (a.readSpectrum (frame, last));
        const size_t longBins = 64 / 2 - 1, shortBins = 64 / 4;
        EXPECT_EQ (frame.size() / 5, c.shortBins ? shortBins : longBins);
    }
}

// Reconfiguring with the second FFT on leaves the merged frame empty, so this read holds only the
// DC entry.
TEST (AnalyzerMerge, SwitchingOnEmptiesTheMergedFrameUntilTheNextHop)
{
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 3, false, true, 48000, 10));
    std::vector<double> frame;
    std::int32_t last = -1;
    a.readSpectrum (frame, last);
    feed (a, noise (6000, 8));
    ASSERT_TRUE (a.configure (4, 3, true, true, 48000, 10));
    last = -1;
    ASSERT_TRUE (a.readSpectrum (frame, last));
    ASSERT_EQ (frame.size(), 5u); // the 0.0 marker and the DC entry
    EXPECT_EQ (frame[0], 0.0);
}

// The left channel holds 0.3 and the right 0. After 24000 samples, the one-second window of 48000
// samples reads 24000 × 0.3 / 48000 = 0.15; after 48000 it reads 0.3 and stays there. dcEntry
// clears last so that each read returns data, and it takes the frame's last four values.
TEST (AnalyzerDc, RunningMeanOfTheLastSecond)
{
    Stereo a (false);
    ASSERT_TRUE (a.configure (4, 3, false, true, 48000, 10));
    std::vector<double> frame;
    std::int32_t last = -1;
    auto dcEntry = [&]
    {
        last = -1;
        a.readSpectrum (frame, last);
        return std::vector<double> (frame.end() - 4, frame.end());
    };

    const double c = 0.3;
    feedConstant (a, S_Sample (c, 0.0), 24000);
    auto dc = dcEntry();
    EXPECT_NEAR (dc[0], c / 2, 1e-12); // a ramp over the first second
    EXPECT_EQ (dc[2], 0.0);
    EXPECT_EQ (frame[frame.size() / 5 - 1], 0.0); // the DC marker: last frequency exactly 0.0

    feedConstant (a, S_Sample (c, 0.0), 24000);
    dc = dcEntry();
    EXPECT_NEAR (dc[0], c, 1e-12);
    EXPECT_EQ (dc[1], 0.0);
    EXPECT_EQ (dc[2], 0.0);
    EXPECT_EQ (dc[3], 0.0);

    feedConstant (a, S_Sample (c, 0.0), 100000);
    EXPECT_NEAR (dcEntry()[0], c, 1e-12);
}

// The DC window drops from 48000 to 32000 samples, with 40000 already counted. 70000 more samples
// of 1.0 must still bring the left and right real parts (frame[size - 4] and frame[size - 2]) to
// 1.0.
TEST (AnalyzerDc, ShrinkingTheRingStillRefreshesThePeriod)
{
    // The period counter is past the new length after the resize; it must still restart.
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 3, false, true, 48000, 10));
    feedConstant (a, 1.0, 40000);
    ASSERT_TRUE (a.configure (4, 3, false, true, 32000, 10));
    feedConstant (a, 1.0, 70000);
    std::vector<double> frame;
    std::int32_t last = -1;
    a.readSpectrum (frame, last);
    EXPECT_NEAR (frame[frame.size() - 4], 1.0, 1e-12);
    EXPECT_NEAR (frame[frame.size() - 2], 1.0, 1e-12);
}

// Window kind 1 with the DC entry on gives 2401 bins plus DC = 2402 entries, 5 × 2402 = 12010
// values. The left and right pairs must match exactly, and the +0.2 offset must give a positive
// real DC value with zero imaginary parts.
TEST (AnalyzerFrame, MonoFillsBothChannelsAlike)
{
    Mono a (false);
    ASSERT_TRUE (a.configure (4, 1, false, true, 48000, 10));
    std::vector<double> frame;
    std::int32_t last = -1;
    a.readSpectrum (frame, last);
    auto x = noise (6000, 9);
    for (auto& v : x)
        v += 0.2;
    feed (a, x);
    ASSERT_TRUE (a.readSpectrum (frame, last));
    ASSERT_EQ (frame.size(), 12010u);
    const size_t entries = frame.size() / 5;
    for (size_t e = 0; e < entries; ++e)
    {
        const double* q = frame.data() + entries + 4 * e;
        ASSERT_EQ (q[0], q[2]) << e;
        ASSERT_EQ (q[1], q[3]) << e;
    }
    const double* dc = frame.data() + frame.size() - 4;
    EXPECT_GT (dc[0], 0.0);
    EXPECT_EQ (dc[1], 0.0);
    EXPECT_EQ (dc[3], 0.0);
}

// N = 4800 with hops of 1200, so 48000 samples give (48000 - 4800) / 1200 + 1 = 37 frames.
// vectors[0] holds the 2401 frequencies up to 24000 Hz. With the right channel silent, the right
// channel reads exactly 0, sum and difference read a quarter of the left mean, the average reads
// half of it, and the average's peak reads the left peak exactly.
TEST (FileSpectrumAverager, LeftOnlyFile)
{
    FileSpectrumAverager avg;
    ASSERT_TRUE (avg.configure (3, 48000, 10));

    SampleChunk<S_Sample> chunk;
    std::mt19937 rng (10);
    std::uniform_real_distribution<double> d (-1, 1);
    int t = 0;
    for (int c = 0; c < 48000 / 32; ++c)
    {
        chunk.count = 32;
        for (int i = 0; i < 32; ++i, ++t)
            chunk.samples[i] = S_Sample (0.5 * std::sin (0.05 * t) + 0.1 * d (rng), 0.0);
        avg.addChunk (chunk);
    }
    // Hops of 1200 from sample 4800 on.
    EXPECT_EQ (avg.getFrameCount(), (48000u - 4800) / 1200 + 1);

    PlotDataRecord r;
    avg.getAverage (r);
    ASSERT_EQ (r.vectors[0].size(), 2401u);
    EXPECT_EQ (r.vectors[0][2400], 24000.0);
    using P = PlotDataRecord;
    for (size_t i = 0; i < 2401; ++i)
    {
        const double left = r.vectors[P::meanVector (P::left)][i];
        const double leftPeak = r.vectors[P::peakVector (P::left)][i];
        ASSERT_EQ (r.vectors[P::meanVector (P::right)][i], 0.0) << i;
        ASSERT_EQ (r.vectors[P::peakVector (P::right)][i], 0.0) << i;
        ASSERT_NEAR (r.vectors[P::meanVector (P::sum)][i], left / 4, 1e-15 + left * 1e-12) << i;
        ASSERT_NEAR (r.vectors[P::meanVector (P::difference)][i], left / 4, 1e-15 + left * 1e-12) << i;
        ASSERT_NEAR (r.vectors[P::peakVector (P::sum)][i], leftPeak / 4, 1e-15 + leftPeak * 1e-12) << i;
        ASSERT_NEAR (r.vectors[P::meanVector (P::average)][i], left / 2, 1e-15 + left * 1e-12) << i;
        ASSERT_EQ (r.vectors[P::peakVector (P::average)][i], leftPeak) << i;
    }
    EXPECT_TRUE (r.powersDiffer);
}
