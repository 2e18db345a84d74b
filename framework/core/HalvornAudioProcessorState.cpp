// The plug-in state: one XML element named after the product, in JUCE's binary XML framing.

#include "framework/core/HalvornAudioProcessor.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/XmlInput.h"

namespace
{
const char* const presetsTag = "presets";
const char* const presetTag = "preset";
const char* const activeAttribute = "active";
const char* const slotNumberAttribute = "_No_";
const char* const slotNameAttribute = "_Name_";
const char* const abActiveAttribute = "_Active_";
const char* const abLinkedAttribute = "_Linked_";
const char* const undoTag = "undo";
const char* const infoTag = "info";
const char* const versionAttribute = "version";
// The element copied from uiState is saved under its own tag, but readState looks for this tag
// (ignoring case), so only a UI state whose tag matches comes back on load.
const char* const uiStateTag = "param";
const char* const instanceAttribute = "instance";

// JUCE's binary XML framing: "VC2!", a little-endian length, the text. Read like JUCE's
// getXmlFromBinary (size > 8, the magic, a positive length, at most the bytes that are there),
// but the text must be well-formed UTF-8 without a DTD: hosts hand over whatever a project file
// holds.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    // Fewer than nine bytes cannot hold the 8-byte header plus any text, so they are refused along
    // with a null pointer or a wrong magic.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;
    const auto* bytes = static_cast<const char*> (data);
    // The length is read unsigned and cast to int, so a value with the top bit set turns negative
    // and is refused on the next line.
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return nullptr;
    // The parser never reads past the block: with sizeInBytes 108 and a stated length of 200 it
    // gets 100 bytes, and with a stated length of 50 it gets 50.
    return hvn::parseUntrustedXml (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, length));
}
} // namespace

void HalvornAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Runs first so that the instance attribute written below already carries a name taken from
    // the REAPER take or track.
    nameInstanceAfterReaperTrack();

    juce::XmlElement root (hvn::stateRootTag());

    {
        // The bank, the A/B slots and the undo ring are written under one hold of the controller
        // lock, so they come from a single moment; the info and UI parts follow after the lock is
        // released.
        const juce::ScopedLock sl (controller.lock);
        auto& bank = *controller.paramManager;
        bank.captureCurrentValues();

        bank.writeCurrentValuesToXml (root, true);

        auto* presets = root.createNewChildElement (presetsTag);
        // Stored as a slot number, not a vector index; readState maps it back with
        // getSlotIndexForNumber.
        presets->setAttribute (activeAttribute, bank.getSlotNumber (bank.currentPresetIndex));
        for (int i = 0; i < (int) bank.presetSlots.size(); ++i)
        {
            const auto& slot = bank.presetSlots[(size_t) i];
            // Unchanged slots are left out of the state entirely.
            if (! slot.changed)
                continue;
            auto* preset = presets->createNewChildElement (presetTag);
            preset->setAttribute (slotNumberAttribute, bank.getSlotNumber (i));
            preset->setAttribute (slotNameAttribute, slot.name);
            // The current slot's values are the root's.
            if (i != bank.currentPresetIndex)
                bank.writeSlotToXml (slot, *preset, true);
        }

        auto* a = root.createNewChildElement ("A");
        // Only the inactive side stores data, because the active side's values are the root's.
        // With bActive true, A gets _Active_ 0 and either _Linked_ 1 or slot A's values, while B
        // gets only _Active_ 1.
        a->setAttribute (abActiveAttribute, bank.bActive ? 0 : 1);
        if (bank.bActive)
        {
            if (bank.abLinked)
                a->setAttribute (abLinkedAttribute, 1);
            else
                bank.writeSlotToXml (bank.slotA, *a, true);
        }

        auto* b = root.createNewChildElement ("B");
        b->setAttribute (abActiveAttribute, bank.bActive ? 1 : 0);
        if (! bank.bActive)
        {
            if (bank.abLinked)
                b->setAttribute (abLinkedAttribute, 1);
            else
                bank.writeSlotToXml (bank.slotB, *b, true);
        }

        // The undo ring's XML is released to root, which then owns and deletes it.
        root.addChildElement (controller.undoRing.createXml().release());
    }

    root.createNewChildElement (infoTag)->setAttribute (versionAttribute, version.get());

    // A heap copy of the UI state; addChildElement hands its ownership to root.
    auto* ui = new juce::XmlElement (uiState.get());
    ui->setAttribute (instanceAttribute, getInstanceName());
    root.addChildElement (ui);

    // Writes the framing that readStateXml checks on load.
    copyXmlToBinary (root, destData);
}

void HalvornAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Runs before the state is read, so a different instance name stored in the state, applied in
    // readState, replaces one taken from the track.
    nameInstanceAfterReaperTrack();

    auto root = readStateXml (data, sizeInBytes);
    // A block that fails to parse, or whose root tag differs (ignoring case), loads the factory
    // bank instead.
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (hvn::stateRootTag()))
    {
        applyFactoryBankAfterUnreadableState();
        return;
    }

    readState (*root);

    {
        // readState has released the controller lock by now, so the callback lock is taken on its
        // own while the changes are dispatched.
        const juce::ScopedLock sl (getCallbackLock());
        dispatchParameterChanges();
    }

    // The VST3 and AAX wrappers read every parameter back after a state load; LV2's does not, so
    // its host would keep showing (and sending) the values from before.
    if (wrapperType == wrapperType_LV2)
    {
        auto& bank = *controller.paramManager;
        for (int i = 0; i < bank.getNumParameters(); ++i)
        {
            auto& parameter = bank.getParameter (i);
            // Only parameters whose hostChanged bit is set are reported, and the bit is cleared so
            // each change is sent once.
            if (parameter.testAndClearChanged (Parameter::hostChanged))
                tellHost (i, parameter.getNormalisedValue());
        }
    }
}

