#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The maker folder's local data as a zip package, and the folder's access check. Every
// operation takes its folders, so tests can aim it anywhere; the settings overlay passes the
// real ones.
namespace hvnlocal
{

// The maker folder and its two siblings: where a package is unpacked first, and where the
// previous data is kept after an import.
juce::File makerFolder();
juce::File temporaryFolder();
juce::File backupFolder();

// Packages larger than this when unpacked are not settings files.
constexpr juce::int64 maxUnpackedBytes = 256 * 1024 * 1024;

enum class ExportResult { ok, noLocalData, writeFailed };

// Every file below the folder, stored uncompressed under its relative path.
ExportResult exportFolder (const juce::File& folder, const juce::File& target);

enum class ImportResult
{
    ok,
    unzipFailed,      // an unsafe or damaged package, or unpacking failed
    invalidPackage,   // no "global.conf" at the package's root
    backupFailed,     // the previous data could not be kept; nothing was changed
    copyFailed        // copying in failed; the previous data is back in place
};

// Replaces the folder's content with the package's, keeping the previous content in backup.
// copyIn copies the unpacked folder into the emptied folder (juce::File::copyDirectoryTo unless
// given). Files keep the permission bits they had before, unless the package gives others. A
// package whose entries add up to more than unpackedLimit bytes is refused before unpacking.
using FolderCopy = std::function<bool (const juce::File& from, const juce::File& to)>;
ImportResult importPackage (const juce::File& package, const juce::File& folder, const juce::File& temporary,
                            const juce::File& backup, FolderCopy copyIn = {},
                            juce::int64 unpackedLimit = maxUnpackedBytes);

// Why an entry may not be unpacked, or empty when it may: links; names that are not UTF-8, hold
// control characters or are too long; absolute names; names with a part made of dots only
// (".." climbs out of the target) or starting with "~" (a home folder to JUCE). "\\" separates
// folders like "/".
juce::String unsafeEntryReason (const juce::ZipFile::ZipEntry& entry);

// Outcome of the folder check, for the caller's message boxes.
struct AccessReport
{
    bool writable = false;
    bool ownedByAnother = false;
    juce::String owner, user;
};

// Makes sure the current user can create a file in the folder: repairs owner write permission
// on what the user owns and probes with ".tmp". A folder of another owner is only reported.
AccessReport checkFolderAccess (const juce::File& folder);

} // namespace hvnlocal
