/*
 * Tests how hvn::HelpLibrary merges help texts from several sources and looks entries up by key.
 * load takes a HelpTextSources bundle and an alert callback. The bundle holds the product and
 * framework XML strings, a resource finder for the embedded product and framework JSON, and a user
 * JSON file. The expected results below require later sources to replace earlier ones in this
 * order: product XML, framework XML, product JSON, framework JSON, user file. The fixture serves
 * the JSON from an in-memory table and a temporary user file, while the later tests load the real
 * embedded resources and check their keys and texts.
 */
#include "framework/overlays/HelpTexts.h"

#include "product/processor/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace
{
// A resource table of two JSON texts for the lookup tests.
std::map<std::string, std::string>& fakeResources()
{
    // A function-local static, so the plain function findFake can reach it. SetUp reassigns it
    // before every fixture test, and MissingOrEmptyEmbeddedJsonIsSkipped replaces it again inside
    // the test.
    static std::map<std::string, std::string> resources;
    return resources;
}

// Has the same signature as findEmbeddedResource, so it can be assigned to sources.findResource.
// It returns a pointer into the table's stored string and that string's byte count in size. The
// pointer stays valid only until the table is reassigned.
const char* findFake (const char* name, std::int32_t& size)
{
    auto& table = fakeResources();
    const auto it = table.find (name);

    // Unknown names report size 0 and a null pointer, which the library must treat as a missing
    // resource.
    if (it == table.end())
    {
        size = 0;
        return nullptr;
    }

    size = (std::int32_t) it->second.size();
    return it->second.c_str();
}

// Keeps the last alert the library raised and how many it raised, so tests can check both the text
// and the count.
struct Alert
{
    juce::String title, message;
    int count = 0;
};

class HelpLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The product JSON covers the edge cases: an empty description, a title only, a
        // description only, and an entry that is not an object. Both tables define settings, so
        // the precedence between them shows.
        fakeResources() = {
            { "help_json", R"({"help": {
                  "display":   { "title": "Display", "description": "Plotting area." },
                  "blind":     { "title": "*BLIND*", "description": "" },
                  "titleOnly": { "title": "Only a title" },
                  "descOnly":  { "description": "Only a description" },
                  "notObject": "a string",
                  "settings":  { "title": "Product settings", "description": "from the product" } }})" },
            { "defaultHelp_json", R"({"help": {
                  "settings": { "title": "Preferences", "description": "from the framework" } }})" },
        };

        // A fresh temporary file for each test; load writes it, or deletes it to make the user
        // file missing.
        userFile = juce::File::createTempFile ("_help.json");
        // Two product XML entries, one with a title attribute and one without. FromXml differs
        // only in letter case from the framework's fromxml tag.
        sources.productXml = R"(<?xml version="1.0" encoding="UTF-8"?><helpResources>
                                  <FromXml title="Xml title"><![CDATA[Xml text]]></FromXml>
                                  <noTitle><![CDATA[Text without title]]></noTitle>
                                </helpResources>)";
        sources.frameworkXml = R"(<?xml version="1.0" encoding="UTF-8"?><helpResources>
                                  <settings title="Settings"><![CDATA[xml settings]]></settings>
                                  <fromxml title="Framework xml"><![CDATA[later xml]]></fromxml>
                                </helpResources>)";
        // The library fetches both JSON texts through this finder, and the table answers help_json
        // and defaultHelp_json.
        sources.findResource = findFake;
        sources.userFile = userFile;
    }

    void TearDown() override { userFile.deleteFile(); }

    // Each call rewrites only the user file; the alert record keeps accumulating, so tests that
    // loop clear it themselves.
    hvn::HelpLibrary load (const juce::String& userText)
    {
        // An empty text means no user file at all, rather than an empty one.
        if (userText.isEmpty())
            userFile.deleteFile();
        else
            userFile.replaceWithText (userText);

        hvn::HelpLibrary library;
        library.load (sources, [this] (const juce::String& t, const juce::String& m)
        {
            alert.title = t;
            alert.message = m;
            ++alert.count;
        });
        return library;
    }

    juce::File userFile;
    hvn::HelpTextSources sources;
    Alert alert;
};

using Entry = hvn::HelpEntry;

