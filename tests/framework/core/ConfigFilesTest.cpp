/*
 * Tests the configuration-file helpers: paths in the maker folder under the test home's config
 * folder, the text format of written files, writes that replace the file, and opening a settings
 * document with and without create. It also covers reading and setting section attributes,
 * millisecond modification times and boolean attributes. The fixture clears the test home before
 * each test, and the table-driven opening test clears it again for each case, since each case
 * writes its own doc.conf.
 */
#include "framework/core/ConfigFiles.h"

#include "ConfigTestSupport.h"

#include <gtest/gtest.h>

using namespace configtest;

namespace
{
class ConfigFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { hvntest::clearTestHome(); }
};

TEST_F (ConfigFilesTest, PathsAreInTheMakerFolderUnderTheConfigFolder)
{
    // An empty name gives the folder path itself, with no trailing separator.
    const auto folder = hvntest::testHome().getChildFile (".config/Halvorn").getFullPathName();
    EXPECT_EQ (makeSettingsFilePath ({}), folder);
    EXPECT_EQ (makeSettingsFilePath ("HVN Quillo.conf"), folder + "/HVN Quillo.conf");
}

TEST_F (ConfigFilesTest, WrittenFilesUseTheSettingsTextFormat)
{
    juce::XmlElement root ("Halvorn");
    auto* section = root.createNewChildElement ("section");
    // About 200 characters of attributes: JUCE's default wrap (60) would break this line.
    for (int i = 0; i < 8; ++i)
        section->setAttribute ("key" + juce::String (i), juce::String::repeatedString ("v", 16));

    const auto file = makerFile ("format.conf");
    ASSERT_TRUE (hvn::ensureMakerFolder());
    ASSERT_TRUE (hvn::writeConfigFile (root, file));

    const auto text = file.loadFileAsString();
    // A UTF-8 header, a blank line, then the root tag, all with CRLF endings.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Halvorn>\r\n"));
    EXPECT_TRUE (text.endsWith ("</Halvorn>\r\n"));
    // Once every CRLF is removed, no bare newline remains, so no line ends in LF alone.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CRLF";
    bool oneLine = false;
    // Some line must hold both the first and the last attribute, meaning the section element was
    // not wrapped.
    for (const auto& line : juce::StringArray::fromLines (text))
        oneLine = oneLine || (line.contains ("key0=") && line.contains ("key7="));
    EXPECT_TRUE (oneLine) << "a line of about 200 characters is not wrapped:\n" << text;
}

