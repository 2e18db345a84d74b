/*
 * Drives a frequency/magnitude plot made of the plot component, its layers, two rulers and a
 * tooltip read-out. The constructor builds every layer on the current range, with the first
 * numPlots shown as curves and the rest hidden. setRange checks a new range and pushes it to the
 * rulers, to the plot's fields under plot.lock, and to every layer. resized lays out the children
 * and rebuilds the grid and masks from the current range and scale. applyLayerStyles then updates
 * each curve's line and fill only where they differ.
 */
#include "display/FrequencyMagnitudeDisplay.h"

#include <cmath>

namespace
{
// resized takes the log of both frequencies and divides by the log span and the dB span, so
// non-finite values, non-positive frequencies and zero-width spans are turned away here.
bool isDrawableRange (float dbLow, float dbHigh, float frequencyLow, float frequencyHigh) noexcept
{
    return std::isfinite (dbLow) && std::isfinite (dbHigh) && std::isfinite (frequencyLow)
        && std::isfinite (frequencyHigh) && frequencyLow > 0.0f && frequencyHigh > 0.0f
        && frequencyLow != frequencyHigh && dbLow != dbHigh;
}
} // namespace

FrequencyMagnitudeDisplay::FrequencyMagnitudeDisplay()
{
    tooltip.lines.ensureStorageAllocated (16);
    tooltip.lineColours.ensureStorageAllocated (16);

    // Clicks, drags and the wheel over the plot go to the editor; the children take their own.
    setInterceptsMouseClicks (false, true);
    plot.setInterceptsMouseClicks (false, true);

    for (int i = 0; i < numLayers; ++i)
    {
        auto layer = std::make_unique<PlotLayer>();
        layer->setRanges (minDb, maxDb, minFrequency, maxFrequency);
        layer->setCentred (false);
        layer->setInverted (true);
        // Layers 4 and 5 start at offset 0 and the others at -20; setRange later shifts only the
        // first numPlots of them by maxDb.
        layer->setDisplayOffset (i == 4 || i == 5 ? 0.0f : -20.0f);
        layer->slopeMode = 4;
        layer->interpolate = true;
        // Layers below numPlots draw directly instead of into a cached image, and only they start
        // shown.
        if (i < numPlots)
            layer->setBufferedToImage (false);
        plot.addLayer (layer.get());
        layer->shown = i < numPlots;
        layers[(size_t) i] = std::move (layer);
    }

    addAndMakeVisible (plot);
    plot.addAndMakeVisible (horizontalRuler);
    plot.addAndMakeVisible (verticalRuler);
    plot.addAndMakeVisible (tooltip);
}

// Members go in reverse order: the rulers and the read-out, the plot (which still touches its
// layers), then the layers, last first.
FrequencyMagnitudeDisplay::~FrequencyMagnitudeDisplay() = default;

void FrequencyMagnitudeDisplay::setRange (bool recordMaxFrequency, bool force, float newMinDb, float newMaxDb,
                                          float newMinFrequency, float newMaxFrequency)
{
    if (! isDrawableRange (newMinDb, newMaxDb, newMinFrequency, newMaxFrequency))
        return;

    // force redoes all the work even when the range is unchanged.
    const bool same = newMinDb == minDb && newMaxDb == maxDb
                   && newMinFrequency == minFrequency && newMaxFrequency == maxFrequency;

    if (! same || force)
    {
        minDb = newMinDb;
        maxDb = newMaxDb;
        minFrequency = newMinFrequency;
        maxFrequency = newMaxFrequency;

        verticalRuler.setRange (minDb, maxDb, minFrequency, maxFrequency);
        horizontalRuler.setRange (minDb, maxDb, minFrequency, maxFrequency);

        {
            // The four range fields are written together under the plot's lock, the same lock
            // resized holds when it reads plot.gridMask.
            const juce::ScopedLock sl (plot.lock);
            plot.maxFrequency = maxFrequency;
            plot.minFrequency = minFrequency;
            plot.maxDb = maxDb;
            plot.minDb = minDb;
        }
        plot.buildGrid();
        plot.repaint();

        for (auto& layer : layers)
            layer->setRanges (minDb, maxDb, minFrequency, maxFrequency);

        // The top of the range lands at y = 0; the masking layers keep their offsets.
        for (int i = 0; i < numPlots; ++i)
            layers[(size_t) i]->setDisplayOffset (layers[(size_t) i]->getOffset() - maxDb);
    }

    // The recorded maximum follows every accepted call, changed or not, but a range rejected above
    // leaves it as it was.
    if (recordMaxFrequency)
        recordedMaxFrequency = newMaxFrequency;
}

