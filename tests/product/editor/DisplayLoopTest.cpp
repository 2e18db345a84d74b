#include "EditorTestFixture.h"

#include "product/processor/ProcessorHarness.h"
#include "product/processor/ZenthraParameters.h"

#include <algorithm>
#include <atomic>
#include <cmath>

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{

constexpr int rmsDetection = 1;
constexpr int infiniteTiming = 4;

// An analysis thread that, once told to stop, waits (bounded) until all four were told; it
// counts as "orderly" when they were.
std::atomic<int> threadsTold { 0 }, threadsOrderly { 0 };

class ExitProbeThread : public AnalyzerThread
{
public:
    using AnalyzerThread::AnalyzerThread;

    void run() override
    {
        while (! threadShouldExit())
            juce::Thread::sleep (1);
        ++threadsTold;
        for (int i = 0; i < 500 && threadsTold.load() < 4; ++i)
            juce::Thread::sleep (1);
        if (threadsTold.load() == 4)
            ++threadsOrderly;
    }
};

} // namespace

//==============================================================================
// Band counts for the rates and bin widths the analyser gives (Low, Medium, High precision), and
// the pure logarithmic grid before the first bin width; every plot gets the same grid.
TEST_F (ProductEditorTest, BandGridSizesForRatesAndBinWidths)
{
    struct Case
    {
        double rate, binWidth;
        size_t bands;
    };
    const Case cases[] = {
        { 48000.0, 5.0, 571 }, { 48000.0, 10.0, 492 }, { 48000.0, 2.5, 649 },
        { 44100.0, 10.0, 485 }, { 44100.0, 5.0, 565 }, { 48000.0, 0.0, 1024 },
    };
    for (const auto& c : cases)
    {
        SpectrumPostProcessor post;
        post.setBandGrid (c.binWidth, c.rate);
        EXPECT_EQ (post.numBands(), c.bands) << c.rate << " Hz, bins " << c.binWidth;
        EXPECT_NEAR (post.bandCentres.back(), std::floor (c.rate * 0.65), 1e-6);
    }

    // Through the display loop: the processor's own bin width for each precision.
    for (int precision = 0; precision < 3; ++precision)
    {
        SCOPED_TRACE (precision);
        TearDown();
        SetUp();
        processor->prepareToPlay (48000.0, 512);
        setParameter (paramFftPrecision, precision);
        auto editor = makeEditor (*processor);
        editor->frameTick();
        editor->frameTick();
        const double expectedWidth[] = { 10.0, 5.0, 2.5 };
        const size_t expectedBands[] = { 492, 571, 649 };
        EXPECT_DOUBLE_EQ (editor->binWidth, expectedWidth[precision]);
        for (const auto& post : editor->postProcessors)
        {
            EXPECT_EQ (post.numBands(), expectedBands[precision]);
            EXPECT_EQ (post.bandCentres, editor->postProcessors[0].bandCentres);
        }
        EXPECT_EQ (editor->maskingKernels.kernels.size(), expectedBands[precision]);
        EXPECT_EQ (editor->quietThreshold.size(), expectedBands[precision]);
    }
}

// A precision change rebuilds the grids on the tick that first sees the new bin width.
TEST_F (ProductEditorTest, APrecisionChangeRebuildsTheGridsOnItsFirstTick)
{
    zenthratest::Harness h;
    h.prepare (48000.0, 512);
    h.setParameter (paramFftPrecision, 1);
    auto editor = makeEditor (*h);
    editor->frameTick();
    editor->frameTick();
    ASSERT_DOUBLE_EQ (editor->binWidth, 5.0);
    ASSERT_EQ (editor->postProcessors[0].numBands(), 571u);

    h.setParameter (paramFftPrecision, 2);
    int tick = 0;
    for (; tick < 10 && editor->binWidth != 2.5; ++tick)
    {
        h.process (512, zenthratest::sine (1000.0));
        zenthratest::Harness::drain (h->getInputAnalyzer());
        editor->frameTick();
    }
    ASSERT_DOUBLE_EQ (editor->binWidth, 2.5);
    for (const auto& post : editor->postProcessors)
        EXPECT_EQ (post.numBands(), 649u);
    EXPECT_EQ (editor->maskingKernels.kernels.size(), 649u);
    EXPECT_EQ (editor->curves[0].size(), 649u);
}

