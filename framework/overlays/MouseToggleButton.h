#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle drawn as a computer mouse between the drag modes of its two buttons; the words swap
// with the toggle state, the picture stays.
class MouseToggleButton : public juce::ToggleButton
{
public:
    MouseToggleButton();

    void resized() override {}
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The picture in its own units, about 254 x 475, walls 20 units thick: the body with its
    // cable (clockwise), then the wheel, the left button, the palm and the right button as holes.
    static juce::Path makeMouseOutline();

    juce::Path mouseOutline;
};
