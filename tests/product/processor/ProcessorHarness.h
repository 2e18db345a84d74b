#pragma once

#include "product/processor/HvnZenthraAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// Drives the product processor the way a host does: blocks, value requests and controls all
// under the callback lock.
namespace zenthratest
{

constexpr double pi = 3.14159265358979323846;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

using SampleFn = std::function<double (int channel, int index)>;

inline SampleFn sine (double frequency, double sampleRate = 48000.0, double amplitude = 0.5)
{
    return [=] (int, int i) { return amplitude * std::sin (2.0 * pi * frequency * i / sampleRate); };
}

class Harness
{
public:
    Harness() : processor (std::make_unique<HvnZenthraAudioProcessor>()) {}

    HvnZenthraAudioProcessor& operator*() { return *processor; }
    HvnZenthraAudioProcessor* operator->() { return processor.get(); }

    // Main and output buses as given; the sidechain stereo or disabled.
    bool setLayout (const juce::AudioChannelSet& main, bool withSidechain = true)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (main);
        layout.inputBuses.add (withSidechain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
        layout.outputBuses.add (main);
        return processor->setBusesLayout (layout);
    }

    void prepare (double sampleRate = 48000.0, int blockSize = 512) { processor->prepareToPlay (sampleRate, blockSize); }

    // A block with every channel the processor has; sample offset counts on from the last block.
    juce::AudioBuffer<double> makeBlock (int numSamples, const SampleFn& fn)
    {
        const int channels = juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
        juce::AudioBuffer<double> block (channels, numSamples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (ch, i, fn (ch, position + i));
        return block;
    }

    void process (juce::AudioBuffer<double>& block, bool bypassed = false)
    {
        juce::MidiBuffer midi;
        const juce::ScopedLock sl (processor->getCallbackLock());
        if (bypassed)
            processor->processBlockBypassed (block, midi);
        else
            processor->processBlock (block, midi);
        position += block.getNumSamples();
    }

    juce::AudioBuffer<double> process (int numSamples, const SampleFn& fn, bool bypassed = false)
    {
        auto block = makeBlock (numSamples, fn);
        process (block, bypassed);
        return block;
    }

    juce::var value (int id)
    {
        const juce::ScopedLock sl (processor->getCallbackLock());
        return processor->getValue (id);
    }

    // As the editor sends it; the audio thread takes it at its next block.
    void control (int id, const juce::var& v) { processor->sendControl (id, v); }

    // Sets a parameter and dispatches it as an editor change would.
    void setParameter (int index, double v)
    {
        {
            const juce::ScopedLock sl (processor->controller.lock);
            processor->controller.paramManager->getParameter (index).setValue (true, v);
        }
        const juce::ScopedLock sl (processor->getCallbackLock());
        processor->dispatchParameterChanges();
    }

    Parameter& parameter (int index) { return processor->controller.paramManager->getParameter (index); }

    // Waits until both analysers of a DualAnalyzer have processed every chunk they were given.
    static bool drain (DualAnalyzer& analyzer)
    {
        for (int attempt = 0; attempt < 5000; ++attempt)
        {
            if (analyzer.getStereoAnalyzer().getThread().pendingChunks() == 0
                && analyzer.getMonoAnalyzer().getThread().pendingChunks() == 0)
                return true;
            analyzer.getStereoAnalyzer().getThread().wake();
            analyzer.getMonoAnalyzer().getThread().wake();
            juce::Thread::sleep (1);
        }
        return false;
    }

    // Feeds blocks until the value id delivers a frame (void after maxBlocks).
    juce::var feedUntilFrame (int id, DualAnalyzer& analyzer, const SampleFn& fn, int maxBlocks = 200)
    {
        for (int block = 0; block < maxBlocks; ++block)
        {
            process (512, fn);
            if (! drain (analyzer))
                return {};
            auto v = value (id);
            if (! v.isVoid())
                return v;
        }
        return {};
    }

    int position = 0;
    std::unique_ptr<HvnZenthraAudioProcessor> processor;
};

// Frequency of the strongest bin of the left lane of a spectrum value.
inline double peakFrequency (const juce::var& spectrum)
{
    const auto* values = spectrum.getArray();
    if (values == nullptr || values->size() < 10)
        return -1.0;
    const int entries = values->size() / 5;
    // With the DC entry the last frequency is the 0.0 marker.
    const bool dc = entries > 1 && (double) (*values)[entries - 1] == 0.0;
    const int bins = dc ? entries - 1 : entries;

    int best = 0;
    double bestPower = -1.0;
    for (int b = 0; b < bins; ++b)
    {
        const double re = (*values)[entries + 4 * b];
        const double im = (*values)[entries + 4 * b + 1];
        const double power = re * re + im * im;
        if (power > bestPower)
        {
            bestPower = power;
            best = b;
        }
    }
    return (*values)[best];
}

inline bool allFinite (const juce::var& spectrum)
{
    if (const auto* values = spectrum.getArray())
    {
        for (const auto& v : *values)
            if (! std::isfinite ((double) v))
                return false;
        return true;
    }
    return false;
}

// A host transport that stands still until told to play.
class TogglePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }

    bool playing = false;
};

} // namespace zenthratest
