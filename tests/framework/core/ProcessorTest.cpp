/*
 * Covers the processor base through TestProcessor. It checks the configuration files written on
 * first start and read back, the program bank and the user presets merged in from the product
 * file, and program changes and when they are dispatched. It also covers preparation per sample
 * rate, float blocks carried to the double hook in slices, bypass, manufacturer-specific VST
 * calls, the play-head wrapper, shared caches across instances, host parameter order and latency
 * publishing. The constructor is what reads and writes the files, so a test writes any file it
 * needs before it constructs. The fixture clears the test home before and after each test, so no
 * file carries over.
 */
#include "ProcessorTestSupport.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/TypefaceCache.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace proctest;

namespace
{
// Returns null if the file is missing or does not parse.
std::unique_ptr<juce::XmlElement> readMakerFile (const char* name)
{
    return juce::parseXML (hvntest::makerFolder().getChildFile (name));
}

void writeProductFile (const juce::String& body)
{
    // The folder is created first because a cleared test home has none.
    hvntest::makerFolder().createDirectory();
    hvntest::makerFolder().getChildFile ("HVN Quillo.conf")
        .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Halvorn>" + body + "</Halvorn>");
}

class ProcessorTest : public testing::Test
{
protected:
    void SetUp() override { hvntest::clearTestHome(); }
    void TearDown() override { hvntest::clearTestHome(); }
};

//==============================================================================
TEST_F (ProcessorTest, FirstStartWritesBothConfigurationFilesWithDefaults)
{
    TestProcessor p;

    const auto global = readMakerFile ("global.conf");
    ASSERT_NE (global, nullptr);
    EXPECT_EQ (global->getTagName(), "Halvorn");
    // Each default in global.conf is stored as the text of its own element.
    const struct { const char* id; const char* text; } defaults[] = {
        { "sliderMode", "velocity" }, { "mouseSensitivity", "100" }, { "useOpenGL", "no" },
        { "checkForUpdate", "no" }, { "showUpdateNotifications", "no" }, { "cacheAnalyzedAudioFiles", "no" },
    };
    for (const auto& d : defaults)
    {
        SCOPED_TRACE (d.id);
        const auto* e = global->getChildByName (d.id);
        ASSERT_NE (e, nullptr);
        EXPECT_EQ (e->getAllSubText(), d.text);
    }
    ASSERT_NE (global->getChildByName ("id"), nullptr);
    const auto id = global->getChildByName ("id")->getAllSubText();
    // A non-empty run of digits below 100000000, so at most eight digits.
    EXPECT_TRUE (id.containsOnly ("0123456789"));
    EXPECT_LT (id.getLargeIntValue(), 100000000);
    // The controller points at the processor's own global parameter list.
    EXPECT_EQ (p.controller.globalParams, &p.globalParamList);

    const auto product = readMakerFile ("HVN Quillo.conf");
    ASSERT_NE (product, nullptr);
    // The two placeholders tell a missing section apart from a missing attribute in a failure
    // message.
    const auto attribute = [&product] (const char* section, const char* key)
    {
        const auto* e = product->getChildByName (section);
        return e != nullptr ? e->getStringAttribute (key, "<missing>") : juce::String ("<no section>");
    };
    EXPECT_EQ (attribute ("rendering", "always_highest_quality"), "no");
    EXPECT_EQ (attribute ("on_load", "AAX_stepped_force_old_behavior"), "0");
    EXPECT_EQ (attribute ("on_load", "AAX_useLegacyPluginID"), "0");

    EXPECT_FALSE (p.alwaysHighestQuality.load());
    EXPECT_EQ (p.version.get(), "1.0.7");
    // Before any prepareToPlay the rate is 44100 and the processor is not prepared.
    EXPECT_EQ (p.sampleRate, 44100.0);
    EXPECT_FALSE (p.prepared.load());
    EXPECT_EQ (p.getName(), "HVN Quillo");
}

TEST_F (ProcessorTest, RenderingSwitchIsReadAtConstructionAndAtPrepare)
{
    struct Case { const char* stored; bool expected; const char* afterwards; };
    // Only the exact text "yes" turns the switch on. An empty stored value is rewritten as "no",
    // while other texts are kept as they were.
    const Case cases[] = {
        { "yes", true, "yes" },
        { "YES", false, "YES" }, // case-sensitive
        { "no", false, "no" },
        { "", false, "no" }, // empty counts as missing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Cleared inside the loop because the previous case's processor may have rewritten the
        // file.
        hvntest::clearTestHome();
        writeProductFile (juce::String ("<rendering always_highest_quality=\"") + c.stored + "\"/>");
        {
            TestProcessor p;
            EXPECT_EQ (p.alwaysHighestQuality.load(), c.expected);
            juce::String value;
            ASSERT_TRUE (p.controller.getSetting ("rendering", "always_highest_quality", {}, value));
            EXPECT_EQ (value, c.afterwards);

            // prepareToPlay reads it again and writes nothing.
            p.controller.setSetting ("rendering", "always_highest_quality", "yes");
            p.prepareToPlay (48000.0, 256);
            EXPECT_TRUE (p.alwaysHighestQuality.load());
        }
    }
}

// A preset numbered 1001 in the product file lands in slot 3, the slot the bank otherwise names
// USER002. Two factory and four user slots make six.
TEST_F (ProcessorTest, UserPresetsOfTheProductFileJoinTheFactoryBank)
{
    writeProductFile (R"(<presets><preset _No_="1001" _Name_="Mine"><Halvorn gain="-12.0" mode="Medium" enabled="On"/></preset></presets>)");
    TestProcessor p;

    auto& bank = p.bank();
    ASSERT_EQ (bank.presetSlots.size(), 6u);
    EXPECT_EQ (bank.presetSlots[3].name, "Mine");
    EXPECT_TRUE (bank.presetSlots[3].stored);
    // Stored values come back in the parameter's own units, here -12.0 dB.
    EXPECT_EQ (bank.presetSlots[3].valueAt (gain), -12.0);
    // The factory bank stays as the product built it, and slot 0 is applied.
    EXPECT_FALSE (bank.initialPresetSlots[3].stored);
    EXPECT_EQ (bank.currentPresetIndex, 0);
    // Slot 0, "Default", is what gets applied, so gain stays at 0 dB and the user preset is not
    // loaded.
    EXPECT_EQ (p.param (gain).getValue(), 0.0);
}

TEST_F (ProcessorTest, UnusableProductFilesLeaveTheBankAsBuilt)
{
    // Neither body has a presets element directly under the root, so nothing is merged.
    const char* const files[] = {
        "",                                                                // no presets child
        R"(<other><preset _No_="1001" _Name_="Mine"/></other>)",
    };
    for (const auto* body : files)
    {
        SCOPED_TRACE (body);
        hvntest::clearTestHome();
        writeProductFile (body);
        TestProcessor p;
        EXPECT_EQ (p.getProgramName (3), "USER002");
        EXPECT_FALSE (p.bank().presetSlots[3].stored);
    }

    hvntest::clearTestHome();
    hvntest::makerFolder().createDirectory();
    // A file that does not parse as XML leaves the factory and user names as the bank built them.
    hvntest::makerFolder().getChildFile ("HVN Quillo.conf").replaceWithText ("<Halvorn><presets>");
    TestProcessor p;
    EXPECT_EQ (p.getProgramName (3), "USER002");
    EXPECT_EQ (p.getProgramName (1), "Loud");
}

//==============================================================================
TEST_F (ProcessorTest, ProgramQueriesIgnoreIndicesOutsideTheBank)
{
    TestProcessor p;
    p.settle();

    EXPECT_EQ (p.getNumPrograms(), numFactory + numUser);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getProgramName (1), "Loud");
    // User slots carry their "USER%03d" names from the start.
    EXPECT_EQ (p.getProgramName (2), "USER001");

