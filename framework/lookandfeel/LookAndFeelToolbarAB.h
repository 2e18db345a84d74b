#pragma once

#include "framework/lookandfeel/LookAndFeelToolbar.h"

// The A/B state button: a toolbar body with the letters A (left) and B (right), one of them lit.
// The editor shows the button with the AB look while A is active and with the BA look while B
// is; the toggle state is never read, so the lit letter alone tells the active state.
class LookAndFeelToolbarAB : public LookAndFeelToolbar
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
};

class LookAndFeelToolbarBA : public LookAndFeelToolbar
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
};
