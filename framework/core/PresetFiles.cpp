// The preset list in the product configuration file: root "Halvorn", child "presets", one
// "preset" per slot ever saved, found by its "_No_". Entries are never removed; a delete marks
// "_Deleted_". The callers hold settingsFileLock around these operations.

#include "framework/core/PresetBank.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"

namespace
{
// Tag and attribute names of the preset list; all lookups below compare the tags
// case-insensitively.
const char* const presetsTag = "presets";
const char* const presetTag = "preset";
const char* const numberAttribute = "_No_";
const char* const nameAttribute = "_Name_";
const char* const deletedAttribute = "_Deleted_";

// Text nodes between entries are skipped, and the tag is matched ignoring case.
bool isPreset (const juce::XmlElement& element)
{
    return ! element.isTextElement() && element.getTagName().equalsIgnoreCase (presetTag);
}

// The first entry carrying the number, deleted or not.
juce::XmlElement* findEntry (const juce::XmlElement& presets, int number)
{
    // Deleted entries are returned too, so saving a number again revives its old entry instead of
    // adding a second one with the same number.
    for (auto* child : presets.getChildIterator())
        if (isPreset (*child) && child->hasAttribute (numberAttribute)
            && hvn::getConfigInt (*child, numberAttribute) == number)
            return child;
    return nullptr;
}

bool writeProductFile (const juce::XmlElement& root, const juce::File& file)
{
    // The result of the write is returned, but the store is told of the change whether or not the
    // write succeeded.
    const bool written = hvn::writeConfigFile (root, file);
    // The settings store must not keep writing a document read before this file.
    GlobalSettingsStore::markFileChanged();
    return written;
}
} // namespace

void ParamManager::loadPresetsFromXml (const juce::XmlElement& listElement, bool skipActive)
{
    // Without an "active" attribute, active stays index 0, so with skipActive the first slot keeps
    // its live values.
    int active = 0;
    if (listElement.hasAttribute ("active"))
        active = getSlotIndexForNumber (hvn::getConfigInt (listElement, "active"));

    // Fallback number for entries without "_No_"; it advances only after a slot was read, so
    // unnumbered entries fill numbers 1, 2, 3 in the order they are read.
    int ordinal = 1;
    for (auto* child : listElement.getChildIterator())
    {
        // Entries marked deleted are ignored entirely, so neither their names nor their values
        // reach the slots.
        if (! isPreset (*child) || hvn::getConfigBool (*child, deletedAttribute))
            continue;

        const int number = hvn::getConfigInt (*child, numberAttribute, ordinal);
        const int index = getSlotIndexForNumber (number);
        // Numbers that map to no slot of this bank are dropped, for example a user number past the
        // user slots.
        if (! isValidSlotIndex (index))
            continue;

        auto& slot = presetSlots[(size_t) index];
        const auto name = child->getStringAttribute (nameAttribute);
        // The name is taken even for the active slot; changed and presetNamesChanged mark that the
        // name list needs refreshing.
        if (name != slot.name)
        {
            slot.name = name;
            slot.changed = true;
            presetNamesChanged = true;
        }

        // With skipActive the current slot keeps its live values and takes only its name from the
        // file.
        if (skipActive && index == active)
            continue;

        // The slot data may sit in a nested configuration-root element or directly on the entry.
        const auto* data = hvn::findChildIgnoringCase (*child, hvn::configRootTag);
        readSlotFromXml (slot, data != nullptr ? *data : *child);
        ++ordinal;
    }
}

