#include "analysis/ToneGenerator.h"
#include "ToneTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using tonetest::componentAt;
using tonetest::cosine;
using tonetest::whiteNoise;
using Path = ToneGenerator::Path;

constexpr double fs = 48000.0;
constexpr std::size_t oneSecond = 48000;

std::vector<S_Sample> stereo (const std::vector<double>& left, const std::vector<double>& right)
{
    std::vector<S_Sample> x (left.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = { left[i], right[i] };
    return x;
}

std::vector<double> lane (const std::vector<S_Sample>& x, bool right)
{
    std::vector<double> out (x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        out[i] = right ? x[i].right : x[i].left;
    return out;
}

void run (ToneGenerator& g, std::vector<S_Sample>& x, std::size_t begin = 0, std::size_t end = 0)
{
    end = end == 0 ? x.size() : end;
    for (std::size_t p = begin; p < end; p += 32)
        g.processStereo (x.data() + p, static_cast<int> (std::min<std::size_t> (32, end - p)));
}

void run (ToneGenerator& g, std::vector<double>& x)
{
    for (std::size_t p = 0; p < x.size(); p += 32)
        g.processMono (x.data() + p, static_cast<int> (std::min<std::size_t> (32, x.size() - p)));
}

std::unique_ptr<ToneGenerator> preparedGenerator (int mode)
{
    auto g = std::make_unique<ToneGenerator>();
    g->prepare (fs);
    g->setMode (mode);
    return g;
}

double amplitudeAt (const std::vector<double>& x, double f, std::size_t begin, std::size_t end)
{
    return std::abs (componentAt (x, f, fs, begin, end));
}

//==============================================================================
TEST (ToneGenerator, StaticSineAddsTheToneAfterAOneSecondFade)
{
    auto g = preparedGenerator (ToneGenerator::staticSine);
    g->setTarget (1000.0, -6.0);
    EXPECT_EQ (g->getRamp (Path::stereo).counter, 0);

    const std::size_t length = oneSecond + 9600;
    const auto inLeft = cosine (length, 300.0, fs, 0.3);
    const auto inRight = cosine (length, 300.0, fs, -0.2);
    auto x = stereo (inLeft, inRight);
    run (*g, x);

    EXPECT_EQ (g->getRamp (Path::stereo).counter, g->getRamp (Path::stereo).length);
    std::vector<double> addedLeft (length), addedRight (length);
    for (std::size_t i = 0; i < length; ++i)
    {
        addedLeft[i] = x[i].left - inLeft[i];
        addedRight[i] = x[i].right - inRight[i];
    }
    for (std::size_t i = 0; i < length; ++i)
        ASSERT_NEAR (addedLeft[i], addedRight[i], 1e-15) << i;

    // Full level after the fade, half way through it at half a second.
    EXPECT_NEAR (amplitudeAt (addedLeft, 1000.0, oneSecond, length), 0.501187, 0.002);
    EXPECT_NEAR (amplitudeAt (addedLeft, 1000.0, oneSecond / 2 - 480, oneSecond / 2 + 480), 0.5 * 0.501187, 0.003);
    EXPECT_LT (amplitudeAt (addedLeft, 300.0, oneSecond, length), 1e-9);
}

// A new level glides in through a one-pole of 29.3 Hz: 63 % of the step after 1 / (2 pi 29.3) s.
TEST (ToneGenerator, StaticSineLevelGlidesToANewTarget)
{
    // At a quarter of the rate the sine reads 1, 0, -1, 0 from phase 1: every other sample is
    // the gain itself.
    auto g = preparedGenerator (ToneGenerator::staticSine);
    g->processMono (nullptr, 0);
    g->setTarget (fs / 4, -20.0);
    std::vector<double> x (oneSecond + 320, 0.0);
    run (*g, x);
    ASSERT_EQ (g->getPhase() % 4, 0);

    g->setTarget (fs / 4, -6.0);
    std::vector<double> y (2000, 0.0);
    run (*g, y);
    const double from = 0.1, to = 0.501187;
    std::size_t reached = 0;
    while (reached + 2 < y.size() && (std::abs (y[reached + 1]) - from) / (to - from) < 1.0 - std::exp (-1.0))
        reached += 2;
    EXPECT_NEAR (static_cast<double> (reached + 1), fs / (2.0 * M_PI * 29.31744), 4.0);
    EXPECT_NEAR (std::abs (y[y.size() - 1]), to, 1e-3);
}

TEST (ToneGenerator, StaticSineAboveNyquistAddsNothingAndKeepsThePhase)
{
    auto g = preparedGenerator (ToneGenerator::staticSine);
    g->setTarget (30000.0, 0.0);
    const auto in = stereo (whiteNoise (4800), whiteNoise (4800, 2));
    auto x = in;
    run (*g, x);
    EXPECT_TRUE (g->isSounding (Path::stereo));
    EXPECT_EQ (g->getPhase(), 0);
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ (x[i], in[i]) << i;
}

// The band filter has gain 2 and zero phase at its centre, so the band-pass of a tone at the
// centre is the tone itself once the fade is over; the first sample is still the dry input.
TEST (ToneGenerator, BandpassPassesAToneAtItsCentreUnchanged)
{
    for (Path path : { Path::stereo, Path::mono })
    {
        SCOPED_TRACE (path == Path::mono ? "mono" : "stereo");
        auto g = preparedGenerator (ToneGenerator::bandpass);
        const std::size_t length = oneSecond + 4800;
        const auto in = cosine (length, 1000.0, fs, 0.5);
        std::vector<double> out;
        if (path == Path::mono)
        {
            g->processMono (nullptr, 0); // the last path decides which band filter is designed
            g->setTarget (1000.0, 0.0);
            out = in;
            run (*g, out);
        }
        else
        {
            g->setTarget (1000.0, 0.0);
            auto x = stereo (in, in);
            run (*g, x);
            out = lane (x, false);
            EXPECT_EQ (out, lane (x, true));
        }
        EXPECT_EQ (out[0], in[0]);
        for (std::size_t i = oneSecond; i < length; ++i)
            ASSERT_NEAR (out[i], in[i], 1e-6) << i;
    }
}

// The band is one auditory filter wide (ERB = 24.7 + 0.108 f): tones at its edges come out
// 3 dB down, a tone an octave away far below.
TEST (ToneGenerator, BandpassIsOneAuditoryBandWide)
{
    for (double centre : { 1000.0, 5000.0 })
    {
        const double q = centre / (24.7 + 0.108 * centre);
        const double edge = std::sqrt (1.0 + 1.0 / (4.0 * q * q));
        // The octave is far enough up for the digital filter to part from the analogue one.
        const struct
        {
            double frequency, expectedDb, tolerance;
        } tones[] = {
            { centre * (edge + 0.5 / q), -3.0103, 0.3 },
            { centre * (edge - 0.5 / q), -3.0103, 0.3 },
            { centre * 2.0, -10.0 * std::log10 (1.0 + q * q * 1.5 * 1.5), 1.5 },
        };
        for (const auto& tone : tones)
        {
            SCOPED_TRACE (testing::Message() << centre << " Hz band, tone at " << tone.frequency);
            auto g = preparedGenerator (ToneGenerator::bandpass);
            g->processMono (nullptr, 0);
            g->setTarget (centre, 0.0);
            const std::size_t length = oneSecond + 9600;
            auto x = cosine (length, tone.frequency, fs, 0.5);
            run (*g, x);
            const double db = 20.0 * std::log10 (amplitudeAt (x, tone.frequency, oneSecond, length) / 0.5);
            EXPECT_NEAR (db, tone.expectedDb, tone.tolerance);
        }
    }
}

TEST (ToneGenerator, SetTargetDesignsOnlyTheBandFilterOfThePathThatRanLast)
{
    auto g = preparedGenerator (ToneGenerator::bandpass);
    std::vector<S_Sample> none;
    g->processStereo (none.data(), 0);
    g->setTarget (1000.0, 0.0);
    EXPECT_TRUE (g->getStereoBandFilter().isBiquadActive());
    EXPECT_FALSE (g->getMonoBandFilter().isBiquadActive());

    // The undesigned mono filter's band-pass is silent: after the fade only silence is left.
    auto x = cosine (oneSecond + 320, 1000.0, fs, 0.5);
    run (*g, x);
    for (std::size_t i = oneSecond; i < x.size(); ++i)
        ASSERT_EQ (x[i], 0.0) << i;
}

// A Hilbert-pair envelope of a sine of amplitude a is its RMS, a/sqrt(2).
TEST (ToneGenerator, DynamicSineFollowsTheRmsOfTheInputBand)
{
    for (double f : { 1000.0, 5000.0 })
    {
        for (Path path : { Path::stereo, Path::mono })
        {
            SCOPED_TRACE (testing::Message() << f << (path == Path::mono ? " mono" : " stereo"));
            auto g = preparedGenerator (ToneGenerator::dynamicSine);
            const std::size_t length = 2 * oneSecond;
            const std::size_t begin = length - 9600;
            if (path == Path::mono)
            {
                g->processMono (nullptr, 0);
                g->setTarget (f, 0.0);
                auto x = cosine (length, f, fs, 0.4);
                run (*g, x);
                EXPECT_NEAR (amplitudeAt (x, f, begin, length), 0.4 / std::sqrt (2.0), 0.01);
            }
            else
            {
                g->setTarget (f, 0.0);
                auto x = stereo (cosine (length, f, fs, 0.4), cosine (length, f, fs, 0.1));
                run (*g, x);
                EXPECT_NEAR (amplitudeAt (lane (x, false), f, begin, length), 0.4 / std::sqrt (2.0), 0.01);
                EXPECT_NEAR (amplitudeAt (lane (x, true), f, begin, length), 0.1 / std::sqrt (2.0), 0.0025);
            }
        }
    }

    auto g = preparedGenerator (ToneGenerator::dynamicSine);
    g->setTarget (1000.0, 0.0);
    std::vector<S_Sample> silence (oneSecond / 2);
    run (*g, silence);
    for (const auto& v : silence)
        ASSERT_EQ (v, S_Sample (0.0, 0.0));
}

// The same noise value goes to both lanes, each scaled by its own lane's envelope.
TEST (ToneGenerator, DynamicNoiseSharesTheNoiseBetweenLanes)
{
    auto g = preparedGenerator (ToneGenerator::dynamicNoise);
    g->setTarget (3000.0, 0.0);
    const std::size_t length = oneSecond + 9600;
    auto x = stereo (cosine (length, 3000.0, fs, 0.1), cosine (length, 3000.0, fs, 0.2));
    run (*g, x);

    double energy = 0.0;
    for (std::size_t i = oneSecond; i < length; ++i)
    {
        ASSERT_TRUE (std::isfinite (x[i].left));
        ASSERT_NEAR (x[i].right, 2.0 * x[i].left, 1e-9) << i;
        energy += x[i].left * x[i].left;
    }
    EXPECT_GT (energy, 0.0);
}

// Only the designs and ramps survive a mode change; which states are cleared depends on whether
// the change enters or leaves Static Sine and the two dynamic modes. The states only fill up in
// the modes that use them, so the table starts from modes where they are filled.
// The noise is the sum of two uniform values at +24 dB (RMS 10^(24/20) sqrt(2/3)) through the
// band, whose noise bandwidth is pi/2 ERB; scaled by the input band's RMS.
TEST (ToneGenerator, DynamicNoiseLevelFollowsTheInputBand)
{
    for (double centre : { 1000.0, 3000.0 })
    {
        SCOPED_TRACE (centre);
        auto g = preparedGenerator (ToneGenerator::dynamicNoise);
        g->processMono (nullptr, 0);
        g->setTarget (centre, 0.0);
        const std::size_t length = 3 * oneSecond;
        auto x = cosine (length, centre, fs, 0.1);
        run (*g, x);

        const double bandwidth = 0.5 * M_PI * (24.7 + 0.108 * centre);
        const double noiseRms = std::pow (10.0, 24.0 / 20.0) * std::sqrt (2.0 / 3.0) * std::sqrt (bandwidth / (0.5 * fs));
        const double expectedDb = 20.0 * std::log10 (noiseRms * 0.1 / std::sqrt (2.0));
        EXPECT_NEAR (20.0 * std::log10 (tonetest::rms (x, oneSecond + oneSecond / 2, length)), expectedDb, 1.0);
    }
}

TEST (ToneGenerator, SetModeClearsTheStatesTheNewModeStartsAfresh)
{
    struct Case
    {
        int from, to;
        bool filtersCleared, followersCleared;
    };
    const Case cases[] = {
        { 1, 2, false, false },
        { 2, 1, false, false },
        { 3, 2, false, true },
        { 2, 3, false, true },
        { 1, 0, true, true },
        { 3, 0, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to);
        auto g = preparedGenerator (ToneGenerator::dynamicNoise);
        g->setTarget (5000.0, 0.0); // designs the stereo band filter and the noise filter
        auto noise = stereo (whiteNoise (4800), whiteNoise (4800, 77));
        run (*g, noise, 0, 2400);
        g->setMode (c.from);
        run (*g, noise, 2400, 4800);
        ASSERT_FALSE (g->getStereoBandFilter().isStateClear());
        ASSERT_FALSE (g->getNoiseFilter().isStateClear());

        g->setMode (c.to);
        EXPECT_EQ (g->getMode(), c.to);
        EXPECT_EQ (g->getStereoBandFilter().isStateClear(), c.filtersCleared);
        EXPECT_EQ (g->getNoiseFilter().isStateClear(), c.filtersCleared);
        EXPECT_EQ (g->getStereoFollower().isStateClear(), c.followersCleared);
        EXPECT_TRUE (g->getStereoBandFilter().isFirActive());
    }
}

TEST (ToneGenerator, StopFadesOutOverOneSecondAndATargetReversesTheFade)
{
    auto g = preparedGenerator (ToneGenerator::staticSine);
    g->setTarget (1000.0, 0.0);
    std::vector<S_Sample> x (oneSecond);
    run (*g, x);
    const int length = g->getRamp (Path::stereo).length;
    ASSERT_EQ (g->getRamp (Path::stereo).counter, length);

    g->stop();
    std::vector<S_Sample> silence (static_cast<std::size_t> (length - 1));
    run (*g, silence);
    EXPECT_TRUE (g->isSounding (Path::stereo));
    S_Sample last (0.0, 0.0);
    g->processStereo (&last, 1);
    EXPECT_FALSE (g->isSounding (Path::stereo));

    S_Sample untouched (0.25, -0.5);
    g->processStereo (&untouched, 1);
    EXPECT_EQ (untouched, S_Sample (0.25, -0.5));

    // A new target during a fade-out turns it round where it is.
    g->setTarget (1000.0, 0.0);
    std::vector<S_Sample> some (200);
    run (*g, some);
    g->stop();
    run (*g, some, 0, 50);
    EXPECT_EQ (g->getRamp (Path::stereo).counter, 150);
    g->setTarget (1000.0, 0.0);
    run (*g, some, 0, 10);
    EXPECT_EQ (g->getRamp (Path::stereo).counter, 160);
}

TEST (ToneGenerator, PrepareSetsTheRampsToTheirEndStates)
{
    auto g = preparedGenerator (ToneGenerator::staticSine);
    g->setTarget (1000.0, 0.0);
    g->prepare (44100.0);
    EXPECT_EQ (g->getRamp (Path::stereo).length, 44100);
    EXPECT_EQ (g->getRamp (Path::mono).counter, 44100);
    EXPECT_EQ (g->getRamp (Path::stereo).counter, 44100);

    g->stop();
    g->prepare (96000.0);
    EXPECT_EQ (g->getRamp (Path::mono).counter, 0);
    EXPECT_FALSE (g->isSounding (Path::stereo));
    EXPECT_FALSE (g->isSounding (Path::mono));
}

// The editor repeats the held target every 10 ms; the sine must never step back for it.
TEST (ToneGenerator, RepeatedTargetNeverStepsThePhaseBack)
{
    for (double f : { 997.3, 1234.567, 440.0, 12345.6 })
    {
        SCOPED_TRACE (f);
        auto g = preparedGenerator (ToneGenerator::staticSine);
        g->setTarget (f, -20.0);
        std::vector<S_Sample> chunk (32);
        for (int call = 0; call < 3000; ++call)
        {
            g->processStereo (chunk.data(), 32);
            const auto before = g->getPhase();
            g->setTarget (f, -20.0);
            ASSERT_EQ (g->getPhase(), before) << call;
        }

        // A real change rescales the phase so the sine continues.
        const auto before = g->getPhase();
        g->setTarget (2.0 * f, -20.0);
        EXPECT_NEAR (static_cast<double> (g->getPhase()), before / 2.0, 1.0);
    }
}

TEST (ToneGenerator, TargetsThatAreNotFiniteOrNotPositiveAreIgnored)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double targets[][2] = { { nan, 0.0 }, { inf, 0.0 }, { 0.0, 0.0 }, { -1000.0, 0.0 }, { 1000.0, nan }, { 1000.0, inf }, { 1000.0, -inf } };

    for (int mode : { 0, 3 })
    {
        for (const auto& t : targets)
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << ": " << t[0] << " Hz " << t[1] << " dB");
            auto g = preparedGenerator (mode);
            g->setTarget (t[0], t[1]);
            EXPECT_FALSE (g->isSounding (Path::stereo));
            EXPECT_EQ (g->getFrequency(), 1000.0);

            g->setTarget (2000.0, -6.0);
            g->setTarget (t[0], t[1]);
            EXPECT_EQ (g->getFrequency(), 2000.0);
            EXPECT_NEAR (g->getTargetGain(), 0.501187, 1e-6);
            auto x = stereo (whiteNoise (960), whiteNoise (960, 4));
            run (*g, x);
            for (const auto& v : x)
                ASSERT_TRUE (std::isfinite (v.left) && std::isfinite (v.right));
        }
    }
}

