/*
 * GoogleTest cases that drive the Zenthra processor through a Harness and check what it does, not
 * how. The first group tests the chunk helpers on their own: cutting a block into runs of at most
 * 32 samples, silencing a chunk that holds a bad sample, and interleaving two channels. The rest
 * build a Harness, call prepare, then mix process, value (a poll by id), control (a tone message)
 * and setParameter, and check the output samples, the spectrum frames, the plot masks and the
 * parameter change bits. Most checks need prepare first, because the default preset, the FFT sizes
 * and the tone's sample rate are applied there. The last test is outside the anonymous namespace
 * and holds the callback lock on another thread, to show the editor exchange never waits for that
 * lock.
 */
#include "ProcessorHarness.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/ZenthraChunks.h"
#include "support/LockHeldElsewhere.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace zenthratest;
using hvn::zenthra::plotParamIndex;

namespace
{

// Forwards to plotParamIndex, so the tests can name a plot's parameter by plot number and field.
int plotIndex (int plot, ZenthraPlotParam which) { return plotParamIndex (plot, which); }

//==============================================================================
TEST (ZenthraChunks, BlocksAreCutIntoRunsOfAtMost32)
{
    // Each case pairs a block length with the (start, count) runs expected in order. 100 gives
    // three full runs and a 4-sample tail at 96. 0 gives no call at all. 32 gives exactly one run,
    // and 33 leaves a run of one at 32.
    const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> cases {
        { 100, { { 0, 32 }, { 32, 32 }, { 64, 32 }, { 96, 4 } } },
        { 0, {} },
        { 32, { { 0, 32 } } },
        { 33, { { 0, 32 }, { 32, 1 } } },
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<int, int>> seen;
        // The runs are recorded in call order, so the comparison also checks that they are
        // contiguous and ascending.
        hvn::zenthra::forEachChunk (c.first, [&] (int start, int count) { seen.emplace_back (start, count); });
        EXPECT_EQ (seen, c.second) << c.first;
    }
}

TEST (ZenthraChunks, SanitisingSilencesTheWholeChunk)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double bad;
        bool silenced;
    };
    // The cases test the limit from both sides: ±99999.999 passes, while ±100000 itself, NaN and
    // both infinities silence the chunk. The sign makes no difference.
    const Case cases[] = {
        { 0.25, false }, { 99999.999, false }, { -99999.999, false }, { 100000.0, true },
        { -100000.0, true }, { notANumber, true }, { inf, true }, { -inf, true },
    };

    // Full and short chunks, the bad sample inside a vector step and in the odd tail.
    const int counts[] = { 32, 7 };
    for (const auto& c : cases)
    {
        for (const int count : counts)
            for (const int at : { 1, count - 1 })
                for (int lane = 0; lane < 2; ++lane)
                {
                    S_Sample stereo[32];
                    for (int i = 0; i < count; ++i)
                        stereo[i] = S_Sample (0.5, -0.5);
                    (lane == 0 ? stereo[at].left : stereo[at].right) = c.bad;
                    // The return value reports whether the chunk was silenced. The first and last
                    // samples are then checked so that the whole chunk, not only the bad sample,
                    // is zeroed or kept. With count 7 and at 6, the last sample is the bad one
                    // itself.
                    EXPECT_EQ (hvn::zenthra::sanitiseChunk (stereo, count), c.silenced) << c.bad << " lane " << lane << " at " << at;
                    EXPECT_EQ (stereo[0] == S_Sample (0.0, 0.0), c.silenced) << c.bad;
                    EXPECT_EQ (stereo[count - 1] == S_Sample (0.0, 0.0), c.silenced) << c.bad;
                }

        for (const int at : { 1, 4 })
        {
            // The mono overload works on plain doubles. Five values put at = 4 in the final
            // position, and only mono[0] is checked to show the silencing spread to the start.
            double mono[5] = { 0.5, 0.5, 0.5, 0.5, 0.5 };
            mono[at] = c.bad;
            EXPECT_EQ (hvn::zenthra::sanitiseChunk (mono, 5), c.silenced) << c.bad << " at " << at;
            EXPECT_EQ (mono[0] == 0.0, c.silenced) << c.bad;
        }
    }
}

