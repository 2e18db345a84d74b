/*
 * Processes audio in chunks: each chunk can feed two DualAnalyzers, one for the input and one for
 * the sidechain, as three plot bit masks decide, and the tone generator replaces the output while
 * it sounds. parameterChanged keeps the masks, the tone mode and the analyser configuration in
 * step with the parameters. When there is no remote, prepareToPlay replays pending dspChanged
 * flags itself. Editors read state in two steps, captureValue and then makeCapturedValue, from
 * atomics written by the audio thread. Tone commands travel through toneMailbox, which is emptied
 * at the start of each block, and engineReady gates the whole value exchange.
 */
#include "product/processor/HvnZenthraAudioProcessor.h"

#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/HostParameter.h"
#include "product/processor/ZenthraChunks.h"

using namespace hvn::zenthra;

namespace
{
// Until the first dispatch of the precision or the window.
constexpr uint32_t initialOverlap = 4;
// Together with initialOverlap 4 and initialResolution 5.0 this matches precision 1 with window
// type 1: resolutionForPrecision[1] is 5.0, overlapForPrecision[1] is 4 and windowKindForType[1]
// is 3.
constexpr int32_t initialWindowKind = 3;
constexpr double initialSampleRate = 44100.0;
constexpr double initialResolution = 5.0;

// Both tables are indexed by the precision clamped to 0..2. For example, precision 2 gives a
// resolution of 2.5, an overlap of 8 and turns on the second FFT in reconfigureAnalyzers.
constexpr double resolutionForPrecision[] = { 10.0, 5.0, 2.5 };
constexpr uint32_t overlapForPrecision[] = { 4, 4, 8 };
// "None", "Hann", "BH4", "BH7" to the analyser's window kinds.
constexpr int32_t windowKindForType[] = { 0, 3, 1, 2 };

// Only the low four plot bits decide whether a chunk is analysed; bits set above them have no
// effect on the audio path.
constexpr uint64_t plotBits = 0xf;

// The bit position must lie in 0..63 for the 64-bit shift.
void setBit (uint64_t& mask, int bit, bool on) noexcept
{
    if (on)
        mask |= uint64_t { 1 } << bit;
    else
        mask &= ~(uint64_t { 1 } << bit);
}

bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

// Bus order matters: input bus 1 is taken as the sidechain throughout this file.
juce::AudioProcessor::BusesProperties HvnZenthraAudioProcessor::productBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

HvnZenthraAudioProcessor::HvnZenthraAudioProcessor()
    : HalvornAudioProcessor (createParamManager(), productBuses())
{
    GlobalSettingsStore::writeMissingSnapSettings (controller.productConfigFileName, controller.productConfigFilePath,
                                                   *controller.paramManager);

    // Gives the analysers a working configuration before any parameter dispatch reaches
    // reconfigureAnalyzers.
    inputAnalyzer.configure (initialOverlap, initialWindowKind, false, initialSampleRate, initialResolution);
    sidechainAnalyzer.configure (initialOverlap, initialWindowKind, false, initialSampleRate, initialResolution);

    // A stand-alone application has no second input to offer; with the bus off the sidechain
    // plots follow the main input.
    if (wrapperType == wrapperType_Standalone)
        if (auto* sidechain = getBus (true, 1))
            sidechain->enable (false);

    // Set last, so the value exchange answers nothing while construction is still under way.
    engineReady = true;
}

HvnZenthraAudioProcessor::~HvnZenthraAudioProcessor()
{
    // Cleared before the instance leaves the registry, so any request arriving in between gets an
    // empty answer.
    engineReady = false;
    leaveInstanceRegistry();
    // Whoever is still inside a value request or a dispatch holds the callback lock; wait for
    // it before the members go.
    const juce::ScopedLock sl (getCallbackLock());
}

juce::AudioProcessorEditor* HvnZenthraAudioProcessor::createEditor()
{
    return new HvnZenthraAudioProcessorEditor (*this);
}

//==============================================================================
bool HvnZenthraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    // Mono to mono and stereo to stereo are the only accepted main layouts; mono in with stereo
    // out is rejected.
    const bool mainMatches = (in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::mono())
                             || (in == juce::AudioChannelSet::stereo() && out == juce::AudioChannelSet::stereo());
    if (! mainMatches)
        return false;

    // A layout with no second input bus has no sidechain to check.
    if (layouts.inputBuses.size() < 2)
        return true;

    const auto& sidechain = layouts.inputBuses.getReference (1);
    return sidechain.isDisabled() || isMonoOrStereo (sidechain);
}

