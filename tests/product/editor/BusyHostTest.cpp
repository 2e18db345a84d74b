// The editor in a host whose message thread is busy: its ticks then come slower than the
// analyser's frames would need, and unevenly. Audio plays in real time on a thread of its own,
// the editor ticks from its own tick thread through the message loop, and a host timer keeps the
// message thread busy. The curves are read from the editor's data after every tick.
#include "EditorTestFixture.h"

#include "hosts/BusyTimer.h"
#include "hosts/PacedLoop.h"
#include "hosts/PinkNoise.h"
#include "product/processor/ProcessorHarness.h"
#include "support/Slowdown.h"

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

// Where a band's curve is checked, and the bands around it: the reach of 1/12 octave smoothing
// (about that far each way; twice that is safe), and the neighbours 1/8 to 1/2 octave away on
// either side. Worked out once per grid.
struct Neighbourhood
{
    bool checked = false; // between 40 Hz and 12 kHz, away from the tone
    std::size_t reachFirst = 0, reachLast = 0;
    std::size_t aroundFirst = 0, nearFirst = 0, nearEnd = 0, aroundEnd = 0; // [aroundFirst, nearFirst) and [nearEnd, aroundEnd)
};

std::vector<Neighbourhood> neighbourhoods (const std::vector<double>& centres)
{
    const auto index = [&centres] (double f) { return (std::size_t) (std::lower_bound (centres.begin(), centres.end(), f) - centres.begin()); };
    const auto after = [&centres] (double f) { return (std::size_t) (std::upper_bound (centres.begin(), centres.end(), f) - centres.begin()); };
    const double reach = std::log (2.0) / 6.0, near = std::log (2.0) / 8.0, far = std::log (2.0) / 2.0;
    std::vector<Neighbourhood> out (centres.size());
    for (std::size_t i = 0; i < centres.size(); ++i)
    {
        const double f = centres[i];
        auto& b = out[i];
        b.checked = f >= 40.0 && f <= 12000.0 && ! (f > toneFrequency * 0.7 && f < toneFrequency * 1.4);
        b.reachFirst = index (f * std::exp (-reach));
        b.reachLast = after (f * std::exp (reach)) - 1; // at least i
        b.aroundFirst = index (f * std::exp (-far));
        b.nearFirst = after (f * std::exp (-near));
        b.nearEnd = index (f * std::exp (near));
        b.aroundEnd = after (f * std::exp (far));
    }
    return out;
}

// The product's editor, watched after each of its ticks until `watchUntilMs`. A Peak plot's
// curve can only show, at a band, levels its ticks were given within the smoothing's reach of
// that band (plus the band's weighting): what stands above that is not in the signal. From
// `watchFromMs` on, what the curves show is recorded.
class WatchedEditor : public HvnZenthraAudioProcessorEditor
{
public:
    using HvnZenthraAudioProcessorEditor::HvnZenthraAudioProcessorEditor;

    void frameTick() override
    {
        HvnZenthraAudioProcessorEditor::frameTick();
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (now < watchUntilMs)
            for (int n = 0; n < 2; ++n)
                watch (n, now >= watchFromMs);
    }

    double watchFromMs = 0.0, watchUntilMs = 0.0;
    Sighting unfounded[2]; // bands above what their plot was given, by how far they stand out
    Sighting aboveInput[2]; // how far any band goes above what its plot was given
    Sighting standingOut[2]; // how far any band stands above its neighbours, peaks of the noise included
    std::int64_t ticksWatched = 0;
    double ticksPerFrameSum = 0.0;

private:
    void watch (int n, bool record)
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
            bands[n] = neighbourhoods (centres);
            given.assign (count, floorDb);
            return;
        }
        for (std::size_t i = 0; i < count; ++i)
            given[i] = std::max (given[i], post.levelSections[i].x1); // the level this tick was given
        if (! record)
            return;

        if (n == 0)
        {
            ++ticksWatched;
            ticksPerFrameSum += (post.frameIntervalPeriodSum + post.frameIntervalRemainder) * 0.1;
        }

        for (std::size_t i = 0; i < count; ++i)
        {
            const auto& b = bands[n][i];
            if (! b.checked)
                continue;
            const double reached = *std::max_element (given.begin() + (long) b.reachFirst, given.begin() + (long) b.reachLast + 1);
            const double weighting = post.weightingOn && i < post.weightingCurve.size() ? post.weightingCurve[i] : 0.0;
            const double bound = reached <= floorDb ? floorDb : reached + weighting;

            scratch.assign (curve.begin() + (long) b.aroundFirst, curve.begin() + (long) b.nearFirst);
            scratch.insert (scratch.end(), curve.begin() + (long) b.nearEnd, curve.begin() + (long) b.aroundEnd);
            double median = floorDb;
            if (! scratch.empty())
            {
                std::nth_element (scratch.begin(), scratch.begin() + (long) scratch.size() / 2, scratch.end());
                median = scratch[scratch.size() / 2];
            }

            const double f = centres[i];
            const double standout = curve[i] - median;
            standingOut[n].take (standout, f);
            aboveInput[n].take (curve[i] - bound, f);
            if (curve[i] > bound + 0.01)
                unfounded[n].take (standout, f);
        }
    }

    std::vector<double> givenDb[2], centresSeen[2], scratch;
    std::vector<Neighbourhood> bands[2];
};

// The host's own work, until `untilMs`: then the message loop empties and the phase ends on time
// (JUCE's dispatch loop returns only once the queue is empty, which a busy timer never lets be).
class BusyUntil : public hvntest::BusyTimer
{
public:
    BusyUntil (double busyMs, double until) : BusyTimer (busyMs), untilMs (until) {}

    void timerCallback() override
    {
        if (juce::Time::getMillisecondCounterHiRes() >= untilMs)
            stopTimer();
        else
            BusyTimer::timerCallback();
    }

    const double untilMs;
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
    // A slow build ticks only a few times a second: it is watched longer for as many ticks.
    constexpr double settleMs = 1000.0, watchMs = 5000.0 * hvntest::slowdown;
    for (const auto& phase : phases)
    {
        SCOPED_TRACE (phase.name);
        h.setParameter (paramFftPrecision, phase.precision);

        // The new grid arrives and the "Slow" trace fills; then what the curves show counts.
        for (auto* s : { editor->unfounded, editor->aboveInput, editor->standingOut })
            s[0] = s[1] = {};
        editor->ticksWatched = 0;
        editor->ticksPerFrameSum = 0.0;
        const double start = juce::Time::getMillisecondCounterHiRes();
        editor->watchFromMs = start + settleMs;
        editor->watchUntilMs = editor->watchFromMs + watchMs;
        BusyUntil host (phase.busyMs, editor->watchUntilMs);
        if (phase.busyMs > 0.0)
            host.startTimer (10);
        while (juce::Time::getMillisecondCounterHiRes() < editor->watchUntilMs)
            messages.runDispatchLoopUntil (50);
        host.stopTimer();
        const double seconds = watchMs / 1000.0;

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