TEST (ZenthraChunks, InterleavingKeepsEachChannelInItsLane)
{
    const double left[] = { 1, 2, 3, 4, 5 };
    const double right[] = { -1, -2, -3, -4, -5 };
    // Counts 5, 4 and 1 cover odd, even and single-sample lengths. Only the first count entries of
    // chunk are written, so only those are compared.
    for (const int count : { 5, 4, 1 })
    {
        S_Sample chunk[5];
        hvn::zenthra::interleave (left, right, chunk, count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (chunk[i], S_Sample (left[i], right[i])) << count << " " << i;
    }
}

//==============================================================================
TEST (ZenthraProcessor, FirstPrepareFollowsTheDefaultPreset)
{
    // Construction alone leaves the engine ready, but no plot is visible until prepare dispatches
    // the preset.
    Harness h;
    EXPECT_TRUE (h->isEngineReady());
    EXPECT_EQ (h->getVisiblePlots(), 0u) << "nothing dispatched before prepare";

    // After this prepare at 48 kHz, the default preset shows plots 0 and 1 and sources all four
    // plots from the input, none from the sidechain.
    h.prepare (48000.0, 512);

    EXPECT_EQ (h->getVisiblePlots(), 0b0011u);
    EXPECT_EQ (h->getInputSourcePlots(), 0b1111u);
    EXPECT_EQ (h->getSidechainSourcePlots(), 0u);
    EXPECT_EQ ((double) h.value (HvnZenthraAudioProcessor::idBinSpacing), 5.0);
    // The 5 Hz bin spacing sets the FFT size to 48000 / 5 = 9600 on both analysers.
    EXPECT_EQ (h->getInputAnalyzer().getStereoAnalyzer().getFftSize(), 9600);
    EXPECT_EQ (h->getSidechainAnalyzer().getStereoAnalyzer().getFftSize(), 9600);
    EXPECT_EQ (h->getToneGenerator().getSampleRate(), 48000.0);

    // prepare clears every parameter's DSP change bit once the settings have been applied.
    for (int i = 0; i < numZenthraParams; ++i)
        EXPECT_FALSE (h.parameter (i).isChanged (Parameter::dspChanged)) << i;

    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idInputIsMono));
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idBypassed));
    EXPECT_TRUE ((bool) h.value (HvnZenthraAudioProcessor::idSidechainActive));
    // idPlaybackStarted is one-shot: the first read after prepare reports the start, and the
    // second read reports false.
    EXPECT_TRUE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted));
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted)) << "one-shot";
    // Ids out of range, here 8 and -1, answer void instead of a value.
    EXPECT_TRUE (h.value (8).isVoid());
    EXPECT_TRUE (h.value (-1).isVoid());

    EXPECT_EQ (h->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (h->getLatencySamples(), 0);
    // Four input channels means two for the main bus and two for the sidechain bus, against two
    // output channels.
    EXPECT_EQ (h->getTotalNumInputChannels(), 4);
    EXPECT_EQ (h->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (h->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (h->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (h->getBus (false, 0)->getName(), "Output");
}

TEST (ZenthraProcessor, InputSpectrumPeaksAtTheInputTone)
{
    Harness h;
    h.prepare();
    auto& analyzer = h->getInputAnalyzer();

    // feedUntilFrame plays the tone until the analyser delivers a frame for this id. At 9600
    // points a frame has five sections of 4802 entries each: 4801 bins plus the DC entry.
    const auto frame = h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, analyzer, sine (1000.0));
    ASSERT_FALSE (frame.isVoid());
    ASSERT_NE (frame.getArray(), nullptr);
    EXPECT_EQ (frame.getArray()->size(), 5 * 4802);
    EXPECT_EQ (peakFrequency (frame), 1000.0);

    // No new frame in between: the second read answers void.
    EXPECT_TRUE (h.value (HvnZenthraAudioProcessor::idInputSpectrum).isVoid());

    // Another instance's read always delivers, with the same frame number each time.
    const auto first = h.value (HvnZenthraAudioProcessor::idSharedSpectrum);
    // The shared read answers a pair: the frame number and the frame's values.
    const auto second = h.value (HvnZenthraAudioProcessor::idSharedSpectrum);
    ASSERT_TRUE (first.isArray());
    ASSERT_TRUE (second.isArray());
    ASSERT_EQ (first.size(), 2);
    EXPECT_TRUE (first[0].isInt());
    EXPECT_EQ ((int) first[0], (int) second[0]);
    EXPECT_GT ((int) first[0], 0);
    EXPECT_EQ (first[1].size(), 5 * 4802);
    EXPECT_EQ (peakFrequency (first[1]), 1000.0);
    // A frame already delivered is not rebuilt: the answer is the same array.
    EXPECT_EQ (first[1].getArray(), second[1].getArray());

    // The next frame goes out as a new answer; the one delivered before keeps its values.
    const auto firstValues = *first[1].getArray();
    h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, analyzer, sine (3000.0));
    const auto third = h.value (HvnZenthraAudioProcessor::idSharedSpectrum);
    ASSERT_TRUE (third.isArray());
    EXPECT_GT ((int) third[0], (int) first[0]);
    EXPECT_NE (third[1].getArray(), first[1].getArray());
    EXPECT_TRUE (*first[1].getArray() == firstValues);
}

// sampleCounter adds up the samples handled by chunk steps: a 100-sample block gives 100 (runs of
// 32, 32, 32 and 4), and an empty block adds nothing.
TEST (ZenthraProcessor, BlocksRunOneChunkStepPer32Samples)
{
    Harness h;
    h.prepare();
    ASSERT_EQ (h->sampleCounter, 0);
    h.process (100, sine (1000.0));
    EXPECT_EQ (h->sampleCounter, 100);
    h.process (0, sine (1000.0));
    EXPECT_EQ (h->sampleCounter, 100);
}

TEST (ZenthraProcessor, OutputKeepsTheHostSamplesWhileTheToneIsOff)
{
    Harness h;
    h.prepare();
    // Only channel 1 at sample 40 is NaN. With the tone off it must come out unchanged, so the
    // processor does not sanitise the samples the host hears.
    const auto signal = [] (int ch, int i) { return ch == 1 && i == 40 ? notANumber : 0.001 * (i % 7) - 0.002 * ch; };
    const auto input = h.makeBlock (100, signal);
    auto block = h.makeBlock (100, signal);
    h.process (block);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 100; ++i)
        {
            if (ch == 1 && i == 40)
                EXPECT_TRUE (std::isnan (block.getSample (ch, i)));
            else
                EXPECT_EQ (block.getSample (ch, i), input.getSample (ch, i)) << ch << " " << i;
        }
}

