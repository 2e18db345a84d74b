/*
 * Tests the parameter list behind global.conf: it creates entries from a seeded random source,
 * loads them from an XML file in the maker folder, saves them back to that file, and reads or
 * writes section attributes in it. Each fixture test starts from an emptied test home, so the file
 * is absent until a test writes it or calls load. The tests check that tags match ignoring case
 * and that foreign elements and attributes survive a save. They also check that a file that does
 * not parse is never overwritten, and that the tick-driven reload rereads the file only when its
 * modification time moves, at most once per second.
 */
#include "framework/core/ParamList.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/TypedParameters.h"

#include "ConfigTestSupport.h"

#include <gtest/gtest.h>

using namespace configtest;

namespace
{
class GlobalConfTest : public ::testing::Test
{
protected:
    // Empties the test home so no file from an earlier test is seen, and reseeds the random source
    // so the id that createEntries draws is the same on every run.
    void SetUp() override
    {
        hvntest::clearTestHome();
        random.setSeed (42);
    }

    // The returned list has its entries but has not touched the file; the tests call load
    // afterwards to read the file, or to write it when it is missing.
    std::unique_ptr<GlobalParamList> makeList()
    {
        auto list = std::make_unique<GlobalParamList>();
        list->createEntries (random);
        return list;
    }

    // The file that every GlobalParamList test here reads and writes, inside the maker folder.
    static juce::File globalConf() { return makerFile ("global.conf"); }

    // Finds the first child whose tag matches ignoring case, as the loader does. It returns the
    // marker "<missing>" when there is none, so a lost entry fails as a readable mismatch instead
    // of a null dereference.
    static juce::String entryText (const juce::XmlElement& root, const char* tag)
    {
        const auto* child = hvn::findChildIgnoringCase (root, tag);
        return child != nullptr ? child->getAllSubText() : juce::String ("<missing>");
    }

    // Used by makeList; its seed decides the random id held at index 6 of the list.
    juce::Random random;
};

// With no file present, load writes one: an XML header, then a Halvorn root with seven entries at
// their defaults, including a numeric id below 100000000 that equals entry 6. The list then
// records the file path and a nonzero modification time.
TEST_F (GlobalConfTest, FirstLoadWritesTheSevenDefaults)
{
    auto list = makeList();
    list->load();

    ASSERT_TRUE (globalConf().existsAsFile()) << "the maker folder is made on the way";
    const auto text = globalConf().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Halvorn>\r\n"));
    // Removing every CRLF pair must leave no bare LF, so every line in the file ends with CRLF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);

    const auto root = parseFile (globalConf());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumChildElements(), 7);
    EXPECT_EQ (entryText (*root, "sliderMode"), "velocity");
    EXPECT_EQ (entryText (*root, "mouseSensitivity"), "100");
    for (const auto* tag : { "useOpenGL", "checkForUpdate", "showUpdateNotifications", "cacheAnalyzedAudioFiles" })
        EXPECT_EQ (entryText (*root, tag), "no") << tag;

    const auto id = entryText (*root, "id");
    EXPECT_TRUE (id.containsOnly ("0123456789")) << id;
    EXPECT_EQ (id.getIntValue(), list->getParameter (6).getIntValue());
    EXPECT_LT (id.getIntValue(), 100000000);

    EXPECT_EQ (list->filePath, globalConf().getFullPathName());
    EXPECT_EQ (list->lastModifiedMs, hvn::fileModificationTimeMs (list->filePath));
    EXPECT_NE (list->lastModifiedMs, 0);
}

// The id is drawn when entries are created, but a stored id wins. A second list seeded differently
// starts with another id and takes the stored one on load.
TEST_F (GlobalConfTest, TheFirstIdPersistsAcrossInstances)
{
    auto first = makeList();
    first->load();
    const int id = first->getParameter (6).getIntValue();

    // A different seed makes the second list draw a different id; the ASSERT confirms this before
    // load so the final check proves the id came from the file.
    random.setSeed (7);
    auto second = makeList();
    ASSERT_NE (second->getParameter (6).getIntValue(), id);
    second->load();
    EXPECT_EQ (second->getParameter (6).getIntValue(), id);
}

