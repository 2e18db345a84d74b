/*
 * Tests FrequencyMagnitudeDisplay: its construction defaults, how setRange treats repeated and
 * undrawable ranges, the masks and ruler bounds it lays out at each UI scale, grid inset sharing
 * on a narrow plot, the divide positions and the styles given to the curve layers. The tests read
 * and set members of the display, its plot and its eight layers directly, and they take plot.lock
 * before reading fields the plot guards, such as gridMask and dividePositions. Each test builds
 * its own display, so nothing carries over between them.
 */
#include "display/FrequencyMagnitudeDisplay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The eight values are compared in the fixed order fades left, right, top, bottom, then insets
// left, right, top, bottom; every expected array below uses that order.
void expectMask (const PlotMask& m, std::array<int, 8> expected, const char* what, float scale)
{
    const std::array<int, 8> actual { m.fadeLeft, m.fadeRight, m.fadeTop, m.fadeBottom,
                                      m.insetLeft, m.insetRight, m.insetTop, m.insetBottom };
    EXPECT_EQ (actual, expected) << what << " at scale " << scale;
}

// Copies the mask under the plot's lock, so the comparison works on a snapshot.
PlotMask gridMaskOf (FrequencyMagnitudeDisplay& display)
{
    const juce::ScopedLock sl (display.plot.lock);
    return display.plot.gridMask;
}

