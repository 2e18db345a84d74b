/*
 * Tests the plot pieces: packing y positions into data-image texels, AnimatedValue easing, the
 * rows MagnitudePlot writes per layer, drawn extents, the eight-layer limit, style targets, the
 * quality rebuild flag, grid line geometry, the publish and take handoff of PlotVertexBuffer, and
 * OpenGLPlot's listener bookkeeping. The Plot fixture attaches inverted, uncentred layers spanning
 * -100 to 0 dB and 20 Hz to 20 kHz; the Grid fixture sets the plot's ranges directly and builds
 * the grid into two line sets that have no GL context. Both fixtures clear plot.layers before any
 * layer is destroyed.
 */
#include "display/MagnitudePlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

TEST (PlotDataImage, PackingAndDecoding)
{
    struct Case
    {
        float y;
        juce::uint32 packed;
    };
    // The cases show packed = (y + 200) * 512 in the low 24 bits with alpha 0xff, clamped to 0 ..
    // 2^23: y = 0 gives 102400 = 0x019000, -200 and below give 0, 16184 and above give 0x800000,
    // NaN gives 0 and infinity the maximum.
    const Case cases[] = {
        { 0.0f, 0xff019000u },    // the top of the range: 200 * 512
        { -200.0f, 0xff000000u },
        { -300.0f, 0xff000000u },  // clamped at the top limit
        { 16184.0f, 0xff800000u }, // 2^23
        { 1.0e9f, 0xff800000u },
        { std::numeric_limits<float>::quiet_NaN(), 0xff000000u },
        { std::numeric_limits<float>::infinity(), 0xff800000u },
        { -std::numeric_limits<float>::infinity(), 0xff000000u },
    };
    for (const auto& c : cases)
        EXPECT_EQ (plotdata::packPosition (c.y), c.packed) << c.y;

    // The round trip holds to one step of 1/512 pixel across the range.
    for (float y = -199.0f; y < 16000.0f; y += 7.31f)
        EXPECT_NEAR (plotdata::decodePosition (plotdata::packPosition (y)), y, 1.0f / 512.0f) << y;
}

// advance (dt) moves current by 1 - 2^(-rate * dt) of the remaining distance; the first call jumps
// to the target, and a remainder of 5e-6 is expected to snap to it.
TEST (AnimatedValue, EasesByTheRatePerFrameAndSnaps)
{
    AnimatedValue a (MagnitudePlot::lineRate);
    a.target = 1.0;
    a.advance (0.0); // first frame: jumps
    EXPECT_EQ (a.current, 1.0);

    a.target = 0.0;
    a.advance (0.01);
    // Each 10 ms frame adds 2^(-219.3 * 0.01) = 0.2185 of the remaining distance.
    EXPECT_NEAR (a.current, 1.0 - std::exp2 (-MagnitudePlot::lineRate * 0.01), 1e-12);
    EXPECT_NEAR (a.current, 0.7813, 1e-4);

    a.current = 5e-6;
    a.advance (0.01);
    EXPECT_EQ (a.current, 0.0);
    EXPECT_TRUE (a.isSettled());
}

struct Plot
{
    MagnitudePlot plot;
    juce::OwnedArray<PlotLayer> layers;

    explicit Plot (int layerCount = 8, int width = 800, int height = 600)
    {
        plot.setBounds (0, 0, width, height);
        for (int i = 0; i < layerCount; ++i)
        {
            auto* layer = layers.add (new PlotLayer());
            layer->setCentred (false);
            layer->setInverted (true);
            layer->setRanges (-100.0f, 0.0f, 20.0f, 20000.0f);
            plot.addLayer (layer);
        }
        plot.setLayerBounds ({ 0, 0, width, height });
    }

    ~Plot()
    {
        // The plot stops listening before the layers go.
        plot.layers.clear();
    }

    // Two points at 20 Hz and 20 kHz with one level make a flat curve across the full width.
    void flat (int layer, double dB)
    {
        const std::vector<double> f { 20.0, 20000.0 }, v { dB, dB };
        layers[layer]->setData (f.data(), v.data(), 2);
    }

    juce::uint32 texel (int column, int row) const
    {
        return plot.dataImage.getPixelAt (column, row).getARGB();
    }
};

