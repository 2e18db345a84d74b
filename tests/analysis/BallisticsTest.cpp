#include "analysis/SpectrumPostProcessor.h"

#include "PostProcessorFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using postframes::flatFrame;

struct Plot
{
    SpectrumPostProcessor p;
    std::size_t band = 0;
    std::vector<double> curve;

    Plot (bool peak, int timing)
    {
        p.setBandGrid (10.0, 48000.0);
        p.setTiming (peak, timing, 100.0);
        band = postframes::bandNearest (p.bandCentres, 1000.0);
    }

    // One display tick with a new frame of the given amplitude (or none).
    double step (double amplitude)
    {
        if (amplitude >= 0.0)
            p.pushFrame (flatFrame (amplitude));
        p.tick();
        return show();
    }

    double show()
    {
        p.renderCurve (curve);
        return curve[band];
    }
};

TEST (Ballistics, PeakFastAttacksAtOnceAndDecaysWithItsTimeConstant)
{
    Plot plot (true, 0);
    EXPECT_NEAR (plot.step (1.0), 0.0, 1e-9); // one frame per tick: the attack passes the level

    // Falling to silence, the distance to the floor shrinks by e^(-1) every τ = 0.05 s (5 ticks).
    double previous = plot.step (0.0);
    for (int i = 0; i < 10; ++i)
    {
        const double level = plot.step (0.0);
        EXPECT_NEAR ((level + 210.0) / (previous + 210.0), std::exp (-1.0 / 5.0), 0.002) << i;
        previous = level;
    }
}