bool ParamManager::savePresetToFile (const juce::String& fileName)
{
    // An invalid current index writes nothing and returns false before any flag is touched.
    if (! isValidSlotIndex (currentPresetIndex))
        return false;

    auto& slot = presetSlots[(size_t) currentPresetIndex];
    // stored is set before the folder check and the write.
    if (! slot.stored)
    {
        slot.stored = true;
        presetNamesChanged = true;
    }

    if (! hvn::ensureMakerFolder())
        return false;

    // The live parameter values go into the current slot before it is serialised.
    captureCurrentValues();

    // For example with 8 factory presets, index 3 saves as number 4 and index 8 as number 1000.
    const int number = getSlotNumber (currentPresetIndex);
    const juce::File file (makeSettingsFilePath (fileName));
    std::unique_ptr<juce::XmlElement> root;
    juce::XmlElement* presets = nullptr;

    if (file.exists())
    {
        // A file we cannot parse holds the user's presets all the same: leave it alone.
        root = hvn::parseConfigFile (file);
        if (root == nullptr)
            return false;

        presets = hvn::findChildIgnoringCase (*root, presetsTag);
        if (presets == nullptr)
            presets = root->createNewChildElement (presetsTag);

        // An existing entry of the same number, deleted or not, is reused and undeleted, so the
        // file keeps one entry per number.
        if (auto* entry = findEntry (*presets, number))
        {
            if (hvn::getConfigBool (*entry, deletedAttribute))
                entry->setAttribute (deletedAttribute, "0");
            entry->setAttribute (nameAttribute, slot.name);
            writeSlotToXml (slot, *entry, true);
            return writeProductFile (*root, file);
        }
    }
    else
    {
        // No file yet: a fresh root with an empty presets list, to which the new entry is added
        // below.
        root = std::make_unique<juce::XmlElement> (hvn::configRootTag);
        presets = root->createNewChildElement (presetsTag);
    }

    // New entries are appended at the end of the list, after every entry already there.
    auto* entry = presets->createNewChildElement (presetTag);
    entry->setAttribute (numberAttribute, number);
    entry->setAttribute (nameAttribute, slot.name);
    writeSlotToXml (slot, *entry, true);
    return writeProductFile (*root, file);
}

void ParamManager::revertPresetFromFile (const juce::String& fileName)
{
    // The stored copy is applied first; any early return below skips applyWholeSlot and leaves
    // that state.
    revertPresetFromStored();

    if (! isValidSlotIndex (currentPresetIndex))
        return;

    const auto root = hvn::parseConfigFile (juce::File (makeSettingsFilePath (fileName)));
    // A file with another root tag is not read as a preset file.
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (hvn::configRootTag))
        return;

    const auto* presets = hvn::findChildIgnoringCase (*root, presetsTag);
    if (presets == nullptr)
        return;

    auto& slot = presetSlots[(size_t) currentPresetIndex];
    const int number = getSlotNumber (currentPresetIndex);

    for (auto* child : presets->getChildIterator())
    {
        if (! isPreset (*child) || ! child->hasAttribute (numberAttribute)
            || hvn::getConfigInt (*child, numberAttribute) != number || hvn::getConfigBool (*child, deletedAttribute))
            continue;

        const auto name = child->getStringAttribute (nameAttribute);
        if (name != slot.name)
        {
            slot.name = name;
            slot.changed = true;
            presetNamesChanged = true;
        }
        // Unlike loadPresetsFromXml, the data is read from the entry itself, not from a nested
        // configuration root.
        readSlotFromXml (slot, *child);
        // The slot now matches the file, so it no longer counts as changed.
        slot.changed = false;
        break;
    }

    // Applied forced to every parameter, with the slot's extra strings replacing the current ones.
    applyWholeSlot (slot);
}

void ParamManager::deletePresetInFile (const juce::String& fileName, int index)
{
    if (! isValidSlotIndex (index))
        return;

    const juce::File file (makeSettingsFilePath (fileName));
    const auto root = hvn::parseConfigFile (file);
    if (root == nullptr)
        return;

    auto* presets = hvn::findChildIgnoringCase (*root, presetsTag);
    if (presets == nullptr)
        return;

    if (auto* entry = findEntry (*presets, getSlotNumber (index)))
        entry->setAttribute (deletedAttribute, "1");
    writeProductFile (*root, file);
}

int ParamManager::findFreePresetSlot (const juce::String& fileName) const
{
    // One flag per slot; only user slots are inspected at the end.
    std::vector<bool> used (presetSlots.size(), false);

    // A missing or unparsable file leaves every slot unused, so the first user slot is returned.
    if (const auto root = hvn::parseConfigFile (juce::File (makeSettingsFilePath (fileName))))
    {
        if (const auto* presets = hvn::findChildIgnoringCase (*root, presetsTag))
        {
            for (auto* child : presets->getChildIterator())
            {
                if (! isPreset (*child) || ! child->hasAttribute (numberAttribute)
                    || hvn::getConfigBool (*child, deletedAttribute))
                    continue;
                const int index = getSlotIndexForNumber (hvn::getConfigInt (*child, numberAttribute));
                if (isValidSlotIndex (index))
                    used[(size_t) index] = true;
            }
        }
    }

    // Factory slots are never offered; the search starts at numFactoryPresets and returns -1 when
    // every user slot has a live entry.
    for (int i = numFactoryPresets; i < (int) presetSlots.size(); ++i)
        if (! used[(size_t) i])
            return i;
    return -1;
}