// A host that declares a huge maximum and sends float blocks far longer than the processor's
// double copy: the blocks are processed in slices, and the output (tone added) and the input
// spectrum are those of the same samples in ordinary blocks.
TEST (ZenthraProcessor, LongFloatBlocksSoundAndAnalyseAsShortOnes)
{
    // Three slices plus 100 samples, so a single block needs four slices and the last one is
    // short.
    const int total = 3 * HalvornAudioProcessor::floatSliceSamples + 100;

    struct Run
    {
        juce::AudioBuffer<float> audio;
        juce::var frame;
    };
    // Each run builds its own Harness, so both runs start from the same state. The 1 << 20 maximum
    // lets prepare accept the whole length as one block.
    const auto run = [total] (int blockLength)
    {
        Harness h;
        h.prepare (48000.0, 1 << 20);
        // A -12 dB tone at 440 Hz is on, so the comparison also covers the tone added to the
        // output.
        h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 440.0, -12.0 });
        // Asks for the first frame the samples complete.
        EXPECT_TRUE (h.value (HvnZenthraAudioProcessor::idInputSpectrum).isVoid());

        Run r { juce::AudioBuffer<float> (h->getTotalNumInputChannels(), total), {} };
        // Channel ch gets 1000 + 500 * ch Hz: 1000 and 1500 on the main pair, 2000 and 2500 on the
        // sidechain. The input spectrum must therefore peak at 1000.
        for (int ch = 0; ch < r.audio.getNumChannels(); ++ch)
            for (int i = 0; i < total; ++i)
                r.audio.setSample (ch, i, (float) (0.3 * std::sin (2.0 * pi * (1000.0 + 500.0 * ch) * i / 48000.0)));

        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += blockLength)
        {
            // This block points into r.audio at offset start, so processBlock writes its output
            // back into r.audio in place.
            juce::AudioBuffer<float> block (r.audio.getArrayOfWritePointers(), r.audio.getNumChannels(), start,
                                            std::min (blockLength, total - start));
            // processBlock is called directly, holding the callback lock as a host would.
            const juce::ScopedLock sl (h->getCallbackLock());
            h->processBlock (block, midi);
        }
        // drain lets the analyser finish its pending work, so the frame read next is the last one
        // the samples complete.
        EXPECT_TRUE (Harness::drain (h->getInputAnalyzer()));
        r.frame = h.value (HvnZenthraAudioProcessor::idInputSpectrum);
        return r;
    };

    const auto whole = run (total);
    const auto blocks = run (512);

    // The outputs must match sample for sample, not within a tolerance.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < total; ++i)
            ASSERT_EQ (whole.audio.getSample (ch, i), blocks.audio.getSample (ch, i)) << ch << " " << i;
    ASSERT_TRUE (blocks.frame.isArray());
    ASSERT_TRUE (whole.frame.isArray());
    EXPECT_EQ (peakFrequency (whole.frame), 1000.0);
    EXPECT_TRUE (*whole.frame.getArray() == *blocks.frame.getArray());
}

// Each chunk holds one bad sample among a loud 1 kHz tone: the analysers must see silence.
TEST (ZenthraProcessor, BadChunksReachTheAnalysersAsSilence)
{
    struct Case
    {
        const char* name;
        bool mono;
        double bad;
    };
    const Case cases[] = {
        { "stereo NaN", false, notANumber },
        { "stereo 100000", false, 100000.0 },
        { "mono NaN", true, notANumber },
        { "mono -100000", true, -100000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Harness h;
        ASSERT_TRUE (h.setLayout (c.mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo()));
        h.prepare();
        ASSERT_EQ (h->getInputAnalyzer().isStereoInput(), ! c.mono);

        const auto tone = sine (1000.0);
        // The bad sample sits in the last lane of the main input.
        const int badChannel = c.mono ? 0 : 1;
        // Index 5 of every 32-sample run is bad, so each chunk aligned at 0 holds exactly one bad
        // sample among a loud tone.
        const auto signal = [&] (int ch, int i) { return ch == badChannel && i % 32 == 5 ? c.bad : tone (ch, i); };

        const auto frame = h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, h->getInputAnalyzer(), signal);
        ASSERT_TRUE (frame.isArray());
        EXPECT_TRUE (allFinite (frame));
        const auto* values = frame.getArray();
        // After the first section, every remaining value must be exactly zero: the analyser saw
        // only silence.
        const int entries = values->size() / 5;
        for (int k = entries; k < values->size(); ++k)
            ASSERT_EQ ((double) (*values)[k], 0.0) << k;
    }
}

TEST (ZenthraProcessor, BadChunkNeverReachesTheTone)
{
    for (const bool mono : { false, true })
    {
        SCOPED_TRACE (mono ? "mono" : "stereo");
        Harness h;
        ASSERT_TRUE (h.setLayout (mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo()));
        h.prepare();
        h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 440.0, -6.0 });
        // One chunk of steady input starts the tone, on the path that matches the layout.
        h.process (32, [] (int, int) { return 0.1; });
        ASSERT_TRUE (h->getToneGenerator().isSounding (mono ? ToneGenerator::Path::mono : ToneGenerator::Path::stereo));

        // Sample 3 of this block is NaN, yet channel 0 must stay finite across all 64 samples,
        // including the chunk that held it.
        auto bad = h.process (64, [] (int, int i) { return i == 3 ? notANumber : 0.1; });
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (bad.getSample (0, i))) << i;

        // A NaN that got into the tone's filters would stay there.
        auto after = h.process (4096, sine (250.0));
        for (int ch = 0; ch < after.getNumChannels(); ++ch)
            for (int i = 0; i < after.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (after.getSample (ch, i))) << ch << " " << i;
    }
}

