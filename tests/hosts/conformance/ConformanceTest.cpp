// What an outside plug-in validator checks, run on the built bundles through JUCE's own hosting
// classes. Every check runs for every format: a new check is one more row in `checks`.
#include "hosts/PluginLoading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace
{

using hvntest::LoadedPlugin;

struct Format
{
    const char* name;
    std::function<LoadedPlugin (double, int)> load;
    bool carriesAutomatableFlag; // LV2 has no way to say a parameter is not automatable
    // JUCE's LV2 host can disable a bus only when its ports are optional, and the product's
    // sidechain is on by default; an LV2 host leaves such a sidechain silent instead.
    bool canDisableSidechain;
};

const Format formats[] = {
    { "VST3", [] (double rate, int block) { return hvntest::loadVst3 (juce::File (QUILLO_VST3_BUNDLE), rate, block); }, true, true },
    { "LV2", [] (double rate, int block)
      { return hvntest::loadLv2 (juce::File (QUILLO_LV2_BUNDLE).getParentDirectory(), QUILLO_LV2_URI, rate, block); },
      false, false },
};

// Names in test output instead of bytes.
void PrintTo (const Format& format, std::ostream* os) { *os << format.name; }

// Loads a fresh instance; the caller stops when this fails.
LoadedPlugin load (const Format& format, double rate = 48000.0, int block = 512)
{
    auto loaded = format.load (rate, block);
    EXPECT_TRUE (loaded) << loaded.error;
    return loaded;
}

// A different, reproducible signal on every input channel, so that a swapped, mixed or shifted
// channel shows. Values are exact in float and in double.
template <typename Sample>
Sample inputSample (int channel, juce::int64 position)
{
    const auto period = 37 + 11 * channel;
    const auto step = (int) ((position + 5 * channel) % period);
    return (Sample) ((step - period / 2) * (channel % 2 == 0 ? 1.0 / 64.0 : -1.0 / 128.0));
}

struct ProcessResult
{
    juce::int64 samples = 0;
    juce::int64 notFinite = 0;
    juce::int64 differing = 0;
    juce::String firstDifference;
};

struct ProcessOptions
{
    juce::int64 startPosition = 0;
    std::function<void()> beforeBlock; // runs on the processing thread, as a host's automation does
    bool silentSidechain = false;
};

// Runs `numSamples` of the test signal through the plug-in in blocks of `blockSize` and checks
// that each output channel equals its main input channel (the plug-in passes audio unchanged).
template <typename Sample>
ProcessResult process (juce::AudioProcessor& plugin, int blockSize, juce::int64 numSamples,
                       const ProcessOptions& options = {})
{
    const int numIn = plugin.getTotalNumInputChannels();
    const int numOut = plugin.getTotalNumOutputChannels();
    const int mainIn = plugin.getMainBusNumInputChannels();
    juce::AudioBuffer<Sample> buffer (std::max (numIn, numOut), blockSize);
    juce::MidiBuffer midi;
    ProcessResult result;

    for (juce::int64 done = 0; done < numSamples; done += blockSize)
    {
        const auto position = options.startPosition + done;
        const int n = (int) std::min<juce::int64> (blockSize, numSamples - done);
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        buffer.clear();
        for (int ch = 0; ch < (options.silentSidechain ? mainIn : numIn); ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, inputSample<Sample> (ch, position + i));

        if (options.beforeBlock)
            options.beforeBlock();
        plugin.processBlock (buffer, midi);
        midi.clear();

        for (int ch = 0; ch < numOut; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const auto got = buffer.getSample (ch, i);
                if (! std::isfinite (got))
                    ++result.notFinite;
                const auto want = ch < mainIn ? inputSample<Sample> (ch, position + i) : Sample (0);
                if (got != want && result.differing++ == 0)
                    result.firstDifference << "channel " << ch << ", sample " << (position + i) << ": "
                                           << got << " instead of " << want;
            }
    }
    result.samples = numSamples;
    return result;
}

void expectPassThrough (const ProcessResult& r, const juce::String& where)
{
    EXPECT_EQ (r.notFinite, 0) << where;
    EXPECT_EQ (r.differing, 0) << where << ": " << r.firstDifference;
}

juce::AudioProcessor::BusesLayout layoutWithSidechain (const juce::AudioChannelSet& sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return layout;
}

// Hosts hand parameter changes to the processor with the next block; one block makes them land.
void deliverParameterChanges (juce::AudioProcessor& plugin)
{
    process<float> (plugin, 64, 64);
}

// A state as text: JUCE's binary XML shown as XML, base 64 children (a host's wrapping of the
// plug-in's own blob) opened up in turn; anything else as it is.
juce::String readableState (const juce::MemoryBlock& block)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return block.toString();

    juce::String opened;
    for (auto* child : xml->getChildIterator())
    {
        juce::MemoryBlock inner;
        if (child->getNumChildElements() == 1 && child->getFirstChildElement()->isTextElement()
            && inner.fromBase64Encoding (child->getAllSubText().trim()))
        {
            opened << "\n" << child->getTagName() << ":\n" << readableState (inner);
            child->deleteAllChildElements();
        }
    }
    return xml->toString (juce::XmlElement::TextFormat().withoutHeader()) + opened;
}