TEST (Ballistics, EveryTimingChoiceHasItsOwnTimeConstant)
{
    // Peak levels fall, RMS powers rise, by e^(-1) of the remaining distance per time constant;
    // measured from the per-tick factor at 100 ticks a second.
    struct Row
    {
        bool peak;
        int timing;
        const char* name;
        double tau;
    };
    const Row rows[] = {
        { true, 0, "Peak Fast", 0.05 },   { true, 1, "Peak Default", 0.15 },  { true, 2, "Peak Gentle", 0.316 },
        { true, 3, "Peak Slow", 0.5 },    { false, 0, "RMS Fast", 0.05 },     { false, 1, "RMS Default", 0.115 },
        { false, 2, "RMS Gentle", 0.866 }, { false, 3, "RMS Slow", 1.581 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Plot plot (row.peak, row.timing);
        // Distance still to go: to the floor for a falling peak level, to full power for RMS.
        const auto distance = [&] (double amplitude)
        {
            const double level = plot.step (amplitude);
            return row.peak ? level + 210.0 : 1.0 - std::pow (10.0, level / 10.0);
        };
        if (row.peak)
            plot.step (1.0);
        const double target = row.peak ? 0.0 : 1.0;
        distance (target);
        const double first = distance (target);
        const double second = distance (target);
        const double measured = -0.01 / std::log (second / first);
        EXPECT_NEAR (measured, row.tau, 0.02 * row.tau);
    }
}

TEST (Ballistics, AttackFollowsTheFrameInterval)
{
    Plot plot (true, 0);
    for (int i = 0; i < 40; ++i)
    {
        plot.step (1e-6); // -120 dB
        for (int t = 0; t < 3; ++t)
            plot.step (-1.0);
    }
    // Four ticks per frame: the attack slows to a cut-off near 0.183 cycles per tick.
    EXPECT_NEAR ((plot.p.frameIntervalPeriodSum + plot.p.frameIntervalRemainder) * 0.1, 4.0, 1e-12);
    FirstOrderSection expected;
    expected.designOnePole (0.732936 / 4.0);
    EXPECT_DOUBLE_EQ (plot.p.attackSection.a1, expected.a1);
    const double level = plot.step (1.0);
    EXPECT_GT (level, -120.0);
    EXPECT_LT (level, -10.0);
}

// Display ticks between analyser frames, in turn: a busy message thread slows the ticks, and
// unevenly, so every ratio from one tick per frame to a hundred comes.
struct TickPattern
{
    const char* name;
    std::vector<int> gaps;

    double mean() const
    {
        double sum = 0.0;
        for (int g : gaps)
            sum += g;
        return sum / static_cast<double> (gaps.size());
    }
};

const TickPattern tickPatterns[] = {
    { "1", { 1 } },
    { "1,2", { 1, 2 } },
    { "2", { 2 } },
    { "2,3", { 2, 3 } },
    { "3", { 3 } },
    { "4", { 4 } },
    { "1,3", { 1, 3 } },
    { "burst", { 1, 1, 1, 5 } },
    { "jittered", { 2, 1, 3, 1, 2, 4, 1, 2, 3, 1, 1, 2 } },
    { "7", { 7 } },
    { "100", { 100 } },
};

// Feeds frames `gaps` ticks apart and shows the curve after every tick.
template <typename Seen>
void feedFrame (SpectrumPostProcessor& p, const std::vector<double>& frame, int gap, std::vector<double>& curve, Seen&& seen)
{
    p.pushFrame (frame);
    for (int t = 0; t < gap; ++t)
    {
        p.tick();
        p.renderCurve (curve);
        seen();
    }
}

TEST (Ballistics, NeverShowsMoreThanItWasGivenAtAnyTickRate)
{
    // Steady bands at -20 dB with a one-frame dip of 40 dB every fifth frame. A peak follower
    // whose attack rings would show the rise after each dip above -20 dB.
    const double highDb = -20.0;
    for (double binWidth : { 10.0, 5.0, 2.5 }) // the three precisions' grids
    {
        const auto high = flatFrame (std::pow (10.0, highDb / 20.0), postframes::Bin {}, binWidth);
        const auto dip = flatFrame (std::pow (10.0, (highDb - 40.0) / 20.0), postframes::Bin {}, binWidth);
        for (bool peak : { true, false })
            for (int timing = 0; timing < 4; ++timing)
                for (const auto& pattern : tickPatterns)
                {
                    SpectrumPostProcessor p;
                    p.setBandGrid (binWidth, 48000.0);
                    p.setTiming (peak, timing, 100.0);
                    std::vector<double> curve;
                    double worst = -1000.0;
                    const int frames = pattern.mean() > 10.0 ? 12 : 40;
                    for (int f = 0; f < frames; ++f)
                        feedFrame (p, f % 5 == 3 ? dip : high, pattern.gaps[(std::size_t) f % pattern.gaps.size()], curve,
                                   [&] { worst = std::max (worst, *std::max_element (curve.begin(), curve.end())); });
                    EXPECT_LE (worst, highDb + 1e-9) << binWidth << " Hz bins, " << (peak ? "Peak" : "RMS") << " timing "
                                                     << timing << ", ticks per frame " << pattern.name;
                }
    }
}

TEST (Ballistics, AttackReachesARiseAsFastAsAtFourTicksPerFrame)
{
    // A rise of 40 dB after a steady level: ticks until the curve is within 0.5 dB of it.
    const auto low = flatFrame (std::pow (10.0, -60.0 / 20.0));
    const auto high = flatFrame (std::pow (10.0, -20.0 / 20.0));
    const auto ticksToRise = [&] (const TickPattern& pattern, int timing)
    {
        Plot plot (true, timing);
        std::vector<double> curve;
        std::size_t at = 0;
        const auto nextGap = [&] { return pattern.gaps[at++ % pattern.gaps.size()]; };
        for (int f = 0; f < 30; ++f)
            feedFrame (plot.p, low, nextGap(), curve, [] {});
        int ticks = 0;
        bool reached = false;
        while (! reached && ticks < 1000)
            feedFrame (plot.p, high, nextGap(), curve, [&] {
                if (! reached)
                    ++ticks, reached = curve[plot.band] >= -20.5;
            });
        return ticks;
    };

    for (int timing : { 0, 3 })
    {
        const int atFour = ticksToRise (TickPattern { "4", { 4 } }, timing);
        EXPECT_EQ (atFour, 4) << "timing " << timing;
        for (const auto& pattern : tickPatterns)
        {
            if (pattern.mean() > 4.0)
                continue;
            EXPECT_LE (ticksToRise (pattern, timing), atFour) << "timing " << timing << ", ticks per frame " << pattern.name;
        }
    }
}

TEST (Ballistics, OnePoleDesignsWeighNothingNegatively)
{
    // Every cut-off, those above a quarter of the tick rate included, gives a weighted mean of
    // input, last input and last output: unit gain, no negative weight. Up to a quarter the
    // bilinear design itself (the attack at four ticks per frame and more, every release).
    struct Row
    {
        double cutoff, b0, a1;
    };
    const Row bilinear[] = {
        { 0.0318309886, 0.0911855952, 0.8176288095 }, // Peak "Fast" at 100 ticks a second
        { 0.732936 / 4.0, 0.3935586263, 0.2128827474 },
        { 0.732936 / 3.0, 0.4910643594, 0.0178712812 },
    };
    for (const auto& row : bilinear)
    {
        FirstOrderSection s;
        s.designOnePole (row.cutoff);
        EXPECT_NEAR (s.b0, row.b0, 1e-9) << row.cutoff;
        EXPECT_NEAR (s.b1, row.b0, 1e-9) << row.cutoff;
        EXPECT_NEAR (s.a1, row.a1, 1e-9) << row.cutoff;
    }

    double lastB0 = 0.0;
    for (double cutoff = 0.001; cutoff < 0.6; cutoff += 0.001)
    {
        FirstOrderSection s;
        s.designOnePole (cutoff);
        EXPECT_GE (s.b0, 0.0) << cutoff;
        EXPECT_GE (s.b1, 0.0) << cutoff;
        EXPECT_GE (s.a1, 0.0) << cutoff;
        EXPECT_NEAR (s.b0 + s.b1 + s.a1, 1.0, 1e-12) << cutoff;
        EXPECT_GE (s.b0, lastB0) << cutoff; // a higher cut-off never answers more slowly
        lastB0 = s.b0;
    }
}

TEST (Ballistics, RmsSlowReachesSixtyThreePercentAfterItsTimeConstant)
{
    Plot plot (false, 3);
    double power = 0.0;
    for (int i = 0; i < 158; ++i)
        power = std::pow (10.0, plot.step (1.0) / 10.0);
    EXPECT_NEAR (power, 1.0 - std::exp (-1.0), 0.005);
}

TEST (Ballistics, InfiniteAveragesAndHolds)
{
    // Entered from silence the average counts that silence once; a reset starts it empty.
    Plot rms (false, 4);
    EXPECT_EQ (rms.p.sumCount, 1u);
    rms.p.reset();
    for (double power : { 1.0, 2.0, 3.0 })
        rms.step (std::sqrt (power));
    EXPECT_NEAR (rms.show(), 10.0 * std::log10 (2.0), 1e-9);
    rms.p.reset();
    EXPECT_EQ (rms.show(), -210.0);
    EXPECT_NEAR (rms.step (std::sqrt (5.0)), 10.0 * std::log10 (5.0), 1e-9);

    Plot peak (true, 4);
    for (double amplitude : { 0.1, 1.0, 0.01 })
        peak.step (amplitude);
    EXPECT_NEAR (peak.show(), 0.0, 1e-9);
}

TEST (Ballistics, TimingSwitchesCarryTheLevel)
{
    Plot plot (true, 0);
    plot.step (1.0);
    plot.step (0.0);
    const double decaying = plot.step (0.0);
    ASSERT_LT (decaying, -20.0);

    // Peak to RMS and back keeps the shown level.
    plot.p.setTiming (false, 0, 100.0);
    EXPECT_NEAR (plot.show(), decaying, 1e-9);
    plot.p.setTiming (true, 0, 100.0);
    EXPECT_NEAR (plot.show(), decaying, 1e-9);

    // Entering Infinite starts the hold at the current level.
    plot.p.setTiming (true, 4, 100.0);
    EXPECT_NEAR (plot.show(), decaying, 1e-9);
    plot.step (1e-6);
    EXPECT_NEAR (plot.show(), decaying, 1e-9);

    // Leaving it starts the sections from silence.
    plot.p.setTiming (true, 1, 100.0);
    EXPECT_NEAR (plot.show(), -210.0, 1e-9);
    plot.p.setTiming (false, 1, 100.0);
    EXPECT_NEAR (plot.show(), -210.0, 1e-9);

    // RMS powers of 0 become Peak levels at the floor.
    plot.p.powerSections[plot.band].y1 = 0.0;
    plot.p.setTiming (true, 1, 100.0);
    EXPECT_NEAR (plot.p.levelSections[plot.band].y1, -210.0, 1e-9);
}

TEST (Ballistics, ReferenceKeepsSectionsOnSwitch)
{
    Plot plot (true, 0);
    plot.step (1.0);
    PlotDataRecord record;
    plot.p.loadReferenceData (record);
    const auto before = plot.p.levelSections[plot.band];
    plot.p.setTiming (false, 4, 100.0);
    plot.p.setTiming (true, 2, 100.0);
    EXPECT_EQ (plot.p.levelSections[plot.band].y1, before.y1);
    EXPECT_EQ (plot.p.levelSections[plot.band].x1, before.x1);
    EXPECT_NE (plot.p.levelSections[plot.band].a1, before.a1); // coefficients still follow
    EXPECT_EQ (plot.p.dcLevelDb(), -210.0);
}

TEST (Ballistics, DcLevel)
{
    const postframes::Bin dc { 0.5, 0.0, 0.5, 0.0 };
    const double expectedDb = 20.0 * std::log10 (0.5);

    Plot plot (false, 1);
    // The 10 Hz grid keeps 20 frames of DC; the level waits for more than half of them.
    for (int i = 0; i < 10; ++i)
    {
        plot.p.pushFrame (flatFrame (1.0, dc));
        plot.p.tick();
        ASSERT_NEAR (plot.p.dcLevelDb(), -210.0, 1e-9) << i;
    }
    plot.p.pushFrame (flatFrame (1.0, dc));
    plot.p.tick();
    EXPECT_GT (plot.p.dcLevelDb(), -210.0);
    for (int i = 0; i < 1000; ++i)
    {
        plot.p.pushFrame (flatFrame (1.0, dc));
        plot.p.tick();
    }
    EXPECT_NEAR (plot.p.dcLevelDb(), expectedDb, 1e-3);

    plot.p.reset();
    EXPECT_NEAR (plot.p.dcLevelDb(), -210.0, 1e-9);

    // Infinite timing shows the mean of every frame since the reset.
    plot.p.setTiming (false, 4, 100.0);
    plot.p.pushFrame (flatFrame (1.0, dc));
    plot.p.pushFrame (flatFrame (1.0, postframes::Bin { 1.5, 0.0, 1.5, 0.0 }));
    EXPECT_NEAR (plot.p.dcLevelDb(), 0.0, 1e-9);

    // A bin width below 0.25 Hz still has a ring of one frame: a finite level.
    SpectrumPostProcessor fine;
    fine.setBandGrid (0.1, 48000.0);
    fine.setTiming (false, 0, 100.0);
    for (int i = 0; i < 1000; ++i)
    {
        fine.pushFrame (flatFrame (1.0, dc));
        fine.tick();
    }
    EXPECT_NEAR (fine.dcLevelDb(), expectedDb, 1e-3);
}

TEST (Ballistics, DcLevelSettlesWithAHalfSecondTimeConstant)
{
    // Under 0.25 Hz bins the ring holds one frame, so the filter sees the DC at once.
    for (int timing : { 0, 3 })
    {
        SCOPED_TRACE (timing);
        SpectrumPostProcessor p;
        p.setBandGrid (0.1, 48000.0);
        p.setTiming (false, timing, 100.0);
        const double target = 20.0 * std::log10 (0.5);
        const auto distance = [&] {
            p.pushFrame (flatFrame (1.0, postframes::Bin { 0.5, 0.0, 0.5, 0.0 }));
            p.tick();
            return p.dcLevelDb() - target;
        };
        distance();
        const double first = distance();
        const double second = distance();
        EXPECT_NEAR (-0.01 / std::log (second / first), 0.5, 0.01);
    }
}

TEST (Ballistics, ResetClearsDetectionButKeepsFrameTiming)
{
    Plot plot (true, 0);
    for (int i = 0; i < 5; ++i)
        plot.step (1.0);
    const auto ticks = plot.p.tickCount;
    plot.p.reset();
    EXPECT_NEAR (plot.show(), -210.0, 1e-9);
    EXPECT_EQ (plot.p.tickCount, ticks);
    EXPECT_EQ (plot.p.sumCount, 0u);
    EXPECT_NEAR (plot.step (1.0), 0.0, 1e-9);
}

} // namespace
