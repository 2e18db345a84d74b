#include "product/editor/AnalyzerThread.h"

#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include <cmath>

namespace
{
// As on the audio thread: a chunk with a sample that is not finite or this loud is silence.
constexpr double maxSampleMagnitude = 100000.0;

constexpr int maxBlocksAfterExhausted = 16;

bool usableSample (double x) noexcept
{
    return std::isfinite (x) && std::abs (x) < maxSampleMagnitude;
}
} // namespace

AnalyzerThread::AnalyzerThread (HvnZenthraAudioProcessorEditor* e, std::unique_ptr<juce::AudioFormatReader> r,
                                int plot, const juce::String& name, std::int32_t kind, double res)
    : juce::Thread ("analyzer"), editor (e), reader (std::move (r)), plotIndex (plot), fileName (name),
      windowKind (kind), resolution (res)
{
}

AnalyzerThread::~AnalyzerThread()
{
    // Only the processor's retired list deletes a running analysis, and only once it has ended;
    // this wait, without a limit, keeps the reader alive for whatever read is still in it.
    stopThread (-1);
}

bool AnalyzerThread::isUsable (const juce::AudioFormatReader& r)
{
    // JUCE's WAV and AIFF readers copy through a buffer of 5760 bytes and never finish a read of
    // frames wider than that, which a forged header can claim.
    constexpr juce::int64 maxFrameBytes = 480 * 3 * 4;
    const auto frameBytes = (juce::int64) r.numChannels * (juce::int64) r.bitsPerSample / 8;
    return std::isfinite (r.sampleRate) && r.sampleRate > 0.0 && r.numChannels > 0 && frameBytes <= maxFrameBytes;
}

bool AnalyzerThread::analyse (juce::AudioFormatReader& source, FileSpectrumAverager& averager, juce::Thread* thread,
                              const std::function<void()>& afterBlock)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    SampleChunk<S_Sample> chunk;
    const juce::int64 length = juce::jmax ((juce::int64) 0, source.lengthInSamples);
    bool stopped = false;
    int blocksAfterExhausted = 0;

    for (juce::int64 position = 0; position < length; position += blockSize)
    {
        if (thread != nullptr && thread->threadShouldExit())
        {
            stopped = true;
            break;
        }

        const int count = (int) juce::jmin ((juce::int64) blockSize, length - position);
        buffer.clear();
        // A file that cannot be read further ends here, like a shorter file.
        if (! source.read (&buffer, 0, count, position, true, true))
            break;

        const float* left = buffer.getReadPointer (0);
        const float* right = buffer.getReadPointer (1);
        for (int start = 0; start < count; start += SampleChunk<S_Sample>::maxSamples)
        {
            const int n = juce::jmin (SampleChunk<S_Sample>::maxSamples, count - start);
            bool usable = true;
            for (int i = 0; i < n; ++i)
            {
                const double l = (double) left[start + i], r = (double) right[start + i];
                usable = usable && usableSample (l) && usableSample (r);
                chunk.samples[i] = S_Sample (l, r);
            }
            if (! usable)
                for (int i = 0; i < n; ++i)
                    chunk.samples[i] = S_Sample (0.0, 0.0);
            chunk.count = n;
            averager.addChunk (chunk);
        }

        if (afterBlock)
            afterBlock();

        // A forged header can claim far more samples than the file holds, and the readers then
        // give silence for ever. Once the stream has stayed exhausted for longer than any
        // decoder keeps samples buffered (a FLAC block is at most 65535), the file has ended.
        if (source.input != nullptr && source.input->isExhausted())
        {
            if (++blocksAfterExhausted > maxBlocksAfterExhausted)
                break;
        }
        else
        {
            blocksAfterExhausted = 0;
        }
    }

    // One hop of silence completes the frame that the file's last samples started.
    const int hop = averager.getAnalyzer().getFftSize() / 4;
    for (int i = 0; i < SampleChunk<S_Sample>::maxSamples; ++i)
        chunk.samples[i] = S_Sample (0.0, 0.0);
    for (int done = 0; done < hop; done += SampleChunk<S_Sample>::maxSamples)
    {
        chunk.count = juce::jmin (SampleChunk<S_Sample>::maxSamples, hop - done);
        averager.addChunk (chunk);
    }

    return ! stopped;
}

void AnalyzerThread::run()
{
    if (reader == nullptr)
        return;

    auto averager = std::make_unique<FileSpectrumAverager>();
    const bool configured = averager->configure (windowKind, reader->sampleRate, resolution);

    if (configured)
    {
        PlotDataRecord intermediate;
        auto lastHandOver = juce::Time::getMillisecondCounterHiRes();
        analyse (*reader, *averager, this,
                 [&]
                 {
                     const auto now = juce::Time::getMillisecondCounterHiRes();
                     if (now - lastHandOver <= intermediatePeriodMs)
                         return;
                     lastHandOver = now;

                     const juce::MessageManagerLock lock (this);
                     auto* target = lock.lockWasGained() ? editor.getComponent() : nullptr;
                     if (target == nullptr)
                         return;
                     averager->getAverage (intermediate);
                     target->showReferenceInPlot (plotIndex, intermediate);
                     target->markMaskingChanged();
                 });
    }

    // A stopped analysis leaves no partial result behind.
    if (threadShouldExit())
        return;

    PlotDataRecord result;
    averager->getAverage (result);

    // The editor may have closed during the read: it is looked at only under the lock.
    const juce::MessageManagerLock lock (this);
    if (auto* target = lock.lockWasGained() ? editor.getComponent() : nullptr)
        HvnZenthraAudioProcessorEditor::rememberReferenceFile (*target, fileName, result);
}