//==============================================================================
// Which plots add their band power into the masking sum: visible, not File, and no earlier
// visible plot with the same source or the same decode. Plot n contributes 2^n.
TEST_F (ProductEditorTest, MaskingSumTakesTheContributingPlots)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    const size_t N = editor->postProcessors[0].numBands();
    ASSERT_GT (N, 7u);

    struct Case
    {
        const char* what;
        bool visible[4];
        int source[4];
        int decode[4];
        double sum;
    };
    constexpr int I = sourceInput, S = sourceSidechain, P = sourcePlugin, F = sourceFile;
    const Case cases[] = {
        { "four Input plots: only the first", { 1, 1, 1, 1 }, { I, I, I, I }, { 0, 1, 2, 3 }, 1 },
        { "Input and Sidechain, other decodes", { 1, 1, 0, 0 }, { I, S, I, I }, { 0, 1, 2, 3 }, 3 },
        { "Sidechain with the Input plot's decode", { 1, 1, 0, 0 }, { I, S, I, I }, { 0, 0, 2, 3 }, 1 },
        { "a hidden plot excludes nothing", { 0, 1, 0, 0 }, { I, I, I, I }, { 0, 0, 2, 3 }, 2 },
        { "a File plot never adds", { 1, 0, 0, 0 }, { F, I, I, I }, { 0, 1, 2, 3 }, 0 },
        { "but its decode still excludes", { 1, 1, 0, 0 }, { F, I, I, I }, { 0, 0, 2, 3 }, 0 },
        { "after a File plot with another decode", { 1, 1, 0, 0 }, { F, I, I, I }, { 0, 1, 2, 3 }, 2 },
        { "second Plugin plot left out", { 1, 1, 1, 1 }, { I, P, S, P }, { 0, 1, 2, 3 }, 7 },
        { "nothing visible", { 0, 0, 0, 0 }, { I, S, P, I }, { 0, 1, 2, 3 }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int n = 0; n < 4; ++n)
        {
            setParameter (plotParamIndex (n, plotParamVisible), c.visible[n] ? 1 : 0);
            setParameter (plotParamIndex (n, plotParamSource), c.source[n]);
            auto& post = editor->postProcessors[n];
            post.decode = c.decode[n];
            post.bandPowers.assign (N, std::ldexp (1.0, n));
        }
        editor->computeMasking();
        ASSERT_EQ (editor->maskingSum.size(), N);
        EXPECT_EQ (editor->maskingSum[0], c.sum);
        EXPECT_EQ (editor->maskingSum[N - 1], c.sum);
    }
}

//==============================================================================
// Ids 0, 1, 2, 6 and 7 are asked for on every tick; 3 and 4 only for a visible plot on that
// source; 5 never (another instance's editor fetches it directly).
TEST_F (ProductEditorTest, RequestStepAsksForWhatTheVisiblePlotsShow)
{
    processor->prepareToPlay (48000.0, 512);
    auto editor = makeEditor (*processor);
    auto& exchange = static_cast<DataInterface&> (*processor);

    struct Case
    {
        const char* what;
        bool visible[4];
        int source[4];
        bool input, sidechain;
    };
    constexpr int I = sourceInput, S = sourceSidechain, P = sourcePlugin, F = sourceFile;
    const Case cases[] = {
        { "Input plots", { 1, 1, 0, 0 }, { I, I, S, S }, true, false },
        { "one Sidechain plot", { 0, 0, 1, 0 }, { I, I, S, F }, false, true },
        { "both", { 1, 0, 1, 0 }, { I, I, S, S }, true, true },
        { "hidden plots ask for nothing", { 0, 0, 0, 0 }, { I, S, I, S }, false, false },
        { "Plugin and File only", { 1, 1, 0, 0 }, { P, F, I, S }, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int n = 0; n < 4; ++n)
        {
            setParameter (plotParamIndex (n, plotParamVisible), c.visible[n] ? 1 : 0);
            setParameter (plotParamIndex (n, plotParamSource), c.source[n]);
        }
        editor->frameTick();
        for (int id : { 0, 1, 2, 6, 7 })
            EXPECT_TRUE (exchange.isPending (id)) << id;
        EXPECT_EQ (exchange.isPending (HvnZenthraAudioProcessor::idInputSpectrum), c.input);
        EXPECT_EQ (exchange.isPending (HvnZenthraAudioProcessor::idSidechainSpectrum), c.sidechain);
        EXPECT_FALSE (exchange.isPending (HvnZenthraAudioProcessor::idSharedSpectrum));
        // Nothing is valid between ticks: the next tick reads only fresh answers.
        EXPECT_EQ (exchange.getValidBits(), 0u);
    }
}

