#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A registered help rectangle: its bounds in overlay (editor) coordinates, its help key and
// its tip placement code.
struct HelpArea
{
    juce::Rectangle<int> bounds;
    juce::String text;      // always empty
    juce::String helpKey;
    int placement = -1;
    int spare = -1;
};

namespace hvn
{
// The hover state the help overlay keeps between its 100 ms ticks.
struct HelpTickState
{
    juce::Point<int> lastMousePosition;
    int lastClickCount = 0;
    int lastWheelCount = 0;
    int currentArea = -1;
    int shownArea = -1;
    int hoverTicks = 5;
    int hiddenTicks = 0;
};

// What one tick looks at.
struct HelpTickInput
{
    bool focused = true;             // the editor's window is the focused one
    int clickCount = 0;              // the desktop's mouse-click counter
    int wheelCount = 0;              // the desktop's mouse-wheel counter
    juce::Point<int> mouse;          // in overlay coordinates
    bool buttonDown = false;         // any button of the main mouse source
};

// What a tick does to the tip; the overlay implements it, tests fake it.
struct HelpTickActions
{
    virtual ~HelpTickActions() = default;
    virtual bool isTipVisible() = 0;
    virtual void hideTip() = 0;
    virtual void resetTipShift() = 0;
    // Moves the tip window with the editor; runs on every focused tick.
    virtual void followEditor() = 0;
    // Looks the current area's key up and shows the tip when a source knows it.
    virtual void showHelpForCurrentArea() = 0;
};

// One tick of the help overlay's hover logic.
void helpTick (HelpTickState& state, const HelpTickInput& input, const juce::Array<HelpArea>& areas,
               HelpTickActions& actions);
} // namespace hvn
