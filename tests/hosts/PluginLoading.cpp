#include "hosts/PluginLoading.h"

namespace hvntest
{

namespace
{

LoadedPlugin instantiate (LoadedPlugin loaded, const juce::String& identifier, double sampleRate, int blockSize)
{
    juce::OwnedArray<juce::PluginDescription> types;
    loaded.format->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
    {
        loaded.error = "no plug-in found in " + identifier;
        return loaded;
    }

    loaded.description = *types.getFirst();
    loaded.instance = loaded.format->createInstanceFromDescription (loaded.description, sampleRate, blockSize, loaded.error);
    if (loaded.instance == nullptr && loaded.error.isEmpty())
        loaded.error = "instantiation of " + identifier + " failed";
    return loaded;
}

} // namespace

LoadedPlugin loadVst3 (const juce::File& bundle, double sampleRate, int blockSize)
{
    LoadedPlugin loaded;
    loaded.format = std::make_unique<juce::VST3PluginFormat>();
    if (! bundle.isDirectory())
    {
        loaded.error = "no VST3 bundle at " + bundle.getFullPathName();
        return loaded;
    }
    return instantiate (std::move (loaded), bundle.getFullPathName(), sampleRate, blockSize);
}

LoadedPlugin loadLv2 (const juce::File& folder, const juce::String& uri, double sampleRate, int blockSize)
{
    LoadedPlugin loaded;
    loaded.format = std::make_unique<juce::LV2PluginFormat>();
    if (! folder.isDirectory())
    {
        loaded.error = "no LV2 folder at " + folder.getFullPathName();
        return loaded;
    }
    const auto found = loaded.format->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), true, false);
    if (! found.contains (uri))
    {
        loaded.error = uri + " not found in " + folder.getFullPathName();
        return loaded;
    }
    return instantiate (std::move (loaded), uri, sampleRate, blockSize);
}

} // namespace hvntest