TEST_F (HelpLibraryTest, LaterSourcesReplaceEarlierOnes)
{
    // The user file overrides settings with a title only, tries a Display key in the wrong letter
    // case, and adds a key found nowhere else.
    const auto library = load (R"({"help": {
        "settings": { "title": "Mine" },
        "Display":  { "title": "Wrong case", "description": "never used" },
        "newKey":   { "title": "User", "description": "user text" } }})");
    // A user file that parses raises no alert.
    EXPECT_EQ (alert.count, 0);

    // Each key with the entry it must yield, or nullopt where lookup must return nothing.
    const struct { const char* key; std::optional<Entry> expected; } cases[] = {
        // XML tags match in any letter case; the later framework XML replaces the product's.
        { "fromXml",   Entry { "Framework xml", "later xml" } },
        { "FROMXML",   Entry { "Framework xml", "later xml" } },
        { "noTitle",   Entry { "Warning: Missing headline", "Text without title" } },
        // A user entry with a title only still replaces both texts.
        { "settings",  Entry { "Mine", "Error: description" } },
        { "Settings",  Entry { "Settings", "xml settings" } },
        // JSON keys match exactly: the user's "Display" does not touch "display".
        { "display",   Entry { "Display", "Plotting area." } },
        { "descOnly",  Entry { "Error: title", "Only a description" } },
        { "titleOnly", Entry { "Only a title", "Error: description" } },
        { "blind",     Entry { "*BLIND*", "" } },
        { "newKey",    Entry { "User", "user text" } },
        // An entry that is not an object, an unknown key and an empty key give nothing.
        { "notObject", std::nullopt },
        { "unknown",   std::nullopt },
        { "",          std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto found = library.lookup (c.key);
        // ASSERT, so the expected entry is dereferenced only when both sides hold a value.
        ASSERT_EQ (found.has_value(), c.expected.has_value());

        if (found)
        {
            EXPECT_EQ (found->title, c.expected->title);
            EXPECT_EQ (found->description, c.expected->description);
        }
    }
}

TEST_F (HelpLibraryTest, UserFilesThatParseButDoNotFitAreIgnoredQuietly)
{
    // Each text is valid JSON but has no object under a top-level help, so the user layer adds
    // nothing and no alert is raised.
    const char* texts[] = {
        R"([ { "help": { "settings": { "title": "x" } } } ])",
        R"({ "help": [ "settings" ] })",
        R"({ "help": "settings" })",
        R"({ "other": { "settings": { "title": "x" } } })",
        "   ",   // JUCE's reader takes blanks as an empty document
    };

    for (auto* text : texts)
    {
        SCOPED_TRACE (text);
        // alert accumulates across loads, so it is cleared for each text.
        alert = {};
        const auto library = load (text);
        EXPECT_EQ (alert.count, 0);
        // settings then comes from the framework JSON, the highest layer left.
        EXPECT_EQ (library.lookup ("settings")->title, "Preferences");
    }
}

TEST_F (HelpLibraryTest, UserFileThatDoesNotParseRaisesTheAlertAndContributesNothing)
{
    // A truncated text, a non-JSON text and a malformed text: each must raise exactly one alert
    // titled Help.json Error.
    for (auto* text : { "{ \"help\": { \"settings\": ", "not json at all", "{ \"help\": } " })
    {
        SCOPED_TRACE (text);
        alert = {};
        const auto library = load (text);
        EXPECT_EQ (alert.count, 1);
        EXPECT_EQ (alert.title, "Help.json Error");
        EXPECT_TRUE (alert.message.isNotEmpty());
        // A failed parse leaves the user JSON void, so the embedded layers answer as before.
        EXPECT_TRUE (library.userHelpJson.isVoid());
        EXPECT_EQ (library.lookup ("settings")->title, "Preferences");
    }
}

TEST_F (HelpLibraryTest, MissingUserFileOrAFolderInItsPlaceIsNotAnError)
{
    // An empty text deletes the user file before loading.
    auto library = load ({});
    EXPECT_EQ (alert.count, 0);

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("help-folder-test");
    folder.createDirectory();
    // A directory at the user file's path must be skipped without an alert.
    sources.userFile = folder;
    library.load (sources, [this] (const juce::String&, const juce::String&) { ++alert.count; });
    EXPECT_EQ (alert.count, 0);
    folder.deleteRecursively();
}

