/*
 * Finds the test HOME from the environment and the Halvorn folder under the application data
 * directory, and empties HOME for first-start tests.
 */
#include "support/TestHome.h"

#include <cstdlib>

namespace hvntest
{

juce::File testHome()
{
    return juce::File (juce::String (std::getenv ("HOME")));
}

juce::File makerFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Halvorn");
}

void clearTestHome()
{
    // Lists only direct children, then deletes each one with everything under it, so the HOME
    // folder itself stays.
    for (const auto& child : testHome().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        child.deleteRecursively();
}

} // namespace hvntest
