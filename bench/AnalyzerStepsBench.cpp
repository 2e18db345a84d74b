// Where the analysis thread's time goes, step by step, at the product's three precisions, with the
// processor's pattern: 512-sample stereo blocks at 48 kHz through the input ring in 32-sample
// chunks, DC level on, and a reader asking for a frame between blocks (the editor's 10 ms tick),
// so a transform runs at every hop.
//
// Counters, in milliseconds per second of audio, on the steady clock (a read of the thread's CPU
// clock is a system call costing more than a short step here), less each mark's own clock read as
// measured before the run. On a loaded machine run it pinned with a real-time priority
// (chrt -f 10 taskset -c N ...): then "Time" and "CPU" agree and no other process's time is counted.
//   ring_read, window, transform, merge, dc_level: the analysis thread's steps (AnalyzerStep);
//   read_out:   the reader's copy of a frame (the hand-over's other side, on the reader's thread);
//   steps:      the five steps together;
//   whole:      an identical analyser, unmarked, fed the same chunks in the same loop.

#include "analysis/FasterFFTAnalyzer.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{

using namespace quillobench;

struct Precision
{
    std::uint32_t overlap;
    double resolution;
    bool secondFft;
};

// Low, Medium, High as the processor sets them at 48 kHz (Hann window).
constexpr Precision kPrecisions[] = { { 4, 10.0, false }, { 4, 5.0, false }, { 8, 2.5, true } };
constexpr int chunksPerBlock = benchBlock / 32;

std::vector<SampleChunk<S_Sample>> makeChunks()
{
    const auto left = makeSignal (0), right = makeSignal (1);
    std::vector<SampleChunk<S_Sample>> chunks ((size_t) signalLength / 32);
    for (size_t c = 0; c < chunks.size(); ++c)
    {
        chunks[c].count = 32;
        for (size_t i = 0; i < 32; ++i)
            chunks[c].samples[i] = S_Sample (left[32 * c + i], right[32 * c + i]);
    }
    return chunks;
}

double steadySeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds one clock read takes, as the marks see it.
double clockReadCost()
{
    constexpr int reads = 20000;
    double best = 1.0;
    for (int round = 0; round < 5; ++round)
    {
        const double t0 = steadySeconds();
        for (int i = 0; i < reads; ++i)
            benchmark::DoNotOptimize (steadySeconds());
        best = std::min (best, (steadySeconds() - t0) / (reads + 1));
    }
    return best;
}

void BM_AnalyzerSteps (benchmark::State& state)
{
    const auto& p = kPrecisions[state.range (0)];
    using Analyzer = FasterFFTAnalyzerProcessor<S_Sample>;
    Analyzer stepped (false), whole (false);
    for (auto* a : { &stepped, &whole })
        if (! a->configure (p.overlap, 3, p.secondFft, true, benchRate, p.resolution))
        {
            state.SkipWithError ("configure refused");
            return;
        }

    const auto chunks = makeChunks();
    std::vector<double> frameStepped, frameWhole;
    frameStepped.reserve (200000);
    frameWhole.reserve (200000);
    std::int32_t lastStepped = -1, lastWhole = -1;
    size_t next = 0;
    double readSeconds = 0.0, wholeSeconds = 0.0;
    std::int64_t blocks = 0, frames = 0;
    AnalyzerStepClock steps (&steadySeconds);
    const double markCost = clockReadCost();

    for (auto _ : state)
    {
        // The editor's read-out between two blocks; it also asks for the next frame.
        const double t0 = steadySeconds();
        frames += stepped.readSpectrum (frameStepped, lastStepped) ? 1 : 0;
        readSeconds += steadySeconds() - t0;
        whole.readSpectrum (frameWhole, lastWhole);

        // The audio thread's block (not timed), then one drain of each analyser.
        for (int c = 0; c < chunksPerBlock; ++c)
        {
            const auto& chunk = chunks[(next + (size_t) c) % chunks.size()];
            stepped.getThread().push (chunk.samples, chunk.count);
            whole.getThread().push (chunk.samples, chunk.count);
        }
        next = (next + chunksPerBlock) % chunks.size();

        steps.start();
        stepped.getThread().drainOnce (steps);
        const double t1 = steadySeconds();
        whole.getThread().drainOnce();
        wholeSeconds += steadySeconds() - t1;
        ++blocks;
    }

    const double audioSeconds = (double) blocks * benchBlock / benchRate;
    const auto perSecond = [audioSeconds] (double s) { return 1000.0 * s / audioSeconds; };
    double sum = 0.0;
    std::int64_t marks = 0;
    for (int s = 0; s < (int) AnalyzerStep::count; ++s)
    {
        sum += steps.seconds[s] - (double) steps.marks[s] * markCost;
        marks += steps.marks[s];
    }
    const auto step = [&] (AnalyzerStep s)
    { return perSecond (steps.seconds[(int) s] - (double) steps.marks[(int) s] * markCost); };
    state.counters["ring_read"] = step (AnalyzerStep::ringRead);
    state.counters["window"] = step (AnalyzerStep::window);
    state.counters["transform"] = step (AnalyzerStep::transform);
    state.counters["merge"] = step (AnalyzerStep::merge);
    state.counters["dc_level"] = step (AnalyzerStep::dcLevel);
    state.counters["read_out"] = perSecond (readSeconds - (double) blocks * markCost);
    state.counters["steps"] = perSecond (sum);
    state.counters["whole"] = perSecond (wholeSeconds - (double) blocks * markCost);
    state.counters["marks_per_s"] = (double) marks / audioSeconds;
    state.counters["mark_us"] = 1e6 * markCost;
    state.counters["frames_per_s"] = (double) frames / audioSeconds;
    state.SetLabel ("N=" + std::to_string (stepped.getFftSize()) + (p.secondFft ? " +second FFT" : ""));
}
BENCHMARK (BM_AnalyzerSteps)->DenseRange (0, 2)->Unit (benchmark::kMicrosecond)->MinTime (2.0);

} // namespace
