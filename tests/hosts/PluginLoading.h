#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace hvntest
{

// A plug-in loaded through JUCE's hosting classes. The format object stays alive with the
// instance: an LV2 instance refers to the format's plug-in world.
struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;

    explicit operator bool() const { return instance != nullptr; }
};

// Loads the first plug-in of a VST3 bundle.
LoadedPlugin loadVst3 (const juce::File& bundle, double sampleRate = 48000.0, int blockSize = 512);

// Scans one folder of LV2 bundles (nothing else of the user's) and loads the plug-in by URI.
LoadedPlugin loadLv2 (const juce::File& folder, const juce::String& uri,
                      double sampleRate = 48000.0, int blockSize = 512);

} // namespace hvntest
