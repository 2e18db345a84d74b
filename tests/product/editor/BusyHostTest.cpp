// The editor in a host whose message thread is busy: its ticks then come slower than the
// analyser's frames would need, and unevenly. Audio plays in real time on a thread of its own,
// the editor ticks from its own tick thread through the message loop, and a host timer keeps the
// message thread busy. The curves are read from the editor's data after every tick.
#include "EditorTestFixture.h"

#include "hosts/BusyTimer.h"
#include "hosts/PacedLoop.h"
#include "hosts/PinkNoise.h"
#include "product/processor/ProcessorHarness.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <limits>
#include <thread>
#include <vector>

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{

constexpr double toneFrequency = hvntest::ToneInPinkNoise::toneFrequency;
constexpr double floorDb = -210.0;

// Pink noise and a 1 kHz sine at -6 dBFS, the same in both channels, played in 512-sample blocks
// paced by the wall clock as a sound card paces a host.
class PacedPlayer
{
public:
    explicit PacedPlayer (zenthratest::Harness& h) : harness (h)
    {
        thread = std::thread ([this] { run(); });
    }

    ~PacedPlayer()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        hvntest::runPaced (running, 512.0 / 48000.0, [this]
        {
            auto block = harness.makeBlock (512, [] (int, int) { return 0.0; });
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const double v = signal.next();
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, v);
            }
            harness.process (block);
        });
    }

    zenthratest::Harness& harness;
    std::thread thread;
    std::atomic<bool> running { true };
    hvntest::ToneInPinkNoise signal;
};

// The median of the bands 1/8 to 1/2 octave away on either side.
double neighbourMedian (const std::vector<double>& centres, const std::vector<double>& curve, std::size_t i,
                        std::vector<double>& around)
{
    const double f = centres[i], near = std::log (2.0) / 8.0, far = std::log (2.0) / 2.0;
    around.clear();
    const auto first = std::lower_bound (centres.begin(), centres.end(), f * std::exp (-far)) - centres.begin();
    for (auto j = (std::size_t) first; j < centres.size() && centres[j] <= f * std::exp (far); ++j)
        if (std::abs (std::log (centres[j] / f)) >= near)
            around.push_back (curve[j]);
    if (around.empty())
        return floorDb;
    std::nth_element (around.begin(), around.begin() + (long) around.size() / 2, around.end());
    return around[around.size() / 2];
}

struct Sighting
{
    double db = -std::numeric_limits<double>::infinity();
    double frequency = 0.0;

    void take (double value, double f)
    {
        if (value > db)
            db = value, frequency = f;
    }

    juce::String describe() const { return juce::String (db, 1) + " dB at " + juce::String (frequency, 0) + " Hz"; }
};

// The product's editor, watched after each of its ticks. A Peak plot's curve can only show, at a
// band, levels its ticks were given within the smoothing's reach of that band (plus the band's
// weighting): what stands above that is not in the signal.
class WatchedEditor : public HvnZenthraAudioProcessorEditor
{
public:
    using HvnZenthraAudioProcessorEditor::HvnZenthraAudioProcessorEditor;

    void frameTick() override
    {
        HvnZenthraAudioProcessorEditor::frameTick();
        if (watching)
            for (int n = 0; n < 2; ++n)
                watch (n);
    }

    bool watching = false;
    Sighting unfounded[2]; // bands above what their plot was given, by how far they stand out
    Sighting aboveInput[2]; // how far any band goes above what its plot was given
    Sighting standingOut[2]; // how far any band stands above its neighbours, peaks of the noise included
    std::int64_t ticksWatched = 0;
    double ticksPerFrameSum = 0.0;

private:
    void watch (int n)
    {
        const auto& post = postProcessors[n];
        const auto& centres = post.bandCentres;
        const auto& curve = curves[n];
        auto& given = givenDb[n];
        const std::size_t count = centres.size();
        if (curve.size() != count || post.levelSections.size() != count)
            return;
        if (given.size() != count || centresSeen[n] != centres)
        {
            // A new grid: start over.
            centresSeen[n] = centres;
            given.assign (count, floorDb);
            return;
        }
        for (std::size_t i = 0; i < count; ++i)
            given[i] = std::max (given[i], post.levelSections[i].x1); // the level this tick was given

        if (n == 0)
        {
            ++ticksWatched;
            ticksPerFrameSum += (post.frameIntervalPeriodSum + post.frameIntervalRemainder) * 0.1;
        }

        // 1/12 octave smoothing reaches about that far each way; twice that is safe.
        const double reach = std::log (2.0) / 6.0;
        std::size_t lo = 0, hi = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            const double f = centres[i];
            if (f < 40.0 || f > 12000.0 || (f > toneFrequency * 0.7 && f < toneFrequency * 1.4))
                continue;
            while (centres[lo] < f * std::exp (-reach))
                ++lo;
            hi = std::max (hi, lo);
            while (hi + 1 < count && centres[hi + 1] <= f * std::exp (reach))
                ++hi;
            double reached = floorDb;
            for (std::size_t j = lo; j <= hi; ++j)
                reached = std::max (reached, given[j]);
            const double weighting = post.weightingOn && i < post.weightingCurve.size() ? post.weightingCurve[i] : 0.0;
            const double bound = reached <= floorDb ? floorDb : reached + weighting;

            const double standout = curve[i] - neighbourMedian (centres, curve, i, scratch);
            standingOut[n].take (standout, f);
            aboveInput[n].take (curve[i] - bound, f);
            if (curve[i] > bound + 0.01)
                unfounded[n].take (standout, f);
        }
    }

    std::vector<double> givenDb[2], centresSeen[2], scratch;
};

} // namespace