TEST (ZenthraProcessor, ToneControls)
{
    Harness h;
    h.prepare();
    EXPECT_FALSE (h->getToneGenerator().isSounding (ToneGenerator::Path::stereo));

    const auto silence = [] (int, int) { return 0.0; };
    // An array holding only a frequency is accepted, and the level defaults as shown below.
    h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 440 });
    EXPECT_FALSE (h->getToneGenerator().isSounding (ToneGenerator::Path::stereo)) << "taken at the next block";
    h.process (32, silence);
    EXPECT_EQ (h->getToneGenerator().getFrequency(), 440.0);
    // A target gain of 1.0 is 0 dB.
    EXPECT_EQ (h->getToneGenerator().getTargetGain(), 1.0) << "a missing level is 0 dB";
    EXPECT_TRUE (h->getToneGenerator().isSounding (ToneGenerator::Path::stereo));

    // The tone now writes the output: silence in, a 440 Hz tone out.
    const auto out = h.process (2048, silence);
    // With silence in, any magnitude on channel 0 comes from the tone alone.
    EXPECT_GT (out.getMagnitude (0, 0, 2048), 0.0);

    // Not an array: ignored.
    h.control (HvnZenthraAudioProcessor::controlToneTarget, 1000.0);
    h.process (32, silence);
    EXPECT_EQ (h->getToneGenerator().getFrequency(), 440.0);

    // Between two blocks the newest control wins.
    h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 500.0, -6.0 });
    h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 600.0, -6.0 });
    h.process (32, silence);
    EXPECT_EQ (h->getToneGenerator().getFrequency(), 600.0);

    // Mode 2 is dynamic noise, in the order the modes list below: Static Sine, Dynamic Sine,
    // Dynamic Noise, Bandpass.
    h.setParameter (paramToneGeneratorMode, 2.0);
    EXPECT_EQ (h->getToneGenerator().getMode(), ToneGenerator::dynamicNoise);

    h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 700.0, -6.0 });
    // A stop sent after a target in the same gap between blocks leaves the ramp stopped when the
    // next block takes them.
    h.control (HvnZenthraAudioProcessor::controlToneStop, {});
    h.process (32, silence);
    EXPECT_TRUE (h->getToneGenerator().getRamp (ToneGenerator::Path::stereo).stopped);
}

TEST (ZenthraProcessor, EachOutputChannelKeepsItsOwnInputUnderTheTone)
{
    // Both channels carry the tone's band, the right 20 dB below the left.
    const auto input = [] (int ch, int i) { return (ch % 2 == 0 ? 0.5 : 0.05) * std::sin (2.0 * pi * 1000.0 * i / 48000.0); };
    const char* const modes[] = { "Static Sine", "Dynamic Sine", "Dynamic Noise", "Bandpass" };

    for (int mode = 0; mode < 4; ++mode)
    {
        SCOPED_TRACE (modes[mode]);
        Harness h;
        h.prepare();
        h.setParameter (paramToneGeneratorMode, mode);
        // A -20 dB tone at 1000 Hz sits in the band that both input channels carry.
        h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 1000.0, -20.0 });

        // The fade takes a second; measure well after it.
        double sum[2] {}, toneSum[2] {}, worstDifference = 0.0;
        // 140 blocks of 512 samples last about 1.49 s at 48 kHz. Blocks 120 to 139 (10240 samples,
        // from about 1.28 s on) come well after the fade.
        for (int block = 0; block < 140; ++block)
        {
            const auto in = h.makeBlock (512, input);
            auto out = in;
            h.process (out);
            for (int i = 0; i < 512; ++i)
            {
                const double left = out.getSample (0, i), right = out.getSample (1, i);
                // The loop index is compared with the ToneGenerator mode values, which follow the
                // same order as the mode names.
                if (mode == ToneGenerator::staticSine)
                {
                    // One tone added to each channel's own samples.
                    worstDifference = std::max (worstDifference,
                                                std::abs ((left - right) - (in.getSample (0, i) - in.getSample (1, i))));
                    if (block >= 120)
                        for (int ch = 0; ch < 2; ++ch)
                            toneSum[ch] += std::pow (out.getSample (ch, i) - in.getSample (ch, i), 2);
                }
                if (block >= 120)
                {
                    sum[0] += left * left;
                    sum[1] += right * right;
                }
            }
        }

        if (mode == ToneGenerator::staticSine)
        {
            EXPECT_LT (worstDifference, 1e-12);
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_NEAR (10.0 * std::log10 (2.0 * toneSum[ch] / (20 * 512)), -20.0, 0.1) << ch;
        }
        else
        {
            // Each channel's output follows its own band: the inputs' 20 dB stay between them.
            EXPECT_NEAR (10.0 * std::log10 (sum[0] / sum[1]), 20.0, 1.0);
        }
    }
}

TEST (ZenthraProcessor, EachWindowChoiceReachesTheAnalysers)
{
    // An on-bin tone's nearest neighbour bins read a1 / 2 a0 of the window's cosine terms.
    struct Case
    {
        int choice;
        const char* name;
        double neighbour;
    };
    // Hann has a0 = a1 = 0.5, so its neighbour reads 0.5 / (2 * 0.5) = 0.5. With no window, an
    // on-bin tone leaves its neighbours at zero.
    const Case cases[] = {
        { 0, "None", 0.0 },
        { 1, "Hann", 0.5 },
        { 2, "BH4", 0.4882901074726 / (2 * 0.358750287312166) },
        { 3, "BH7", 0.4334446123274422 / (2 * 0.2712203605850388) },
    };

    Harness h;
    h.prepare();
    h.setParameter (paramFftPrecision, 0); // 10 Hz bins
    auto& analyzer = h->getInputAnalyzer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Changing the window alone must reach the analyser without a new prepare.
        h.setParameter (paramFftWindowType, c.choice);
        // The second frame is certainly formed after the change.
        h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, analyzer, sine (1000.0));
        const auto frame = h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, analyzer, sine (1000.0));
        ASSERT_TRUE (frame.isArray());
        const auto& values = *frame.getArray();
        const int entries = values.size() / 5;
        // The first section holds each bin's frequency. At 10 Hz spacing, bin 100 is 1000 Hz,
        // exactly on the tone.
        ASSERT_EQ ((double) values[100], 1000.0);
        const auto magnitude = [&] (int bin)
        {
            // Past the first section each bin has four values, and the first two are read as its
            // real and imaginary parts.
            const double re = values[entries + 4 * bin], im = values[entries + 4 * bin + 1];
            return std::sqrt (re * re + im * im);
        };
        EXPECT_NEAR (magnitude (99) / magnitude (100), c.neighbour, 1e-6);
        EXPECT_NEAR (magnitude (101) / magnitude (100), c.neighbour, 1e-6);
    }
}

