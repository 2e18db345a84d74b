/*
 * Keeps a bank of preset slots, factory slots first and then user slots, on top of the live
 * parameter list. It also keeps a snapshot of each slot as loaded, used to detect and revert
 * edits, and two A/B comparison slots. captureInto copies live values into a slot, and
 * applyWholeSlot and applyPresetSlot copy a slot back. writeSlotToXml and readSlotFromXml store
 * each parameter as its text under its id, with an exact number in an optional "logical" child.
 * finishBank must run after the parameters and extra strings are registered, because it freezes
 * the extra-string keys and derives every slot's defaults.
 */
#include "framework/core/PresetBank.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/NumberText.h"

#include <limits>

namespace
{
// Tag of the child element that holds exact numbers, so values survive the rounding in their
// texts.
const char* const logicalTag = "logical";
const char* const partialAttribute = "_Partial_";
} // namespace

//==============================================================================

PresetSlot::PresetSlot (int32_t n)
    : values ((size_t) juce::jmax (0, n), 0.0),
      present ((size_t) juce::jmax (0, n), false),
      defaults ((size_t) juce::jmax (0, n), 0.0),
      numValues (juce::jmax (0, n))
{
}

// numValues keeps the value from the target's construction, so valueAt and defaultAt stay bounded
// by the target's own count.
PresetSlot& PresetSlot::operator= (const PresetSlot& other)
{
    if (this != &other)
    {
        values = other.values;
        present = other.present;
        defaults = other.defaults;
        name = other.name;
        changed = other.changed;
        stored = other.stored;
        extraStrings = other.extraStrings;
    }
    return *this;
}

double PresetSlot::valueAt (int i) const noexcept
{
    // Indices outside the count or the vectors read as 0.0.
    return i >= 0 && i < numValues && (size_t) i < values.size() ? values[(size_t) i] : 0.0;
}

double PresetSlot::defaultAt (int i) const noexcept
{
    return i >= 0 && i < numValues && (size_t) i < defaults.size() ? defaults[(size_t) i] : 0.0;
}

//==============================================================================

ParamManager::ParamManager (int numParameters, int numFactory, int numUser)
    : ParamList (numParameters),
      numFactoryPresets (juce::jmax (0, numFactory)),
      numUserPresets (juce::jmax (0, numUser)),
      slotA (numParameters),
      slotB (numParameters)
{
    presetSlots = makePresetSlots();
    initialPresetSlots = makePresetSlots();
}

ParamManager::~ParamManager() = default;

std::vector<PresetSlot> ParamManager::makePresetSlots() const
{
    return std::vector<PresetSlot> ((size_t) (numFactoryPresets + numUserPresets), PresetSlot (numParameters));
}

int ParamManager::getSlotNumber (int index) const noexcept
{
    // With 20 factory presets, index 0 is number 1, index 19 is 20, index 20 is 1000 and index 21
    // is 1001.
    return index < numFactoryPresets ? index + 1 : 1000 + index - numFactoryPresets;
}

int ParamManager::getSlotIndexForNumber (int number) const noexcept
{
    // Numbers come from files and host states: any int gives an index, -1 for all below 1.
    const auto index = number >= 1000 ? (juce::int64) number - 1000 + numFactoryPresets : (juce::int64) number - 1;
    // Worked in 64 bits so that numbers near the int limits cannot overflow before the clamp. With
    // 20 factory presets, 1001 gives index 21.
    return (int) juce::jlimit<juce::int64> (-1, std::numeric_limits<int>::max(), index);
}

void ParamManager::addExtraString (const juce::String& key, const juce::String& defaultText)
{
    // A repeated key replaces the earlier default. Keys added after finishBank are not read from
    // files.
    extraStrings[key] = defaultText;
}

