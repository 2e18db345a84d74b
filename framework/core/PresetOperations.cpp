// Bank operations behind the toolbar buttons and the preset dialogs.
#include "framework/core/ParamController.h"

#include "framework/core/GlobalSettingsStore.h"

namespace
{
UndoEntry blankEntry (int32_t kind, uint32_t nowMs)
{
    // An undo entry cleared with the timestamp nowMs and then given its kind.
    UndoEntry e;
    e.clear (nowMs);
    e.kind = kind;
    return e;
}

bool isPurgedWithContext (int32_t kind)
{
    // Entries of these kinds are dropped by purgePreset when they lie in the stretch of history
    // belonging to the deleted preset; kind 2 entries carry a preset index and are handled
    // separately.
    return kind == 1 || kind == 3 || kind == 7 || kind == 8;
}
} // namespace

//==============================================================================
void ParamController::selectSlotQuietly (int index)
{
    auto& bank = *paramManager;
    if (! isValidSlotIndex (index))
        return;
    // Capturing before switching keeps the unsaved edits of the preset left behind in its slot.
    bank.captureCurrentValues();
    // Applied through applyPresetSlot, unlike selectSlotForced, which writes every value forced
    // together with its default.
    bank.applyPresetSlot (bank.presetSlots[static_cast<size_t> (index)]);
    // presetIndexChanged is raised only on a real index change; presetRecalled is raised on every
    // call, and neither variant refreshes the preset flags.
    if (index != bank.currentPresetIndex)
    {
        bank.currentPresetIndex = index;
        bank.presetIndexChanged = true;
    }
    bank.presetRecalled = true;
}

void ParamController::selectSlotForced (int index)
{
    auto& bank = *paramManager;
    if (! isValidSlotIndex (index))
        return;
    bank.captureCurrentValues();
    const auto& slot = bank.presetSlots[static_cast<size_t> (index)];
    for (int i = 0; i < getNumParameters(); ++i)
    {
        auto& p = bank.getParameter (i);
        // Parameters past the slot's numValues get 0 as value and as default.
        p.setValue (true, i < slot.numValues ? slot.valueAt (i) : 0.0);
        p.setDefault (i < slot.numValues ? slot.defaultAt (i) : 0.0);
    }
    bank.extraStrings = slot.extraStrings;
    if (index != bank.currentPresetIndex)
    {
        bank.currentPresetIndex = index;
        bank.presetIndexChanged = true;
    }
    bank.presetRecalled = true;
}

void ParamController::fillSlotFromCurrent (PresetSlot& slot, const juce::String* newName)
{
    auto& bank = *paramManager;
    const auto n = static_cast<size_t> (getNumParameters());
    bank.sizeSlot (slot);
    // numValues never shrinks, so values the slot holds past the current parameter count stay
    // counted.
    slot.numValues = std::max (slot.numValues, static_cast<int32_t> (n));

    for (size_t i = 0; i < n; ++i)
    {
        const auto v = bank.getParameter (static_cast<int> (i)).getValue();
        // changed is set only when a value differs, so refilling an identical slot leaves it
        // unmodified; every parameter is marked present regardless.
        if (slot.values[i] != v)
        {
            slot.values[i] = v;
            slot.changed = true;
        }
        slot.present[i] = true;
    }
    // Extra strings are copied wholesale without touching changed; only values and the name count
    // as changes.
    slot.extraStrings = bank.extraStrings;
    if (newName != nullptr && slot.name != *newName)
    {
        slot.name = *newName;
        slot.changed = true;
    }
}

//==============================================================================
bool ParamController::selectAdjacentPreset (int direction)
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;

    // The preset change is pushed first and popped again when no neighbour exists.
    undoRing.pushPresetChange (bank.currentPresetIndex);
    undoChanged = true;

    const auto count = static_cast<int> (bank.presetSlots.size());
    const auto step = direction < 0 ? -1 : 1;
    int found = -1;
    // Walks from the current index in the given direction, skipping user slots never stored; for
    // example, with 4 factory presets, stepping up from index 3 past an unstored slot 4 lands on 5
    // if slot 5 is stored, and gives up at either end of the bank.
    for (int i = bank.currentPresetIndex + step; i >= 0 && i < count; i += step)
    {
        if (i < bank.numFactoryPresets || bank.presetSlots[static_cast<size_t> (i)].stored)
        {
            found = i;
            break;
        }
    }

    if (found < 0)
    {
        undoRing.pop();
        return false;
    }

    selectSlotQuietly (found);
    refreshPresetFlags();
    return true;
}

