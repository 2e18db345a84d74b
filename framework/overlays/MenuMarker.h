#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small blue disc with a white exclamation mark beside a tab that needs attention.
class MenuMarker : public juce::Component
{
public:
    MenuMarker() = default;

    void paint (juce::Graphics& g) override;
    void resized() override {}
};
