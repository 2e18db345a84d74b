/*
 * Tests that DualAnalyzer starts both analyser threads, reads the stereo one by default, lays out
 * a configured frame with frequencies, a 0.0 marker, bin values and a four-value DC entry at the
 * end, and reads from the mono or stereo analyser as its flag says. pushAndSettle feeds samples
 * through an analyser's ring and waits for its thread to drain them, so the reads that follow see
 * them.
 */
#include "analysis/DualAnalyzer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Pushes samples through the analyser's ring and waits until its thread has processed them.
template <typename T>
bool pushAndSettle (FasterFFTAnalyzerProcessor<T>& a, const std::vector<T>& samples)
{
    // Sends the samples in chunks of 32, the last one shorter: 1000 samples make 31 full chunks
    // and one of 8.
    for (size_t i = 0; i < samples.size(); i += 32)
    {
        // Waits while more than 4000 chunks are pending, so pushing never runs far ahead of the
        // thread.
        while (a.getThread().pendingChunks() > 4000)
            juce::Thread::sleep (1);
        a.pushChunk (samples.data() + i, (int) std::min<size_t> (32, samples.size() - i));
    }
    // Waits up to about 2000 ms, waking the thread each time; on timeout it returns false, so the
    // caller's ASSERT fails instead of hanging.
    for (int attempt = 0; attempt < 2000; ++attempt)
    {
        if (a.getThread().pendingChunks() == 0)
            return true;
        a.getThread().wake();
        juce::Thread::sleep (1);
    }
    return false;
}

} // namespace

TEST (DualAnalyzer, StartsBothThreadsAndReadsTheStereoOneByDefault)
{
    DualAnalyzer d;
    EXPECT_TRUE (d.isStereoInput());
    EXPECT_TRUE (d.getMonoAnalyzer().getThread().isThreadRunning());
    EXPECT_TRUE (d.getStereoAnalyzer().getThread().isThreadRunning());
    EXPECT_EQ (d.getMonoAnalyzer().getThread().getThreadName(), "FasterFFTAnalyzer");
}

TEST (DualAnalyzer, FrameLayoutAndFirstRead)
{
    DualAnalyzer d;
    ASSERT_TRUE (d.configure (4, 3, false, 48000, 10));
    EXPECT_DOUBLE_EQ (d.getBinWidth(), 10.0);

    std::vector<double> frame;
    std::int32_t last = 0;
    EXPECT_FALSE (d.readSpectrum (frame, last)); // frame number 0 already known
    EXPECT_TRUE (frame.empty());

    last = -1;
    ASSERT_TRUE (d.readSpectrum (frame, last));
    EXPECT_EQ (last, 0);
    // 2401 frequencies, the 0.0 marker, 9604 bin values and the DC entry.
    ASSERT_EQ (frame.size(), 12010u);
    EXPECT_EQ (frame[2400], 24000.0);
    EXPECT_EQ (frame[2401], 0.0);
    for (size_t i = 2402; i < frame.size(); ++i)
        ASSERT_EQ (frame[i], 0.0);

    // A sample rate of 0 makes configure fail, and the next read still has the earlier 12010-value
    // layout.
    EXPECT_FALSE (d.configure (4, 3, false, 0.0, 10));
    last = -1;
    ASSERT_TRUE (d.readSpectrum (frame, last));
    EXPECT_EQ (frame.size(), 12010u);
}

TEST (DualAnalyzer, FlagChoosesTheAnalyserThatIsRead)
{
    DualAnalyzer d;
    ASSERT_TRUE (d.configure (4, 3, false, 48000, 10));
    ASSERT_TRUE (pushAndSettle (d.getMonoAnalyzer(), std::vector<double> (1000, 0.75)));

    std::vector<double> frame;
    std::int32_t last = -1;
    ASSERT_TRUE (d.readSpectrum (frame, last));
    EXPECT_EQ (frame[frame.size() - 4], 0.0); // the stereo analyser saw nothing

    d.setStereoInput (false);
    last = -1;
    ASSERT_TRUE (d.readSpectrum (frame, last));
    // 1000 samples of 0.75 over 48000 give 750 / 48000 = 0.015625.
    const double mean = 0.75 * 1000 / 48000;
    EXPECT_NEAR (frame[frame.size() - 4], mean, 1e-12);
    EXPECT_NEAR (frame[frame.size() - 2], mean, 1e-12);

    d.reset();
    last = -1;
    ASSERT_TRUE (d.readSpectrum (frame, last));
    EXPECT_EQ (frame[frame.size() - 4], 0.0);
}

TEST (DualAnalyzer, LeftOnlyOffsetGivesALeftDcEntry)
{
    DualAnalyzer d;
    ASSERT_TRUE (d.configure (4, 3, false, 48000, 10));
    ASSERT_TRUE (pushAndSettle (d.getStereoAnalyzer(), std::vector<S_Sample> (48000 + 320, S_Sample (0.5, 0.0))));

    std::vector<double> frame;
    std::int32_t last = -1;
    ASSERT_TRUE (d.readSpectrum (frame, last));
    // Copies the four-value DC entry at the end of the frame; only its first value should carry
    // the left offset.
    const std::vector<double> dc (frame.end() - 4, frame.end());
    EXPECT_NEAR (dc[0], 0.5, 1e-12);
    EXPECT_EQ (dc[1], 0.0);
    EXPECT_EQ (dc[2], 0.0);
    EXPECT_EQ (dc[3], 0.0);
}
