#pragma once

#include <juce_core/juce_core.h>

#include <set>

class HalvornAudioProcessor;

// The process-wide set of live processors. Its lock also guards every instance's name, so
// anything that walks the set or reads another instance's name holds it.
//
// Lock order: this lock before a processor's callback lock, and before the typeface-cache lock
// and the settings-document lock (the last instance's clean-up).
class InstanceRegistry
{
public:
    // Made on first use, which is before the first processor; lives until the process ends.
    static InstanceRegistry& getInstance();

    // Recursive, priority-inheriting (juce::CriticalSection on POSIX).
    juce::CriticalSection& getLock() noexcept { return lock; }

    // --- the caller holds getLock() for everything below ---

    const std::set<HalvornAudioProcessor*>& getInstances() const noexcept { return instances; }

    // True when it was not registered before.
    bool insert (HalvornAudioProcessor* processor);
    // True when it was registered.
    bool remove (HalvornAudioProcessor* processor);
    bool contains (const HalvornAudioProcessor* processor) const;
    bool isEmpty() const noexcept { return instances.empty(); }

    // True when a registered instance other than `except` is named exactly `name`.
    bool isNameTaken (const juce::String& name, const HalvornAudioProcessor* except) const;

    // The registered instance named exactly `name`, or nullptr.
    HalvornAudioProcessor* findByName (const juce::String& name) const;

    InstanceRegistry (const InstanceRegistry&) = delete;
    InstanceRegistry& operator= (const InstanceRegistry&) = delete;

private:
    InstanceRegistry() = default;

    juce::CriticalSection lock;
    std::set<HalvornAudioProcessor*> instances;
};