void ParamManager::finishBank (const juce::XmlElement* factoryBank)
{
    // Only continuous parameters, those with zero steps, get generated snap points.
    for (int i = 0; i < numParameters; ++i)
        if (getParameter (i).getNumSteps() == 0)
            getParameter (i).makeDefaultSnapPoints();

    extraStringKeys.clear();
    for (const auto& entry : extraStrings)
        extraStringKeys.insert (entry.first);
    defaultExtraStrings = extraStrings;

    for (int i = 0; i < (int) presetSlots.size(); ++i)
    {
        auto& slot = presetSlots[(size_t) i];
        // With 3 factory presets, indices 1 and 2 are named PRST001 and PRST002, and index 3 is
        // named USER001.
        if (i == 0)
            slot.name = "Default";
        else if (i < numFactoryPresets)
            slot.name = juce::String::formatted ("PRST%03d", i);
        else
            slot.name = juce::String::formatted ("USER%03d", i - numFactoryPresets + 1);

        // Each slot starts from the live values, which are the parameters' defaults at this point.
        captureInto (slot);
        slot.changed = false;
        slot.defaults = slot.values;
    }
    initialPresetSlots = presetSlots;
    if (! presetSlots.empty())
        slotA = slotB = presetSlots[0];

    if (factoryBank != nullptr)
        loadPresetsFromXml (*factoryBank, false);

    // The loaded factory values become each slot's defaults and its baseline for revert and
    // modified checks.
    for (auto& slot : presetSlots)
    {
        slot.changed = false;
        slot.defaults = slot.values;
    }
    initialPresetSlots = presetSlots;

    applyCurrentSlotAsLoaded();
}

void ParamManager::loadUserPresetsFromFile (const juce::String& filePath)
{
    // Only a root with the config tag, matched regardless of case, and a "presets" child are read.
    // A missing file still resets the flags and reapplies the current slot below.
    if (const auto root = hvn::parseConfigFile (juce::File (filePath)))
        if (root->getTagName().equalsIgnoreCase (hvn::configRootTag))
            if (const auto* list = hvn::findChildIgnoringCase (*root, "presets"))
                loadPresetsFromXml (*list, false);

    for (auto& slot : presetSlots)
    {
        slot.changed = false;
        slot.defaults = slot.values;
    }
    applyCurrentSlotAsLoaded();
}

void ParamManager::applyCurrentSlotAsLoaded()
{
    // An out-of-range current index leaves the parameters untouched.
    if (isValidSlotIndex (currentPresetIndex))
    {
        const auto& slot = presetSlots[(size_t) currentPresetIndex];
        applyWholeSlot (slot);
        slotA = slotB = slot;
    }

    // Defaults come from slot 0, replacing the per-slot defaults that applyWholeSlot just set.
    if (! presetSlots.empty())
        for (int i = 0; i < numParameters; ++i)
            getParameter (i).setDefault (presetSlots[0].defaultAt (i));
}

void ParamManager::applyWholeSlot (const PresetSlot& slot)
{
    // Unlike applyPresetSlot, this ignores notRecalled and partial presence. The forced writes
    // raise value bits even for equal values.
    for (int i = 0; i < numParameters; ++i)
    {
        auto& parameter = getParameter (i);
        parameter.setValue (true, slot.valueAt (i));
        parameter.setDefault (slot.defaultAt (i));
    }
    extraStrings = slot.extraStrings;
}

void ParamManager::writeCurrentValuesToXml (juce::XmlElement& element, bool withLogical) const
{
    // Uses a temporary slot, so no stored slot or flag changes.
    PresetSlot slot (numParameters);
    captureInto (slot);
    writeSlotToXml (slot, element, withLogical);
}

