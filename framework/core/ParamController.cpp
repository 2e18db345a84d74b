/*
 * Routes every non-audio change to parameters, presets, A/B state and extra strings through one
 * recursive lock, and records each change in the undo ring as a typed entry. The kind numbers
 * carry the meaning, as describeUndoEntry spells out: 1 one parameter value, 2 the current preset
 * index, 3 whole preset values, 4 the A/B switch, 5 and 6 the A>B and B>A copies, 7 a rename, 8
 * several parameter values, 9 extra strings. Undo and redo share one scheme: the entry is applied
 * and the same ring slot is overwritten with a counterpart captured just before, so each slot
 * alternates between undo and redo data. Settings calls pass through to the global store under
 * this product's file name and path.
 */
#include "framework/core/ParamController.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"

namespace
{
// Passed as the mask argument of every setNormalisedValue call that applies an undo step.
constexpr int allValueBits = 0xffff;
// Edits closer together than this merge into the newest undo step, whichever parameters they
// touch.
constexpr uint32_t mergeWindowMs = 49;
// A further edit of a parameter already in the newest step, within this time of that step's last
// edit, only refreshes its time, so a slow series of edits still undoes in one step.
constexpr uint32_t repeatWindowMs = 999;
const juce::String quote ("\"");

juce::String quoted (const juce::String& s)
{
    return quote + s + quote;
}

// The entry is cleared with the current time before the kind is set, so callers only fill the
// fields their kind uses.
UndoEntry emptyEntry (int32_t kind, uint32_t nowMs)
{
    UndoEntry e;
    e.clear (nowMs);
    e.kind = kind;
    return e;
}

// Parameter text followed by its unit, as the undo texts show it.
juce::String textWithUnit (const Parameter& p, float normalised)
{
    auto text = p.getTextForNormalised (normalised);
    const auto unit = p.getUnit();
    if (unit.isNotEmpty())
        text << " " << unit;
    return text;
}
} // namespace

// Member order matters: gestureActive and undoRing read the parameter count through paramManager,
// and productConfigFilePath is built from productConfigFileName, so both depend on these members
// being declared earlier in the header.
ParamController::ParamController (std::unique_ptr<ParamManager> manager, const juce::String& productName,
                                  hvn::MillisecondClock clock)
    : paramManager (std::move (manager)),
      productConfigFileName (productName + ".conf"),
      productConfigFilePath (makeSettingsFilePath (productConfigFileName)),
      gestureActive (static_cast<size_t> (paramManager->getNumParameters()), false),
      undoRing (256, paramManager->getNumParameters(), std::move (clock))
{
}

ParamController::~ParamController() = default;

void ParamController::setClock (hvn::MillisecondClock clock)
{
    const juce::ScopedLock sl (lock);
    // An empty clock falls back to the system clock, so nowMs always has a working source.
    undoRing.clock = clock ? std::move (clock) : hvn::systemMillisecondClock();
}

void ParamController::recordUndo (const UndoEntry& entry)
{
    undoRing.push (entry);
    undoChanged = true;
}

void ParamController::refreshPresetFlags()
{
    abEqual = paramManager->abStatesEqual();
    presetModified = paramManager->isCurrentPresetModified();
}

// Null whenever currentPresetIndex lies outside presetSlots, so every caller must check before
// use.
PresetSlot* ParamController::currentSlot() noexcept
{
    const auto i = paramManager->currentPresetIndex;
    return isValidSlotIndex (i) ? &paramManager->presetSlots[static_cast<size_t> (i)] : nullptr;
}

const PresetSlot* ParamController::currentSlot() const noexcept
{
    const auto i = paramManager->currentPresetIndex;
    return isValidSlotIndex (i) ? &paramManager->presetSlots[static_cast<size_t> (i)] : nullptr;
}

