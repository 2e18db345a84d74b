#pragma once

#include "framework/core/ParamList.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

using PresetStrings = std::map<juce::String, juce::String>;

// One preset: a value, a "present" bit and a default per parameter, a name and the preset's
// extra strings.
struct PresetSlot
{
    PresetStrings extraStrings;
    juce::String name;
    std::vector<double> values;
    std::vector<bool> present;
    std::vector<double> defaults;
    int32_t numValues = 0;
    bool changed = false;
    bool stored = false;
    bool partial = false;

    explicit PresetSlot (int32_t n = 0);
    PresetSlot (const PresetSlot&) = default;

    // Copies everything except numValues and partial.
    PresetSlot& operator= (const PresetSlot& other);

    // The value and default at index i, 0 beyond the slot's values.
    double valueAt (int i) const noexcept;
    double defaultAt (int i) const noexcept;
};

// The plug-in's parameter list with its preset bank: factory slots, then user slots, the A/B
// states and the per-preset extra strings. No lock of its own: the ParamController's lock guards
// every call after construction.
class ParamManager : public ParamList
{
public:
    ParamManager (int numParameters, int numFactoryPresets, int numUserPresets);
    ~ParamManager() override;

    // --- building (the product's creation function) ---

    // Enters an extra-string key with its default text (before finishBank).
    void addExtraString (const juce::String& key, const juce::String& defaultText);

    // Default snap points, slot names, the factory bank read into the first slots (factoryBank
    // may be null), then the current slot applied as values and defaults and copied to A and B.
    void finishBank (const juce::XmlElement* factoryBank);

    // Processor construction: overlays the user presets of the product configuration file, then
    // applies the current slot again. initialPresetSlots keeps the factory bank.
    void loadUserPresetsFromFile (const juce::String& filePath);

    // --- numbering: index i <-> i + 1 (factory) or 1000 + i - numFactoryPresets (user) ---
    int getSlotNumber (int index) const noexcept;
    int getSlotIndexForNumber (int number) const noexcept;

    // --- slots and XML ---
    std::vector<PresetSlot> makePresetSlots() const;
    void writeCurrentValuesToXml (juce::XmlElement& element, bool withLogical) const;
    void writeSlotToXml (const PresetSlot& slot, juce::XmlElement& element, bool withLogical) const;
    void captureCurrentValues();
    void readSlotFromXml (PresetSlot& slot, const juce::XmlElement& element) const;
    void loadValuesFromXml (const juce::XmlElement& element);
    void applyPresetSlot (const PresetSlot& slot);
    void revertPresetFromStored();
    bool abStatesEqual() const;
    bool isCurrentPresetModified() const;

    // The current extra string, or a shared empty string when the key is unknown. No lock.
    const juce::String& getPresetString (const juce::String& key) const;

    // --- the preset list in the product configuration file (fileName inside the maker folder) ---
    void loadPresetsFromXml (const juce::XmlElement& listElement, bool skipActive);
    // True when the file was written; a file that exists but does not parse is left alone.
    bool savePresetToFile (const juce::String& fileName);
    void revertPresetFromFile (const juce::String& fileName);
    void deletePresetInFile (const juce::String& fileName, int index);
    int findFreePresetSlot (const juce::String& fileName) const;

    std::set<juce::String> extraStringKeys;
    PresetStrings extraStrings;
    PresetStrings defaultExtraStrings;
    std::vector<PresetSlot> presetSlots;
    std::vector<PresetSlot> initialPresetSlots;
    int32_t numFactoryPresets = 0;
    int32_t numUserPresets = 0;
    int32_t currentPresetIndex = 0;
    bool presetRecalled = false;
    PresetSlot slotA;
    PresetSlot slotB;
    bool bActive = false;
    bool abLinked = true;
    bool presetNamesChanged = false;
    bool presetIndexChanged = true;

    // Grows the slot's arrays to the parameter count.
    void sizeSlot (PresetSlot& slot) const;

private:
    bool isValidSlotIndex (int index) const noexcept { return index >= 0 && index < (int) presetSlots.size(); }
    void captureInto (PresetSlot& slot) const;
    void applyCurrentSlotAsLoaded();
    // Values and defaults of a slot onto every parameter (forced), extra strings replaced.
    void applyWholeSlot (const PresetSlot& slot);
};
