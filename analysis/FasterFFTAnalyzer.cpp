/*
 * Turns a stream of sample chunks into published spectra, with the heavy work on a background
 * thread. The audio thread copies chunks into a fixed ring and may post configure requests through
 * a sequence counter. The worker sleeps about as long as the next hop needs, applies any request,
 * then drains chunks under inputLock into one or two FftStage sliding windows. At a long-stage
 * hop, if a reader has asked for a frame, the windowed transform is copied into publishedBins
 * under outputLock, or first merged with a half-size transform, and readSpectrum copies
 * frequencies, bins and an optional running DC mean out under the same lock. configure and reset
 * take inputLock before outputLock, and FileSpectrumAverager drives a processor directly, chunk by
 * chunk, to accumulate per-bin powers and maxima.
 */
#include "analysis/FasterFFTAnalyzer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// Lane accessors let one template body handle both sample types: a mono double reads as both
// lanes, so mono spectra fill the left and right columns alike.
inline double laneLeft (double v) noexcept { return v; }
inline double laneRight (double v) noexcept { return v; }
inline double laneLeft (const S_Sample& v) noexcept { return v.left; }
inline double laneRight (const S_Sample& v) noexcept { return v.right; }

// The unused pointer argument only selects the overload by type; splat<T> passes a null T* so that
// one double is broadcast into a T.
inline S_Sample broadcast (double v, S_Sample*) noexcept { return S_Sample (v); }
inline double broadcast (double v, double*) noexcept { return v; }

template <typename T>
T splat (double v) noexcept
{
    return broadcast (v, static_cast<T*> (nullptr));
}

// Declared only for the two specialisations below, so any other sample type fails at link time.
template <typename T>
FftSetup* createPlanFor (int n);
template <>
FftSetup* createPlanFor<double> (int n) { return createFftSetup (n); }
template <>
FftSetup* createPlanFor<S_Sample> (int n) { return createFftSetupStereo (n); }

inline void forwardTransform (const FftSetup* plan, const double* in, double* out, double* work)
{
    fftTransform (plan, in, out, work, 0);
}

inline void forwardTransform (const FftSetup* plan, const S_Sample* in, S_Sample* out, S_Sample* work)
{
    fftTransformStereo (plan, in, out, work);
}

} // namespace

// Fills n coefficients at x = j / n, so the point x = 1 is left out. Kinds 1 and 2 are cosine
// sums, 3 is a raised cosine, 4 is a sinc centred on x = 0.5 with t running from -pi towards pi,
// and any other kind is flat. The window is then scaled by 1 / (floor(n / 2) * rms). Example: a
// flat window of n = 8 has rms 1 and half 4, so every coefficient becomes 0.25.
void fillAnalyzerWindow (double* window, int n, int kind)
{
    constexpr double twoPi = 6.283185307179586;
    double sumSquares = 0.0;
    for (int j = 0; j < n; ++j)
    {
        const double x = (double) j / (double) n;
        double w = 1.0;
        switch (kind)
        {
            case 1:
                w = 0.358750287312166 - 0.4882901074726 * std::cos (twoPi * x) + 0.141279712970519 * std::cos (2 * twoPi * x)
                    - 0.011679892244715 * std::cos (3 * twoPi * x);
                break;
            case 2:
                w = 0.2712203605850388 - 0.4334446123274422 * std::cos (twoPi * x) + 0.2180041228929303 * std::cos (2 * twoPi * x)
                    - 0.06578534329560609 * std::cos (3 * twoPi * x) + 0.01076186730534183 * std::cos (4 * twoPi * x)
                    - 0.0007700127105808265 * std::cos (5 * twoPi * x) + 0.00001368088305992921 * std::cos (6 * twoPi * x);
                break;
            case 3:
                w = (1.0 - std::cos (twoPi * x)) * 0.5;
                break;
            case 4:
            {
                const double t = (2.0 * x - 1.0) * (twoPi * 0.5);
                // t is exactly 0 only at j = n / 2 of an even n; the guard gives the limit 1 there
                // instead of 0 / 0.
                w = t == 0.0 ? 1.0 : std::sin (t) / t;
                break;
            }
            default:
                w = 1.0;
                break;
        }
        window[j] = w;
        sumSquares += w * w;
    }
    // A stage of size 1 has no half; keep its scale finite.
    const double half = std::max (1.0, std::floor (n / 2.0));
    const double scale = 1.0 / (half * std::sqrt (sumSquares / n));
    for (int j = 0; j < n; ++j)
        window[j] *= scale;
}

//==============================================================================
template <typename T>
FftStage<T>::~FftStage()
{
    destroyFftSetup (plan);
}

