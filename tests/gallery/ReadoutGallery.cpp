/*
 * Draws the cursor read-out over the plot for three scenes at each scale. A processor is prepared
 * at 48 kHz, and plot visibility and colour are set through its parameters before the editor is
 * built. Synthetic curves are then written straight into the display's layers, the plot is put
 * into inspection by setting its fields, and the marker and read-out updates are driven with one
 * mouse position. Only the plot component is painted. Scene flags choose the note row, hide plot 2
 * and drop the first of the upper four layers far down.
 */
#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include "support/Gallery.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace hvn::zenthra;

namespace
{
// Points run from 1 Hz upward in steps of 10% below 100 kHz, about 121 of them; the level falls by
// tilt dB per octave around 1 kHz, so level -24 with tilt 1.5 gives -24 at 1 kHz and -27 at 4 kHz.
void feedCurve (PlotLayer& layer, double level, double tilt)
{
    std::vector<double> f, v;
    for (double x = 1.0; x < 100000.0; x *= 1.1)
    {
        f.push_back (x);
        v.push_back (level - tilt * std::log2 (x / 1000.0));
    }
    layer.setData (f.data(), v.data(), (int) f.size());
}

struct Scene
{
    const char* page;
    bool note;
    bool hideSecond;
    bool maskFirst;
    float mouseX, mouseY; // fractions of the plot
};
} // namespace

// The cursor read-out over the plot: the box with its lines (and the note row), the frequency
// and level badges on the rulers. The OpenGL curves do not show in a snapshot.
TEST (ReadoutGallery, CursorReadoutAndMarkers)
{
    const Scene scenes[] = {
        { "readout", true, false, false, 0.45f, 0.35f },
        { "readout-corner", false, true, true, 0.93f, 0.9f },
        { "readout-dc", true, false, false, 0.0f, 0.5f },
    };
    for (const float scale : hvntest::galleryScales)
    {
        for (const auto& scene : scenes)
        {
            hvntest::clearTestHome();
            GlobalSettingsStore::releaseDocument();
            auto processor = std::make_unique<HvnZenthraAudioProcessor>();
            processor->prepareToPlay (48000.0, 512);
            processor->controller.setSetting ("ui_scale", "scale", juce::String (scale, 2));
            processor->controller.setSetting ("tooltip", "show_note", scene.note ? "1" : "0");
            auto& params = *processor->controller.paramManager;
            // These values are written as plain parameter values, one per plot.
            const int colours[] = { 0, 14, 13, 12 };
            for (int n = 0; n < 4; ++n)
            {
                const auto visible = plotParamIndex (n, plotParamVisible);
                const auto colour = plotParamIndex (n, plotParamColour);
                const bool shown = ! (scene.hideSecond && n == 1);
                // Plain values are turned into the parameter's normalised range first, because
                // setParameterFromEditor takes normalised values.
                processor->setParameterFromEditor (visible, params.getParameter (visible).valueToNormalised (shown ? 1.0 : 0.0));
                processor->setParameterFromEditor (colour, params.getParameter (colour).valueToNormalised (colours[n]));
            }
            {
                auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
                editor->timerThread.stopThread (5000);
                for (int i = 0; i < 4; ++i)
                    editor->frameTick();

                auto& display = editor->display;
                for (int n = 0; n < 4; ++n)
                {
                    // The first four layers fall 9 dB apart with a growing tilt, from -24 with
                    // tilt 1.5 to -51 with tilt 4.5; each layer four above is flat at 0, except
                    // that layer 4 sits at -200 when maskFirst is set.
                    feedCurve (*display.layers[(size_t) n], -24.0 - 9.0 * n, 1.5 + n);
                    feedCurve (*display.layers[(size_t) (n + 4)], scene.maskFirst && n == 0 ? -200.0 : 0.0, 0.0);
                }
                // Inspection and the cross are switched on directly, so the read-out shows without
                // any mouse events.
                display.plot.inspecting = true;
                display.plot.crossShown = 1.0f;

                HvnZenthraAudioProcessorEditor::CursorInput input;
                // The mouse lands at fractions of the display size; on a display 800 wide, 0.45
                // puts it at x 360, and the "readout-dc" scene holds it at the left edge.
                input.mouse = { scene.mouseX * (float) display.getWidth(), scene.mouseY * (float) display.getHeight() };
                input.buttonHeld = true;
                // Markers are placed before the read-out is built, both from the same input.
                editor->updateCursorMarkers (input);
                editor->updateCursorReadout (input);
                EXPECT_TRUE (display.tooltip.isVisible());

                // The plot is painted on its own background colour, not the editor's.
                const auto image = hvntest::paintComponent (display.plot, display.plot.backgroundColour);
                EXPECT_TRUE (hvntest::imageHasContent (image));
                hvntest::writeGalleryPng (scene.page, scale, image);
            }
            processor.reset();
            GlobalSettingsStore::releaseDocument();
        }
    }
}