void HalvornAudioProcessor::applyFactoryBankAfterUnreadableState()
{
    const juce::ScopedLock sl (controller.lock);
    auto& bank = *controller.paramManager;

    // User presets are dropped: the slots become a copy of the initial list, and the first slot is
    // selected with A active.
    bank.presetSlots = bank.initialPresetSlots;
    bank.currentPresetIndex = 0;
    bank.bActive = false;
    // The preset list lost the user presets: let the editor rebuild it.
    bank.presetNamesChanged = true;
    bank.presetIndexChanged = true;

    // With an empty initial list the parameters keep their values and the A/B slots are left as
    // they were, though abLinked is still set.
    if (! bank.presetSlots.empty())
    {
        const auto& first = bank.presetSlots.front();
        for (int i = 0; i < bank.getNumParameters(); ++i)
        {
            auto& parameter = bank.getParameter (i);
            parameter.setValue (true, first.valueAt (i));
            parameter.setDefault (first.defaultAt (i));
        }
        bank.extraStrings = first.extraStrings;
        // A and B both become copies of the first slot and are marked linked below.
        bank.slotA = first;
        bank.slotB = first;
    }
    bank.abLinked = true;

    controller.refreshPresetFlags();
}

void HalvornAudioProcessor::readState (const juce::XmlElement& root)
{
    {
        const juce::ScopedLock sl (controller.lock);
        auto& bank = *controller.paramManager;

        // Current values come from the root's attributes; everything after this adjusts presets,
        // A/B and undo around them.
        bank.loadValuesFromXml (root);

        if (const auto* presets = hvn::findChildIgnoringCase (root, presetsTag))
        {
            bank.loadPresetsFromXml (*presets, true);

            int index = 0;
            if (presets->hasAttribute (activeAttribute))
                index = bank.getSlotIndexForNumber (hvn::getConfigInt (*presets, activeAttribute));
            // An absent attribute selects slot 0, and any result is clamped into the slot range:
            // with 5 slots, a stored number that maps to 7 becomes 4. With no slots the range is
            // [0, 0].
            index = juce::jlimit (0, juce::jmax (0, (int) bank.presetSlots.size() - 1), index);

            // With an empty list, index 0 fails the size check and nothing changes; when the index
            // equals the current one, the defaults are left as they are.
            if (index != bank.currentPresetIndex && index < (int) bank.presetSlots.size())
            {
                bank.currentPresetIndex = index;
                bank.presetIndexChanged = true;
                const auto& slot = bank.presetSlots[(size_t) index];
                // Values came from the root; only the defaults follow the slot.
                for (int i = 0; i < bank.getNumParameters(); ++i)
                    bank.getParameter (i).setDefault (slot.defaultAt (i));
            }
        }

        if (root.getNumChildElements() > 0)
        {
            if (const auto* a = hvn::findChildIgnoringCase (root, "A"))
            {
                // _Active_ 0 marks the side whose slot data or _Linked_ flag was saved; a missing
                // attribute reads as 0.
                const bool aActive = a->getBoolAttribute (abActiveAttribute, false);
                if (! aActive)
                {
                    bank.abLinked = a->getBoolAttribute (abLinkedAttribute, false);
                    if (! bank.abLinked)
                        bank.readSlotFromXml (bank.slotA, *a);
                }
                bank.bActive = ! aActive;
            }
            // B is read after A and overwrites bActive, and also abLinked when B is inactive, so B
            // decides wherever the two disagree. getStateInformation always writes exactly one
            // side with _Active_ 0, so its states agree.
            if (const auto* b = hvn::findChildIgnoringCase (root, "B"))
            {
                const bool bIsActive = b->getBoolAttribute (abActiveAttribute, false);
                if (! bIsActive)
                {
                    bank.abLinked = b->getBoolAttribute (abLinkedAttribute, false);
                    if (! bank.abLinked)
                        bank.readSlotFromXml (bank.slotB, *b);
                }
                bank.bActive = bIsActive;
            }
        }

        // The bank's record of current values is taken again once the loaded values, slots and A/B
        // state are in place.
        bank.captureCurrentValues();
        bank.presetRecalled = true;

        if (const auto* undo = hvn::findChildIgnoringCase (root, undoTag))
            controller.undoRing.readFromXml (*undo);
        // Set even without an undo element, so every successful load is signalled through
        // undoChanged.
        controller.undoChanged = true;

        controller.refreshPresetFlags();
    }

    if (const auto* ui = hvn::findChildIgnoringCase (root, uiStateTag))
    {
        uiState.set (*ui);
        // Without an instance attribute the current name is the fallback, so no rename happens.
        // The rename passes makeUnique false, so setInstanceName refuses a name that another
        // instance holds or turns it into a suffixed one.
        const auto name = ui->getStringAttribute (instanceAttribute, getInstanceName());
        if (name != getInstanceName())
            setInstanceName (name, false);
    }

    const auto* info = hvn::findChildIgnoringCase (root, infoTag);
    // A missing info element leaves the version empty.
    version.set (info != nullptr ? info->getStringAttribute (versionAttribute) : juce::String());
}