// Root and entry tags match in any case. A text the parameter cannot parse, such as banana for a
// yes/no entry, leaves the current value, and entries absent from the file keep theirs.
TEST_F (GlobalConfTest, LoadingMatchesTagsIgnoringCase)
{
    writeText (globalConf(), "<HALVORN><SLIDERMODE>linear</SLIDERMODE><mousesensitivity>42</mousesensitivity>"
                             "<useOpenGL>banana</useOpenGL><checkForUpdate>yes</checkForUpdate></HALVORN>");
    auto list = makeList();
    list->load();

    EXPECT_EQ (list->getParameter (0).getValueText(), "linear");
    EXPECT_EQ (list->getParameter (1).getIntValue(), 42);
    EXPECT_EQ (list->getParameter (2).getValueText(), "no") << "a text that does not parse keeps the value";
    EXPECT_EQ (list->getParameter (3).getValueText(), "yes");
    EXPECT_EQ (list->getParameter (4).getValueText(), "no") << "missing entries keep their values";
}

// A file whose root is not Halvorn gives nothing on load, and save replaces it with a Halvorn root
// holding all seven entries.
TEST_F (GlobalConfTest, AnotherRootIsIgnoredOnLoadAndReplacedOnSave)
{
    writeText (globalConf(), "<Other><sliderMode>linear</sliderMode></Other>");
    auto list = makeList();
    list->load();
    EXPECT_EQ (list->getParameter (0).getValueText(), "velocity");

    EXPECT_TRUE (list->save());
    const auto root = parseFile (globalConf());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Halvorn");
    EXPECT_EQ (root->getNumChildElements(), 7);
    EXPECT_EQ (entryText (*root, "sliderMode"), "velocity");
}

// For each damaged variant that unreadableFiles derives from the given document, load keeps the
// defaults. Save returns false and leaves the bytes unchanged, even after a value was changed.
TEST_F (GlobalConfTest, AFileThatDoesNotParseIsNeitherReadNorOverwritten)
{
    for (const auto& damaged : unreadableFiles ("<Halvorn><sliderMode>$V</sliderMode><file_selection lastDirectory=\"/x\"/></Halvorn>", "linear"))
    {
        SCOPED_TRACE (damaged.what);
        writeBytes (globalConf(), damaged.bytes);
        auto list = makeList();
        list->load();
        EXPECT_EQ (list->getParameter (0).getValueText(), "velocity");

        list->getParameter (0).setValueFromText ("linear");
        EXPECT_FALSE (list->save());
        EXPECT_EQ (readBytes (globalConf()), damaged.bytes);
    }
}

// Saving into an existing file updates matching entries in place and appends the rest. The three
// existing children stay and the six entries not in the file are added, giving nine.
TEST_F (GlobalConfTest, SavingKeepsOtherElementsAndAttributes)
{
    writeText (globalConf(), "<Halvorn><file_selection lastDirectory=\"/music\"/>"
                             "<SliderMode note=\"kept\">velocity<inner/></SliderMode><otherPlugin x=\"1\"/></Halvorn>");
    auto list = makeList();
    list->load();
    list->getParameter (0).setValueFromText ("linear");
    ASSERT_TRUE (list->save());

    const auto root = parseFile (globalConf());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumChildElements(), 3 + 6);
    const auto* slider = root->getChildElement (1);
    EXPECT_EQ (slider->getTagName(), "SliderMode");
    EXPECT_EQ (slider->getStringAttribute ("note"), "kept");
    EXPECT_NE (slider->getChildByName ("inner"), nullptr);
    // Only the text changed: the element keeps its note attribute and its empty inner child, and
    // its text becomes linear.
    EXPECT_EQ (slider->getAllSubText(), "linear");
    EXPECT_NE (root->getChildByName ("otherPlugin"), nullptr);

    juce::String folder;
    // Section lookup ignores case in the element name but not in the attribute name, as the
    // lastdirectory lookup that fails shows.
    EXPECT_TRUE (list->readFileAttribute ("FILE_SELECTION", "lastDirectory", folder));
    EXPECT_EQ (folder, "/music");
    EXPECT_FALSE (list->readFileAttribute ("file_selection", "lastdirectory", folder));
    EXPECT_EQ (list->lastModifiedMs, hvn::fileModificationTimeMs (list->filePath));
}

// saveToFile writes the named file in the maker folder and skips every parameter flagged
// notStored.
TEST_F (GlobalConfTest, EntriesFlaggedNotStoredStayOutOfTheFile)
{
    ParamList list (2);
    list.setParameter (0, new DiscreteParameter ("kept", {}, {}, 0, 10, 3, {}, 0));
    list.setParameter (1, new DiscreteParameter ("secret", {}, {}, 0, 10, 4, {}, Parameter::notStored));
    ASSERT_TRUE (list.saveToFile ("list.conf"));

    const auto root = parseFile (makerFile ("list.conf"));
    ASSERT_NE (root, nullptr);
    EXPECT_NE (root->getChildByName ("kept"), nullptr);
    EXPECT_EQ (root->getChildByName ("secret"), nullptr);
}

