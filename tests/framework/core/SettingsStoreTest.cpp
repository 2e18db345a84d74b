/*
 * Exercises GlobalSettingsStore, a process-wide XML settings document held in memory and written
 * to a file under the test home. Reads answer from memory only. A setting first compares the
 * file's millisecond modification time with the one last recorded, re-reads the file if it differs
 * or was marked changed, and writes only when a value really changes. settingsChangeCounter rises
 * once per re-read and once per write, which the tests use to count file work, and the fixture
 * drops the static document before and after each test so no state crosses tests.
 */
#include "framework/core/GlobalSettingsStore.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/ParamList.h"
#include "framework/core/TypedParameters.h"

#include "ConfigTestSupport.h"

#include <gtest/gtest.h>

using namespace configtest;

namespace
{
class SettingsStoreTest : public ::testing::Test
{
protected:
    // Starts from an empty test home with no document in memory, so the first call in each test
    // loads the file afresh.
    void SetUp() override
    {
        hvntest::clearTestHome();
        GlobalSettingsStore::releaseDocument();
        path = makeSettingsFilePath (fileName);
    }

    void TearDown() override { GlobalSettingsStore::releaseDocument(); }

    void set (const char* section, const char* key, const char* value)
    {
        GlobalSettingsStore::setSetting (fileName, path, section, key, value);
    }

    bool get (const char* section, const char* key, const char* alternative, juce::String& out)
    {
        return GlobalSettingsStore::getSetting (fileName, path, section, key, alternative, out);
    }

    juce::String get (const char* section, const char* key)
    {
        juce::String out ("<none>");
        get (section, key, "", out);
        return out;
    }

    // Tests compare differences only, as earlier tests leave the counter where they left it.
    static int counter() { return GlobalSettingsStore::settingsChangeCounter.load(); }
    juce::File file() const { return juce::File (path); }

    // Another process rewrites the file, with a time the store has not seen.
    void foreignWrite (const juce::String& text, int64_t timeMs)
    {
        // The explicit time makes the file differ from whatever time the store last recorded.
        writeText (file(), text);
        ASSERT_TRUE (setModificationTimeMs (file(), timeMs));
    }