// On 600 px with -100 to 0 dB, 0 dB maps to y 0, -50 dB to 300 and -150 dB to 900, below the plot
// yet still packed. The image is 1024 texels wide with 800 columns used and one row per layer, and
// row 1, never filled, stays 0.
TEST (MagnitudePlot, PacksEachLayerIntoItsRow)
{
    Plot p;
    p.flat (0, 0.0);    // top of the range
    p.flat (3, -50.0);  // half way: y = 300
    p.flat (5, -150.0); // below the plot: y = 900

    ASSERT_TRUE (p.plot.dataImage.isValid());
    EXPECT_EQ (p.plot.dataImage.getWidth(), 1024);
    EXPECT_EQ (p.plot.dataImage.getHeight(), 8);
    EXPECT_EQ (p.plot.usedColumns, 800);
    EXPECT_EQ (p.plot.usedRows, 8);
    EXPECT_TRUE (p.plot.textureDirty);

    EXPECT_EQ (p.texel (10, 0), 0xff019000u);
    EXPECT_NEAR (plotdata::decodePosition (p.texel (400, 3)), 300.0f, 1.0f / 512.0f);
    EXPECT_NEAR (plotdata::decodePosition (p.texel (799, 5)), 900.0f, 1.0f / 512.0f);
    EXPECT_EQ (p.texel (10, 1), 0u); // never packed
}

// A flat curve at y 300 spans 4 px above and below, and its right edge is capped at the width plus
// 1; a curve at -1000/6 dB sits at y 1000, below the 600 px plot, so left and right both come out
// 0, meaning empty.
TEST (MagnitudePlot, ExtentsOfVisibleAndHiddenCurves)
{
    Plot p (8, 800, 600);
    p.flat (0, -50.0);
    const auto& e = p.layers[0]->drawnExtent;
    EXPECT_EQ (e.topY, 300 - 4);
    EXPECT_EQ (e.bottomY, 300 + 4);
    EXPECT_EQ (e.leftX, 0);
    EXPECT_EQ (e.rightX, 800 + 1); // ceil (800 * 799 / 800) + 4, limited to W + 1

    // All columns 1000 px down on a 600 px plot: nothing to draw.
    p.layers[1]->setRanges (-100.0f, 0.0f, 20.0f, 20000.0f);
    p.flat (1, -1000.0 / 6.0);
    EXPECT_EQ (p.layers[1]->drawnExtent.leftX, 0);
    EXPECT_EQ (p.layers[1]->drawnExtent.rightX, 0);
}

// The data image has eight rows, so a ninth layer's data lands in none of them.
TEST (MagnitudePlot, ANinthLayerIsNotPacked)
{
    Plot p (9);
    p.flat (8, -10.0);
    // Nothing was written past the image: all rows still hold what they held (nothing).
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ (p.texel (5, row), 0u) << row;
}

TEST (MagnitudePlot, StyleTargets)
{
    struct Case
    {
        int style;
        bool masking;
        float target;
    };
    // Expected targets: style 0 gives 0, 1 gives -0.5, 2 gives -1, 3 and 7 give 1; masking turns
    // style 3 into -1 but leaves style 1 at -0.5.
    for (const auto& c : { Case { 0, false, 0.0f }, Case { 1, false, -0.5f }, Case { 2, false, -1.0f },
                           Case { 3, false, 1.0f }, Case { 3, true, -1.0f }, Case { 7, false, 1.0f }, Case { 1, true, -0.5f } })
        EXPECT_EQ (MagnitudePlot::styleTarget (c.style, c.masking), c.target) << c.style << " " << c.masking;
}

// Starting at 8, the flag is raised on the change from 2 to 1 and from 1 to 0, but not from 8 to 2
// or from 1 to 1; exchange (false) resets it between checks.
TEST (MagnitudePlot, QualitySwitchRequestsARebuildOnlyAcrossOne)
{
    MagnitudePlot plot;
    EXPECT_EQ (plot.quality.load(), 8);
    plot.setQuality (2);
    EXPECT_FALSE (plot.recompileRequested.load());
    plot.setQuality (1);
    EXPECT_TRUE (plot.recompileRequested.exchange (false));
    plot.setQuality (1);
    EXPECT_FALSE (plot.recompileRequested.load());
    plot.setQuality (0);
    EXPECT_TRUE (plot.recompileRequested.load());
}