//==============================================================================
void HvnZenthraAudioProcessor::prepareToPlay (double newSampleRate, int blockSize)
{
    HalvornAudioProcessor::prepareToPlay (newSampleRate, blockSize);

    // The flags, the analysers and the tone are also touched by the value exchange and the
    // dispatch, both of which run under the callback lock.
    const juce::ScopedLock sl (getCallbackLock());

    // Reported once through idPlaybackStarted, so a prepare counts as a start until the editor
    // reads it.
    playbackStarted = true;

    const auto* mainInput = getBus (true, 0);
    inputIsMono = mainInput != nullptr && mainInput->getCurrentLayout() == juce::AudioChannelSet::mono();
    // Equal values mean a mismatch. A mono input with an analyser still in stereo gives true ==
    // true, so both analysers switch and every parameter is flagged for the next dispatch.
    if (inputIsMono == inputAnalyzer.isStereoInput())
    {
        inputAnalyzer.setStereoInput (! inputIsMono);
        sidechainAnalyzer.setStereoInput (! inputIsMono);
        raiseDspChangedOnAll();
    }

    // Needs exactly two input buses and a sidechain with at least one channel; a disabled bus has
    // none.
    sidechainActive = getBusCount (true) == 2 && getBus (true, 1)->getNumberOfChannels() > 0;

    toneGenerator.prepare (newSampleRate);

    // Without a remote, nothing else acts on the dspChanged flags here, so they are replayed now.
    // The priority list goes first, and because each flag is cleared after its call, the full pass
    // skips the parameters already handled.
    if (getRemote() == nullptr)
    {
        juce::FloatVectorOperations::enableFlushToZeroMode (true);

        auto& bank = *controller.paramManager;
        for (const auto index : priorityList)
            if (bank.getParameter (index).isChanged (Parameter::dspChanged))
            {
                parameterChanged (index);
                bank.getParameter (index).testAndClearChanged (Parameter::dspChanged);
            }

        for (int index = 0; index < bank.getNumParameters(); ++index)
            if (bank.getParameter (index).isChanged (Parameter::dspChanged))
            {
                parameterChanged (index);
                bank.getParameter (index).testAndClearChanged (Parameter::dspChanged);
            }
    }

    // Reset after the replay, so analysis restarts under whatever configuration it produced.
    inputAnalyzer.reset();
    sidechainAnalyzer.reset();
}

// Only sets the flags; the work happens when a later dispatch calls parameterChanged for each one.
void HvnZenthraAudioProcessor::raiseDspChangedOnAll()
{
    auto& bank = *controller.paramManager;
    for (int i = 0; i < bank.getNumParameters(); ++i)
        bank.getParameter (i).setChanged (Parameter::dspChanged);
}

//==============================================================================
void HvnZenthraAudioProcessor::processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool isBypassed)
{
    const juce::ScopedNoDenormals noDenormals;

    bypassed = isBypassed;

    // The mailbox is emptied before the non-realtime check, so tone commands are used up even
    // during an offline render.
    ToneMailbox::Command tone;
    if (toneMailbox.take (tone))
    {
        if (tone.stop)
            toneGenerator.stop();
        else
            toneGenerator.setTarget (tone.frequency, tone.levelDb);
    }

    // Offline renders get no analysis and no tone, and the buffer is left as the host gave it.
    if (isNonRealtime())
        return;

    // Before any start has been reported, a change from stopped to playing between two blocks
    // marks playback as started; wasPlaying holds the previous block's state.
    if (! playbackStarted)
        if (const auto position = getHalvornPlayHead().getPosition())
        {
            const bool playing = position->getIsPlaying();
            if (playing && ! wasPlaying)
                playbackStarted = true;
            wasPlaying = playing;
        }

    // Checked again every block because the host can enable or disable the sidechain bus between
    // blocks.
    const auto* sidechainBus = getBusCount (true) == 2 ? getBus (true, 1) : nullptr;
    sidechainActive = sidechainBus != nullptr && sidechainBus->getNumberOfChannels() > 0;

    const auto* mainInput = getBus (true, 0);
    if (mainInput == nullptr)
        return;
    const auto& inputLayout = mainInput->getCurrentLayout();
    // Only mono or stereo main input is processed. A stereo input with a sidechain that is neither
    // mono nor stereo also skips the block.
    bool mono = false;
    if (inputLayout == juce::AudioChannelSet::mono())
        mono = true;
    else if (inputLayout != juce::AudioChannelSet::stereo())
        return;
    else if (sidechainActive && ! isMonoOrStereo (sidechainBus->getCurrentLayout()))
        return;

    inputIsMono = mono;
    // Same mismatch test as in prepareToPlay, because the layout can change without a new prepare.
    if (inputAnalyzer.isStereoInput() == mono)
    {
        inputAnalyzer.setStereoInput (! mono);
        sidechainAnalyzer.setStereoInput (! mono);
        raiseDspChangedOnAll();
    }

    // Views only: the channel pointers fit the buffers' preallocated space.
    const auto input = getBusBuffer (buffer, true, 0);
    auto output = getBusBuffer (buffer, false, 0);
    const int numSamples = buffer.getNumSamples();

    // The four combinations of sidechain and channel mode map onto the two chunk loops; a null
    // sidechain makes the sidechain analyser read the input.
    if (sidechainActive)
    {
        const auto sidechain = getBusBuffer (buffer, true, 1);
        if (mono)
            processMonoChunks (input, &sidechain, output, numSamples);
        else
            processStereoChunks (input, &sidechain, output, numSamples);
    }
    else if (mono)
    {
        processMonoChunks (input, nullptr, output, numSamples);
    }
    else
    {
        processStereoChunks (input, nullptr, output, numSamples);
    }
}

