#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace hvn
{
// Millisecond counter used to stamp undo entries; tests replace it to drive the merge windows.
using MillisecondClock = std::function<uint32_t()>;

MillisecondClock systemMillisecondClock();
} // namespace hvn

// One undo step. Which fields matter depends on the kind:
// 1 one parameter, 2 preset selection, 3 preset values, 4 A/B switch, 5 copy A>B, 6 copy B>A,
// 7 preset rename, 8 several parameters, 9 extra strings; 0 is an empty slot.
struct UndoEntry
{
    juce::String name;
    int32_t parameterIndex = 0;
    float normalisedValue = 0.0f;
    std::vector<double> values;
    int32_t presetIndex = 0;
    bool isB = false;
    bool linked = false;
    std::map<int32_t, float> parameterValues;
    std::map<juce::String, juce::String> strings;
    int32_t kind = 0;
    uint32_t timeMs = 0;

    // Back to the empty entry, stamped with the given time.
    void clear (uint32_t nowMs);
};

// Fixed ring of undo steps. Entries from oldest up to cursor are undo steps, from cursor up to
// end redo steps. A full ring moves oldest on, so it keeps at most capacity - 1 steps.
// No locking here: the controller's lock guards every call.
class UndoRing
{
public:
    explicit UndoRing (int32_t count = 256, int32_t numParameters = 0,
                       hvn::MillisecondClock clockToUse = hvn::systemMillisecondClock());

    std::vector<UndoEntry> entries;
    int32_t capacity = 0;
    int32_t parameterCount = 0;
    int32_t end = 0;
    int32_t cursor = 0;
    int32_t oldest = 0;

    hvn::MillisecondClock clock;

    uint32_t nowMs() const { return clock(); }

    void push (const UndoEntry& entry);
    void pop();

    void pushParameterChange (int32_t index, float normalised);
    void pushPresetChange (int32_t presetIndex);
    void pushPresetValues (const juce::String& name, const std::vector<double>& values,
                           const std::map<juce::String, juce::String>& strings);
    void pushABSwitch (bool isB);

    // Removes every step that leads back into the deleted preset, drops the redo side and packs
    // the ring from position 0. Returns the preset to fall back on, or -1.
    int32_t purgePreset (int32_t deletedIndex);

    bool isEmpty() const noexcept { return cursor == oldest; }
    bool canRedo() const noexcept { return cursor != end; }

    // Number of undo steps (oldest up to cursor) and of redo steps (cursor up to end).
    int32_t undoCount() const noexcept;
    int32_t redoCount() const noexcept;

    int32_t previousPosition (int32_t position) const noexcept { return position == 0 ? capacity - 1 : position - 1; }
    int32_t nextPosition (int32_t position) const noexcept { return position + 1 >= capacity ? 0 : position + 1; }

    // The newest undoable entry (the slot before cursor), or nullptr when there is no undo step.
    UndoEntry* newestUndoable() noexcept;
    const UndoEntry* newestUndoable() const noexcept;

    // The entry the next redo applies, or nullptr when there is no redo step.
    const UndoEntry* nextRedo() const noexcept;

    // The history as it travels in the plug-in state: an element "undo" with one "ui" per entry.
    std::unique_ptr<juce::XmlElement> createXml() const;

    // Appends the entries of a stored "undo" element to the ring (see createXml).
    void readFromXml (const juce::XmlElement& undoElement);

    static UndoEntry entryFromXml (const juce::XmlElement& ui, int32_t parameterCount, uint32_t nowMs);
    static void entryToXml (const UndoEntry& entry, juce::XmlElement& ui, int32_t parameterCount);
};