//==============================================================================
// The tone sounds at the cursor while Ctrl is held with a button on the plot, unless the
// "no_tone" setting is on; any other tick releases it.
TEST_F (ProductEditorTest, ToneFollowsTheCursorOnlyWithCtrlAndAButtonOnThePlot)
{
    struct Case
    {
        bool ctrl, inspecting;
        const char* noTone; // nullptr: absent
        bool sounds;
    };
    const Case cases[] = {
        { true, true, nullptr, true }, { true, true, "0", true },    { true, true, "1", false },
        { true, false, "0", false },   { false, true, "0", false },  { false, false, nullptr, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.ctrl) + juce::String ((int) c.inspecting) + (c.noTone == nullptr ? "-" : c.noTone));
        TearDown();
        SetUp();
        processor->prepareToPlay (48000.0, 512);
        if (c.noTone != nullptr)
            set ("plot", "no_tone", c.noTone);
        auto editor = makeEditor (*processor);
        editor->frameTick();
        const auto& tone = toneAfterABlock();
        ASSERT_TRUE (tone.getRamp (ToneGenerator::Path::stereo).stopped);

        editor->commandKeyDown = c.ctrl;
        editor->display.plot.inspecting = c.inspecting;
        editor->display.horizontalRuler.markerValue = 1234.0f;
        editor->display.verticalRuler.markerValue = -20.0f;
        editor->frameTick();
        toneAfterABlock();
        EXPECT_EQ (! tone.getRamp (ToneGenerator::Path::stereo).stopped, c.sounds);
        if (c.sounds)
        {
            // At the markers this tick set: the ruler's frequency, its level but at most -6 dB.
            EXPECT_DOUBLE_EQ (tone.getFrequency(), (double) editor->display.horizontalRuler.markerValue);
            const double level = std::min ((double) editor->display.verticalRuler.markerValue, -6.0);
            EXPECT_NEAR (tone.getTargetGain(), std::pow (10.0, level / 20.0), 1e-9);

            // Letting go of the key releases it on the next tick.
            editor->commandKeyDown = false;
            editor->frameTick();
            EXPECT_TRUE (toneAfterABlock().getRamp (ToneGenerator::Path::stereo).stopped);
        }
    }
}

//==============================================================================
// A transport start resets every plot's running state, once, and only with the setting on.
TEST_F (ProductEditorTest, PlaybackStartResetsThePlotsOnlyWhenEnabled)
{
    const char* settings[] = { nullptr, "0", "1" };
    for (const char* setting : settings)
    {
        SCOPED_TRACE (setting == nullptr ? "<absent>" : setting);
        TearDown();
        SetUp();
        if (setting != nullptr)
            set ("plots", "resetOnPlaybackStart", setting);
        const bool enabled = setting != nullptr && juce::String (setting) != "0";

        zenthratest::Harness h;
        zenthratest::TogglePlayHead playHead;
        h->setPlayHead (&playHead);
        h.prepare (48000.0, 512);
        auto editor = makeEditor (*h);
        editor->frameTick();
        editor->frameTick(); // the start that prepareToPlay reports is taken here
        h.process (512, zenthratest::sine (1000.0));

        auto mark = [&] { for (auto& post : editor->postProcessors) post.sumCount = 7; };
        auto allMarked = [&] {
            return std::all_of (std::begin (editor->postProcessors), std::end (editor->postProcessors),
                                [] (const SpectrumPostProcessor& p) { return p.sumCount == 7; });
        };
        auto noneMarked = [&] {
            return std::none_of (std::begin (editor->postProcessors), std::end (editor->postProcessors),
                                 [] (const SpectrumPostProcessor& p) { return p.sumCount == 7; });
        };

        playHead.playing = true;
        h.process (512, zenthratest::sine (1000.0));
        mark();
        editor->frameTick(); // answers the request the last tick left
        editor->frameTick();
        EXPECT_EQ (noneMarked(), enabled);
        EXPECT_EQ (allMarked(), ! enabled);

        // Still playing: no second reset.
        h.process (512, zenthratest::sine (1000.0));
        mark();
        editor->frameTick();
        editor->frameTick();
        EXPECT_TRUE (allMarked());
        h->setPlayHead (nullptr);
    }
}

