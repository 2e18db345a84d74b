/*
 * Runs the framework processor's life cycle and host-facing calls. The constructor builds one host
 * parameter adapter per bank parameter, mapped through an optional host order, reads the rendering
 * setting and registers the instance under the registry lock. prepareToPlay sizes a
 * double-precision scratch store once, so processFloatBlockAsDouble can convert a float block,
 * hand it to processDoubleBlock in slices and convert it back without allocating on the audio
 * thread. Each processBlock variant first marks itself as running and applies host values that
 * were waiting for the controller lock, then passes on the bypass state. Program calls read the
 * bank under the controller lock, and VST2 manufacturer calls answer step and text-to-value
 * queries.
 */
#include "framework/core/HalvornAudioProcessor.h"

#include "framework/core/AaxIdentity.h"
#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/HostParameter.h"
#include "framework/core/InstanceRegistry.h"
#include "framework/core/NumberText.h"
#include "framework/core/TypefaceCache.h"

#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace hvn
{
const char* const productName = "HVN Quillo";
const char* const productVersion = "1.0.7";

// Blanks are stripped because the name is used as a tag, so a name such as "A B" gives the tag
// "AB".
juce::String stateRootTag()
{
    return juce::String (productName).removeCharacters (" ");
}
} // namespace hvn

namespace
{
// Returned when a manufacturer-specific query was handled; every query that is not handled returns
// 0.
constexpr juce::pointer_sized_int vstAnswered = 0xbeef;
constexpr juce::int32 vstHasSteps = 8;
constexpr juce::int32 vstTextToNormalised = 27;
// Size of the host's text buffer. Both reading the input text and writing the answer back stay
// within it.
constexpr int vstTextCapacity = 256;

// The product setting that forces the highest rendering quality. The code writes "no" and treats
// only "yes" as on.
const char* const renderingSection = "rendering";
const char* const alwaysHighestQualityKey = "always_highest_quality";
} // namespace

//==============================================================================
HalvornAudioProcessor::HalvornAudioProcessor (std::unique_ptr<ParamManager> manager, const BusesProperties& buses,
                                              const std::vector<int32_t>& hostOrder)
    : juce::AudioProcessor (buses),
      DataInterface (&getCallbackLock()),
      controller (std::move (manager), hvn::productName),
      playHeadWrapper (std::make_unique<HalvornAudioPlayHead> (*this))
{
    auto& bank = *controller.paramManager;
    const int numParams = bank.getNumParameters();

    // User presets of the product configuration file overlay the factory bank.
    bank.loadUserPresetsFromFile (controller.productConfigFilePath);

    version.set (hvn::productVersion);

    // hostOrder[h] is the own index shown at host slot h, and ownToHost is its inverse. For
    // example, hostOrder {2,0,1} gives hostToOwn {2,0,1} and ownToHost {1,2,0}.
    if (! hostOrder.empty())
    {
        // One entry per parameter; anything else would leave adapters without a parameter.
        jassert ((int) hostOrder.size() == numParams);
        controller.hostToOwn.assign ((size_t) numParams, 0);
        controller.ownToHost.assign ((size_t) numParams, 0);
        // Both bounds keep the reads inside hostOrder. A host slot that is not filled keeps own
        // index 0, and an out-of-range own index gets no inverse entry.
        for (int h = 0; h < numParams && h < (int) hostOrder.size(); ++h)
        {
            const auto o = hostOrder[(size_t) h];
            controller.hostToOwn[(size_t) h] = o;
            if (o >= 0 && o < numParams)
                controller.ownToHost[(size_t) o] = h;
        }
        controller.hostOrderActive = true;
    }

    // Adapters are made in host order, each bound to its own index o. addParameter passes
    // ownership to JUCE, and hostParameters only keeps raw pointers, indexed by host index. If
    // several parameters carry the bypass flag, the last one in host order becomes
    // bypassParameter.
    hostParameters.assign ((size_t) numParams, nullptr);
    for (int h = 0; h < numParams; ++h)
    {
        const int o = controller.hostOrderActive ? controller.hostToOwn[(size_t) h] : h;
        auto* adapter = new HalvornAudioProcessorParameter (*this, o);
        addParameter (adapter);
        hostParameters[(size_t) h] = adapter;
        if ((bank.getParameter (o).getFlags() & Parameter::bypass) != 0)
            bypassParameter = adapter;
    }

    // Kept in own-index order. These parameters are dispatched ahead of the general scan and on
    // every audio chunk.
    for (int i = 0; i < numParams; ++i)
        if ((bank.getParameter (i).getFlags() & Parameter::priority) != 0)
            priorityList.push_back (i);

    sampleRate = 44100.0;
    prepared = false;

    juce::Random random;
    random.setSeedRandomly();
    globalParamList.createEntries (random);
    globalParamList.load();
    controller.globalParams = &globalParamList;

    // An existing non-empty setting decides the flag. Otherwise "no" is written, so the key exists
    // afterwards, and the flag keeps its false default.
    juce::String rendering;
    if (controller.getSetting (renderingSection, alwaysHighestQualityKey, {}, rendering) && rendering.isNotEmpty())
        alwaysHighestQuality = rendering == "yes";
    else
        controller.setSetting (renderingSection, alwaysHighestQualityKey, "no");

    setInstanceName ({}, true);

    hvn::readAaxSwitches (controller);

    reaperExtensions.reset();

    {
        auto& registry = InstanceRegistry::getInstance();
        const juce::ScopedLock sl (registry.getLock());
        // Naming and insertion are separate holds: another instance made at the same time may
        // have taken the same default name in between.
        if (nameIsDefault && registry.isNameTaken (instanceName, this))
            setInstanceName ({}, true);
        // The insert happens in the same lock hold as the final name check, so no other instance
        // can take this name between the check and the insert.
        registry.insert (this);
    }
}