TEST_F (HelpLibraryTest, MissingOrEmptyEmbeddedJsonIsSkipped)
{
    // Only the product JSON name is present, with an empty text; defaultHelp_json is absent, so
    // the finder returns null for it.
    fakeResources() = { { "help_json", "" } };
    const auto library = load ({});
    // Both cases, the empty text and the missing name, leave the parsed JSON void.
    EXPECT_TRUE (library.productHelpJson.isVoid());
    EXPECT_TRUE (library.frameworkHelpJson.isVoid());
    // The framework XML still answers.
    EXPECT_EQ (library.lookup ("settings")->title, "Settings");
}

TEST (HelpUserFile, LiesInTheMakerFolderNamedAfterTheProduct)
{
    // The expected file name and the name of its parent folder are fixed strings.
    const auto file = hvn::defaultUserHelpFile();
    EXPECT_EQ (file.getFileName(), "HVN Quillo_help.json");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Halvorn");
}

//==============================================================================
// The embedded texts themselves.
juce::String embeddedText (const char* name)
{
    std::int32_t size = 0;
    const char* data = findEmbeddedResource (name, size);
    // A null pointer, as for an unknown name, gives an empty string; otherwise exactly size bytes
    // are decoded as UTF-8.
    return data != nullptr ? juce::String::fromUTF8 (data, (int) size) : juce::String();
}

// Loads the library from the real embedded XML and JSON without assigning a user file. Any alert
// fails the current test.
hvn::HelpLibrary embeddedLibrary()
{
    const auto product = hvn::embedded::helpXml();
    const auto framework = hvn::embedded::defaultHelpXml();
    hvn::HelpTextSources sources;
    sources.productXml = juce::String::fromUTF8 (product.data, (int) product.size);
    sources.frameworkXml = juce::String::fromUTF8 (framework.data, (int) framework.size);
    sources.findResource = findEmbeddedResource;

    hvn::HelpLibrary library;
    library.load (sources, [] (const juce::String&, const juce::String&) { ADD_FAILURE(); });
    return library;
}

// Lists the keys under help in the order the parsed object stores them, which ProductKeysInOrder
// compares element by element. Anything other than an object under help gives an empty list.
juce::StringArray jsonKeys (const juce::var& json)
{
    juce::StringArray keys;

    if (auto* help = json["help"].getDynamicObject())
        for (const auto& p : help->getProperties())
            keys.add (p.name.toString());

    return keys;
}

TEST (EmbeddedHelpTexts, ProductKeysInOrder)
{
    const auto library = embeddedLibrary();
    const juce::StringArray expected { "fullscreen", "display", "resize", "pauseButton", "legendButton", "resizeH",
                                       "resizeV", "editPlots", "closeEditing", "systemBandwidth", "auditoryBandwidth",
                                       "legendDetailPanel", "legendPreviewPanel", "plotPreview", "dc", "plotActive",
                                       "plotSource", "plotOffset", "plotColour", "plotStyle", "plotDecode",
                                       "plotSmoothing", "plotDetection", "plotDetectionTiming", "weightingCombo",
                                       "masking", "invertMasking", "audibleBandwidth", "precisionCombo", "rangeCombo",
                                       "maxCombo" };
    // StringArray equality depends on order, so the embedded JSON must keep this key order.
    EXPECT_EQ (jsonKeys (library.productHelpJson), expected);
    EXPECT_EQ (jsonKeys (library.frameworkHelpJson),
               (juce::StringArray { "abStates", "help", "presetManagement", "settings", "undoRedo" }));
}

