#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace hvn
{
// Looks an embedded resource up by name; null with size 0 when there is none.
using ResourceFinder = const char* (*) (const char* name, std::int32_t& size);

// Where the help texts come from. The framework knows none of the product's data, so the
// product hands these in (see setHelpTextSourceProvider).
struct HelpTextSources
{
    juce::String productXml;            // "helpResources" document of the product
    juce::String frameworkXml;          // "helpResources" document of the framework
    ResourceFinder findResource = nullptr; // answers "help_json" and "defaultHelp_json"
    juce::File userFile;                // optional JSON file of the user's own texts
};

// The user's help file: "<product name>_help.json" in the maker folder.
juce::File defaultUserHelpFile();

// The product registers how to gather its sources once; the help overlay asks for them every
// time it opens. Without a provider only the user file is read.
using HelpTextSourceProvider = HelpTextSources (*)();
void setHelpTextSourceProvider (HelpTextSourceProvider provider) noexcept;
HelpTextSources installedHelpTextSources();

struct HelpEntry
{
    juce::String title;
    juce::String description;

    bool operator== (const HelpEntry& other) const { return title == other.title && description == other.description; }
};

// Shows "Help.json Error" for a user file that does not parse; replaced in tests.
using HelpAlertSink = std::function<void (const juce::String& title, const juce::String& message)>;

// The five help sources, parsed once when help opens. Later sources replace earlier ones:
// product XML, framework XML, product JSON, framework JSON, user file.
class HelpLibrary
{
public:
    void load (const HelpTextSources& sources, const HelpAlertSink& alert);

    // The title and description for a key; nothing for an empty key or when no source gives a
    // non-empty title. XML tags match in any letter case, JSON keys only exactly.
    std::optional<HelpEntry> lookup (const juce::String& key) const;

    std::unique_ptr<juce::XmlElement> productHelpXml, frameworkHelpXml;
    juce::var frameworkHelpJson, userHelpJson, productHelpJson;
};
} // namespace hvn