// Leaving the registry comes first, so other instances no longer find this one. The pending
// latency update is then cancelled, so handleAsyncUpdate cannot run on an object that is being
// destroyed.
HalvornAudioProcessor::~HalvornAudioProcessor()
{
    leaveInstanceRegistry();

    reaperExtensions.reset();

    latencyUpdater.cancelPendingUpdate();

    juce::AudioProcessor::setPlayHead (nullptr);
}

void HalvornAudioProcessor::leaveInstanceRegistry()
{
    auto& registry = InstanceRegistry::getInstance();
    const juce::ScopedLock sl (registry.getLock());
    // remove returns false when this instance is already gone, as on the base destructor's second
    // call. So only the call that removes the last instance frees the shared cache and document,
    // and it does so under the registry lock, so no new instance can register while they are
    // freed.
    if (! registry.remove (this) || ! registry.isEmpty())
        return;

    TypefaceCache::freeInstance();
    GlobalSettingsStore::releaseDocument();
}

//==============================================================================
const juce::String HalvornAudioProcessor::getName() const
{
    return hvn::productName;
}

void HalvornAudioProcessor::prepareToPlay (double newSampleRate, int blockSize)
{
    nameInstanceAfterReaperTrack();

    // Kept false while the storage is rebuilt, so audioIsRunning reports that audio is not running
    // in between.
    prepared = false;
    sampleRate = newSampleRate;

    // Sample-rate-dependent parameters are marked with every change flag, so the next dispatch
    // recomputes them. lastSampleRate stops them being marked again when only the block size
    // changes.
    if (newSampleRate != controller.lastSampleRate)
    {
        auto& bank = *controller.paramManager;
        for (int i = 0; i < bank.getNumParameters(); ++i)
            if ((bank.getParameter (i).getFlags() & Parameter::sampleRateDependent) != 0)
                bank.getParameter (i).setChanged (Parameter::allValueChanges);
        controller.lastSampleRate = newSampleRate;
    }

    // Read again on every prepare, so a setting changed since construction takes effect; a missing
    // key now means false.
    juce::String rendering;
    alwaysHighestQuality = controller.getSetting (renderingSection, alwaysHighestQualityKey, {}, rendering)
                           && rendering == "yes";

    {
        // For example, 2 inputs, 6 outputs and blockSize 20000 give 6 channels of 8192 samples,
        // which is 49152 doubles. More channels than maxDoubleChannels make
        // processFloatBlockAsDouble fall back to an allocating buffer.
        const int channels = juce::jlimit (1, maxDoubleChannels, juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()));
        const int samples = juce::jlimit (1, floatSliceSamples, blockSize);
        auto storage = std::make_unique<hvn::AudioThreadArray<double>> ((size_t) channels * (size_t) samples);
        // The audio thread is not running between prepare calls, but a host may still hold the
        // lock for a block it is finishing.
        const juce::ScopedLock sl (getCallbackLock());
        // storage was declared before the lock, so the old array it now holds is freed after the
        // lock is released.
        std::swap (doubleStorage, storage);
        doubleStorageChannels = channels;
        doubleStorageSamples = samples;
        referToDoubleStorage (channels, samples);
    }

    sampleCounter = 0;
    prepared = true;
}

// Precondition: channels <= doubleStorageChannels. The stride stays doubleStorageSamples whatever
// samples is, so a shorter slice uses the first samples of each channel's region.
void HalvornAudioProcessor::referToDoubleStorage (int channels, int samples) noexcept
{
    for (int ch = 0; ch < doubleStorageChannels; ++ch)
        doubleChannels[ch] = doubleStorage->data() + (size_t) ch * (size_t) doubleStorageSamples;
    // Channel pointers only: up to 32 channels the buffer keeps them in its own object.
    doubleBuffer.setDataToReferTo (doubleChannels, channels, samples);
}