//==============================================================================
// A 1 kHz sine through processBlock: layer 0's highest pixel column is the 1 kHz column.
TEST_F (ProductEditorTest, ASineTopsLayerZeroAtItsColumn)
{
    zenthratest::Harness h;
    h.prepare (48000.0, 512);
    showOnlyPlotZero ([&] (int index, double v) { h.setParameter (index, v); }, sourceInput);
    auto editor = makeEditor (*h);
    for (int tick = 0; tick < 150; ++tick)
    {
        h.process (512, zenthratest::sine (1000.0));
        zenthratest::Harness::drain (h->getInputAnalyzer());
        editor->frameTick();
    }

    auto& layer = *editor->display.layers[0];
    ASSERT_FALSE (layer.awaitingData);
    const auto& columns = layer.pixelValues;
    ASSERT_GT (columns.size(), 100u);
    const bool higherIsUp = layer.valueToY (0.0f) < layer.valueToY (-100.0f);
    const auto top = higherIsUp ? std::min_element (columns.begin(), columns.end())
                                : std::max_element (columns.begin(), columns.end());
    const double column = (double) (top - columns.begin());
    const double expected = (std::log (1000.0) - layer.logMinFrequency) * (double) columns.size()
                          / (layer.logMaxFrequency - layer.logMinFrequency);
    EXPECT_NEAR (column, expected, 2.0);
    // And it stands well above the floor.
    EXPECT_TRUE (higherIsUp ? *top < layer.valueToY (-60.0f) : *top > layer.valueToY (-60.0f));
}

//==============================================================================
// Two plots showing instance "B" each take every frame B makes exactly once, whatever the
// number of ticks between frames.
TEST_F (ProductEditorTest, EveryFrameOfAnotherInstanceIsTakenOncePerPlot)
{
    zenthratest::Harness other;
    other->setInstanceName ("B", false);
    other.prepare (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    for (int n : { 1, 2 })
    {
        processor->controller.setPresetStrings ("plotSourceInstance_" + juce::String (n), "B");
        setParameter (plotParamIndex (n, plotParamVisible), 1);
        setParameter (plotParamIndex (n, plotParamSource), sourcePlugin);
        // Infinite RMS counts the frames a plot was fed.
        setParameter (plotParamIndex (n, plotParamDetection), rmsDetection);
        setParameter (plotParamIndex (n, plotParamTiming), infiniteTiming);
    }
    auto editor = makeEditor (*processor);
    editor->frameTick();
    editor->frameTick();

    auto& analyzer = other->getInputAnalyzer().getStereoAnalyzer();
    const int firstFrame = analyzer.getFrameNumber();
    const std::uint64_t before[] = { editor->postProcessors[1].sumCount, editor->postProcessors[2].sumCount };
    for (int block = 0; block < 60; ++block)
    {
        other.process (512, zenthratest::sine (1000.0));
        zenthratest::Harness::drain (other->getInputAnalyzer());
        for (int tick = 0; tick < 1 + block % 3; ++tick)
            editor->frameTick();
    }
    const int frames = analyzer.getFrameNumber() - firstFrame;
    ASSERT_GE (frames, 5);
    EXPECT_EQ (editor->postProcessors[1].sumCount - before[0], (std::uint64_t) frames);
    EXPECT_EQ (editor->postProcessors[2].sumCount - before[1], (std::uint64_t) frames);
    EXPECT_EQ (editor->lastInstanceFrame[1], analyzer.getFrameNumber());
    EXPECT_EQ (editor->lastInstanceFrame[2], analyzer.getFrameNumber());

    // B closes: the plots stop taking frames and keep what they had.
    const auto fed = editor->postProcessors[1].sumCount;
    const auto lastFrame = editor->lastInstanceFrame[1];
    const auto curve = editor->curves[1];
    other = zenthratest::Harness();
    for (int tick = 0; tick < 3; ++tick)
        editor->frameTick();
    EXPECT_EQ (editor->postProcessors[1].sumCount, fed);
    EXPECT_EQ (editor->lastInstanceFrame[1], lastFrame);
    EXPECT_EQ (editor->curves[1], curve);
}

//==============================================================================
// A grid of fewer than two bands is not handed to the layers: they keep their last curves.
TEST_F (ProductEditorTest, AOneBandGridLeavesTheLayersAlone)
{
    processor->prepareToPlay (48000.0, 512);
    auto editor = makeEditor (*processor);
    setParameter (paramFftMasking, 1);
    editor->frameTick();
    editor->frameTick();
    const auto frequencies = editor->display.layers[0]->frequencies;
    ASSERT_GT (frequencies.size(), 2u);

    for (auto& post : editor->postProcessors)
        post.bandCentres = { 1000.0 };
    editor->frameTick();
    EXPECT_EQ (editor->display.layers[0]->frequencies, frequencies);
    EXPECT_EQ (editor->curves[0].size(), 1u);
}

//==============================================================================
// Closing the editor tells every analysis thread to stop at once and waits for none: the
// processor keeps them until they have ended.
TEST_F (ProductEditorTest, ClosingSignalsEveryAnalysisThreadAndHandsThemToTheProcessor)
{
    threadsTold = 0;
    threadsOrderly = 0;
    {
        auto editor = makeEditor (*processor);
        for (auto& thread : editor->analyzerThreads)
        {
            thread = makeAnalyzerThread<ExitProbeThread> ("probe");
            thread->startThread();
        }
    }
    processor->retiredAnalyses.waitForAll();
    EXPECT_EQ (threadsTold.load(), 4);
    EXPECT_EQ (threadsOrderly.load(), 4);
}

//==============================================================================
// The curves reach the layers on every tick, but not while paused or while the mouse holds
// them: then the layers keep the last curves and DC levels, and take the new ones on the first
// tick after.
TEST_F (ProductEditorTest, LayersTakeTheCurvesUnlessPausedOrHeld)
{
    zenthratest::Harness h;
    h.prepare (48000.0, 512);
    showOnlyPlotZero ([&] (int index, double v) { h.setParameter (index, v); }, sourceInput);
    h.setParameter (paramFftMasking, 1);
    auto editor = makeEditor (*h);
    auto play = [&] (int ticks, double frequency)
    {
        for (int tick = 0; tick < ticks; ++tick)
        {
            h.process (512, zenthratest::sine (frequency, 48000.0, 0.1 + 0.01 * tick));
            zenthratest::Harness::drain (h->getInputAnalyzer());
            editor->frameTick();
        }
    };
    play (20, 1000.0);
    auto& layer = *editor->display.layers[0];
    auto& masking = *editor->display.layers[4];
    auto& post = editor->postProcessors[0];
    ASSERT_EQ (layer.values, editor->curves[0]);

    struct Case
    {
        const char* what;
        bool paused, held, handed;
    };
    const Case cases[] = {
        { "running", false, false, true },
        { "paused", true, false, false },
        { "held by the mouse", false, true, false },
        { "both", true, true, false },
    };
    double frequency = 300.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto values = layer.values;
        const auto maskingValues = masking.values;
        const float dc = layer.dcLevel.load();
        editor->paused = c.paused;
        editor->mouseFreeze = c.held;
        play (20, frequency *= 2.0);
        ASSERT_NE (editor->curves[0], values) << "the curve did not change";
        ASSERT_NE (editor->maskingCurves[0], maskingValues) << "the masking curve did not change";
        EXPECT_EQ (layer.values == editor->curves[0], c.handed);
        EXPECT_EQ (layer.values == values, ! c.handed);
        EXPECT_EQ (masking.values == editor->maskingCurves[0], c.handed);
        EXPECT_EQ (masking.values == maskingValues, ! c.handed);
        EXPECT_FLOAT_EQ (layer.dcLevel.load(), c.handed ? (float) post.dcLevelDb() : dc);

        // Running again, the next tick brings the layers up to date.
        editor->paused = false;
        editor->mouseFreeze = false;
        play (1, frequency);
        EXPECT_EQ (layer.values, editor->curves[0]);
        EXPECT_FLOAT_EQ (layer.dcLevel.load(), (float) post.dcLevelDb());
    }
}