template <typename T>
bool FftStage<T>::prepare (int n, int newOverlap, int kind)
{
    // Unchanged parameters keep the plan, the buffers and the sliding position, so a repeated
    // configure, such as a request applied with the same values, does not restart the stream.
    if (n == size && newOverlap == overlap && kind == windowKind && (plan != nullptr || n == 0))
        return true;

    size = n;
    overlap = newOverlap;
    windowKind = kind;
    destroyFftSetup (plan);
    plan = createPlanFor<T> (n);
    planSize = n;

    const auto count = (size_t) n;
    // sliding holds two frames, so the newest full frame lies contiguously behind writePosition
    // until push moves the upper half down.
    const bool allocated = windowed.resize (count) && output.resize (count) && work.resize (count)
                        && sliding.resize (2 * count) && window.resize (count);
    if (! allocated || plan == nullptr)
    {
        // Without its buffers or plan the stage stays silent rather than writing out of range.
        destroyFftSetup (plan);
        plan = nullptr;
        planSize = 0;
        size = 0;
        readyFrame = nullptr;
        writePosition = 0;
        nextHop = 0;
        return false;
    }

    readyFrame = nullptr;
    writePosition = 0;
    // The first hop comes after n samples, once the first full frame is in.
    nextHop = (std::uint32_t) n;

    // Coefficients are computed once in double and then broadcast, so both lanes of a stereo
    // sample get the same window.
    std::vector<double> w (count);
    fillAnalyzerWindow (w.data(), n, kind);
    for (size_t j = 0; j < count; ++j)
        window[j] = splat<T> (w[j]);
    return true;
}

template <typename T>
bool FftStage<T>::push (const T& s) noexcept
{
    // An unprepared or failed stage swallows samples and never reports a hop.
    if (size == 0)
        return false;

    bool hop = false;
    sliding[(size_t) writePosition] = s;
    ++writePosition;
    // Each hop points readyFrame at the last size samples and moves the next hop on by size /
    // overlap; a frame not yet taken is replaced by the newer one. Example with size 8 and overlap
    // 4: hops come at 8, 10, 12, 14 and 16. At 16 the upper half is moved down, writePosition
    // becomes 8, nextHop goes from 18 to 10, and readyFrame moves from offset 8 to 0.
    if ((std::uint32_t) writePosition >= nextHop)
    {
        readyFrame = sliding.data() + (writePosition - size);
        nextHop += (std::uint32_t) (size / overlap);
        hop = true;
    }
    if (writePosition >= 2 * size)
    {
        std::memcpy (static_cast<void*> (sliding.data()), sliding.data() + size, sizeof (T) * (size_t) size);
        writePosition -= size;
        nextHop -= (std::uint32_t) size;
        // A ready frame in the upper half moved with the copy, so its pointer follows it down.
        if (readyFrame != nullptr && readyFrame >= sliding.data() + size)
            readyFrame -= size;
    }
    return hop;
}

template <typename T>
void FftStage<T>::restart() noexcept
{
    // The plan, window and size stay; the stage needs size fresh samples before its next hop.
    writePosition = 0;
    nextHop = (std::uint32_t) size;
    sliding.clear();
    readyFrame = nullptr;
}

template <typename T>
bool FftStage<T>::windowReadyFrame() noexcept
{
    // Clearing readyFrame after windowing means each ready frame is transformed at most once; a
    // stage without a plan reports nothing.
    if (readyFrame == nullptr || plan == nullptr)
        return false;
    const T* w = window.data();
    T* dst = windowed.data();
    for (int j = 0; j < size; ++j)
        dst[j] = w[j] * readyFrame[j];
    readyFrame = nullptr;
    return true;
}

template <typename T>
void FftStage<T>::transformWindowed() noexcept
{
    forwardTransform (plan, windowed.data(), output.data(), work.data());
}

//==============================================================================
template <typename T>
FasterFFTAnalyzerProcessor<T>::AsyncThread::AsyncThread (FasterFFTAnalyzerProcessor& o)
    : juce::Thread ("FasterFFTAnalyzer"), chunks ((size_t) ringSize), owner (o)
{
}