void HvnZenthraAudioProcessor::processStereoChunks (const juce::AudioBuffer<double>& input,
                                                    const juce::AudioBuffer<double>* sidechain,
                                                    juce::AudioBuffer<double>& output, int numSamples)
{
    // For a one-channel view the right side reuses the left pointer, so a mono sidechain fills
    // both sides of the interleaved chunk.
    const auto load = [] (const juce::AudioBuffer<double>& view, S_Sample* chunk, int start, int count)
    {
        const double* left = view.getReadPointer (0, start);
        const double* right = view.getNumChannels() >= 2 ? view.getReadPointer (1, start) : left;
        interleave (left, right, chunk, count);
        sanitiseChunk (chunk, count);
    };

    // Each callback's count fits the chunkLength-sized stack arrays below.
    forEachChunk (numSamples, [&] (int start, int count)
    {
        S_Sample inputChunk[chunkLength];
        S_Sample sidechainChunk[chunkLength];

        // Read per chunk: a dispatch at the end of the last one may have changed the plots.
        const bool analysing = (visiblePlots & plotBits) != 0;
        const bool toSidechainAnalyzer = analysing && (sidechainSourcePlots & plotBits) != 0;

        // The input is always loaded, even with no plot visible, because the tone is rendered into
        // this chunk.
        load (input, inputChunk, start, count);
        // The sidechain's samples go nowhere else: read them only when a plot shows them.
        if (sidechain != nullptr && toSidechainAnalyzer)
            load (*sidechain, sidechainChunk, start, count);

        if (analysing)
        {
            if ((inputSourcePlots & plotBits) != 0)
                inputAnalyzer.getStereoAnalyzer().pushChunk (inputChunk, count);
            if (toSidechainAnalyzer)
                sidechainAnalyzer.getStereoAnalyzer().pushChunk (sidechain != nullptr ? sidechainChunk : inputChunk, count);
        }

        // The tone is rendered in place over the sanitised input and then written out. While it is
        // silent this loop does not write the output channels.
        if (toneGenerator.isSounding (ToneGenerator::Path::stereo))
        {
            toneGenerator.processStereo (inputChunk, count);
            double* left = output.getWritePointer (0, start);
            // A one-channel output receives only the left side of the tone.
            if (output.getNumChannels() >= 2)
            {
                double* right = output.getWritePointer (1, start);
                for (int i = 0; i < count; ++i)
                {
                    left[i] = inputChunk[i].left;
                    right[i] = inputChunk[i].right;
                }
            }
            else
            {
                for (int i = 0; i < count; ++i)
                    left[i] = inputChunk[i].left;
            }
        }

        // Runs for every chunk, whatever the plots and the tone are doing.
        processBlockChunk (count);
    });
}

