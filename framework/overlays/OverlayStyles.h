#pragma once

#include "framework/lookandfeel/ScalableLookAndFeel.h"

// The look-and-feel types the overlays own. Plain scalable styles stand in here until the
// overlay styles of framework/lookandfeel are available; the overlays name only these aliases.
namespace hvnoverlay
{

class PlainOverlayStyle : public juce::ScalableLookAndFeel
{
public:
    PlainOverlayStyle() = default;
};

// Draws a button's text as a glyph; until the icon font is reachable the close cross is drawn
// as two strokes, and any other glyph as its text.
class PlainOverlaySymbolStyle : public PlainOverlayStyle
{
public:
    PlainOverlaySymbolStyle() = default;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool) override
    {
        drawGlyph (g, button);
    }

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool) override
    {
        drawGlyph (g, button);
    }

private:
    void drawGlyph (juce::Graphics& g, juce::Button& button)
    {
        const auto area = button.getLocalBounds().toFloat();
        g.setColour (juce::Colour (0x99000000u));
        if (button.getButtonText() == juce::String::charToString ((juce::juce_wchar) 0xf00d))
        {
            const float side = juce::jmin (area.getWidth(), area.getHeight()) * 0.45f;
            const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
            g.drawLine ({ box.getTopLeft(), box.getBottomRight() }, 2.0f * scale);
            g.drawLine ({ box.getBottomLeft(), box.getTopRight() }, 2.0f * scale);
            return;
        }
        g.setFont (juce::Font (area.getHeight() * 0.7f));
        g.drawText (button.getButtonText(), area, juce::Justification::centred, false);
    }
};

using OverlayStyle = PlainOverlayStyle;
using OverlayButtonStyle = PlainOverlayStyle;
using BigLabelStyle = PlainOverlayStyle;
using OverlaySymbolStyle = PlainOverlaySymbolStyle;

} // namespace hvnoverlay