//==============================================================================
struct MaskCase
{
    const char* name;
    int visible[4];
    int source[4]; // 0 Input, 1 Sidechain, 2 Plugin, 3 File
    // Bit n stands for plot n. The two source masks depend only on each plot's source, whatever
    // its visibility.
    uint64_t visibleMask, inputMask, sidechainMask;
    // These say whether each analyser should form new frames during the test blocks.
    bool feedsInput, feedsSidechain;
};

TEST (ZenthraProcessor, PlotMasksDecideWhichAnalyserIsFed)
{
    // For example, "nothing visible" sources plots 0 and 2 from the input, giving input mask
    // 0b0101, and plots 1 and 3 from the sidechain, giving 0b1010. The visible mask is 0, though,
    // and neither analyser is fed.
    const MaskCase cases[] = {
        { "nothing visible", { 0, 0, 0, 0 }, { 0, 1, 0, 1 }, 0b0000, 0b0101, 0b1010, false, false },
        { "visible file, hidden input", { 1, 0, 0, 0 }, { 3, 3, 0, 3 }, 0b0001, 0b0100, 0b0000, true, false },
        { "visible sidechain only", { 0, 1, 0, 0 }, { 2, 1, 2, 2 }, 0b0010, 0b0000, 0b0010, false, true },
        { "plugin and file only", { 1, 1, 1, 1 }, { 2, 3, 2, 3 }, 0b1111, 0b0000, 0b0000, false, false },
        { "both", { 0, 0, 1, 0 }, { 0, 1, 0, 0 }, 0b0100, 0b1101, 0b0010, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Harness h;
        h.prepare();
        for (int n = 0; n < 4; ++n)
        {
            h.setParameter (plotIndex (n, plotParamVisible), c.visible[n]);
            h.setParameter (plotIndex (n, plotParamSource), c.source[n]);
        }
        EXPECT_EQ (h->getVisiblePlots(), c.visibleMask);
        EXPECT_EQ (h->getInputSourcePlots(), c.inputMask);
        EXPECT_EQ (h->getSidechainSourcePlots(), c.sidechainMask);

        auto& input = h->getInputAnalyzer().getStereoAnalyzer();
        auto& sidechain = h->getSidechainAnalyzer().getStereoAnalyzer();
        // Ask both for a frame, then play enough for several hops.
        h.value (HvnZenthraAudioProcessor::idInputSpectrum);
        h.value (HvnZenthraAudioProcessor::idSidechainSpectrum);
        const auto inputFrames = input.getFrameNumber();
        const auto sidechainFrames = sidechain.getFrameNumber();
        for (int b = 0; b < 30; ++b)
            h.process (512, sine (1000.0));
        ASSERT_TRUE (Harness::drain (h->getInputAnalyzer()));
        ASSERT_TRUE (Harness::drain (h->getSidechainAnalyzer()));

        // An analyser was fed exactly when its frame number moved past the value it had before the
        // blocks.
        EXPECT_EQ (input.getFrameNumber() > inputFrames, c.feedsInput);
        EXPECT_EQ (sidechain.getFrameNumber() > sidechainFrames, c.feedsSidechain);
    }
}

TEST (ZenthraProcessor, WithoutSidechainBusSidechainPlotsAnalyseTheInput)
{
    Harness h;
    // The second argument false leaves out the sidechain bus, so a plot sourced from the sidechain
    // analyses the main input's 1 kHz.
    ASSERT_TRUE (h.setLayout (juce::AudioChannelSet::stereo(), false));
    h.prepare();
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idSidechainActive));

    h.setParameter (plotIndex (1, plotParamSource), 1.0);
    const auto frame = h.feedUntilFrame (HvnZenthraAudioProcessor::idSidechainSpectrum, h->getSidechainAnalyzer(), sine (1000.0));
    ASSERT_TRUE (frame.isArray());
    EXPECT_EQ (peakFrequency (frame), 1000.0);
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idSidechainActive));
}

TEST (ZenthraProcessor, SidechainSpectrumComesFromTheSidechainBus)
{
    Harness h;
    h.prepare();
    h.setParameter (plotIndex (1, plotParamSource), 1.0);

    // 1 kHz on the main input, 3 kHz on the sidechain channels.
    const auto main = sine (1000.0);
    const auto side = sine (3000.0);
    // Channels 0 and 1 are the main input and channels 2 and 3 the sidechain, so a 3 kHz peak
    // proves the sidechain bus was read.
    const auto signal = [&] (int ch, int i) { return ch < 2 ? main (ch, i) : side (ch, i); };
    const auto frame = h.feedUntilFrame (HvnZenthraAudioProcessor::idSidechainSpectrum, h->getSidechainAnalyzer(), signal);
    ASSERT_TRUE (frame.isArray());
    EXPECT_EQ (peakFrequency (frame), 3000.0);
}

TEST (ZenthraProcessor, StandaloneHasNoSidechain)
{
    // The wrapper type is read when the processor is built, so it is set just before the Harness
    // and reset right after for later tests.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    Harness h;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    EXPECT_FALSE (h->getBus (true, 1)->isEnabled());
    EXPECT_EQ (h->getTotalNumInputChannels(), 2);
    h.prepare();
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idSidechainActive));
}

