/*
 * Tests for the embedded resource table. findEmbeddedResource maps a name to a data pointer and
 * byte size through hvn::embeddedResourceHash. The tests pin down that hash, the lookup for known,
 * unknown and colliding names, the table's consistency, and the separate icon font accessor. The
 * remaining tests parse the shaders, help JSON and XML, and the factory preset bank to check their
 * structure and spot values. textOf and resourceText turn a found resource into a String;
 * resourceText fails the test without stopping it when the name is missing.
 */
#include "product/processor/EmbeddedResources.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <set>

namespace
{
juce::String textOf (const char* data, std::int32_t size)
{
    // The size is passed explicitly, so the text ends at the resource's last byte even without a
    // terminating zero.
    return juce::String::fromUTF8 (data, (int) size);
}

juce::String resourceText (const char* name)
{
    std::int32_t size = -1;
    const auto* data = findEmbeddedResource (name, size);
    // EXPECT is used because gtest's ASSERT cannot appear in a function that returns a value. A
    // missing resource gives an empty String, so callers fail on content instead of reading null.
    EXPECT_NE (data, nullptr) << name;
    return data != nullptr ? textOf (data, size) : juce::String();
}

TEST (EmbeddedResources, NameHash)
{
    // A 31-based polynomial over signed chars. "Aa" gives 31 x 65 + 97 = 2112 and "BB" gives 31 x
    // 66 + 66 = 2112, a collision. "\xe9" reads as 233 - 256 = -23.
    const struct { const char* name; std::int32_t hash; } cases[] = {
        { "help_json",     1297102630 },
        { "presets_xml",   -1053647156 },
        { "a",             97 },
        { "Aa",            2112 },
        { "BB",            2112 },
        // Bytes above 0x7f count as negative.
        { "\xe9",          -23 },
        { "a\xe9",         31 * 97 - 23 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hvn::embeddedResourceHash (c.name), c.hash) << c.name;
}

TEST (EmbeddedResources, LookupByName)
{
    const char* names[] = { "QuilloLineShader_shader", "QuilloLineHQShader_shader", "RulerShader_shader",
                            "help_json", "defaultHelp_json", "help_xml", "defaultHelp_xml", "presets_xml" };

    for (auto* name : names)
    {
        std::int32_t size = -1;
        const auto* data = findEmbeddedResource (name, size);
        // Asserted because data[size - 1] below would otherwise read through a null pointer.
        ASSERT_NE (data, nullptr) << name;
        EXPECT_GT (size, 0) << name;
        // The last byte belongs to the resource, not to some neighbour.
        EXPECT_NE (data[size - 1], 0) << name;
    }

    std::int32_t size = 0;
    ASSERT_NE (findEmbeddedResource ("help_json", size), nullptr);
    // The exact byte count ties this test to the current help_json content.
    EXPECT_EQ (size, 5727);

    EXPECT_EQ (resourceText ("help_xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<helpResources>\n</helpResources>");
}

TEST (EmbeddedResources, UnknownNamesAreNotFound)
{
    // Covers null, empty, a different letter case and a trailing space; none of them may match.
    const char* names[] = { nullptr, "", "authors_txt", "HandleShader_shader", "Help_json", "help_json ",
                            "fontawesomewebfont_ttf" };

    for (auto* name : names)
    {
        // The non-zero starting value shows that a failed lookup resets size to 0.
        std::int32_t size = 1234;
        EXPECT_EQ (findEmbeddedResource (name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResources, OnlyTheHashIsCompared)
{
    // "iF" and "he" hash alike (31 * 'i' + 'F' == 31 * 'h' + 'e').
    std::int32_t size = 0, collidingSize = 0;
    // 31 x 105 + 70 = 3325 = 31 x 104 + 101, and the remaining characters match, so the whole hash
    // is equal.
    const auto* data = findEmbeddedResource ("help_json", size);
    // The colliding name gets help_json's pointer and size, so the name text itself is never
    // compared.
    EXPECT_EQ (findEmbeddedResource ("iFlp_json", collidingSize), data);
    EXPECT_EQ (collidingSize, size);
}

TEST (EmbeddedResources, TableHashesAreDistinctAndLeaveOutTheIconFont)
{
    std::set<std::int32_t> hashes;
    const auto icon = hvn::embedded::iconFont();
    ASSERT_NE (icon.data, nullptr);
    ASSERT_GT (icon.size, 0);

    for (int i = 0; i < hvn::numEmbeddedResources(); ++i)
    {
        const auto entry = hvn::embeddedResourceEntry (i);
        SCOPED_TRACE (entry.name);
        // set::insert reports false for a duplicate. Any two entries sharing a hash fail here,
        // which matters because lookup compares hashes only.
        EXPECT_TRUE (hashes.insert (entry.hash).second);
        // The stored hash must match the hash recomputed from the entry's name.
        EXPECT_EQ (entry.hash, hvn::embeddedResourceHash (entry.name));
        // The icon font is reached only through iconFont(), never through the table.
        EXPECT_NE (entry.content.data, icon.data);

        std::int32_t size = 0;
        // A round trip by each entry's name must return that entry's own data and size.
        EXPECT_EQ (findEmbeddedResource (entry.name, size), entry.content.data);
        EXPECT_EQ (size, entry.content.size);
    }

    // The icon font is a TrueType file with the glyphs the look-and-feels draw.
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (icon.data), 0x00010000u);
}

TEST (EmbeddedResources, ShadersHoldAVertexAndAFragmentProgram)
{
    for (auto* name : { "QuilloLineShader_shader", "QuilloLineHQShader_shader", "RulerShader_shader" })
    {
        SCOPED_TRACE (name);
        const auto text = resourceText (name);
        // Each shader resource holds both stages as text, split at the marker lines. The fragment
        // marker must come after the start.
        EXPECT_TRUE (text.startsWith ("#vertex___"));
        const auto fragment = text.indexOf ("#fragment___");
        EXPECT_GT (fragment, 0);
        // The version line is searched from the fragment marker to the end of the text.
        EXPECT_TRUE (text.substring (fragment).contains ("#version 330"));
    }
}

TEST (EmbeddedResources, ProductHelpJson)
{
    const auto parsed = juce::JSON::parse (resourceText ("help_json"));
    // A missing "help" key gives no object and a null pointer, and the ASSERT then stops the test.
    auto* help = parsed["help"].getDynamicObject();
    ASSERT_NE (help, nullptr);

    const char* keys[] = { "fullscreen", "display", "resize", "pauseButton", "legendButton", "resizeH", "resizeV",
                           "editPlots", "closeEditing", "systemBandwidth", "auditoryBandwidth", "legendDetailPanel",
                           "legendPreviewPanel", "plotPreview", "dc", "plotActive", "plotSource", "plotOffset",
                           "plotColour", "plotStyle", "plotDecode", "plotSmoothing", "plotDetection",
                           "plotDetectionTiming", "weightingCombo", "masking", "invertMasking", "audibleBandwidth",
                           "precisionCombo", "rangeCombo", "maxCombo" };
    const auto& properties = help->getProperties();
    // The count is checked first and then each name by index, so both the key set and its order in
    // the parsed object are fixed.
    ASSERT_EQ (properties.size(), (int) std::size (keys));

    for (int i = 0; i < properties.size(); ++i)
    {
        EXPECT_EQ (properties.getName (i).toString(), keys[i]);
        const auto& entry = properties.getValueAt (i);
        EXPECT_TRUE (entry.hasProperty ("title")) << keys[i];
        EXPECT_TRUE (entry.hasProperty ("description")) << keys[i];
    }

    // The bullet character U+2022 followed by a space, as used in the list-style descriptions.
    const juce::String bullet = juce::String::charToString ((juce::juce_wchar) 0x2022) + " ";
    const struct { const char* key; juce::String title, description; } cases[] = {
        { "closeEditing", "Compact Mode", "Switches back to a compact \"legend\" layout" },
        { "legendDetailPanel", "*BLIND*", "" },
        { "masking", "Auditory Masking",
          "The auditory masking options darken the spectral areas that will likely end up masked to an average "
          "human. In modern lossy compression formats, it's these areas get assigned the least amount of bits, "
          "i.e. the least amount of fidelity." },
        { "plotDetection", "Plot Detection", "Defines the plot's detection mode:\n\n" + bullet + "Peak\n" + bullet + "RMS" },
        { "plotSource", "Plot Source",
          "Defines the plot's source:\n\n"
          + bullet + "Input: The plugin's main audio input.\n"
          + bullet + "Sidechain: The plugin's audio sidechain input.\n"
          + bullet + "Instance: The main audio input of another HVN QUILLO instance.\n"
          + bullet + "File: An external audio file.\n\n"
          "A plot calibration slider can be turned on from this menu, allowing to add/remove gain for the selected source." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        EXPECT_EQ (help->getProperty (c.key)["title"].toString(), c.title);
        EXPECT_EQ (help->getProperty (c.key)["description"].toString(), c.description);
    }

    // The bullets are written as JSON escapes, so the resource itself is plain ASCII.
    EXPECT_TRUE (resourceText ("help_json").contains ("\\u2022 Peak"));
}

TEST (EmbeddedResources, FrameworkHelpJsonAndXmlHaveTheSameKeys)
{
    const auto parsed = juce::JSON::parse (resourceText ("defaultHelp_json"));
    auto* help = parsed["help"].getDynamicObject();
    ASSERT_NE (help, nullptr);

    // The XML keeps titles of its own; the JSON, read later, always replaces them.
    const struct { const char* key; const char* jsonTitle; const char* xmlTitle; } keys[] = {
        { "abStates", "A/B States", "A/B States" }, { "help", "Inline Help Tooltips", "Dynamic help mode" },
        { "presetManagement", "Preset management", "Preset management" }, { "settings", "Preferences", "Settings" },
        { "undoRedo", "Undo/Redo", "Undo/Redo" },
    };
    // The same key table serves as the expected count for both the JSON and the XML.
    ASSERT_EQ (help->getProperties().size(), (int) std::size (keys));

    // Two-part descriptions are joined by a line feed followed by a carriage return.
    EXPECT_EQ (help->getProperty ("abStates")["description"].toString(),
               "A/B allows to switch between two parameter states, i.e. quickly compare alternative control settings."
               "\n\rA>B or B<A copies one state to another.");

    const auto xmlData = hvn::embedded::defaultHelpXml();
    const auto xml = juce::parseXML (textOf (xmlData.data, xmlData.size));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "helpResources");
    EXPECT_EQ (xml->getNumChildElements(), (int) std::size (keys));

    for (const auto& k : keys)
    {
        SCOPED_TRACE (k.key);
        EXPECT_EQ (help->getProperty (k.key)["title"].toString(), k.jsonTitle);

        // getChildByName returns null for a missing child, hence the ASSERT before the attribute
        // is read.
        auto* element = xml->getChildByName (k.key);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getStringAttribute ("title"), k.xmlTitle);
        EXPECT_TRUE (element->getAllSubText().isNotEmpty());
    }

    const auto productXml = hvn::embedded::helpXml();
    const auto product = juce::parseXML (textOf (productXml.data, productXml.size));
    ASSERT_NE (product, nullptr);
    EXPECT_EQ (product->getTagName(), "helpResources");
    // The product's own help XML is an empty helpResources root.
    EXPECT_EQ (product->getNumChildElements(), 0);
}

TEST (EmbeddedResources, FactoryBankLayout)
{
    const auto data = hvn::embedded::presetsXml();
    const auto bank = juce::parseXML (textOf (data.data, data.size));
    ASSERT_NE (bank, nullptr);
    EXPECT_EQ (bank->getTagName(), "presets");
    // The root must carry no attributes.
    EXPECT_EQ (bank->getNumAttributes(), 0);

    const char* names[] = { "Default", "RMS 1/12", "Left Right Peak 1/12", "Left Right Peak Raw", "Sum Diff Peak 1/12",
                            "Human (RMS, Masked, K-Weighting)", "Human (Left, Right, Diff)", "Peak to RMS 1/12" };
    ASSERT_EQ (bank->getNumChildElements(), (int) std::size (names));

    for (int i = 0; i < bank->getNumChildElements(); ++i)
    {
        auto* preset = bank->getChildElement (i);
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (preset->getTagName(), "preset");
        EXPECT_EQ (preset->getNumAttributes(), 1);
        // Each preset's only attribute is its display name under _Name_, in the order of names.
        EXPECT_EQ (preset->getStringAttribute ("_Name_"), names[i]);
        ASSERT_EQ (preset->getNumChildElements(), 1);
        auto* values = preset->getChildByName ("Halvorn");
        ASSERT_NE (values, nullptr);
        // Every preset stores 46 parameter attributes, from fftPrecision first to
        // plotSourceInstance_3 last.
        EXPECT_EQ (values->getNumAttributes(), 46);
        EXPECT_EQ (values->getAttributeName (0), "fftPrecision");
        EXPECT_EQ (values->getAttributeName (45), "plotSourceInstance_3");
    }

    const struct { int preset; const char* id; const char* value; } values[] = {
        { 0, "plotColour_0", "Cold Spectr." },
        { 0, "plotVisible_2", "Off" },
        { 3, "fftWeighting", "No weighting" },
        { 5, "fftMasking", "On" },
        { 6, "fftPrecision", "High" },
        { 7, "plotColour_3", "Magenta" },
    };

    // Spot values are stored as display text such as "Off" or "High". preset indexes into names,
    // which labels a failure.
    for (const auto& v : values)
        EXPECT_EQ (bank->getChildElement (v.preset)->getChildByName ("Halvorn")->getStringAttribute (v.id), v.value)
            << names[v.preset] << " " << v.id;
}
} // namespace