// Where two states part: the first line that differs, in readable form.
juce::String describeDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto linesA = juce::StringArray::fromLines (readableState (a));
    const auto linesB = juce::StringArray::fromLines (readableState (b));
    int line = 0;
    while (line < linesA.size() && line < linesB.size() && linesA[line] == linesB[line])
        ++line;
    return juce::String (a.getSize()) + " and " + juce::String (b.getSize()) + " bytes, line " + juce::String (line + 1)
         + ":\n  " + linesA[line] + "\n  " + linesB[line];
}

juce::MemoryBlock savedState (juce::AudioProcessor& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

//==============================================================================
void identity (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto& plugin = *loaded.instance;

    EXPECT_EQ (plugin.getName(), "HVN Quillo");
    EXPECT_EQ (loaded.description.name, "HVN Quillo");
    EXPECT_EQ (plugin.getLatencySamples(), 0);
    EXPECT_FALSE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());

    ASSERT_EQ (plugin.getBusCount (true), 2);
    ASSERT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getChannelLayoutOfBus (true, 1), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
}

// The plug-in's own parameters as a host must see them, whatever the format adds (a bypass,
// a program change).
struct ExpectedParameter
{
    juce::String name;
    int numSteps; // 0: continuous
    bool automatable;
};

// The product's 49: nine global settings, then ten per plot; only the plot offsets and their
// switches are automatable. The names keep the product's spelling ("Plot 0Offset Active ").
std::vector<ExpectedParameter> expectedParameters()
{
    std::vector<ExpectedParameter> list {
        { "Analyzer Precision", 3, false }, { "FFT Window Type", 4, false },   { "Analyzer Weighting", 28, false },
        { "Auditory Masking", 2, false },   { "Analyzer Range", 8, false },    { "Analyzer Max", 5, false },
        { "Tone Generator Mode", 4, false }, { "Analyzer Bandwidth", 2, false }, { "Invert Masking", 2, false },
    };
    const ExpectedParameter plotRows[] = { { " Visible", 2, false }, { " Source", 4, false }, { " Smoothing", 6, false },
                                           { " Decode", 5, false },  { " Detection", 2, false }, { " Timing", 5, false },
                                           { " Style", 4, false },   { " Colour", 15, false },   { "Offset", 0, true },
                                           { "Offset Active ", 2, true } };
    for (int plot = 0; plot < 4; ++plot)
        for (const auto& row : plotRows)
            list.push_back ({ "Plot " + juce::String (plot) + row.name, row.numSteps, row.automatable });
    return list;
}

// JUCE's VST3 wrapper turns a program list into a parameter named "Program". Setting it loads a
// program, a host action of its own rather than a value for a state to give back.
bool isProgramChange (const Format& format, juce::AudioProcessorParameter& p)
{
    return juce::String (format.name) == "VST3" && p.getName (1024) == "Program";
}

