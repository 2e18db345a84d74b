#include "analysis/FasterFFTAnalyzer.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{

using Stereo = FasterFFTAnalyzerProcessor<S_Sample>;

S_Sample testSample (int64_t i)
{
    return { std::sin (0.0123 * (double) i) + 0.25 * std::sin (0.91 * (double) i),
             std::cos (0.0371 * (double) i) - 0.5 * std::sin (0.37 * (double) i) };
}

void waitUntilDrained (Stereo& a)
{
    auto& ring = a.getThread();
    while (ring.pendingChunks() > 0)
    {
        ring.wake();
        juce::Thread::sleep (1);
    }
}

// The same chunks through the running thread's ring and straight into a thread-less analyser.
// The samples are made first and pushed as fast as the ring takes them, so the producer outruns
// the thread, the ring fills up, and the slots the thread touches ahead reach waiting ones.
void feedBoth (Stereo& threaded, Stereo& direct, int64_t& position, int chunks)
{
    std::vector<SampleChunk<S_Sample>> made ((size_t) chunks);
    for (auto& chunk : made)
    {
        chunk.count = 32;
        for (int i = 0; i < 32; ++i)
            chunk.samples[i] = testSample (position++);
    }
    for (const auto& chunk : made)
    {
        while (! threaded.getThread().push (chunk.samples, chunk.count))
            juce::Thread::yield();
        direct.processChunk (chunk);
    }
    waitUntilDrained (threaded);
}

} // namespace

// The running thread keeps slots ahead of the producer touched; over several turns of the ring
// every sample still arrives unchanged, so both analysers form the same frame bit for bit.
TEST (AnalyzerRingThread, SeveralTurnsOfTheRingCarryEverySampleUnchanged)
{
    Stereo threaded (true), direct (false);
    ASSERT_TRUE (threaded.configure (4, 3, false, false, 48000, 10));
    ASSERT_TRUE (direct.configure (4, 3, false, false, 48000, 10));

    int64_t position = 0;
    feedBoth (threaded, direct, position, 3 * Stereo::ringSize + 123);

    std::vector<double> a, b;
    int32_t lastA = -1, lastB = -1;
    ASSERT_TRUE (threaded.readSpectrum (a, lastA)); // raises the request
    ASSERT_TRUE (direct.readSpectrum (b, lastB));

    feedBoth (threaded, direct, position, 40); // more than one hop of 1200 samples
    ASSERT_EQ (threaded.getFrameNumber(), 1);
    ASSERT_EQ (direct.getFrameNumber(), 1);
    ASSERT_TRUE (threaded.readSpectrum (a, lastA));
    ASSERT_TRUE (direct.readSpectrum (b, lastB));
    ASSERT_EQ (a.size(), b.size());
    ASSERT_FALSE (a.empty());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << i;

    double energy = 0.0;
    for (size_t i = a.size() / 5; i < a.size(); ++i)
        energy += a[i] * a[i];
    EXPECT_GT (energy, 0.0);
}

namespace
{

// Polls until the condition holds; nothing here calls wake(), so the thread drains only where
// its own drain points say.
template <typename Condition>
bool eventually (Condition condition)
{
    for (int attempt = 0; attempt < 2000; ++attempt)
    {
        if (condition())
            return true;
        juce::Thread::sleep (1);
    }
    return condition();
}

} // namespace

// The analyser's thread drains the ring when the pushes can matter: at the hop that forms a
// frame, or when enough chunks have gathered; never for chunks short of both.
TEST (AnalyzerRingThread, ChunksAreDrainedAtHopsAndAfterAFullInterval)
{
    const S_Sample chunk[32] = {};
    {
        // N = 1280 at 48 kHz and 37.5 Hz, overlap 4: the first frame needs 40 chunks.
        Stereo a (true);
        ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 37.5));
        ASSERT_EQ (a.getFftSize(), 1280);
        std::vector<double> frame;
        std::int32_t last = -1;
        a.readSpectrum (frame, last); // raises the request
        a.pushChunk (chunk, 32);      // the first chunk after a configure is drained at once
        ASSERT_TRUE (eventually ([&] { return a.getThread().pendingChunks() == 0; }));

        for (int i = 1; i < 39; ++i)
            a.pushChunk (chunk, 32);
        juce::Thread::sleep (50);
        EXPECT_EQ (a.getThread().pendingChunks(), 38) << "chunks short of the hop were drained";
        EXPECT_EQ (a.getFrameNumber(), 0);

        a.pushChunk (chunk, 32); // sample 1280: the hop
        EXPECT_TRUE (eventually ([&] { return a.getFrameNumber() == 1; }));
        EXPECT_EQ (a.getThread().pendingChunks(), 0);

        // The next hop is 320 samples on; counted in samples, not chunks.
        ASSERT_TRUE (a.readSpectrum (frame, last));
        for (int i = 0; i < 9; ++i)
            a.pushChunk (chunk, 32);
        a.pushChunk (chunk, 16);
        juce::Thread::sleep (20);
        EXPECT_EQ (a.getFrameNumber(), 1);
        a.pushChunk (chunk, 16);
        EXPECT_TRUE (eventually ([&] { return a.getFrameNumber() == 2; }));
    }
    {
        // A hop far beyond the ring's reach (N = 48000): the chunk interval keeps it drained.
        Stereo a (true);
        ASSERT_TRUE (a.configure (1, 3, false, false, 48000, 1));
        a.pushChunk (chunk, 32);
        ASSERT_TRUE (eventually ([&] { return a.getThread().pendingChunks() == 0; }));
        for (int i = 0; i < Stereo::AsyncThread::drainChunkInterval - 1; ++i)
            a.pushChunk (chunk, 32);
        juce::Thread::sleep (50);
        EXPECT_EQ (a.getThread().pendingChunks(), Stereo::AsyncThread::drainChunkInterval - 1);
        a.pushChunk (chunk, 32);
        EXPECT_TRUE (eventually ([&] { return a.getThread().pendingChunks() == 0; }));
    }
}

