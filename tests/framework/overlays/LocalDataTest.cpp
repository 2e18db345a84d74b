/*
 * Exercises the local-data functions and the SettingsOverlay that calls them, with a fresh test
 * home for each test and a RecordingPlatform whose alerts, questions, answers and launched
 * commands the tests read and script. Constructing an overlay runs the folder check, so most tests
 * build one and then read what the platform recorded. Packages come from the export under test,
 * from juce::ZipFile::Builder entry by entry, from packageBytes byte by byte, or from other tools.
 * Import tests compare whole snapshots of the folder and check that the temporary and backup
 * folders are as expected, so any stray write fails them.
 */
#include "OverlayTestSupport.h"
#include "PackageBytes.h"
#include "SettingsTestSupport.h"

#include "framework/overlays/LocalDataPackage.h"
#include "framework/overlays/SettingsOverlay.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Snapshot = std::map<juce::String, juce::MemoryBlock>;

// Every file below the folder with its bytes.
Snapshot snapshot (const juce::File& folder)
{
    // Keys are paths relative to the folder. Hidden files are included because no ignore flag is
    // passed, but folders themselves are not listed, so an empty folder leaves no trace and has to
    // be checked separately.
    Snapshot result;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
    {
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        result[f.getRelativePathFrom (folder)] = data;
    }
    return result;
}

mode_t modeOf (const juce::File& f)
{
    // Masks off the file type, leaving the permission bits together with setuid, setgid and
    // sticky; a failed stat leaves the zeroed struct, so a missing file reads as 0.
    struct stat info {};
    stat (f.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}

void setMode (const juce::File& f, mode_t mode)
{
    // On failure the ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ (chmod (f.getFullPathName().toRawUTF8(), mode), 0) << f.getFullPathName();
}

// A package that another tool made (see packages/make-packages.sh).
juce::File packageOfAnotherTool (const char* name)
{
    return juce::File (QUILLO_TEST_PACKAGES_DIR).getChildFile (name);
}

class LocalDataTest : public ::testing::Test
{
protected:
    // Each test starts from an empty test home. The folder the product uses must resolve to the
    // place the test support expects, or every later check would read the wrong folder. Packages
    // are written to work, outside the folder being replaced.
    void SetUp() override
    {
        hvntest::clearTestHome();
        folder = hvnlocal::makerFolder();
        ASSERT_EQ (folder, hvntest::makerFolder());
        work = hvntest::testHome().getChildFile ("work");
        work.createDirectory();
    }

    void fillMakerFolder()
    {
        // Four files: two at the top, a preset two folders down (create makes the parents before
        // the text is written) and a hidden file, which the export must not skip.
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("global.conf").replaceWithText ("<global/>"));
        ASSERT_TRUE (folder.getChildFile ("HVN Quillo.conf").replaceWithText ("<product a=\"1\"/>"));
        ASSERT_TRUE (folder.getChildFile ("presets/user/one.xml").create().wasOk());
        ASSERT_TRUE (folder.getChildFile ("presets/user/one.xml").replaceWithText ("preset one"));
        ASSERT_TRUE (folder.getChildFile (".hidden").replaceWithText ("h"));
    }

    // A package built entry by entry; method 0 when level is 0.
    juce::File makePackage (const juce::String& name, const std::vector<std::pair<juce::String, juce::String>>& entries,
                            int level = 0)
    {
        // Level 0 gives stored entries like the export's own; a level such as 9 gives deflated
        // ones.
        juce::ZipFile::Builder builder;
        for (const auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), level, path,
                              juce::Time::getCurrentTime());
        const auto file = work.getChildFile (name);
        // FileOutputStream writes from the end of an existing file, so the old file is deleted
        // first to keep the package from being appended to an earlier one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        return file;
    }

    juce::File rawPackage (const juce::String& name, const std::vector<hvntest::RawEntry>& entries)
    {
        const auto file = work.getChildFile (name);
        // Used for packages the Builder cannot produce, such as backslash names, folder entries,
        // and stated sizes and modes, as the tests below use it.
        const auto bytes = hvntest::packageBytes (entries);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::File folder, work;
    RecordingPlatform platform;
};
} // namespace