    // Every index outside 0..5, including the most negative int, gives an empty name. The rename
    // and the selection are ignored, and program 0 stays current with its values.
    for (const int index : { -1, 6, 1000, std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (p.getProgramName (index), "");
        p.changeProgramName (index, "Renamed");
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_EQ (p.param (gain).getValue(), 0.0);
    }
    // The ignored renames must not have landed on any slot.
    for (int i = 0; i < p.getNumPrograms(); ++i)
        EXPECT_NE (p.getProgramName (i), "Renamed");
}

TEST_F (ProcessorTest, ProgramChangeSelectsFactoryAndStoredSlotsAndDispatches)
{
    TestProcessor p;
    p.settle();

    p.setCurrentProgram (1);
    EXPECT_EQ (p.getCurrentProgram(), 1);
    // "Loud" sets gain to 6 dB and mode to "High", index 2 of Low|Medium|High.
    EXPECT_EQ (p.param (gain).getValue(), 6.0);
    EXPECT_EQ (p.param (mode).getIntValue(), 2);
    // The lock was free: the changes reached the product at once.
    EXPECT_NE (std::find (p.changed.begin(), p.changed.end(), (int) gain), p.changed.end());

    // An empty user slot selects nothing, but pending changes are still dispatched.
    p.changed.clear();
    // firstPlain is p3. Marking it leaves one change pending before the empty slot is asked for.
    p.param (firstPlain).setChanged (Parameter::dspChanged);
    // Slot 2 is the empty USER001, so program 1 stays current, and the only dispatch is p3's
    // pending change.
    p.setCurrentProgram (2);
    EXPECT_EQ (p.getCurrentProgram(), 1);
    EXPECT_EQ (p.changed, std::vector<int> { firstPlain });
}

TEST_F (ProcessorTest, ProgramChangeWhileAudioRunsWaitsForTheNextChunk)
{
    TestProcessor p;
    p.settle();
    {
        AudioThreadStandIn audio (p);
        p.setCurrentProgram (1);
        EXPECT_EQ (p.getCurrentProgram(), 1);
        EXPECT_EQ (p.param (gain).getValue(), 6.0);
        EXPECT_TRUE (p.changed.empty());

        // One parameter is looked at per chunk; a full cycle reaches all of them.
        audio.runChunks (p.bank().getNumParameters());
        ASSERT_FALSE (p.changed.empty());
        for (const auto& id : p.changedOnThread)
            EXPECT_EQ (id, audio.id());
    }
    EXPECT_FALSE (p.param (gain).isChanged (Parameter::dspChanged));
}

//==============================================================================
TEST_F (ProcessorTest, PrepareRaisesRateDependentChangesOnlyForANewRate)
{
    TestProcessor p;
    p.settle();

    struct Step { double rate; bool raised; };
    // The first 48000 raises the change and the repeat does not. 44100 differs from the 48000
    // before it, so it raises again.
    const Step steps[] = { { 48000.0, true }, { 48000.0, false }, { 44100.0, true }, { 44100.0, false } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.rate);
        p.prepareToPlay (s.rate, 512);
        // Only mode carries sampleRateDependent, so gain is never raised.
        EXPECT_EQ (p.param (mode).isChanged (Parameter::dspChanged), s.raised);
        EXPECT_FALSE (p.param (gain).isChanged (Parameter::dspChanged));
        EXPECT_EQ (p.sampleRate, s.rate);
        EXPECT_EQ (p.controller.lastSampleRate, s.rate);
        EXPECT_TRUE (p.prepared.load());
        EXPECT_EQ (p.sampleCounter, 0);
        p.settle();
        // Setting the counter to a non-zero value makes the next step check that prepareToPlay
        // resets it to 0.
        p.sampleCounter = 12345;
    }