void HvnZenthraAudioProcessor::processMonoChunks (const juce::AudioBuffer<double>& input,
                                                  const juce::AudioBuffer<double>* sidechain,
                                                  juce::AudioBuffer<double>& output, int numSamples)
{
    // Copies the single channel straight into the chunk, with no interleaving.
    const auto load = [] (const juce::AudioBuffer<double>& view, double* chunk, int start, int count)
    {
        std::copy_n (view.getReadPointer (0, start), count, chunk);
        // Mono tracks get the same protection: a NaN would otherwise settle in the tone's filters.
        sanitiseChunk (chunk, count);
    };

    forEachChunk (numSamples, [&] (int start, int count)
    {
        alignas (16) double inputChunk[chunkLength];
        alignas (16) double sidechainChunk[chunkLength];

        const bool analysing = (visiblePlots & plotBits) != 0;
        const bool toSidechainAnalyzer = analysing && (sidechainSourcePlots & plotBits) != 0;

        load (input, inputChunk, start, count);
        if (sidechain != nullptr && toSidechainAnalyzer)
            load (*sidechain, sidechainChunk, start, count);

        if (analysing)
        {
            if ((inputSourcePlots & plotBits) != 0)
                inputAnalyzer.getMonoAnalyzer().pushChunk (inputChunk, count);
            if (toSidechainAnalyzer)
                sidechainAnalyzer.getMonoAnalyzer().pushChunk (sidechain != nullptr ? sidechainChunk : inputChunk, count);
        }

        if (toneGenerator.isSounding (ToneGenerator::Path::mono))
        {
            toneGenerator.processMono (inputChunk, count);
            // Only channel 0 is written, matching the mono main layout this path is chosen for.
            std::copy_n (inputChunk, count, output.getWritePointer (0, start));
        }

        processBlockChunk (count);
    });
}

//==============================================================================
void HvnZenthraAudioProcessor::parameterChanged (int32_t index)
{
    auto& bank = *controller.paramManager;
    auto& parameter = bank.getParameter (index);

    // reconfigureAnalyzers reads the current values of both parameters, so it does not matter
    // which of the two triggered it.
    if (index == paramFftPrecision || index == paramFftWindowType)
    {
        // Both at once, so a dispatch that finds both changed reconfigures once.
        bank.getParameter (paramFftPrecision).testAndClearChanged (Parameter::dspChanged);
        bank.getParameter (paramFftWindowType).testAndClearChanged (Parameter::dspChanged);
        reconfigureAnalyzers();
        return;
    }

    if (index == paramToneGeneratorMode)
    {
        parameter.testAndClearChanged (Parameter::dspChanged);
        toneGenerator.setMode (parameter.getIntValue());
        return;
    }

    // An index that is not a plot parameter is ignored, and its flag is not cleared here.
    const int plot = plotOfIndex (index);
    if (plot < 0)
        return;

    switch (plotParamOfIndex (index))
    {
        case plotParamVisible:
            parameter.testAndClearChanged (Parameter::dspChanged);
            setBit (visiblePlots, plot, parameter.getBoolValue());
            break;

        // A source that is neither input nor sidechain clears both bits, so that plot gets data
        // from neither analyser.
        case plotParamSource:
        {
            parameter.testAndClearChanged (Parameter::dspChanged);
            const int source = parameter.getIntValue();
            setBit (inputSourcePlots, plot, source == sourceInput);
            setBit (sidechainSourcePlots, plot, source == sourceSidechain);
            break;
        }

        // Other plot parameters are of no concern to the audio path, and their flags are left set.
        default:
            break;
    }
}

void HvnZenthraAudioProcessor::reconfigureAnalyzers()
{
    auto& bank = *controller.paramManager;
    // Clamping keeps the table lookups in range; for example, a window value of 7 becomes 3,
    // giving window kind 2.
    const int precision = juce::jlimit (0, 2, bank.getParameter (paramFftPrecision).getIntValue());
    const int window = juce::jlimit (0, 3, bank.getParameter (paramFftWindowType).getIntValue());

    const auto overlap = overlapForPrecision[precision];
    const auto windowKind = windowKindForType[window];
    const bool secondFft = precision == 2;
    const auto resolution = resolutionForPrecision[precision];

    // On the audio thread a configure would allocate: the analysers' threads make it instead.
    if (isInsideProcessBlock())
    {
        // The requested settings are carried to the analysers, which apply them off the audio
        // thread.
        inputAnalyzer.requestConfigure (overlap, windowKind, secondFft, sampleRate, resolution);
        sidechainAnalyzer.requestConfigure (overlap, windowKind, secondFft, sampleRate, resolution);
        return;
    }
    inputAnalyzer.configure (overlap, windowKind, secondFft, sampleRate, resolution);
    sidechainAnalyzer.configure (overlap, windowKind, secondFft, sampleRate, resolution);
}

