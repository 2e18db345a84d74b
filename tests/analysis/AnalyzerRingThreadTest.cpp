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
