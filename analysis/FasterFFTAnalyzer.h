#pragma once

#include "analysis/PlotDataRecord.h"
#include "analysis/RealFft.h"
#include "analysis/StereoSample.h"
#include "framework/core/AudioThreadPages.h"
#include "framework/core/AlignedBuffer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <vector>

// The analyser's read-out: B bin frequencies (plus a 0.0 marker when the DC level is on), then four
// doubles per bin (left re, left im, right re, right im), then with the DC level the entry
// (left mean, 0, right mean, 0). Its size is 5 * (B + D).
using SpectrumFrame = std::vector<double>;

// Up to 32 samples travelling through an analyser's ring.
template <typename T>
struct SampleChunk
{
    static constexpr int maxSamples = 32;
    T samples[33] {};
    std::int32_t count = 0;
};

// The analysis thread's steps, in the order a chunk meets them.
enum class AnalyzerStep
{
    ringRead, // samples from a ring chunk into the transforms' sliding buffers
    window,
    transform,
    merge, // the transforms' outputs into the read-out (merged when the second FFT is on)
    dcLevel,
    count
};

// What the analysis thread passes to processChunk: marks nothing, costs nothing.
struct NoAnalyzerStepMarks
{
    void operator() (AnalyzerStep) const noexcept {}
};

// For the benchmarks: each mark adds the time since the previous mark to the step that just ended,
// on a clock the benchmark chooses (seconds).
struct AnalyzerStepClock
{
    explicit AnalyzerStepClock (double (*clock)()) noexcept : now (clock) {}

    void start() noexcept { last = now(); }
    void operator() (AnalyzerStep step) noexcept
    {
        const double t = now();
        seconds[(int) step] += t - last;
        ++marks[(int) step];
        last = t;
    }

    double (*now)();
    double last = 0.0;
    double seconds[(int) AnalyzerStep::count] {};
    std::int64_t marks[(int) AnalyzerStep::count] {};
};

// One windowed, overlapped transform of size N over a sliding buffer of 2N samples.
template <typename T>
struct FftStage
{
    FftStage() = default;
    ~FftStage();
    FftStage (const FftStage&) = delete;
    FftStage& operator= (const FftStage&) = delete;

    // Re-plans and refills the window only when size, overlap or kind changed. The first frame
    // afterwards is formed by exactly the next N samples. False when an allocation failed; the
    // stage is then left without a size and forms no frames.
    bool prepare (int n, int newOverlap, int kind);

    // Appends one sample; true when it completed a hop (a ready frame is then set).
    bool push (const T& s) noexcept;

    // Stream restart: write position 0, next hop N, sliding buffer zeroed, no ready frame.
    void restart() noexcept;

    // Windows the ready frame into `windowed` and clears it; false without a ready frame.
    bool windowReadyFrame() noexcept;

    // Transforms `windowed` into output.
    void transformWindowed() noexcept;

    FftSetup* plan = nullptr;
    std::int32_t planSize = 0;
    hvn::AlignedBuffer<T> window;
    std::int32_t windowKind = 3;
    std::int32_t size = 0;
    std::int32_t overlap = 0;
    hvn::AlignedBuffer<T> sliding;
    std::int32_t writePosition = 0;
    std::uint32_t nextHop = 0;
    hvn::AlignedBuffer<T> windowed;
    hvn::AlignedBuffer<T> work;
    hvn::AlignedBuffer<T> output;
    T* readyFrame = nullptr;
};

// Fills `window` (n values) for a window kind, normalised so that a unit sine on a bin reads as
// power 1 with the rectangular window: each value times 1 / (floor(n/2) * sqrt(sum w^2 / n)).
void fillAnalyzerWindow (double* window, int n, int kind);

// Short-time spectra of a sample stream (T = S_Sample for stereo, double for mono). The audio
// thread only copies chunks into a lock-free ring; the analyser's own thread forms frames, and
// only when a reader asked for one since the last.
template <typename T>
class FasterFFTAnalyzerProcessor
{
public:
    static constexpr int ringSize = 4096;
    static constexpr int maxChunksPerWake = 128;
    static constexpr int maxFftSize = 1 << 20;
    static constexpr int maxDcRingLength = 1 << 21;

    class AsyncThread : public juce::Thread
    {
    public:
        explicit AsyncThread (FasterFFTAnalyzerProcessor& owner);
        ~AsyncThread() override;

        void run() override;