struct Grid
{
    MagnitudePlot plot;

    Grid (int width, int height, float minDb, float maxDb, float minHz = 20.0f, float maxHz = 20000.0f, float scale = 1.0f)
    {
        plot.setBounds (0, 0, width, height);
        plot.minDb = minDb;
        plot.maxDb = maxDb;
        plot.minFrequency = minHz;
        plot.maxFrequency = maxHz;
        plot.uiScale = scale;
        // Line sets without GL: their buffers are made by the first upload only.
        plot.lineSets.add (new PlotVertexBuffer (PlotVertexBuffer::Kind::lines, nullptr));
        plot.lineSets.add (new PlotVertexBuffer (PlotVertexBuffer::Kind::lines, nullptr));
        plot.buildGrid();
    }

    // Vertical lines are the segments whose two x values are equal; levelRows collects the y of
    // the segments whose two y values are equal.
    int verticalLines() const
    {
        int n = 0;
        for (auto& s : plot.getGridLines (0))
            n += s.x1 == s.x2 ? 1 : 0;
        return n;
    }

    std::vector<float> levelRows() const
    {
        std::vector<float> rows;
        for (auto& s : plot.getGridLines (0))
            if (s.y1 == s.y2)
                rows.push_back (s.y1);
        return rows;
    }
};

TEST (MagnitudePlot, GridLines)
{
    Grid g (800, 400, -100.0f, 10.0f);
    EXPECT_EQ (g.verticalLines(), 26);
    const auto rows = g.levelRows();
    ASSERT_EQ (rows.size(), 11u); // 0 ... -100; the 10 dB line falls at y = -1
    EXPECT_FLOAT_EQ (rows.front(), 400.0f - 100.0f / 110.0f * 400.0f - 1.0f);
    EXPECT_FLOAT_EQ (rows.back(), 399.0f);

    // No line at 20 Hz or 20 kHz, one at 10 kHz; lines end 20 px above the bottom.
    const double logSpan = std::log (1000.0);
    // log (500) / log (1000) * 800 is about 719.7, truncated to 719 and moved half a pixel left to
    // 718.5.
    const float x10k = (float) (int) (std::log (10000.0 / 20.0) / logSpan * 800.0) - 0.5f;
    bool found10k = false;
    for (auto& s : g.plot.getGridLines (0))
        if (s.x1 == s.x2)
        {
            EXPECT_NE (s.x1, -0.5f);
            found10k = found10k || s.x1 == x10k;
            EXPECT_EQ (s.y2, 380.0f);
        }
    EXPECT_TRUE (found10k);

    // Dashes at 20 Hz and 20 kHz: 0, 4, ... 376 each.
    const auto dashes = g.plot.getGridLines (1);
    // Dashes at y 0, 4, ... 376 give 376 / 4 + 1 = 95 per edge, both edges in the one set.
    EXPECT_EQ (dashes.size(), 2u * 95u);
    EXPECT_EQ (dashes.front().x1, 0.0f);
    EXPECT_EQ (dashes.back().x1, 800.0f);
    EXPECT_EQ (dashes.back().y2 - dashes.back().y1, 2.0f);

    // What was published to the line sets is what the GPU gets: two vertices per line.
    PlotVertexBuffer::Geometry published;
    ASSERT_TRUE (g.plot.lineSets[0]->takePublished (published));
    EXPECT_EQ (published.indices.size(), 2u * (26u + 11u));
    ASSERT_TRUE (g.plot.lineSets[1]->takePublished (published));
    EXPECT_EQ (published.indices.size(), 2u * 2u * 95u);

    // A 40 dB span uses 5 dB steps; -5 dB sits at 400 - 35 / 40 * 400 - 1 = 49.
    Grid narrow (800, 400, -40.0f, 0.0f);
    const auto fives = narrow.levelRows();
    ASSERT_EQ (fives.size(), 8u); // -5 ... -40 in steps of 5; 0 dB falls at y = -1
    EXPECT_FLOAT_EQ (fives.front(), 400.0f - 35.0f / 40.0f * 400.0f - 1.0f);
}

