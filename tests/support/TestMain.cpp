#include "support/FreshHome.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <string>

int main (int argc, char** argv)
{
    // Every test process gets a HOME of its own; JUCE resolves "~" from HOME.
    const std::string home = hvntest::useFreshHome ("/tmp/quillo-test-XXXXXX");
    if (home.empty())
        return 2;

    // Without this, creating a desktop window under a bare Xvfb aborts on a missing atom.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    juce::File (juce::String (home)).deleteRecursively();
    return result;
}