//==============================================================================
void ParamController::beginParameterGesture (int index)
{
    const juce::ScopedLock sl (lock);
    if (! isValidParameterIndex (index))
        return;

    auto& p = paramManager->getParameter (index);
    // Parameters flagged noUndo still mark their gesture as active, so editor changes made during
    // the drag are kept out of the history as well.
    if ((p.getFlags() & Parameter::noUndo) == 0)
    {
        // The value at the start of the drag is recorded; endParameterGesture removes the step
        // again if the drag returns to it.
        auto e = emptyEntry (1, nowMs());
        e.parameterIndex = index;
        e.normalisedValue = p.getNormalisedValue();
        recordUndo (e);
    }
    gestureActive[static_cast<size_t> (index)] = true;
}

void ParamController::endParameterGesture (int index)
{
    const juce::ScopedLock sl (lock);
    if (! isValidParameterIndex (index))
        return;

    auto& p = paramManager->getParameter (index);
    // Only the newest undoable entry is examined, so a step that is no longer newest, for example
    // because another edit was recorded during the drag, stays even if the value came back.
    if (const auto* e = undoRing.newestUndoable())
    {
        // A drag that ends where it began leaves no step behind.
        if (e->kind == 1 && e->parameterIndex == index && e->normalisedValue == p.getNormalisedValue()
            && (p.getFlags() & Parameter::noUndo) == 0)
        {
            undoRing.pop();
            abEqual = paramManager->abStatesEqual();
            undoChanged = true;
        }
    }
    gestureActive[static_cast<size_t> (index)] = false;
}

void ParamController::recordEditorParameterUndo (int index, float newNormalisedValue)
{
    const juce::ScopedLock sl (lock);
    // During a gesture the opening entry from beginParameterGesture already covers this parameter.
    if (! isValidParameterIndex (index) || gestureActive[static_cast<size_t> (index)])
        return;

    auto& p = paramManager->getParameter (index);
    const auto current = p.getNormalisedValue();
    if ((p.getFlags() & Parameter::noUndo) != 0 || newNormalisedValue == current)
        return;

    const auto now = nowMs();
    auto* e = undoRing.newestUndoable();
    // Unsigned subtraction keeps the difference right across a clock wraparound: timeMs 0xFFFFFFF0
    // and now 0x10 give 32.
    const auto dt = e != nullptr ? static_cast<uint32_t> (now - e->timeMs) : 0u;

    // Example: a kind 1 step for parameter 3 (old value 0.2) at 1000 ms, then an edit of parameter
    // 5 at 1030 ms: dt is 30, the step becomes kind 8 holding {3: 0.2, 5: old value of 5}, and its
    // time moves to 1030, so the window slides forward with each edit.
    if (e != nullptr && (e->kind == 1 || e->kind == 8) && dt <= mergeWindowMs)
    {
        // Turning a single-parameter step into a multi-parameter one moves its index and value
        // into the map and clears the single fields.
        if (e->kind == 1 && e->parameterIndex != index)
        {
            e->kind = 8;
            e->parameterValues[e->parameterIndex] = e->normalisedValue;
            e->parameterIndex = 0;
            e->normalisedValue = 0.0f;
        }
        if (e->kind == 8)
            e->parameterValues.emplace (index, current); // an index already there keeps its first value
        e->timeMs = now;
        return;
    }

    // Example: the step above, last touched at 1030 ms, and another edit of parameter 5 at 1500
    // ms: dt is 470, past the merge window but within 999, and 5 is already in the map, so only
    // the time moves on.
    if (e != nullptr && dt <= repeatWindowMs
        && ((e->kind == 1 && e->parameterIndex == index)
            || (e->kind == 8 && e->parameterValues.count (index) != 0)))
    {
        e->timeMs = now;
        return;
    }

    // Anything else starts a new single-parameter step holding the value before this change.
    auto entry = emptyEntry (1, now);
    entry.parameterIndex = index;
    entry.normalisedValue = current;
    recordUndo (entry);
}

//==============================================================================
void ParamController::selectPreset (int index)
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;

    // The step holds the index being left, so undo returns to that preset.
    auto e = emptyEntry (2, nowMs());
    e.presetIndex = bank.currentPresetIndex;
    recordUndo (e);

    selectSlotQuietly (index);
    refreshPresetFlags();
}