TEST (EmbeddedHelpTexts, TextsWithEscapesComeOutAsWritten)
{
    const auto library = embeddedLibrary();
    // U+2022 is the bullet character the descriptions use in their lists.
    const juce::String bullet = juce::String::charToString ((juce::juce_wchar) 0x2022);

    // Titles and descriptions as they come out after JSON unescaping, including the newline and
    // carriage-return pairs in the framework texts.
    const struct { const char* key; juce::String title, description; } cases[] = {
        { "plotDetection", "Plot Detection", "Defines the plot's detection mode:\n\n" + bullet + " Peak\n" + bullet + " RMS" },
        { "closeEditing", "Compact Mode", "Switches back to a compact \"legend\" layout" },
        { "legendDetailPanel", "*BLIND*", "" },
        { "resizeV", "Plugin Window Resize", "Resizes the plugin window" },
        { "maxCombo", "Analyser Maximum", "Specifies the maximum analyser value in decibel." },
        { "fullscreen", "FullScreen Mode", "Enters/Exits fullscreen mode. Fullscreen mode can also be closed via the ESC key." },
        // The framework JSON replaces the framework XML for all five keys.
        { "abStates", "A/B States", "A/B allows to switch between two parameter states, i.e. quickly compare "
                                    "alternative control settings.\n\rA>B or B<A copies one state to another." },
        { "help", "Inline Help Tooltips", "Shows detailed information tooltips for all elements of the user interface.\n\r"
                                          "Hover the mouse cursor over the control of interest to show additional "
                                          "information. Clicking the help button again hides the tooltips." },
        { "settings", "Preferences", "The preferences dialog offers access to various preferences, data import/export, "
                                     "version info, and more." },
        { "undoRedo", "Undo/Redo", "The undo/redo buttons allow to navigate previous control states. A detailed "
                                   "description of the event is shown in a tooltip.\n\rNote: Certain controls are not "
                                   "being tracked by the undo history (e.g. \"Bypass\")." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto entry = library.lookup (c.key);
        ASSERT_TRUE (entry.has_value());
        EXPECT_EQ (entry->title, c.title);
        EXPECT_EQ (entry->description, c.description);
    }

    const auto plotSource = library.lookup ("plotSource")->description;
    // Checked by containment, since only this bullet line of the long description is pinned down.
    EXPECT_TRUE (plotSource.contains ("\n" + bullet + " Instance: The main audio input of another HVN QUILLO instance."));
    // The bullets are JSON escapes in the resource, so it is plain ASCII.
    EXPECT_TRUE (embeddedText ("help_json").contains ("\\u2022 Peak"));

    // Keys with no text anywhere show nothing.
    EXPECT_FALSE (library.lookup ("resizeHandle").has_value());
    // These keys must yield nothing from any layer.
    EXPECT_FALSE (library.lookup ("bandwidth").has_value());
}

TEST (EmbeddedHelpTexts, FrameworkXmlHasTheFiveKeysWithTheirOwnTitles)
{
    const auto library = embeddedLibrary();
    // The framework XML is parsed and kept even though the framework JSON replaces all of its
    // entries.
    ASSERT_NE (library.frameworkHelpXml, nullptr);
    EXPECT_EQ (library.frameworkHelpXml->getTagName(), "helpResources");

    const struct { const char* key; const char* title; } keys[] = {
        { "abStates", "A/B States" }, { "help", "Dynamic help mode" }, { "presetManagement", "Preset management" },
        { "settings", "Settings" }, { "undoRedo", "Undo/Redo" },
    };

    // Exactly five children, so an extra entry in the embedded XML fails here.
    ASSERT_EQ (library.frameworkHelpXml->getNumChildElements(), (int) std::size (keys));

    for (const auto& k : keys)
    {
        SCOPED_TRACE (k.key);
        auto* element = library.frameworkHelpXml->getChildByName (k.key);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getStringAttribute ("title"), k.title);
        EXPECT_TRUE (element->getAllSubText().isNotEmpty());
    }

    ASSERT_NE (library.productHelpXml, nullptr);
    EXPECT_EQ (library.productHelpXml->getTagName(), "helpResources");
    // The embedded product XML is a root element with no entries.
    EXPECT_EQ (library.productHelpXml->getNumChildElements(), 0);
}
} // namespace

namespace
{
// Checks the sources the product installs for the help overlay, then loads them with any alert
// failing the test.
TEST (EmbeddedHelpTexts, TheProductRegistersItsSourcesForTheHelpOverlay)
{
    const auto sources = hvn::installedHelpTextSources();
    // A function pointer comparison: the product must use the embedded finder itself.
    EXPECT_EQ (sources.findResource, &findEmbeddedResource);
    EXPECT_EQ (sources.userFile, hvn::defaultUserHelpFile());

    hvn::HelpLibrary library;
    library.load (sources, [] (const juce::String&, const juce::String&) { ADD_FAILURE(); });
    // settings comes from the framework JSON, and plotSource from the product JSON.
    EXPECT_EQ (library.lookup ("settings")->title, "Preferences");
    EXPECT_EQ (library.lookup ("plotSource")->title, "Plot Source");
    ASSERT_NE (library.frameworkHelpXml, nullptr);
    EXPECT_EQ (library.frameworkHelpXml->getNumChildElements(), 5);
}
} // namespace