//==============================================================================
TEST_F (LocalDataTest, FolderCheckWritableOrMissing)
{
    // Missing folder under a writable parent: the probe creates it.
    auto report = hvnlocal::checkFolderAccess (folder);
    EXPECT_TRUE (report.writable);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_FALSE (folder.getChildFile (".tmp").exists());

    // A leftover probe is removed.
    ASSERT_TRUE (folder.getChildFile (".tmp").create().wasOk());
    // A .tmp already present is treated as a leftover probe: the check still reports the folder
    // writable and removes the file.
    report = hvnlocal::checkFolderAccess (folder);
    EXPECT_TRUE (report.writable);
    EXPECT_FALSE (report.ownedByAnother);
    EXPECT_FALSE (folder.getChildFile (".tmp").exists());

    // Through the overlay: no message, nothing started.
    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);
    EXPECT_TRUE (platform.alerts.empty());
    EXPECT_TRUE (platform.launched.empty());
}

TEST_F (LocalDataTest, FolderCheckRepairsOwnerWriteOnly)
{
    fillMakerFolder();
    const auto conf = folder.getChildFile ("global.conf");
    // Both are read-only, so the repair must add owner write to the folder as well as to the file
    // inside it.
    ASSERT_EQ (chmod (conf.getFullPathName().toRawUTF8(), 0444), 0);
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);

    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);

    // 0555 becomes 0755 and 0444 becomes 0644: only the owner's write bit is added, and the loop
    // checks that no entry gains group or other write.
    EXPECT_EQ (modeOf (folder), (mode_t) 0755);
    EXPECT_EQ (modeOf (conf), (mode_t) 0644);
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        EXPECT_EQ (modeOf (f) & 0022, 0u) << f.getFullPathName();
    EXPECT_FALSE (folder.getChildFile (".tmp").exists());
    EXPECT_TRUE (platform.alerts.empty());
    EXPECT_TRUE (platform.launched.empty());
}

TEST_F (LocalDataTest, FolderThatCannotBeWrittenIsReportedAndShown)
{
    // A file where the folder's parent should be: nobody can create the folder.
    const auto parent = folder.getParentDirectory();
    // The parent is removed first so that a plain file can take its name.
    parent.deleteRecursively();
    ASSERT_TRUE (parent.replaceWithText ("not a folder"));

    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);

    ASSERT_EQ (platform.alerts.size(), 1u);
    EXPECT_EQ (platform.alerts[0].icon, hvnplatform::AlertIcon::warning);
    EXPECT_EQ (platform.alerts[0].title, "HVN Quillo");
    EXPECT_EQ (platform.alerts[0].message, "Can't get write access to config directory: " + folder.getFullPathName()
                                               + "\nPlease verify the access rights for your computer user.");
    EXPECT_EQ (platform.alerts[0].button, "OK");
    // The folder is shown by starting the file browser with the path as one argument.
    ASSERT_EQ (platform.launched.size(), 1u);
    // The path is a single list element rather than part of a command line, so spaces in it need
    // no quoting.
    EXPECT_EQ (platform.launched[0], juce::StringArray ("xdg-open", folder.getFullPathName()));
    // Left in place, the plain file would keep the folder from being created later in this test
    // home.
    parent.deleteFile();
}

