#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace hvn
{

// Pass-through processor with the product's buses and a few parameters. It stands in for the
// product processor so that the plug-in formats, the hosts and the state road can be exercised.
class StandInProcessor : public juce::AudioProcessor
{
public:
    StandInProcessor();

    const juce::String getName() const override { return "HVN Quillo"; }
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;

private:
    template <typename Sample>
    void passThrough (juce::AudioBuffer<Sample>&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandInProcessor)
};

} // namespace hvn
