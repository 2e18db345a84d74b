#pragma once

#include "framework/core/HalvornAudioProcessor.h"

// What the host sees of one framework parameter. Holds no value: every call goes to the
// Parameter at its own index (invalidParameter() outside the list). JUCE's parameter list owns it.
//
// It carries the parameter's id as JUCE's parameter id: LV2 names its parameters by that id, and
// an index ("0", "1", ...) cannot start a Turtle name, so every parameter would get the same
// one. VST3 keeps the host indices as ids (JUCE_FORCE_USE_LEGACY_PARAM_IDS).
class HalvornAudioProcessor::HalvornAudioProcessorParameter : public juce::AudioProcessorParameterWithID
{
public:
    HalvornAudioProcessorParameter (HalvornAudioProcessor& owner, int32_t ownIndex);
    ~HalvornAudioProcessorParameter() override;

    // The host's own value while it still waits to be applied (see setValue).
    float getValue() const override;
    // Host automation: sets the parameter under the controller lock without raising hostChanged,
    // then tries the callback lock to dispatch. Records no undo. While audio runs, a thread other
    // than the message thread (the host's audio thread) never waits for the controller lock: a
    // preset operation may hold it over file I/O. The value then waits here, and the next block
    // (or dispatch) applies it once the lock is free (applyPendingHostValues).
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    // The whole name: the maximum length is not applied.
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    // -1 for a text the parameter cannot read.
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    Category getCategory() const override;
    juce::String getCurrentValueAsText() const override;
    juce::StringArray getAllValueStrings() const override;

    int32_t getOwnIndex() const noexcept { return ownIndex; }

private:
    friend class HalvornAudioProcessor;

    Parameter& parameter() const;
    float hostScaleFactor() const;
    // Controller lock held.
    void applyLocked (float ownNormalisedValue);

    HalvornAudioProcessor& owner;
    const int32_t ownIndex;
    // Set while the controller lock was busy; the newest value wins.
    std::atomic<float> pendingValue { 0.0f };
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvornAudioProcessorParameter)
};

// Wraps the play head the host hands over, whichever it is at the moment of the call. Positions
// come from the host; transport requests go to REAPER when the owner is bound to it, and do
// nothing otherwise.
class HalvornAudioProcessor::HalvornAudioPlayHead : public juce::AudioPlayHead
{
public:
    explicit HalvornAudioPlayHead (HalvornAudioProcessor& owner);
    ~HalvornAudioPlayHead() override;

    juce::Optional<PositionInfo> getPosition() const override;
    bool canControlTransport() override;
    void transportPlay (bool shouldStartPlaying) override;
    void transportRecord (bool shouldStartRecording) override;
    void transportRewind() override;
    // Moves REAPER's edit cursor, the view and playback.
    void transportSetPosition (double seconds);

    juce::AudioPlayHead* getHostPlayHead() const noexcept;

private:
    HalvornAudioProcessor& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvornAudioPlayHead)
};