// The DC level each layer shows: the filtered level of a live plot, the long-term mean with
// Infinite timing, -210 dB for reference data and -200 dB for a hidden plot.
TEST_F (ProductEditorTest, LayersShowEachPlotsDcLevel)
{
    processor->prepareToPlay (48000.0, 512);
    for (int n = 0; n < 4; ++n)
        setParameter (plotParamIndex (n, plotParamVisible), n == 3 ? 0 : 1);
    setParameter (plotParamIndex (1, plotParamDetection), rmsDetection);
    setParameter (plotParamIndex (1, plotParamTiming), infiniteTiming);
    auto editor = makeEditor (*processor);
    editor->frameTick();
    editor->frameTick();

    auto& live = editor->postProcessors[0];
    auto& infinite = editor->postProcessors[1];
    auto& reference = editor->postProcessors[2];
    ASSERT_TRUE (infinite.infiniteTiming);
    infinite.dcTotal = -0.5;
    infinite.dcFrameCount = 5; // |mean| 0.1: -20 dB
    reference.referenceDataShown = true;
    editor->frameTick();

    EXPECT_FLOAT_EQ (editor->display.layers[0]->dcLevel.load(), (float) live.dcLevelDb());
    EXPECT_NEAR (editor->display.layers[1]->dcLevel.load(), -20.0f, 1e-4f);
    EXPECT_EQ (editor->display.layers[2]->dcLevel.load(), -210.0f);
    EXPECT_EQ (editor->display.layers[3]->dcLevel.load(), -200.0f);

    // A mean below -210 dB reads -210.
    infinite.dcTotal = 0.0;
    editor->frameTick();
    EXPECT_EQ (editor->display.layers[1]->dcLevel.load(), -210.0f);
}