void HalvornAudioProcessor::releaseResources()
{
    prepared = false;
}

namespace
{
// The two conversions run on every channel of every block: four at a time where SSE2 is there
// (the compiler leaves the plain loops scalar at this optimisation level). Same results.
void floatToDouble (const float* src, double* dst, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
    {
        // _mm_cvtps_pd converts the two low floats; _mm_movehl_ps moves the two high floats down
        // for the second store.
        const __m128 f = _mm_loadu_ps (src + i);
        _mm_storeu_pd (dst + i, _mm_cvtps_pd (f));
        _mm_storeu_pd (dst + i + 2, _mm_cvtps_pd (_mm_movehl_ps (f, f)));
    }
#endif
    for (; i < n; ++i)
        dst[i] = (double) src[i];
}

void doubleToFloat (const double* src, float* dst, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
    {
        // Each pair of doubles becomes two floats in the low half; _mm_movelh_ps joins both pairs
        // into one four-float store.
        const __m128 low = _mm_cvtpd_ps (_mm_loadu_pd (src + i));
        const __m128 high = _mm_cvtpd_ps (_mm_loadu_pd (src + i + 2));
        _mm_storeu_ps (dst + i, _mm_movelh_ps (low, high));
    }
#endif
    for (; i < n; ++i)
        dst[i] = (float) src[i];
}

// Sets the flag for the lifetime of the guard, so it drops again on every exit from processBlock,
// including an exception thrown by the hook.
struct InsideProcessBlock
{
    explicit InsideProcessBlock (bool& f) noexcept : flag (f) { flag = true; }
    ~InsideProcessBlock() { flag = false; }
    bool& flag;
};
} // namespace

void HalvornAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Host values that found the controller lock busy are applied first, so the block sees them.
    // The other three entry points follow the same order.
    const InsideProcessBlock inside (insideProcessBlock);
    applyPendingHostValues();
    processFloatBlockAsDouble (buffer, midi, false);
}

void HalvornAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    const InsideProcessBlock inside (insideProcessBlock);
    applyPendingHostValues();
    processDoubleBlock (buffer, midi, false);
}

void HalvornAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const InsideProcessBlock inside (insideProcessBlock);
    applyPendingHostValues();
    processFloatBlockAsDouble (buffer, midi, true);
}

void HalvornAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    const InsideProcessBlock inside (insideProcessBlock);
    applyPendingHostValues();
    processDoubleBlock (buffer, midi, true);
}

void HalvornAudioProcessor::processDoubleBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&, bool)
{
}

void HalvornAudioProcessor::processFloatBlockAsDouble (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                                       bool bypassed)
{
    const int ins = getTotalNumInputChannels();
    const int outs = getTotalNumOutputChannels();
    const int channels = juce::jmax (ins, outs);
    const int n = buffer.getNumSamples();
    const int hostChannels = buffer.getNumChannels();

    // fits needs prepared storage with enough channels. Without it (no prepare yet, or more
    // channels than were prepared), doubleBuffer allocates its own memory with avoidReallocating
    // set, so later slices reuse that allocation.
    const bool fits = doubleStorage != nullptr && channels <= doubleStorageChannels;
    if (! fits)
        doubleBuffer.setSize (channels, juce::jlimit (1, floatSliceSamples, n), false, false, true); // unprepared: allocates
    // For example, 20000 samples with 8192-sample storage run as slices of 8192, 8192 and 3616.
    const int sliceLength = fits ? doubleStorageSamples : doubleBuffer.getNumSamples();

    // An empty block still reaches the hook once. The product takes no MIDI: every slice gets
    // the block's (empty) buffer.
    int start = 0;
    // A do-while, so n == 0 still makes one pass with count 0.
    do
    {
        const int count = juce::jmin (sliceLength, n - start);
        if (fits)
            referToDoubleStorage (channels, count);
        else
            doubleBuffer.setSize (channels, count, false, false, true); // within its allocation

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* dst = doubleBuffer.getWritePointer (ch);
            // Input channels that the host buffer lacks are zeroed as well.
            if (ch < ins && ch < hostChannels)
            {
                floatToDouble (buffer.getReadPointer (ch) + start, dst, count);
            }
            else
            {
                // Output-only channels too: the hook must never see stale samples.
                std::fill (dst, dst + count, 0.0);
            }
        }

        processDoubleBlock (doubleBuffer, midi, bypassed);

        // Only output channels present in the host buffer are written back. Input-only channels
        // keep their input samples.
        for (int ch = 0; ch < outs && ch < hostChannels; ++ch)
            doubleToFloat (doubleBuffer.getReadPointer (ch), buffer.getWritePointer (ch) + start, count);

        start += count;
    } while (start < n);
}