TEST_F (ConfigFilesTest, WritesReplaceTheFileInsteadOfRewritingIt)
{
    ASSERT_TRUE (hvn::ensureMakerFolder());
    const auto file = makerFile ("replace.conf");
    writeText (file, "<Halvorn old=\"1\"/>");

    // A second name for the old file keeps the old bytes only if the new file was renamed in.
    const auto link = makerFile ("old.link");
    // A hard link shares the file's inode. If writeConfigFile rewrote the file in place, the link
    // would show the new text too.
    ASSERT_EQ (::link (file.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (hvn::writeConfigFile (juce::XmlElement ("Halvorn"), file));

    EXPECT_EQ (link.loadFileAsString(), "<Halvorn old=\"1\"/>");
    EXPECT_FALSE (file.loadFileAsString().contains ("old"));
    // Just the new file and the link remain.
    EXPECT_EQ (hvntest::makerFolder().getNumberOfChildFiles (juce::File::findFiles), 2) << "no temporary file is left";
}

TEST_F (ConfigFilesTest, OpenSettingsDocument)
{
    struct Case
    {
        const char* label;
        const char* content; // nullptr: no file
        bool create;
        bool expectedResult;
        const char* expectedRootTag; // nullptr: no document
    };
    // The cases show that an uppercase root tag is accepted. Another root tag is kept but returns
    // false, and text that does not parse, or an empty file, leaves no document.
    const Case cases[] = {
        { "missing, create", nullptr, true, true, "Halvorn" },
        { "missing, no create", nullptr, false, false, nullptr },
        { "root in capitals", "<HALVORN><a/></HALVORN>", false, true, "HALVORN" },
        { "other root", "<Other/>", true, false, "Other" },
        { "does not parse", "<Halvorn><a></Halvorn>", true, false, nullptr },
        { "empty file", "", true, false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        hvntest::clearTestHome();
        if (c.content != nullptr)
            writeText (makerFile ("doc.conf"), c.content);

        juce::String path;
        // Starts with a document already present, so cases expecting nullptr prove that opening
        // reset it.
        auto document = std::make_unique<juce::XmlElement> ("Previous");
        const bool result = openSettingsDocument ("doc.conf", path, document, c.create);

        EXPECT_EQ (result, c.expectedResult);
        EXPECT_EQ (path, makeSettingsFilePath ("doc.conf"));
        // The nullptr check runs only for cases with a file; with no file, the document is checked
        // only where a root tag is expected.
        if (c.expectedRootTag == nullptr && c.content != nullptr)
        {
            EXPECT_EQ (document, nullptr);
        }
        if (c.expectedRootTag != nullptr)
        {
            ASSERT_NE (document, nullptr);
            EXPECT_EQ (document->getTagName(), c.expectedRootTag);
        }
        if (c.content == nullptr)
        {
            EXPECT_FALSE (makerFile ("doc.conf").exists()) << "opening never writes";
        }
    }
}

TEST_F (ConfigFilesTest, OpeningWithCreateMakesTheMakerFolderOnly)
{
    juce::String path;
    std::unique_ptr<juce::XmlElement> document;
    // Without create, nothing is made, not even the folder.
    EXPECT_FALSE (openSettingsDocument ("x.conf", path, document, false));
    EXPECT_FALSE (hvntest::makerFolder().exists());

    EXPECT_TRUE (openSettingsDocument ("x.conf", path, document, true));
    EXPECT_TRUE (hvntest::makerFolder().isDirectory());
}

TEST_F (ConfigFilesTest, SectionAttributesMatchTagsIgnoringCaseAndNamesExactly)
{
    auto root = juce::parseXML ("<Halvorn><UI_SCALE scale=\"1.25\" Old=\"x\"/><ui_scale scale=\"2\"/></Halvorn>");
    ASSERT_NE (root, nullptr);

    struct Case
    {
        const char* section;
        const char* key;
        const char* alternative;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        { "ui_scale", "scale", "", true, "1.25" },     // first section wins, tag case ignored
        { "ui_scale", "SCALE", "", false, "untouched" }, // attribute case matters
        { "ui_scale", "newKey", "Old", true, "x" },    // alternative key
        { "ui_scale", "newKey", "old", false, "untouched" },
        { "missing", "scale", "", false, "untouched" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.section) + "/" + c.key);
        juce::String out ("untouched");
        // Section tags match ignoring case and the first match wins. Attribute names, the
        // alternative included, must match exactly. On failure, out keeps its old value.
        EXPECT_EQ (settingsGetAttribute (root.get(), c.section, c.key, c.alternative, out), c.found);
        EXPECT_EQ (out, c.value);
    }

    juce::String out ("untouched");
    // A null root is a plain miss.
    EXPECT_FALSE (settingsGetAttribute (nullptr, "ui_scale", "scale", "", out));
}

TEST_F (ConfigFilesTest, SettingAnAttributeReplacesInPlaceOrAppends)
{
    auto root = juce::parseXML ("<Halvorn><Snap a=\"1\" b=\"2\"/></Halvorn>");
    ASSERT_NE (root, nullptr);

    // Section lookup ignores case here too, so "snap" updates Snap. Existing attributes keep their
    // place, new ones are appended, and a missing section is added as a new child at the end.
    settingsSetAttribute (*root, "snap", "a", "10");
    settingsSetAttribute (*root, "snap", "c", "3");
    settingsSetAttribute (*root, "rendering", "always_highest_quality", "no");

    EXPECT_EQ (root->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<Halvorn><Snap a=\"10\" b=\"2\" c=\"3\"/><rendering always_highest_quality=\"no\"/></Halvorn>");
}

TEST_F (ConfigFilesTest, ModificationTimesHaveMilliseconds)
{
    const auto file = makerFile ("time.conf");
    writeText (file, "<Halvorn/>");

    // The two stamps fall in the same second and differ only in milliseconds, so a reader that
    // drops milliseconds fails one of the checks.
    ASSERT_TRUE (setModificationTimeMs (file, 1700000000123));
    EXPECT_EQ (hvn::fileModificationTimeMs (file.getFullPathName()), 1700000000123);
    ASSERT_TRUE (setModificationTimeMs (file, 1700000000987));
    EXPECT_EQ (hvn::fileModificationTimeMs (file.getFullPathName()), 1700000000987);

    // A missing file and an empty path both give 0.
    EXPECT_EQ (hvn::fileModificationTimeMs (makerFile ("missing.conf").getFullPathName()), 0);
    EXPECT_EQ (hvn::fileModificationTimeMs ({}), 0);
}

TEST_F (ConfigFilesTest, BooleanAttributesLookAtTheFirstNonBlankCharacter)
{
    // Only the first non-blank character counts: 1, t or y in either case is true, and anything
    // else is false. That includes "2", unlike the AAX switches, where any nonzero number is on.
    const std::pair<const char*, bool> cases[] = {
        { "1", true }, { "t", true }, { "True", true }, { "yes", true }, { "Y", true }, { "  yes", true },
        { "0", false }, { "no", false }, { "false", false }, { "", false }, { " ", false }, { "2", false },
    };
    for (const auto& [text, expected] : cases)
    {
        juce::XmlElement element ("preset");
        element.setAttribute ("_Partial_", text);
        EXPECT_EQ (hvn::getConfigBool (element, "_Partial_"), expected) << "'" << text << "'";
    }
    // A missing attribute reads as false.
    EXPECT_FALSE (hvn::getConfigBool (juce::XmlElement ("preset"), "_Partial_"));
}

} // namespace