void ParamController::recordCurrentValuesForUndo()
{
    auto& bank = *paramManager;
    // Plain values (getValue) are captured, not normalised ones, together with the bank's extra
    // strings and the current slot's name.
    std::vector<double> values (static_cast<size_t> (getNumParameters()));
    for (int i = 0; i < getNumParameters(); ++i)
        values[static_cast<size_t> (i)] = bank.getParameter (i).getValue();
    const auto* slot = currentSlot();
    undoRing.pushPresetValues (slot != nullptr ? slot->name : juce::String(), values, bank.extraStrings);
    undoChanged = true;
}

void ParamController::revertPreset()
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;

    // Recorded before the revert changes anything, so the values being thrown away can be brought
    // back by undo.
    recordCurrentValuesForUndo();

    const auto* slot = currentSlot();
    const auto index = bank.currentPresetIndex;
    // User slots, and slot 0 once it has been stored, are reverted from the product file; factory
    // slots are reverted from their stored data.
    const bool fromFile = index >= bank.numFactoryPresets || (index == 0 && slot != nullptr && slot->stored);
    if (fromFile)
    {
        // Taken after `lock`, keeping the lock order shared with saveCurrentPreset.
        const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
        bank.revertPresetFromFile (productConfigFileName);
    }
    else
    {
        bank.revertPresetFromStored();
    }

    abEqual = bank.abStatesEqual();
    // After a revert the preset matches its saved state, so the modified flag is cleared directly
    // rather than recomputed.
    presetModified = false;
}

void ParamController::saveCurrentPreset()
{
    const juce::ScopedLock sl (lock);
    const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
    paramManager->savePresetToFile (productConfigFileName);
    presetModified = false;
}

void ParamController::renamePreset (int index, const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;
    // The host reaches this through its program interface with an index of its own choosing.
    if (! isValidSlotIndex (index))
        return;

    auto& slot = bank.presetSlots[static_cast<size_t> (index)];
    // Slot 0 may only be renamed after a preset has been recalled; restoreCurrentPresetName
    // applies the same rule during undo.
    const bool renamable = index != 0 || bank.presetRecalled;
    const bool different = name != slot.name;
    const bool rename = renamable && different;

    // Only a rename of the current slot gets an undo step, since undo restores the name through
    // the current slot; the entry is pushed and then popped again when no rename happens, so
    // undoChanged is still raised.
    if (index == bank.currentPresetIndex)
    {
        auto e = emptyEntry (7, nowMs());
        e.name = slot.name;
        recordUndo (e);
        if (! rename)
            undoRing.pop();
    }

    if (rename)
    {
        slot.name = name;
        slot.changed = true;
        bank.presetNamesChanged = true;
        presetModified = true;
    }
}

juce::String ParamController::getPresetName (int index)
{
    const juce::ScopedLock sl (lock);
    if (! isValidSlotIndex (index))
        return {};
    const auto& name = paramManager->presetSlots[static_cast<size_t> (index)].name;
    // An unnamed slot reads "N/A", while an index outside the bank reads as empty.
    return name.isEmpty() ? juce::String ("N/A") : name;
}

juce::String ParamController::getCurrentPresetName()
{
    const juce::ScopedLock sl (lock);
    const auto* slot = currentSlot();
    return slot != nullptr ? slot->name : juce::String();
}

bool ParamController::presetNameExists (const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    // Both sides are lower-cased, so names that differ only in case count as taken.
    const auto wanted = name.toLowerCase();
    for (const auto& slot : paramManager->presetSlots)
        if (slot.name.toLowerCase() == wanted)
            return true;
    return false;
}

