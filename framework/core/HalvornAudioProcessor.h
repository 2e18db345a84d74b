#pragma once

#include "framework/core/AudioThreadPages.h"
#include "framework/core/DataInterface.h"
#include "framework/core/Guarded.h"
#include "framework/core/ParamController.h"
#include "framework/core/ParamList.h"
#include "framework/core/ReaperApi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace hvn
{
// The product this framework build carries: names the instances, the state root and the files.
extern const char* const productName;
extern const char* const productVersion;

// The state's root tag: the product name without blanks.
juce::String stateRootTag();
} // namespace hvn

// The framework's plug-in processor. The product derives from it, hands over its parameter bank
// and buses, and supplies the hooks processDoubleBlock, parameterChanged and the value
// exchange's getValue/setValue.
//
// Locks: the callback lock (JUCE's, recursive) is held by the audio thread for each block and
// around every parameterChanged call; the controller lock guards the bank; the registry lock
// guards the instance set and every instance's name. Never hold the controller lock while
// waiting for the callback lock.
class HalvornAudioProcessor : public juce::AudioProcessor,
                              public DataInterface,
                              public juce::VSTCallbackHandler
{
public:
    class HalvornAudioProcessorParameter;
    class HalvornAudioPlayHead;

    // Publishes pendingLatency on the message thread.
    class LatencyAsyncUpdater : public juce::AsyncUpdater
    {
    public:
        explicit LatencyAsyncUpdater (HalvornAudioProcessor& p) : processor (p) {}
        void handleAsyncUpdate() override;

    private:
        HalvornAudioProcessor& processor;
    };

    // hostOrder: the own parameter index for each host index; empty means the same order.
    HalvornAudioProcessor (std::unique_ptr<ParamManager> manager, const BusesProperties& buses,
                           const std::vector<int32_t>& hostOrder = {});
    ~HalvornAudioProcessor() override;

    // Processors live in pages of their own that a fork in the host leaves writable: the audio
    // thread writes into them on every block (see AudioThreadPages).
    static void* operator new (std::size_t bytes) { return hvn::allocateAudioThreadObject (bytes); }
    static void* operator new (std::size_t bytes, std::align_val_t) { return hvn::allocateAudioThreadObject (bytes); }
    static void operator delete (void* block, std::size_t bytes) noexcept { hvn::freeAudioThreadObject (block, bytes); }
    static void operator delete (void* block, std::size_t bytes, std::align_val_t) noexcept
    {
        hvn::freeAudioThreadObject (block, bytes);
    }

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The play head the product reads: the host's positions (none while the host has set no play
    // head) and, in REAPER, its transport. JUCE's own play head stays the one the host set, which
    // its wrappers and players compare against.
    HalvornAudioPlayHead& getHalvornPlayHead() const noexcept { return *playHeadWrapper; }

    void updateTrackProperties (const TrackProperties& properties) override;

    //==============================================================================
    // VST callbacks. This JUCE calls them only from a VST2 wrapper.
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value,
                                                           void* ptr, float opt) override;
    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback) override;

    // A host wrapper's host context; REAPER's binds the REAPER API. No wrapper of this JUCE
    // hands one over, so nothing calls it in the plug-in.
    void setHostContext (ReaperComUnknown* context);

    //==============================================================================
    // The product's processing hook; the base does nothing.
    virtual void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed);
    // Converts a single-precision block, calls processDoubleBlock and converts back. A block
    // longer than floatSliceSamples reaches processDoubleBlock in consecutive slices of that
    // length, so that the double copy does not grow with a host's declared maximum (hosts
    // declare up to a million samples).
    static constexpr int floatSliceSamples = 8192;
    virtual void processFloatBlockAsDouble (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);
    // The product's reaction to a dispatched change. Always called with the callback lock held.
    virtual void parameterChanged (int32_t index) = 0;

    //==============================================================================
    // Parameter-change dispatch.

    // The caller holds the callback lock.
    void dispatchParameterChanges();
    // Audio thread, once per chunk of at most 32 samples; the callback lock is held.
    void processBlockChunk (int32_t numSamples);
    // True while processBlock runs: a parameter change dispatched now runs on the audio thread.
    // Read with the callback lock held (processBlock holds it too).
    bool isInsideProcessBlock() const noexcept { return insideProcessBlock; }
    // Editor value changes outside the host: records undo, sets, tries to dispatch, tells the host.
    Parameter& setParameterFromEditor (int32_t index, float normalisedValue);
    // After bank operations: priority dispatch under the callback lock, then tell the host.
    void publishParameterChanges();
    // Try-lock dispatch, then the host's display update.
    void notifyProcessorChanged();
    // Host gesture notifications around slider drags; index is a host index.
    void beginHostGesture (int32_t index);
    void endHostGesture (int32_t index);

    //==============================================================================
    // Instance naming; all of it runs under the registry lock.
    void setInstanceName (const juce::String& name, bool makeUnique);
    juce::StringArray listInstanceNames() const;
    juce::String getInstanceName() const;
    void nameInstanceAfterReaperTrack();

    // Removes this instance from the registry; the last one out frees the process-wide typeface
    // cache and settings document. The product's destructor calls it first, before it tears its
    // engine down, so that no other instance's editor reaches a half-destroyed instance; the base
    // destructor calls it again, which then does nothing.
    void leaveInstanceRegistry();

    //==============================================================================
    ParamController controller;
    GlobalParamList globalParamList;
    double sampleRate = 44100.0;
    HalvornAudioProcessorParameter* bypassParameter = nullptr;
    std::vector<HalvornAudioProcessorParameter*> hostParameters;
    std::atomic<bool> prepared { false };
    // Some host parameter holds a value that waits for the controller lock.
    std::atomic<bool> hostValuesPending { false };
    // The version of the state last read. Guarded: hosts save and restore on any thread.
    hvn::Guarded<juce::String> version;
    int32_t sampleCounter = 0;
    std::vector<int32_t> priorityList;
    int32_t pendingLatency = 0;
    std::atomic<bool> latencyChanged { false };
    std::atomic<bool> alwaysHighestQuality { false };
    // Guarded by the registry lock.
    juce::String instanceName;
    bool nameIsDefault = true;
    // The editor's part of the state ("param"): the editor writes it while a host may save or
    // restore on another thread. Read attributes that belong together in one `with`.
    hvn::Guarded<juce::XmlElement> uiState { juce::XmlElement ("param") };
    // Null unless a REAPER host handed over its API.
    std::unique_ptr<juce::ReaperExtensions> reaperExtensions;
    // Made with the processor: a host sets its play head on its audio thread, where nothing may
    // be made.
    const std::unique_ptr<HalvornAudioPlayHead> playHeadWrapper;
    LatencyAsyncUpdater latencyUpdater { *this };

private:
    // Applies the host values that found the controller lock busy, when it is free now. Never
    // waits.
    void applyPendingHostValues();
    void dispatchOne (int32_t index);
    void dispatchPriorityList();
    bool audioIsRunning() const;
    void tellHost (int32_t ownIndex, float normalisedValue);
    float hostValueOf (int32_t ownIndex, float normalisedValue) const;
    int hostIndexOf (int32_t ownIndex) const;

    void applyFactoryBankAfterUnreadableState();
    void readState (const juce::XmlElement& root);

    // The double-precision copy of a float block, or of a slice of it. It refers to
    // doubleStorage, made in prepareToPlay for the announced block up to floatSliceSamples.
    juce::AudioBuffer<double> doubleBuffer;
    bool insideProcessBlock = false;
    std::unique_ptr<hvn::AudioThreadArray<double>> doubleStorage;
    int doubleStorageSamples = 0;
    // In the processor's own pages (see operator new), as the audio thread rewrites them.
    static constexpr int maxDoubleChannels = 32;
    double* doubleChannels[maxDoubleChannels] {};
    int doubleStorageChannels = 0;
    void referToDoubleStorage (int channels, int samples) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvornAudioProcessor)
};
