#pragma once

#include "framework/core/HalvornAudioProcessor.h"

namespace hvn
{

// A small product on the framework's processor base: the product's buses, three of its
// parameters and a pass-through block. It stands in for the product processor so that the
// plug-in formats, the hosts and the state road run on the base.
class TestProductProcessor : public HalvornAudioProcessor
{
public:
    enum Index
    {
        plotOffset,
        plotOffsetActive,
        fftPrecision,
        numParams
    };

    TestProductProcessor();
    ~TestProductProcessor() override;

    static std::unique_ptr<ParamManager> createParamManager();

    bool isBusesLayoutSupported (const BusesLayout&) const override;
    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed) override;
    void parameterChanged (int32_t index) override;

    juce::AudioProcessorEditor* createEditor() override;

private:
    static BusesProperties productBuses();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestProductProcessor)
};

} // namespace hvn
