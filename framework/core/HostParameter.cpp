/*
 * Presents each framework Parameter to JUCE and the host by index: every query is forwarded to the
 * Parameter, and a per-index scale factor from the controller is applied to host values and texts.
 * Host writes take the controller lock where they may. On a non-message thread while audio runs,
 * they only try the lock, and on failure they park the value in pendingValue and pending and raise
 * the owner's hostValuesPending flag. The play head forwards position queries to the host's
 * current play head and turns transport requests into REAPER calls looked up in the function
 * table, doing nothing without REAPER extensions.
 */
#include "framework/core/HostParameter.h"

namespace
{
juce::String hostIdFor (HalvornAudioProcessor& p, int32_t index)
{
    const auto id = p.controller.paramManager->getParameter (index).getId();
    // A parameter with an empty id gets a name built from its index, e.g. index 3 becomes
    // "parameter3".
    return id.isNotEmpty() ? id : "parameter" + juce::String (index);
}
} // namespace

HalvornAudioProcessor::HalvornAudioProcessorParameter::HalvornAudioProcessorParameter (HalvornAudioProcessor& p,
                                                                                      int32_t index)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { hostIdFor (p, index), 1 },
                                           p.controller.paramManager->getParameter (index).getName()),
      owner (p),
      ownIndex (index)
{
}

HalvornAudioProcessor::HalvornAudioProcessorParameter::~HalvornAudioProcessorParameter() = default;

Parameter& HalvornAudioProcessor::HalvornAudioProcessorParameter::parameter() const
{
    return owner.controller.paramManager->getParameter (ownIndex);
}

float HalvornAudioProcessor::HalvornAudioProcessorParameter::hostScaleFactor() const
{
    const auto& scale = owner.controller.hostScale;
    // Indices without an entry in hostScale use a factor of 1.
    const auto it = scale.find (ownIndex);
    return it != scale.end() ? it->second : 1.0f;
}

float HalvornAudioProcessor::HalvornAudioProcessorParameter::getValue() const
{
    // The acquire load pairs with the release store in setValue, so once the flag reads true the
    // newest pendingValue is seen. While the flag is set, the host reads back its own waiting
    // value rather than the older one still in the Parameter.
    if (pending.load (std::memory_order_acquire))
        return pendingValue.load (std::memory_order_relaxed);
    return parameter().getNormalisedValue();
}

void HalvornAudioProcessor::HalvornAudioProcessorParameter::applyLocked (float v)
{
    auto& p = parameter();
    // Written as a negated equality so that a NaN value also counts as a change; an equal value
    // leaves presetModified and abEqual as they were.
    if (! (v == p.getNormalisedValue()))
    {
        // Every value bit but hostChanged: a host's own value is not echoed back to it.
        p.setNormalisedValue (false, Parameter::allValueChanges & ~Parameter::hostChanged, v);
        owner.controller.abEqual = false;
        owner.controller.presetModified = true;
    }
}

void HalvornAudioProcessor::HalvornAudioProcessorParameter::setValue (float newValue)
{
    // Host values are multiplied by the index's scale factor: with a factor of 0.5, a host value
    // of 1.0 sets 0.5. getValueForText divides by the same factor.
    const float v = newValue * hostScaleFactor();

    // JUCE's VST3 and LV2 wrappers hand automation over on the audio thread, before the block and
    // outside the callback lock. There neither a wait for the controller lock nor a dispatch
    // (a costly change such as new analysers would be made on that thread) may happen: the value
    // is applied when the lock is free, or else waits for the next block, which also dispatches.
    const auto applyNow = [this, v]
    {
        pending.store (false, std::memory_order_relaxed); // supersedes a value still waiting
        applyLocked (v);
    };
    // Only running audio off the message thread takes the try-lock path; the message thread, or
    // any thread while audio is stopped, blocks on the lock below.
    if (owner.audioIsRunning() && ! juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::ScopedTryLock tl (owner.controller.lock);
        if (tl.isLocked())
        {
            applyNow();
            return;
        }
        // The value is stored before the release on pending, so a reader that sees pending true
        // also sees this value; the owner's flag tells the next block that some parameter is
        // waiting.
        pendingValue.store (v, std::memory_order_relaxed);
        pending.store (true, std::memory_order_release);
        owner.hostValuesPending.store (true, std::memory_order_release);
        return;
    }

    {
        const juce::ScopedLock sl (owner.controller.lock);
        applyNow();
    }
    // Dispatch is skipped when getRemote() returns an object. Otherwise it is only tried on the
    // callback lock, so this call never waits for the audio callback, and a busy lock leaves the
    // change for a later dispatch.
    if (owner.getRemote() == nullptr)
    {
        const juce::ScopedTryLock tl (owner.getCallbackLock());
        if (tl.isLocked())
            owner.dispatchParameterChanges();
    }
}

float HalvornAudioProcessor::HalvornAudioProcessorParameter::getDefaultValue() const
{
    const auto& p = parameter();
    // The default is kept in plain units and normalised on each call.
    return p.valueToNormalised (p.getDefault());
}

juce::String HalvornAudioProcessor::HalvornAudioProcessorParameter::getName (int) const
{
    return parameter().getName();
}

juce::String HalvornAudioProcessor::HalvornAudioProcessorParameter::getLabel() const
{
    return parameter().getUnit();
}

