// A real window with a MagnitudePlot drawn by JUCE's OpenGL context (Xvfb + Mesa).

#include "display/MagnitudePlot.h"
#include "product/processor/EmbeddedResources.h"
#include "support/GlFrameGrab.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

// The embedded texts, or a broken line shader while `breakLineShader` is set.
std::atomic<bool> breakLineShader { false };

const char* lookup (const char* name, std::int32_t& size)
{
    static const char broken[] = "#vertex___\n#version 330\nvoid main() { undefined_call(); }\n#fragment___\n#version 330\nvoid main() {}\n";
    if (breakLineShader && juce::String (name).startsWith ("QuilloLine"))
    {
        size = (std::int32_t) sizeof (broken);
        return broken;
    }
    return findEmbeddedResource (name, size);
}

// Pumps the message loop until the condition holds or a generous limit passes.
bool waitFor (const std::function<bool()>& condition) { return hvntest::pumpUntil (condition, 20000); }

struct Window
{
    juce::Component top;
    MagnitudePlot plot { &lookup };
    juce::OwnedArray<PlotLayer> layers;

    Window()
    {
        top.setBounds (50, 50, 640, 360);
        top.addAndMakeVisible (plot);
        plot.setBounds (top.getLocalBounds());
        plot.minDb = -100.0f;
        plot.maxDb = 10.0f;
        plot.minFrequency = 20.0f;
        plot.maxFrequency = 20000.0f;

        for (int i = 0; i < 8; ++i)
        {
            auto* layer = layers.add (new PlotLayer());
            layer->setCentred (false);
            layer->setInverted (true);
            layer->slopeMode = 4;
            layer->shown = i < 4;
            layer->lineStyle = i % 4;
            layer->lineColour = i == 1 ? juce::Colour (0x00ffffff) : juce::Colour (0xff40a0ff).withRotatedHue (0.2f * (float) i);
            layer->setRanges (-100.0f, 10.0f, 20.0f, 20000.0f);
            layer->setDisplayOffset (-10.0f);
            plot.addLayer (layer);
        }
        plot.setLayerBounds (plot.getLocalBounds());
        feed (0.0f);

        top.addToDesktop (0);
        top.setVisible (true);
    }

    ~Window()
    {
        top.removeFromDesktop();
        plot.openGLContext.detach();
        plot.layers.clear();
        plot.frameObserver = nullptr;
    }

    void feed (float phase)
    {
        std::vector<double> f, v;
        for (double fr = 20.0; fr <= 20000.0; fr *= 1.05)
            f.push_back (fr);
        for (int i = 0; i < layers.size(); ++i)
        {
            v.clear();
            for (double fr : f)
                v.push_back (-50.0 + 20.0 * std::sin (std::log (fr) * 2.0 + phase + i) - 5.0 * i);
            layers[i]->setData (f.data(), v.data(), (int) f.size());
        }
    }

    // Feeds new curves (each asks for a frame) until `count` more frames were drawn.
    bool drawFrames (int count)
    {
        const int target = plot.framesDrawn.load() + count;
        float phase = 0.0f;
        return waitFor ([&]
        {
            feed (phase += 0.1f);
            return plot.framesDrawn.load() >= target;
        });
    }

    const void* lineProgram()
    {
        const juce::ScopedLock sl (plot.lock);
        return plot.lineProgram.get();
    }

    bool hasPrograms()
    {
        const juce::ScopedLock sl (plot.lock);
        return plot.lineProgram != nullptr && plot.rulerProgram != nullptr;
    }
};