void ParamController::switchABState (bool toB)
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;

    // The A/B state left behind is pushed for undo before anything changes.
    undoRing.pushABSwitch (bank.bActive);
    undoChanged = true;

    // The live values are captured before the other state replaces them.
    bank.captureCurrentValues();
    const auto& source = toB ? bank.slotB : bank.slotA;
    for (int i = 0; i < getNumParameters(); ++i)
    {
        auto& p = bank.getParameter (i);
        // Values are set with false as the first argument, unlike the forced writes in the preset
        // selections.
        p.setValue (false, i < source.numValues ? source.valueAt (i) : 0.0);
        p.setDefault (i < source.numValues ? source.defaultAt (i) : 0.0);
    }
    bank.extraStrings = source.extraStrings;
    bank.bActive = toB;
    // The modified flag is recomputed for the state now heard.
    presetModified = bank.isCurrentPresetModified();
}

void ParamController::copyABState (bool aToB)
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;
    auto& target = aToB ? bank.slotB : bank.slotA;
    const auto& source = aToB ? bank.slotA : bank.slotB;

    // Kind 5 records a copy from A to B and 6 from B to A; when A and B are unlinked, the target's
    // former values and strings are kept in the entry so the copy can be undone.
    auto e = blankEntry (aToB ? 5 : 6, juce::Time::getMillisecondCounter());
    e.linked = bank.abLinked;
    if (! bank.abLinked)
    {
        e.values.assign (static_cast<size_t> (undoRing.parameterCount), 0.0);
        for (int i = 0; i < undoRing.parameterCount; ++i)
            e.values[static_cast<size_t> (i)] = i < target.numValues ? target.valueAt (i) : 0.0;
        e.strings = target.extraStrings;
    }
    recordUndo (e);

    bank.captureCurrentValues();
    // Slot assignment copies everything except numValues and partial, so the target keeps its own
    // numValues.
    target = source;

    // Only when the overwritten state is the one being heard are the parameters updated, forced,
    // with defaults and extra strings.
    const bool targetActive = aToB ? bank.bActive : ! bank.bActive;
    if (targetActive)
    {
        for (int i = 0; i < getNumParameters(); ++i)
        {
            auto& p = bank.getParameter (i);
            p.setValue (true, i < target.numValues ? target.valueAt (i) : 0.0);
            p.setDefault (i < target.numValues ? target.defaultAt (i) : 0.0);
        }
        bank.extraStrings = target.extraStrings;
    }

    // After a copy A and B hold the same data, and they count as unlinked from then on.
    bank.abLinked = false;
    abEqual = true;
}

//==============================================================================
bool ParamController::storeAsNewUserPreset (const juce::String& name)
{
    // The free slot is looked up under the file lock alone, before the controller lock is taken.
    int freeSlot = -1;
    {
        const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
        freeSlot = paramManager->findFreePresetSlot (productConfigFileName);
    }
    // No free user slot: nothing is stored and false is returned.
    if (! isValidSlotIndex (freeSlot))
        return false;

    const juce::ScopedLock sl (lock);
    const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
    auto& bank = *paramManager;

    fillSlotFromCurrent (bank.presetSlots[static_cast<size_t> (freeSlot)], &name);

    // The unsaved changes of the preset left behind now live only in the new slot.
    if (bank.currentPresetIndex < bank.numFactoryPresets)
        bank.revertPresetFromStored();
    else
        bank.revertPresetFromFile (productConfigFileName);

    // Forced selection puts the new slot's values and defaults on every parameter before it is
    // saved under its number.
    selectSlotForced (freeSlot);
    bank.savePresetToFile (productConfigFileName);
    // stored and presetNamesChanged are set here whatever savePresetToFile returned.
    bank.presetSlots[static_cast<size_t> (freeSlot)].stored = true;
    bank.presetNamesChanged = true;
    refreshPresetFlags();
    return true;
}