        // Producer side (audio thread): copies at most 32 samples; a full ring drops the chunk.
        // Returns false when the chunk was dropped. Never wakes the thread: waking a sleeping
        // thread is a system call, which here cost the audio thread up to hundreds of
        // microseconds at a time. The thread sleeps until the pushes should have reached its next
        // drain point instead (see nextSleepMs).
        bool push (const T* samples, int count) noexcept;

        // One drain step: at most 128 chunks, never past the ring's end, under the input lock.
        // Returns the number processed; mark as for processChunk.
        template <typename Marks = NoAnalyzerStepMarks>
        int drainOnce (Marks&& mark = {});

        int pendingChunks() const noexcept;

        // Chunks wait that complete a hop or a full drain interval: the thread drains them at
        // its next look. False while chunks only wait for more of their kind.
        bool drainDue() const noexcept { return drainPointReached() && pendingChunks() > 0; }

        // Other threads than the audio thread: one drain step now, whatever waits.
        void wake() noexcept
        {
            drainRequested.store (true);
            notify();
        }

        // The stages changed under the input lock: the thread's next look drains what waits,
        // since those chunks may now complete a hop.
        void hopsChanged (double sampleRate) noexcept;

        // How long the thread sleeps after a look: while chunks arrive, until the pushes should
        // reach the next drain point (between 1 and maxLookMs); while none arrive, twice as
        // long as the last sleep, up to maxIdleLookMs. A look costs a schedule whether or not it
        // finds work, so an idle analyser looks ten times a second and an active one about
        // once per hop.
        static int nextSleepMs (bool chunksArrived, int lastSleepMs, std::int64_t samplesMissing,
                                double samplesPerMs) noexcept;
        static constexpr int maxLookMs = 50;
        static constexpr int maxIdleLookMs = 100;
        // Chunks short of a hop are drained once this many have gathered, so the ring never
        // fills and the DC level keeps up.
        static constexpr int drainChunkInterval = maxChunksPerWake / 2;

    private:
        // Under the input lock, after a drain: the producer's totals at which the next drain is due.
        void scheduleDrain (std::int64_t drainedChunks, std::int64_t drainedSampleCount) noexcept;
        bool drainPointReached() const noexcept;

        // Written by the audio thread: see AudioThreadPages.
        hvn::AudioThreadArray<SampleChunk<T>> chunks;
        FasterFFTAnalyzerProcessor& owner;
        // The producer's fields and the consumer's each on a cache line of their own: a store by
        // one side never takes a line that the other side is using.
        alignas (64) std::atomic<std::int64_t> writeIndex { 0 };
        std::int64_t knownReadIndex = 0; // the producer's last look at readIndex
        // Running totals of accepted chunks and samples, counted by the producer.
        std::atomic<std::int64_t> pushedChunks { 0 };
        std::atomic<std::int64_t> pushedSamples { 0 };
        alignas (64) std::atomic<std::int64_t> readIndex { 0 };
        // The consumer's totals, and the producer's totals at which a drain is due (0: at once).
        std::int64_t drainedChunks = 0;
        std::int64_t drainedSamples = 0;
        std::atomic<std::int64_t> drainAtChunks { 0 };
        std::atomic<std::int64_t> drainAtSamples { 0 };
        std::atomic<bool> drainRequested { false };
        std::atomic<double> samplesPerMs { 0.0 };
    };

    explicit FasterFFTAnalyzerProcessor (bool startThread);
    ~FasterFFTAnalyzerProcessor();
    FasterFFTAnalyzerProcessor (const FasterFFTAnalyzerProcessor&) = delete;
    FasterFFTAnalyzerProcessor& operator= (const FasterFFTAnalyzerProcessor&) = delete;