void parameters (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    const auto& params = loaded.instance->getParameters();
    ASSERT_FALSE (params.isEmpty());

    std::set<juce::String> names;
    for (auto* p : params)
    {
        const auto name = p->getName (1024);
        SCOPED_TRACE (name.toStdString());
        EXPECT_TRUE (name.isNotEmpty());
        EXPECT_TRUE (names.insert (name).second) << "two parameters share the name";
        EXPECT_GE (p->getNumSteps(), 2);
        EXPECT_GE (p->getValue(), 0.0f);
        EXPECT_LE (p->getValue(), 1.0f);
        EXPECT_GE (p->getDefaultValue(), 0.0f);
        EXPECT_LE (p->getDefaultValue(), 1.0f);
        EXPECT_TRUE (p->getText (p->getValue(), 1024).isNotEmpty());
        if (p->isBoolean())
        {
            EXPECT_TRUE (p->isDiscrete());
        }

        if (p->isDiscrete())
        {
            // Every step of a discrete parameter is a value of its own with a text of its own.
            ASSERT_LT (p->getNumSteps(), 1000);
            std::set<juce::String> texts;
            for (int step = 0; step < p->getNumSteps(); ++step)
                texts.insert (p->getText ((float) step / (float) (p->getNumSteps() - 1), 1024));
            EXPECT_EQ ((int) texts.size(), p->getNumSteps());
        }
    }

    // Only the format's own additions (a bypass, a program change) come on top of the 49.
    const auto expectedList = expectedParameters();
    int own = 0;
    for (auto* p : params)
        own += p->getName (1024) == "Bypass" || p->getName (1024) == "Program" ? 0 : 1;
    EXPECT_EQ (own, (int) expectedList.size());

    for (const auto& expected : expectedList)
    {
        SCOPED_TRACE (expected.name.toStdString());
        auto* p = [&]() -> juce::AudioProcessorParameter*
        {
            for (auto* candidate : params)
                if (candidate->getName (1024) == expected.name)
                    return candidate;
            return nullptr;
        }();
        ASSERT_NE (p, nullptr) << "missing parameter";
        EXPECT_EQ (p->isDiscrete(), expected.numSteps > 0);
        EXPECT_EQ (p->isAutomatable(), expected.automatable || ! format.carriesAutomatableFlag);
        if (expected.numSteps > 0)
        {
            EXPECT_EQ (p->getNumSteps(), expected.numSteps);
        }
    }
}

const double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
const int blockSizes[] = { 1, 31, 64, 512, 4096 };

void processing (const Format& format)
{
    for (const auto rate : sampleRates)
        for (const auto block : blockSizes)
        {
            const auto where = juce::String (rate) + " Hz, blocks of " + juce::String (block);
            SCOPED_TRACE (where.toStdString());
            auto loaded = load (format, rate, block);
            ASSERT_TRUE (loaded);
            auto& plugin = *loaded.instance;
            plugin.prepareToPlay (rate, block);
            // A few blocks at least, and long enough for anything that starts late to show.
            expectPassThrough (process<float> (plugin, block, std::max (3 * block, 2048)), where);
            plugin.releaseResources();
        }
}

void doublePrecision (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto& plugin = *loaded.instance;
    if (! plugin.supportsDoublePrecisionProcessing())
        GTEST_SKIP() << format.name << " offers no double precision";

    plugin.setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    for (const auto block : blockSizes)
    {
        plugin.prepareToPlay (48000.0, block);
        expectPassThrough (process<double> (plugin, block, std::max (3 * block, 2048)),
                           "blocks of " + juce::String (block));
        plugin.releaseResources();
    }
}

void sidechain (const Format& format)
{
    const std::pair<const char*, juce::AudioChannelSet> sidechains[] = {
        { "stereo sidechain", juce::AudioChannelSet::stereo() },
        { "sidechain disabled", juce::AudioChannelSet::disabled() },
        { "stereo sidechain again", juce::AudioChannelSet::stereo() },
    };

    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto& plugin = *loaded.instance;
    for (const auto& [name, set] : sidechains)
    {
        SCOPED_TRACE (name);
        ProcessOptions options;
        if (set.isDisabled() && ! format.canDisableSidechain)
        {
            EXPECT_FALSE (plugin.setBusesLayout (layoutWithSidechain (set)));
            options.silentSidechain = true;
        }
        else
        {
            ASSERT_TRUE (plugin.setBusesLayout (layoutWithSidechain (set)));
            EXPECT_EQ (plugin.getTotalNumInputChannels(), 2 + set.size());
        }
        plugin.prepareToPlay (48000.0, 512);
        expectPassThrough (process<float> (plugin, 512, 4096, options), name);
        plugin.releaseResources();
    }
}

// Loads a fresh instance, restores `state` into it and returns what it saves again, with its
// parameter values. The instance is gone on return, so the next one can take the stored name.
juce::MemoryBlock restoreAndSave (const Format& format, const juce::MemoryBlock& state, std::vector<float>& values)
{
    auto restored = load (format);
    if (! restored)
        return {};
    restored.instance->prepareToPlay (48000.0, 512);
    restored.instance->setStateInformation (state.getData(), (int) state.getSize());
    deliverParameterChanges (*restored.instance);
    values.clear();
    for (auto* p : restored.instance->getParameters())
        values.push_back (p->getValue());
    return savedState (*restored.instance);
}

