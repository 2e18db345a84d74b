/*
 * Tests the AAX-facing layer. readAaxSwitches copies two on_load settings into process-wide
 * atomics. describeAaxParameters turns a ParamController's bank into host registrations, and
 * getAaxEffectDescriptions builds components and procedures from a processor factory. The fixture
 * clears the test home and the settings document and resets both atomics before and after each
 * test, because readAaxSwitches writes those atomics and both describing functions read them.
 * makeController builds a small bank covering choice, not-automatable, inverted, many-step and
 * over-long-name parameters, and setting reads a key back through the controller.
 */
#include "framework/core/AaxIdentity.h"

#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/ParamController.h"
#include "framework/core/TypedParameters.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
// Restores the process-wide switches after each test.
class AaxTest : public ::testing::Test
{
protected:
    // Releasing the document makes the next controller load the settings from the freshly cleared
    // home rather than what an earlier test left behind.
    void SetUp() override
    {
        hvntest::clearTestHome();
        GlobalSettingsStore::releaseDocument();
        forceContinuousParameters.store (false);
        useLegacyPluginId.store (false);
    }

    // Resetting here as well keeps a switch set inside one test from reaching later tests that
    // read the same atomics.
    void TearDown() override
    {
        GlobalSettingsStore::releaseDocument();
        forceContinuousParameters.store (false);
        useLegacyPluginId.store (false);
    }
};

// Own parameter indices. numParams sizes the bank, and numParams plus one (for the master bypass)
// is the length of the registered list.
enum Index
{
    weighting,  // three choices
    range,      // continuous, not automatable
    offset,     // continuous, inverted
    tempo,      // 0..5000 in whole steps
    longName,   // a name longer than the host's 31 characters
    numParams
};

const juce::String longParameterName ("Plot 3 Offset Relative To The Input Level");

// Each call builds a fresh bank in index order and hands it to a new controller. Settings, though,
// come from the shared document, not from the controller.
std::unique_ptr<ParamController> makeController()
{
    auto bank = std::make_unique<ParamManager> (numParams, 1, 1);
    // A choice over 0..2 with default 1, which registration expects as three steps and a
    // normalised default of (1 - 0) / (2 - 0) = 0.5.
    bank->setParameter (weighting, new DiscreteParameter ("fftWeighting", "Weighting", {}, 0, 2, 1,
                                                          "No weighting|Slope 3 dB/Oct|K-weighting", 0));
    bank->setParameter (range, new DecibelParameter ("fftRange", "Analyzer Range", "dB", 0, {}, 60.0, 180.0, 80.0,
                                                     Parameter::notAutomatable));
    bank->setParameter (offset, new Parameter ("offset", "Offset", "dB", 1, {}, -30.0, 10.0, 0.0, Parameter::inverted));
    // 0..5000 inclusive is 5001 whole values, more than the 2048 steps it is registered with.
    bank->setParameter (tempo, new DiscreteParameter ("tempo", "Tempo", {}, 0, 5000, 120, {}, 0));
    bank->setParameter (longName, new Parameter ("plotOffset_3", longParameterName, "dB", 1, {}, -30.0, 10.0, 0.0, 0));
    bank->finishBank (nullptr);
    return std::make_unique<ParamController> (std::move (bank), "HVN Quillo");
}

// Starts from a marker, so a key that getSetting does not fill is told apart from any stored text.
juce::String setting (ParamController& controller, const char* key)
{
    juce::String out ("<missing>");
    controller.getSetting ("on_load", key, {}, out);
    return out;
}

const char* const forceKey = "AAX_stepped_force_old_behavior";
const char* const legacyKey = "AAX_useLegacyPluginID";

//==============================================================================
TEST_F (AaxTest, AFileWithoutOnLoadGetsBothKeysAtZero)
{
    auto controller = makeController();
    hvn::readAaxSwitches (*controller);

    EXPECT_EQ (setting (*controller, forceKey), "0");
    EXPECT_EQ (setting (*controller, legacyKey), "0");
    EXPECT_FALSE (forceContinuousParameters.load());
    EXPECT_FALSE (useLegacyPluginId.load());

    // Written to the product file, not just kept in memory.
    GlobalSettingsStore::releaseDocument();
    // A controller made after the release can only see the key if readAaxSwitches saved it to the
    // file.
    auto second = makeController();
    EXPECT_EQ (setting (*second, legacyKey), "0");
}