TEST (ZenthraProcessor, OfflineRenderingPassesAudioAndAnalysesNothing)
{
    Harness h;
    h.prepare();
    // These reads use up the prepare's one-shot start and post a spectrum request before rendering
    // goes offline.
    h.value (HvnZenthraAudioProcessor::idPlaybackStarted);
    h.value (HvnZenthraAudioProcessor::idInputSpectrum);
    h.control (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 1000.0, 0.0 });
    // Offline, the tone keeps running but is not added, no frame is formed, no chunk step runs,
    // and no new playback start is reported.
    h->setNonRealtime (true);

    auto& input = h->getInputAnalyzer().getStereoAnalyzer();
    const auto frames = input.getFrameNumber();
    // i counts across blocks; the NaN sits at sample 7 of every block.
    const auto signal = [] (int ch, int i) { return i % 512 == 7 ? notANumber : 0.01 * ch + 0.001 * (i % 512); };
    for (int b = 0; b < 20; ++b)
    {
        const auto expected = h.makeBlock (512, signal);
        auto block = h.makeBlock (512, signal);
        h.process (block);
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 512; ++i)
            {
                if (i == 7)
                    continue;
                ASSERT_EQ (block.getSample (ch, i), expected.getSample (ch, i));
            }
            EXPECT_TRUE (std::isnan (block.getSample (ch, 7)));
        }
    }
    EXPECT_TRUE (h->getToneGenerator().isSounding (ToneGenerator::Path::stereo)) << "the tone was on, unheard";
    ASSERT_TRUE (Harness::drain (h->getInputAnalyzer()));
    EXPECT_EQ (input.getFrameNumber(), frames);
    EXPECT_EQ (h->sampleCounter, 0) << "no per-chunk step";
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted));
}

//==============================================================================
TEST (ZenthraProcessor, LayoutTable)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Set in, sidechain, out;
        bool withSidechainBus;
        bool accepted;
    };
    // The accepted cases have main input and output matching as mono or stereo, with the sidechain
    // stereo, mono, disabled or absent. A mismatched main pair, a six-channel sidechain, a quad
    // main bus or a disabled main bus is refused.
    const Case cases[] = {
        { "mono/mono", Set::mono(), Set::stereo(), Set::mono(), true, true },
        { "stereo/stereo", Set::stereo(), Set::stereo(), Set::stereo(), true, true },
        { "stereo, sidechain off", Set::stereo(), Set::disabled(), Set::stereo(), true, true },
        { "stereo, mono sidechain", Set::stereo(), Set::mono(), Set::stereo(), true, true },
        { "stereo, no sidechain bus", Set::stereo(), Set::disabled(), Set::stereo(), false, true },
        { "mono in, stereo out", Set::mono(), Set::stereo(), Set::stereo(), true, false },
        { "stereo in, mono out", Set::stereo(), Set::stereo(), Set::mono(), true, false },
        { "six-channel sidechain", Set::stereo(), Set::create5point1(), Set::stereo(), true, false },
        { "quad main", Set::quadraphonic(), Set::stereo(), Set::quadraphonic(), true, false },
        { "main off", Set::disabled(), Set::stereo(), Set::disabled(), true, false },
    };

    // One Harness is enough, because isBusesLayoutSupported only answers and does not apply the
    // layout.
    Harness h;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        if (c.withSidechainBus)
            layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (h->isBusesLayoutSupported (layout), c.accepted) << c.name;
    }
}

TEST (ZenthraProcessor, SwitchingToMonoRaisesEveryParameter)
{
    Harness h;
    h.prepare();
    ASSERT_TRUE (h->getInputAnalyzer().isStereoInput());

    ASSERT_TRUE (h.setLayout (juce::AudioChannelSet::mono()));
    // An empty block runs the layout bookkeeping without any chunk step to dispatch.
    h.process (0, sine (1000.0));

    EXPECT_TRUE ((bool) h.value (HvnZenthraAudioProcessor::idInputIsMono));
    EXPECT_FALSE (h->getInputAnalyzer().isStereoInput());
    EXPECT_FALSE (h->getSidechainAnalyzer().isStereoInput());
    // After the switch every parameter's DSP bit is raised, so all settings are applied again to
    // the mono analysers.
    for (int i = 0; i < numZenthraParams; ++i)
        EXPECT_TRUE (h.parameter (i).isChanged (Parameter::dspChanged)) << i;

    // The mono analyser now answers.
    const auto frame = h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, h->getInputAnalyzer(), sine (2000.0));
    ASSERT_TRUE (frame.isArray());
    EXPECT_EQ (peakFrequency (frame), 2000.0);
}

TEST (ZenthraProcessor, PrecisionAndWindowReconfigureBothAnalysers)
{
    struct Case
    {
        int precision;
        int fftSize;
        double binSpacing;
    };
    // The FFT size is 48000 / bin spacing: 4800 at 10 Hz, 9600 at 5 Hz, 19200 at 2.5 Hz.
    const Case cases[] = { { 0, 4800, 10.0 }, { 1, 9600, 5.0 }, { 2, 19200, 2.5 } };

    Harness h;
    h.prepare();
    for (const auto& c : cases)
    {
        h.setParameter (paramFftPrecision, c.precision);
        EXPECT_EQ (h->getInputAnalyzer().getStereoAnalyzer().getFftSize(), c.fftSize) << c.precision;
        // The sidechain's mono analyser is checked too, so both analysers and both channel
        // variants follow the precision.
        EXPECT_EQ (h->getSidechainAnalyzer().getMonoAnalyzer().getFftSize(), c.fftSize) << c.precision;
        EXPECT_EQ ((double) h.value (HvnZenthraAudioProcessor::idBinSpacing), c.binSpacing) << c.precision;
    }

    // A new sample rate reaches the analysers through the precision's change bits.
    h.prepare (96000.0, 512);
    // The last precision set was 2 (2.5 Hz bins), which at 96 kHz gives 96000 / 2.5 = 38400.
    EXPECT_EQ (h->getInputAnalyzer().getStereoAnalyzer().getFftSize(), 38400);

    // Changing both in one dispatch clears both bits at once.
    {
        // Both values are set under the controller lock without dispatching. Only the precision
        // change is then dispatched, under the callback lock.
        const juce::ScopedLock sl (h->controller.lock);
        h.parameter (paramFftPrecision).setValue (true, 0.0);
        h.parameter (paramFftWindowType).setValue (true, 2.0);
    }
    {
        const juce::ScopedLock sl (h->getCallbackLock());
        h->parameterChanged (paramFftPrecision);
    }
    EXPECT_FALSE (h.parameter (paramFftWindowType).isChanged (Parameter::dspChanged));
    // Precision 0 gives 10 Hz bins, which at 96 kHz is 9600 points.
    EXPECT_EQ (h->getInputAnalyzer().getStereoAnalyzer().getFftSize(), 9600);
}