TEST_F (LocalDataTest, OwnerNameOfAnotherUsersFolder)
{
    // Changing a folder's owner needs root, so the test is skipped otherwise.
    if (getuid() != 0)
        GTEST_SKIP() << "needs to hand a folder to another user";

    ASSERT_TRUE (folder.createDirectory());
    // Hands the folder to another numeric account, so its owner differs from the current user.
    ASSERT_EQ (chown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    juce::String owner;
    ASSERT_TRUE (hvnplatform::ownerName (folder, owner));
    EXPECT_NE (owner, hvnplatform::currentUserName());
    EXPECT_TRUE (owner.isNotEmpty());
    // A path that does not exist gives false.
    EXPECT_FALSE (hvnplatform::ownerName (folder.getChildFile ("missing"), owner));
}

//==============================================================================
TEST_F (LocalDataTest, ExportStoresEveryFileUnderItsRelativeName)
{
    fillMakerFolder();
    const auto target = work.getChildFile ("out.zip");
    ASSERT_EQ (hvnlocal::exportFolder (folder, target), hvnlocal::ExportResult::ok);

    juce::ZipFile zip (target);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        names.add (zip.getEntry (i)->filename);
        // Only files become entries; no entry is a folder ending in '/'.
        EXPECT_FALSE (zip.getEntry (i)->filename.endsWithChar ('/'));
    }
    // A case-sensitive sort puts the leading dot first and upper case before lower case, which
    // fixes the order compared below.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ ".hidden", "HVN Quillo.conf", "global.conf", "presets/user/one.xml" }));

    // Stored, not compressed, as another tool reads it.
    juce::ChildProcess unzip;
    // The format check runs only where an unzip command can be started; elsewhere only the names
    // are checked.
    if (unzip.start (juce::StringArray ("unzip", "-v", target.getFullPathName())))
    {
        const auto listing = unzip.readAllProcessOutput();
        // All four entries must show the Stored method in the verbose listing, and none may be
        // deflated.
        int stored = 0;
        for (const auto& line : juce::StringArray::fromLines (listing))
            if (line.contains (" Stored "))
                ++stored;
        EXPECT_EQ (stored, 4) << listing;
        EXPECT_FALSE (listing.contains ("Defl")) << listing;
        EXPECT_TRUE (listing.contains ("presets/user/one.xml")) << listing;
    }
}

TEST_F (LocalDataTest, ExportFailuresAreReported)
{
    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);
    // Clears whatever the construction recorded, so each check sees only its own alert.
    platform.alerts.clear();

    // No local data: nothing written.
    const auto target = work.getChildFile ("out.zip");
    // Nothing has been put in the folder yet, so the export refuses and no file is created.
    overlay.exportLocalDataTo (target);
    EXPECT_FALSE (target.exists());
    ASSERT_EQ (platform.alerts.size(), 1u);
    EXPECT_EQ (platform.alerts[0].title, "Can't find local data");
    EXPECT_EQ (platform.alerts[0].message, "Error: Invalid local data structure.");

    // A target below a plain file cannot be opened: no "complete".
    fillMakerFolder();
    const auto blocker = work.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    platform.alerts.clear();
    // The plain file named blocker cannot hold a folder, so the package cannot be opened below it.
    overlay.exportLocalDataTo (blocker.getChildFile ("out.zip"));
    ASSERT_EQ (platform.alerts.size(), 1u);
    EXPECT_EQ (platform.alerts[0].title, "Local data export failed");
    // exportFolder itself reports writeFailed for the same target.
    EXPECT_EQ (hvnlocal::exportFolder (folder, blocker.getChildFile ("out.zip")), hvnlocal::ExportResult::writeFailed);

    platform.alerts.clear();
    overlay.exportLocalDataTo (target);
    ASSERT_EQ (platform.alerts.size(), 1u);
    // With the data in place and a writable target, the overlay reports success with an Ok button
    // and ties the alert to itself.
    EXPECT_EQ (platform.alerts[0].title, "Local data export complete");
    EXPECT_EQ (platform.alerts[0].message, "The local data package has been exported.");
    EXPECT_EQ (platform.alerts[0].button, "Ok");
    EXPECT_EQ (platform.alerts[0].associated, &overlay);
}