template <typename T>
FasterFFTAnalyzerProcessor<T>::AsyncThread::~AsyncThread()
{
    stopThread (1000);
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::AsyncThread::run()
{
    // Denormals are flushed on this worker thread, where draining and the transforms run.
    const juce::ScopedNoDenormals noDenormals;
    int sleepMs = maxIdleLookMs;
    std::int64_t pushedAtLastLook = 0;
    while (! threadShouldExit())
    {
        // Only wake() and a stop request shorten the sleep; the audio thread never does.
        wait (sleepMs);
        // A pending configure request is applied here, between drains and under the input lock, so
        // it never lands in the middle of a chunk.
        owner.applyConfigureRequest();
        const auto pushed = pushedChunks.load (std::memory_order_acquire);
        // arrived tells nextSleepMs whether any chunk came since the previous look; pushedChunks
        // counts every accepted chunk, empty ones too.
        const bool arrived = pushed != pushedAtLastLook;
        pushedAtLastLook = pushed;
        // A drain pass takes at most maxChunksPerWake contiguous chunks and moves the drain
        // targets. The inner loop keeps going while the producer is already past the new targets,
        // so a backlog is caught up within one look.
        if (drainRequested.exchange (false) || drainPointReached())
        {
            drainOnce();
            while (drainPointReached() && pendingChunks() > 0 && ! threadShouldExit())
                drainOnce();
        }
        // samplesMissing turns negative once the target has been passed, and nextSleepMs then
        // clamps it to the shortest sleep.
        sleepMs = nextSleepMs (arrived, sleepMs,
                               drainAtSamples.load (std::memory_order_relaxed) - pushedSamples.load (std::memory_order_acquire),
                               samplesPerMs.load (std::memory_order_relaxed));
    }
}

template <typename T>
int FasterFFTAnalyzerProcessor<T>::AsyncThread::nextSleepMs (bool chunksArrived, int lastSleepMs,
                                                             std::int64_t samplesMissing, double samplesPerMs) noexcept
{
    // With nothing arriving, the sleep doubles up to maxIdleLookMs, for example 3, 6, 12 ms. With
    // data arriving, it is the time until the next hop is due: at 48 kHz, 48 samples per ms, 1000
    // missing samples give ceil(20.8) = 21 ms, clamped to 1..maxLookMs. An unknown rate gives 10
    // ms.
    if (! chunksArrived)
        return juce::jlimit (1, maxIdleLookMs, 2 * lastSleepMs);
    if (! (samplesPerMs > 0.0))
        return 10;
    const double ms = std::ceil ((double) samplesMissing / samplesPerMs);
    return (int) juce::jlimit (1.0, (double) maxLookMs, ms);
}

template <typename T>
bool FasterFFTAnalyzerProcessor<T>::AsyncThread::drainPointReached() const noexcept
{
    // Either enough samples have been pushed to complete the next long hop, or drainChunkInterval
    // chunks have come since the last drain.
    return pushedSamples.load (std::memory_order_acquire) >= drainAtSamples.load (std::memory_order_relaxed)
        || pushedChunks.load (std::memory_order_acquire) >= drainAtChunks.load (std::memory_order_relaxed);
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::AsyncThread::hopsChanged (double sampleRate) noexcept
{
    // Zero targets make drainPointReached true at the next look, so the first drain after a
    // configure starts at once and schedules from the new stage.
    samplesPerMs.store (sampleRate / 1000.0, std::memory_order_relaxed);
    drainAtChunks.store (0, std::memory_order_relaxed);
    drainAtSamples.store (0, std::memory_order_relaxed);
    // No notify: a configure can run on the audio thread. The next look comes within maxIdleLookMs.
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::AsyncThread::scheduleDrain (std::int64_t chunkTotal, std::int64_t sampleTotal) noexcept
{
    // Called from drainOnce while it holds the input lock, so the stage's nextHop and
    // writePosition cannot move under it.
    const auto& stage = owner.longStage;
    // Without a size no hop comes; the chunk interval alone keeps the ring drained.
    const std::int64_t toHop = stage.size > 0 ? (std::int64_t) stage.nextHop - stage.writePosition
                                              : std::numeric_limits<std::int64_t>::max() / 4;
    drainAtChunks.store (chunkTotal + drainChunkInterval, std::memory_order_relaxed);
    drainAtSamples.store (sampleTotal + juce::jmax<std::int64_t> (1, toHop), std::memory_order_relaxed);
}

template <typename T>
bool FasterFFTAnalyzerProcessor<T>::AsyncThread::push (const T* samples, int count) noexcept
{
    // Runs on the audio thread as the only producer. One slot is always left empty, so next ==
    // readIndex means the ring is full, and the chunk is then dropped and false is returned.
    count = juce::jlimit (0, SampleChunk<T>::maxSamples, count);
    const auto w = writeIndex.load (std::memory_order_relaxed);
    const auto next = w + 1 == (std::int64_t) ringSize ? 0 : w + 1;
    // readIndex lives on the consumer's cache line: look at it only when the ring seems full.
    if (next == knownReadIndex)
        knownReadIndex = readIndex.load (std::memory_order_acquire);

    bool accepted = false;
    if (next != knownReadIndex)
    {
        auto& chunk = chunks[(size_t) w];
        chunk.count = count;
        if (count > 0)
            std::memcpy (static_cast<void*> (chunk.samples), samples, sizeof (T) * (size_t) count);
        // The chunk data is written before writeIndex is released, so the consumer never sees a
        // slot before its samples. The counters have this thread as their only writer, so each is
        // loaded relaxed and published with a release store.
        writeIndex.store (next, std::memory_order_release);
        pushedChunks.store (pushedChunks.load (std::memory_order_relaxed) + 1, std::memory_order_release);
        pushedSamples.store (pushedSamples.load (std::memory_order_relaxed) + count, std::memory_order_release);
        accepted = true;

        // The next slot was last written a whole turn of the ring ago and has left the caches:
        // ask for its lines now, so they arrive while the rest of this chunk is processed.
        const auto* line = reinterpret_cast<const char*> (&chunks[(size_t) next]);
        for (size_t offset = 0; offset < sizeof (SampleChunk<T>); offset += 64)
            __builtin_prefetch (line + offset, 1, 3);
        // This last prefetch covers the tail when the chunk size is not a multiple of 64 bytes.
        __builtin_prefetch (line + sizeof (SampleChunk<T>) - 1, 1, 3);
    }
    return accepted;
}

template <typename T>
template <typename Marks>
int FasterFFTAnalyzerProcessor<T>::AsyncThread::drainOnce (Marks&& mark)
{
    const auto r = readIndex.load (std::memory_order_relaxed);
    const auto w = writeIndex.load (std::memory_order_acquire);
    // Only the run up to the ring's end is taken, so a wrapped backlog needs two passes. Example
    // with ringSize 8, r = 6 and w = 2: slots 6 and 7 are taken now, and 0 and 1 on the next pass.
    const auto available = w >= r ? w - r : (std::int64_t) ringSize - r;
    const auto n = (int) std::min<std::int64_t> (available, maxChunksPerWake);
    if (n > 0)
    {
        // The whole batch runs under the input lock, so configure, reset and request application
        // wait for it to finish.
        const juce::ScopedLock lock (owner.inputLock);
        for (int i = 0; i < n; ++i)
        {
            const auto& chunk = chunks[(size_t) (r + i)];
            owner.processChunk (chunk, mark);
            // Uses the same clamp as processChunk, so drainedSamples matches the samples the
            // stages actually took.
            drainedSamples += juce::jlimit (0, SampleChunk<T>::maxSamples, (int) chunk.count);
        }
        drainedChunks += n;
        scheduleDrain (drainedChunks, drainedSamples);
    }
    // Released after processing, so the producer reuses a slot only once it has been read; with n
    // = 0 the index is stored unchanged.
    readIndex.store ((r + n) % (std::int64_t) ringSize, std::memory_order_release);
    return n;
}

template <typename T>
int FasterFFTAnalyzerProcessor<T>::AsyncThread::pendingChunks() const noexcept
{
    const auto w = writeIndex.load();
    const auto r = readIndex.load();
    // Adding ringSize before the modulo keeps the count non-negative after a wrap: ringSize 8, w =
    // 1 and r = 6 give 3.
    return (int) ((w - r + (std::int64_t) ringSize) % (std::int64_t) ringSize);
}

//==============================================================================
template <typename T>
FasterFFTAnalyzerProcessor<T>::FasterFFTAnalyzerProcessor (bool startThread)
    : thread (*this)
{
    // Constructed without a thread, nothing drains the ring, and chunks have to be passed straight
    // to processChunk.
    if (startThread)
        thread.startThread();
}

template <typename T>
FasterFFTAnalyzerProcessor<T>::~FasterFFTAnalyzerProcessor()
{
    // Stopped in the body, before any member the worker thread touches is destroyed.
    thread.stopThread (1000);
}

template <typename T>
int FasterFFTAnalyzerProcessor<T>::fftSizeFor (double sampleRate, double resolution)
{
    // Zero means unusable input, and configure treats it as a refusal.
    if (! std::isfinite (sampleRate) || ! std::isfinite (resolution) || sampleRate <= 0.0 || resolution <= 0.0)
        return 0;
    // ratio is sampleRate / resolution, rounded. Below 32 the result is the next power of two
    // above it: 20 gives 2^(4 + 1) = 32, and 16 also gives 32.
    const double ratio = std::floor (sampleRate / resolution + 0.5);
    if (! (ratio >= 1.0))
        return 0;
    if (ratio >= (double) maxFftSize)
        return maxFftSize;

    const auto g = (std::uint32_t) ratio;
    if (g < 32)
        return 1 << ((int) std::floor (std::log2 ((double) g)) + 1);

    // Smallest 2^a 3^b 5^c >= g with a >= 5.
    std::uint64_t best = UINT64_MAX;
    for (std::uint64_t p5 = 1; p5 < 2 * (std::uint64_t) g; p5 *= 5)
        for (std::uint64_t p35 = p5; p35 < 2 * (std::uint64_t) g; p35 *= 3)
        {
            std::uint64_t v = p35 * 32;
            while (v < g)
                v *= 2;
            best = std::min (best, v);
        }
    return (int) std::min<std::uint64_t> (best, (std::uint64_t) maxFftSize);
}

template <typename T>
int FasterFFTAnalyzerProcessor<T>::getFftSize() const noexcept
{
    // 0 after a failed prepare.
    return fftSize.load (std::memory_order_relaxed);
}

template <typename T>
bool FasterFFTAnalyzerProcessor<T>::configure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft,
                                               bool dcLevel, double sampleRate, double resolution)
{
    const int n = fftSizeFor (sampleRate, resolution);
    // With a second FFT the short stage runs at overlap / 2, which must stay at least 1.
    if (n == 0 || overlap == 0 || (secondFft && overlap < 2))
        return false;

    const juce::ScopedLock inLock (inputLock);
    // A request made before this configure is out of date.
    requestHandled = std::max (requestHandled, requestSequence.load (std::memory_order_acquire) & ~std::uint64_t (1));
    // binWidth is stored before the stage is prepared, so it follows the new values even when
    // preparing fails.
    binWidth.store (sampleRate / n);
    bool ok = longStage.prepare (n, (int) overlap, windowKind);
    fftSize.store (longStage.size, std::memory_order_relaxed);

    // Input lock before output lock, the same order as reset.
    const juce::ScopedLock outLock (outputLock);
    const auto half = (size_t) (n / 2);
    binFrequencies.resize (half + 1);
    for (size_t i = 0; i <= half; ++i)
        binFrequencies[i] = ((double) i / (double) n) * sampleRate;
    // Four doubles per bin: left real and imaginary, then right. n = 4800 gives 2401 bins and 9604
    // values, all zero until the first frame.
    publishedBins.assign (4 * (half + 1), 0.0);

    if (secondFft)
    {
        // Half the size at half the overlap keeps the same hop: n = 4800 with overlap 4 gives a
        // hop of 1200 in both stages.
        ok = shortStage.prepare (n / 2, (int) overlap / 2, windowKind) && ok;
        ok = previousShortSpectrum.resize (half) && ok;
        mergedFrequencies.resize (half + 1);
        // A stage switched back on starts empty rather than from samples left over from before it
        // was turned off, even when prepare kept its state.
        if (! secondFftOn)
        {
            shortStage.writePosition = 0;
            shortStage.nextHop = (std::uint32_t) (n / 2);
            shortStage.sliding.clear();
            shortStage.readyFrame = nullptr;
            previousShortSpectrum.clear();
        }
        // Readers see no merged bins until the next merged frame sets the count.
        mergedBinCount = 0;
    }
    secondFftOn = secondFft;

    if (dcLevel)
    {
        // The DC ring spans sampleRate samples, rounded and capped at maxDcRingLength; a ring
        // whose length is unchanged keeps its contents and sums.
        const auto length = (std::uint32_t) std::min<double> (std::floor (sampleRate + 0.5), (double) maxDcRingLength);
        if (dcRing.size() != length)
        {
            dcRing.resize (length, T {});
            dcReciprocal = splat<T> (1.0 / (double) length);
            if (dcPosition >= length)
                dcPosition = 0;
        }
    }
    dcLevelOn = dcLevel;
    thread.hopsChanged (sampleRate);
    return ok;
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::requestConfigure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft,
                                                      bool dcLevel, double sampleRate, double resolution) noexcept
{
    // A sequence lock with the audio thread as its only writer: the sequence is odd while the
    // fields are written and even once they are complete. No lock or allocation is taken, so this
    // can run on the audio thread.
    const auto s = requestSequence.load (std::memory_order_relaxed);
    requestSequence.store (s + 1, std::memory_order_relaxed);
    // Released field by field (no fences, which ThreadSanitizer cannot follow): a reader that
    // sees any of them also sees the odd sequence stored before it.
    requestedOverlap.store (overlap, std::memory_order_release);
    requestedWindowKind.store (windowKind, std::memory_order_release);
    requestedSecondFft.store (secondFft, std::memory_order_release);
    requestedDcLevel.store (dcLevel, std::memory_order_release);
    requestedSampleRate.store (sampleRate, std::memory_order_release);
    requestedResolution.store (resolution, std::memory_order_release);
    requestSequence.store (s + 2, std::memory_order_release);
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::applyConfigureRequest()
{
    // Fast path before taking the lock: no request has ever been made.
    if (requestSequence.load (std::memory_order_acquire) == 0)
        return;

    const juce::ScopedLock inLock (inputLock);
    for (;;)
    {
        // configure below takes the input lock again; juce::CriticalSection is re-entrant on one
        // thread.
        const auto s = requestSequence.load (std::memory_order_acquire);
        if (s <= requestHandled)
            return;
        if ((s & 1) != 0)
        {
            juce::Thread::yield(); // a request is being written
            continue;
        }
        const auto overlap = requestedOverlap.load (std::memory_order_acquire);
        const auto windowKind = requestedWindowKind.load (std::memory_order_acquire);
        const bool secondFft = requestedSecondFft.load (std::memory_order_acquire);
        const bool dcLevel = requestedDcLevel.load (std::memory_order_acquire);
        const double sampleRate = requestedSampleRate.load (std::memory_order_acquire);
        const double resolution = requestedResolution.load (std::memory_order_acquire);
        // A changed sequence means a newer request overwrote fields during the reads, so they are
        // read again.
        if (requestSequence.load (std::memory_order_relaxed) != s)
            continue;
        // A refused configure still counts the request as handled, so it is not retried.
        configure (overlap, windowKind, secondFft, dcLevel, sampleRate, resolution);
        requestHandled = std::max (requestHandled, s);
        return;
    }
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::pushChunk (const T* samples, std::int32_t count) noexcept
{
    // The result is ignored: a full ring drops the chunk.
    thread.push (samples, count);
}

template <typename T>
template <typename Marks>
void FasterFFTAnalyzerProcessor<T>::processChunk (const SampleChunk<T>& chunk, Marks&& mark)
{
    const int count = juce::jlimit (0, SampleChunk<T>::maxSamples, (int) chunk.count);
    // takeSamples returns at each long hop, so a chunk with several hops is walked in pieces.
    for (int i = 0; i < count;)
    {
        bool hop = false;
        i = takeSamples (chunk, i, count, hop);
        mark (AnalyzerStep::ringRead);
        if (hop)
        {
            // A frame is computed only when a reader has asked since the last one. The exchange
            // clears the request, so later hops pass without transforms and their frames are
            // replaced.
            bool expected = true;
            if (frameRequested.compare_exchange_strong (expected, false))
                computeFrame (mark);
        }
    }

    // The DC level takes the whole chunk once, after its hops.
    if (dcLevelOn && ! dcRing.empty())
    {
        updateDcLevel (chunk);
        mark (AnalyzerStep::dcLevel);
    }
}

template <typename T>
int FasterFFTAnalyzerProcessor<T>::takeSamples (const SampleChunk<T>& chunk, int from, int count, bool& hop) noexcept
{
    int i = from;
    while (i < count)
    {
        const T& s = chunk.samples[i++];
        // The short stage takes every sample too; its own hop flag is ignored, and its latest
        // ready frame is used at the next long hop.
        if (secondFftOn)
            shortStage.push (s);
        if (longStage.push (s))
        {
            hop = true;
            // Stopping at the hop lets the frame be computed before newer samples replace the long
            // stage's ready frame.
            break;
        }
    }
    return i;
}

template <typename T>
template <typename Marks>
bool FasterFFTAnalyzerProcessor<T>::transformStage (FftStage<T>& stage, Marks& mark)
{
    if (! stage.windowReadyFrame())
        return false;
    mark (AnalyzerStep::window);
    stage.transformWindowed();
    mark (AnalyzerStep::transform);
    return true;
}

template <typename T>
template <typename Marks>
void FasterFFTAnalyzerProcessor<T>::computeFrame (Marks& mark)
{
    transformStage (longStage, mark);
    // A failed long stage of size 0 publishes nothing.
    if (longStage.size == 0 || longStage.output.size() != (size_t) longStage.size)
        return;
    if (secondFftOn)
        transformStage (shortStage, mark);
    // Publishing and merging read the transforms' own outputs: nothing else writes them before
    // the next frame, on this thread.
    if (secondFftOn)
        mergeShortFrame();
    else
        publish();
    mark (AnalyzerStep::merge);
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::publish()
{
    const juce::ScopedLock outLock (outputLock);
    const int n = longStage.size;
    const int half = n / 2;
    if (publishedBins.size() < 4 * (size_t) (half + 1))
        return;
    const T* x = longStage.output.data();
    double* p = publishedBins.data();
    p[0] = laneLeft (x[0]);
    p[1] = 0.0;
    p[2] = laneRight (x[0]);
    p[3] = 0.0;
    for (int k = 1; k < half; ++k)
    {
        double* q = p + 4 * k;
        q[0] = laneLeft (x[2 * k]);
        q[1] = laneLeft (x[2 * k + 1]);
        q[2] = laneRight (x[2 * k]);
        q[3] = laneRight (x[2 * k + 1]);
    }
    double* q = p + 4 * half;
    q[0] = laneLeft (x[1]);
    q[1] = 0.0;
    q[2] = laneRight (x[1]);
    q[3] = 0.0;
    // Incremented under the output lock and after the copy, so a reader holding the lock sees a
    // counter that matches the bins.
    frameNumber.fetch_add (1);
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::mergeShortFrame()
{
    const int n = longStage.size;
    const auto half = (size_t) (n / 2);
    // Needs both transforms at their configured sizes; otherwise the previous frame stays
    // published.
    if (shortStage.size == 0 || previousShortSpectrum.size() != half || shortStage.output.size() != half)
        return;

    const juce::ScopedLock outLock (outputLock);
    const T* lng = longStage.output.data();
    const T* sh = shortStage.output.data();
    const T* prev = previousShortSpectrum.data();
    double* p = publishedBins.data();
    double* f = mergedFrequencies.data();

    size_t e = 0;
    auto emit = [&] (double frequency, double lr, double li, double rr, double ri)
    {
        f[e] = frequency;
        double* q = p + 4 * e;
        q[0] = lr;
        q[1] = li;
        q[2] = rr;
        q[3] = ri;
        ++e;
    };

    // Bin 0 comes from the long transform; short bin k lies at the frequency of long bin 2k.
    emit (0.0, laneLeft (lng[0]), 0.0, laneRight (lng[0]), 0.0);
    if (n >= 8)
    {
        // For each short bin k from 1 to n / 4 - 1, its power now is compared with the previous
        // short frame. A jump above tenfold in the larger lane, or a previous frame silent in both
        // lanes, emits the short bin once at long bin 2k - 1's frequency; otherwise long bins 2k -
        // 1 and 2k are emitted. Example n = 16: k runs from 1 to 3, giving 7 entries when all are
        // steady and 4 when all jump. There are at most n / 2 - 1 entries, within the half + 1
        // slots.
        for (int k = 1; k < n / 4; ++k)
        {
            const T prevPower = prev[2 * k] * prev[2 * k] + prev[2 * k + 1] * prev[2 * k + 1];
            const T nowPower = sh[2 * k] * sh[2 * k] + sh[2 * k + 1] * sh[2 * k + 1];
            const bool prevSilent = laneLeft (prevPower) == 0.0 && laneRight (prevPower) == 0.0;
            // Both lanes in one division: the same quotients.
            const T ratios = nowPower / prevPower;
            const double ratioLeft = laneLeft (ratios);
            const double ratioRight = laneRight (ratios);
            const double ratio = ratioRight > ratioLeft ? ratioRight : ratioLeft;

            if (prevSilent || ratio > 10.0)
            {
                emit (binFrequencies[(size_t) (2 * k - 1)], laneLeft (sh[2 * k]), laneLeft (sh[2 * k + 1]),
                      laneRight (sh[2 * k]), laneRight (sh[2 * k + 1]));
            }
            else
            {
                for (int b : { 2 * k - 1, 2 * k })
                    emit (binFrequencies[(size_t) b], laneLeft (lng[2 * b]), laneLeft (lng[2 * b + 1]),
                          laneRight (lng[2 * b]), laneRight (lng[2 * b + 1]));
            }
        }
    }
    // Readers take this many entries from mergedFrequencies and publishedBins.
    mergedBinCount = e;
    // Copied, not swapped: a frame whose short stage had nothing new to transform reads the
    // stage's output again, which must still be its last transform.
    std::memcpy (static_cast<void*> (previousShortSpectrum.data()), sh, sizeof (T) * half);
    frameNumber.fetch_add (1);
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::updateDcLevel (const SampleChunk<T>& chunk)
{
    // Under the output lock so that a read-out never sees half-updated sums.
    const juce::ScopedLock outLock (outputLock);
    const auto length = (std::uint32_t) dcRing.size();
    const int count = juce::jlimit (0, SampleChunk<T>::maxSamples, (int) chunk.count);
    for (int i = 0; i < count; ++i)
    {
        const T& s = chunk.samples[i];
        // dcPeriodSum holds the samples of the current period, and dcRemainder holds the previous
        // full period's sum less the samples since overwritten in the ring, so together they cover
        // the last length samples. Each period the remainder is rebuilt from a fresh sum, so
        // rounding does not pile up.
        dcPeriodSum += s;
        dcRemainder -= dcRing[dcPosition];
        dcRing[dcPosition] = s;
        if (++dcPosition >= length)
            dcPosition = 0;
        // ">=": after the ring shrank the counter may already be past the new length.
        if (++dcPeriodCounter >= length)
        {
            dcPeriodCounter = 0;
            dcRemainder = dcPeriodSum;
            dcPeriodSum = T {};
        }
    }
}

template <typename T>
bool FasterFFTAnalyzerProcessor<T>::readSpectrum (std::vector<double>& out, std::int32_t& lastFrame)
{
    // Setting frameRequested asks the worker for a transform at its next long hop, and the result
    // shows up in a later call. The call returns false while frameNumber equals lastFrame.
    frameRequested.exchange (true);
    if (lastFrame == frameNumber.load())
        return false;

    for (;;)
    {
        size_t needed = 0;
        {
            // Bin count and data in one hold of the output lock, so a frame published in between
            // cannot tear the copy.
            const juce::ScopedLock outLock (outputLock);
            // Layout: the bins frequencies, then 0.0 for the DC entry, then four values per bin,
            // then the DC mean as left and right with zero imaginary parts, which is 5 * (bins +
            // dc) values in all.
            const size_t bins = secondFftOn ? (size_t) mergedBinCount : binFrequencies.size();
            const size_t dc = dcLevelOn ? 1 : 0;
            // Grown for the longest frame of this configuration (a merge has at most the long
            // transform's bins), so merged frames of varying length never regrow it.
            needed = 5 * (juce::jmax (bins, binFrequencies.size()) + dc);
            if (out.capacity() >= needed)
            {
                out.resize (5 * (bins + dc));
                double* o = out.data();
                const double* frequencies = secondFftOn ? mergedFrequencies.data() : binFrequencies.data();
                std::copy (frequencies, frequencies + bins, o);
                o += bins;
                if (dc != 0)
                    *o++ = 0.0;
                std::copy (publishedBins.data(), publishedBins.data() + 4 * bins, o);
                o += 4 * bins;
                if (dc != 0)
                {
                    const T mean = (dcPeriodSum + dcRemainder) * dcReciprocal;
                    o[0] = laneLeft (mean);
                    o[1] = 0.0;
                    o[2] = laneRight (mean);
                    o[3] = 0.0;
                }
                // Read under the output lock, so lastFrame names the frame just copied.
                lastFrame = frameNumber.load();
                return true;
            }
        }
        // Grow outside the lock, then look again: nothing allocates while it is held.
        out.reserve (needed);
    }
}

template <typename T>
void FasterFFTAnalyzerProcessor<T>::reset()
{
    // The next drain point stays as it was: a restart only moves the next hop further away.
    const juce::ScopedLock inLock (inputLock);
    // The frame counter, the bin frequencies and the merged bin count are left as they are.
    longStage.restart();
    if (secondFftOn)
    {
        shortStage.restart();
        previousShortSpectrum.clear();
    }

    const juce::ScopedLock outLock (outputLock);
    if (dcLevelOn)
    {
        std::fill (dcRing.begin(), dcRing.end(), T {});
        dcPosition = 0;
        dcPeriodSum = T {};
        dcRemainder = T {};
        dcPeriodCounter = 0;
    }
    // Published bins read as zeros until the next frame.
    std::fill (publishedBins.begin(), publishedBins.end(), 0.0);
}

// Explicit instantiations for both sample types and for the mark types callers pass, since the
// template bodies live in this file.
template struct FftStage<double>;
template struct FftStage<S_Sample>;
template class FasterFFTAnalyzerProcessor<double>;
template class FasterFFTAnalyzerProcessor<S_Sample>;
template int FasterFFTAnalyzerProcessor<double>::AsyncThread::drainOnce (NoAnalyzerStepMarks&&);
template int FasterFFTAnalyzerProcessor<S_Sample>::AsyncThread::drainOnce (NoAnalyzerStepMarks&&);
template int FasterFFTAnalyzerProcessor<S_Sample>::AsyncThread::drainOnce (AnalyzerStepClock&);
template void FasterFFTAnalyzerProcessor<double>::processChunk (const SampleChunk<double>&, NoAnalyzerStepMarks&&);
template void FasterFFTAnalyzerProcessor<S_Sample>::processChunk (const SampleChunk<S_Sample>&, NoAnalyzerStepMarks&&);
template void FasterFFTAnalyzerProcessor<double>::processChunk (const SampleChunk<double>&, AnalyzerStepClock&);
template void FasterFFTAnalyzerProcessor<S_Sample>::processChunk (const SampleChunk<S_Sample>&, AnalyzerStepClock&);

//==============================================================================
FileSpectrumAverager::FileSpectrumAverager() = default;

bool FileSpectrumAverager::configure (std::int32_t windowKind, double sampleRate, double resolution)
{
    // Overlap 4, no second FFT and no DC level; a refusal leaves the accumulators as they were.
    if (! analyzer.configure (4, windowKind, false, false, sampleRate, resolution))
        return false;

    lastFrameNumber = -1;
    // The first bins values of the read-out are frequencies. They become vectors[0], and every
    // accumulator is sized to match, filled with zeros.
    analyzer.readSpectrum (readOut, lastFrameNumber);
    const size_t bins = readOut.size() / 5;
    for (auto& v : accumulators.vectors)
        v.assign (bins, 0.0);
    std::copy (readOut.begin(), readOut.begin() + (std::ptrdiff_t) bins, accumulators.vectors[0].begin());
    frameCount = 0;
    return true;
}

void FileSpectrumAverager::addChunk (const SampleChunk<S_Sample>& chunk)
{
    // Runs the processor on the caller's thread. readSpectrum below re-arms frameRequested, so
    // each chunk adds at most one frame, the one at its first long hop after the previous read.
    analyzer.processChunk (chunk);
    if (! analyzer.readSpectrum (readOut, lastFrameNumber))
        return;

    if (readOut.size() >= 5)
    {
        const size_t n = readOut.size() / 5;
        auto& v = accumulators.vectors;
        if (v[0].size() < n)
            for (auto& vec : v)
                vec.resize (n, 0.0);

        const double* x = readOut.data();
        for (size_t i = 0; i < n; ++i)
        {
            const double lr = x[n + 4 * i], li = x[n + 4 * i + 1];
            const double rr = x[n + 4 * i + 2], ri = x[n + 4 * i + 3];
            const double pL = lr * lr + li * li;
            const double pR = rr * rr + ri * ri;
            // Mid and side of the complex bins are halves of the sum and the difference. Example:
            // lr = rr = 1 with zero imaginary parts gives pL = pR = pSum = 1 and pDiff = 0.
            const double sr = (lr + rr) * 0.5, si = (li + ri) * 0.5;
            const double dr = (lr - rr) * 0.5, di = (li - ri) * 0.5;
            const double pSum = sr * sr + si * si;
            const double pDiff = dr * dr + di * di;

            // Indexes 6 to 10 sum powers for averaging, 1 to 5 keep per-bin maxima starting from
            // 0, and 0 carries the latest frequencies.
            v[6][i] += (pL + pR) * 0.5;
            v[7][i] += pL;
            v[8][i] += pR;
            v[9][i] += pSum;
            v[10][i] += pDiff;

            v[1][i] = std::max (v[1][i], std::max (pL, pR));
            v[2][i] = std::max (v[2][i], pL);
            v[3][i] = std::max (v[3][i], pR);
            v[4][i] = std::max (v[4][i], pSum);
            v[5][i] = std::max (v[5][i], pDiff);

            v[0][i] = x[i];
        }
    }
    // Counts every frame read, including a read-out too short to accumulate.
    ++frameCount;
}

void FileSpectrumAverager::getAverage (PlotDataRecord& out) const
{
    out.assign (accumulators);
    // Only the vectors from firstMeanVector on are divided by the frame count, and the rest are
    // copied as they are. With no frames, nothing is scaled.
    if (frameCount != 0)
    {
        const double scale = 1.0 / (double) frameCount;
        for (int k = PlotDataRecord::firstMeanVector; k < PlotDataRecord::numVectors; ++k)
            for (auto& value : out.vectors[(size_t) k])
                value *= scale;
    }
}