TEST (ZenthraProcessor, EachPrecisionSetsItsHopAndSecondTransform)
{
    // Low and Medium: overlap 4, every bin. High: overlap 8 and the second transform, whose
    // merged frames of silence take every bin from the half-size transform.
    struct Case
    {
        int precision;
        int hop;
        int entries; // bins and the DC entry
    };
    // The hop is FFT size / overlap: 4800 / 4 = 1200, 9600 / 4 = 2400, 19200 / 8 = 2400. High's
    // entries come from the half-size 9600 transform: 4800 bins plus DC = 4801.
    const Case cases[] = { { 0, 4800 / 4, 2401 + 1 }, { 1, 9600 / 4, 4801 + 1 }, { 2, 19200 / 8, 19200 / 4 + 1 } };

    Harness h;
    h.prepare();
    auto& analyzer = h->getInputAnalyzer();
    const auto silence = [] (int, int) { return 0.0; };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.precision);
        h.setParameter (paramFftPrecision, c.precision);
        // Two frames are read after the change, so the measured frames are certainly formed with
        // the new precision.
        h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, analyzer, silence);
        h.feedUntilFrame (HvnZenthraAudioProcessor::idInputSpectrum, analyzer, silence);

        // Each read asks for the next frame, which comes at the next hop: frames one hop apart,
        // seen in steps of 32 samples.
        int samples = 0, frames = 0;
        // The 20-hop bound ends the loop even if frames never arrive, and the count check below
        // then fails.
        while (frames < 3 && samples < 20 * c.hop)
        {
            h.process (32, silence);
            samples += 32;
            ASSERT_TRUE (Harness::drain (analyzer));
            const auto frame = h.value (HvnZenthraAudioProcessor::idInputSpectrum);
            if (frame.isVoid())
                continue;
            ASSERT_TRUE (frame.isArray());
            EXPECT_EQ (frame.size(), 5 * c.entries);
            if (frames > 0)
            {
                // Frames are only seen at 32-sample steps, so a gap may read up to 32 samples
                // either side of the hop.
                EXPECT_GE (samples, c.hop - 32);
                EXPECT_LE (samples, c.hop + 32);
            }
            ++frames;
            // The count restarts at each frame so that the next gap is measured from this one.
            samples = 0;
        }
        EXPECT_EQ (frames, 3);
    }
}

//==============================================================================
TEST (ZenthraProcessor, PlaybackStartIsMarkedOnce)
{
    Harness h;
    // This play head reports whatever the playing flag holds, so the test decides when playback
    // starts.
    TogglePlayHead playHead;
    h->setPlayHead (&playHead);
    h.prepare();

    EXPECT_TRUE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted));
    h.process (64, sine (1000.0));
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted));

    // The change from stopped to playing is an edge and is reported once. Playing on without a
    // stop reports nothing new.
    playHead.playing = true;
    h.process (64, sine (1000.0));
    EXPECT_TRUE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted));
    h.process (64, sine (1000.0));
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted)) << "still playing: no new edge";

    playHead.playing = false;
    h.process (64, sine (1000.0));
    playHead.playing = true;
    h.process (64, sine (1000.0));
    EXPECT_TRUE ((bool) h.value (HvnZenthraAudioProcessor::idPlaybackStarted));

    // playHead was declared after h and is destroyed before it, so the processor must stop
    // pointing to it first.
    h->setPlayHead (nullptr);
}

TEST (ZenthraProcessor, BypassIsOnlyReported)
{
    Harness h;
    h.prepare();
    const auto expected = h.makeBlock (64, sine (1000.0));
    auto block = h.makeBlock (64, sine (1000.0));
    // With bypass on, the block comes out unchanged and bypass is reported. The next normal block
    // reports it off again.
    h.process (block, true);
    EXPECT_TRUE ((bool) h.value (HvnZenthraAudioProcessor::idBypassed));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (block.getSample (0, i), expected.getSample (0, i));
    h.process (64, sine (1000.0));
    EXPECT_FALSE ((bool) h.value (HvnZenthraAudioProcessor::idBypassed));
}