//==============================================================================
// Each plot's style reaches its layer, the display's fill flag and the row's box; the level
// offset reaches the layer only while it is switched on, and the row's slider always.
TEST_F (ProductEditorTest, StyleAndOffsetReachTheLayersAndTheRow)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    for (int n = 0; n < 4; ++n)
    {
        for (int style = 0; style < 4; ++style)
        {
            SCOPED_TRACE ("plot " + juce::String (n) + " style " + juce::String (style));
            setParameter (plotParamIndex (n, plotParamStyle), style);
            editor->frameTick();
            EXPECT_EQ (editor->display.layers[(size_t) n]->lineStyle.load(), style);
            EXPECT_EQ (editor->display.plotFilled[n], style != 0 ? 1 : 0);
            EXPECT_EQ (editor->legendPanel.rows[n].styleBox.getSelectedId(), style + 1);
        }
    }

    struct Case
    {
        double offset;
        bool active;
    };
    const Case cases[] = { { 6.0, true }, { -12.5, true }, { 6.0, false }, { 0.0, true }, { 18.0, true } };
    for (int n = 0; n < 4; ++n)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE ("plot " + juce::String (n) + " offset " + juce::String (c.offset) + (c.active ? " on" : " off"));
            setParameter (plotParamIndex (n, plotParamOffset), c.offset);
            setParameter (plotParamIndex (n, plotParamOffsetActive), c.active ? 1 : 0);
            editor->frameTick();
            auto& p = parameter (plotParamIndex (n, plotParamOffset));
            EXPECT_FLOAT_EQ (editor->display.layers[(size_t) n]->getOffset(), c.active ? (float) p.getValue() : 0.0f);
            auto& row = editor->legendPanel.rows[n];
            EXPECT_DOUBLE_EQ (row.offsetSlider.getValue(),
                              row.offsetSlider.snapValue (p.getNormalisedValue(), juce::Slider::notDragging));
            EXPECT_EQ (row.offsetActive, c.active);
        }
    }
}

//==============================================================================
// Every weighting choice gives its own kind and slope to all four plots.
TEST_F (ProductEditorTest, EveryWeightingChoiceGivesItsKindAndSlope)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    const int kinds[] = { 5, 6, 7, 8, 9, 10, 11, 2, 1, 4, 3 }; // choices 17 .. 27
    for (int w = 0; w <= 27; ++w)
    {
        SCOPED_TRACE (w);
        setParameter (paramFftWeighting, w);
        editor->frameTick();
        const int kind = w >= 17 ? kinds[w - 17] : 0;
        const double slope = w >= 1 && w <= 16 ? 1.0 + 0.5 * w : 0.0;
        for (const auto& post : editor->postProcessors)
        {
            EXPECT_EQ (post.weightingKind, kind);
            EXPECT_DOUBLE_EQ (post.slope, slope);
            EXPECT_EQ (post.weightingOn, w != 0);
            EXPECT_EQ (post.referenceFrequency, 1000.0);
        }
        EXPECT_EQ (editor->legendPanel.weightingIndex, w);
    }
}

