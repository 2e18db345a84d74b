#include "EditorTestFixture.h"

#include "display/ProductPalette.h"
#include "product/processor/ZenthraParameters.h"

#include <cmath>
#include <vector>

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{
using Editor = HvnZenthraAudioProcessorEditor;

// A flat curve at `level` dB over the display's whole frequency range.
void feedFlat (PlotLayer& layer, double level)
{
    std::vector<double> f, v;
    for (double x = 1.0; x < 100000.0; x *= 1.25)
    {
        f.push_back (x);
        v.push_back (level);
    }
    layer.setData (f.data(), v.data(), (int) f.size());
}

juce::Point<float> mouseAtFrequency (const Editor& e, float frequency, float y)
{
    const auto& plot = e.display.plot;
    const float t = (std::log (frequency) - std::log (plot.minFrequency))
                  / (std::log (plot.maxFrequency) - std::log (plot.minFrequency));
    return { t * (float) e.display.getWidth(), y };
}

Editor::CursorInput pressedAt (juce::Point<float> mouse)
{
    Editor::CursorInput input;
    input.mouse = mouse;
    input.buttonHeld = true;
    return input;
}

juce::Image paintTooltip (LocalTooltip& tip)
{
    juce::Image image (juce::Image::ARGB, tip.getWidth(), tip.getHeight(), true);
    juce::Graphics g (image);
    tip.paintEntireComponent (g, true);
    return image;
}
} // namespace

//==============================================================================
TEST (CursorReadout, NoteNames)
{
    struct Case
    {
        double frequency, a4;
        const char* text;
    };
    const Case cases[] = {
        { 440.0, 440.0, "A4 0" },
        { 432.0, 440.0, "A4 -31" },
        { 432.0, 432.0, "A4 0" },
        { 511.30, 440.0, "C5 -40" },
        { 466.1638, 440.0, "A#4 0" },
        { 261.6256, 440.0, "C4 0" },
        { 7902.133, 440.0, "B8 0" },   // the highest octave shown
        { 8372.018, 440.0, "-" },      // C9
        { 16.5, 440.0, "C0 15" },
        { 8.0, 440.0, "-" },           // far below C0
        { 0.0, 440.0, "-" },
        { -5.0, 440.0, "-" },
        { std::nan (""), 440.0, "-" },
        { 1.0e30, 440.0, "-" },
        { 440.0, 0.0, "-" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        EXPECT_EQ (Editor::noteNameFor (c.frequency, c.a4), juce::String (c.text));
    }
}

TEST (CursorReadout, SpectrumColourConstantsAndPassThrough)
{
    // Ordinary colours pass unchanged, transparent or not, whatever x is.
    for (const juce::uint32 code : { 0xff99ccffu, 0xffffffffu, 0x00000000u, 0x00ffff00u, 0x010000ffu })
        for (const float x : { -1.0f, 0.0f, 0.5f, 2.0f })
            EXPECT_EQ (Editor::spectrumColourAt (code, x), code);

    // Left of the window: fixed colours.
    EXPECT_EQ (Editor::spectrumColourAt (0x000000ffu, -0.01f), 0xff00abb4u);
    EXPECT_EQ (Editor::spectrumColourAt (0x00ff0000u, -0.01f), 0xffde0000u);
    EXPECT_EQ (Editor::spectrumColourAt (0x00ffffffu, -0.01f), 0xffffffffu);
}

TEST (CursorReadout, SpectrumColourFormula)
{
    // The fitted spectrum before its saturation and brightness change, for wavelengths that
    // follow from x: cold 560..440 nm, warm 670..570 nm, full 680..440 nm, each lifted.
    struct Case
    {
        juce::uint32 code;
        float x;
        juce::uint32 lifted;
        float saturation, brightness;
    };
    const Case cases[] = {
        { 0x000000ffu, 0.0f, 0xffffffa6u, 0.8f, 1.1764705f },  // 560 nm
        { 0x000000ffu, 0.5f, 0xff40fff2u, 0.8f, 1.1764705f },  // 500 nm
        { 0x000000ffu, 1.0f, 0xff4040deu, 0.8f, 1.1764705f },  // 440 nm
        { 0x00ff0000u, 0.0f, 0xffbd0b0bu, 0.9f, 1.0638298f },  // 670 nm
        { 0x00ff0000u, 0.5f, 0xffffae0bu, 0.9f, 1.0638298f },  // 620 nm
        { 0x00ff0000u, 1.0f, 0xffeef146u, 0.9f, 1.0638298f },  // 570 nm
        { 0x00ffffffu, 0.0f, 0xff950909u, 0.9f, 1.0638298f },  // 680 nm
        { 0x00ffffffu, 0.5f, 0xffdaf36fu, 0.9f, 1.0638298f },  // 560 nm
        { 0x00ffffffu, 1.0f, 0xff0909a7u, 0.9f, 1.0638298f },  // 440 nm
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.code) + " at " + juce::String (c.x));
        const auto expected = juce::Colour (c.lifted).withMultipliedSaturation (c.saturation).withMultipliedBrightness (c.brightness);
        EXPECT_EQ (juce::String::toHexString ((int) Editor::spectrumColourAt (c.code, c.x)),
                   juce::String::toHexString ((int) expected.getARGB()));
    }

    // Beyond the right edge the wavelength is clamped, and no x gives a transparent colour.
    EXPECT_EQ (Editor::spectrumColourAt (0x00ffffffu, 5.0f), Editor::spectrumColourAt (0x00ffffffu, 100.0f));
    for (const float x : { std::nanf (""), INFINITY, 1.0e30f })
        EXPECT_EQ (Editor::spectrumColourAt (0x00ffffffu, x) >> 24, 0xffu);
}

