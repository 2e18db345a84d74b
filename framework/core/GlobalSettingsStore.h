#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

class ParamList;

// The product's own settings, (section, key) -> text, kept in the product configuration file
// beside the user presets. One in-memory document per process, shared by every instance, re-read
// when the file's modification time changes and written through on every change.
//
// The processor's ParamController owns the file name and path and forwards its setting
// operations here (reloadSettingsIfChanged, setSetting, getSetting, the snap section).
//
// Lock order: settingsDocumentLock, then settingsFileLock. Code that holds settingsFileLock (the
// preset writers) must not call a setting operation.
class GlobalSettingsStore
{
public:
    GlobalSettingsStore() = delete;

    // Both are juce::CriticalSection: recursive, and on Linux a pthread mutex with PRIO_INHERIT.
    // Guards the document.
    static juce::CriticalSection& settingsDocumentLock();
    // Held while the file is re-read or written from the document, and by the preset writers.
    static juce::CriticalSection& settingsFileLock();

    // Raised on every successful re-read and every write; editors poll it from other threads.
    static std::atomic<int32_t> settingsChangeCounter;
    // The file's modification time in ms at the last successful re-read; 0 when unreadable.
    static std::atomic<int64_t> settingsFileModifiedMs;

    // Section that records each parameter's snap points.
    static const char* const snapSection;

    // --- operations of the ParamController, given its productConfigFileName and
    // productConfigFilePath (the path is computed again on every re-read) ---

    // Re-reads the file unless a document exists and the file's time still matches.
    static void reloadSettingsIfChanged (const juce::String& productConfigFileName,
                                         juce::String& productConfigFilePath);

    // Stores a value and writes the file at once. An equal value writes nothing; a file that
    // does not parse is never overwritten.
    static void setSetting (const juce::String& productConfigFileName, juce::String& productConfigFilePath,
                            const juce::String& section, const juce::String& key, const juce::String& value);

    // Reads a value from the document (re-read only when there is none). False leaves out alone.
    static bool getSetting (const juce::String& productConfigFileName, juce::String& productConfigFilePath,
                            const juce::String& section, const juce::String& key,
                            const juce::String& alternativeKey, juce::String& out);

    // Product construction: makes sure the snap section holds an entry for every parameter with
    // snap points, writing the file only when an entry was added. Nothing reads them back.
    static void writeMissingSnapSettings (const juce::String& productConfigFileName,
                                          juce::String& productConfigFilePath, const ParamList& params);

    // --- lifetime and in-process coordination ---

    // The last processor drops the document; the next operation makes it again.
    static void releaseDocument();
    static bool hasDocument();

    // Called by in-process writers of the product file (presets) after they replaced it, so
    // that the next check re-reads even when the new time equals the old one (the file clock
    // ticks coarsely and a stale document would otherwise overwrite the new file).
    static void markFileChanged();
};
