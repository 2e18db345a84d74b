/*
 * A small processor on the framework base, with the product's buses, three parameters in a
 * ParamManager bank and two factory presets. createParamManager builds and finishes the bank
 * before the base constructor receives it, so the parameter set is fixed by the time the processor
 * exists. The audio path leaves the main channels untouched and steps through each block in
 * fixed-size chunks.
 */
#include "product/plugin/TestProductProcessor.h"

#include "framework/core/TypedParameters.h"

namespace hvn
{

namespace
{
constexpr int numFactoryPresets = 2;
constexpr int numUserPresets = 30;
// Samples per step of the chunk loop in processDoubleBlock.
constexpr int chunkLength = 32;

// Attribute names must match the parameter IDs, and values must match the parameters' texts, e.g.
// "On" for the Off|On boolean.
const char* const factoryBank = R"(<presets>
  <preset _Name_="Default"><Halvorn plotOffset_0="0.0" plotOffsetActive_0="Off" fftPrecision="Medium"/></preset>
  <preset _Name_="Offset -6 dB"><Halvorn plotOffset_0="-6.0" plotOffsetActive_0="On" fftPrecision="High"/></preset>
</presets>)";
} // namespace

juce::AudioProcessor::BusesProperties TestProductProcessor::productBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

std::unique_ptr<ParamManager> TestProductProcessor::createParamManager()
{
    // Parameters are stored at their Index values, so the enum and these calls must stay in step.
    auto bank = std::make_unique<ParamManager> (numParams, numFactoryPresets, numUserPresets);
    bank->setParameter (plotOffset, new DecibelParameter ("plotOffset_0", "Plot 0 Offset", {}, 1, {}, -30.0, 10.0, 0.0, 0));
    bank->setParameter (plotOffsetActive, new BooleanParameter ("plotOffsetActive_0", "Plot 0 Offset Active", {},
                                                                "Off|On", 0.0, 0));
    bank->setParameter (fftPrecision, new DiscreteParameter ("fftPrecision", "Precision", {}, 0, 2, 1, "Low|Medium|High",
                                                             Parameter::sampleRateDependent | Parameter::notAutomatable));
    bank->addExtraString ("plotSourceInstance_0", {});
    bank->addExtraString ("plotSourceFile_0", {});

    const auto factory = juce::parseXML (juce::String (factoryBank));
    // The bank is finished with the factory presets only after every setParameter and
    // addExtraString call.
    bank->finishBank (factory.get());
    return bank;
}

TestProductProcessor::TestProductProcessor()
    : HalvornAudioProcessor (createParamManager(), productBuses())
{
}

TestProductProcessor::~TestProductProcessor()
{
    // This is called in the derived destructor, while the object is still a TestProductProcessor.
    leaveInstanceRegistry();
}

// Main input and output must match and be mono or stereo; a sidechain bus may be disabled, mono or
// stereo.
bool TestProductProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (in != out || (in != juce::AudioChannelSet::mono() && in != juce::AudioChannelSet::stereo()))
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto side = layouts.getChannelSet (true, 1);
        if (! side.isDisabled() && side != juce::AudioChannelSet::mono() && side != juce::AudioChannelSet::stereo())
            return false;
    }
    return true;
}

void TestProductProcessor::processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool)
{
    // The output shares the main input's channels, so passing through means leaving them; the
    // chunk loop only gives the dispatch its per-chunk step.
    const int n = buffer.getNumSamples();
    // A 100-sample block gives chunks of 32, 32, 32 and 4; an empty block gives none.
    for (int start = 0; start < n; start += chunkLength)
        processBlockChunk (juce::jmin (chunkLength, n - start));
}

// No parameter change needs a reaction in this processor.
void TestProductProcessor::parameterChanged (int32_t)
{
}

juce::AudioProcessorEditor* TestProductProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

} // namespace hvn