//==============================================================================
class CursorReadoutEditor : public ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        processor->prepareToPlay (48000.0, 512);
    }

    std::unique_ptr<Editor> open()
    {
        for (int n = 0; n < 4; ++n)
            setParameter (plotParamIndex (n, plotParamVisible), 1.0);
        setParameter (plotParamIndex (0, plotParamColour), 0.0);  // Red
        setParameter (plotParamIndex (1, plotParamColour), 14.0); // Cold Spectr.
        auto e = makeEditor (*processor);
        e->frameTick();
        e->frameTick();
        for (int n = 0; n < 4; ++n)
        {
            feedFlat (*e->display.layers[(size_t) n], -20.0 - 10.0 * n);
            feedFlat (*e->display.layers[(size_t) (n + 4)], 0.0);
        }
        e->display.plot.inspecting = true;
        e->display.plot.crossShown = 1.0f;
        return e;
    }

    static void inspect (Editor& e, juce::Point<float> mouse)
    {
        const auto input = pressedAt (mouse);
        e.updateCursorMarkers (input);
        e.updateCursorReadout (input);
    }
};

TEST_F (CursorReadoutEditor, MarkersFollowTheMouseAndHideOutside)
{
    auto e = open();
    auto& plot = e->display.plot;
    const float W = (float) e->display.getWidth(), H = (float) e->display.getHeight();
    ASSERT_GT (W, 100.0f);

    inspect (*e, { 0.0f, H * 0.5f });
    EXPECT_TRUE (e->display.horizontalRuler.markerShown);
    EXPECT_TRUE (e->display.verticalRuler.markerShown);
    EXPECT_FLOAT_EQ (e->display.horizontalRuler.markerValue, plot.minFrequency);

    inspect (*e, { W * 0.5f, H }); // the bottom edge lies outside
    EXPECT_FALSE (e->display.verticalRuler.markerShown);
    EXPECT_FLOAT_EQ (e->display.verticalRuler.markerValue, plot.minDb);

    inspect (*e, { W, 0.0f });
    EXPECT_FLOAT_EQ (e->display.horizontalRuler.markerValue, plot.maxFrequency);
    EXPECT_FLOAT_EQ (e->display.verticalRuler.markerValue, plot.maxDb);
    EXPECT_FALSE (e->display.horizontalRuler.markerShown);

    inspect (*e, { W * 0.5f, H * 0.5f });
    EXPECT_TRUE (e->display.horizontalRuler.markerShown);
    EXPECT_NEAR (e->display.horizontalRuler.markerValue, std::sqrt (plot.minFrequency * plot.maxFrequency),
                 plot.maxFrequency * 1.0e-4f);
    EXPECT_NEAR (e->display.verticalRuler.markerValue, 0.5f * (plot.minDb + plot.maxDb), 1.0e-3f);
    // The plot is told where the mouse is, for its cross and zoom.
    EXPECT_FLOAT_EQ (plot.mouseX.load(), W * 0.5f);
    EXPECT_TRUE (plot.mouseInside.load());

    plot.inspecting = false;
    inspect (*e, { W * 0.5f, H * 0.5f });
    EXPECT_FALSE (e->display.horizontalRuler.markerShown);
    EXPECT_FALSE (e->display.verticalRuler.markerShown);
}

