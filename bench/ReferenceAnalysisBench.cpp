// Offline analysis of a reference file: a 60-second stereo 48 kHz WAV (in memory, so the disk
// does not count) analysed at each precision, against decoding the same file alone. The counter
// audio_s_per_cpu_s is seconds of audio handled per second of CPU.

#include "product/editor/AnalyzerThread.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kSeconds = 60;

// The product's precisions: Low, Medium, High.
constexpr double kResolutions[] = { 10.0, 5.0, 2.5 };

const juce::MemoryBlock& testFile()
{
    static const juce::MemoryBlock block = []
    {
        juce::MemoryBlock data;
        {
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::MemoryOutputStream (data, false), kRate, 2, 16, {}, 0));
            juce::AudioBuffer<float> buffer (2, 48000);
            juce::Random random (1);
            double phase = 0.0;
            for (int second = 0; second < kSeconds; ++second)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    phase += juce::MathConstants<double>::twoPi * 1000.0 / kRate;
                    const float tone = (float) (0.4 * std::sin (phase));
                    buffer.setSample (0, i, tone + 0.05f * (random.nextFloat() - 0.5f));
                    buffer.setSample (1, i, 0.5f * tone + 0.05f * (random.nextFloat() - 0.5f));
                }
                writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
            }
        }
        return data;
    }();
    return block;
}

std::unique_ptr<juce::AudioFormatReader> openTestFile()
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (
        wav.createReaderFor (new juce::MemoryInputStream (testFile(), false), true));
}

void setAudioRate (benchmark::State& state, const juce::AudioFormatReader& reader)
{
    state.counters["audio_s_per_cpu_s"] = benchmark::Counter (
        (double) reader.lengthInSamples / reader.sampleRate * (double) state.iterations(), benchmark::Counter::kIsRate);
}

// Reading the file in the analysis's blocks, nothing else.
void BM_ReferenceDecodeOnly (benchmark::State& state)
{
    auto reader = openTestFile();
    juce::AudioBuffer<float> buffer (2, AnalyzerThread::blockSize);
    for (auto _ : state)
    {
        for (juce::int64 position = 0; position < reader->lengthInSamples; position += AnalyzerThread::blockSize)
        {
            const int count = (int) juce::jmin ((juce::int64) AnalyzerThread::blockSize, reader->lengthInSamples - position);
            reader->read (&buffer, 0, count, position, true, true);
            benchmark::DoNotOptimize (buffer.getReadPointer (1));
        }
    }
    setAudioRate (state, *reader);
}

// The whole offline analysis with Hann windows: decoding, chunking, one transform per hop and the
// five decodes' sums and peaks, then the average.
void BM_ReferenceAnalysis (benchmark::State& state)
{
    auto reader = openTestFile();
    PlotDataRecord result;
    std::uint32_t frames = 0;
    for (auto _ : state)
    {
        FileSpectrumAverager averager;
        averager.configure (3, reader->sampleRate, kResolutions[state.range (0)]);
        AnalyzerThread::analyse (*reader, averager, nullptr, {});
        averager.getAverage (result);
        frames = averager.getFrameCount();
        benchmark::DoNotOptimize (result.vectors[6].data());
    }
    state.counters["frames"] = (double) frames;
    setAudioRate (state, *reader);
}
} // namespace

BENCHMARK (BM_ReferenceDecodeOnly)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReferenceAnalysis)->ArgName ("precision")->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
