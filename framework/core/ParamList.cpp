/*
 * Holds a fixed number of owned Parameter objects and stores them in an XML configuration file,
 * one child element per stored parameter id holding the value as text, matched by id regardless of
 * case. Saving reads the existing file first, so unrelated content survives, and refuses to
 * overwrite a file that exists but will not parse; loading a missing file creates it from the
 * current values. The global list builds seven fixed entries, including a random id, and
 * reloadIfChanged reloads the file when its modification time changes, checking at most once a
 * second. Attribute reads and writes go through the shared settings document helpers under the
 * same file name.
 */
#include "framework/core/ParamList.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/TypedParameters.h"

ParamList::ParamList (int n)
    : numParameters (juce::jmax (0, n))
{
    parameters.resize ((size_t) numParameters);
}

ParamList::~ParamList()
{
    // Parameters are destroyed last to first, the reverse of index order.
    for (auto it = parameters.rbegin(); it != parameters.rend(); ++it)
        it->reset();
}

bool ParamList::setParameter (int index, Parameter* parameter)
{
    if (index < 0 || index >= numParameters)
        return false;
    // Ownership passes to the list and any previous parameter at that index is deleted; an
    // out-of-range index returns false without taking ownership.
    parameters[(size_t) index].reset (parameter);
    return true;
}

void ParamList::writeToXml (juce::XmlElement& root) const
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& parameter = getParameter (i);
        if ((parameter.getFlags() & Parameter::notStored) != 0)
            continue;

        auto* child = hvn::findChildIgnoringCase (root, parameter.getId());
        if (child == nullptr)
            child = root.createNewChildElement (parameter.getId());
        else
            child->deleteAllTextElements();

        child->addTextElement (parameter.getValueText());
    }
}

bool ParamList::saveToFile (const juce::String& fileName) const
{
    if (! hvn::ensureMakerFolder())
        return false;

    const juce::File file (makeSettingsFilePath (fileName));
    std::unique_ptr<juce::XmlElement> root;

    if (file.exists())
    {
        root = hvn::parseConfigFile (file);
        // A file we cannot read or parse may be another writer's work in progress or a damaged
        // file the user can still repair: never replace it.
        if (root == nullptr)
            return false;
        // A root with a different tag is discarded, so the file is rewritten holding only this
        // list's values.
        if (! root->getTagName().equalsIgnoreCase (hvn::configRootTag))
            root.reset();
    }

    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (hvn::configRootTag);

    writeToXml (*root);
    return hvn::writeConfigFile (*root, file);
}

void ParamList::loadFromFile (const juce::String& fileName)
{
    const juce::File file (makeSettingsFilePath (fileName));
    if (! file.exists())
    {
        // A missing file is created from the current values, so the user gets a file to edit.
        saveToFile (fileName);
        return;
    }

    const auto root = hvn::parseConfigFile (file);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (hvn::configRootTag) || numParameters == 0)
        return;

    // Parameters without a matching element keep their current values.
    for (int i = 0; i < numParameters; ++i)
    {
        auto& parameter = getParameter (i);
        if (const auto* child = hvn::findChildIgnoringCase (*root, parameter.getId()))
            parameter.setValueFromText (child->getAllSubText());
    }
}

//==============================================================================

GlobalParamList::GlobalParamList()
    : ParamList (numEntries)
{
}

GlobalParamList::~GlobalParamList() = default;

void GlobalParamList::createEntries (juce::Random& random)
{
    setParameter (0, new DiscreteParameter ("sliderMode", {}, {}, 0, 1, 0, "velocity|linear", 0));
    setParameter (1, new DiscreteParameter ("mouseSensitivity", {}, {}, 1, 200, 100, {}, 0));
    setParameter (2, new DiscreteParameter ("useOpenGL", {}, {}, 0, 1, 0, "no|yes", 0));
    setParameter (3, new DiscreteParameter ("checkForUpdate", {}, {}, 0, 1, 0, "no|yes", 0));
    setParameter (4, new DiscreteParameter ("showUpdateNotifications", {}, {}, 0, 1, 0, "no|yes", 0));
    setParameter (5, new DiscreteParameter ("cacheAnalyzedAudioFiles", {}, {}, 0, 1, 0, "no|yes", 0));
    // The id is drawn once, from 0 to 99999999; once the file exists, loading replaces it with the
    // stored id.
    setParameter (6, new DiscreteParameter ("id", {}, {}, 0, 100000000, random.nextInt (100000000), {}, 0));

    // Every entry has steps, so none gets default snap points; kept for lists built otherwise.
    for (int i = 0; i < numParameters; ++i)
        if (getParameter (i).getNumSteps() == 0)
            getParameter (i).makeDefaultSnapPoints();
}

void GlobalParamList::load()
{
    // The name is set before loading, and the path and time are read afterwards, so a file the
    // load has just created counts as already seen.
    fileName = "global.conf";
    loadFromFile (fileName);
    filePath = makeSettingsFilePath (fileName);
    lastModifiedMs = hvn::fileModificationTimeMs (filePath);
}

bool GlobalParamList::save()
{
    if (! saveToFile (fileName))
        return false;
    lastModifiedMs = hvn::fileModificationTimeMs (makeSettingsFilePath (fileName));
    return true;
}

bool GlobalParamList::reloadIfChanged (juce::int64 nowMs)
{
    // Checks at most once per second: with lastCheckMs 5000, a call at 5600 returns false without
    // touching the file.
    if (nowMs - lastCheckMs < 1000)
        return false;
    lastCheckMs = nowMs;

    const auto modified = hvn::fileModificationTimeMs (filePath);
    if (modified == lastModifiedMs)
        return false;

    loadFromFile (fileName);
    // The new time is kept only after the reload, so the same change is not loaded twice.
    lastModifiedMs = modified;
    return true;
}

bool GlobalParamList::readFileAttribute (const juce::String& section, const juce::String& key,
                                         juce::String& out) const
{
    juce::String path;
    std::unique_ptr<juce::XmlElement> document;
    if (! openSettingsDocument (fileName, path, document, false))
        return false;
    return settingsGetAttribute (document.get(), section, key, {}, out);
}

void GlobalParamList::writeFileAttribute (const juce::String& section, const juce::String& key,
                                          const juce::String& value)
{
    juce::String path;
    std::unique_ptr<juce::XmlElement> document;
    if (! openSettingsDocument (fileName, path, document, true))
        return;
    settingsSetAttribute (*document, section, key, value);
    // The document is written back to the path the open call returned, and a failed write is not
    // reported to the caller.
    hvn::writeConfigFile (*document, juce::File (path));
}
