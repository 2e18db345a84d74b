// The audio thread's side of the analyser's input: 512-sample stereo blocks handed over as 16
// chunks of 32, with the analysis thread consuming them (real frames at each precision, a reader
// asking for every frame). Two producers in the same run:
//   current: FasterFFTAnalyzerProcessor's own ring, as processBlock feeds it (no wake-ups);
//   earlier: the ring as it was before (per-chunk wake, modulo indices, shared index lines, the
//            consumer storing into slots ahead of the producer), feeding the same analyser.
// Counter audio_ms_per_s: the producer's CPU per second of stereo 48 kHz audio, less the CPU
// clock's own cost (threadClockCost).

#include "analysis/FasterFFTAnalyzer.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace quillobench;
using Stereo = FasterFFTAnalyzerProcessor<S_Sample>;

constexpr double resolutionForPrecision[] = { 10.0, 5.0, 2.5 };
constexpr std::uint32_t overlapForPrecision[] = { 4, 4, 8 };

// The ring as it was: kept here only as the reference the current one is measured against.
class EarlierRing
{
public:
    explicit EarlierRing (Stereo& consumer) : analyzer (consumer), chunks ((size_t) Stereo::ringSize)
    {
        thread = std::thread ([this] { run(); });
    }

    ~EarlierRing()
    {
        running = false;
        thread.join();
    }

    bool push (const S_Sample* samples, int count) noexcept
    {
        count = juce::jlimit (0, SampleChunk<S_Sample>::maxSamples, count);
        const auto w = writeIndex.load (std::memory_order_relaxed);
        const auto next = (w + 1) % (std::int64_t) capacity;
        bool accepted = false;
        if (next != readIndex.load (std::memory_order_acquire))
        {
            auto& chunk = chunks[(size_t) w];
            chunk.count = count;
            if (count > 0)
                std::memcpy (static_cast<void*> (chunk.samples), samples, sizeof (S_Sample) * (size_t) count);
            writeIndex.store (next, std::memory_order_release);
            accepted = true;
        }
        wakeEvent.signal();
        return accepted;
    }

    int pendingChunks() const noexcept
    {
        return (int) ((writeIndex.load() - readIndex.load() + (std::int64_t) capacity) % (std::int64_t) capacity);
    }

    void wake() noexcept { wakeEvent.signal(); }

private:
    void run()
    {
        while (running.load())
        {
            if (! wakeEvent.wait (10))
                continue;
            const auto r = readIndex.load (std::memory_order_relaxed);
            const auto w = writeIndex.load (std::memory_order_acquire);
            const auto available = w >= r ? w - r : (std::int64_t) capacity - r;
            const auto n = (int) std::min<std::int64_t> (available, Stereo::maxChunksPerWake);
            for (int i = 0; i < n; ++i)
                analyzer.processChunk (chunks[(size_t) (r + i)]);
            readIndex.store ((r + n) % (std::int64_t) capacity, std::memory_order_release);
            touchAhead();
        }
    }

    void touchAhead() noexcept
    {
        const auto cap = (std::int64_t) capacity;
        const auto w = writeIndex.load (std::memory_order_acquire);
        auto ahead = (nextTouch - w + cap) % cap;
        if (ahead == 0 || ahead > 128)
        {
            nextTouch = (w + 1) % cap;
            ahead = 1;
        }
        for (; ahead <= 128; ++ahead)
        {
            chunks[(size_t) nextTouch].samples[SampleChunk<S_Sample>::maxSamples] = S_Sample {};
            nextTouch = (nextTouch + 1) % cap;
        }
    }

    Stereo& analyzer;
    std::int64_t nextTouch = 0;
    juce::WaitableEvent wakeEvent;
    std::atomic<std::int64_t> writeIndex { 0 };
    std::vector<SampleChunk<S_Sample>> chunks;
    std::uint64_t capacity = Stereo::ringSize;
    std::atomic<std::int64_t> readIndex { 0 };
    std::atomic<bool> running { true };
    std::thread thread;
};

template <typename Ring>
void waitUntilEmpty (Ring& ring)
{
    while (ring.pendingChunks() > 0)
    {
        ring.wake();
        juce::Thread::sleep (1);
    }
}

void BM_RingPush (benchmark::State& state)
{
    const int precision = (int) state.range (0);
    const bool earlier = state.range (1) != 0;
    state.SetLabel (earlier ? "earlier" : "current");

    // The current ring runs inside the threaded analyser; the earlier one feeds a thread-less one.
    Stereo analyzer (! earlier);
    analyzer.configure (overlapForPrecision[precision], 3, precision == 2, true, benchRate, resolutionForPrecision[precision]);
    std::unique_ptr<EarlierRing> earlierRing;
    if (earlier)
        earlierRing = std::make_unique<EarlierRing> (analyzer);

    const std::vector<std::vector<float>> signal { makeSignal (0), makeSignal (1) };
    std::vector<S_Sample> block ((size_t) benchBlock);
    std::vector<double> frame;
    std::int32_t lastFrame = -1;
    int position = 0;
    double cpu = 0.0, audio = 0.0;
    const double clockCost = threadClockCost();

    for (auto _ : state)
    {
        for (int i = 0; i < benchBlock; ++i)
        {
            const auto at = (size_t) ((position + i) % signalLength);
            block[(size_t) i] = S_Sample (signal[0][at], signal[1][at]);
        }
        position = (position + benchBlock) % signalLength;

        const double t0 = threadCpu();
        for (int start = 0; start < benchBlock; start += 32)
        {
            if (earlier)
                earlierRing->push (block.data() + start, 32);
            else
                analyzer.pushChunk (block.data() + start, 32);
        }
        const double t1 = threadCpu();
        state.SetIterationTime (std::max (0.0, t1 - t0 - clockCost));
        cpu += t1 - t0 - clockCost;
        audio += benchBlock / benchRate;

        if (earlier)
            waitUntilEmpty (*earlierRing);
        else
            waitUntilEmpty (analyzer.getThread());
        analyzer.readSpectrum (frame, lastFrame);
    }
    earlierRing.reset();
    state.counters["audio_ms_per_s"] = 1000.0 * cpu / audio;
}
BENCHMARK (BM_RingPush)->ArgsProduct ({ { 0, 1, 2 }, { 1, 0 } })->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (4000);

} // namespace
