/*
 * Reads and writes the XML settings documents in the maker folder under the user's application
 * data directory. openSettingsDocument finds the file, parses it or starts an empty root, and
 * checks the root tag. The attribute helpers address values by section element and key, and match
 * section tags without regard to case. Documents are written back with one fixed text format.
 */
#include "framework/core/ConfigFiles.h"

#include "framework/core/NumberText.h"
#include "framework/core/XmlInput.h"

#include <sys/stat.h>

const char* const makerFolderName = "Halvorn";

const juce::XmlElement::TextFormat& settingsTextFormat()
{
    // The format is built once, on first use, and shared by every later write.
    static const juce::XmlElement::TextFormat format = []
    {
        juce::XmlElement::TextFormat f;
        f.customEncoding = "UTF-8";
        f.lineWrapLength = 255;
        f.newLineChars = "\r\n";
        return f;
    }();
    return format;
}

juce::String makeSettingsFilePath (const juce::String& fileName)
{
    // An empty fileName gives the folder path itself, which makerFolder uses.
    auto path = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                + "/" + makerFolderName;
    if (fileName.isNotEmpty())
        path << "/" << fileName;
    return path;
}

bool openSettingsDocument (const juce::String& fileName, juce::String& outPath,
                           std::unique_ptr<juce::XmlElement>& outDocument, bool create)
{
    // The folder is ensured only when creating, so a plain read never creates directories.
    if (create && ! hvn::ensureMakerFolder())
        return false;

    outPath = makeSettingsFilePath (fileName);
    const juce::File file (outPath);

    if (! file.exists())
    {
        // With create set, a missing file yields a fresh root element in memory only. Nothing is
        // on disk until the caller writes it.
        if (! create)
            return false;
        outDocument = std::make_unique<juce::XmlElement> (hvn::configRootTag);
        return true;
    }

    outDocument = hvn::parseConfigFile (file);
    // The result is false when parsing failed or the root tag differs. outDocument is still
    // assigned in that case.
    return outDocument != nullptr && outDocument->getTagName().equalsIgnoreCase (hvn::configRootTag);
}

void settingsSetAttribute (juce::XmlElement& root, const juce::String& section,
                           const juce::String& key, const juce::String& value)
{
    auto* element = hvn::findChildIgnoringCase (root, section);
    // A missing section is added as a new child, so setting a value never fails for want of a
    // section.
    if (element == nullptr)
        element = root.createNewChildElement (section);
    element->setAttribute (key, value);
}

bool settingsGetAttribute (const juce::XmlElement* root, const juce::String& section,
                           const juce::String& key, const juce::String& alternativeKey,
                           juce::String& out)
{
    if (root == nullptr)
        return false;

    const auto* element = hvn::findChildIgnoringCase (*root, section);
    if (element == nullptr)
        return false;

    // An empty name is no valid attribute name; JUCE would assert on it.
    for (const auto& name : { key, alternativeKey })
    {
        if (name.isNotEmpty() && element->hasAttribute (name))
        {
            out = element->getStringAttribute (name);
            return true;
        }
    }
    return false;
}

namespace hvn
{

const char* const configRootTag = "Halvorn";

juce::File makerFolder()
{
    return juce::File (makeSettingsFilePath ({}));
}

bool ensureMakerFolder()
{
    const auto folder = makerFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.isDirectory();
}

juce::int64 fileModificationTimeMs (const juce::String& path)
{
    if (path.isEmpty())
        return 0;

    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0)
        return 0;

    // Whole seconds plus truncated milliseconds. For example, 2 s and 500000000 ns give 2500. A
    // missing path or a failed stat gives 0.
    return static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000
           + static_cast<juce::int64> (info.st_mtim.tv_nsec) / 1000000;
}

std::unique_ptr<juce::XmlElement> parseConfigFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return nullptr;
    return parseUntrustedXml (bytes.getData(), bytes.getSize());
}

bool writeConfigFile (const juce::XmlElement& root, const juce::File& file)
{
    return root.writeTo (file, settingsTextFormat());
}

juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    // Text nodes are skipped, and the first element whose tag matches without regard to case wins.
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

bool getConfigBool (const juce::XmlElement& element, const juce::String& attribute)
{
    // Only the first non-space character decides. "1", "true" and "Yes" are true; "0", "no", an
    // empty value and a missing attribute are false.
    const auto text = element.getStringAttribute (attribute).trimStart();
    if (text.isEmpty())
        return false;
    const auto c = text[0];
    return c == '1' || c == 't' || c == 'y' || c == 'T' || c == 'Y';
}

int getConfigInt (const juce::XmlElement& element, const juce::String& attribute, int fallback)
{
    // The fallback is used only when the attribute is absent. A present but non-numeric value
    // still goes to leadingInt.
    return element.hasAttribute (attribute) ? leadingInt (element.getStringAttribute (attribute)) : fallback;
}

} // namespace hvn
