/*
 * Fills the whole bounds with a disc and draws an icon glyph over it, sized to the component's
 * height.
 */
#include "framework/overlays/MenuMarker.h"

#include "framework/lookandfeel/IconTypeface.h"

void MenuMarker::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff0084f2));
    g.fillEllipse (area);
    g.setColour (juce::Colour (0xffffffff));
    drawIconGlyph (g, 0xf12a, (float) getHeight(), area);
}
