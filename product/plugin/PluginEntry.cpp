/*
 * Host entry point: each call returns a new processor instance.
 */
#include "product/processor/HvnZenthraAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HvnZenthraAudioProcessor();
}