TEST_F (GlobalConfTest, SectionAttributesOfGlobalConf)
{
    auto list = makeList();
    // This test never calls load, so the file name that the attribute calls use is set directly.
    list->fileName = "global.conf";

    juce::String out ("untouched");
    // On failure the output string is expected to stay untouched, and no file or folder may
    // appear.
    EXPECT_FALSE (list->readFileAttribute ("file_selection", "lastDirectory", out)) << "no file yet";
    EXPECT_FALSE (globalConf().exists()) << "reading creates nothing";

    list->writeFileAttribute ("file_selection", "lastDirectory", "/home/x");
    EXPECT_TRUE (list->readFileAttribute ("file_selection", "lastDirectory", out));
    EXPECT_EQ (out, "/home/x");

    // A file that does not parse is left alone.
    writeText (globalConf(), "<Halvorn><broken");
    list->writeFileAttribute ("file_selection", "lastDirectory", "/other");
    EXPECT_EQ (globalConf().loadFileAsString(), "<Halvorn><broken");
}

// reloadIfChanged takes the current time in milliseconds and looks at the file only when at least
// a second has passed since lastCheckMs. It rereads the file only when its time differs from
// lastModifiedMs. With lastCheckMs at 5000, the call at 5999 is refused and the call at 6000
// reloads.
TEST_F (GlobalConfTest, TheEditorTickReloadsForeignChangesAtMostOncePerSecond)
{
    auto list = makeList();
    list->load();
    // Pins the file time and the recorded time to the same value, so the list starts in step with
    // the file.
    ASSERT_TRUE (setModificationTimeMs (globalConf(), 1700000000100));
    list->lastModifiedMs = 1700000000100;
    list->lastCheckMs = 5000;

    // Another plug-in writes the file within the same second.
    writeText (globalConf(), "<Halvorn><sliderMode>linear</sliderMode></Halvorn>");
    // The foreign write lands 500 ms later, inside the same second, so the check must compare full
    // milliseconds to notice it.
    ASSERT_TRUE (setModificationTimeMs (globalConf(), 1700000000600));

    EXPECT_FALSE (list->reloadIfChanged (5999)) << "checked less than a second ago";
    EXPECT_EQ (list->getParameter (0).getValueText(), "velocity");

    EXPECT_TRUE (list->reloadIfChanged (6000));
    EXPECT_EQ (list->getParameter (0).getValueText(), "linear");
    // After the reload, the list takes the new file time as its own.
    EXPECT_EQ (list->lastModifiedMs, 1700000000600);
    // At 7000 the file time equals the stored one, so there is nothing to reread.
    EXPECT_FALSE (list->reloadIfChanged (7000)) << "unchanged file";

    // Writing a section attribute leaves lastModifiedMs, so the next check reloads.
    list->writeFileAttribute ("file_selection", "lastDirectory", "/x");
    // The attribute write moved the file time without updating lastModifiedMs, so the next allowed
    // check rereads the file.
    EXPECT_TRUE (list->reloadIfChanged (8000));
}

// Any index outside the list, and any slot not yet filled, returns the shared invalidParameter
// object instead of null. setParameter refuses indices outside the list, returns false and leaves
// the existing slots unchanged.
TEST (ParamList, IndicesOutsideTheListGiveTheInvalidParameter)
{
    ParamList list (2);
    auto* a = new DiscreteParameter ("a", {}, {}, 0, 1, 0, {}, 0);
    EXPECT_TRUE (list.setParameter (0, a));

    EXPECT_EQ (&list.getParameter (-1), &invalidParameter());
    EXPECT_EQ (&list.getParameter (2), &invalidParameter());
    EXPECT_EQ (&list.getParameter (1), &invalidParameter()) << "an entry not filled yet";
    EXPECT_EQ (&list.getParameter (0), a);

    // Held by a unique_ptr because a refused setParameter does not take the object, so the test
    // must free it.
    auto outside = std::make_unique<DiscreteParameter> ("b", juce::String(), juce::String(), 0, 1, 0, juce::String(), 0);
    EXPECT_FALSE (list.setParameter (2, outside.get())) << "the caller keeps it";
    EXPECT_FALSE (list.setParameter (-1, outside.get()));
    EXPECT_EQ (&list.getParameter (0), a);
}

} // namespace
