/*
 * Checks how a preset bank reads user presets from the product's settings file, writes entries
 * into it, marks entries deleted, finds a free user slot and reverts a slot from it. Each test
 * starts with a cleared test home and a released settings-store document. The helpers build the
 * file, copy out its presets element and save the live values into a slot. The assertions then
 * read the file back with parseFile. When the file does not parse, every operation must leave its
 * bytes exactly as they were.
 */
#include "framework/core/PresetBank.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"

#include "ConfigTestSupport.h"
#include "PresetBankFixture.h"

#include <gtest/gtest.h>

using namespace configtest;
using namespace presettest;

namespace
{
// The settings file name given to every save, delete, free-slot search and revert here; file()
// resolves it to a path under the test home.
const juce::String productFile ("HVN Quillo.conf");

class PresetFilesTest : public ::testing::Test
{
protected:
    // Clearing the test home removes any file an earlier test wrote. Releasing the global settings
    // document before and after each test keeps one test's document from reaching the next.
    void SetUp() override
    {
        hvntest::clearTestHome();
        GlobalSettingsStore::releaseDocument();
    }

    void TearDown() override { GlobalSettingsStore::releaseDocument(); }

    static juce::File file() { return makerFile (productFile); }

    // Returns a copy of the presets element, found ignoring case, so it outlives the parsed root.
    // It is null when the file is missing, does not parse or has no presets child.
    static std::unique_ptr<juce::XmlElement> presetsInFile()
    {
        auto root = parseFile (file());
        if (root == nullptr)
            return nullptr;
        auto* presets = hvn::findChildIgnoringCase (*root, "presets");
        return presets != nullptr ? std::make_unique<juce::XmlElement> (*presets) : nullptr;
    }

    // A user entry as an older save would have written it.
    static juce::String userEntry (int number, const juce::String& name, double tempoValue, bool deleted = false)
    {
        // For example, userEntry (1000, "Mine", 250) gives <preset _No_="1000" _Name_="Mine"
        // tempo="250"/>. _Deleted_="1" is appended only when deleted is true, and the name goes in
        // unescaped.
        return "<preset _No_=\"" + juce::String (number) + "\" _Name_=\"" + name + "\" tempo=\""
               + juce::String (tempoValue) + "\"" + (deleted ? " _Deleted_=\"1\"" : "") + "/>";
    }

    // Wraps the entries in a Halvorn root. Anything in rest goes before the presets element, such
    // as a ui_scale setting that a save must keep.
    static void writeProductFile (const juce::String& presets, const juce::String& rest = {})
    {
        writeText (file(), "<Halvorn>" + rest + "<presets>" + presets + "</presets></Halvorn>");
    }