    const juce::String fileName { "HVN Quillo.conf" };
    juce::String path;
};

TEST_F (SettingsStoreTest, AMissingFileIsWrittenByTheFirstSetting)
{
    juce::String out ("untouched");
    // A missing file reads as not found and leaves out as given.
    EXPECT_FALSE (get ("rendering", "always_highest_quality", "", out));
    EXPECT_EQ (out, "untouched");
    EXPECT_FALSE (file().exists()) << "reading keeps the empty document in memory";

    const int before = counter();
    set ("rendering", "always_highest_quality", "no");
    EXPECT_TRUE (file().existsAsFile());
    // GE rather than EQ: only the write is certain to be counted here.
    EXPECT_GE (counter(), before + 1);
    EXPECT_EQ (get ("rendering", "always_highest_quality"), "no");

    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Halvorn");
    EXPECT_EQ (root->getChildByName ("rendering")->getStringAttribute ("always_highest_quality"), "no");
    // Written with an XML declaration that ends in CRLF.
    EXPECT_TRUE (file().loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST_F (SettingsStoreTest, AnEqualValueWritesNothing)
{
    set ("ui_scale", "scale", "1.25");
    // Pinning the time and reloading makes the store record it, so the unchanged second set can be
    // seen to leave bytes, time and counter alone.
    ASSERT_TRUE (setModificationTimeMs (file(), 1700000000500));
    GlobalSettingsStore::reloadSettingsIfChanged (fileName, path);
    const auto bytes = readBytes (file());
    const int before = counter();

    set ("ui_scale", "scale", "1.25");

    EXPECT_EQ (readBytes (file()), bytes);
    EXPECT_EQ (hvn::fileModificationTimeMs (path), 1700000000500);
    EXPECT_EQ (counter(), before);
}

TEST_F (SettingsStoreTest, LookupsFollowSectionAndKeyRules)
{
    // The file's section UI_Scale is found as ui_scale, so sections match ignoring case, while the
    // lookup Scale misses the key scale; newName falls back to the alternative key oldName, and a
    // missing section leaves out unchanged.
    writeText (file(), "<Halvorn><UI_Scale scale=\"1.5\" oldName=\"2\"/></Halvorn>");

    struct Case
    {
        const char* section;
        const char* key;
        const char* alternative;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        { "ui_scale", "scale", "", true, "1.5" },
        { "ui_scale", "newName", "oldName", true, "2" },
        { "ui_scale", "Scale", "", false, "untouched" },
        { "missing", "scale", "", false, "untouched" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.section) + "/" + c.key);
        juce::String out ("untouched");
        EXPECT_EQ (get (c.section, c.key, c.alternative, out), c.found);
        EXPECT_EQ (out, c.value);
    }
}

TEST_F (SettingsStoreTest, ForeignWritesReachTheNextSettingNotTheNextRead)
{
    writeText (file(), "<Halvorn><ui_scale scale=\"1\"/></Halvorn>");
    // The first read records this time as the one the store has seen.
    ASSERT_TRUE (setModificationTimeMs (file(), 1700000000100));
    ASSERT_EQ (get ("ui_scale", "scale"), "1");

    // Same second, 500 ms later: told apart only with millisecond times.
    foreignWrite ("<Halvorn><ui_scale scale=\"1.5\"/><presets><preset _No_=\"1000\"/></presets></Halvorn>",
                  1700000000600);
    EXPECT_EQ (get ("ui_scale", "scale"), "1") << "reading does not look at the file";

    const int before = counter();
    // The setting sees the newer time, re-reads the foreign file and writes the merged document:
    // two counts, and the foreign presets survive.
    set ("frame_rate", "fps", "60");
    EXPECT_EQ (get ("ui_scale", "scale"), "1.5");
    EXPECT_EQ (counter(), before + 2) << "one re-read, one write";

    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    EXPECT_NE (root->getChildByName ("presets"), nullptr) << "the foreign preset survives";
    EXPECT_EQ (root->getChildByName ("frame_rate")->getStringAttribute ("fps"), "60");

    // The write left the recorded time, so the next check re-reads once more.
    GlobalSettingsStore::reloadSettingsIfChanged (fileName, path);
    EXPECT_EQ (counter(), before + 3);
    GlobalSettingsStore::reloadSettingsIfChanged (fileName, path);
    // The second check finds the time it just recorded and does nothing.
    EXPECT_EQ (counter(), before + 3);
}

TEST_F (SettingsStoreTest, ADeletedFileIsRecreatedWithTheNextSetting)
{
    set ("a", "x", "1");
    set ("b", "y", "2");
    ASSERT_TRUE (file().deleteFile());

    const int before = counter();
    GlobalSettingsStore::reloadSettingsIfChanged (fileName, path);
    EXPECT_EQ (counter(), before + 1) << "a missing file re-reads into an empty document";
    // The re-read emptied memory too, so the old value is gone.
    EXPECT_EQ (get ("a", "x"), "<none>");

    set ("c", "z", "3");
    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    // Only section c: a and b, lost with the file, are not written back from memory.
    EXPECT_EQ (root->getNumChildElements(), 1);
    EXPECT_EQ (root->getChildByName ("c")->getStringAttribute ("z"), "3");
}

TEST_F (SettingsStoreTest, AFileThatDoesNotParseIsNeverOverwritten)
{
    set ("a", "x", "1");
    // Each damaged case gets a later time, so the store always sees a changed file.
    int64_t time = 1600000000000;
    for (const auto& damaged : unreadableFiles ("<Halvorn><a x=\"$V\"/><presets><preset _No_=\"1000\" _Name_=\"Mine\"/></presets></Halvorn>", "7"))
    {
        SCOPED_TRACE (damaged.what);
        writeBytes (file(), damaged.bytes);
        ASSERT_TRUE (setModificationTimeMs (file(), time += 1000));

        const int before = counter();
        set ("a", "x", "2");
        // The damaged bytes stay on disk, the store keeps no document and neither a re-read nor a
        // write is counted.
        EXPECT_EQ (readBytes (file()), damaged.bytes);
        EXPECT_FALSE (GlobalSettingsStore::hasDocument());
        EXPECT_EQ (counter(), before);

        juce::String out ("untouched");
        // Without a document the read fails as well.
        EXPECT_FALSE (get ("a", "x", "", out));
        EXPECT_EQ (out, "untouched");
        EXPECT_EQ (readBytes (file()), damaged.bytes);
    }
}

TEST_F (SettingsStoreTest, AnotherRootIsKeptAndWrittenBackUnderItsTag)
{
    writeText (file(), "<Other><mine keep=\"1\"/></Other>");
    // The setting is added under the existing root tag Other, beside the section already there.
    set ("a", "x", "1");

    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Other");
    EXPECT_EQ (root->getChildByName ("mine")->getStringAttribute ("keep"), "1");
    EXPECT_EQ (root->getChildByName ("a")->getStringAttribute ("x"), "1");
}

TEST_F (SettingsStoreTest, AWriteOfTheProductFileWithAnUnchangedTimeIsStillReRead)
{
    set ("a", "x", "1");
    GlobalSettingsStore::reloadSettingsIfChanged (fileName, path);
    // The time the store last recorded for the file.
    const auto knownTime = GlobalSettingsStore::settingsFileModifiedMs.load();

    // An in-process writer (a preset save) replaces the file within the same clock tick.
    ASSERT_TRUE (hvn::writeConfigFile (*juce::parseXML ("<Halvorn><a x=\"1\"/><presets/></Halvorn>"), file()));
    // Restoring the known time hides the rewrite from the time check; markFileChanged is what
    // makes the next setting re-read, so the presets section is kept.
    ASSERT_TRUE (setModificationTimeMs (file(), knownTime));
    GlobalSettingsStore::markFileChanged();

    set ("a", "x", "2");
    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    EXPECT_NE (root->getChildByName ("presets"), nullptr);
    EXPECT_EQ (root->getChildByName ("a")->getStringAttribute ("x"), "2");
}

TEST_F (SettingsStoreTest, TheSnapSectionReceivesOnlyMissingEntries)
{
    // Three parameters: one with default snap points, one with id newOffset and alternative id
    // oldOffset snapping at 5, and a discrete one.
    ParamList params (3);
    auto* offset = new Parameter ("plotOffset_0", {}, "dB", 1, {}, -30.0, 10.0, 0.0, 0);
    offset->makeDefaultSnapPoints();
    auto* renamed = new Parameter ("newOffset|oldOffset", {}, "dB", 0, {}, 0.0, 10.0, 0.0, 0);
    renamed->setSnapPoints ("5");
    params.setParameter (0, offset);
    params.setParameter (1, renamed);
    params.setParameter (2, new DiscreteParameter ("choice", {}, {}, 0, 2, 0, "a|b|c", 0));

    // The existing oldOffset entry counts for the renamed parameter and the discrete one gets
    // none, so only plotOffset_0 is added: two attributes in all.
    writeText (file(), "<Halvorn><SNAP oldOffset=\"custom\"/></Halvorn>");
    const int before = counter();
    GlobalSettingsStore::writeMissingSnapSettings (fileName, path, params);
    EXPECT_EQ (counter(), before + 2) << "one re-read, one write";

    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    const auto* snap = root->getChildByName ("SNAP");
    ASSERT_NE (snap, nullptr);
    EXPECT_EQ (snap->getNumAttributes(), 2);
    EXPECT_EQ (snap->getStringAttribute ("oldOffset"), "custom");
    // The first and last points show the ends -30 and 10 with a spacing of 2 there.
    EXPECT_TRUE (snap->getStringAttribute ("plotOffset_0").startsWith ("-30.0,-28.0,"));
    EXPECT_TRUE (snap->getStringAttribute ("plotOffset_0").endsWith (",8.0,10.0"));

    // Nothing missing: no write.
    ASSERT_TRUE (setModificationTimeMs (file(), 1700000000001));
    // Records the pinned time, so the next call, with nothing missing, can be seen to neither
    // write nor touch the file.
    GlobalSettingsStore::reloadSettingsIfChanged (fileName, path);
    const int after = counter();
    GlobalSettingsStore::writeMissingSnapSettings (fileName, path, params);
    EXPECT_EQ (counter(), after);
    EXPECT_EQ (hvn::fileModificationTimeMs (path), 1700000000001);
}

TEST_F (SettingsStoreTest, TheLastProcessorDropsTheDocumentAndTheNextMakesItAgain)
{
    set ("a", "x", "1");
    EXPECT_TRUE (GlobalSettingsStore::hasDocument());
    // Dropping the document leaves the file; the next read loads it back.
    GlobalSettingsStore::releaseDocument();
    EXPECT_FALSE (GlobalSettingsStore::hasDocument());
    EXPECT_EQ (get ("a", "x"), "1");
    EXPECT_TRUE (GlobalSettingsStore::hasDocument());
}

} // namespace