//==============================================================================
// With the default preset's traces (Peak "Fast" and Peak "Slow", 1/12 octave smoothing) and pink
// noise with a sine, no band away from the sine stands 12 dB above its neighbours where the
// signal has no peak, whether the message thread is idle or kept busy, at Medium and at Low
// precision. The figures printed are the editor's tick rates and what its curves showed.
TEST_F (ProductEditorTest, ABusyHostShowsNoPeakThatIsNotInTheSignal)
{
    zenthratest::Harness h;
    h.prepare (48000.0, 512);
    for (int n = 0; n < 4; ++n)
        h.setParameter (plotParamIndex (n, plotParamVisible), n < 2 ? 1 : 0);
    for (int n = 0; n < 2; ++n)
    {
        h.setParameter (plotParamIndex (n, plotParamSource), sourceInput);
        h.setParameter (plotParamIndex (n, plotParamSmoothing), 4); // "1/12 oct"
        h.setParameter (plotParamIndex (n, plotParamDetection), 0); // Peak
        h.setParameter (plotParamIndex (n, plotParamTiming), n == 0 ? 0 : 3); // "Fast", "Slow"
    }

    // The editor as a host makes it: its tick thread runs.
    auto editor = std::make_unique<WatchedEditor> (*h);
    PacedPlayer player (h);

    struct Phase
    {
        const char* name;
        int precision;
        double busyMs;
    };
    const Phase phases[] = {
        { "Medium, idle", 1, 0.0 },
        { "Medium, busy 30 ms every 10 ms", 1, 30.0 },
        { "Low, idle", 0, 0.0 },
        { "Low, busy 10 ms every 10 ms", 0, 10.0 },
    };
    auto& messages = *juce::MessageManager::getInstance();
    for (const auto& phase : phases)
    {
        SCOPED_TRACE (phase.name);
        h.setParameter (paramFftPrecision, phase.precision);
        hvntest::BusyTimer host (phase.busyMs);
        if (phase.busyMs > 0.0)
            host.startTimer (10);
        editor->watching = true;
        messages.runDispatchLoopUntil (1000); // the new grid arrives

        // What the plots were given counts from here: the "Slow" trace holds a while.
        for (auto* s : { editor->unfounded, editor->aboveInput, editor->standingOut })
            s[0] = s[1] = {};
        editor->ticksWatched = 0;
        editor->ticksPerFrameSum = 0.0;
        const double start = juce::Time::getMillisecondCounterHiRes();
        messages.runDispatchLoopUntil (5000);
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        host.stopTimer();
        editor->watching = false;

        std::cout << phase.name << ": " << juce::String ((double) editor->ticksWatched / seconds, 1) << " ticks a second, "
                  << juce::String (editor->ticksPerFrameSum / (double) juce::jmax<std::int64_t> (1, editor->ticksWatched), 2)
                  << " ticks a frame\n";
        for (int n = 0; n < 2; ++n)
            std::cout << "  plot " << n << ": most above its input " << editor->aboveInput[n].describe()
                      << "; standing out most " << editor->standingOut[n].describe() << ", of those above their input "
                      << editor->unfounded[n].describe() << std::endl;
        ASSERT_GT (editor->ticksWatched, 50);
        for (int n = 0; n < 2; ++n)
        {
            EXPECT_LT (editor->unfounded[n].db, 12.0) << "plot " << n << ": a band stands out " << editor->unfounded[n].describe()
                                                      << " with no such level in what the plot was given";
            // Nor does any band show more than it was given, by any amount worth a pixel.
            EXPECT_LT (editor->aboveInput[n].db, 0.1) << "plot " << n;
        }
    }
}
