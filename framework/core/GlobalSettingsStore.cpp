/*
 * Holds one process-wide settings document in shared state that is made on first use, and mirrors
 * every change to the product configuration file. Reads are served from the in-memory document. A
 * change first re-reads the file if its modification time moved or markFileChanged was called,
 * then sets one attribute and rewrites the whole file. Operations take the document lock, and then
 * the file lock when they touch the file. Both locks are recursive, so reloadSettingsIfChanged can
 * be called with them held. settingsChangeCounter rises on each re-read and each write.
 */
#include "framework/core/GlobalSettingsStore.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/Parameter.h"
#include "framework/core/ParamList.h"

std::atomic<int32_t> GlobalSettingsStore::settingsChangeCounter { 0 };
std::atomic<int64_t> GlobalSettingsStore::settingsFileModifiedMs { 0 };
const char* const GlobalSettingsStore::snapSection = "snap";

namespace
{
// Made on first use so that they exist before any processor, whatever the order of static
// construction; the document goes with the process.
struct StoreState
{
    juce::CriticalSection documentLock;
    juce::CriticalSection fileLock;
    std::unique_ptr<juce::XmlElement> document;
    // Set by markFileChanged without a lock; it forces the next check to re-read.
    std::atomic<bool> fileChangedMark { false };
};

StoreState& state()
{
    static StoreState s;
    return s;
}

// Writes the document to the product file. Caller holds both locks.
void writeDocument (const juce::String& path)
{
    auto& s = state();
    // Without a document or a path nothing is written, yet the counter still rises.
    if (s.document != nullptr && path.isNotEmpty())
        hvn::writeConfigFile (*s.document, juce::File (path));
    ++GlobalSettingsStore::settingsChangeCounter;
}
} // namespace

juce::CriticalSection& GlobalSettingsStore::settingsDocumentLock()
{
    return state().documentLock;
}

juce::CriticalSection& GlobalSettingsStore::settingsFileLock()
{
    return state().fileLock;
}

void GlobalSettingsStore::reloadSettingsIfChanged (const juce::String& productConfigFileName,
                                                   juce::String& productConfigFilePath)
{
    auto& s = state();
    const juce::ScopedLock documentLock (s.documentLock);

    // The fast path needs a document, a known path, no mark, and a file whose millisecond time
    // equals the one recorded at the last re-read.
    if (s.document != nullptr && productConfigFilePath.isNotEmpty() && ! s.fileChangedMark.load())
    {
        const juce::File file (productConfigFilePath);
        // A file deleted since the last read fails existsAsFile and forces a re-read, which with
        // create gives an empty root.
        if (file.existsAsFile()
            && hvn::fileModificationTimeMs (productConfigFilePath) == settingsFileModifiedMs.load())
            return;
    }

    const juce::ScopedLock fileLock (s.fileLock);
    // Cleared before the read, because the document about to be read already covers the marked
    // change.
    s.fileChangedMark = false;
    // A file that does not parse leaves the document null. A root with another tag is kept but
    // reports false, so no time is recorded and the next check reads the file again.
    if (openSettingsDocument (productConfigFileName, productConfigFilePath, s.document, true))
    {
        // A new root that is not yet on disk records 0 here, and the missing file keeps forcing
        // re-reads until it is written.
        settingsFileModifiedMs = hvn::fileModificationTimeMs (productConfigFilePath);
        ++settingsChangeCounter;
    }
}

void GlobalSettingsStore::setSetting (const juce::String& productConfigFileName,
                                      juce::String& productConfigFilePath, const juce::String& section,
                                      const juce::String& key, const juce::String& value)
{
    auto& s = state();
    const juce::ScopedLock documentLock (s.documentLock);

    juce::String stored;
    // Only key is compared, not an alternative key; an equal value returns before any file access.
    if (s.document != nullptr && settingsGetAttribute (s.document.get(), section, key, {}, stored)
        && stored == value)
        return;

    // The file lock spans the re-read and the write: a preset saved in between would otherwise
    // be overwritten by a document read before it.
    const juce::ScopedLock fileLock (s.fileLock);
    reloadSettingsIfChanged (productConfigFileName, productConfigFilePath);

    // Null here means that the file did not parse, so nothing is written over it.
    if (s.document == nullptr)
        return;

    settingsSetAttribute (*s.document, section, key, value);
    writeDocument (productConfigFilePath);
}

bool GlobalSettingsStore::getSetting (const juce::String& productConfigFileName,
                                      juce::String& productConfigFilePath, const juce::String& section,
                                      const juce::String& key, const juce::String& alternativeKey,
                                      juce::String& out)
{
    auto& s = state();
    const juce::ScopedLock documentLock (s.documentLock);

    // Only a missing document triggers a read; a changed file is noticed only through
    // reloadSettingsIfChanged.
    if (s.document == nullptr)
    {
        reloadSettingsIfChanged (productConfigFileName, productConfigFilePath);
        if (s.document == nullptr)
            return false;
    }

    return settingsGetAttribute (s.document.get(), section, key, alternativeKey, out);
}

void GlobalSettingsStore::writeMissingSnapSettings (const juce::String& productConfigFileName,
                                                    juce::String& productConfigFilePath,
                                                    const ParamList& params)
{
    auto& s = state();
    const juce::ScopedLock documentLock (s.documentLock);
    // Both locks are held for the whole loop, so the reload and the single write see the same
    // document.
    const juce::ScopedLock fileLock (s.fileLock);

    reloadSettingsIfChanged (productConfigFileName, productConfigFilePath);
    if (s.document == nullptr)
        return;

    bool added = false;
    for (int i = 0; i < params.getNumParameters(); ++i)
    {
        const auto& parameter = params.getParameter (i);
        if (parameter.getSnapPoints().isEmpty())
            continue;

        juce::String existing;
        // An entry under either the id or the alternative id counts as present and is left as it
        // is, even when it differs from the parameter's snap points.
        if (! settingsGetAttribute (s.document.get(), snapSection, parameter.getId(),
                                    parameter.getAlternativeId(), existing))
        {
            // New entries are written under the primary id.
            settingsSetAttribute (*s.document, snapSection, parameter.getId(), parameter.getSnapPointsText());
            added = true;
        }
    }

    if (added)
        writeDocument (productConfigFilePath);
}

void GlobalSettingsStore::releaseDocument()
{
    auto& s = state();
    const juce::ScopedLock documentLock (s.documentLock);
    // The next operation finds no document and reads the file again.
    s.document.reset();
}

bool GlobalSettingsStore::hasDocument()
{
    auto& s = state();
    const juce::ScopedLock documentLock (s.documentLock);
    return s.document != nullptr;
}

void GlobalSettingsStore::markFileChanged()
{
    // Needs no lock, so a preset writer holding the file lock can call it.
    state().fileChangedMark = true;
}