TEST (MagnitudePlot, GridScalesWithTheUiScale)
{
    Grid g (800, 400, -100.0f, 10.0f, 20.0f, 20000.0f, 1.5f);
    // Lines end (int) (20.5 * 1.5) = 30 px above the bottom; dashes every 6 px, 3 px long.
    for (auto& s : g.plot.getGridLines (0))
    {
        if (s.x1 == s.x2)
        {
            EXPECT_EQ (s.y2, 370.0f);
        }
    }
    const auto dashes = g.plot.getGridLines (1);
    EXPECT_EQ (dashes.size(), 2u * 62u); // 0, 6, ... 366 < 370
    EXPECT_EQ (dashes[1].y1, 6.0f);
    EXPECT_EQ (dashes[1].y2, 9.0f);
}

// setLines publishes a whole geometry and takePublished hands out only the newest one, once: two
// publishes before a take yield only the second, and a take with nothing new returns false.
TEST (PlotVertexBuffer, EachTakeHoldsOnePublishWhole)
{
    PlotVertexBuffer buffer (PlotVertexBuffer::Kind::lines, nullptr);
    PlotVertexBuffer::Geometry g;
    EXPECT_FALSE (buffer.takePublished (g));

    buffer.setLines ({ { 0, 0, 0, 10 }, { 5, 0, 5, 10 } });
    buffer.setLines ({ { 1, 1, 1, 2 }, { 2, 1, 2, 2 }, { 3, 1, 3, 2 } });
    EXPECT_TRUE (buffer.isUploadPending());
    ASSERT_TRUE (buffer.takePublished (g));
    EXPECT_FALSE (buffer.isUploadPending());
    // The newest geometry, with its own count: three segments, x shifted by half a pixel.
    EXPECT_EQ (g.indices.size(), 6u);
    EXPECT_EQ (g.vertices.size(), 12u);
    EXPECT_EQ (g.vertices[0], 1.5f);
    EXPECT_FALSE (buffer.takePublished (g));

    // Publishing while the reader holds a slot: the next take sees the newer one.
    buffer.setLines ({ { 9, 9, 9, 9 } });
    ASSERT_TRUE (buffer.takePublished (g));
    EXPECT_EQ (g.indices.size(), 2u);
    EXPECT_EQ (g.vertices.size(), 4u);

    // The triangle quad matches the harness's full-window quad vertex for vertex and index for
    // index.
    PlotVertexBuffer quad (PlotVertexBuffer::Kind::triangles, nullptr);
    quad.setFullScreenQuad();
    ASSERT_TRUE (quad.takePublished (g));
    EXPECT_EQ (g.indices, (std::vector<juce::uint32> { 0, 2, 1, 0, 3, 2 }));
    EXPECT_EQ (g.vertices, (std::vector<float> { -1, -1, -1, 1, 1, 1, 1, -1 }));
}

// The same layer added twice counts twice but gets one listener; it is marked for GL rendering and
// hidden as a component.
TEST (OpenGLPlot, AddingALayerTwiceListensOnce)
{
    OpenGLPlot plot;
    PlotLayer layer;
    plot.addLayer (&layer);
    plot.addLayer (&layer);
    EXPECT_EQ (plot.getNumLayers(), 2);
    EXPECT_EQ (layer.getNumListeners(), 1);
    EXPECT_TRUE (layer.renderedByOpenGL);
    EXPECT_FALSE (layer.isVisible());
    plot.layers.clear();
}

// Destroying the plot removes its listener, so setData afterwards only fills the layer's own
// pixelValues, one per column of its 100 px width.
TEST (OpenGLPlot, LayersOutlivingThePlotNoLongerCallIt)
{
    PlotLayer layer;
    layer.setBounds (0, 0, 100, 50);
    {
        MagnitudePlot plot;
        plot.setBounds (0, 0, 100, 50);
        plot.addLayer (&layer);
        EXPECT_EQ (layer.getNumListeners(), 1);
    }
    EXPECT_EQ (layer.getNumListeners(), 0);
    const std::vector<double> f { 20.0, 20000.0 }, v { -3.0, -3.0 };
    layer.setData (f.data(), v.data(), 2); // would reach the deleted plot
    EXPECT_EQ (layer.pixelValues.size(), 100u);
}

} // namespace