//==============================================================================
TEST (ZenthraProcessor, SnapSectionIsFilledWithoutOverwriting)
{
    const juce::String fileName = "HVN Quillo.conf";
    const juce::File file (makeSettingsFilePath (fileName));
    {
        juce::XmlElement root ("Halvorn");
        // The file holds only plotOffset_1 in its snap section. markFileChanged makes the next
        // read of the settings see this file.
        settingsSetAttribute (root, "snap", "plotOffset_1", "-6.0,0.0");
        ASSERT_TRUE (hvn::ensureMakerFolder());
        ASSERT_TRUE (hvn::writeConfigFile (root, file));
        GlobalSettingsStore::markFileChanged();
    }

    {
        // Building a Harness alone fills in the snap section. The scope destroys it before the
        // file is read back.
        Harness h;
    }

    const auto root = hvn::parseConfigFile (file);
    ASSERT_NE (root, nullptr);
    const auto* snap = hvn::findChildIgnoringCase (*root, "snap");
    ASSERT_NE (snap, nullptr);
    EXPECT_EQ (snap->getStringAttribute ("plotOffset_1"), "-6.0,0.0");
    // Each missing offset gets a default list beginning -30.0,-28.0,-26.0 and ending 8.0,10.0. The
    // offset already in the file is left as it was.
    for (const auto* id : { "plotOffset_0", "plotOffset_2", "plotOffset_3" })
    {
        const auto text = snap->getStringAttribute (id);
        EXPECT_TRUE (text.startsWith ("-30.0,-28.0,-26.0,")) << id << " " << text;
        EXPECT_TRUE (text.endsWith (",8.0,10.0")) << id << " " << text;
    }
    EXPECT_FALSE (snap->hasAttribute ("plotOffsetActive_0"));
}

TEST (ZenthraProcessor, EditorIsTheAnalyserWindow)
{
    Harness h;
    EXPECT_TRUE (h->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (h->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_NE (dynamic_cast<HvnZenthraAudioProcessorEditor*> (editor.get()), nullptr);
    // The processor is told about the editor before the unique_ptr deletes it.
    h->editorBeingDeleted (editor.get());
}

TEST (ZenthraProcessor, StateRoundTripsThroughTheHostBlob)
{
    juce::MemoryBlock blob;
    {
        Harness h;
        {
            // The offset is set directly, under the controller lock and with no undo step, before
            // preset 6 is selected.
            const juce::ScopedLock sl (h->controller.lock);
            h.parameter (plotIndex (2, plotParamOffset)).setValue (true, 4.5);
        }
        h->controller.selectPreset (6);
        // An editor change: it leaves an undo step behind.
        auto& colour = h.parameter (plotIndex (0, plotParamColour));
        // The colour choice 9.0 is converted to the normalised value the editor path takes. It
        // reads back as White, and undo returns the preset's Green.
        h->setParameterFromEditor (plotIndex (0, plotParamColour), colour.valueToNormalised (9.0));
        h->getStateInformation (blob);
    }

    Harness restored;
    // The state is restored before prepare. prepare then applies the restored High precision,
    // whose 2.5 Hz bins give 19200 points at 48 kHz.
    restored->setStateInformation (blob.getData(), (int) blob.getSize());
    restored.prepare();
    EXPECT_EQ (restored.parameter (paramFftPrecision).getValueText(), "High");
    EXPECT_EQ (restored.parameter (plotIndex (0, plotParamColour)).getValueText(), "White");
    EXPECT_EQ (restored->controller.getCurrentPresetName(), "Human (Left, Right, Diff)");
    EXPECT_EQ (restored->getVisiblePlots(), 0b0111u);
    EXPECT_EQ (restored->getInputAnalyzer().getStereoAnalyzer().getFftSize(), 19200);

    ASSERT_FALSE (restored->controller.undoRing.isEmpty());
    EXPECT_TRUE (restored->controller.undo());
    EXPECT_EQ (restored.parameter (plotIndex (0, plotParamColour)).getValueText(), "Green");
}

} // namespace

// The editor's exchange never takes the callback lock and never asks the audio thread to answer:
// with a "block" holding the lock on another thread, a poll, a request and the tone's controls
// still return at once.
TEST (ZenthraProcessor, TheExchangeAnswersWhileTheAudioThreadHoldsTheCallbackLock)
{
    Harness h;
    h.prepare();
    h.process (64, sine (1000.0));
    auto& p = *h;

    // LockHeldElsewhere holds the callback lock on another thread. Each stillHeld check after a
    // call proves the call returned while the lock was still held.
    auto block = std::make_unique<hvntest::LockHeldElsewhere> (p.getCallbackLock());

    const int32_t ids[] = { HvnZenthraAudioProcessor::idInputIsMono, HvnZenthraAudioProcessor::idBypassed,
                            HvnZenthraAudioProcessor::idSidechainActive, HvnZenthraAudioProcessor::idBinSpacing,
                            HvnZenthraAudioProcessor::idPlaybackStarted };
    // Every id is posted and then polled. isValid at the end shows each one was answered without
    // the audio thread.
    for (auto id : ids)
        p.postRequest (id);
    p.pollReplies();
    const bool pollDoneUnderTheBlock = block->stillHeld();
    const bool requestAnswered = p.requestValue (HvnZenthraAudioProcessor::idBinSpacing);
    const bool requestDoneUnderTheBlock = block->stillHeld();
    p.sendControl (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { 440.0, -6.0 });
    p.sendControl (HvnZenthraAudioProcessor::controlToneStop, {});
    const bool controlsDoneUnderTheBlock = block->stillHeld();
    // Releasing the lock before the checks lets the expectations run with no thread still holding
    // it.
    block.reset();

    EXPECT_TRUE (pollDoneUnderTheBlock) << "the poll waited for the callback lock";
    EXPECT_TRUE (requestDoneUnderTheBlock) << "the request waited for the callback lock";
    EXPECT_TRUE (controlsDoneUnderTheBlock) << "a tone control waited for the callback lock";
    EXPECT_TRUE (requestAnswered);
    for (auto id : ids)
        EXPECT_TRUE (p.isValid (id)) << id;
    EXPECT_GT ((double) p.cache[(size_t) HvnZenthraAudioProcessor::idBinSpacing], 0.0);
    // idPlaybackStarted was not read since prepare, so the cached reply still carries the
    // prepare's start.
    EXPECT_TRUE ((bool) p.cache[(size_t) HvnZenthraAudioProcessor::idPlaybackStarted]) << "the prepare's start";
}
