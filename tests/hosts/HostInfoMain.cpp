// Loads a VST3 bundle the way a host does and prints what a host sees of it.
#include "hosts/PluginLoading.h"

#include <iostream>

namespace
{

// Bus name, then its current channel layout, with " (disabled)" added only for a bus that is off.
juce::String describeBus (const juce::AudioProcessor::Bus& bus)
{
    return bus.getName() + " " + bus.getCurrentLayout().getDescription()
         + (bus.isEnabled() ? "" : " (disabled)");
}

juce::String describeParameter (juce::AudioProcessorParameter& p)
{
    // Fields joined by " | " in this order; the name is cut at 1024 characters.
    juce::StringArray facts;
    facts.add (p.getName (1024));
    facts.add ("steps " + juce::String (p.getNumSteps()));
    // Boolean is tested first, so a boolean parameter that is also discrete reads as boolean.
    facts.add (p.isBoolean() ? "boolean" : (p.isDiscrete() ? "discrete" : "continuous"));
    facts.add (p.isAutomatable() ? "automatable" : "not automatable");
    // The default is a normalized value, shown as the parameter's own text for it.
    facts.add ("default " + p.getText (p.getDefaultValue(), 1024));
    return facts.joinIntoString (" | ");
}

} // namespace

int main (int argc, char** argv)
{
    // Exits 2 on a wrong argument count and 1 when the bundle will not load.
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <bundle.vst3>\n";
        return 2;
    }

    // Keeps JUCE from treating this as a GUI application (matters under a bare X server).
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    // Declared before the plug-in is loaded, so it is destroyed after the instance.
    juce::ScopedJuceInitialiser_GUI juceInit;

    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    auto loaded = hvntest::loadVst3 (bundle);
    if (! loaded)
    {
        std::cerr << "cannot load " << bundle.getFullPathName() << ": " << loaded.error << "\n";
        return 1;
    }

    auto& plugin = *loaded.instance;
    const auto& d = loaded.description;
    std::cout << "name: " << plugin.getName() << "\n"
              << "manufacturer: " << d.manufacturerName << "\n"
              << "version: " << d.version << "\n"
              << "category: " << d.category << "\n";

    // Input buses first, then output buses, each numbered from 0.
    for (const bool isInput : { true, false })
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
            std::cout << (isInput ? "input bus " : "output bus ") << i << ": "
                      << describeBus (*plugin.getBus (isInput, i)) << "\n";

    const auto& parameters = plugin.getParameters();
    std::cout << "parameters: " << parameters.size() << "\n";
    // Parameters are listed in the order getParameters gives, each with its own index.
    for (auto* p : parameters)
        std::cout << "parameter " << p->getParameterIndex() << ": " << describeParameter (*p) << "\n";

    return 0;
}