TEST_F (AaxTest, StoredValuesAreReadAsDecimalIntegers)
{
    struct Case
    {
        const char* text;
        bool flag;
    };
    // The cases show the text is read as a leading decimal integer and any nonzero value turns the
    // switch on: " 2" skips the blank, "1x" stops at the x, "-1" counts as on, and words give
    // zero.
    const Case cases[] = { { "1", true }, { "0", false }, { "yes", false }, { "true", false },
                           { " 2", true }, { "-1", true }, { "1x", true }, { "", false } };

    for (const auto& c : cases)
    {
        auto controller = makeController();
        controller->setSetting ("on_load", forceKey, c.text);
        controller->setSetting ("on_load", legacyKey, c.text);
        // Each switch starts opposite to the expected result, so a pass proves readAaxSwitches
        // stored it.
        forceContinuousParameters.store (! c.flag);
        useLegacyPluginId.store (! c.flag);

        hvn::readAaxSwitches (*controller);
        EXPECT_EQ (forceContinuousParameters.load(), c.flag) << '"' << c.text << '"';
        EXPECT_EQ (useLegacyPluginId.load(), c.flag) << '"' << c.text << '"';
        // The stored text stays as written; it is not rewritten as 0 or 1.
        EXPECT_EQ (setting (*controller, forceKey), c.text);
    }
}

TEST_F (AaxTest, AMissingKeyIsWrittenAndLeavesItsSwitchAsItWas)
{
    auto controller = makeController();
    controller->setSetting ("on_load", forceKey, "1");
    // With only the force key present, the legacy switch is set beforehand. This shows that the
    // missing key is written as "0" without pulling its switch back to false.
    useLegacyPluginId.store (true);

    hvn::readAaxSwitches (*controller);
    EXPECT_TRUE (forceContinuousParameters.load());
    EXPECT_TRUE (useLegacyPluginId.load());
    EXPECT_EQ (setting (*controller, legacyKey), "0");
}

//==============================================================================
TEST_F (AaxTest, ParametersAreRegisteredByHostIndexThenTheMasterBypass)
{
    auto controller = makeController();
    const auto registered = describeAaxParameters (*controller);

    // One entry per parameter in host index order, then the bypass last.
    ASSERT_EQ (registered.size(), (size_t) numParams + 1);
    for (int h = 0; h < numParams; ++h)
        EXPECT_EQ (registered[(size_t) h].id, juce::String (h));

    const auto& bypass = registered.back();
    EXPECT_EQ (bypass.id, "MasterBypassID");
    EXPECT_EQ (bypass.name, "Master Bypass");
    EXPECT_TRUE (bypass.bypass);
    EXPECT_EQ (bypass.defaultValue, 0.0f);
    EXPECT_EQ (bypass.numSteps, 2);
    EXPECT_FALSE (bypass.continuous);

    const auto& choice = registered[weighting];
    EXPECT_EQ (choice.name, "Weighting");
    EXPECT_EQ (choice.numSteps, 3);
    EXPECT_FALSE (choice.continuous);
    // Default 1 on 0..2 normalises to 0.5.
    EXPECT_FLOAT_EQ (choice.defaultValue, 0.5f);
    EXPECT_TRUE (choice.automatable);

    // Continuous parameters register with 2048 steps.
    EXPECT_EQ (registered[range].numSteps, 2048);
    EXPECT_TRUE (registered[range].continuous);
    EXPECT_FALSE (registered[range].automatable);
    // The expected default goes through the parameter's own decibel mapping rather than a fixed
    // number.
    EXPECT_FLOAT_EQ (registered[range].defaultValue, controller->paramManager->getParameter (range).valueToNormalised (80.0));

    // Tempo gets the same 2048 steps as a continuous parameter but stays discrete.
    EXPECT_EQ (registered[tempo].numSteps, 2048);
    EXPECT_FALSE (registered[tempo].continuous);

    // Neither the name nor the short name is cut to the host's 31 characters.
    EXPECT_EQ (registered[longName].name, longParameterName);
    EXPECT_EQ (registered[longName].shortName, longParameterName);

    // The inverted flag flips all three orientations so the maximum sits left, bottom and
    // rotary-left; a plain parameter gets the opposite set.
    EXPECT_EQ (registered[offset].orientation, aaxRightMinLeftMax | aaxTopMinBottomMax | aaxRotaryRightMinLeftMax);
    EXPECT_EQ (registered[weighting].orientation, aaxLeftMinRightMax | aaxBottomMinTopMax | aaxRotaryLeftMinRightMax);
}