// The last frame read back on the render thread, written as a PNG for review.
void writeFrame (hvntest::FrameGrab& grab, const char* name)
{
    const auto image = grab.latest();
    ASSERT_TRUE (image.isValid());
    const juce::File folder (QUILLO_SHADER_FRAMES_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

TEST (MagnitudePlotWindow, DrawsSwitchesQualityAndSurvivesContextRecreation)
{
    breakLineShader = false;
    hvntest::FrameGrab grab; // outlives the window, whose render thread calls into it
    Window w;
    grab.attach (w.plot);

    ASSERT_TRUE (w.drawFrames (3)) << "no frames were drawn";
    writeFrame (grab, "plot-window.png");
    EXPECT_EQ (w.plot.firstGlError.load(), 0u);
    EXPECT_TRUE (w.hasPrograms()) << w.plot.lastBuildError;
    EXPECT_EQ (w.plot.failedBuilds.load(), 0) << w.plot.lastBuildError;
    {
        const juce::ScopedLock sl (w.plot.lock);
        EXPECT_EQ (w.plot.lineSets.size(), 2);
        EXPECT_EQ (w.plot.usedColumns, 640);
        EXPECT_GT (w.plot.layers[0]->drawnExtent.rightX, 0);
    }

    // High quality: a new line program at the next frame.
    const void* standard = w.lineProgram();
    w.plot.setQuality (1);
    ASSERT_TRUE (waitFor ([&] { return ! w.plot.recompileRequested.load(); }));
    ASSERT_TRUE (w.drawFrames (2));
    writeFrame (grab, "plot-window-hq.png");
    EXPECT_NE (w.lineProgram(), standard);
    EXPECT_NE (w.lineProgram(), nullptr);
    EXPECT_EQ (w.plot.failedBuilds.load(), 0) << w.plot.lastBuildError;

    // A build that fails keeps the program in use.
    const void* hq = w.lineProgram();
    breakLineShader = true;
    w.plot.setQuality (0);
    ASSERT_TRUE (waitFor ([&] { return w.plot.failedBuilds.load() > 0; }));
    ASSERT_TRUE (w.drawFrames (2));
    EXPECT_EQ (w.lineProgram(), hq);
    EXPECT_EQ (w.plot.firstGlError.load(), 0u);
    breakLineShader = false;

    // Shutdown, then a new context: everything is rebuilt and repacked.
    w.plot.openGLContext.detach();
    {
        const juce::ScopedLock sl (w.plot.lock);
        EXPECT_EQ (w.plot.lineSets.size(), 0);
        EXPECT_EQ (w.plot.lineProgram, nullptr);
        EXPECT_EQ (w.plot.mainQuad, nullptr);
    }
    w.plot.openGLContext.attachTo (w.plot);
    ASSERT_TRUE (w.drawFrames (3));
    EXPECT_TRUE (w.hasPrograms());
    EXPECT_EQ (w.plot.firstGlError.load(), 0u);
    {
        const juce::ScopedLock sl (w.plot.lock);
        EXPECT_EQ (w.plot.lineSets.size(), 2);
    }
}

// Nothing asks for a frame: the attach draws the first one, curves included, on the desktop and
// again after a move to another window (the render thread asks the context for nothing while
// initialising, since the message thread is still attaching it).
TEST (MagnitudePlotWindow, DrawsTheFirstFrameAfterEachAttachUnasked)
{
    breakLineShader = false;
    hvntest::FrameGrab grab;
    Window w;
    grab.attach (w.plot);
    // The grid is grey; the curves are coloured.
    const auto showsACurve = [] (const juce::Image& frame)
    {
        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x)
            {
                const auto c = frame.getPixelAt (x, y);
                if (std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) - std::min ({ c.getRed(), c.getGreen(), c.getBlue() }) > 80)
                    return true;
            }
        return false;
    };

    ASSERT_TRUE (waitFor ([&] { return grab.count() > 0; })) << "no first frame";
    EXPECT_TRUE (showsACurve (grab.latest()));

    for (int move = 0; move < 3; ++move)
    {
        SCOPED_TRACE (move);
        const int seen = grab.count();
        {
            const OpenGLPlot::ScopedWindowMove scopedMove (w.plot);
        }
        ASSERT_TRUE (waitFor ([&] { return grab.count() > seen; })) << "no frame after the move";
        EXPECT_TRUE (showsACurve (grab.latest()));
    }
    EXPECT_EQ (w.plot.firstGlError.load(), 0u);
}