// Level and frequency at the mouse over the plot and past its edges, for two display ranges:
// the top of the plot reads the top of the range, the left edge the lowest frequency. The plot
// is handed the same point for its cross and zoom.
TEST_F (CursorReadoutEditor, MarkerValuesAcrossThePlotForEachRange)
{
    auto e = open();
    auto& plot = e->display.plot;
    const float W = (float) e->display.getWidth(), H = (float) e->display.getHeight();
    ASSERT_GT (H, 100.0f);

    struct Range
    {
        float minDb, maxDb, minHz, maxHz;
    };
    struct Point
    {
        float x, y; // as fractions of the display's width and height
    };
    const Point points[] = { { -0.1f, -0.1f }, { 0.0f, 0.0f },  { 0.1f, 0.25f }, { 0.5f, 0.5f },
                             { 0.8f, 0.75f },  { 0.95f, 0.9f }, { 1.0f, 1.0f },  { 1.2f, 1.1f } };
    for (const auto& range : { Range { -100.0f, 10.0f, 20.0f, 20000.0f }, Range { -60.0f, 0.0f, 10.0f, 40000.0f } })
    {
        e->display.setRange (false, true, range.minDb, range.maxDb, range.minHz, range.maxHz);
        for (const auto& p : points)
        {
            SCOPED_TRACE (juce::String (range.minDb) + ".." + juce::String (range.maxDb) + " at " + juce::String (p.x)
                          + ", " + juce::String (p.y));
            const juce::Point<float> mouse { p.x * W, p.y * H };
            inspect (*e, mouse);

            const float u = juce::jlimit (0.0f, 1.0f, 1.0f - p.y);
            const float t = juce::jlimit (0.0f, 1.0f, p.x);
            const float level = range.minDb + u * (range.maxDb - range.minDb);
            const float hz = range.minHz * std::pow (range.maxHz / range.minHz, t);
            EXPECT_NEAR (e->display.verticalRuler.markerValue, level, 1.0e-3f);
            EXPECT_NEAR (e->display.horizontalRuler.markerValue, hz, hz * 1.0e-4f);
            EXPECT_EQ (plot.mouseX.load(), mouse.x);
            EXPECT_EQ (plot.mouseY.load(), mouse.y);
        }
    }
}