void ParamController::setPresetStrings (const juce::String& key, const juce::String& value)
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;
    const auto old = bank.getPresetString (key); // a copy: the entry is overwritten below
    if (old == value)
        return;

    bank.extraStrings[key] = value;
    const auto now = nowMs();

    auto* e = undoRing.newestUndoable();
    // Changes of extra strings within the merge window join the newest kind 9 step, keyed by
    // string, each holding a value from before its change.
    if (e != nullptr && e->kind == 9 && static_cast<uint32_t> (now - e->timeMs) <= mergeWindowMs)
    {
        e->strings[key] = old;
        e->timeMs = now;
    }
    else
    {
        auto entry = emptyEntry (9, now);
        entry.strings[key] = old;
        recordUndo (entry);
    }

    abEqual = false;
    presetModified = true;
}

//==============================================================================
bool ParamController::undo()
{
    const juce::ScopedLock sl (lock);
    if (undoRing.isEmpty())
        return false;

    // The entry just before the cursor is undone; after the swap it holds the redo data, and the
    // cursor moving onto it lets redo find it there.
    const auto position = undoRing.previousPosition (undoRing.cursor);
    const auto e = undoRing.entries[static_cast<size_t> (position)];
    // The counterpart must be captured before applyUndoEntry changes the state it reads.
    auto counterpart = makeUndoCounterpart (e);
    applyUndoEntry (e);
    undoRing.cursor = position;
    undoRing.entries[static_cast<size_t> (position)] = std::move (counterpart);

    refreshPresetFlags();
    undoChanged = true;
    return true;
}

bool ParamController::redo()
{
    const juce::ScopedLock sl (lock);
    if (! undoRing.canRedo())
        return false;

    // Redo works from the cursor slot, which undo left holding redo data, and moves the cursor
    // past it once it has been swapped back.
    const auto position = undoRing.cursor;
    const auto e = undoRing.entries[static_cast<size_t> (position)];
    auto counterpart = makeUndoCounterpart (e);
    applyUndoEntry (e);
    undoRing.entries[static_cast<size_t> (position)] = std::move (counterpart);
    undoRing.cursor = undoRing.nextPosition (position);

    refreshPresetFlags();
    undoChanged = true;
    return true;
}

void ParamController::captureABSlot (const PresetSlot& slot, UndoEntry& into) const
{
    // When A and B are linked only the flag is kept; applying such an entry restores the link and
    // leaves values untouched.
    into.linked = paramManager->abLinked;
    if (into.linked)
        return;
    into.values.resize (static_cast<size_t> (getNumParameters()));
    for (int i = 0; i < getNumParameters(); ++i)
        into.values[static_cast<size_t> (i)] = i < slot.numValues ? slot.valueAt (i) : 0.0;
    into.strings = slot.extraStrings;
}

// Builds the entry that reverses applying `entry`: same kind and same keys, filled from the
// present state, and timed now.
UndoEntry ParamController::makeUndoCounterpart (const UndoEntry& entry)
{
    const auto& bank = *paramManager;
    auto c = emptyEntry (entry.kind, nowMs());

    switch (entry.kind)
    {
        case 1:
            c.parameterIndex = entry.parameterIndex;
            // This reads the parameter without checking the index, so it relies on the index being
            // valid, as applyUndoEntry checks it only afterwards.
            c.normalisedValue = bank.getParameter (entry.parameterIndex).getNormalisedValue();
            break;
        case 2:
            c.presetIndex = bank.currentPresetIndex;
            break;
        case 3:
        {
            c.values.resize (static_cast<size_t> (getNumParameters()));
            for (int i = 0; i < getNumParameters(); ++i)
                c.values[static_cast<size_t> (i)] = bank.getParameter (i).getValue();
            const auto* slot = currentSlot();
            c.name = slot != nullptr ? slot->name : juce::String();
            c.strings = bank.extraStrings;
            break;
        }
        case 4:
            c.isB = bank.bActive;
            break;
        case 5:
            captureABSlot (bank.slotB, c);
            break;
        case 6:
            captureABSlot (bank.slotA, c);
            break;
        case 7:
        {
            const auto* slot = currentSlot();
            c.name = slot != nullptr ? slot->name : juce::String();
            break;
        }
        case 8:
            for (const auto& pair : entry.parameterValues)
                c.parameterValues[pair.first] = bank.getParameter (pair.first).getNormalisedValue();
            break;
        case 9:
            for (const auto& pair : entry.strings)
                c.strings[pair.first] = bank.getPresetString (pair.first);
            break;
        default:
            break;
    }
    return c;
}