TEST_F (LocalDataTest, ExportThenImportRestoresAndKeepsThePrevious)
{
    fillMakerFolder();
    const auto exported = snapshot (folder);
    const auto package = work.getChildFile ("out.zip");
    ASSERT_EQ (hvnlocal::exportFolder (folder, package), hvnlocal::ExportResult::ok);

    // Changed since the export, and a stale leftover in the unpacking folder.
    ASSERT_TRUE (folder.getChildFile ("global.conf").replaceWithText ("<global changed=\"1\"/>"));
    // later.conf is new since the export; the import must remove it, which shows that it replaces
    // the folder rather than merging into it.
    ASSERT_TRUE (folder.getChildFile ("later.conf").replaceWithText ("later"));
    // This is the state just before the import, which must turn up in the backup.
    const auto beforeImport = snapshot (folder);
    ASSERT_TRUE (hvnlocal::temporaryFolder().getChildFile ("stale.conf").create().wasOk());
    // Names of dots hide from JUCE's folder listing; an older import could leave them behind.
    ASSERT_TRUE (hvnlocal::temporaryFolder().getChildFile (".../stale.bin").create().wasOk());

    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);
    platform.alerts.clear();
    // The import must restore the exported files exactly, move the replaced state into the backup,
    // and remove the temporary folder along with its leftovers.
    overlay.importLocalDataFrom (package);

    EXPECT_EQ (snapshot (folder), exported);
    EXPECT_EQ (snapshot (hvnlocal::backupFolder()), beforeImport);
    EXPECT_FALSE (hvnlocal::temporaryFolder().exists());
    ASSERT_EQ (platform.alerts.size(), 1u);
    EXPECT_EQ (platform.alerts[0].title, "Local data import complete");
    EXPECT_EQ (platform.alerts[0].message, "The local data package has been imported. Note that the previous local data "
                                           "can be recovered by clicking the \"revert\" button.");

    // A deflated package from elsewhere is accepted too.
    const auto deflated = makePackage ("deflated.zip", { { "global.conf", "<deflated/>" } }, 9);
    EXPECT_EQ (hvnlocal::importPackage (deflated, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder()),
               hvnlocal::ImportResult::ok);
    EXPECT_EQ (folder.getChildFile ("global.conf").loadFileAsString(), "<deflated/>");
}

TEST_F (LocalDataTest, HostilePackagesLeaveTheFolderAlone)
{
    fillMakerFolder();
    const auto before = snapshot (folder);

    const auto valid = work.getChildFile ("valid.zip");
    ASSERT_EQ (hvnlocal::exportFolder (folder, valid), hvnlocal::ExportResult::ok);

    // A symbolic link stored as such.
    const auto linkSource = work.getChildFile ("linkdir");
    linkSource.createDirectory();
    ASSERT_TRUE (linkSource.getChildFile ("global.conf").replaceWithText ("<global/>"));
    const auto link = linkSource.getChildFile ("escape");
    // The link points outside the test home, so following the entry would write outside the
    // folder.
    ASSERT_TRUE (juce::File ("/etc").createSymbolicLink (link, true));
    juce::ZipFile::Builder linkBuilder;
    linkBuilder.addFile (linkSource.getChildFile ("global.conf"), 0, "global.conf");
    linkBuilder.addFile (link, 0, "escape");
    const auto linkPackage = work.getChildFile ("link.zip");
    {
        juce::FileOutputStream out (linkPackage);
        ASSERT_TRUE (linkBuilder.writeToStream (out, nullptr));
    }

    // A directory claiming an implausible size.
    const auto bomb = makePackage ("bomb.zip", { { "global.conf", "<global/>" }, { "big.bin", "0123456789" } });
    {
        juce::MemoryBlock data;
        bomb.loadFileAsData (data);
        auto* bytes = static_cast<uint8_t*> (data.getData());
        int patched = 0;
        // Finds the central directory header (signature PK 1 2) whose name, at offset 46, is
        // big.bin, and writes 300 MB little-endian into its uncompressed-size field at offset 24;
        // exactly one header must match.
        for (size_t i = 0; i + 46 < data.getSize(); ++i)
            if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2
                && juce::String::fromUTF8 ((const char*) bytes + i + 46, 7) == "big.bin")
            {
                const uint32_t huge = 300u * 1024u * 1024u;
                for (int k = 0; k < 4; ++k)
                    bytes[i + 24 + (size_t) k] = (uint8_t) (huge >> (8 * k));
                ++patched;
            }
        ASSERT_EQ (patched, 1);
        ASSERT_TRUE (bomb.replaceWithData (data.getData(), data.getSize()));
    }

    const auto truncated = work.getChildFile ("truncated.zip");
    {
        juce::MemoryBlock data;
        valid.loadFileAsData (data);
        // Keeping half the bytes cuts off the central directory, which a zip file keeps at its
        // end.
        ASSERT_TRUE (truncated.replaceWithData (data.getData(), data.getSize() / 2));
    }

    const auto notZip = work.getChildFile ("notzip.zip");
    ASSERT_TRUE (notZip.replaceWithText ("just text"));

    // Beside a valid "global.conf", one entry whose name alone is the fault.
    const auto withName = [this] (const char* file, const std::string& name)
    {
        return rawPackage (file, { { "global.conf", "<g/>" }, { name, "x" } });
    };

    using IR = hvnlocal::ImportResult;
    // unzipFailed covers entries refused for their name, type or size; invalidPackage covers files
    // that are not a readable package or that lack a plain global.conf at the root. The alert
    // title follows the same split.
    const struct { const char* what; juce::File package; IR result; } cases[] = {
        { "parent entry", makePackage ("up.zip", { { "global.conf", "<g/>" }, { "../outside.conf", "x" } }), IR::unzipFailed },
        { "deep parent entry", makePackage ("deep.zip", { { "global.conf", "<g/>" }, { "a/../../outside.conf", "x" } }), IR::unzipFailed },
        { "absolute entry", makePackage ("abs.zip", { { "global.conf", "<g/>" }, { "/tmp/outside.conf", "x" } }), IR::unzipFailed },
        { "lead byte before a slash", withName ("f3.zip", "\xf3/a"), IR::unzipFailed },
        { "lead byte at the end", withName ("f3end.zip", "a/\xf3"), IR::unzipFailed },
        { "control character", withName ("control.zip", "a\x1b.conf"), IR::unzipFailed },
        { "name of dots", withName ("dots.zip", ".../x"), IR::unzipFailed },
        // Copying in would read "~" as the home folder.
        { "home folder", withName ("home.zip", "presets/~/outside.conf"), IR::unzipFailed },
        { "symbolic link", linkPackage, IR::unzipFailed },
        { "bomb", bomb, IR::unzipFailed },
        { "no global.conf at the root", makePackage ("nested.zip", { { "Halvorn/global.conf", "<g/>" } }), IR::invalidPackage },
        { "global.conf is a folder", makePackage ("dir.zip", { { "global.conf/x", "<g/>" } }), IR::invalidPackage },
        { "truncated", truncated, IR::invalidPackage },
        { "not a zip", notZip, IR::invalidPackage },
        { "missing file", work.getChildFile ("missing.zip"), IR::invalidPackage },
    };

    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        platform.alerts.clear();
        // Both the function and the overlay run on each package; afterwards the folder must be
        // unchanged and nothing may appear at any of the outside places the names point to.
        EXPECT_EQ (hvnlocal::importPackage (c.package, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder()),
                   c.result);
        overlay.importLocalDataFrom (c.package);
        ASSERT_EQ (platform.alerts.size(), 1u);
        EXPECT_EQ (platform.alerts[0].title, c.result == IR::unzipFailed ? "Opening file failed" : "Invalid local data package");
        EXPECT_EQ (snapshot (folder), before);
        EXPECT_FALSE (hvnlocal::temporaryFolder().exists());
        // There is no backup either, because the package is refused before anything is moved.
        EXPECT_FALSE (hvnlocal::backupFolder().exists());
        EXPECT_FALSE (folder.getSiblingFile ("outside.conf").exists());
        EXPECT_FALSE (juce::File ("/tmp/outside.conf").exists());
        EXPECT_FALSE (hvntest::testHome().getChildFile ("outside.conf").exists());
    }
}

