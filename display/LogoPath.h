#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's logo shape, a 20 x 20 unit outline; the legend header and the editor's logo
// scale it to their boxes.
juce::Path getLogoPath();
