/*
 * Keeps the process-wide set of live processors and, under its lock, gives each processor a name
 * that no other registered instance uses. Names are made unique by adding " (n)". A processor
 * whose name is still the default takes its name from the REAPER take or track that holds it, read
 * through functions looked up in the REAPER function table.
 */
#include "framework/core/InstanceRegistry.h"

#include "framework/core/HalvornAudioProcessor.h"

InstanceRegistry& InstanceRegistry::getInstance()
{
    // A function-local static, built on the first call and initialised once even when several
    // threads call at the same time.
    static InstanceRegistry registry;
    return registry;
}

bool InstanceRegistry::insert (HalvornAudioProcessor* processor)
{
    // std::set::insert reports false for a pointer already present, so a duplicate is not added.
    return instances.insert (processor).second;
}

bool InstanceRegistry::remove (HalvornAudioProcessor* processor)
{
    return instances.erase (processor) != 0;
}

bool InstanceRegistry::contains (const HalvornAudioProcessor* processor) const
{
    // The set holds non-const pointers, so the lookup key is cast; the pointer is only compared.
    return instances.count (const_cast<HalvornAudioProcessor*> (processor)) != 0;
}

bool InstanceRegistry::isNameTaken (const juce::String& name, const HalvornAudioProcessor* except) const
{
    for (const auto* p : instances)
        if (p != except && p->instanceName == name)
            return true;
    return false;
}

HalvornAudioProcessor* InstanceRegistry::findByName (const juce::String& name) const
{
    // Set order is pointer order, so if two instances share a name, the one at the lower address
    // is returned.
    for (auto* p : instances)
        if (p->instanceName == name)
            return p;
    return nullptr;
}

//==============================================================================
// Instance naming: members of the processor, kept with the registry whose lock guards them.

void HalvornAudioProcessor::setInstanceName (const juce::String& name, bool makeUnique)
{
    auto& registry = InstanceRegistry::getInstance();
    const juce::ScopedLock sl (registry.getLock());

    if (makeUnique)
    {
        const auto base = name.isNotEmpty() ? name : juce::String (hvn::productName);
        // Tries " (1)" to " (999)" in turn: "Kick" with "Kick (1)" taken becomes "Kick (2)". When
        // all 999 are taken, the name is left unchanged.
        for (int n = 1; n <= 999; ++n)
        {
            // Always suffixed, even when the base alone is free.
            const auto candidate = base + " (" + juce::String (n) + ")";
            if (! registry.isNameTaken (candidate, this))
            {
                instanceName = candidate;
                // Only an empty request keeps the name marked as default, which lets
                // nameInstanceAfterReaperTrack replace it later.
                nameIsDefault = name.isEmpty();
                return;
            }
        }
        return;
    }

    if (! registry.isNameTaken (name, this))
    {
        instanceName = name;
        nameIsDefault = false;
        return;
    }

    // "Kick 2" taken elsewhere becomes the first free "Kick (n)"; "Kick (2)" is refused.
    const auto last = name.getLastCharacter();
    // A taken name that has no trailing digit after a space, such as "Kick", is refused and the
    // old name stays.
    if (name.isNotEmpty() && last >= '0' && last <= '9' && name.containsChar (' '))
        setInstanceName (name.substring (0, name.lastIndexOfChar (' ')), true);
}

juce::StringArray HalvornAudioProcessor::listInstanceNames() const
{
    auto& registry = InstanceRegistry::getInstance();
    const juce::ScopedLock sl (registry.getLock());

    juce::StringArray names;
    // Names come in pointer order, not in the order the instances were created.
    for (const auto* p : registry.getInstances())
        names.add (p->instanceName);
    return names;
}

juce::String HalvornAudioProcessor::getInstanceName() const
{
    const juce::ScopedLock sl (InstanceRegistry::getInstance().getLock());
    return instanceName;
}

namespace
{
// REAPER's texts are taken byte by byte, each byte as one character.
juce::String bytesAsText (const char* text, size_t maxLength)
{
    juce::String result;
    if (text == nullptr)
        return result;
    // Stops at a NUL byte or after maxLength bytes, whichever comes first.
    for (size_t i = 0; i < maxLength && text[i] != 0; ++i)
        result += (juce::juce_wchar) (unsigned char) text[i];
    return result;
}

// The take (which = 2) or track (which = 1) that holds this instance.
void* reaperParent (juce::ReaperExtensions& binding, uint32_t which)
{
    // The host callback is asked first, then the host application object; with neither, there is
    // no parent.
    if (binding.hostCallback)
        return reinterpret_cast<void*> (binding.hostCallback ((juce::int32) 0xdeadbeef, (juce::int32) 0xdeadf00e,
                                                              (juce::pointer_sized_int) which, nullptr, 0.0f));
    if (binding.hostApplication != nullptr)
        return binding.hostApplication->getReaperParent (which);
    return nullptr;
}
} // namespace

void HalvornAudioProcessor::nameInstanceAfterReaperTrack()
{
    if (reaperExtensions == nullptr)
        return;

    const juce::ScopedLock sl (InstanceRegistry::getInstance().getLock());
    // Only a default name is replaced; a name set through a non-empty request is kept.
    if (! nameIsDefault)
        return;

    auto& table = reaperFunctionTable();
    const auto nameAfter = [this] (const juce::String& text)
    {
        // The name passed is never empty, so a successful rename clears nameIsDefault and later
        // calls leave the name alone.
        setInstanceName (juce::String (hvn::productName) + " \"" + text + "\"", true);
    };

    // The take name comes first; an empty take name or a missing function falls through to the
    // track name.
    if (auto getTakeName = table.get<ReaperFunctionTable::GetTakeNameFn> (ReaperFunctionTable::GetTakeName))
    {
        const auto takeName = bytesAsText (getTakeName (reaperParent (*reaperExtensions, 2)), 2048);
        if (takeName.isNotEmpty())
        {
            nameAfter (takeName);
            return;
        }
    }

    if (auto trackInfo = table.get<ReaperFunctionTable::GetSetMediaTrackInfoStringFn> (
            ReaperFunctionTable::GetSetMediaTrackInfo_String))
    {
        char buffer[2048] = {};
        // The last argument false asks for the track's P_NAME to be read into the zero-filled
        // buffer.
        if (trackInfo (reaperParent (*reaperExtensions, 1), "P_NAME", buffer, false))
        {
            // Bounded by the buffer size, so text without a terminator still stops inside the
            // buffer.
            const auto trackName = bytesAsText (buffer, sizeof (buffer));
            if (trackName.isNotEmpty())
                nameAfter (trackName);
        }
    }
}