int HalvornAudioProcessor::HalvornAudioProcessorParameter::getNumSteps() const
{
    // Continuous parameters (zero steps) report JUCE's default step count.
    return isDiscrete() ? parameter().getNumSteps() : juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool HalvornAudioProcessor::HalvornAudioProcessorParameter::isDiscrete() const
{
    return parameter().getNumSteps() != 0;
}

bool HalvornAudioProcessor::HalvornAudioProcessorParameter::isBoolean() const
{
    // Exactly two steps is reported as a switch.
    return parameter().getNumSteps() == 2;
}

juce::String HalvornAudioProcessor::HalvornAudioProcessorParameter::getText (float normalisedValue, int) const
{
    // The host's normalised value is scaled as in setValue before the Parameter formats it.
    return parameter().getTextForNormalised (normalisedValue * hostScaleFactor());
}

float HalvornAudioProcessor::HalvornAudioProcessorParameter::getValueForText (const juce::String& text) const
{
    float n = 0.0f;
    if (! parameter().textToNormalised (text, n))
        return -1.0f;

    const auto scale = hostScaleFactor();
    // A factor of 1 needs no division and 0 would divide by zero, so both return the Parameter's
    // value unchanged. Otherwise, with a factor of 0.5, a text reading 0.3 gives 0.6, and one
    // reading 0.8 gives 1.6, clamped to 1.
    if (scale == 1.0f || scale == 0.0f)
        return n;
    return juce::jlimit (0.0f, 1.0f, n / scale);
}

bool HalvornAudioProcessor::HalvornAudioProcessorParameter::isOrientationInverted() const
{
    return (parameter().getFlags() & Parameter::inverted) != 0;
}

bool HalvornAudioProcessor::HalvornAudioProcessorParameter::isAutomatable() const
{
    return (parameter().getFlags() & Parameter::notAutomatable) == 0;
}

bool HalvornAudioProcessor::HalvornAudioProcessorParameter::isMetaParameter() const
{
    return (parameter().getFlags() & Parameter::priority) != 0;
}

juce::AudioProcessorParameter::Category HalvornAudioProcessor::HalvornAudioProcessorParameter::getCategory() const
{
    return genericParameter;
}

juce::String HalvornAudioProcessor::HalvornAudioProcessorParameter::getCurrentValueAsText() const
{
    return parameter().getValueText();
}

juce::StringArray HalvornAudioProcessor::HalvornAudioProcessorParameter::getAllValueStrings() const
{
    const auto& p = parameter();
    juce::StringArray texts;
    // Continuous parameters get an empty list.
    if (p.getNumSteps() == 0)
        return texts;

    // The maximum is read again on every step.
    for (int i = p.getMinimumInt(); i <= p.getMaximumInt(); ++i)
        texts.add (p.valueToText ((double) i));
    return texts;
}

//==============================================================================
HalvornAudioProcessor::HalvornAudioPlayHead::HalvornAudioPlayHead (HalvornAudioProcessor& p)
    : owner (p)
{
}

HalvornAudioProcessor::HalvornAudioPlayHead::~HalvornAudioPlayHead() = default;

juce::AudioPlayHead* HalvornAudioProcessor::HalvornAudioPlayHead::getHostPlayHead() const noexcept
{
    // Asked on each call, so a play head the host replaces is picked up.
    return owner.getPlayHead();
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HalvornAudioProcessor::HalvornAudioPlayHead::getPosition() const
{
    if (auto* host = getHostPlayHead())
        return host->getPosition();
    // Without a host play head the position is empty.
    return {};
}

bool HalvornAudioProcessor::HalvornAudioPlayHead::canControlTransport()
{
    // Transport control is offered only when REAPER extensions are bound; without them, the
    // transport calls below find no functions.
    return owner.reaperExtensions != nullptr;
}

namespace
{
template <typename Fn>
Fn reaperFunction (const HalvornAudioProcessor& owner, ReaperFunctionTable::Function f)
{
    // nullptr without REAPER extensions; otherwise whatever the table returns, which every caller
    // tests before calling.
    return owner.reaperExtensions != nullptr ? reaperFunctionTable().get<Fn> (f) : nullptr;
}

// Start/stop pairs run only when both functions are there.
void callButtonPair (const HalvornAudioProcessor& owner, bool start, ReaperFunctionTable::Function onStart,
                     ReaperFunctionTable::Function onStop)
{
    auto startFn = reaperFunction<ReaperFunctionTable::ButtonFn> (owner, onStart);
    auto stopFn = reaperFunction<ReaperFunctionTable::ButtonFn> (owner, onStop);
    // If either function is missing the request is dropped, even when the one it needs is there.
    if (startFn != nullptr && stopFn != nullptr)
        (start ? startFn : stopFn)();
}
} // namespace

void HalvornAudioProcessor::HalvornAudioPlayHead::transportPlay (bool shouldStartPlaying)
{
    callButtonPair (owner, shouldStartPlaying, ReaperFunctionTable::OnPlayButton, ReaperFunctionTable::OnStopButton);
}

void HalvornAudioProcessor::HalvornAudioPlayHead::transportRecord (bool shouldStartRecording)
{
    // Recording stops through CSurf_OnStop, not through the stop button that transportPlay uses.
    callButtonPair (owner, shouldStartRecording, ReaperFunctionTable::CSurf_OnRecord, ReaperFunctionTable::CSurf_OnStop);
}

void HalvornAudioProcessor::HalvornAudioPlayHead::transportRewind()
{
    if (auto goStart = reaperFunction<ReaperFunctionTable::ButtonFn> (owner, ReaperFunctionTable::CSurf_GoStart))
        goStart();
}

void HalvornAudioProcessor::HalvornAudioPlayHead::transportSetPosition (double seconds)
{
    if (auto setPosition = reaperFunction<ReaperFunctionTable::SetEditCurPosFn> (owner, ReaperFunctionTable::SetEditCurPos))
        setPosition (seconds, true, true);
}