TEST_F (AaxTest, TheForceSwitchRegistersEveryParameterAsContinuousAndKeepsItsSteps)
{
    auto controller = makeController();
    controller->setSetting ("on_load", forceKey, "1");
    hvn::readAaxSwitches (*controller);

    const auto registered = describeAaxParameters (*controller);
    // Every entry, the bypass and the choice included, comes back continuous while the choice
    // keeps its three steps.
    for (const auto& p : registered)
        EXPECT_TRUE (p.continuous) << p.id;
    EXPECT_EQ (registered[weighting].numSteps, 3);
}

TEST_F (AaxTest, AHostOrderDecidesWhichParameterEachIdNames)
{
    auto controller = makeController();
    controller->hostOrderActive = true;
    // Host index h names own parameter hostToOwn[h]. Ids stay the host index, so id "0" now
    // carries Tempo's name.
    controller->hostToOwn = { tempo, weighting, range, offset, longName };

    const auto registered = describeAaxParameters (*controller);
    EXPECT_EQ (registered[0].id, "0");
    EXPECT_EQ (registered[0].name, "Tempo");
    EXPECT_EQ (registered[1].name, "Weighting");
}

//==============================================================================
// A processor with the product's buses and layout rule: main input and output both mono or both
// stereo; the side-chain disabled, mono or stereo.
class BusesProcessor : public juce::AudioProcessor
{
public:
    // Without inputs only the stereo output bus exists; the none-input-format test relies on this.
    explicit BusesProcessor (bool withInputs = true)
        : juce::AudioProcessor (withInputs ? BusesProperties()
                                                 .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                 .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
                                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                           : BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto in = layouts.getMainInputChannelSet();
        const auto out = layouts.getMainOutputChannelSet();
        // With no input buses the input set is not compared, so an output-only processor accepts a
        // mono or stereo output.
        const bool mains = (in == out || getBusCount (true) == 0)
                           && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
        // The side-chain is checked only when a second input bus exists.
        if (layouts.inputBuses.size() < 2)
            return mains;
        const auto side = layouts.getChannelSet (true, 1);
        return mains && (side.isDisabled() || side == juce::AudioChannelSet::mono() || side == juce::AudioChannelSet::stereo());
    }

    const juce::String getName() const override { return "Buses"; }
    // Counts prepareToPlay calls for the initialisation test.
    void prepareToPlay (double, int) override { ++prepared; }
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    int prepared = 0;
};

// Keeps ids of its own that differ from JUCE's scheme.
class OwnIdsProcessor : public BusesProcessor
{
public:
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out,
                                                bool audioSuite) const override
    {
        // Adds a fixed offset to JUCE's id so every id differs from the default; the legacy test
        // checks that exact difference.
        return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (in, out, audioSuite) + 0x100000;
    }
};

TEST_F (AaxTest, TheEffectHasOneComponentPerAcceptedPairOfStemFormats)
{
    const auto effect = getAaxEffectDescriptions ([] { return std::make_unique<BusesProcessor>(); });

    EXPECT_EQ (effect.effectId, "com.Halvorn.HVNQuillo");
    EXPECT_EQ (effect.names, juce::StringArray ("HVN Quillo", "Buses"));
    EXPECT_EQ (effect.category, 0);
    EXPECT_EQ (effect.numMeters, 0);
    EXPECT_EQ (effect.manufacturerName, "Halvorn");
    EXPECT_EQ (effect.packageNames, juce::StringArray ("HVN Quillo", "HVN Quillo"));
    EXPECT_EQ (effect.packageVersion, 0x10007u);

    // Two components, because the layout rule accepts only equal main pairs of mono or stereo.
    ASSERT_EQ (effect.components.size(), 2u);
    const AaxStemFormat expected[] = { AaxStemFormat::mono, AaxStemFormat::stereo };
    // A plain processor that supplies JUCE's default ids for comparison.
    BusesProcessor reference;
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& component = effect.components[i];
        ASSERT_EQ (component.procedures.size(), 1u);
        const auto& p = component.procedures[0];
        const auto set = channelSetForAaxStemFormat (expected[i]);
        EXPECT_EQ (p.inputStemFormat, expected[i]);
        EXPECT_EQ (p.outputStemFormat, expected[i]);
        EXPECT_EQ (p.manufacturerId, 0x48766e6c); // "Hvnl"
        EXPECT_EQ (p.productId, 0x48763734);      // "Hv74"
        EXPECT_TRUE (p.canBypass);
        EXPECT_TRUE (p.multiMonoSupport);
        // The wrapper offers the side-chain as mono.
        EXPECT_TRUE (p.sideChainInput);
        // The component's layout records the side-chain as bus 1 of the inputs.
        EXPECT_EQ (component.layout.getChannelSet (true, 1), juce::AudioChannelSet::mono());
        EXPECT_EQ (p.nativePluginId, reference.getAAXPluginIDForMainBusConfig (set, set, false));
        EXPECT_EQ (p.audioSuitePluginId, reference.getAAXPluginIDForMainBusConfig (set, set, true));
        // The native and AudioSuite ids of one format must not collide.
        EXPECT_NE (p.nativePluginId, p.audioSuitePluginId);
    }
}