// Expected defaults: layers 0 to 3 shown and 4 to 7 hidden, all inverted and not centred, slope
// mode 4, 1000 Hz top, and offset -20 except layers 4 and 5 at 0.
TEST (FrequencyMagnitudeDisplay, ConstructionAttachesEightLayersAndPlacesTheChildren)
{
    FrequencyMagnitudeDisplay display;

    EXPECT_EQ (display.plot.getNumLayers(), 8);
    EXPECT_EQ (display.plot.getParentComponent(), &display);
    EXPECT_EQ (display.horizontalRuler.getParentComponent(), &display.plot);
    EXPECT_EQ (display.verticalRuler.getParentComponent(), &display.plot);
    EXPECT_EQ (display.tooltip.getParentComponent(), &display.plot);

    for (int i = 0; i < 8; ++i)
    {
        const auto& layer = *display.layers[(size_t) i];
        EXPECT_EQ (layer.shown.load(), i < 4) << i;
        EXPECT_EQ (layer.slopeMode, 4) << i;
        EXPECT_FALSE (layer.centred.load()) << i;
        EXPECT_TRUE (layer.inverted.load()) << i;
        EXPECT_FLOAT_EQ (layer.displayOffset.load(), i == 4 || i == 5 ? 0.0f : -20.0f) << i;
        EXPECT_FLOAT_EQ (layer.maxFrequency, 1000.0f) << i;
    }

    // Clicks over the plot go to the editor beneath.
    bool self = true, children = false;
    display.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

// The assertions show the first flag recording the maximum frequency and the second forcing the
// layers and plot to be reset; an unchanged range with the second flag false leaves layers and
// plot as they were.
TEST (FrequencyMagnitudeDisplay, SameRangeTwiceRebuildsNothingButRecordsTheMaximum)
{
    FrequencyMagnitudeDisplay display;
    display.setRange (false, false, -120.0f, 0.0f, 20.0f, 20000.0f);
    EXPECT_FLOAT_EQ (display.recordedMaxFrequency, 1000.0f);
    EXPECT_FLOAT_EQ (display.plot.maxFrequency, 20000.0f);
    EXPECT_TRUE (display.verticalRuler.hasRange (-120.0f, 0.0f, 20.0f, 20000.0f));

    // Mark what a rebuild would overwrite.
    display.layers[0]->setRanges (-1.0f, 1.0f, 1.0f, 2.0f);
    display.plot.minDb = -7.0f;

    display.setRange (true, false, -120.0f, 0.0f, 20.0f, 20000.0f);
    EXPECT_FLOAT_EQ (display.recordedMaxFrequency, 20000.0f);
    EXPECT_FLOAT_EQ (display.layers[0]->maxFrequency, 2.0f);
    EXPECT_FLOAT_EQ (display.plot.minDb, -7.0f);

    display.setRange (false, true, -120.0f, 0.0f, 20.0f, 20000.0f);
    EXPECT_FLOAT_EQ (display.layers[0]->maxFrequency, 20000.0f);
    EXPECT_FLOAT_EQ (display.layers[0]->minValue.load(), -120.0f);
    EXPECT_FLOAT_EQ (display.plot.minDb, -120.0f);
}

// With a top of 20 dB the curve layers show at their own offset minus 20: layer 0 at 0 - 20 = -20
// and layer 1 at 6 - 20 = -14, while layers 4 and 6 keep their set offsets of 0 and -20.
TEST (FrequencyMagnitudeDisplay, RangeSetsSpectrumDisplayOffsetsFromTheTopAndKeepsMaskingOffsets)
{
    FrequencyMagnitudeDisplay display;
    display.layers[1]->setOffset (6.0f);
    display.setRange (true, false, -180.0f, 20.0f, 4.0f, 198000.0f);

    EXPECT_FLOAT_EQ (display.layers[0]->displayOffset.load(), -20.0f);
    EXPECT_FLOAT_EQ (display.layers[1]->displayOffset.load(), 6.0f - 20.0f);
    EXPECT_FLOAT_EQ (display.layers[4]->displayOffset.load(), 0.0f);
    EXPECT_FLOAT_EQ (display.layers[6]->displayOffset.load(), -20.0f);
    for (auto& layer : display.layers)
        EXPECT_FLOAT_EQ (layer->minFrequency, 4.0f);
    EXPECT_TRUE (display.horizontalRuler.hasRange (-180.0f, 20.0f, 4.0f, 198000.0f));
}

// Each case is undrawable: a zero or negative lowest frequency, equal bounds, NaN or an infinity.
// The display must keep its defaults of 2 to 1000 Hz and -180 to 10 dB and leave only finite
// divide positions after the layout.
TEST (FrequencyMagnitudeDisplay, RangesThatCannotBeDrawnAreIgnored)
{
    const struct { float minDb, maxDb, minFrequency, maxFrequency; } cases[] = {
        { -100.0f, 0.0f, 0.0f, 20000.0f },
        { -100.0f, 0.0f, -20.0f, 20000.0f },
        { -100.0f, 0.0f, 500.0f, 500.0f },
        { -50.0f, -50.0f, 20.0f, 20000.0f },
        { std::nanf (""), 0.0f, 20.0f, 20000.0f },
        { -100.0f, std::numeric_limits<float>::infinity(), 20.0f, 20000.0f },
        { -100.0f, 0.0f, 20.0f, std::numeric_limits<float>::infinity() },
    };

    for (const auto& c : cases)
    {
        FrequencyMagnitudeDisplay display;
        display.setSize (600, 300);
        display.setRange (true, true, c.minDb, c.maxDb, c.minFrequency, c.maxFrequency);
        display.resized();

        EXPECT_FLOAT_EQ (display.minFrequency, 2.0f);
        EXPECT_FLOAT_EQ (display.maxFrequency, 1000.0f);
        EXPECT_FLOAT_EQ (display.minDb, -180.0f);
        EXPECT_FLOAT_EQ (display.maxDb, 10.0f);
        EXPECT_FLOAT_EQ (display.recordedMaxFrequency, 1000.0f);
        const juce::ScopedLock sl (display.plot.lock);
        for (float divide : display.plot.dividePositions)
            EXPECT_TRUE (std::isfinite (divide));
    }
}

// Per scale on an 800 by 400 display: the curve mask, the grid mask and the two ruler rectangles.
// The curve fades grow with the scale, 60 at 1.0, 75 at 1.25 and 90 at 1.5, and layers 4 to 7 get
// an empty mask.
TEST (FrequencyMagnitudeDisplay, LayoutPlacesRulersAndMasksForTheScale)
{
    const struct
    {
        float scale;
        std::array<int, 8> curve, grid;
        juce::Rectangle<int> horizontal, vertical;
    } cases[] = {
        { 1.0f, { 60, 50, 0, 50, 36, 0, 0, 34 }, { 30, 18, 30, 20, 46, 18, 10, 30 }, { 0, 366, 800, 26 }, { 4, 0, 52, 400 } },
        { 1.25f, { 75, 63, 0, 63, 45, 0, 0, 43 }, { 38, 23, 38, 25, 58, 23, 13, 38 }, { 0, 357, 800, 33 }, { 5, 0, 65, 400 } },
        { 1.5f, { 90, 75, 0, 75, 54, 0, 0, 51 }, { 45, 27, 45, 30, 69, 27, 15, 45 }, { 0, 349, 800, 39 }, { 6, 0, 78, 400 } },
    };

    for (const auto& c : cases)
    {
        FrequencyMagnitudeDisplay display;
        display.scale = c.scale;
        display.setBounds (0, 0, 800, 400);
        display.resized();

        for (int i = 0; i < 4; ++i)
            expectMask (display.layers[(size_t) i]->getMask(), c.curve, "curve mask", c.scale);
        for (int i = 4; i < 8; ++i)
            expectMask (display.layers[(size_t) i]->getMask(), { 0, 0, 0, 0, 0, 0, 0, 0 }, "masking layer", c.scale);
        expectMask (gridMaskOf (display), c.grid, "grid mask", c.scale);

        EXPECT_EQ (display.horizontalRuler.getBounds(), c.horizontal) << c.scale;
        EXPECT_EQ (display.verticalRuler.getBounds(), c.vertical) << c.scale;
        EXPECT_EQ (display.plot.getBounds(), juce::Rectangle<int> (0, 0, 800, 400));
        EXPECT_EQ (display.layers[0]->getBounds(), juce::Rectangle<int> (0, 0, 800, 400));
    }
}

// The scale-1 grid insets of 46 left and 18 right match the grid mask in the layout table;
// gridMaskFor is static, so no display is needed.
TEST (FrequencyMagnitudeDisplay, NarrowPlotSharesTheGridInsets)
{
    // 46 + 18 > 60: both insets become 60 - 64 / 2.
    const auto m = FrequencyMagnitudeDisplay::gridMaskFor (60, 1.0f);
    EXPECT_EQ (m.insetLeft, 28);
    EXPECT_EQ (m.insetRight, 28);
}

// 2 Hz to 200 kHz across 1000 px and -120 to 0 dB over 600 px put the three marks at the left
// edge, the right edge and the middle height, 300.
TEST (FrequencyMagnitudeDisplay, DividePositionsMarkTwoHertzTwoHundredKilohertzAndMinusSixty)
{
    FrequencyMagnitudeDisplay display;
    display.setRange (false, false, -120.0f, 0.0f, 2.0f, 200000.0f);
    display.setBounds (0, 0, 1000, 600);

    const juce::ScopedLock sl (display.plot.lock);
    EXPECT_NEAR (display.plot.dividePositions[0], 0.0f, 1e-3f);
    EXPECT_NEAR (display.plot.dividePositions[1], 1000.0f, 1e-2f);
    EXPECT_NEAR (display.plot.dividePositions[2], 300.0f, 1e-3f);
}

// Colour 2 has zero alpha and must pass through unchanged; odd indices are filled, line thickness
// is 0.9 times the scale, and dimming reaches the curve layers but not masking layer 4.
TEST (FrequencyMagnitudeDisplay, LayerStylesFollowColoursFillsAndDimming)
{
    for (float scale : { 1.0f, 1.5f })
    {
        FrequencyMagnitudeDisplay display;
        display.scale = scale;
        const juce::uint32 colours[] = { 0xffff7c8e, 0xff99ccff, 0x00ffffff, 0xffffffff };
        for (int i = 0; i < 4; ++i)
        {
            display.plotColours[i] = juce::Colour (colours[i]);
            display.plotFilled[i] = i % 2;
        }
        display.dimmed = true;
        display.applyLayerStyles();

        for (int i = 0; i < 4; ++i)
        {
            const auto& layer = *display.layers[(size_t) i];
            EXPECT_TRUE (layer.lineEnabled);
            EXPECT_FLOAT_EQ (layer.lineThickness.load(), 0.9f * scale);
            EXPECT_EQ (layer.lineColour.get().getARGB(), colours[i]);
            EXPECT_EQ (layer.fillEnabled, i % 2 == 1);
            EXPECT_EQ (layer.fillColour.getARGB(), colours[i]);
            EXPECT_TRUE (layer.dimmed.load());
        }
        EXPECT_FALSE (display.layers[4]->dimmed.load());
    }
}

} // namespace
