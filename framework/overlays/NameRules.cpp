/*
 * Checks the names typed into the dialogs, always comparing the trimmed text, and reads the live
 * instance names from the registry.
 */
#include "framework/overlays/NameRules.h"

#include "framework/core/HalvornAudioProcessor.h"
#include "framework/core/InstanceRegistry.h"

namespace hvn
{
const char* const typedNameCharacters = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ()-+,";

bool instanceNameAcceptable (const juce::String& text, const juce::StringArray& instanceNames)
{
    const auto name = text.trim();
    // The comparison keeps letter case: with an instance named "Pad", the name "pad" is accepted.
    return name.isNotEmpty() && ! instanceNames.contains (name, false);
}

juce::StringArray liveInstanceNames()
{
    auto& registry = InstanceRegistry::getInstance();
    // The registry lock is held for the whole copy of the names.
    const juce::ScopedLock sl (registry.getLock());

    juce::StringArray names;

    for (auto* instance : registry.getInstances())
        names.add (instance->getInstanceName());

    return names;
}

bool newPresetNameAcceptable (const juce::String& text, const std::function<bool (const juce::String&)>& exists)
{
    const auto name = text.trim();
    return name.isNotEmpty() && ! exists (name);
}

bool overwritePresetNameAcceptable (const juce::String& text, const juce::String& currentName,
                                    const std::function<bool (const juce::String&)>& exists)
{
    const auto name = text.trim();
    // Typing " Pad " while the current preset is "Pad" passes after trimming, but "pad" fails if
    // the bank's test finds "Pad".
    return name.isNotEmpty() && (! exists (name) || name == currentName);
}
} // namespace hvn
