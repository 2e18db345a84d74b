// Parameter-change dispatch: how a change reaches the product's parameterChanged (always under
// the callback lock) and how the host is told about changes that did not come from it.

#include "framework/core/HalvornAudioProcessor.h"

#include "framework/core/HostParameter.h"

namespace
{
// Samples per chunk. processBlockChunk moves the round-robin index once every 32 samples, and
// dispatchParameterChanges allows one dispatch per 32-sample chunk of the block.
constexpr int chunkLength = 32;
// Resets sampleCounter long before int32_t overflow.
constexpr int32_t sampleCounterLimit = 1000000000;
// Limits the rescans that pick up parameters a hook marked behind the scan position.
constexpr int maxPasses = 3;
} // namespace

void HalvornAudioProcessor::dispatchOne (int32_t index)
{
    parameterChanged (index);
    // Cleared after the hook: a dspChanged the hook raised on this same parameter is dropped.
    controller.paramManager->getParameter (index).testAndClearChanged (Parameter::dspChanged);
}

// Also called on every chunk, so priority parameters never wait for their round-robin turn.
void HalvornAudioProcessor::dispatchPriorityList()
{
    for (const auto index : priorityList)
        if (controller.paramManager->getParameter (index).isChanged (Parameter::dspChanged))
            dispatchOne (index);
}

// Uses REAPER's own running state when its API offers the function; otherwise uses prepared.
bool HalvornAudioProcessor::audioIsRunning() const
{
    if (reaperExtensions != nullptr)
        if (auto isRunning = reaperFunctionTable().get<ReaperFunctionTable::AudioIsRunningFn> (ReaperFunctionTable::Audio_IsRunning))
            return isRunning() != 0;
    return prepared.load();
}

void HalvornAudioProcessor::dispatchParameterChanges()
{
    if (getRemote() != nullptr)
        return;

    applyPendingHostValues();

    // Set on the calling thread, which is the message thread when the change comes from the
    // editor.
    juce::FloatVectorOperations::enableFlushToZeroMode (true);

    dispatchPriorityList();

    const auto& bank = *controller.paramManager;
    // With audio running, one dispatch is allowed per 32-sample chunk, so a 512-sample block
    // allows 16. If audio is not running, or blocks are shorter than 32 samples, every parameter
    // may be served. Priority dispatches do not count toward the budget.
    const int chunksPerBlock = getBlockSize() / chunkLength;
    const int budget = (chunksPerBlock == 0 || ! audioIsRunning()) ? bank.getNumParameters() : chunksPerBlock;

    int served = 0;
    for (int pass = 0; pass < maxPasses; ++pass)
    {
        int servedThisPass = 0;
        // The count is read again on every step.
        for (int i = 0; i < bank.getNumParameters(); ++i)
        {
            if (! bank.getParameter (i).isChanged (Parameter::dspChanged))
                continue;
            dispatchOne (i);
            ++servedThisPass;
            if (++served >= budget)
                return;
        }
        // Later passes catch parameters that a hook marked earlier in the list.
        if (servedThisPass == 0)
            return;
    }
}

// Never blocks: when the controller lock is busy, the flag stays raised for the next attempt.
void HalvornAudioProcessor::applyPendingHostValues()
{
    if (! hostValuesPending.load (std::memory_order_acquire))
        return;
    const juce::ScopedTryLock tl (controller.lock);
    if (! tl.isLocked())
        return;
    // Lowered before the look: a value set meanwhile raises it again.
    hostValuesPending.store (false, std::memory_order_relaxed);
    for (auto* host : hostParameters)
        if (host != nullptr && host->pending.exchange (false, std::memory_order_acquire))
            host->applyLocked (host->pendingValue.load (std::memory_order_relaxed));
}

void HalvornAudioProcessor::processBlockChunk (int32_t numSamples)
{
    dispatchPriorityList();

    sampleCounter += numSamples;
    if (sampleCounter > sampleCounterLimit)
        sampleCounter = 0;

    const auto& bank = *controller.paramManager;
    const int count = bank.getNumParameters();
    if (count > 0)
    {
        // For example, with 10 parameters a counter of 320 gives index 0 and 352 gives index 1.
        // Each chunk checks one parameter in turn.
        const int k = (sampleCounter / chunkLength) % count;
        if (bank.getParameter (k).isChanged (Parameter::dspChanged))
            dispatchOne (k);
    }

    answerWaitingEditor();
}

