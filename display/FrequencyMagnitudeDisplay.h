#pragma once

#include "display/LocalTooltip.h"
#include "display/MagnitudePlot.h"
#include "display/PlotLayer.h"
#include "display/Ruler.h"
#include "display/ScalableComponent.h"

#include <array>
#include <memory>

// The analyser's display panel: the OpenGL plot with its eight curve layers (0-3 the plots'
// spectra, 4-7 their masking curves), the frequency and level rulers and the cursor read-out.
// It keeps the display range and pushes it to the rulers, the grid and the layers, lays the
// parts out for the UI scale and styles the spectrum layers. Message thread only.
class FrequencyMagnitudeDisplay : public ScalableComponent,
                                  public juce::ChangeBroadcaster
{
public:
    static constexpr int numPlots = 4;
    static constexpr int numLayers = 8;

    FrequencyMagnitudeDisplay();
    ~FrequencyMagnitudeDisplay() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // Applies a display range. The same range again rebuilds nothing unless forced; the
    // maximum frequency is recorded whenever asked. A range that cannot be drawn (a minimum
    // frequency not above 0, equal bounds, a non-finite value) is ignored.
    void setRange (bool recordMaxFrequency, bool force, float newMinDb, float newMaxDb,
                   float newMinFrequency, float newMaxFrequency);

    // Pushes colours, fills, dimming and the line thickness into the four spectrum layers.
    void applyLayerStyles();

    // The grid and curve masks for a plot size and scale, as the layout stores them.
    static PlotMask gridMaskFor (int width, float scale);
    static PlotMask curveMaskFor (float scale);

    std::array<std::unique_ptr<PlotLayer>, numLayers> layers;
    MagnitudePlot plot;
    juce::Colour plotColours[numPlots];
    int plotFilled[numPlots] = { 0, 0, 0, 0 };
    float minFrequency = 2.0f, maxFrequency = 1000.0f;
    float minDb = -180.0f, maxDb = 10.0f;
    float recordedMaxFrequency = 1000.0f;
    bool dimmed = false;
    LocalTooltip tooltip;
    HorizontalRuler horizontalRuler;
    VerticalRuler verticalRuler;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyMagnitudeDisplay)
};