PlotMask FrequencyMagnitudeDisplay::gridMaskFor (int width, float s)
{
    // Lengths scale and then truncate toward zero; at s = 2, 30.5 gives 61.
    const auto px = [s] (float halfStepLength) { return (int) (halfStepLength * s); };

    PlotMask m;
    m.fadeLeft = std::max (0, px (30.5f));
    m.fadeRight = std::max (0, px (18.5f));
    m.fadeTop = std::max (0, px (30.5f));
    m.fadeBottom = std::max (0, px (20.5f));
    m.insetLeft = px (46.5f);
    m.insetRight = px (18.5f);
    m.insetTop = px (10.5f);
    m.insetBottom = px (30.5f);

    // Insets that are too wide are shared out again; at s = 2 and width 100 they are 93 + 37 =
    // 130, so each becomes 100 - 65 = 35.
    if (m.insetLeft + m.insetRight > width)
        m.insetLeft = m.insetRight = width - (m.insetLeft + m.insetRight) / 2;

    return m;
}

PlotMask FrequencyMagnitudeDisplay::curveMaskFor (float s)
{
    const auto px = [s] (float halfStepLength) { return (int) (halfStepLength * s); };
    // The values fill PlotMask's members in declaration order, the same order resized passes them
    // to setMask.
    return { px (60.5f), px (50.5f), px (0.5f), px (50.5f), px (36.5f), px (0.5f), px (0.5f), px (34.5f) };
}

void FrequencyMagnitudeDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fw = (float) w;
    const auto fh = (float) h;

    const float logMin = std::log (minFrequency);
    const float logSpan = std::log (maxFrequency) - logMin;
    // Positions are on a log axis. With 20-20000 Hz the 2 Hz divide lands at (ln 2 - ln 20) / ln
    // 1000 ≈ -0.33 of the width. With -100 to 0 dB and a height of 300, -60 dB lands at 300 - 0.4
    // * 300 = 180.
    plot.setDividePositions ((std::log (2.0f) - logMin) / logSpan * fw,
                             (std::log (200000.0f) - logMin) / logSpan * fw,
                             fh - (-60.0f - minDb) / (maxDb - minDb) * fh);

    horizontalRuler.setBounds (truncated (0.5f), h - truncated (34.5f), w, truncated (26.5f));
    verticalRuler.setBounds (truncated (4.5f), 0, truncated (52.5f), h);

    plot.setLayerBounds ({ truncated (0.5f), truncated (0.5f), w, h });
    plot.setBounds (0, 0, w, h);

    plot.buildGrid();
    applyLayerStyles();

    // The mask is compared under the lock, and it is set only when it changed.
    const auto gridMask = gridMaskFor (plot.getWidth(), scale);
    bool gridMaskChanged;
    {
        const juce::ScopedLock sl (plot.lock);
        gridMaskChanged = plot.gridMask != gridMask;
    }
    if (gridMaskChanged)
        plot.setGridMask (gridMask);

    const auto curveMask = curveMaskFor (scale);
    for (int i = 0; i < numPlots; ++i)
        layers[(size_t) i]->setMask (curveMask.fadeLeft, curveMask.fadeRight, curveMask.fadeTop, curveMask.fadeBottom,
                                     curveMask.insetLeft, curveMask.insetRight, curveMask.insetTop, curveMask.insetBottom);
}

void FrequencyMagnitudeDisplay::applyLayerStyles()
{
    const float thickness = 0.9f * scale;

    for (int i = 0; i < numPlots; ++i)
    {
        auto& layer = *layers[(size_t) i];
        const auto colour = plotColours[i];

        // A refresh happens only when the line's state differs from what is wanted, so repeated
        // calls from resized cost nothing.
        if (! layer.lineEnabled || layer.lineThickness != thickness || layer.lineColour.get() != colour)
        {
            layer.lineEnabled = true;
            layer.lineThickness = thickness;
            layer.lineColour = colour;
            layer.refresh (false);
        }

        // Any nonzero plotFilled entry means the curve is filled in its line colour.
        const bool filled = plotFilled[i] != 0;
        if (layer.fillEnabled != filled || layer.fillColour != colour)
        {
            layer.fillEnabled = filled;
            layer.fillColour = colour;
            layer.refresh (false);
        }
    }

    for (int i = 0; i < numPlots; ++i)
        layers[(size_t) i]->setDimmed (dimmed);
}
