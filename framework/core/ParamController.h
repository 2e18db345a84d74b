#pragma once

#include "framework/core/PresetBank.h"
#include "framework/core/UndoRing.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class GlobalParamList;

// The single gate through which everything except the audio thread changes the parameters,
// presets, A/B state and undo history. Owns the preset bank and the undo ring; the editor shell
// polls the flags below on every frame tick.
//
// Every operation that touches the bank, the ring or the flags holds `lock` (recursive, so one
// operation may call another). Lock order: `lock`, then the settings store's file lock.
class ParamController
{
public:
    // productName gives the product configuration file "<productName>.conf" in the maker folder.
    ParamController (std::unique_ptr<ParamManager> manager, const juce::String& productName,
                     hvn::MillisecondClock clock = hvn::systemMillisecondClock());
    ~ParamController();

    std::unique_ptr<ParamManager> paramManager;
    juce::CriticalSection lock;
    juce::String productConfigFileName;
    juce::String productConfigFilePath;
    // Only the editor's frame tick reads and writes it.
    int32_t seenSettingsChangeCounter = 0;
    // Written under `lock`, read by the frame tick without it.
    std::atomic<bool> abEqual { false };
    std::atomic<bool> presetModified { false };
    std::vector<bool> gestureActive;
    std::atomic<bool> undoChanged { false };
    double lastSampleRate = 0.0;
    GlobalParamList* globalParams = nullptr;
    UndoRing undoRing;
    bool hostOrderActive = false;
    std::vector<int> hostToOwn;
    std::vector<int> ownToHost;
    std::map<int, float> hostScale;

    // --- editor gestures: begin, value changes through the processor, end with the same index ---
    void beginParameterGesture (int index);
    void endParameterGesture (int index);

    // Undo recording for a value change that the editor makes outside a gesture: changes within
    // 49 ms of the newest step merge into it, repeated changes of one parameter within 999 ms of
    // each other keep extending it. Does nothing during a gesture on the parameter, for a
    // noUndo parameter or when the value is unchanged. Takes `lock`.
    void recordEditorParameterUndo (int index, float newNormalisedValue);

    // --- presets (slot indices of presetSlots) ---
    void selectPreset (int index);
    void revertPreset();
    void saveCurrentPreset();
    void renamePreset (int index, const juce::String& name);
    // "N/A" for an unnamed slot, "" for an index outside the bank.
    juce::String getPresetName (int index);
    // The current slot's name as it is ("" stays "").
    juce::String getCurrentPresetName();
    bool presetNameExists (const juce::String& name);
    void setPresetStrings (const juce::String& key, const juce::String& value);

    // --- bank operations of the toolbar and the preset dialogs (PresetOperations.cpp) ---

    // Nearest factory or stored user slot in direction -1 or +1, without wrapping; records one
    // preset-change step. False (and no step) when there is none.
    bool selectAdjacentPreset (int direction);
    // Switches to B (toB) or A, capturing the live values into the state left behind.
    void switchABState (bool toB);
    // Copies A over B (aToB) or B over A; unlinks the states.
    void copyABState (bool aToB);
    // The current state into the first free user slot, which becomes current; the previous preset
    // gets its stored values back. False when every user slot is in use.
    bool storeAsNewUserPreset (const juce::String& name);
    void overwriteDefaultPreset();
    void revertDefaultPreset();
    void deleteCurrentUserPreset();

    // --- undo and redo: true when an entry was applied ---
    bool undo();
    bool redo();

    // The caller holds `lock` for these three.
    UndoEntry makeUndoCounterpart (const UndoEntry& entry);
    void applyUndoEntry (const UndoEntry& entry);
    juce::String describeUndoEntry (const UndoEntry& entry) const;

    // --- product settings in the product configuration file ---
    void reloadSettingsIfChanged();
    void setSetting (const juce::String& section, const juce::String& key, const juce::String& value);
    bool getSetting (const juce::String& section, const juce::String& key,
                     const juce::String& alternativeKey, juce::String& out);

    // --- helpers for the other bank operations; the caller holds `lock` ---

    // Pushes an entry and raises undoChanged.
    void recordUndo (const UndoEntry& entry);
    // Pushes the current values under the current preset's name, so a revert can be undone.
    void recordCurrentValuesForUndo();
    // abEqual and presetModified from the bank.
    void refreshPresetFlags();
    uint32_t nowMs() const { return undoRing.nowMs(); }
    void setClock (hvn::MillisecondClock clock);

    int getNumParameters() const noexcept { return paramManager->getNumParameters(); }

    ParamController (const ParamController&) = delete;
    ParamController& operator= (const ParamController&) = delete;

private:
    bool isValidParameterIndex (int index) const noexcept { return index >= 0 && index < getNumParameters(); }
    bool isValidSlotIndex (int index) const noexcept
    {
        return index >= 0 && index < static_cast<int> (paramManager->presetSlots.size());
    }
    PresetSlot* currentSlot() noexcept;
    const PresetSlot* currentSlot() const noexcept;
    // Name part of a preset-values or rename entry: slot 0 keeps its name until a preset was recalled.
    void restoreCurrentPresetName (const juce::String& name);
    void applyValuesAndStrings (const UndoEntry& entry);
    void writeIntoABSlot (PresetSlot& slot, const UndoEntry& entry);
    void captureABSlot (const PresetSlot& slot, UndoEntry& into) const;
    // The live values and extra strings into a slot; flags it changed when anything differs.
    void fillSlotFromCurrent (PresetSlot& slot, const juce::String* newName);
    // Makes a slot current with its values and defaults forced onto the parameters.
    void selectSlotForced (int index);
    // Makes a slot current the way selectPreset does, without an undo step.
    void selectSlotQuietly (int index);
};