TEST_F (LocalDataTest, UnderstatedSizesWriteNoMoreThanTheyState)
{
    fillMakerFolder();
    // 8 MB of zeros that the package says are 10 bytes, deflated to a few kilobytes.
    const auto bomb = rawPackage ("understated.zip", { { "global.conf", "<g/>" },
                                                       { "big.bin", std::string (65536, '\0'), 128, true, 10 } });

    // A file growing past 1 MB ends the process (SIGXFSZ): only a child runs under that limit.
    const auto importUnderFileSizeLimit = [&]
    {
        // 1 << 20 = 1,048,576 bytes, an eighth of the 8 MB; a write past it raises SIGXFSZ, which
        // kills the child and fails the exit-code check.
        const rlimit limit { 1 << 20, 1 << 20 };
        setrlimit (RLIMIT_FSIZE, &limit);
        const auto result = hvnlocal::importPackage (bomb, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder());
        // _Exit skips destructors and atexit handlers in the child; the code is 0 only when the
        // import refused the entry and removed its temporary folder.
        std::_Exit (result == hvnlocal::ImportResult::unzipFailed && ! hvnlocal::temporaryFolder().exists() ? 0 : 1);
    };
    // EXPECT_EXIT runs the lambda in a child process, so the limit never reaches the test runner
    // itself.
    EXPECT_EXIT (importUnderFileSizeLimit(), ::testing::ExitedWithCode (0), "");
}