juce::AudioProcessorParameter* HalvornAudioProcessor::getBypassParameter() const
{
    return bypassParameter;
}

//==============================================================================
int HalvornAudioProcessor::getNumPrograms()
{
    const juce::ScopedLock sl (controller.lock);
    return (int) controller.paramManager->presetSlots.size();
}

int HalvornAudioProcessor::getCurrentProgram()
{
    const juce::ScopedLock sl (controller.lock);
    return controller.paramManager->currentPresetIndex;
}

// Factory slots can always be selected; user slots only once stored. selectPreset runs after the
// controller lock is released.
void HalvornAudioProcessor::setCurrentProgram (int index)
{
    bool select = false;
    {
        const juce::ScopedLock sl (controller.lock);
        const auto& bank = *controller.paramManager;
        // Hosts pass indices from their own stored data; anything outside the bank is ignored.
        if (index >= 0 && index < (int) bank.presetSlots.size())
            select = index < bank.numFactoryPresets || bank.presetSlots[(size_t) index].stored;
    }
    if (select)
        controller.selectPreset (index);

    // Try-lock only. While the audio thread holds the callback lock, the changes stay marked for
    // its chunk dispatch.
    const juce::ScopedTryLock tl (getCallbackLock());
    if (tl.isLocked())
        dispatchParameterChanges();
}

const juce::String HalvornAudioProcessor::getProgramName (int index)
{
    return controller.getPresetName (index);
}

void HalvornAudioProcessor::changeProgramName (int index, const juce::String& name)
{
    controller.renamePreset (index, name);
}

//==============================================================================
void HalvornAudioProcessor::updateTrackProperties (const TrackProperties& properties)
{
    // The registry lock guards the name. Only a default name gives way to a non-empty track name,
    // so a name set another way is kept.
    const juce::ScopedLock sl (InstanceRegistry::getInstance().getLock());
    if (nameIsDefault && properties.name.isNotEmpty())
        setInstanceName (properties.name, true);
}

//==============================================================================
juce::pointer_sized_int HalvornAudioProcessor::handleVstManufacturerSpecific (juce::int32 index,
                                                                              juce::pointer_sized_int value,
                                                                              void* ptr, float)
{
    const auto& bank = *controller.paramManager;
    // A value outside the bank becomes index -1.
    const int parameterIndex = value >= 0 && value < bank.getNumParameters() ? (int) value : -1;
    const auto& parameter = bank.getParameter (parameterIndex);

    // Answered only when the parameter has at least one step.
    if (index == vstHasSteps)
        return parameter.getNumSteps() >= 1 ? vstAnswered : 0;

    if (index == vstTextToNormalised)
    {
        // A null buffer still gets the handled answer, and no text is touched.
        if (ptr == nullptr)
            return vstAnswered;

        auto* text = static_cast<char*> (ptr);
        // One character per byte, as the host wrote it; never beyond the buffer's size.
        juce::String input;
        const auto length = ::strnlen (text, vstTextCapacity);
        for (size_t i = 0; i < length; ++i)
            input += (juce::juce_wchar) (unsigned char) text[i];

        float normalised = 0.0f;
        juce::String result;
        // On failure result stays empty, so the host's buffer gets back an empty string.
        if (parameter.textToNormalised (input, normalised))
            result = hvn::formatFixed ((double) normalised, 6);

        // copyToUTF8 bounds the write, terminator included, to the buffer's capacity.
        result.copyToUTF8 (text, (size_t) vstTextCapacity);
        return vstAnswered;
    }

    return 0;
}

void HalvornAudioProcessor::handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback)
{
    // Outside REAPER the callback is dropped and any existing binding stays.
    const bool isReaper = juce::PluginHostType().isReaper();
    if (! isReaper)
        return;
    reaperExtensions = hvn::bindReaperVstCallback (std::move (callback), isReaper);
}

void HalvornAudioProcessor::setHostContext (ReaperComUnknown* context)
{
    // A null binding leaves an earlier one in place.
    if (auto binding = hvn::bindReaperHostContext (context))
        reaperExtensions = std::move (binding);
}

//==============================================================================
void HalvornAudioProcessor::LatencyAsyncUpdater::handleAsyncUpdate()
{
    // Runs on the message thread; an unchanged latency leads to no call.
    if (processor.pendingLatency != processor.getLatencySamples())
        processor.setLatencySamples (processor.pendingLatency);
}
