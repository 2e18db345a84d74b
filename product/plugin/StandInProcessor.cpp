/*
 * A pass-through processor with stereo main and sidechain buses and three parameters, shown in
 * JUCE's generic editor. Audio is processed in place, so both processBlock overloads only clear
 * extra output channels. State is saved as one XML element whose attributes map each parameter ID
 * to its value text. Restoring parses that text back through each parameter.
 */
#include "product/plugin/StandInProcessor.h"

namespace hvn
{

StandInProcessor::StandInProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // Each parameter ID carries version hint 1; the IDs also serve as the attribute names in the
    // saved state.
    addParameter (new juce::AudioParameterFloat ({ "plotOffset_0", 1 }, "Plot 0 Offset",
                                                 juce::NormalisableRange<float> (-30.0f, 10.0f), 0.0f));
    addParameter (new juce::AudioParameterBool ({ "plotOffsetActive_0", 1 }, "Plot 0 Offset Active", false));
    addParameter (new juce::AudioParameterChoice ({ "fftPrecision", 1 }, "Precision",
                                                  juce::StringArray { "Low", "Medium", "High" }, 1));
}

bool StandInProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    // Main input and output must match and be mono or stereo; a second input bus may be disabled,
    // mono or stereo.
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

template <typename Sample>
void StandInProcessor::passThrough (juce::AudioBuffer<Sample>& buffer)
{
    // The output shares the main input's channels; only channels the main input does not
    // cover (there are none in the supported layouts) would need clearing.
    const int mainIn = getMainBusNumInputChannels();
    // Channels below the main input count keep their input samples, which is the pass-through.
    for (int ch = mainIn; ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

void StandInProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    passThrough (buffer);
}

void StandInProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    passThrough (buffer);
}

juce::AudioProcessorEditor* StandInProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void StandInProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    juce::XmlElement root ("HVNQuillo");
    for (auto* p : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            root.setAttribute (withId->getParameterID(), withId->getCurrentValueAsText());
    copyXmlToBinary (root, dest);
}

void StandInProcessor::setStateInformation (const void* data, int size)
{
    auto xml = getXmlFromBinary (data, size);
    // Missing or unparsable data, or a root with another tag name (compared case-insensitively),
    // leaves every parameter as it is.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("HVNQuillo"))
        return;

    for (auto* p : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            if (xml->hasAttribute (withId->getParameterID()))
                p->setValueNotifyingHost (p->getValueForText (xml->getStringAttribute (withId->getParameterID())));
}

} // namespace hvn
