#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box that opens its list on release instead of on press, returns to its default item
// on alt-click, steps through its items with the wheel and, when drag stepping is on, with
// vertical drags of 51 pixels.
class ComboSlider : public juce::ComboBox
{
public:
    ComboSlider();
    ~ComboSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Owners set this directly; every owner here switches it off.
    bool dragStepping = true;
    // Only wheel events passed up from a child (the text label) step, so one move steps once.
    bool ignoreOwnWheelEvents = true;

    // The pixels a drag must cover for one step.
    static constexpr int dragStepPixels = 51;

    int getDefaultIndex() const noexcept { return defaultIndex; }
    bool wasSteppedByDrag() const noexcept { return steppedByDrag; }
    bool wasPopupOpenedByClick() const noexcept { return popupOpenedByClick; }

private:
    void stepBy (int direction);

    juce::Point<int> lastStepPosition;
    juce::Point<int> lastMousePosition;
    int defaultIndex = 0;
    bool mouseIsDown = false;
    bool steppedByDrag = false;
    bool popupOpenedByClick = false;
    bool resetByAltClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboSlider)
};