//==============================================================================
juce::var HvnZenthraAudioProcessor::spectrumToVar (const std::vector<double>& spectrum)
{
    // At High a spectrum is some 45,000 values, 700 KB as vars, made at every tick. With blocks
    // of varying size the heap's top grew for one frame and was given back after the next:
    // system calls and fresh pages in the whole host process at every tick.
    juce::Array<juce::var> values;
    // For example, 45,000 values reserve 49,152, and 50,000 values reserve 98,304.
    values.ensureStorageAllocated ((int) spectrumStorageFor (spectrum.size()));
    for (const double v : spectrum)
        values.add (v);
    return juce::var (std::move (values));
}

juce::var HvnZenthraAudioProcessor::getValue (int32_t id)
{
    // Returns an empty var for unknown ids and when the engine is not ready.
    return captureValue (id) ? makeCapturedValue (id) : juce::var();
}

bool HvnZenthraAudioProcessor::captureValue (int32_t id)
{
    if (! engineReady.load())
        return false;

    switch (id)
    {
        case idInputIsMono:
            capturedFlags[idInputIsMono] = inputIsMono.load();
            return true;
        case idBypassed:
            capturedFlags[idBypassed] = bypassed.load();
            return true;
        case idSidechainActive:
            capturedFlags[idSidechainActive] = sidechainActive.load();
            return true;
        case idInputSpectrum:
        case idSidechainSpectrum:
        case idSharedSpectrum:
            // The analysers publish under their own lock; their frames are read when the answer
            // is made, so the audio thread and the callback lock never carry a spectrum.
            return true;
        case idBinSpacing:
            capturedBinWidth = inputAnalyzer.getBinWidth();
            return true;
        case idPlaybackStarted:
            // The exchange makes the flag one-shot: a second read returns false until the next
            // prepare or the next change from stopped to playing.
            capturedPlaybackStarted = playbackStarted.exchange (false);
            return true;
        default:
            return false;
    }
}

juce::var HvnZenthraAudioProcessor::makeCapturedValue (int32_t id)
{
    // Checked again because the capture and the answer can be made in separate calls.
    if (! engineReady.load())
        return {};

    switch (id)
    {
        case idInputIsMono:
        case idBypassed:
        case idSidechainActive:
            // The three flag ids are 0 to 2, which index capturedFlags directly.
            return capturedFlags[id];
        case idInputSpectrum:
            // spectrumBuffer is shared by all three spectrum cases, so its capacity carries over
            // from one read to the next. Each id keeps its own frame number.
            return inputAnalyzer.readSpectrum (spectrumBuffer, inputFrameNumber) ? spectrumToVar (spectrumBuffer)
                                                                                 : juce::var();
        case idSidechainSpectrum:
            return sidechainAnalyzer.readSpectrum (spectrumBuffer, sidechainFrameNumber) ? spectrumToVar (spectrumBuffer)
                                                                                         : juce::var();
        case idSharedSpectrum:
        {
            // Always delivers: the caller compares frame numbers itself. A frame already
            // delivered goes out again as the same array: other instances' editors ask at every
            // tick, 100 times a second, far more often than frames come, and at High every
            // rebuild made and freed some 45,000 values.
            int32_t frame = sharedFrameNumber;
            // The frame is copied and written back only when a read succeeds, so a failed read
            // leaves the stored frame as it was.
            if (inputAnalyzer.readSpectrum (spectrumBuffer, frame))
            {
                juce::Array<juce::var> pair;
                pair.add (frame);
                pair.add (spectrumToVar (spectrumBuffer));
                sharedAnswer = juce::var (std::move (pair));
                sharedFrameNumber = frame;
            }
            // Before the first successful read this is an empty var.
            return sharedAnswer;
        }
        case idBinSpacing:
            return capturedBinWidth;
        case idPlaybackStarted:
            return capturedPlaybackStarted;
        default:
            return {};
    }
}

void HvnZenthraAudioProcessor::setValue (int32_t id, const juce::var& value)
{
    if (! engineReady.load())
        return;

    // Element 0 is read as the frequency and element 1 as the level in dB, in the order postTarget
    // takes them. The tone changes at the next processDoubleBlock, when the mailbox is emptied.
    if (id == controlToneTarget)
    {
        // No caller sends anything but an array; anything else is ignored.
        if (const auto* target = value.getArray())
            toneMailbox.postTarget ((double) (*target)[0], (double) (*target)[1]);
    }
    else if (id == controlToneStop)
    {
        // Handled at the next block, where the take finds the stop command and stops the
        // generator.
        toneMailbox.postStop();
    }
}