    // Sets the FFT size (see fftSizeFor) and everything that depends on it. Refuses, keeping the
    // previous configuration, a sample rate or resolution that is not finite and positive, one
    // that gives no size, an overlap of 0, and the second FFT with an overlap below 2.
    bool configure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft, bool dcLevel,
                    double sampleRate, double resolution);

    // Audio thread: never allocates, never locks. count is clamped to 0 .. 32.
    void pushChunk (const T* samples, std::int32_t count) noexcept;

    // The audio thread's form of configure: never allocates, never waits. The analyser's thread
    // makes the configuration at its next look (a configure made meanwhile replaces it).
    // Callers never overlap (they hold the processor's callback lock).
    void requestConfigure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft, bool dcLevel,
                           double sampleRate, double resolution) noexcept;
    // The analyser's thread, at each look; tests call it for a thread-less analyser.
    void applyConfigureRequest();

    // Consumes one chunk. The thread calls it with the input lock held; FileSpectrumAverager and
    // tests call it directly. Marks (NoAnalyzerStepMarks or AnalyzerStepClock) is told the end of
    // each step, so that a benchmark can see where the time goes.
    template <typename Marks = NoAnalyzerStepMarks>
    void processChunk (const SampleChunk<T>& chunk, Marks&& mark = {});

    // Requests the next frame; copies the current one into out unless lastFrame already names it.
    bool readSpectrum (std::vector<double>& out, std::int32_t& lastFrame);

    void reset();

    // FFT size for a sample rate and resolution: g = floor(rate / resolution + 0.5); below 32 the
    // power of two above g, else the smallest 2^a 3^b 5^c >= g with a >= 5; capped at 2^20.
    // 0 when no size follows (rate or resolution not finite and positive, or g = 0).
    static int fftSizeFor (double sampleRate, double resolution);

    double getBinWidth() const noexcept { return binWidth.load (std::memory_order_relaxed); }
    int getFftSize() const noexcept;
    std::int32_t getFrameNumber() const noexcept { return frameNumber.load(); }
    AsyncThread& getThread() noexcept { return thread; }

private:
    // Pushes samples from index `from` on into the stages, up to the one that completes a hop of
    // the long stage (hop is then set) or to `count`; returns the index after the last pushed.
    int takeSamples (const SampleChunk<T>& chunk, int from, int count, bool& hop) noexcept;
    template <typename Marks>
    void computeFrame (Marks& mark);
    template <typename Marks>
    bool transformStage (FftStage<T>& stage, Marks& mark);
    void publish();
    void mergeShortFrame();
    void updateDcLevel (const SampleChunk<T>& chunk);

    FftStage<T> longStage;
    std::atomic<double> binWidth { 0.0 };
    // The long stage's size for other threads: the analyser's thread resizes the stage while
    // they read (a request from the audio thread is made there).
    std::atomic<int> fftSize { 0 };
    juce::CriticalSection inputLock;
    bool dcLevelOn = false;
    std::vector<T> dcRing;
    std::uint32_t dcPosition = 0;
    T dcReciprocal = T (1.0);
    T dcPeriodSum {};
    T dcRemainder {};
    std::uint32_t dcPeriodCounter = 0;
    std::vector<double> binFrequencies;
    std::vector<double> publishedBins;
    juce::CriticalSection outputLock;
    std::atomic<bool> frameRequested { false };
    std::atomic<std::int32_t> frameNumber { 0 };
    // The request of requestConfigure: a sequence that is odd while it is written, then its fields.
    std::atomic<std::uint64_t> requestSequence { 0 };
    std::atomic<std::uint32_t> requestedOverlap { 0 };
    std::atomic<std::int32_t> requestedWindowKind { 0 };
    std::atomic<bool> requestedSecondFft { false }, requestedDcLevel { false };
    std::atomic<double> requestedSampleRate { 0.0 }, requestedResolution { 0.0 };
    // Under the input lock: the newest request made or dropped by a configure.
    std::uint64_t requestHandled = 0;
    AsyncThread thread;
    bool secondFftOn = false;
    FftStage<T> shortStage;
    hvn::AlignedBuffer<T> previousShortSpectrum;
    std::vector<double> mergedFrequencies;
    std::uint64_t mergedBinCount = 0;
};

// Accumulates peak and mean powers of the five decodes over every hop of a reference file, with a
// thread-less stereo analyser driven synchronously.
class FileSpectrumAverager
{
public:
    FileSpectrumAverager();

    // Overlap 4, no second FFT, no DC level; sizes the accumulators from the first read-out.
    bool configure (std::int32_t windowKind, double sampleRate, double resolution);

    void addChunk (const SampleChunk<S_Sample>& chunk);

    // Peaks and frequencies as accumulated; the sums divided by the number of frames.
    void getAverage (PlotDataRecord& out) const;

    std::uint32_t getFrameCount() const noexcept { return frameCount; }
    FasterFFTAnalyzerProcessor<S_Sample>& getAnalyzer() noexcept { return analyzer; }

private:
    FasterFFTAnalyzerProcessor<S_Sample> analyzer { false };
    PlotDataRecord accumulators;
    std::vector<double> readOut;
    std::uint32_t frameCount = 0;
    std::int32_t lastFrameNumber = -1;
};
