#include "framework/overlays/LocalDataPackage.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/Utf8.h"
#include "framework/overlays/PlatformServices.h"

#include <cstring>
#include <map>
#include <vector>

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

namespace
{

// Settings files have short names; a longer one only strains JUCE's recursive folder code.
constexpr size_t maxNameBytes = 1024;

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// The entry's name split at "/" and "\\", without empty parts (a folder entry ends in a separator).
juce::StringArray partsOf (const juce::String& name)
{
    auto parts = juce::StringArray::fromTokens (name.replaceCharacter ('\\', '/'), "/", {});
    parts.removeEmptyStrings (false);
    return parts;
}

} // namespace

juce::String unsafeEntryReason (const juce::ZipFile::ZipEntry& entry)
{
    if (entry.isSymbolicLink)
        return "symbolic link";

    // juce::ZipFile keeps the stored bytes as they are, and JUCE's string code reads past the end
    // of malformed UTF-8: the bytes are checked before anything else looks at the name.
    const auto* raw = entry.filename.toRawUTF8();
    const auto size = std::strlen (raw);
    if (size > maxNameBytes)
        return "name too long";
    if (! hvn::isWellFormedUtf8 (raw, size))
        return "name is not UTF-8";
    for (auto c : entry.filename)
        if (isControlCharacter (c))
            return "control character in name";

    const auto name = entry.filename.replaceCharacter ('\\', '/');
    if (name.startsWithChar ('/') || (name.length() >= 2 && name[1] == ':'))
        return "absolute name";

    for (const auto& part : partsOf (name))
    {
        // ".." climbs out; other names of dots hide from JUCE's folder listing, so nothing could
        // remove or copy them.
        if (part.containsOnly ("."))
            return "name of dots";
        // JUCE reads a path that starts with "~" as a home folder.
        if (part.startsWithChar ('~'))
            return "name starts with ~";
    }

    return {};
}

namespace
{

// Unpacks a package whose every entry has a safe name and whose stated sizes add up to a
// plausible size for settings. The stated sizes can lie: no entry writes more than it states,
// so the limit holds for what reaches the disk. Collects the permission bits that the package
// gives its files, by relative path.
bool unpackSafely (const juce::File& package, const juce::File& target, juce::int64 limit,
                   std::map<juce::String, int>& statedBits)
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
        if (entry->uncompressedSize < 0 || total > limit)
            return false;
    }

    std::vector<char> buffer (65536);

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& entry = *zip.getEntry (i);
        const auto parts = partsOf (entry.filename);
        if (parts.isEmpty())
            continue;

        const auto relative = parts.joinIntoString ("/");
        const auto place = target.getChildFile (relative);
        if (! place.isAChildOf (target))
            return false;

        if (entry.filename.endsWithChar ('/') || entry.filename.endsWithChar ('\\'))
        {
            if (! place.createDirectory())
                return false;
            continue;
        }

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        if (in == nullptr || (place.exists() && ! place.deleteFile()) || ! place.getParentDirectory().createDirectory())
            return false;

        juce::int64 written = 0;
        {
            juce::FileOutputStream out (place);
            if (out.failedToOpen())
                return false;

            // One byte past the stated size is enough to tell that the size lied.
            for (;;)
            {
                const auto wanted = (int) juce::jmin ((juce::int64) buffer.size(), entry.uncompressedSize + 1 - written);
                const auto got = wanted > 0 ? in->read (buffer.data(), wanted) : 0;
                if (got <= 0)
                    break;
                written += got;
                if (written > entry.uncompressedSize || ! out.write (buffer.data(), (size_t) got))
                    return false;
            }

            out.flush();
            if (out.getStatus().failed())
                return false;
        }

        if (written != entry.uncompressedSize)
            return false;

        // Unix tools keep a regular file's mode in the upper half; other tools leave it empty.
        // Whatever it says, the owner can still read and write the file, and nobody else can write.
        const auto mode = (int) (entry.externalFileAttributes >> 16);
        if ((mode & 0170000) == 0100000 && (mode & 0777) != 0)
            statedBits[relative] = (mode & 0755) | 0600;
    }

    return true;
}

// Gives every item below (and including) the folder the permission bits of the same item in
// the other folder, where that has one.
void copyPermissionBits (const juce::File& from, const juce::File& to)
{
    int bits = 0;
    if (hvnplatform::permissionBits (from, bits))
        hvnplatform::setPermissionBits (to, bits);

    for (const auto& item : to.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        if (hvnplatform::permissionBits (from.getChildFile (item.getRelativePathFrom (to)), bits))
            hvnplatform::setPermissionBits (item, bits);
}

} // namespace

ImportResult importPackage (const juce::File& package, const juce::File& folder, const juce::File& temporary,
                            const juce::File& backup, FolderCopy copyIn, juce::int64 unpackedLimit)
{
    if (copyIn == nullptr)
        copyIn = [] (const juce::File& from, const juce::File& to) { return from.copyDirectoryTo (to); };

    const auto refuse = [&temporary] (ImportResult result)
    {
        hvnplatform::removeTree (temporary);
        return result;
    };

    // Leftovers of an earlier attempt must not slip into the new data.
    hvnplatform::removeTree (temporary);
    if (! temporary.createDirectory())
        return refuse (ImportResult::unzipFailed);

    std::map<juce::String, int> statedBits;
    if (! unpackSafely (package, temporary, unpackedLimit, statedBits))
        return refuse (ImportResult::unzipFailed);

    if (! temporary.getChildFile ("global.conf").existsAsFile())
        return refuse (ImportResult::invalidPackage);

    if (folder.isDirectory())
    {
        if (! folder.copyDirectoryTo (backup))
            return refuse (ImportResult::backupFailed);
        copyPermissionBits (folder, backup);
    }

    // The previous data stays beside the folder until the new data is complete.
    const auto aside = folder.getSiblingFile (folder.getFileName() + ".replaced");
    aside.deleteRecursively();

    if (folder.exists() && ! folder.moveFileTo (aside))
        return refuse (ImportResult::copyFailed);

    if (! folder.createDirectory() || ! copyIn (temporary, folder))
    {
        folder.deleteRecursively();
        if (aside.exists())
            aside.moveFileTo (folder);
        return refuse (ImportResult::copyFailed);
    }

    // Copies get the default permissions: files keep what the user gave them, unless the
    // package says otherwise.
    copyPermissionBits (aside, folder);
    for (const auto& [relative, bits] : statedBits)
        hvnplatform::setPermissionBits (folder.getChildFile (relative), bits);

    aside.deleteRecursively();
    hvnplatform::removeTree (temporary);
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