TEST_F (CursorReadoutEditor, LinesColoursAndSizeAtEachScale)
{
    struct Case
    {
        const char* scale;
        int width, sixLines, withNote;
    };
    const Case cases[] = { { "1.0", 76, 120, 138 }, { "1.25", 95, 150, 173 }, { "1.5", 114, 180, 207 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        TearDown();
        SetUp();
        set ("ui_scale", "scale", c.scale);
        auto e = open();
        auto& tip = e->display.tooltip;
        const auto mouse = mouseAtFrequency (*e, 1000.0f, 100.0f);
        inspect (*e, mouse);

        ASSERT_EQ (tip.lines.size(), 6);
        EXPECT_TRUE (tip.isVisible());
        EXPECT_EQ (tip.lines[0], e->display.verticalRuler.getMarkerText (true));
        EXPECT_TRUE (tip.lines[1].startsWith ("-20.")) << tip.lines[1];
        EXPECT_TRUE (tip.lines[4].startsWith ("-50.")) << tip.lines[4];
        EXPECT_TRUE (tip.lines[5].endsWith (" kHz")) << tip.lines[5];
        EXPECT_FALSE (tip.showNote);
        EXPECT_EQ (tip.getWidth(), c.width);
        EXPECT_EQ (tip.getHeight(), c.sixLines);
        EXPECT_EQ (tip.getPosition(), (mouse.toInt() + juce::Point<int> (1, 1) * e->r (30.0f)));

        ASSERT_EQ (tip.lineColours.size(), 6);
        EXPECT_EQ (tip.lineColours[0], ProductPalette::paleWhite);
        EXPECT_EQ (tip.lineColours[5], ProductPalette::paleWhite.withMultipliedBrightness (0.7f));
        // A solid colour as it is; a spectrum code as the colour at the mouse's place in the window.
        EXPECT_EQ (tip.lineColours[1], ProductPalette::plotRed);
        const float across = (mouse.x + (float) e->display.getX()) / (float) e->getWidth();
        EXPECT_EQ (tip.lineColours[2].getARGB(), Editor::spectrumColourAt (0x000000ffu, across));
        EXPECT_EQ (tip.lineColours[2].getAlpha(), 0xff);

        set ("tooltip", "show_note", "1");
        inspect (*e, mouse);
        EXPECT_TRUE (tip.showNote);
        EXPECT_TRUE (tip.noteText.startsWith ("B5") || tip.noteText.startsWith ("C6")) << tip.noteText;
        EXPECT_EQ (tip.getHeight(), c.withNote);

        // Far below C0 there is no note: the box is one line shorter again.
        inspect (*e, mouseAtFrequency (*e, 8.0f, 100.0f));
        EXPECT_EQ (tip.noteText, "-");
        EXPECT_EQ (tip.getHeight(), c.sixLines);
    }
}

TEST_F (CursorReadoutEditor, HiddenAndEmptyPlotsLeaveTheirLinesEmpty)
{
    auto e = open();
    auto& tip = e->display.tooltip;
    setParameter (plotParamIndex (1, plotParamVisible), 0.0);
    // Plot 3 has no columns at all.
    e->display.layers[3]->pixelValues.clear();
    inspect (*e, mouseAtFrequency (*e, 1000.0f, 100.0f));
    ASSERT_EQ (tip.lines.size(), 6);
    EXPECT_TRUE (tip.lines[2].isEmpty());
    EXPECT_TRUE (tip.lines[4].isEmpty());
    EXPECT_EQ (tip.getHeight(), 4 * 18 + 12);
}

TEST_F (CursorReadoutEditor, MaskedPlotsAreMarked)
{
    auto e = open();
    auto& tip = e->display.tooltip;
    const auto mouse = mouseAtFrequency (*e, 1000.0f, 100.0f);
    inspect (*e, mouse);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE (tip.lines[n].startsWith ("M ")) << tip.lines[n];

    feedFlat (*e->display.layers[5], -200.0); // plot 1 masked everywhere
    feedFlat (*e->display.layers[6], -29.0);  // plot 2 not quite
    e->display.layers[7]->pixelValues.clear(); // a masking layer without columns counts as clear
    inspect (*e, mouse);
    EXPECT_FALSE (tip.lines[1].startsWith ("M "));
    EXPECT_TRUE (tip.lines[2].startsWith ("M -30.")) << tip.lines[2];
    EXPECT_FALSE (tip.lines[3].startsWith ("M "));
    EXPECT_FALSE (tip.lines[4].startsWith ("M "));
}

TEST_F (CursorReadoutEditor, PlacementFlipsNearTheEdgesAndAlphaFollowsTheCross)
{
    auto e = open();
    auto& tip = e->display.tooltip;
    const int W = e->display.plot.getWidth(), H = e->display.plot.getHeight();
    const int o = 30, w = 76, h = 120;
    struct Case
    {
        juce::Point<float> mouse;
        juce::Point<int> position;
    };
    const Case cases[] = {
        { { 100.0f, 100.0f }, { 130, 130 } },
        { { (float) W - 10.0f, 100.0f }, { W - 10 - o - w, 130 } },
        { { 100.0f, (float) H - 10.0f }, { 130, H - 10 - o - h } },
        { { (float) W - 1.0f, (float) H - 1.0f }, { W - 1 - o - w, H - 1 - o - h } },
        // A box that ends exactly on the plot's edge stays; one pixel further it flips.
        { { (float) (W - o - w), 100.0f }, { W - w, 130 } },
        { { (float) (W - o - w + 1), 100.0f }, { W - o - w + 1 - o - w, 130 } },
        { { 100.0f, (float) (H - o - h) }, { 130, H - h } },
        { { 100.0f, (float) (H - o - h + 1) }, { 130, H - o - h + 1 - o - h } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mouse.toString());
        inspect (*e, c.mouse);
        EXPECT_EQ (tip.getPosition().toString(), c.position.toString());
    }

    struct Fade
    {
        float cross, alpha;
    };
    for (const auto& f : { Fade { 1.0f, 1.0f }, Fade { 0.5f, 16.0f / 255.0f }, Fade { 0.0f, 0.0f } })
    {
        e->display.plot.crossShown = f.cross;
        inspect (*e, { 100.0f, 100.0f });
        EXPECT_FLOAT_EQ (tip.getAlpha(), f.alpha);
    }

    // Without a button, or outside the plot, the box goes.
    Editor::CursorInput released;
    released.mouse = { 100.0f, 100.0f };
    e->updateCursorReadout (released);
    EXPECT_FALSE (tip.isVisible());
    inspect (*e, { -1.0f, 100.0f });
    EXPECT_FALSE (tip.isVisible());
}

TEST_F (CursorReadoutEditor, ZoomFadeFlagsAreConsumed)
{
    auto e = open();
    auto& plot = e->display.plot;
    plot.zoomRequested = true;
    plot.zoomSettled = true;
    Editor::CursorInput input;
    input.editorFocused = true;
    e->updateZoomFadeRepaint (input);
    EXPECT_FALSE (plot.zoomSettled.load());
    EXPECT_TRUE (plot.zoomRequested.load());

    // Shift held with the focus: the settle flag waits.
    plot.zoomSettled = true;
    input.shiftHeld = true;
    e->updateZoomFadeRepaint (input);
    EXPECT_TRUE (plot.zoomSettled.load());

    // Losing the focus drops the magnified view.
    input.editorFocused = false;
    e->updateZoomFadeRepaint (input);
    EXPECT_FALSE (plot.zoomRequested.load());

    // Shift copies into the plot's flag.
    e->modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (plot.zoomRequested.load());
    e->modifierKeysChanged (juce::ModifierKeys());
    EXPECT_FALSE (plot.zoomRequested.load());
}

TEST_F (CursorReadoutEditor, TheBoxPaintsItsLinesInTheirColours)
{
    // The face is the box grey, the lines their own colours.
    auto e = open();
    auto& tip = e->display.tooltip;
    inspect (*e, mouseAtFrequency (*e, 1000.0f, 100.0f));
    ASSERT_EQ (tip.getWidth(), 76);
    ASSERT_EQ (tip.getHeight(), 120);

    // The box lies above the legend and the logo.
    EXPECT_EQ (e->display.plot.getIndexOfChildComponent (&tip), e->display.plot.getNumChildComponents() - 1);

    const auto image = paintTooltip (tip);
    EXPECT_EQ (image.getPixelAt (38, 2).getARGB(), 0xff6c6f74u); // border ring
    EXPECT_EQ (image.getPixelAt (8, 60).getARGB(), 0xff40444bu); // face left of the right-aligned texts

    // Somewhere in the first plot's row the red text shows.
    const auto red = tip.lineColours[1];
    bool found = false;
    for (int y = 42; y < 60 && ! found; ++y)
        for (int x = 0; x < image.getWidth() && ! found; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            found = std::abs (p.getRed() - red.getRed()) < 24 && std::abs (p.getGreen() - red.getGreen()) < 24
                 && std::abs (p.getBlue() - red.getBlue()) < 24;
        }
    EXPECT_TRUE (found);
}

TEST_F (CursorReadoutEditor, WithMaskingOffTheTickClearsTheMarks)
{
    // Masking curves left over from an earlier masking run are zeroed and handed over by the
    // tick once masking is off, so no line keeps its mark.
    setParameter (paramFftMasking, 0.0);
    auto e = open();
    const size_t bands = e->postProcessors[0].numBands();
    ASSERT_GE (bands, 2u);
    for (auto& curve : e->maskingCurves)
        curve.assign (bands, -200.0);
    for (int n = 0; n < 4; ++n)
        feedFlat (*e->display.layers[(size_t) (n + 4)], -200.0);

    const auto mouse = mouseAtFrequency (*e, 1000.0f, 100.0f);
    inspect (*e, mouse);
    EXPECT_TRUE (e->display.tooltip.lines[1].startsWith ("M ")) << e->display.tooltip.lines[1];

    ASSERT_FALSE (e->mouseFreeze); // a held mouse would keep the layers as they are
    e->frameTick();
    inspect (*e, mouse);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE (e->display.tooltip.lines[n].startsWith ("M ")) << e->display.tooltip.lines[n];
}