    p.releaseResources();
    EXPECT_FALSE (p.prepared.load());
}

//==============================================================================
TEST_F (ProcessorTest, FloatBlocksRunThroughTheDoubleHookWithUnfilledChannelsCleared)
{
    struct Case
    {
        const char* what;
        bool monoIn;
        int hostChannels;
        int preparedBlock;
        int n;
    };
    constexpr int slice = HalvornAudioProcessor::floatSliceSamples;
    // Odd lengths too: the conversions go four samples at a time. A block longer than the
    // prepared length, or than a slice, reaches the hook in consecutive slices.
    const Case cases[] = {
        { "more outputs than inputs", true, 2, 64, 64 },
        { "host buffer narrower than the inputs", false, 2, 64, 63 },
        { "block longer than prepared", false, 4, 16, 67 },
        { "huge maximum, block of several slices", false, 4, 1 << 20, 2 * slice + 67 },
        { "several slices, more outputs than inputs", true, 2, 3 * slice, 2 * slice + 1 },
        { "empty block", false, 4, 64, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Stereo buses give four inputs, main plus sidechain, against two outputs. Mono in and
        // stereo out gives one input against two outputs.
        TestProcessor p (makeBank(), c.monoIn ? TestProcessor::monoInStereoOut() : TestProcessor::stereoBuses());
        p.prepareToPlay (48000.0, c.preparedBlock);

        const int n = c.n;
        juce::AudioBuffer<float> host (c.hostChannels, n);
        for (int ch = 0; ch < c.hostChannels; ++ch)
            for (int i = 0; i < n; ++i)
                host.setSample (ch, i, (float) (ch + 1) * 0.001f * (float) i);
        // Kept before processing, because processing overwrites host.
        const juce::AudioBuffer<float> original (host);

        processLikeAHost (p, host);

        const int ins = p.getTotalNumInputChannels();
        const int outs = p.getTotalNumOutputChannels();
        // Each slice as long as the prepared length allows, up to floatSliceSamples; an empty
        // block still reaches the hook once.
        const int sliceLength = std::min (c.preparedBlock, slice);
        std::vector<int> expectedSlices (n / sliceLength, sliceLength);
        if (n % sliceLength != 0 || n == 0)
            expectedSlices.push_back (n % sliceLength);
        EXPECT_EQ (p.seenSlices, expectedSlices);
        // The hook sees max(ins, outs) channels: 4 with stereo buses, 2 with mono in and stereo
        // out.
        ASSERT_EQ (p.seenBlock.getNumChannels(), std::max (ins, outs));
        ASSERT_EQ (p.seenBlock.getNumSamples(), n);
        for (int ch = 0; ch < p.seenBlock.getNumChannels(); ++ch)
        {
            // A channel holds the host's samples only if it is an input and the host buffer has
            // it. With 2 host channels and 4 inputs, channels 2 and 3 are zero.
            const bool filled = ch < ins && ch < c.hostChannels;
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (p.seenBlock.getSample (ch, i), filled ? (double) original.getSample (ch, i) : 0.0)
                    << "channel " << ch << " sample " << i;
        }

        // The hook's result comes back into the output channels the host buffer has.
        for (int ch = 0; ch < c.hostChannels; ++ch)
        {
            const bool written = ch < outs;
            const bool hadInput = ch < ins;
            for (int i = 0; i < n; ++i)
            {
                // Output channels fed by an input come back doubled. An output with no input, such
                // as channel 1 with the mono input, comes back as doubled zeros. Host channels
                // beyond the outputs keep what the host put there.
                const float expected = written ? (hadInput ? 2.0f * original.getSample (ch, i) : 0.0f)
                                               : original.getSample (ch, i);
                ASSERT_EQ (host.getSample (ch, i), expected) << "channel " << ch << " sample " << i;
            }
        }
        EXPECT_FALSE (p.lastBypassed);
    }
}

TEST_F (ProcessorTest, BypassedBlocksReachTheHookMarkedBypassed)
{
    TestProcessor p;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> f (4, 8);
    juce::AudioBuffer<double> d (4, 8);
    f.clear();
    d.clear();

    // The lock is held the way a host would hold it around a block.
    const juce::ScopedLock sl (p.getCallbackLock());
    // Both float and double bypass calls set the flag, and an ordinary processBlock clears it
    // again.
    p.processBlockBypassed (f, midi);
    EXPECT_TRUE (p.lastBypassed);
    p.processBlock (d, midi);
    EXPECT_FALSE (p.lastBypassed);
    p.processBlockBypassed (d, midi);
    EXPECT_TRUE (p.lastBypassed);
}

//==============================================================================
TEST_F (ProcessorTest, VstManufacturerCallsAnswerStepsAndTextConversion)
{
    TestProcessor p;
    constexpr juce::pointer_sized_int answered = 0xbeef;

    // With 8, mode and enabled are answered. gain, the out-of-range indices 999 and -1, and 9 with
    // mode all give 0.
    EXPECT_EQ (p.handleVstManufacturerSpecific (8, mode, nullptr, 0.0f), answered);
    EXPECT_EQ (p.handleVstManufacturerSpecific (8, enabled, nullptr, 0.0f), answered);
    EXPECT_EQ (p.handleVstManufacturerSpecific (8, gain, nullptr, 0.0f), 0);
    EXPECT_EQ (p.handleVstManufacturerSpecific (8, 999, nullptr, 0.0f), 0);
    EXPECT_EQ (p.handleVstManufacturerSpecific (8, -1, nullptr, 0.0f), 0);
    EXPECT_EQ (p.handleVstManufacturerSpecific (9, mode, nullptr, 0.0f), 0);

    struct Case { juce::pointer_sized_int index; const char* text; const char* expected; };
    // 27 turns text into a normalised value, written back as six-decimal text. "High" gives 1, and
    // lowercase "medium" still matches. -10 dB in -30..10 gives (−10 + 30) / 40 = 0.5. Text that
    // does not parse gives an empty string but is still answered.
    const Case cases[] = {
        { mode, "High", "1.000000" },
        { mode, "medium", "0.500000" },
        { gain, "-10", "0.500000" },
        { gain, "loud", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        char buffer[256] = {};
        std::strcpy (buffer, c.text);
        EXPECT_EQ (p.handleVstManufacturerSpecific (27, c.index, buffer, 0.0f), answered);
        EXPECT_STREQ (buffer, c.expected);
    }

    // A text that fills the whole buffer without a terminator is read no further than the buffer.
    char full[256];
    // 256 '7' bytes with no terminator. The expected 1.000000 shows the digits were read as a
    // value above gain's 10 dB top.
    std::memset (full, '7', sizeof (full));
    EXPECT_EQ (p.handleVstManufacturerSpecific (27, gain, full, 0.0f), answered);
    EXPECT_STREQ (full, "1.000000");
}

//==============================================================================
TEST_F (ProcessorTest, PlayHeadWrapsWhatTheHostHandsOver)
{
    // A host play head that reports sample 4800, playing.
    struct HostPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (4800);
            info.setIsPlaying (true);
            return info;
        }
    };

    TestProcessor p;
    HostPlayHead host;
    auto& wrapper = p.getHalvornPlayHead();

    // Nothing set yet: the wrapper knows no position.
    EXPECT_EQ (p.getPlayHead(), nullptr);
    EXPECT_FALSE (wrapper.getPosition().hasValue());

    // JUCE's play head stays the host's own, which its wrappers compare against; the product
    // reads the host's positions through the wrapper.
    p.setPlayHead (&host);
    EXPECT_EQ (p.getPlayHead(), static_cast<juce::AudioPlayHead*> (&host));
    const auto position = wrapper.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getTimeInSamples(), 4800);
    EXPECT_TRUE (position->getIsPlaying());

    // Without REAPER the transport cannot be driven, and asking does nothing.
    EXPECT_FALSE (wrapper.canControlTransport());
    wrapper.transportPlay (true);
    wrapper.transportRecord (true);
    wrapper.transportRewind();
    wrapper.transportSetPosition (3.0);

    // A host that takes its play head back leaves none: JUCE's player then sets its own again,
    // and the VST3 wrapper's "is it still mine" check finds its own.
    p.setPlayHead (nullptr);
    EXPECT_EQ (p.getPlayHead(), nullptr);
    EXPECT_FALSE (wrapper.getPosition().hasValue());
    // This mirrors the wrapper's "is it still mine" check. Since getPlayHead returns the host's
    // own pointer, the check succeeds and clears it.
    p.setPlayHead (&host);
    if (p.getPlayHead() == &host)
        p.setPlayHead (nullptr);
    EXPECT_EQ (p.getPlayHead(), nullptr);
    // The wrapper object stays the same across every setPlayHead call.
    EXPECT_EQ (&p.getHalvornPlayHead(), &wrapper);
}