Parameter& HalvornAudioProcessor::setParameterFromEditor (int32_t index, float normalisedValue)
{
    auto& bank = *controller.paramManager;
    {
        // The value is set under the controller lock, which is released before the callback lock
        // is tried, so this thread never waits for the callback lock while holding the controller
        // lock.
        const juce::ScopedLock sl (controller.lock);
        if (index >= 0 && index < bank.getNumParameters())
        {
            controller.recordEditorParameterUndo (index, normalisedValue);
            bank.getParameter (index).setNormalisedValue (true, Parameter::allValueChanges, normalisedValue);
            controller.abEqual = false;
            controller.presetModified = true;
        }
    }

    if (getRemote() == nullptr)
    {
        const juce::ScopedTryLock tl (getCallbackLock());
        if (tl.isLocked())
            dispatchParameterChanges();
    }

    tellHost (index, normalisedValue);

    auto& parameter = bank.getParameter (index);
    // Cleared because tellHost has already reported the value, so publishParameterChanges will not
    // report it again.
    parameter.testAndClearChanged (Parameter::hostChanged);
    return parameter;
}

void HalvornAudioProcessor::publishParameterChanges()
{
    {
        // Waits for the full callback lock, but only for the priority list; the remaining changes
        // are left for the audio thread's chunks.
        const juce::ScopedLock sl (getCallbackLock());
        dispatchPriorityList();
    }

    auto& bank = *controller.paramManager;
    for (int i = 0; i < bank.getNumParameters(); ++i)
    {
        auto& parameter = bank.getParameter (i);
        if (parameter.testAndClearChanged (Parameter::hostChanged))
            tellHost (i, parameter.getNormalisedValue());
    }
}

void HalvornAudioProcessor::notifyProcessorChanged()
{
    {
        const juce::ScopedTryLock tl (getCallbackLock());
        if (tl.isLocked())
            dispatchParameterChanges();
    }
    updateHostDisplay();
}

int HalvornAudioProcessor::hostIndexOf (int32_t ownIndex) const
{
    if (ownIndex < 0 || ownIndex >= controller.getNumParameters())
        return -1;
    if (controller.hostOrderActive)
        return (size_t) ownIndex < controller.ownToHost.size() ? controller.ownToHost[(size_t) ownIndex] : -1;
    return ownIndex;
}

float HalvornAudioProcessor::hostValueOf (int32_t ownIndex, float normalisedValue) const
{
    const auto it = controller.hostScale.find (ownIndex);
    // The value is divided by the scale, so a scale of 0.5 turns 0.25 into 0.5, and 0.75 into 1
    // after clamping. A missing or zero scale passes the value through unchanged.
    if (it == controller.hostScale.end() || it->second == 0.0f)
        return normalisedValue;
    return juce::jlimit (0.0f, 1.0f, normalisedValue / it->second);
}

void HalvornAudioProcessor::tellHost (int32_t ownIndex, float normalisedValue)
{
    const int hostIndex = hostIndexOf (ownIndex);
    // Dropped when the parameter has no host slot.
    if (hostIndex < 0 || hostIndex >= getParameters().size())
        return;
    sendParamChangeMessageToListeners (hostIndex, hostValueOf (ownIndex, normalisedValue));
}

void HalvornAudioProcessor::beginHostGesture (int32_t index)
{
    // index is already a host index, so no mapping is applied.
    if (index >= 0 && (size_t) index < hostParameters.size() && hostParameters[(size_t) index] != nullptr)
        hostParameters[(size_t) index]->beginChangeGesture();
}

void HalvornAudioProcessor::endHostGesture (int32_t index)
{
    if (index >= 0 && (size_t) index < hostParameters.size() && hostParameters[(size_t) index] != nullptr)
        hostParameters[(size_t) index]->endChangeGesture();
}