//==============================================================================
// The masking threshold of a spectrum whose seven-band windows all hold the same seven powers:
// the floor (mean of the two smallest of each window) is 1.5 units everywhere, so the tonality
// and with it the offset between 6 and 29 dB follow from the spread of the raw powers alone;
// each band's minimum offset and the threshold in quiet still raise it.
TEST_F (ProductEditorTest, MaskingThresholdFromTonalityMinimumOffsetsAndQuiet)
{
    auto editor = makeEditor (*processor);
    showOnlyPlotZero ([this] (int index, double v) { setParameter (index, v); }, sourceInput);
    editor->frameTick();
    const size_t N = editor->postProcessors[0].numBands();
    ASSERT_GT (N, 7u);
    ASSERT_EQ (editor->maskingKernels.kernels.size(), N);
    ASSERT_EQ (editor->quietThreshold.size(), N);

    const double pattern[] = { 4, 1, 16, 2, 64, 8, 32 };
    for (const double unit : { 1.0, 1.0e-12 }) // loud: the offsets rule; quiet: the floor in quiet takes part
    {
        SCOPED_TRACE (unit);
        auto& powers = editor->postProcessors[0].bandPowers;
        powers.resize (N);
        for (size_t b = 0; b < N; ++b)
            powers[b] = pattern[b % 7] * unit;
        editor->computeMasking();

        std::vector<double> raw (powers), spread (N, 1.5 * unit);
        applyKernelBank (editor->maskingKernels, raw);
        applyKernelBank (editor->maskingKernels, spread);
        int raisedByMinimum = 0, raisedByQuiet = 0, between = 0;
        ASSERT_EQ (editor->maskingThreshold.size(), N);
        for (size_t b = 0; b < N; ++b)
        {
            const double r = std::log10 (std::max (1.0e-6, spread[b] / raw[b]));
            const double t = juce::jlimit (0.0, 1.0, -0.433 * r - 0.299);
            const double tonal = 6.0 * (1.0 - t) + 29.0 * t;
            between += t > 0.05 && t < 0.95 ? 1 : 0;
            const double o = std::max (tonal, editor->maskingKernels.kernels[b].minimumOffset);
            raisedByMinimum += o > tonal ? 1 : 0;
            const double offsetThreshold = raw[b] * std::pow (10.0, -o / 10.0);
            raisedByQuiet += editor->quietThreshold[b] > offsetThreshold ? 1 : 0;
            EXPECT_NEAR (editor->maskingThreshold[b], std::max (offsetThreshold, editor->quietThreshold[b]),
                         1e-9 * editor->maskingThreshold[b])
                << "band " << b;
        }
        // The case reaches every branch it means to.
        EXPECT_GT (between, (int) N / 2);
        EXPECT_GT (raisedByMinimum, 0);
        EXPECT_GT (raisedByQuiet, 0);
        EXPECT_LT (raisedByQuiet, (int) N / 2);
    }
}

//==============================================================================
// A lone tone masks both of its sides by the spreading function on the Bark scale: distances
// below the tone count 1.5 times, above it 3 times, each output band's weights summing to 1.
// Over silence the tone is fully tonal, so the threshold lies 29 dB under the spread power,
// never under the threshold in quiet; bands out of the tone's reach keep the quiet threshold.
TEST_F (ProductEditorTest, AToneMasksEachSideWithItsOwnSlope)
{
    auto editor = makeEditor (*processor);
    showOnlyPlotZero ([this] (int index, double v) { setParameter (index, v); }, sourceInput);
    editor->frameTick();
    const auto& centres = editor->postProcessors[0].bandCentres;
    const size_t N = centres.size();
    ASSERT_GT (N, 7u);

    const auto bark = [] (double f) { return 13.0 * std::atan (0.00076 * f) + 3.5 * std::atan (std::pow (f / 7500.0, 2.0)); };
    const auto spreading = [] (double dz)
    {
        const double d = dz < 0.0 ? 1.5 * dz : 3.0 * dz;
        const double m = d + 0.474;
        double s = 15.811389 + 7.5 * m - 17.5 * std::sqrt (1.0 + m * m);
        if (s < -100.0)
            return 0.0;
        const double y = d - 0.5;
        s += 8.0 * std::min (0.0, y * y - 2.0 * y);
        return std::pow (10.0, s / 10.0);
    };
    const auto inReach = [] (double dz) { return dz >= -3.354 && dz <= 3.678; };

    const size_t tone = (size_t) (std::lower_bound (centres.begin(), centres.end(), 1000.0) - centres.begin());
    ASSERT_LT (tone, N);
    const double power = 1.0e8;
    auto& powers = editor->postProcessors[0].bandPowers;
    powers.assign (N, 0.0);
    powers[tone] = power;
    editor->computeMasking();
    ASSERT_EQ (editor->maskingThreshold.size(), N);

    int below = 0, above = 0;
    const double zTone = bark (centres[tone]);
    for (size_t b = 0; b < N; ++b)
    {
        const double zb = bark (centres[b]);
        double expected = editor->quietThreshold[b];
        if (inReach (zb - zTone))
        {
            double sum = 0.0;
            for (size_t k = 0; k < N; ++k)
                if (inReach (zb - bark (centres[k])))
                    sum += spreading (zb - bark (centres[k]));
            const double spread = power * spreading (zb - zTone) / sum;
            if (spread > 0.0)
                (b < tone ? below : above) += 1;
            expected = std::max (expected, spread * std::pow (10.0, -2.9));
        }
        EXPECT_NEAR (editor->maskingThreshold[b], expected, 1.0e-9 * expected)
            << "band " << b << " at " << (zb - zTone) << " Bark from the tone";
    }
    // Both sides are reached, over more than a band or two.
    EXPECT_GT (below, 10);
    EXPECT_GT (above, 10);
}