// The cross drawn at the mouse the plot was told, on both axes, and the magnified view
// stretching the grid around the mouse's column. The curves are hidden, leaving the cross and
// the grid on the background.
TEST (MagnitudePlotWindow, CrossAndZoomFollowTheMouse)
{
    breakLineShader = false;
    hvntest::FrameGrab grab;
    Window w;
    for (auto* layer : w.layers)
        layer->shown = false;
    grab.attach (w.plot);
    ASSERT_TRUE (w.drawFrames (2));

    // The fade starts where it is aimed, so the next frames draw it settled.
    const auto settledFrame = [&] (AnimatedValue& fade, double value)
    {
        {
            const juce::ScopedLock sl (w.plot.lock);
            fade.current = value;
        }
        EXPECT_TRUE (w.drawFrames (2));
        return grab.latest();
    };
    const auto brightness = [] (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return std::min ({ c.getRed(), c.getGreen(), c.getBlue() });
    };

    struct Mouse
    {
        int x, y;
    };
    w.plot.inspecting = true;
    for (const auto m : { Mouse { 160, 90 }, Mouse { 480, 250 }, Mouse { 300, 40 } })
    {
        SCOPED_TRACE (juce::String (m.x) + ", " + juce::String (m.y));
        w.plot.setMousePosition ({ (float) m.x + 0.5f, (float) m.y + 0.5f }, true);
        const auto frame = settledFrame (w.plot.crossAnimation, 1.0);
        ASSERT_TRUE (frame.isValid());
        ASSERT_EQ (frame.getWidth(), 640);
        // Beyond the ring around the mouse, where the lines are at full strength.
        EXPECT_GT (brightness (frame, m.x - 70, m.y), 150) << "the row left of the mouse";
        EXPECT_GT (brightness (frame, m.x, m.y + 65), 150) << "the column below the mouse";
        EXPECT_LT (brightness (frame, m.x - 70, m.y + 65), 110) << "off both lines";
        EXPECT_LT (brightness (frame, m.x - 70, m.y - 9), 110);
        EXPECT_LT (brightness (frame, m.x + 9, m.y + 65), 110);
    }
    w.plot.inspecting = false;
    settledFrame (w.plot.crossAnimation, 0.0);

    // The vertical grid lines along one row, unmagnified, then magnified four times around the
    // mouse: column X moves to (X + 0.5) 4 - 3 mouse - 0.5.
    const int row = 200;
    const auto background = brightness (settledFrame (w.plot.zoomAnimation, 0.0), 5, row);
    const auto linesIn = [&] (const juce::Image& frame)
    {
        std::vector<int> columns;
        for (int x = 0; x < frame.getWidth(); ++x)
            if (brightness (frame, x, row) > background + 8)
                columns.push_back (x);
        return columns;
    };
    const auto plain = linesIn (grab.latest());
    ASSERT_GE (plain.size(), 4u);
    ASSERT_LT (plain.size(), 60u) << "the row lies on a horizontal line";

    w.plot.zoomRequested = true;
    for (const float mouseX : { 200.0f, 450.0f })
    {
        SCOPED_TRACE (mouseX);
        w.plot.setMousePosition ({ mouseX, 50.0f }, true);
        const auto zoomed = linesIn (settledFrame (w.plot.zoomAnimation, 1.0));
        ASSERT_LT (zoomed.size(), 60u);
        int expectedLines = 0;
        for (const int x : plain)
        {
            const float moved = ((float) x + 0.5f) * 4.0f - 3.0f * mouseX - 0.5f;
            if (moved < 2.0f || moved > 637.0f)
                continue;
            ++expectedLines;
            const bool found = std::any_of (zoomed.begin(), zoomed.end(), [moved] (int c) { return std::abs ((float) c - moved) <= 1.5f; });
            EXPECT_TRUE (found) << "line " << x << " expected at " << moved;
        }
        EXPECT_GT (expectedLines, 0);
    }
    w.plot.zoomRequested = false;
}

TEST (MagnitudePlotWindow, FewerThanFourLayersDrawWithoutError)
{
    // This plot is given no lookup: it takes the registered default.
    OpenGLPlot::setDefaultShaderLookup (&findEmbeddedResource);
    juce::Component top;
    MagnitudePlot plot;
    PlotLayer layer;
    top.setBounds (50, 50, 300, 200);
    top.addAndMakeVisible (plot);
    plot.setBounds (top.getLocalBounds());
    layer.setCentred (false);
    layer.shown = true;
    plot.addLayer (&layer);
    plot.setLayerBounds (plot.getLocalBounds());
    const std::vector<double> f { 20.0, 20000.0 }, v { -6.0, -6.0 };
    layer.setData (f.data(), v.data(), 2);
    top.addToDesktop (0);
    top.setVisible (true);

    const int target = plot.framesDrawn.load() + 2;
    EXPECT_TRUE (waitFor ([&]
    {
        plot.requestFrame();
        return plot.framesDrawn.load() >= target;
    }));
    EXPECT_EQ (plot.firstGlError.load(), 0u);
    {
        const juce::ScopedLock sl (plot.lock);
        EXPECT_NE (plot.lineProgram, nullptr) << plot.lastBuildError;
        EXPECT_NE (plot.rulerProgram, nullptr) << plot.lastBuildError;
    }

    top.removeFromDesktop();
    OpenGLPlot::setDefaultShaderLookup (nullptr);
    plot.openGLContext.detach();
    plot.layers.clear();
}

} // namespace