void stateRoundTrip (const Format& format)
{
    juce::MemoryBlock state;
    std::vector<float> before;
    std::vector<bool> skip, discrete;
    juce::StringArray names;
    {
        auto original = load (format);
        ASSERT_TRUE (original);
        original.instance->prepareToPlay (48000.0, 512);

        // Every parameter away from its default, to a value of its own.
        juce::Random random (4711);
        for (auto* p : original.instance->getParameters())
        {
            if (isProgramChange (format, *p))
                continue;
            const auto steps = p->getNumSteps();
            const auto value = p->isDiscrete() ? (float) random.nextInt (steps) / (float) (steps - 1) : random.nextFloat();
            p->setValueNotifyingHost (value == p->getDefaultValue() ? 1.0f - value : value);
        }
        deliverParameterChanges (*original.instance);
        state = savedState (*original.instance);
        for (auto* p : original.instance->getParameters())
        {
            before.push_back (p->getValue());
            skip.push_back (isProgramChange (format, *p));
            discrete.push_back (p->isDiscrete());
            names.add (p->getName (1024));
        }
    }
    ASSERT_GT (state.getSize(), 0u);

    std::vector<float> after;
    const auto first = restoreAndSave (format, state, after);
    ASSERT_GT (first.getSize(), 0u);
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        if (skip[i])
            continue;
        // A state keeps a value as its text, to the precision shown.
        const auto tolerance = discrete[i] ? 1.0e-6f : 1.0e-3f;
        EXPECT_NEAR (after[i], before[i], tolerance) << names[(int) i];
    }

    // Once read back, a state is a fixed point: restoring it gives the same bytes again.
    std::vector<float> afterAgain;
    const auto second = restoreAndSave (format, first, afterAgain);
    EXPECT_TRUE (second == first) << "a restored state saves another state: " << describeDifference (first, second);
    EXPECT_EQ (afterAgain, after);
}

// Parameters changed at random while audio runs: between blocks on the processing thread (host
// automation) and at the same time from a thread of their own (a host's or an editor's thread).
void automationWhileProcessing (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto& plugin = *loaded.instance;
    const auto& params = plugin.getParameters();
    ASSERT_FALSE (params.isEmpty());
    plugin.prepareToPlay (48000.0, 64);

    std::atomic<bool> stop { false };
    std::atomic<int> changesFromThread { 0 };
    std::thread other ([&]
    {
        juce::Random random (99);
        while (! stop)
        {
            params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());
            ++changesFromThread;
            std::this_thread::yield();
        }
    });

    juce::Random random (7);
    const auto automate = [&] { params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat()); };
    juce::int64 position = 0;
    ProcessResult total;
    // Keep the audio running until the other thread has been busy during it too.
    for (int round = 0; round < 64 || changesFromThread < 200; ++round)
    {
        const auto r = process<float> (plugin, 64, 640, { position, automate });
        position += r.samples;
        total.notFinite += r.notFinite;
        if (total.differing == 0)
            total.firstDifference = r.firstDifference;
        total.differing += r.differing;
    }
    stop = true;
    other.join();
    expectPassThrough (total, "while parameters change");
}

void releaseAndPrepareAgain (const Format& format)
{
    const std::pair<double, int> settings[] = { { 48000.0, 512 }, { 96000.0, 64 }, { 44100.0, 4096 }, { 44100.0, 4096 } };

    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto& plugin = *loaded.instance;
    for (const auto& [rate, block] : settings)
    {
        const auto where = juce::String (rate) + " Hz, blocks of " + juce::String (block);
        SCOPED_TRACE (where.toStdString());
        plugin.prepareToPlay (rate, block);
        expectPassThrough (process<float> (plugin, block, 3 * block), where);
        plugin.releaseResources();
    }
}

struct Check
{
    const char* name;
    void (*run) (const Format&);
};

const Check checks[] = {
    { "Identity", identity },
    { "Parameters", parameters },
    { "Processing", processing },
    { "DoublePrecision", doublePrecision },
    { "Sidechain", sidechain },
    { "StateRoundTrip", stateRoundTrip },
    { "AutomationWhileProcessing", automationWhileProcessing },
    { "ReleaseAndPrepareAgain", releaseAndPrepareAgain },
};

void PrintTo (const Check& check, std::ostream* os) { *os << check.name; }

class Conformance : public testing::TestWithParam<std::tuple<Format, Check>>
{
};

TEST_P (Conformance, Check)
{
    const auto& [format, check] = GetParam();
    check.run (format);
}

INSTANTIATE_TEST_SUITE_P (Bundle, Conformance,
                          testing::Combine (testing::ValuesIn (formats), testing::ValuesIn (checks)),
                          [] (const testing::TestParamInfo<Conformance::ParamType>& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
                          });

} // namespace