//==============================================================================
// The appearance settings reach the plot on the next tick, both ways: high contrast sets the
// background (and the legend's), fast animations the ten fade rates, and the quality the plot's.
TEST_F (ProductEditorTest, AppearanceSettingsReachThePlot)
{
    auto editor = makeEditor (*processor);
    auto& plot = editor->display.plot;
    struct Case
    {
        const char* contrast;
        const char* fast;
        const char* quality;
    };
    const Case cases[] = { { "1", "1", "1" }, { "0", "0", "8" }, { "2", "3", "0" }, { "", "", "1" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.contrast) + "/" + c.fast + "/" + c.quality);
        set ("highcontrast", "active", c.contrast);
        set ("animations", "fast", c.fast);
        set ("graphics", "quality", c.quality);
        editor->frameTick();

        const bool contrast = juce::String (c.contrast).getIntValue() != 0;
        EXPECT_EQ (plot.highContrast.load(), contrast);
        const auto background = juce::Colour (0xff232527).withMultipliedBrightness (contrast ? 1.0f : 1.2f);
        EXPECT_EQ (plot.backgroundColour, background);
        EXPECT_EQ (editor->legendPanel.backgroundColour, background);

        const bool fast = juce::String (c.fast).getIntValue() != 0;
        EXPECT_EQ (plot.fastAnimations.load(), fast);
        const double lineRate = fast ? MagnitudePlot::fastRate : MagnitudePlot::lineRate;
        const double crossRate = fast ? MagnitudePlot::fastRate : MagnitudePlot::crossRate;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (plot.lineAlphaAnimations[i].rate, lineRate);
            EXPECT_EQ (plot.lineStyleAnimations[i].rate, lineRate);
        }
        EXPECT_EQ (plot.crossAnimation.rate, crossRate);
        EXPECT_EQ (plot.zoomAnimation.rate, crossRate);

        EXPECT_EQ (plot.quality.load(), juce::String (c.quality).getIntValue());
    }
}

//==============================================================================
// Legend auto-hide: an expanded legend vanishes while the cursor's fade aims at 1 and is back
// at once otherwise; a collapsed one follows the fade. The logo shows where the legend does not,
// and fully when the legend is hidden.
TEST_F (ProductEditorTest, LegendAutoHideAndTheLogo)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    auto& fade = editor->display.plot.crossAnimation;
    struct Case
    {
        const char* autoHide;
        bool expanded, hidden;
        double target, current;
        int legend, logo; // transparencies
    };
    const Case cases[] = {
        { "1", true, false, 1.0, 0.0, 255, 0 },    // the cursor starts: gone at once
        { "1", true, false, 0.0, 1.0, 0, 255 },    // it ends: back at once
        { "1", true, false, 0.99, 0.99, 0, 255 },  // only a target of exactly 1 hides
        { "1", false, false, 1.0, 0.25, 64, 191 }, // collapsed: 255 - round (0.75 * 255)
        { "1", false, false, 0.0, 1.0, 255, 0 },
        { "1", false, false, 0.0, 0.0, 0, 255 },
        { "2", true, false, 1.0, 1.0, 0, 255 },    // auto-hide only at exactly 1
        { "0", false, false, 1.0, 1.0, 0, 255 },
        { "1", false, true, 0.0, 1.0, 255, 0 },    // hidden legend: the logo shows fully
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.autoHide) + (c.expanded ? " expanded" : " collapsed") + (c.hidden ? " hidden" : "")
                      + " target " + juce::String (c.target) + " current " + juce::String (c.current));
        set ("legend", "auto_hide", c.autoHide);
        processor->uiState.with ([&] (juce::XmlElement& ui) { ui.setAttribute ("hide_legend", c.hidden ? 1 : 0); });
        editor->legendPanel.setAlpha (1.0f);
        editor->legendPanel.setExpanded (c.expanded);
        fade.target = c.target;
        fade.current = c.current;
        editor->frameTick();
        auto transparency = [] (const juce::Component& comp) { return 255 - juce::roundToInt (comp.getAlpha() * 255.0f); };
        EXPECT_EQ (transparency (editor->legendPanel), c.legend);
        EXPECT_EQ (editor->legendPanel.isVisible(), ! c.hidden);
        EXPECT_EQ (transparency (editor->logo), c.hidden ? 0 : c.logo);
    }
}