void ParamController::overwriteDefaultPreset()
{
    const juce::ScopedLock sl (lock);
    const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
    auto& bank = *paramManager;
    if (bank.presetSlots.empty())
        return;

    // Slot 0 takes the live values under its existing name, then is saved to the file like a user
    // preset.
    fillSlotFromCurrent (bank.presetSlots[0], nullptr);
    selectSlotForced (0);
    bank.savePresetToFile (productConfigFileName);
    bank.presetSlots[0].stored = true;
    refreshPresetFlags();
}

void ParamController::revertDefaultPreset()
{
    const juce::ScopedLock sl (lock);
    auto& bank = *paramManager;

    // The values before the revert are recorded for undo, before the file lock is taken.
    recordCurrentValuesForUndo();

    const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
    if (bank.presetSlots.empty())
        return;
    selectSlotForced (0);
    // The file entry of slot 0 is marked deleted, then the slot is restored from its stored copy.
    bank.deletePresetInFile (productConfigFileName, 0);
    bank.revertPresetFromStored();
    refreshPresetFlags();
}

void ParamController::deleteCurrentUserPreset()
{
    const juce::ScopedLock sl (lock);
    const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
    auto& bank = *paramManager;

    const auto deleted = bank.currentPresetIndex;
    // Factory slots are never deleted.
    if (deleted < bank.numFactoryPresets)
        return;

    bank.deletePresetInFile (productConfigFileName, deleted);
    revertPreset();

    // Undo history is purged of the deleted preset; the fallback is the most recent other preset
    // that history names, else slot 0.
    const auto fallback = undoRing.purgePreset (deleted);
    undoChanged = true;
    // The flags stay as they were: the next tick shows the selected preset anyway.
    selectSlotQuietly (fallback >= 0 ? fallback : 0);
}

//==============================================================================
int32_t UndoRing::purgePreset (int32_t deletedIndex)
{
    // Redo entries are dropped first, since end moves back to the cursor.
    end = cursor;
    int32_t fallback = -1;

    if (cursor != oldest)
    {
        int32_t context = deletedIndex;
        // Walking back from the newest entry, context is the preset each entry belongs to: it
        // starts at the deleted preset and becomes the index of each kind 2 entry passed. Entries
        // of the deleted preset's stretches are marked 0, and the first kind 2 entry naming
        // another preset becomes the fallback.
        for (auto p = cursor; p != oldest;)
        {
            p = previousPosition (p);
            auto& e = entries[static_cast<size_t> (p)];
            if (isPurgedWithContext (e.kind))
            {
                if (context == deletedIndex)
                    e.kind = 0;
            }
            else if (e.kind == 2)
            {
                context = e.presetIndex;
                if (fallback == -1 && e.presetIndex != deletedIndex)
                    fallback = e.presetIndex;
                if (e.presetIndex == deletedIndex)
                    e.kind = 0;
            }
        }

        context = deletedIndex;
        // Second pass: of consecutive kind 2 entries naming the same preset, counting the deleted
        // one as the newest, all but the oldest are marked 0.
        for (auto p = cursor; p != oldest;)
        {
            p = previousPosition (p);
            auto& e = entries[static_cast<size_t> (p)];
            if (e.kind != 2)
                continue;
            if (e.presetIndex == context)
                e.kind = 0;
            else
                context = e.presetIndex;
        }
    }

    // Survivors are compacted in order into a fresh buffer from position 0; the remaining entries
    // are cleared with the current time.
    std::vector<UndoEntry> fresh (static_cast<size_t> (capacity));
    const auto now = nowMs();
    for (auto& e : fresh)
        e.clear (now);

    int32_t n = 0;
    for (auto p = oldest; p != end; p = nextPosition (p))
    {
        const auto& e = entries[static_cast<size_t> (p)];
        if (e.kind != 0)
            fresh[static_cast<size_t> (n++)] = e;
    }
    // A trailing kind 2 entry that names the fallback is dropped, since the fallback is about to
    // be selected. For example, history [change 2, edit, change 5, edit] with 5 deleted leaves
    // [change 2], fallback 2, and this step empties it.
    if (n > 0 && fresh[static_cast<size_t> (n - 1)].kind == 2 && fresh[static_cast<size_t> (n - 1)].presetIndex == fallback)
        fresh[static_cast<size_t> (--n)].clear (now);

    entries = std::move (fresh);
    oldest = 0;
    // After compaction nothing is left to redo: cursor and end both sit just after the last kept
    // entry.
    cursor = end = n;
    return fallback;
}