void ParamController::restoreCurrentPresetName (const juce::String& name)
{
    auto& bank = *paramManager;
    auto* slot = currentSlot();
    if (slot == nullptr)
        return;
    // Slot 0 keeps its name until a preset has been recalled, and an equal name leaves the changed
    // flags alone.
    if ((bank.currentPresetIndex != 0 || bank.presetRecalled) && slot->name != name)
    {
        slot->name = name;
        slot->changed = true;
        bank.presetNamesChanged = true;
    }
}

void ParamController::applyValuesAndStrings (const UndoEntry& entry)
{
    auto& bank = *paramManager;
    // An entry holding fewer values than there are parameters leaves the remaining parameters
    // unchanged; extra values are ignored.
    const auto n = std::min (static_cast<int> (entry.values.size()), getNumParameters());
    for (int i = 0; i < n; ++i)
        bank.getParameter (i).setValue (true, entry.values[static_cast<size_t> (i)]);
    // Extra strings are merged into the bank key by key; keys missing from the entry stay as they
    // are.
    for (const auto& [key, value] : entry.strings)
        bank.extraStrings[key] = value;
}

void ParamController::writeIntoABSlot (PresetSlot& slot, const UndoEntry& entry)
{
    // The shortest of the five counts bounds the loop, so no vector is indexed past its end
    // whatever sizes the slot and entry have.
    const auto n = std::min ({ getNumParameters(), slot.numValues, static_cast<int> (entry.values.size()),
                               static_cast<int> (slot.values.size()), static_cast<int> (slot.present.size()) });
    for (int i = 0; i < n; ++i)
    {
        const auto v = entry.values[static_cast<size_t> (i)];
        if (slot.values[static_cast<size_t> (i)] != v)
            slot.changed = true;
        slot.values[static_cast<size_t> (i)] = v;
        slot.present[static_cast<size_t> (i)] = true;
    }
    // The extra strings are replaced as a whole, not merged as applyValuesAndStrings does.
    slot.extraStrings = entry.strings;
}

void ParamController::applyUndoEntry (const UndoEntry& entry)
{
    auto& bank = *paramManager;

    switch (entry.kind)
    {
        case 1:
            // A stored history may name any index; one outside the list changes nothing.
            if (isValidParameterIndex (entry.parameterIndex))
                bank.getParameter (entry.parameterIndex).setNormalisedValue (true, allValueBits, entry.normalisedValue);
            break;
        case 2:
            if (isValidSlotIndex (entry.presetIndex))
            {
                // The bank's captureCurrentValues runs before the slot is applied, the same order
                // as the A/B switch below.
                bank.captureCurrentValues();
                bank.applyPresetSlot (bank.presetSlots[static_cast<size_t> (entry.presetIndex)]);
                if (entry.presetIndex != bank.currentPresetIndex)
                {
                    bank.currentPresetIndex = entry.presetIndex;
                    bank.presetIndexChanged = true;
                }
                bank.presetRecalled = true;
            }
            break;
        case 3:
            applyValuesAndStrings (entry);
            restoreCurrentPresetName (entry.name);
            break;
        case 4:
        {
            // Switching reloads every parameter and its default from the target slot, with 0.0 for
            // positions the slot has no value for.
            bank.captureCurrentValues();
            const auto& slot = entry.isB ? bank.slotB : bank.slotA;
            for (int i = 0; i < getNumParameters(); ++i)
            {
                auto& p = bank.getParameter (i);
                p.setValue (false, i < slot.numValues ? slot.valueAt (i) : 0.0);
                p.setDefault (i < slot.numValues ? slot.defaultAt (i) : 0.0);
            }
            bank.extraStrings = slot.extraStrings;
            bank.bActive = entry.isB;
            break;
        }
        case 5:
        case 6:
        {
            bank.abLinked = entry.linked;
            if (entry.linked)
                break;
            // Copy A>B restores B: the live values when B is active, else the stored B slot.
            const bool targetIsLive = entry.kind == 5 ? bank.bActive : ! bank.bActive;
            if (targetIsLive)
                applyValuesAndStrings (entry);
            else
                writeIntoABSlot (entry.kind == 5 ? bank.slotB : bank.slotA, entry);
            break;
        }
        case 7:
            restoreCurrentPresetName (entry.name);
            break;
        case 8:
            for (const auto& [index, value] : entry.parameterValues)
                if (isValidParameterIndex (index))
                    bank.getParameter (index).setNormalisedValue (true, allValueBits, value);
            break;
        case 9:
            for (const auto& [key, value] : entry.strings)
                bank.extraStrings[key] = value;
            break;
        default:
            break;
    }
}

