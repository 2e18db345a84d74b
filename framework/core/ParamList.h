#pragma once

#include "framework/core/Parameter.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// A fixed-length list of owned parameters that can be written to and read from a configuration
// file in the maker folder, one child element per entry holding its value text.
class ParamList
{
public:
    explicit ParamList (int numParameters);
    virtual ~ParamList();

    // Takes ownership for 0 <= index < getNumParameters() and deletes the parameter it replaces;
    // for any other index nothing happens, the caller keeps the parameter and false is returned.
    virtual bool setParameter (int index, Parameter* parameter);

    // invalidParameter() for an index outside the list or an entry not filled yet.
    Parameter& getParameter (int index) const
    {
        if (index < 0 || index >= numParameters || parameters[(size_t) index] == nullptr)
            return invalidParameter();
        return *parameters[(size_t) index];
    }

    int getNumParameters() const noexcept { return numParameters; }

    // Value texts of the stored entries into children of root (tag = id, case ignored on lookup).
    // Existing children keep their attributes and element children and lose only their text.
    void writeToXml (juce::XmlElement& root) const;

    // Writes the entries into the maker-folder file, keeping whatever else it holds. A file with
    // another root is replaced; a file that exists but does not parse is left alone (false).
    bool saveToFile (const juce::String& fileName) const;

    // Reads the entries from the file; a missing file is written with the current values.
    void loadFromFile (const juce::String& fileName);

    ParamList (const ParamList&) = delete;
    ParamList& operator= (const ParamList&) = delete;

protected:
    std::vector<std::unique_ptr<Parameter>> parameters;
    int numParameters = 0;
};

// The maker-wide interface settings in "global.conf", shared by every plug-in of the maker.
class GlobalParamList : public ParamList
{
public:
    static constexpr int numEntries = 7;

    GlobalParamList();
    ~GlobalParamList() override;

    // The seven entries: sliderMode, mouseSensitivity, useOpenGL, checkForUpdate,
    // showUpdateNotifications, cacheAnalyzedAudioFiles and id (default drawn from random).
    void createEntries (juce::Random& random);

    // Processor construction: sets fileName, loads (writing defaults when the file is missing),
    // then takes filePath and lastModifiedMs from the file.
    void load();

    // saveToFile; on success lastModifiedMs follows the file.
    bool save();

    // Editor tick: at most once per 1000 ms of nowMs, reloads when the file's time changed.
    // True when it reloaded.
    bool reloadIfChanged (juce::int64 nowMs);

    // A section attribute of "global.conf", such as "file_selection"/"lastDirectory".
    bool readFileAttribute (const juce::String& section, const juce::String& key, juce::String& out) const;
    void writeFileAttribute (const juce::String& section, const juce::String& key, const juce::String& value);

    juce::String fileName;
    juce::String filePath;
    juce::int64 lastModifiedMs = 0;
    juce::int64 lastCheckMs = 0;
};
