#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// What every configuration file in the maker folder shares: the folder, the path rule, the XML
// text format and the helpers that open a document and read or write one attribute of a section.

// The maker folder's name inside the user's application-data folder (~/.config on Linux).
extern const char* const makerFolderName;

// UTF-8 declaration, lines wrapped at 255, "\r\n" line ends: the form of every configuration file.
const juce::XmlElement::TextFormat& settingsTextFormat();

// Full path of a file in the maker folder; the folder itself for an empty name (no trailing "/").
juce::String makeSettingsFilePath (const juce::String& fileName);

// Opens a configuration document. With create, the maker folder is made when missing and a
// missing file gives a new empty "Halvorn" root. True only for a root tagged "Halvorn" (case
// ignored); a root with another tag is still handed out in outDocument. A file that does not
// parse leaves outDocument empty.
bool openSettingsDocument (const juce::String& fileName, juce::String& outPath,
                           std::unique_ptr<juce::XmlElement>& outDocument, bool create);

// Sets attribute key of the first child tagged section (case ignored), appending the section when
// it is missing.
void settingsSetAttribute (juce::XmlElement& root, const juce::String& section,
                           const juce::String& key, const juce::String& value);

// Reads attribute key, else alternativeKey, of the first child tagged section (case ignored).
// Attribute names match exactly. False, with out untouched, when neither is there.
bool settingsGetAttribute (const juce::XmlElement* root, const juce::String& section,
                           const juce::String& key, const juce::String& alternativeKey,
                           juce::String& out);

namespace hvn
{

// The root tag of every configuration file.
extern const char* const configRootTag;

juce::File makerFolder();

// Creates the maker folder with its parents when missing; true when it exists afterwards.
bool ensureMakerFolder();

// Modification time in milliseconds (seconds * 1000 + nanoseconds / 10^6) from stat's st_mtim;
// 0 when the file cannot be examined. JUCE's own file times are whole seconds on Linux.
juce::int64 fileModificationTimeMs (const juce::String& path);

// Parses a file; nothing for a missing, unreadable or malformed file, and nothing for one that
// is not UTF-8 or holds a DOCTYPE (parseUntrustedXml).
std::unique_ptr<juce::XmlElement> parseConfigFile (const juce::File& file);

// Writes a whole document with settingsTextFormat. JUCE writes a temporary file beside the
// target, syncs it and renames it over the target, so a crash leaves the old or the new file.
bool writeConfigFile (const juce::XmlElement& root, const juce::File& file);

// First child whose tag equals the name ignoring case.
juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag);

// True when the attribute's first non-blank character is 1, t, y, T or Y; false when absent.
bool getConfigBool (const juce::XmlElement& element, const juce::String& attribute);

// An integer attribute read as JUCE's getIntAttribute reads it, but stopping at the ends of the
// int range instead of wrapping (leadingInt); fallback when absent. Files and host states may
// hold any number.
int getConfigInt (const juce::XmlElement& element, const juce::String& attribute, int fallback = 0);

} // namespace hvn