    // Saves the current values into a slot, as the toolbar does.
    static bool saveAs (ParamManager& bank, int index, const juce::String& name, double tempoValue)
    {
        // Index, name and live tempo are all set before the save, so the written entry carries the
        // new name and value. The result is whatever savePresetToFile reports.
        bank.currentPresetIndex = index;
        bank.presetSlots[(size_t) index].name = name;
        bank.getParameter (tempo).setValue (true, tempoValue);
        return bank.savePresetToFile (productFile);
    }
};

TEST_F (PresetFilesTest, UserPresetsOverlayTheFactoryBank)
{
    // The upper-case root and PRESETS tags check that lookups ignore case. User number 1000 maps
    // to slot 8, the first slot after the eight factory ones. Factory number 3 maps to slot 2, and
    // the deleted 1001 would have been slot 9.
    writeText (file(), "<HALVORN><ui_scale scale=\"1\"/><PRESETS>" + userEntry (1000, "Mine", 250)
                           + userEntry (3, "Better factory", 77) + userEntry (1001, "Gone", 1, true)
                           + "</PRESETS></HALVORN>");
    auto bank = makeBank();
    bank->loadUserPresetsFromFile (file().getFullPathName());

    const auto& mine = bank->presetSlots[8];
    EXPECT_EQ (mine.name, "Mine");
    EXPECT_EQ (mine.values[tempo], 250.0);
    EXPECT_EQ (mine.values[fftRange], 80.0) << "a full entry keeps what the slot held for missing values";
    EXPECT_TRUE (mine.stored);
    EXPECT_FALSE (mine.changed);
    EXPECT_EQ (mine.defaults, mine.values);

    EXPECT_EQ (bank->presetSlots[2].name, "Better factory");
    EXPECT_EQ (bank->presetSlots[2].values[tempo], 77.0);
    EXPECT_EQ (bank->presetSlots[9].name, "USER002") << "a deleted entry is not read";
    EXPECT_FALSE (bank->presetSlots[9].stored);

    // initialPresetSlots keep the bank as it was before the overlay: the blank user name and the
    // factory name.
    EXPECT_EQ (bank->initialPresetSlots[8].name, "USER001");
    EXPECT_EQ (bank->initialPresetSlots[2].name, "Left Right Peak 1/12");
    EXPECT_EQ (value (*bank, fftRange), 120.0) << "the current slot is applied again";
}

TEST_F (PresetFilesTest, EntriesWithoutNumberTakeTheirPlaceAmongThoseRead)
{
    auto bank = makeBank (false);
    const auto list = juce::parseXML (R"(<presets>
        <preset _Name_="deleted" _Deleted_="yes" tempo="1"/>
        <preset _Name_="first" tempo="11"/>
        <preset _No_="5000" _Name_="outside" tempo="2"/>
        <preset _No_="0" _Name_="outside too" tempo="3"/>
        <Preset _Name_="second" tempo="22"/>
        <other _Name_="not a preset"/>
        <preset _No_="1029" _Name_="last user" tempo="29"/>
        <preset _Name_="third"><HALVORN tempo="33"/></preset>
    </presets>)");
    // Trace: the deleted entry is skipped. "first" gets number 1 (slot 0), and 5000 and 0 lie
    // outside every slot. "second" is read although its tag is capitalised, and gets number 2.
    // <other> is ignored, and 1029 lands in slot 37. An unnumbered entry takes the count of
    // entries read so far plus one.
    bank->loadPresetsFromXml (*list, false);

    EXPECT_EQ (bank->presetSlots[0].name, "first");
    EXPECT_EQ (bank->presetSlots[0].values[tempo], 11.0);
    EXPECT_EQ (bank->presetSlots[1].name, "second");
    EXPECT_EQ (bank->presetSlots[1].values[tempo], 22.0);
    // Numbered entries that were read count too: "last user" was the third, so this is number 4.
    EXPECT_EQ (bank->presetSlots[3].name, "third");
    EXPECT_EQ (bank->presetSlots[3].values[tempo], 33.0) << "values from the Halvorn child";
    // No entry ends up with number 3, so slot 2 keeps the name it started with.
    EXPECT_EQ (bank->presetSlots[2].name, "PRST002");
    EXPECT_EQ (bank->presetSlots[37].name, "last user");
    EXPECT_TRUE (bank->presetNamesChanged);
}

TEST_F (PresetFilesTest, TheActivePresetOfAStateKeepsItsValues)
{
    auto bank = makeBank (false);
    const auto list = juce::parseXML (R"(<presets active="3">
        <preset _No_="2" _Name_="two" tempo="2"/>
        <preset _No_="3" _Name_="three" tempo="3"/>
        <preset _No_="1004" _Name_="user" tempo="4"/>
    </presets>)");
    // With true and active="3", slot 2 (number 3) takes the entry's name but keeps its own tempo
    // of 120. The other entries, including user number 1004 in slot 12, take their values.
    bank->loadPresetsFromXml (*list, true);

    EXPECT_EQ (bank->presetSlots[1].values[tempo], 2.0);
    EXPECT_EQ (bank->presetSlots[2].name, "three") << "the name is still taken";
    EXPECT_EQ (bank->presetSlots[2].values[tempo], 120.0);
    EXPECT_EQ (bank->presetSlots[12].values[tempo], 4.0);
}

TEST_F (PresetFilesTest, ANewEntryCarriesNumberNameValuesStringsInThatOrder)
{
    auto bank = makeBank();
    bank->extraStrings["plotSourceInstance_0"] = "HVN Quillo (1)";
    // Slot 9 is the second user slot, so the entry is numbered 1001. With no file yet, the save
    // creates one with a Halvorn root.
    ASSERT_TRUE (saveAs (*bank, 9, "Loud", 2857.1428571428573));

    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Halvorn");
    const auto presets = presetsInFile();
    ASSERT_NE (presets, nullptr);
    ASSERT_EQ (presets->getNumChildElements(), 1);
    const auto* entry = presets->getChildElement (0);
    EXPECT_EQ (entry->getTagName(), "preset");

    juce::StringArray names;
    for (int i = 0; i < entry->getNumAttributes(); ++i)
        names.add (entry->getAttributeName (i));
    // Number and name come first, then the parameter values, then the extra strings.
    EXPECT_EQ (names.joinIntoString (","), "_No_,_Name_,fftRange,fftWeighting,plotVisible_0,plotOffset_0,tempo,locked,"
                                           "plotSourceFile_0,plotSourceInstance_0");
    EXPECT_EQ (entry->getStringAttribute ("_No_"), "1001");
    EXPECT_EQ (entry->getStringAttribute ("_Name_"), "Loud");
    EXPECT_EQ (entry->getStringAttribute ("fftRange"), "120");
    // The tempo attribute carries two decimals (also "310.00" in a later test), while the logical
    // child below keeps the full value.
    EXPECT_EQ (entry->getStringAttribute ("tempo"), "2857.14");
    EXPECT_EQ (entry->getStringAttribute ("plotSourceInstance_0"), "HVN Quillo (1)");
    EXPECT_FALSE (entry->hasAttribute ("_Deleted_"));
    ASSERT_NE (entry->getChildByName ("logical"), nullptr);
    EXPECT_EQ (entry->getChildByName ("logical")->getStringAttribute ("tempo"), "2857.1428571428573");

    EXPECT_TRUE (bank->presetSlots[9].stored);
    EXPECT_TRUE (bank->presetNamesChanged);
    // The file starts with an XML declaration followed by CRLF.
    EXPECT_TRUE (file().loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST_F (PresetFilesTest, SavingKeepsSettingsAndOtherPresets)
{
    writeProductFile (userEntry (1000, "Mine", 250), "<ui_scale scale=\"1.5\"/>");
    auto bank = makeBank();
    // Both saves go to slot 10, so the second rewrites the entry the first one added rather than
    // appending. The ui_scale setting and the earlier "Mine" entry stay in place.
    ASSERT_TRUE (saveAs (*bank, 10, "Another", 300));
    ASSERT_TRUE (saveAs (*bank, 10, "Renamed", 310));

    const auto root = parseFile (file());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildByName ("ui_scale")->getStringAttribute ("scale"), "1.5");
    const auto presets = presetsInFile();
    ASSERT_EQ (presets->getNumChildElements(), 2) << "a slot maps to one entry";
    EXPECT_EQ (presets->getChildElement (0)->getStringAttribute ("_Name_"), "Mine");
    EXPECT_EQ (presets->getChildElement (1)->getStringAttribute ("_Name_"), "Renamed");
    EXPECT_EQ (presets->getChildElement (1)->getStringAttribute ("tempo"), "310.00");

    // Read into a new instance.
    auto other = makeBank();
    // Reading the file into a second bank shows the rewritten entry round-trips.
    other->loadUserPresetsFromFile (file().getFullPathName());
    EXPECT_EQ (other->presetSlots[10].name, "Renamed");
    EXPECT_EQ (other->presetSlots[10].values[tempo], 310.0);
}

TEST_F (PresetFilesTest, ASavedFactorySlotReplacesTheFactoryPresetOnTheNextLoad)
{
    auto bank = makeBank();
    // A factory slot is saved under its own number, here 2 for slot 1. On the next load it
    // replaces the factory preset, while initialPresetSlots still hold the factory version.
    ASSERT_TRUE (saveAs (*bank, 1, "RMS mine", 99));
    EXPECT_EQ (presetsInFile()->getChildElement (0)->getStringAttribute ("_No_"), "2");

    auto other = makeBank();
    other->loadUserPresetsFromFile (file().getFullPathName());
    EXPECT_EQ (other->presetSlots[1].name, "RMS mine");
    EXPECT_EQ (other->presetSlots[1].values[tempo], 99.0);
    EXPECT_EQ (other->initialPresetSlots[1].name, "RMS 1/12");
}

TEST_F (PresetFilesTest, DeletingMarksTheEntryAndSavingRevivesIt)
{
    writeProductFile (userEntry (1000, "First", 1) + userEntry (1001, "Second", 2));
    auto bank = makeBank();
    // Deleting slot 9 only sets _Deleted_="1" on entry 1001 in the file. A later load skips that
    // entry, and the free-slot search offers slot 9 again.
    bank->deletePresetInFile (productFile, 9);

    auto presets = presetsInFile();
    ASSERT_EQ (presets->getNumChildElements(), 2) << "entries are never removed";
    EXPECT_EQ (presets->getChildElement (1)->getStringAttribute ("_Deleted_"), "1");
    EXPECT_EQ (bank->presetSlots[9].name, "USER002") << "the bank is not touched";

    auto reader = makeBank();
    reader->loadUserPresetsFromFile (file().getFullPathName());
    EXPECT_EQ (reader->presetSlots[8].name, "First");
    EXPECT_EQ (reader->presetSlots[9].name, "USER002");
    EXPECT_EQ (reader->findFreePresetSlot (productFile), 9);

    // Saving into the deleted slot reuses its entry, sets _Deleted_ to "0" and moves the next free
    // slot on to 10.
    ASSERT_TRUE (saveAs (*reader, 9, "Back", 3));
    presets = presetsInFile();
    ASSERT_EQ (presets->getNumChildElements(), 2);
    EXPECT_EQ (presets->getChildElement (1)->getStringAttribute ("_Deleted_"), "0");
    EXPECT_EQ (presets->getChildElement (1)->getStringAttribute ("_Name_"), "Back");
    EXPECT_EQ (reader->findFreePresetSlot (productFile), 10);
}

TEST_F (PresetFilesTest, FindingAFreeUserSlot)
{
    auto bank = makeBank();
    // With no file, or one that does not parse, the first user slot is offered.
    EXPECT_EQ (bank->findFreePresetSlot (productFile), numFactory) << "no file";

    writeText (file(), "<Halvorn><presets");
    EXPECT_EQ (bank->findFreePresetSlot (productFile), numFactory) << "a file that does not parse";

    // Neither the unnumbered entry nor factory number 1 takes a user slot, so only 1000 counts and
    // slot numFactory + 1 is free.
    writeProductFile ("<preset _Name_=\"no number\"/>" + userEntry (1000, "a", 1) + userEntry (1, "factory", 1));
    EXPECT_EQ (bank->findFreePresetSlot (productFile), numFactory + 1);

    juce::String all;
    for (int n = 1000; n < 1030; ++n)
        all += userEntry (n, "u" + juce::String (n), 1);
    writeProductFile (all);
    // With all thirty user numbers 1000 to 1029 present, no slot is free and the search returns
    // -1.
    EXPECT_EQ (bank->findFreePresetSlot (productFile), -1);

    bank->deletePresetInFile (productFile, numFactory + 5);
    EXPECT_EQ (bank->findFreePresetSlot (productFile), numFactory + 5);
}

TEST_F (PresetFilesTest, AFileThatDoesNotParseIsLeftAlone)
{
    // The document holds a wanted entry; unreadableFiles derives damaged byte variants of it for
    // the loop below.
    const auto document = "<Halvorn><presets>" + userEntry (1000, "Precious", 1)
                          + "<preset _No_=\"1001\" _Name_=\"$V\" tempo=\"2\"/></presets></Halvorn>";
    for (const auto& damaged : unreadableFiles (document, "Mine"))
    {
        SCOPED_TRACE (damaged.what);
        writeBytes (file(), damaged.bytes);
        auto bank = makeBank();
        // For every variant, the search falls back to the first user slot, the save fails and the
        // delete does nothing. readBytes checks that the file bytes are unchanged after each step.
        EXPECT_EQ (bank->findFreePresetSlot (productFile), numFactory);

        EXPECT_FALSE (saveAs (*bank, 9, "New", 5));
        EXPECT_EQ (readBytes (file()), damaged.bytes);

        bank->deletePresetInFile (productFile, 8);
        EXPECT_EQ (readBytes (file()), damaged.bytes);

        bank->currentPresetIndex = 8;
        bank->getParameter (tempo).setValue (true, 444.0);
        // The revert finds nothing to read, so the slot's blank values, a tempo of 120, are
        // applied over the 444 set just before.
        bank->revertPresetFromFile (productFile);
        EXPECT_EQ (value (*bank, tempo), 120.0) << "the blank slot's values";
    }
}

TEST_F (PresetFilesTest, NumbersBeyondTheIntRangeNameNoSlot)
{
    // JUCE's own reading wraps these round (4294967297 to 1, 4294968296 to 1000) or overflows.
    for (const auto* number : { "4294967297", "4294968296", "2147483648", "-2147483648", "-2147483649" })
    {
        SCOPED_TRACE (number);
        // The same out-of-range number is used both as the active attribute and as the entry's
        // _No_.
        writeText (file(), "<Halvorn><presets active=\"" + juce::String (number) + "\"><preset _No_=\"" + number
                               + "\" _Name_=\"Hostile\" tempo=\"7\"/></presets></Halvorn>");
        auto bank = makeBank();
        bank->loadUserPresetsFromFile (file().getFullPathName());
        // No slot takes the entry, the live tempo stays 120, the first user slot still counts as
        // free and reverting it reads nothing.
        for (const auto& slot : bank->presetSlots)
            EXPECT_NE (slot.name, "Hostile");
        EXPECT_EQ (value (*bank, tempo), 120.0);
        EXPECT_EQ (bank->findFreePresetSlot (productFile), numFactory);

        bank->currentPresetIndex = numFactory;
        bank->revertPresetFromFile (productFile);
        EXPECT_EQ (value (*bank, tempo), 120.0);
    }
}

TEST_F (PresetFilesTest, RevertingReadsTheSavedEntryBack)
{
    auto bank = makeBank();
    // The extra string is saved with the preset, cleared below, and must come back on revert.
    bank->extraStrings["plotSourceFile_0"] = "ref.wav";
    ASSERT_TRUE (saveAs (*bank, 8, "Saved", 640));

    bank->getParameter (tempo).setValue (true, 1.0);
    bank->extraStrings["plotSourceFile_0"] = "";
    bank->presetSlots[8].name = "Edited";
    // The revert restores the parameter, the extra string and the saved name from the file, and
    // clears the slot's changed flag.
    bank->revertPresetFromFile (productFile);

    EXPECT_EQ (value (*bank, tempo), 640.0);
    EXPECT_EQ (bank->getPresetString ("plotSourceFile_0"), "ref.wav");
    EXPECT_EQ (bank->presetSlots[8].name, "Saved");
    EXPECT_FALSE (bank->presetSlots[8].changed);
}

TEST_F (PresetFilesTest, ASettingWrittenAfterAPresetSaveKeepsThePreset)
{
    juce::String path = makeSettingsFilePath (productFile);
    GlobalSettingsStore::setSetting (productFile, path, "ui_scale", "scale", "1");
    GlobalSettingsStore::reloadSettingsIfChanged (productFile, path);
    // The modification time the store recorded on its last read.
    const auto knownTime = GlobalSettingsStore::settingsFileModifiedMs.load();

    auto bank = makeBank();
    {
        // The save runs while holding the settings store's file lock.
        const juce::ScopedLock lock (GlobalSettingsStore::settingsFileLock());
        ASSERT_TRUE (saveAs (*bank, 8, "Fresh", 5));
    }
    // The file clock may not have moved since the store's last read.
    ASSERT_TRUE (setModificationTimeMs (file(), knownTime));

    // The file's time now equals what the store last saw. This setting write must still keep the
    // "Fresh" entry that the preset save added.
    GlobalSettingsStore::setSetting (productFile, path, "ui_scale", "scale", "1.5");

    const auto presets = presetsInFile();
    ASSERT_NE (presets, nullptr);
    ASSERT_EQ (presets->getNumChildElements(), 1);
    EXPECT_EQ (presets->getChildElement (0)->getStringAttribute ("_Name_"), "Fresh");
    EXPECT_EQ (parseFile (file())->getChildByName ("ui_scale")->getStringAttribute ("scale"), "1.5");
}

} // namespace