void ParamManager::writeSlotToXml (const PresetSlot& slot, juce::XmlElement& element, bool withLogical) const
{
    // An empty name would make the whole file unreadable, so such entries are never written.
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& parameter = getParameter (i);
        if ((parameter.getFlags() & Parameter::notStored) == 0 && parameter.getId().isNotEmpty())
            element.setAttribute (parameter.getId(), parameter.valueToText (slot.valueAt (i)));
    }

    for (const auto& entry : slot.extraStrings)
        if (entry.first.isNotEmpty())
            element.setAttribute (entry.first, entry.second);

    if (! withLogical)
        return;

    // An existing child is reused, so repeated writes update one "logical" element rather than
    // adding more.
    auto* logical = hvn::findChildIgnoringCase (element, logicalTag);
    if (logical == nullptr)
        logical = element.createNewChildElement (logicalTag);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& parameter = getParameter (i);
        if ((parameter.getFlags() & Parameter::notStored) == 0 && parameter.getId().isNotEmpty())
            logical->setAttribute (parameter.getId(), hvn::exactDoubleText (slot.valueAt (i)));
    }
}

void ParamManager::sizeSlot (PresetSlot& slot) const
{
    const auto n = (size_t) numParameters;
    // Only grows the vectors, so a larger slot keeps its extra entries.
    if (slot.values.size() < n)
        slot.values.resize (n, 0.0);
    if (slot.present.size() < n)
        slot.present.resize (n, false);
    if (slot.defaults.size() < n)
        slot.defaults.resize (n, 0.0);
}

void ParamManager::captureInto (PresetSlot& slot) const
{
    sizeSlot (slot);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto v = getParameter (i).getValue();
        // changed is raised only by a differing value. Copying the extra strings never raises it.
        if (slot.values[(size_t) i] != v)
        {
            slot.values[(size_t) i] = v;
            slot.changed = true;
        }
        slot.present[(size_t) i] = true;
    }
    slot.extraStrings = extraStrings;
}

void ParamManager::captureCurrentValues()
{
    if (isValidSlotIndex (currentPresetIndex))
        captureInto (presetSlots[(size_t) currentPresetIndex]);

    // When linked, A and B both follow the edit. Otherwise only the active one does.
    if (abLinked)
    {
        captureInto (slotA);
        captureInto (slotB);
    }
    else
    {
        captureInto (bActive ? slotB : slotA);
    }
}

void ParamManager::readSlotFromXml (PresetSlot& slot, const juce::XmlElement& element) const
{
    const auto* logical = hvn::findChildIgnoringCase (element, logicalTag);
    slot.partial = hvn::getConfigBool (element, partialAttribute);

    sizeSlot (slot);

    // The value text first, then the exact number, each under the id and then the old id.
    auto readUnder = [&element, logical] (const Parameter& parameter, const juce::String& name, double& v)
    {
        if (name.isEmpty())
            return false;
        // An attribute whose text fails to parse leaves v at the parameter's current value,
        // because textToValue writes that on failure, and the exact number is tried next.
        if (element.hasAttribute (name) && parameter.textToValue (element.getStringAttribute (name), v))
            return true;
        if (logical != nullptr && logical->hasAttribute (name))
        {
            double exact = 0.0;
            if (hvn::parseExactDouble (logical->getStringAttribute (name), exact))
            {
                v = exact;
                return true;
            }
        }
        return false;
    };

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& parameter = getParameter (i);
        // A parameter found under neither id keeps the slot's earlier value.
        double v = slot.valueAt (i);

        bool found = readUnder (parameter, parameter.getId(), v);
        if (! found && parameter.hasAlternativeId())
            found = readUnder (parameter, parameter.getAlternativeId(), v);

        if (v != slot.values[(size_t) i])
        {
            slot.values[(size_t) i] = v;
            slot.changed = true;
        }
        // In a full preset every entry counts as present, whether it was found or not.
        slot.present[(size_t) i] = found || ! slot.partial;
    }

    // A partial preset starts from no extra strings, a full one from the registered defaults. Only
    // registered keys are read, and other attributes are ignored.
    slot.extraStrings = slot.partial ? PresetStrings {} : defaultExtraStrings;
    for (const auto& key : extraStringKeys)
        if (key.isNotEmpty() && element.hasAttribute (key))
            slot.extraStrings[key] = element.getStringAttribute (key);

    slot.stored = true;
}

