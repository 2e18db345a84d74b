// Analyser throughput and the audio thread's cost of handing over one chunk.

#include "analysis/FasterFFTAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

struct Precision
{
    std::uint32_t overlap;
    double resolution;
    bool secondFft;
};

// The product's three precisions at 48 kHz.
constexpr Precision kPrecisions[] = { { 4, 10.0, false }, { 4, 5.0, false }, { 8, 2.5, true } };

template <typename T>
T sampleAt (int t);
template <>
double sampleAt<double> (int t) { return std::sin (0.01 * t); }
template <>
S_Sample sampleAt<S_Sample> (int t) { return S_Sample (std::sin (0.01 * t), std::cos (0.013 * t)); }

// Samples per second through processChunk, with a frame read (and so requested) after every chunk:
// a transform runs at every hop.
template <typename T>
void BM_AnalyzerProcessChunk (benchmark::State& state)
{
    const auto& p = kPrecisions[state.range (0)];
    FasterFFTAnalyzerProcessor<T> analyzer (false);
    analyzer.configure (p.overlap, 3, p.secondFft, true, 48000.0, p.resolution);

    std::vector<SampleChunk<T>> chunks (64);
    int t = 0;
    for (auto& c : chunks)
    {
        c.count = 32;
        for (int i = 0; i < 32; ++i)
            c.samples[i] = sampleAt<T> (t++);
    }

    std::vector<double> frame;
    frame.reserve (5 * 40000);
    std::int32_t last = -1;
    size_t next = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        analyzer.processChunk (chunks[next]);
        next = (next + 1) % chunks.size();
        if (analyzer.readSpectrum (frame, last))
            ++frames;
        benchmark::DoNotOptimize (frame.data());
    }
    state.SetItemsProcessed (state.iterations() * 32);
    state.counters["frames"] = (double) frames;
    state.SetLabel ("N=" + std::to_string (analyzer.getFftSize()) + (p.secondFft ? " +second FFT" : ""));
}
BENCHMARK_TEMPLATE (BM_AnalyzerProcessChunk, S_Sample)->DenseRange (0, 2);
BENCHMARK_TEMPLATE (BM_AnalyzerProcessChunk, double)->DenseRange (0, 2);

// The audio thread's part: copy 32 stereo samples (512 bytes) into the ring and signal the thread.
// The analyser's thread is not started, so no waiter is woken; the ring is drained outside the timing.
void BM_AnalyzerPushChunk (benchmark::State& state)
{
    FasterFFTAnalyzerProcessor<S_Sample> analyzer (false);
    S_Sample samples[32];
    for (int i = 0; i < 32; ++i)
        samples[i] = sampleAt<S_Sample> (i);
    int pushed = 0;
    for (auto _ : state)
    {
        analyzer.pushChunk (samples, 32);
        if (++pushed == 4000)
        {
            state.PauseTiming();
            while (analyzer.getThread().drainOnce() > 0) {}
            pushed = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK (BM_AnalyzerPushChunk);

// Reference for the above: a plain 512-byte copy into a ring of 4096 slots of the same size.
void BM_AnalyzerPushReferenceCopy512 (benchmark::State& state)
{
    std::vector<SampleChunk<S_Sample>> ring (4096);
    S_Sample samples[32];
    for (int i = 0; i < 32; ++i)
        samples[i] = sampleAt<S_Sample> (i);
    size_t w = 0;
    for (auto _ : state)
    {
        std::memcpy (static_cast<void*> (ring[w].samples), samples, sizeof (samples));
        ring[w].count = 32;
        benchmark::DoNotOptimize (ring[w].samples);
        w = (w + 1) % ring.size();
    }
}
BENCHMARK (BM_AnalyzerPushReferenceCopy512);

} // namespace