//==============================================================================
TEST_F (ProcessorTest, LastProcessorFreesTheSharedCachesAndTheNextRebuildsThem)
{
    juce::Font heldFont;
    juce::Typeface::Ptr heldTypeface;
    {
        TestProcessor first;
        {
            TestProcessor second;
            // The font and typeface are taken while both processors exist and kept past both.
            heldFont = getRegularFont (20.0f);
            heldTypeface = TypefaceCache::getInstance()->getRegularTypeface();
            EXPECT_TRUE (GlobalSettingsStore::hasDocument());
        }
        // Another processor is still there: the caches stay.
        EXPECT_EQ (TypefaceCache::getInstance()->getRegularTypeface(), heldTypeface);
        EXPECT_TRUE (GlobalSettingsStore::hasDocument());

        // The product's destructor leaves first; the base destructor's second call is harmless.
        first.leaveInstanceRegistry();
        EXPECT_FALSE (GlobalSettingsStore::hasDocument());
    }
    EXPECT_FALSE (GlobalSettingsStore::hasDocument());

    // What was handed out before stays usable.
    EXPECT_GT (heldFont.getStringWidthFloat ("Quillo"), 0.0f);
    // The held font still points at the typeface it was built with, after its cache is gone.
    EXPECT_EQ (heldFont.getTypefacePtr(), heldTypeface);

    // A new instance works and the next request builds a new cache.
    TestProcessor again;
    EXPECT_TRUE (GlobalSettingsStore::hasDocument());
    auto rebuilt = TypefaceCache::getInstance()->getRegularTypeface();
    ASSERT_NE (rebuilt, nullptr);
    // The rebuilt cache hands out a different typeface object from the one held before.
    EXPECT_NE (rebuilt, heldTypeface);
}

