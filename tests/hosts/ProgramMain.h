#pragma once

#include "support/FreshHome.h"

#include <juce_events/juce_events.h>

#include <string>

namespace hvntest
{

// The `main` of our host programs and tools: runs `run` with JUCE's GUI side set up, as a
// program that is not a JUCE application (which matters under a bare X server). With a
// `homePattern` (a folder name ending in XXXXXX), HOME is a temporary folder for the plug-in's
// settings, removed again at the end.
inline int programMain (int argc, char** argv, int (*run) (int, char**), const char* homePattern = nullptr)
{
    std::string home;
    if (homePattern != nullptr)
    {
        home = useFreshHome (homePattern);
        if (home.empty())
            return 2;
    }

    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = run (argc, argv);
    }
    if (! home.empty())
        juce::File (juce::String (home)).deleteRecursively();
    return result;
}

} // namespace hvntest