// The limit holds for what the entries add up to: exactly the limit is taken, a byte more is not.
TEST_F (LocalDataTest, EntriesAddingUpToTheLimitAreTaken)
{
    // <g/> is 4 bytes and the preset 10, 14 in all.
    const auto package = rawPackage ("limit.zip", { { "global.conf", "<g/>" }, { "presets/a.xml", "0123456789" } });
    constexpr juce::int64 contents = 4 + 10;
    for (const auto limit : { contents, contents - 1 })
    {
        SCOPED_TRACE (limit);
        // The fifth argument, left empty, is the copy step, and the sixth is the size limit: 14
        // imports, while 13 refuses the whole package.
        EXPECT_EQ (hvnlocal::importPackage (package, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder(), {}, limit),
                   limit == contents ? hvnlocal::ImportResult::ok : hvnlocal::ImportResult::unzipFailed);
    }
}

TEST_F (LocalDataTest, PackagesOfOtherToolsAreImported)
{
    // 40 lines of 11 ASCII bytes make 440, so length() equals the byte count.
    const juce::String presetText = juce::String::repeatedString ("preset one\n", 40);
    const Snapshot toolContent = { { "global.conf", juce::MemoryBlock ("<global/>\n", 10) },
                                   { "presets/user/one.xml", juce::MemoryBlock (presetText.toRawUTF8(), (size_t) presetText.length()) } };

    // Each package replaces what the previous one left, so the snapshot must equal its own content
    // exactly. A trailing slash or backslash marks a folder entry, and a backslash inside a name
    // separates folders. folders lists the directories that must exist, empty ones included, since
    // the snapshot cannot show those.
    const struct { const char* what; juce::File package; Snapshot content; std::vector<juce::String> folders; } cases[] = {
        { "zip -r", packageOfAnotherTool ("zip-r.zip"), toolContent, { "presets/user" } },
        { "zip -r into a pipe", packageOfAnotherTool ("zip-r-stream.zip"), toolContent, { "presets/user" } },
        { "Python's make_archive", packageOfAnotherTool ("make-archive.zip"), toolContent, { "presets/user" } },
        { "folder entries", rawPackage ("folders.zip", { { "empty/", "" }, { "global.conf", "<g/>" }, { "presets/", "" }, { "presets/user\\", "" } }),
          { { "global.conf", juce::MemoryBlock ("<g/>", 4) } }, { "empty", "presets/user" } },
        { "backslash names", rawPackage ("backslash.zip", { { "global.conf", "<g/>" }, { "presets\\user\\one.xml", "one", 1, true } }),
          { { "global.conf", juce::MemoryBlock ("<g/>", 4) }, { "presets/user/one.xml", juce::MemoryBlock ("one", 3) } }, { "presets/user" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (c.package.existsAsFile());
        EXPECT_EQ (hvnlocal::importPackage (c.package, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder()),
                   hvnlocal::ImportResult::ok);
        EXPECT_EQ (snapshot (folder), c.content);
        for (const auto& sub : c.folders)
            EXPECT_TRUE (folder.getChildFile (sub).isDirectory()) << sub;
        EXPECT_FALSE (hvnlocal::temporaryFolder().exists());
    }
}

TEST_F (LocalDataTest, ImportKeepsPermissionBitsThePackageDoesNotGive)
{
    fillMakerFolder();
    const auto conf = folder.getChildFile ("global.conf");
    const auto preset = folder.getChildFile ("presets/user/one.xml");
    // Restrictive modes about which the package stores nothing.
    setMode (folder, 0700);
    setMode (conf, 0600);
    setMode (preset, 0640);

    // Our own packages give no permission bits: each file keeps the user's.
    const auto own = work.getChildFile ("own.zip");
    ASSERT_EQ (hvnlocal::exportFolder (folder, own), hvnlocal::ExportResult::ok);
    ASSERT_EQ (hvnlocal::importPackage (own, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder()),
               hvnlocal::ImportResult::ok);
    // The own package carries no modes, so every file keeps the user's mode, and the backup copy
    // keeps it too.
    for (const auto& base : { folder, hvnlocal::backupFolder() })
    {
        SCOPED_TRACE (base.getFullPathName());
        EXPECT_EQ (modeOf (base), (mode_t) 0700);
        EXPECT_EQ (modeOf (base.getChildFile ("global.conf")), (mode_t) 0600);
        EXPECT_EQ (modeOf (base.getChildFile ("presets/user/one.xml")), (mode_t) 0640);
    }

    // A package that gives them (zip -r keeps Unix modes: 640 and 644) has its way.
    ASSERT_EQ (hvnlocal::importPackage (packageOfAnotherTool ("zip-r.zip"), folder, hvnlocal::temporaryFolder(),
                                        hvnlocal::backupFolder()),
               hvnlocal::ImportResult::ok);
    // The folder's own mode is not taken from the package.
    EXPECT_EQ (modeOf (folder), (mode_t) 0700);
    EXPECT_EQ (modeOf (conf), (mode_t) 0640);
    EXPECT_EQ (modeOf (preset), (mode_t) 0644);

    // Within limits: the owner keeps reading and writing, nobody else gets to write.
    const struct { uint32_t stated; mode_t result; } limits[] = { { 0100400, 0600 }, { 0100666, 0644 }, { 0100777, 0755 } };
    // Stated modes carry the regular-file type bits 0100000, and only the low bits count: 0400
    // gains owner write to become 0600, 0666 loses group and other write to become 0644, and 0777
    // becomes 0755.
    for (const auto& l : limits)
    {
        const auto package = rawPackage ("mode.zip", { { "global.conf", "<g/>", 1, false, -1, l.stated } });
        ASSERT_EQ (hvnlocal::importPackage (package, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder()),
                   hvnlocal::ImportResult::ok);
        EXPECT_EQ (modeOf (conf), l.result) << std::oct << l.stated;
    }
}

TEST_F (LocalDataTest, FailedCopiesKeepThePreviousData)
{
    fillMakerFolder();
    const auto before = snapshot (folder);
    // Three files that differ from the current data, so a partial copy would be visible.
    const auto package = makePackage ("new.zip", { { "global.conf", "<new/>" }, { "a.conf", "a" }, { "b.conf", "b" } });

    // Copying in stops half-way: the previous data comes back.
    const auto halfCopy = [] (const juce::File& from, const juce::File& to)
    {
        // Copies one file and then reports failure, leaving the folder half replaced for the
        // import to undo.
        from.getChildFile ("global.conf").copyFileTo (to.getChildFile ("global.conf"));
        return false;
    };
    EXPECT_EQ (hvnlocal::importPackage (package, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder(), halfCopy),
               hvnlocal::ImportResult::copyFailed);
    EXPECT_EQ (snapshot (folder), before);
    EXPECT_FALSE (hvnlocal::temporaryFolder().exists());
    // The sibling checked here must not remain after the rollback.
    EXPECT_FALSE (folder.getSiblingFile ("Halvorn.replaced").exists());

    // The backup cannot be made: nothing is touched.
    hvnlocal::backupFolder().deleteRecursively();
    // A plain file where the backup belongs makes the backup step fail before anything is moved.
    ASSERT_TRUE (hvnlocal::backupFolder().replaceWithText ("a file in the backup's place"));
    EXPECT_EQ (hvnlocal::importPackage (package, folder, hvnlocal::temporaryFolder(), hvnlocal::backupFolder()),
               hvnlocal::ImportResult::backupFailed);
    EXPECT_EQ (snapshot (folder), before);
    EXPECT_FALSE (hvnlocal::temporaryFolder().exists());
    // Removing the blocking file lets later imports make a backup again.
    hvnlocal::backupFolder().deleteFile();
}

TEST_F (LocalDataTest, DeleteNeedsBothAnswers)
{
    fillMakerFolder();
    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);

    // Answers are handed out in order: a first Cancel asks only once, Yes then Cancel asks twice,
    // and only two Yes answers delete.
    const struct { std::vector<bool> answers; int questions; bool deleted; } cases[] = {
        { { false }, 1, false },
        { { true, false }, 2, false },
        { { true, true }, 2, true },
    };
    for (const auto& c : cases)
    {
        platform.questions.clear();
        platform.alerts.clear();
        platform.answers = c.answers;
        // All cases share one folder; the first two must leave it in place, so the third still has
        // data to delete.
        overlay.deleteLocalData();
        EXPECT_EQ (platform.questions.size(), c.questions);
        EXPECT_EQ (folder.exists(), ! c.deleted);
        EXPECT_EQ (platform.alerts.size(), c.deleted ? 1u : 0u);
    }

    // Questions are recorded as title, message, confirm and cancel joined by " | "; the first
    // includes the user's full name.
    EXPECT_EQ (platform.questions[0], "Deletion of local data | You are about to delete all settings, presets and other "
                                      "local data associated with \"" + hvnplatform::fullUserName()
                                          + "\".\n\nDo you really want to proceed? | Yes | Cancel");
    EXPECT_EQ (platform.questions[1], "Confirm deletion of local data | You are absolutely sure? | Yes, totally! | Cancel");
    EXPECT_EQ (platform.alerts[0].title, "Local data deleted");
    EXPECT_EQ (platform.alerts[0].message, "Local data has been deleted.");
    // The deletion notice has no button text and no component to attach to.
    EXPECT_EQ (platform.alerts[0].button, "");
    EXPECT_EQ (platform.alerts[0].associated, nullptr);
}

TEST_F (LocalDataTest, RevealStartsTheFileBrowserOnlyForAnExistingFolder)
{
    SettingsOverlay overlay ("SETTINGS", 0, nullptr, nullptr);
    folder.deleteRecursively();
    // With the folder gone, reveal must launch nothing.
    overlay.revealLocalData();
    EXPECT_TRUE (platform.launched.empty());

    ASSERT_TRUE (folder.createDirectory());
    overlay.revealLocalData();
    ASSERT_EQ (platform.launched.size(), 1u);
    EXPECT_EQ (platform.launched[0], juce::StringArray ("xdg-open", folder.getFullPathName()));
}

TEST (LocalDataEntries, UnsafeNames)
{
    // In these cases a name is unsafe if it is over 1024 bytes, has a component made only of dots
    // or starting with ~, starts with a slash or a drive, holds a control character or invalid
    // UTF-8, or belongs to a link. Dots or a ~ elsewhere in a component are accepted, valid
    // multi-byte UTF-8 passes, and backslashes count as separators.
    const struct { std::string name; bool link; bool unsafe; } cases[] = {
        { "global.conf", false, false },
        { "presets/user/one.xml", false, false },
        { "presets\\user\\one.xml", false, false },
        { "presets/user/", false, false },
        { "..hidden", false, false },
        { "a/..b/c", false, false },
        { "a/b~", false, false },
        { "caf\xc3\xa9/\xe2\x82\xac\xf0\x9f\x8e\xb5.xml", false, false },
        { std::string (1024, 'a'), false, false },
        { std::string (1025, 'a'), false, true },
        { "../x", false, true },
        { "...", false, true },
        { "a/.../b", false, true },
        { "./global.conf", false, true },
        { "~/x", false, true },
        { "a/~b/c", false, true },
        { "\xf3/a", false, true },
        { "a/\xf3", false, true },
        { "\x80x", false, true },
        { "\xc0\xae\xc0\xae/x", false, true },
        { "\xed\xa0\x80", false, true },
        { "\xf4\x90\x80\x80", false, true },
        { "a\tb", false, true },
        { "a\x7f", false, true },
        { "a\xc2\x85", false, true },
        { "a/../../x", false, true },
        { "a\\..\\..\\x", false, true },
        { "/etc/passwd", false, true },
        { "C:/x", false, true },
        { "link", true, true },
    };
    for (const auto& c : cases)
    {
        // The stored bytes as they are, the way juce::ZipFile keeps them.
        juce::ZipFile::ZipEntry entry;
        entry.filename = juce::String (juce::CharPointer_UTF8 (c.name.data()), juce::CharPointer_UTF8 (c.name.data() + c.name.size()));
        entry.isSymbolicLink = c.link;
        // A non-empty reason means unsafe; on failure, up to the first 16 bytes are printed in
        // hex, since the names may not print.
        EXPECT_EQ (hvnlocal::unsafeEntryReason (entry).isNotEmpty(), c.unsafe) << juce::String::toHexString (c.name.data(), (int) std::min (c.name.size(), (size_t) 16));
    }
}
