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
        // Well under the destructor's one-second wait, so the thread is never killed.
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
        const auto& tone = processor->getToneGenerator();
        ASSERT_TRUE (tone.getRamp (ToneGenerator::Path::stereo).stopped);

        editor->commandKeyDown = c.ctrl;
        editor->display.plot.inspecting = c.inspecting;
        editor->display.horizontalRuler.markerValue = 1234.0f;
        editor->display.verticalRuler.markerValue = -20.0f;
        editor->frameTick();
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
            EXPECT_TRUE (tone.getRamp (ToneGenerator::Path::stereo).stopped);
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
// Closing the editor tells every analysis thread to stop before it waits for any of them.
TEST_F (ProductEditorTest, ClosingSignalsEveryAnalysisThreadBeforeWaiting)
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
    EXPECT_EQ (threadsTold.load(), 4);
    EXPECT_EQ (threadsOrderly.load(), 4);
}
