#include "hosts/PluginLoading.h"

#if defined(__SANITIZE_THREAD__)
 #include <dlfcn.h>
#endif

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

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer names no frame of a module unloaded and loaded again, so a report from a second
// instance would name nothing to suppress or to mend. Under it the LV2 modules stay loaded for the
// program's life, as JUCE's VST3 hosting keeps its modules anyway.
void keepModulesLoaded (const juce::File& folder)
{
    for (const auto& module : folder.findChildFiles (juce::File::findFiles, true, "*.so"))
        dlopen (module.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NODELETE);
}
#endif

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
#if defined(__SANITIZE_THREAD__)
    keepModulesLoaded (folder);
#endif
    const auto found = loaded.format->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), true, false);
    if (! found.contains (uri))
    {
        loaded.error = uri + " not found in " + folder.getFullPathName();
        return loaded;
    }
    return instantiate (std::move (loaded), uri, sampleRate, blockSize);
}

} // namespace hvntest