TEST_F (AaxTest, TheLegacySwitchAddsTheProcessorsOwnIdsOnlyWhereTheyDiffer)
{
    useLegacyPluginId.store (true);
    // BusesProcessor's ids equal the default ones, so the switch adds no second procedure.
    const auto same = getAaxEffectDescriptions ([] { return std::make_unique<BusesProcessor>(); });
    for (const auto& c : same.components)
        EXPECT_EQ (c.procedures.size(), 1u);

    const auto own = getAaxEffectDescriptions ([] { return std::make_unique<OwnIdsProcessor>(); });
    ASSERT_FALSE (own.components.empty());
    for (const auto& c : own.components)
    {
        // The procedure with the processor's own ids comes first and is flagged processorIds; the
        // default-scheme procedure follows.
        ASSERT_EQ (c.procedures.size(), 2u);
        EXPECT_TRUE (c.procedures[0].processorIds);
        EXPECT_FALSE (c.procedures[1].processorIds);
        EXPECT_EQ (c.procedures[0].nativePluginId, c.procedures[1].nativePluginId + 0x100000);
    }

    // With the switch off, even a processor with its own ids gets a single procedure.
    useLegacyPluginId.store (false);
    for (const auto& c : getAaxEffectDescriptions ([] { return std::make_unique<OwnIdsProcessor>(); }).components)
        EXPECT_EQ (c.procedures.size(), 1u);
}

TEST_F (AaxTest, AProcessorWithoutInputsIsDescribedWithTheInputFormatNone)
{
    const auto effect = getAaxEffectDescriptions ([] { return std::make_unique<BusesProcessor> (false); });
    ASSERT_EQ (effect.components.size(), 2u);
    for (const auto& c : effect.components)
    {
        EXPECT_EQ (c.procedures[0].inputStemFormat, AaxStemFormat::none);
        // No input buses also means no side-chain input.
        EXPECT_FALSE (c.procedures[0].sideChainInput);
    }
}

TEST_F (AaxTest, InitialisationPreparesAndRegistersTheHostParametersOfAProcessor)
{
    BusesProcessor processor;
    // Default index 2 of three choices normalises to 2 / 2 = 1.0.
    processor.addParameter (new juce::AudioParameterChoice ({ "mode", 1 }, "Mode", { "A", "B", "C" }, 2));
    processor.addParameter (new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 0.25f));

    // initialiseAaxEffect calls prepareToPlay once, then registers JUCE's parameters in order with
    // the bypass appended.
    const auto registered = initialiseAaxEffect (processor, 48000.0, 512);
    EXPECT_EQ (processor.prepared, 1);

    ASSERT_EQ (registered.size(), 3u);
    EXPECT_EQ (registered[0].id, "0");
    EXPECT_EQ (registered[0].numSteps, 3);
    EXPECT_FALSE (registered[0].continuous);
    EXPECT_FLOAT_EQ (registered[0].defaultValue, 1.0f);
    EXPECT_EQ (registered[1].id, "1");
    EXPECT_EQ (registered[1].numSteps, 2048);
    EXPECT_TRUE (registered[1].continuous);
    EXPECT_EQ (registered[2].id, "MasterBypassID");
}

} // namespace
