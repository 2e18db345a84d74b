#pragma once

#include "framework/editor/ParamManagerComponent.h"
#include "framework/editor/RotaryRuler.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's slider for one Parameter, in the parameter's normalised units: its range,
// steps, texts and snap points come from the parameter, and the wheel steps through the snap
// points. The editor base listens to it for gestures; the slider reports nothing itself.
class BetterSlider : public juce::Slider,
                     public ParamManagerComponent
{
public:
    BetterSlider();
    ~BetterSlider() override;

    void updateFromParameter (Parameter* parameter, int index) override;

    // Snaps to 0, the snap points or 1 while a mouse button is down, a plain drag in increment
    // mode and a ctrl or right-button drag outside it.
    double snapValue (double value, DragMode dragMode) override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

    // The maker-wide drag settings: mouseSensitivity 1..200, sliderMode 0 velocity / 1 linear,
    // incrementSetting the integer of the stored increment mode (1 = on).
    void applyDragSettings (int mouseSensitivity, int sliderMode, int incrementSetting);

    // Pixels for a full sweep at a mouse sensitivity of 1..200: 946 at 1, 550 at 100, 150 at 200.
    static int dragSensitivityFor (int mouseSensitivity) noexcept;

    void setIncrementMode (bool on) noexcept { incrementMode = on; }
    bool getIncrementMode() const noexcept { return incrementMode; }

    // Stores the UI scale with the ruler's and lays the slider out again.
    void setUIScale (float s);
    float getUIScale() const noexcept { return uiScale; }

    double getWheelStep() const noexcept { return wheelStep; }
    RotaryRuler& getRuler() noexcept { return ruler; }
    bool isMouseButtonDown() const noexcept { return mouseIsDown; }

private:
    struct Nearest
    {
        double value;
        int snapIndex; // -1 for the range ends 0 and 1
    };
    Nearest findNearest (double v) const;
    bool hasSnapPoints() const;
    bool isInvertedParameter() const;
    double nextSnapStep (double v, const juce::MouseWheelDetails& wheel) const;
    double continuousStep (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) const;

    RotaryRuler ruler;
    float uiScale = 1.0f;
    double wheelStep = 0.05;
    bool incrementMode = false;
    bool mouseIsDown = false;
    int lastModifiers = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BetterSlider)
};