//==============================================================================
TEST_F (ProcessorTest, HostOrderBypassAndPriorityFlagsShapeTheHostParameters)
{
    // Three parameters, one factory slot and no user slots, in the same argument order as makeBank
    // uses.
    auto bank = std::make_unique<ParamManager> (3, 1, 0);
    bank->setParameter (0, new Parameter ("a", "A", {}, 0, {}, 0.0, 1.0, 0.0, Parameter::priority));
    bank->setParameter (1, new BooleanParameter ("bypass", "Bypass", {}, "Off|On", 0.0, Parameter::bypass));
    bank->setParameter (2, new Parameter ("c", "C", {}, 0, {}, 0.0, 1.0, 0.0, Parameter::priority));
    // No factory XML is given here.
    bank->finishBank (nullptr);

    struct Product : HalvornAudioProcessor
    {
        // Host order {2, 0, 1}: host slot 0 shows own parameter 2 (C), slot 1 shows 0 (A), and
        // slot 2 shows 1 (Bypass).
        Product (std::unique_ptr<ParamManager> b)
            : HalvornAudioProcessor (std::move (b), BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                     { 2, 0, 1 })
        {
        }
        ~Product() override { leaveInstanceRegistry(); }
        void parameterChanged (int32_t) override {}
    } p (std::move (bank));

    ASSERT_EQ (p.hostParameters.size(), 3u);
    EXPECT_EQ (p.getParameters()[0]->getName (100), "C");
    EXPECT_EQ (p.getParameters()[1]->getName (100), "A");
    EXPECT_EQ (p.getParameters()[2]->getName (100), "Bypass");
    for (int h = 0; h < 3; ++h)
        EXPECT_EQ (p.getParameters()[h], p.hostParameters[(size_t) h]);
    // The inverse mapping: own 0 goes to host 1, own 1 to host 2, and own 2 to host 0.
    EXPECT_EQ (p.controller.ownToHost, (std::vector<int> { 1, 2, 0 }));
    EXPECT_TRUE (p.controller.hostOrderActive);

    // The parameter flagged bypass is what the host gets as its bypass parameter, at its host
    // position 2.
    EXPECT_EQ (p.getBypassParameter(), p.hostParameters[2]);
    // The priority list holds own indices, not host positions.
    EXPECT_EQ (p.priorityList, (std::vector<int32_t> { 0, 2 }));
}

TEST_F (ProcessorTest, LatencyUpdaterPublishesAPendingLatency)
{
    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
        {
            latencyChanges += d.latencyChanged ? 1 : 0;
        }
        int latencyChanges = 0;
    } listener;

    TestProcessor p;
    p.addListener (&listener);
    EXPECT_EQ (p.getLatencySamples(), 0);

    p.pendingLatency = 128;
    p.latencyUpdater.triggerAsyncUpdate();
    // Handling the update at once publishes the latency without a message loop.
    p.latencyUpdater.handleUpdateNowIfNeeded();
    EXPECT_EQ (p.getLatencySamples(), 128);
    EXPECT_EQ (listener.latencyChanges, 1);

    // The same latency again tells nobody.
    p.latencyUpdater.triggerAsyncUpdate();
    p.latencyUpdater.handleUpdateNowIfNeeded();
    EXPECT_EQ (listener.latencyChanges, 1);
    p.removeListener (&listener);
}

} // namespace