TEST (ToneGenerator, NoiseSeedsCountGeneratorsFromOne)
{
    ToneGenerator a, b, c;
    EXPECT_GE (a.getNoiseState(), 1u);
    EXPECT_EQ (b.getNoiseState(), a.getNoiseState() + 1);
    EXPECT_EQ (c.getNoiseState(), a.getNoiseState() + 2);
}

TEST (ToneGenerator, ThirdGeneratorOfAFreshProcessIsSeededWithThree)
{
    // The threadsafe style re-runs this test in a new process, where no generator exists yet.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    auto seedOfThird = [] {
        const ToneGenerator first;
        const ToneGenerator second;
        const ToneGenerator third;
        std::exit (first.getNoiseState() == 1 && third.getNoiseState() == 3 ? 0 : 1);
    };
    EXPECT_EXIT (seedOfThird(), testing::ExitedWithCode (0), "");
}

TEST (ToneGenerator, NoiseOfAnUndesignedFilterIsSilentButAdvancesTheSeed)
{
    ToneGenerator g;
    const auto seed = g.getNoiseState();
    EXPECT_EQ (g.nextNoiseSample(), 0.0);
    EXPECT_NE (g.getNoiseState(), seed);
    EXPECT_LE (g.getNoiseState(), 0x7fffffffu);
}
} // namespace
