/*
 * Collects help texts from up to five sources and answers lookups by key. installedHelpTextSources
 * asks the registered provider, or falls back to the user file alone. HelpLibrary::load parses
 * every source once, and lookup then applies the sources in a fixed order, so each later source
 * overwrites the fields an earlier one set.
 */
#include "framework/overlays/HelpTexts.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/HalvornAudioProcessor.h"

#include <atomic>

namespace hvn
{
namespace
{
// Constant-initialised, so a provider registered during static initialisation is never lost.
std::atomic<HelpTextSourceProvider> helpTextSourceProvider { nullptr };

// Returns a void var whenever the finder, the resource or its text is missing or empty, so
// applyJson later finds no object and leaves the entry untouched.
juce::var parseEmbeddedJson (ResourceFinder find, const char* name)
{
    if (find == nullptr)
        return {};

    std::int32_t size = 0;
    const char* data = find (name, size);

    if (data == nullptr || size <= 0)
        return {};

    const auto text = juce::String::fromUTF8 (data, (int) size);

    if (text.isEmpty())
        return {};

    // A broken embedded text simply contributes nothing.
    juce::var parsed;
    juce::JSON::parse (text, parsed);
    return parsed;
}

void applyXml (const juce::XmlElement* root, const juce::String& key, HelpEntry& entry)
{
    if (root == nullptr)
        return;

    // Only the first child whose tag matches counts. A match without a title attribute still gets
    // the warning headline, so it still yields a non-empty title.
    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (key))
        {
            entry.description = child->getAllSubText();
            entry.title = child->getStringAttribute ("title", "Warning: Missing headline");
            return;
        }
    }
}

void applyJson (const juce::var& source, const juce::String& key, HelpEntry& entry)
{
    auto* root = source.getDynamicObject();

    if (root == nullptr)
        return;

    auto* help = root->getProperty ("help").getDynamicObject();

    if (help == nullptr)
        return;

    const juce::Identifier id (key);

    if (! help->hasProperty (id))
        return;

    auto* item = help->getProperty (id).getDynamicObject();

    if (item == nullptr)
        return;

    // A key found in a later source overwrites both fields. If the user file lists a key with only
    // a description, the title becomes "Error: title" even when the XML had a real one.
    entry.title = item->hasProperty ("title") ? item->getProperty ("title").toString() : juce::String ("Error: title");
    entry.description = item->hasProperty ("description") ? item->getProperty ("description").toString()
                                                          : juce::String ("Error: description");
}
} // namespace

juce::File defaultUserHelpFile()
{
    return juce::File (makeSettingsFilePath (juce::String (productName) + "_help.json"));
}

void setHelpTextSourceProvider (HelpTextSourceProvider provider) noexcept
{
    helpTextSourceProvider.store (provider);
}

HelpTextSources installedHelpTextSources()
{
    // A registered provider supplies all sources, including the user file; the default applies
    // only without one.
    if (auto provider = helpTextSourceProvider.load())
        return provider();

    HelpTextSources sources;
    sources.userFile = defaultUserHelpFile();
    return sources;
}

void HelpLibrary::load (const HelpTextSources& sources, const HelpAlertSink& alert)
{
    productHelpXml = juce::parseXML (sources.productXml);
    frameworkHelpXml = juce::parseXML (sources.frameworkXml);

    productHelpJson = parseEmbeddedJson (sources.findResource, "help_json");
    frameworkHelpJson = parseEmbeddedJson (sources.findResource, "defaultHelp_json");
    // Cleared first, so a reload without a user file, or with a broken one, drops the previous
    // user texts.
    userHelpJson = juce::var();

    if (sources.userFile.existsAsFile())
    {
        juce::var parsed;
        const auto result = juce::JSON::parse (sources.userFile.loadFileAsString(), parsed);

        // A missing file is silent; a parse error is reported only when an alert sink is set.
        if (result.wasOk())
            userHelpJson = parsed;
        else if (alert)
            alert ("Help.json Error", result.getErrorMessage());
    }
}

std::optional<HelpEntry> HelpLibrary::lookup (const juce::String& key) const
{
    if (key.isEmpty())
        return std::nullopt;

    HelpEntry entry;
    applyXml (productHelpXml.get(), key, entry);
    applyXml (frameworkHelpXml.get(), key, entry);
    applyJson (productHelpJson, key, entry);
    applyJson (frameworkHelpJson, key, entry);
    applyJson (userHelpJson, key, entry);

    // A key found nowhere keeps its empty title, which marks the lookup as failed.
    if (entry.title.isEmpty())
        return std::nullopt;

    return entry;
}
} // namespace hvn
