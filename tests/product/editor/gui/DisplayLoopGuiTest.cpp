#include "product/editor/EditorTestFixture.h"
#include "product/processor/ProcessorHarness.h"
#include "product/processor/ZenthraParameters.h"
#include "support/GlFrameGrab.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{

// Frames come from the render thread: a generous limit.
bool pumpUntil (const std::function<bool()>& condition) { return hvntest::pumpUntil (condition, 20000); }

} // namespace

// A 1 kHz sine through processBlock, drawn by the editor's OpenGL plot on the desktop: the curve
// rises highest at the 1 kHz column. The curve is told from the rest of the picture by a second
// frame taken once the input has gone silent (the curve then lies at the bottom).
TEST_F (ProductEditorTest, TheDrawnCurvePeaksAtTheSinesColumn)
{
    zenthratest::Harness h;
    h.prepare (48000.0, 512);
    showOnlyPlotZero ([&] (int index, double v) { h.setParameter (index, v); }, sourceInput);
    h.setParameter (paramFftMasking, 0);

    // Declared first: the render thread may call into it until the editor is gone.
    hvntest::FrameGrab grab;
    auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*h);
    auto& plot = editor->display.plot;
    grab.attach (plot);
    editor->addToDesktop (0);
    editor->setVisible (true);

    // Audio in real-time steps between the editor's own ticks, until the editor's curve for plot
    // 0 has followed. A loaded machine, or a sanitizer's build, may analyse slower than real
    // time: the steps go on for up to 100 s, then the failure says how far the curve came.
    auto curveMaximum = [&]
    {
        const auto& c = editor->curves[0];
        return c.empty() ? -1000.0 : *std::max_element (c.begin(), c.end());
    };
    auto playUntil = [&] (const zenthratest::SampleFn& fn, const std::function<bool()>& followed)
    {
        const auto start = juce::Time::getMillisecondCounter();
        int steps = 0;
        for (; ! followed() && juce::Time::getMillisecondCounter() - start < 100000; ++steps)
        {
            h.process (512, fn);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        if (followed())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the curve's maximum is " << curveMaximum() << " dB after " << steps
                                             << " blocks in " << (juce::Time::getMillisecondCounter() - start) << " ms";
    };
    // Frames come on the render thread once the tick asks for them.
    auto framesAfter = [&] (int seen)
    {
        if (pumpUntil ([&] { return grab.count() > seen + 2; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (grab.count() - seen) << " of 3 frames drawn";
    };

    ASSERT_TRUE (playUntil (zenthratest::sine (1000.0), [&] { return curveMaximum() > -40.0; }));
    ASSERT_TRUE (framesAfter (grab.count()));
    const auto loud = grab.latest();

    ASSERT_TRUE (playUntil ([] (int, int) { return 0.0; }, [&] { return curveMaximum() < -150.0; }));
    ASSERT_TRUE (framesAfter (grab.count()));
    const auto quiet = grab.latest();

    {
        const juce::ScopedLock sl (plot.lock);
        plot.frameObserver = nullptr;
    }
    ASSERT_TRUE (loud.isValid());

    // Kept beside the test program for review.
    {
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                              .getSiblingFile ("display-loop-1kHz-sine.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (loud, out);
    }
    ASSERT_EQ (loud.getBounds(), quiet.getBounds());

    // Per column, the highest pixel that differs between the two frames.
    const auto area = plot.layerBounds.getIntersection (loud.getBounds());
    ASSERT_GT (area.getWidth(), 100);
    int bestColumn = -1, bestY = area.getBottom();
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < bestY; ++y)
        {
            const auto a = loud.getPixelAt (x, y), b = quiet.getPixelAt (x, y);
            const int d = std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                        + std::abs (a.getBlue() - b.getBlue());
            if (d > 60)
            {
                bestY = y;
                bestColumn = x;
                break;
            }
        }

    auto& layer = *editor->display.layers[0];
    const double expected = area.getX()
                          + (std::log (1000.0) - layer.logMinFrequency) * (double) area.getWidth()
                                / (layer.logMaxFrequency - layer.logMinFrequency);
    EXPECT_NEAR ((double) bestColumn, expected, 3.0);
    EXPECT_LT (bestY, area.getCentreY());

    editor->removeFromDesktop();
    editor.reset();
}