juce::String ParamController::describeUndoEntry (const UndoEntry& entry) const
{
    const auto& bank = *paramManager;

    switch (entry.kind)
    {
        case 1:
        {
            const auto& p = bank.getParameter (entry.parameterIndex);
            return "Change " + quoted (p.getName()) + " parameter value back to " + textWithUnit (p, entry.normalisedValue);
        }
        case 2:
        {
            // A stored history may hold an index outside the bank: describe it without a name.
            juce::String name;
            if (isValidSlotIndex (entry.presetIndex))
                name = bank.presetSlots[static_cast<size_t> (entry.presetIndex)].name;
            return "Change the current preset back to " + quoted (name);
        }
        case 3:
            return "Restore " + quoted (entry.name) + " preset values";
        case 4:
            return juce::String ("Restore A/B back to ") + (entry.isB ? "B" : "A");
        case 5:
            return entry.linked ? "Revert A>B to initial state" : "Restore overwritten values by copy A>B operation";
        case 6:
            return entry.linked ? "Revert B>A to initial state" : "Restore overwritten values by copy B>A operation";
        case 7:
            return "Restore the preset name back to " + quoted (entry.name);
        case 8:
        {
            juce::String text;
            int count = 0;
            for (const auto& [index, value] : entry.parameterValues)
            {
                const auto& p = bank.getParameter (index);
                // Entries are listed in ascending index order, because parameterValues is a
                // std::map.
                text << (count == 0 ? "Change " : " and ") << quoted (p.getName()) << " to " << textWithUnit (p, value);
                // After six parameters the text stops with " <...>" so the description stays
                // short.
                if (++count == 6)
                {
                    text << " <...>";
                    break;
                }
            }
            return text;
        }
        case 9:
        {
            juce::String text;
            int count = 0;
            for (const auto& [key, value] : entry.strings)
            {
                const bool first = count == 0;
                if (value.isNotEmpty())
                {
                    // The first 32 characters and "..." from 32 characters on.
                    const auto shown = value.length() > 31 ? value.substring (0, 32) + "..." : value;
                    text << (first ? "Set " : " and set ") << quoted (key) << " parameter value back to " << quoted (shown);
                }
                else
                {
                    // An empty stored value means the string was absent before the change, so undo
                    // describes it as a removal.
                    text << (first ? "Remove " : " and remove ") << quoted (key) << " parameter value";
                }
                if (++count == 7)
                {
                    text << " <...>";
                    break;
                }
            }
            return text;
        }
        default:
            return {};
    }
}

//==============================================================================
void ParamController::reloadSettingsIfChanged()
{
    // The product file is addressed by both name and path, which the constructor fixed from the
    // product name.
    GlobalSettingsStore::reloadSettingsIfChanged (productConfigFileName, productConfigFilePath);
}

void ParamController::setSetting (const juce::String& section, const juce::String& key, const juce::String& value)
{
    GlobalSettingsStore::setSetting (productConfigFileName, productConfigFilePath, section, key, value);
}

bool ParamController::getSetting (const juce::String& section, const juce::String& key,
                                  const juce::String& alternativeKey, juce::String& out)
{
    return GlobalSettingsStore::getSetting (productConfigFileName, productConfigFilePath, section, key,
                                            alternativeKey, out);
}
