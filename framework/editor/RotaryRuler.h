#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scale around a rotary slider: -132 to +132 degrees in 48 divisions over a square area.
// It lets clicks through and is buffered to an image.
class RotaryRuler : public juce::Component
{
public:
    static constexpr float startDegrees = -132.0f;
    static constexpr float endDegrees = 132.0f;
    static constexpr int divisions = 48;

    RotaryRuler();
    ~RotaryRuler() override;

    // The square: side min(w, h), centred horizontally when wider than tall, else at the top.
    void resized() override;

    juce::Rectangle<int> getSquare() const noexcept { return square; }

    float scale = 1.0f;

private:
    juce::Rectangle<int> square;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryRuler)
};
