/*
 * Pushes user slider preferences, the UI scale and changed parameter defaults into every slider in
 * sliders. frameTick calls applySliderSettings and refreshSliderDefaults, and applyUIScale calls
 * applySliderScale.
 */
#include "framework/editor/HalvornEditor.h"

#include "framework/core/Parameter.h"
#include "framework/editor/BetterSlider.h"

void HalvornEditor::applySliderSettings (int sliderMode, int mouseSensitivity, int incrementMode)
{
    // e turns sensitivity into a factor: sensitivity 0 gives e = 1.0, a drag sensitivity of 950
    // and a velocity sensitivity of 0.6; sensitivity 100 gives e = 0.5, 550 and 1.35.
    const float e = 1.0f - (float) mouseSensitivity / 200.0f;
    const auto swapModifiers = (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier
                                                            | juce::ModifierKeys::altModifier
                                                            | juce::ModifierKeys::commandModifier);
    for (auto* slider : sliders)
    {
        // Velocity dragging is on only in slider mode 0 and never while increment mode
        // (incrementMode 1) is chosen.
        slider->setVelocityBasedMode (sliderMode == 0 && incrementMode != 1);
        slider->setMouseDragSensitivity ((int) (e * 800.0f) + 150);
        slider->setVelocityModeParameters ((1.0 - (double) e) * 1.5 + 0.6, 1, 0.02, false, swapModifiers);
        slider->setIncrementMode (incrementMode == 1);
    }
}

void HalvornEditor::applySliderScale()
{
    for (auto* slider : sliders)
    {
        // Sliders already at uiScale are skipped; a ruler is laid out again only when its own
        // scale still differed.
        if (slider->getUIScale() == uiScale)
            continue;
        const bool rulerDiffers = slider->getRuler().scale != uiScale;
        slider->setUIScale (uiScale);
        if (rulerDiffers)
            slider->getRuler().resized();
    }
}

void HalvornEditor::refreshSliderDefaults()
{
    for (auto* slider : sliders)
    {
        auto* parameter = slider->getParameter();
        // testAndClearChanged clears the flag, so each default change refreshes a slider once.
        if (parameter == nullptr || ! parameter->testAndClearChanged (Parameter::defaultChanged))
            continue;
        slider->updateFromParameter (parameter, slider->getParameterIndex());
        slider->updateText();
        slider->repaint();
    }
}
