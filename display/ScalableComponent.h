#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A component with the UI scale (1.0, 1.25 or 1.5) that the display panel, its rulers and the
// cursor read-out share. These classes scale their lengths as whole pixels of (n + 0.5) x scale,
// truncated; the owner writes `scale` directly and lays the component out again.
class ScalableComponent : public juce::Component
{
public:
    ScalableComponent() = default;
    ~ScalableComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    // int((n + 0.5) x scale), written out because the lengths are given as n.5 multiples.
    int truncated (float halfStepLength) const noexcept { return (int) (halfStepLength * scale); }

    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableComponent)
};
