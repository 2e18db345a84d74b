#include "framework/editor/HalvornEditor.h"

#include <cmath>

void HalvornEditor::setUIScale (float requested)
{
    // Only the two larger scales are taken exactly; anything else is 1.0.
    if (requested == 1.25f)
    {
        uiScale = 1.25f;
        toolbarHeight = 35;
    }
    else if (requested == 1.5f)
    {
        uiScale = 1.5f;
        toolbarHeight = 42;
    }
    else
    {
        uiScale = 1.0f;
        toolbarHeight = 28;
    }

    applyUIScale();

    setSize ((int) std::floor ((float) baseWidth * uiScale + 0.5f),
             (int) std::floor ((float) baseHeight * uiScale + 0.5f) + toolbarHeight);

    // An unchanged text writes nothing, so editors following another one do not write again.
    paramController->setSetting ("ui_scale", "scale", juce::String (uiScale, 2));

    rescaleOverlays();
    repaint();
}

void HalvornEditor::applyUIScale()
{
    for (juce::ScalableLookAndFeel* style : std::initializer_list<juce::ScalableLookAndFeel*> {
             &toolbarLookAndFeel, &abLookAndFeel, &baLookAndFeel, &symbolLookAndFeel, &overlayLookAndFeel,
             &contextMenuLookAndFeel })
        style->scale = uiScale;

    applySliderScale();
}
