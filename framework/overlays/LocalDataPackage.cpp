#include "framework/overlays/LocalDataPackage.h"

#include "framework/core/ConfigFiles.h"
#include "framework/overlays/PlatformServices.h"

namespace hvnlocal
{

juce::File makerFolder()
{
    return juce::File (makeSettingsFilePath ({}));
}

juce::File temporaryFolder()
{
    return juce::File (makeSettingsFilePath ({}) + ".temp");
}

juce::File backupFolder()
{
    return juce::File (makeSettingsFilePath ({}) + ".old");
}

ExportResult exportFolder (const juce::File& folder, const juce::File& target)
{
    if (! folder.getChildFile ("global.conf").existsAsFile())
        return ExportResult::noLocalData;

    juce::ZipFile::Builder builder;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
        builder.addFile (file, 0, file.getRelativePathFrom (folder));

    if (target.exists() && ! target.deleteFile())
        return ExportResult::writeFailed;

    juce::FileOutputStream out (target, 16384);
    // The builder reports success into a stream that never opened, so both are checked here.
    if (out.failedToOpen())
        return ExportResult::writeFailed;

    const bool written = builder.writeToStream (out, nullptr);
    out.flush();

    if (! written || out.getStatus().failed())
    {
        target.deleteFile();
        return ExportResult::writeFailed;
    }

    return ExportResult::ok;
}

juce::String unsafeEntryReason (const juce::ZipFile::ZipEntry& entry)
{
    if (entry.isSymbolicLink)
        return "symbolic link";

    const auto name = entry.filename.replaceCharacter ('\\', '/');

    if (name.startsWithChar ('/') || (name.length() >= 2 && name[1] == ':'))
        return "absolute name";

    for (const auto& part : juce::StringArray::fromTokens (name, "/", {}))
        if (part == "..")
            return "name leaves the folder";

    return {};
}

namespace
{

// Unpacks only a package whose every entry stays inside the target and whose total size is
// plausible for settings.
bool unpackSafely (const juce::File& package, const juce::File& target)
{
    auto stream = package.createInputStream();
    if (stream == nullptr)
        return true;   // reads as a package without entries: refused as invalid afterwards

    juce::ZipFile zip (stream.release(), true);
    juce::int64 total = 0;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || unsafeEntryReason (*entry).isNotEmpty())
            return false;

        total += entry->uncompressedSize;
        if (entry->uncompressedSize < 0 || total > maxUnpackedBytes)
            return false;
    }

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        if (zip.uncompressEntry (i, target, true).failed())
            return false;

        // Sizes in the directory can lie: what arrived on disk counts.
        const auto* entry = zip.getEntry (i);
        const auto written = target.getChildFile (entry->filename).getSize();
        if (written != entry->uncompressedSize)
            return false;
    }

    return true;
}

} // namespace

ImportResult importPackage (const juce::File& package, const juce::File& folder, const juce::File& temporary,
                            const juce::File& backup, FolderCopy copyIn)
{
    if (copyIn == nullptr)
        copyIn = [] (const juce::File& from, const juce::File& to) { return from.copyDirectoryTo (to); };

    // Leftovers of an earlier attempt must not slip into the new data.
    temporary.deleteRecursively();
    if (! temporary.createDirectory())
        return ImportResult::unzipFailed;

    if (! unpackSafely (package, temporary))
    {
        temporary.deleteRecursively();
        return ImportResult::unzipFailed;
    }

    if (! temporary.getChildFile ("global.conf").existsAsFile())
    {
        temporary.deleteRecursively();
        return ImportResult::invalidPackage;
    }

    if (folder.isDirectory() && ! folder.copyDirectoryTo (backup))
    {
        temporary.deleteRecursively();
        return ImportResult::backupFailed;
    }

    // The previous data stays beside the folder until the new data is complete.
    const auto aside = folder.getSiblingFile (folder.getFileName() + ".replaced");
    aside.deleteRecursively();

    if (folder.exists() && ! folder.moveFileTo (aside))
    {
        temporary.deleteRecursively();
        return ImportResult::copyFailed;
    }

    if (! folder.createDirectory() || ! copyIn (temporary, folder))
    {
        folder.deleteRecursively();
        if (aside.exists())
            aside.moveFileTo (folder);
        temporary.deleteRecursively();
        return ImportResult::copyFailed;
    }

    aside.deleteRecursively();
    temporary.deleteRecursively();
    return ImportResult::ok;
}

AccessReport checkFolderAccess (const juce::File& folder)
{
    AccessReport report;
    const auto probe = folder.getChildFile (".tmp");

    const auto tryProbe = [&]
    {
        if (folder.exists() && ! hvnplatform::hasWriteAccess (folder))
            hvnplatform::addOwnerWrite (folder);

        if (probe.create().wasOk())
        {
            probe.deleteFile();
            return true;
        }
        return false;
    };

    if (tryProbe())
    {
        report.writable = true;
        return report;
    }

    juce::String owner;
    if (hvnplatform::ownerName (folder, owner))
    {
        report.owner = owner;
        report.user = hvnplatform::currentUserName();
        report.ownedByAnother = owner != report.user;
    }

    report.writable = tryProbe();
    return report;
}

} // namespace hvnlocal