void ParamManager::loadValuesFromXml (const juce::XmlElement& element)
{
    const bool partial = hvn::getConfigBool (element, partialAttribute);

    PresetSlot slot (numParameters);
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& parameter = getParameter (i);
        // Missing attributes fall back to the initial default in a full load. In a partial load,
        // and for notStored parameters, they keep the live value.
        slot.values[(size_t) i] = ((parameter.getFlags() & Parameter::notStored) != 0 || partial)
                                      ? parameter.getValue()
                                      : parameter.getInitialDefault();
    }

    readSlotFromXml (slot, element);

    for (int i = 0; i < numParameters; ++i)
        if (! partial || slot.present[(size_t) i])
            getParameter (i).setValue (true, slot.values[(size_t) i]);

    if (partial)
    {
        for (const auto& entry : slot.extraStrings)
            extraStrings[entry.first] = entry.second;
    }
    else
    {
        extraStrings = slot.extraStrings;
    }
}

void ParamManager::applyPresetSlot (const PresetSlot& slot)
{
    for (int i = 0; i < numParameters; ++i)
    {
        auto& parameter = getParameter (i);
        if ((parameter.getFlags() & Parameter::notRecalled) != 0)
            continue;
        // present is bounds-checked because a copied slot can have fewer entries than there are
        // parameters.
        if (slot.partial && ! ((size_t) i < slot.present.size() && slot.present[(size_t) i]))
            continue;
        parameter.setValue (true, slot.valueAt (i));
        parameter.setDefault (slot.defaultAt (i));
    }

    if (slot.partial)
    {
        for (const auto& entry : slot.extraStrings)
            extraStrings[entry.first] = entry.second;
    }
    else
    {
        extraStrings = slot.extraStrings;
    }
}

void ParamManager::revertPresetFromStored()
{
    if (! isValidSlotIndex (currentPresetIndex) || (size_t) currentPresetIndex >= initialPresetSlots.size())
        return;

    auto& slot = presetSlots[(size_t) currentPresetIndex];
    const auto& initial = initialPresetSlots[(size_t) currentPresetIndex];
    // A rename is undone here, which is flagged through presetNamesChanged.
    if (slot.name != initial.name)
        presetNamesChanged = true;
    slot = initial;

    applyWholeSlot (slot);

    // The Default slot and user slots go back to unchanged and not stored. Other factory slots
    // keep the snapshot's flags.
    if (currentPresetIndex == 0 || currentPresetIndex >= numFactoryPresets)
    {
        slot.changed = false;
        slot.stored = false;
    }
}

bool ParamManager::abStatesEqual() const
{
    // The live values stand in for the active slot and are compared with the inactive one.
    const auto& other = bActive ? slotA : slotB;
    for (int i = 0; i < numParameters; ++i)
        if (getParameter (i).getValue() != other.valueAt (i))
            return false;
    return extraStrings == other.extraStrings;
}

bool ParamManager::isCurrentPresetModified() const
{
    if (! isValidSlotIndex (currentPresetIndex) || (size_t) currentPresetIndex >= initialPresetSlots.size())
        return false;

    const auto& slot = presetSlots[(size_t) currentPresetIndex];
    const auto& initial = initialPresetSlots[(size_t) currentPresetIndex];
    if (slot.name != initial.name)
        return true;
    // Compares the live values, not the slot's stored values, with the snapshot.
    for (int i = 0; i < numParameters; ++i)
        if (getParameter (i).getValue() != initial.valueAt (i))
            return true;
    return extraStrings != initial.extraStrings;
}

const juce::String& ParamManager::getPresetString (const juce::String& key) const
{
    // A missing key returns a shared empty string. A found one refers into extraStrings and lasts
    // only until that map changes.
    static const juce::String empty;
    const auto it = extraStrings.find (key);
    return it != extraStrings.end() ? it->second : empty;
}