// Chunks that wait for a hop are drained after a new configuration, which may make them reach one.
TEST (AnalyzerRingThread, AConfigureDrainsChunksAlreadyWaiting)
{
    const S_Sample chunk[32] = {};
    Stereo a (true);
    ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 20)); // N = 2400
    a.pushChunk (chunk, 32);
    ASSERT_TRUE (eventually ([&] { return a.getThread().pendingChunks() == 0; }));
    for (int i = 0; i < 10; ++i)
        a.pushChunk (chunk, 32);
    juce::Thread::sleep (20);
    ASSERT_EQ (a.getThread().pendingChunks(), 10);

    ASSERT_TRUE (a.configure (4, 3, false, false, 320, 10)); // N = 32: every chunk completes a hop
    EXPECT_TRUE (eventually ([&] { return a.getThread().pendingChunks() == 0; }));
}

// After each look the thread sleeps until the pushes should reach its next drain point; an idle
// analyser backs off to ten looks a second.
TEST (AnalyzerRingThread, SleepsUntilTheNextDrainPointAndBacksOffWhenIdle)
{
    struct Case
    {
        bool arrived;
        int lastSleepMs;
        std::int64_t missing;
        double samplesPerMs;
        int expected;
    };
    const Case cases[] = {
        { true, 10, 1200, 48.0, 25 },  // a hop 1200 samples away at 48 kHz
        { true, 10, 1201, 48.0, 26 },  // never before the point
        { true, 10, 100000, 48.0, 50 }, // a far hop: still looks at the chunk interval's pace
        { true, 50, 0, 48.0, 1 },       // more waits already
        { true, 50, -500, 48.0, 1 },
        { true, 50, 480, 0.0, 10 },     // no sample rate yet
        { false, 10, 480, 48.0, 20 },   // nothing arrived: twice as long
        { false, 80, 480, 48.0, 100 },
        { false, 100, 480, 48.0, 100 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Stereo::AsyncThread::nextSleepMs (c.arrived, c.lastSleepMs, c.missing, c.samplesPerMs), c.expected)
            << c.arrived << " " << c.lastSleepMs << " " << c.missing << " " << c.samplesPerMs;
}

// The audio thread's configure only leaves a request: the analyser's thread makes it, and a
// configure made meanwhile (a prepare) wins over an older request.
TEST (AnalyzerRingThread, ConfigureRequestsAreMadeByTheThreadAndOlderOnesDropped)
{
    {
        Stereo a (false);
        ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
        a.requestConfigure (4, 3, false, false, 48000, 5);
        EXPECT_EQ (a.getFftSize(), 4800) << "a request changes nothing by itself";
        a.applyConfigureRequest();
        EXPECT_EQ (a.getFftSize(), 9600);
        a.applyConfigureRequest(); // made once
        ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
        a.applyConfigureRequest();
        EXPECT_EQ (a.getFftSize(), 4800);

        a.requestConfigure (4, 3, false, false, 48000, 2.5);
        a.requestConfigure (4, 3, false, false, 48000, 5); // the newest counts
        ASSERT_TRUE (a.configure (4, 3, false, false, 96000, 20));
        a.applyConfigureRequest();
        EXPECT_EQ (a.getFftSize(), 4800) << "a request older than the last configure was made";
        a.requestConfigure (4, 3, false, false, 48000, 2.5);
        a.applyConfigureRequest();
        EXPECT_EQ (a.getFftSize(), 19200);
    }
    {
        Stereo a (true);
        ASSERT_TRUE (a.configure (4, 3, false, false, 48000, 10));
        a.requestConfigure (4, 3, false, false, 48000, 5);
        EXPECT_TRUE (eventually ([&] { return a.getFftSize() == 9600; })) << "the thread made the request";
    }
}
