#pragma once

#include "analysis/DualAnalyzer.h"
#include "analysis/ToneGenerator.h"
#include "framework/core/HalvornAudioProcessor.h"
#include "framework/core/RetiredThreads.h"
#include "product/processor/ToneMailbox.h"
#include "product/processor/ZenthraParameters.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The product's processor: passes the audio, feeds the input and sidechain analysers in chunks
// of at most 32 samples, sounds the test tone and answers the editors' value requests.
//
// Value exchange ids: 0 main input is mono, 1 host bypass, 2 sidechain active, 3 input
// spectrum, 4 sidechain spectrum, 5 [frame number, input spectrum] for other instances, 6 bin
// spacing of the input analyser in Hz, 7 prepared or playback started since the last read.
// Controls: 0 tone target [Hz, dB], 1 tone stop.
class HvnZenthraAudioProcessor : public HalvornAudioProcessor
{
public:
    enum ValueId : int32_t
    {
        idInputIsMono = 0,
        idBypassed = 1,
        idSidechainActive = 2,
        idInputSpectrum = 3,
        idSidechainSpectrum = 4,
        idSharedSpectrum = 5,
        idBinSpacing = 6,
        idPlaybackStarted = 7
    };

    enum ControlId : int32_t
    {
        controlToneTarget = 0,
        controlToneStop = 1
    };

    HvnZenthraAudioProcessor();
    ~HvnZenthraAudioProcessor() override;

    void prepareToPlay (double sampleRate, int blockSize) override;
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed) override;
    void parameterChanged (int32_t index) override;

    // Both steps of an answer at once; the caller holds the callback lock.
    juce::var getValue (int32_t id) override;
    bool captureValue (int32_t id) override;
    juce::var makeCapturedValue (int32_t id) override;
    // Every captured value is an atomic or read under the analysers' own lock.
    bool capturesWithoutCallbackLock() const override { return true; }
    // The tone's controls go through a mailbox that the audio thread empties at its next block.
    bool controlsWithoutCallbackLock() const override { return true; }
    void setValue (int32_t id, const juce::var& value) override;

    // A spectrum as the array of doubles the exchange answers with. Its storage is a whole
    // number of spectrumStorageStep values, so that frames whose bin counts differ ask the heap
    // for the same block: the block the last frame but one gave back fits again. One step holds
    // the longest spectrum at 48 kHz (5 x 9,602 values at High), so at 48 kHz every spectrum of
    // every instance takes a block of one size.
    static juce::var spectrumToVar (const std::vector<double>& spectrum);
    static constexpr int spectrumStorageStep = 49152;
    // Room for `values` in whole steps, for spectra and for the editor's copies of them.
    static constexpr size_t spectrumStorageFor (size_t values) noexcept
    {
        return (values + spectrumStorageStep - 1) / spectrumStorageStep * spectrumStorageStep;
    }

    // --- read-only views for tests and benchmarks ---
    DualAnalyzer& getInputAnalyzer() noexcept { return inputAnalyzer; }
    DualAnalyzer& getSidechainAnalyzer() noexcept { return sidechainAnalyzer; }
    const ToneGenerator& getToneGenerator() const noexcept { return toneGenerator; }
    uint64_t getVisiblePlots() const noexcept { return visiblePlots; }
    uint64_t getInputSourcePlots() const noexcept { return inputSourcePlots; }
    uint64_t getSidechainSourcePlots() const noexcept { return sidechainSourcePlots; }
    bool isEngineReady() const noexcept { return engineReady.load(); }

    // Reference-file analyses of closed editors that are still in a read. The processor outlives
    // every editor, and the plug-in's code cannot be unloaded while it exists: waiting for them
    // here, however long a read takes, means none is killed and none outlives the code it runs.
    RetiredThreads retiredAnalyses;

private:
    static BusesProperties productBuses();

    void reconfigureAnalyzers();
    void raiseDspChangedOnAll();
    void processStereoChunks (const juce::AudioBuffer<double>& input, const juce::AudioBuffer<double>* sidechain,
                              juce::AudioBuffer<double>& output, int numSamples);
    void processMonoChunks (const juce::AudioBuffer<double>& input, const juce::AudioBuffer<double>* sidechain,
                            juce::AudioBuffer<double>& output, int numSamples);

    DualAnalyzer inputAnalyzer;
    DualAnalyzer sidechainAnalyzer;
    uint64_t visiblePlots = 0;
    uint64_t inputSourcePlots = 0;
    uint64_t sidechainSourcePlots = 0;
    ToneGenerator toneGenerator;
    ToneMailbox toneMailbox;
    // Written by the audio thread (and prepareToPlay), read by the value exchange's capture on the
    // message thread without the callback lock.
    std::atomic<bool> inputIsMono { false };
    std::atomic<bool> bypassed { false };
    int32_t inputFrameNumber = 0;
    // Read and converted on the message thread only (captureValue and makeCapturedValue).
    std::vector<double> spectrumBuffer;
    // The flags and the bin spacing as the last capture found them.
    bool capturedFlags[3] {};
    double capturedBinWidth = 0.0;
    bool capturedPlaybackStarted = false;
    int32_t sidechainFrameNumber = 0;
    // The last answer for other instances and its frame (message thread only).
    juce::var sharedAnswer;
    int32_t sharedFrameNumber = -1;
    std::atomic<bool> sidechainActive { false };
    std::atomic<bool> playbackStarted { false };
    bool wasPlaying = false;
    // The registry hands the instance out from the end of the base constructor until the start
    // of the base destructor; the value exchange answers only while the engine exists.
    std::atomic<bool> engineReady { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvnZenthraAudioProcessor)
};
