#pragma once

#include <juce_core/juce_core.h>

namespace hvntest
{

// The HOME that the test process runs with: a fresh temporary folder, so that nothing a test
// writes into the maker folder reaches the real home.
juce::File testHome();

// The maker folder under the test HOME.
juce::File makerFolder();

// Empties the test HOME, for tests that need a first start.
void clearTestHome();

} // namespace hvntest
