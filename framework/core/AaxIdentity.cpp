/*
 * Describes the plug-in to the AAX wrapper: converts between AAX stem formats and JUCE channel
 * sets, finds a full bus layout the processor accepts for each pair of main formats, and builds
 * the effect, its components and its parameter list. getAaxEffectDescriptions creates one
 * processor, tries every input and output format pair through aaxFullLayoutFromMainLayout and adds
 * one component per accepted pair. Two process-wide switches, set by readAaxSwitches from the
 * controller's on_load settings, decide whether parameters are reported as continuous and whether
 * an extra procedure with the processor's own plugin ID is added, so they must be read before the
 * descriptions are built.
 */
#include "framework/core/AaxIdentity.h"

#include "framework/core/NumberText.h"
#include "framework/core/ParamController.h"

#include <algorithm>

// Set by readAaxSwitches and read by makeParameter and getAaxEffectDescriptions through atomic
// loads and stores.
std::atomic<bool> forceContinuousParameters { false };
std::atomic<bool> useLegacyPluginId { false };

using juce::AudioChannelSet;
using BusesLayout = juce::AudioProcessor::BusesLayout;

namespace hvn
{
// When getSetting returns true, a value that scanInt reads as a nonzero integer sets the flag, and
// zero or text for which scanInt fails clears it. Otherwise the key is written as "0" and the flag
// keeps its value, false at start.
void readAaxSwitches (ParamController& controller)
{
    struct Switch
    {
        const char* key;
        std::atomic<bool>& flag;
    };
    const Switch switches[] = { { "AAX_stepped_force_old_behavior", forceContinuousParameters },
                                { "AAX_useLegacyPluginID", useLegacyPluginId } };

    for (const auto& s : switches)
    {
        juce::String text;
        if (controller.getSetting ("on_load", s.key, {}, text))
        {
            int n = 0;
            s.flag.store (scanInt (text, n) && n != 0);
        }
        else
        {
            controller.setSetting ("on_load", s.key, "0");
        }
    }
}
} // namespace hvn

//==============================================================================
const std::vector<AaxStemFormat>& aaxStemFormats()
{
    // A function-local static built once; its order is the search order of
    // aaxStemFormatForChannelSet and the order in which getAaxEffectDescriptions tries formats.
    // Neither none nor unsupported is listed.
    static const std::vector<AaxStemFormat> formats {
        AaxStemFormat::mono,      AaxStemFormat::stereo,     AaxStemFormat::lcr,        AaxStemFormat::lcrs,
        AaxStemFormat::quad,      AaxStemFormat::s5_0,       AaxStemFormat::s5_1,       AaxStemFormat::s6_0,
        AaxStemFormat::s6_1,      AaxStemFormat::s7_0_sdds,  AaxStemFormat::s7_1_sdds,  AaxStemFormat::s7_0_dts,
        AaxStemFormat::s7_1_dts,  AaxStemFormat::s7_0_2,     AaxStemFormat::s7_1_2,     AaxStemFormat::ambisonic1,
        AaxStemFormat::ambisonic2, AaxStemFormat::ambisonic3
    };
    return formats;
}

juce::AudioChannelSet channelSetForAaxStemFormat (AaxStemFormat format)
{
    switch (format)
    {
        case AaxStemFormat::none:       return AudioChannelSet::disabled();
        case AaxStemFormat::mono:       return AudioChannelSet::mono();
        case AaxStemFormat::stereo:     return AudioChannelSet::stereo();
        case AaxStemFormat::lcr:        return AudioChannelSet::createLCR();
        case AaxStemFormat::lcrs:       return AudioChannelSet::createLCRS();
        case AaxStemFormat::quad:       return AudioChannelSet::quadraphonic();
        case AaxStemFormat::s5_0:       return AudioChannelSet::create5point0();
        case AaxStemFormat::s5_1:       return AudioChannelSet::create5point1();
        case AaxStemFormat::s6_0:       return AudioChannelSet::create6point0();
        case AaxStemFormat::s6_1:       return AudioChannelSet::create6point1();
        case AaxStemFormat::s7_0_sdds:  return AudioChannelSet::create7point0SDDS();
        case AaxStemFormat::s7_1_sdds:  return AudioChannelSet::create7point1SDDS();
        case AaxStemFormat::s7_0_dts:   return AudioChannelSet::create7point0();
        case AaxStemFormat::s7_1_dts:   return AudioChannelSet::create7point1();
        case AaxStemFormat::s7_0_2:     return AudioChannelSet::create7point0point2();
        case AaxStemFormat::s7_1_2:     return AudioChannelSet::create7point1point2();
        case AaxStemFormat::ambisonic1: return AudioChannelSet::ambisonic (1);
        case AaxStemFormat::ambisonic2: return AudioChannelSet::ambisonic (2);
        case AaxStemFormat::ambisonic3: return AudioChannelSet::ambisonic (3);
        // unsupported, like any value no case matches, yields a disabled set.
        case AaxStemFormat::unsupported: break;
    }
    return AudioChannelSet::disabled();
}

AaxStemFormat aaxStemFormatForChannelSet (const juce::AudioChannelSet& set)
{
    // A disabled set maps to none before the search.
    if (set == AudioChannelSet::disabled())
        return AaxStemFormat::none;

    for (auto format : aaxStemFormats())
        if (set == channelSetForAaxStemFormat (format))
            return format;

    // No listed format gives an equal set.
    return AaxStemFormat::unsupported;
}

//==============================================================================
namespace
{
// The starting layout: each bus's default layout, inputs then outputs; a null bus adds no entry.
BusesLayout allBusesEnabledLayout (const juce::AudioProcessor& p)
{
    BusesLayout layout;
    for (const bool isInput : { true, false })
    {
        auto& buses = isInput ? layout.inputBuses : layout.outputBuses;
        for (int i = 0; i < p.getBusCount (isInput); ++i)
            if (auto* bus = p.getBus (isInput, i))
                buses.add (bus->getDefaultLayout());
    }
    return layout;
}

// With the layout pointer, isLayoutSupported also writes into it the layout the processor would
// pick, so later checks see the probed state. A processor without a bus on that side accepts any
// set.
bool isMainSupported (const juce::AudioProcessor& p, bool isInput, const AudioChannelSet& set, BusesLayout& layout)
{
    if (auto* bus = p.getBus (isInput, 0))
        return bus->isLayoutSupported (set, &layout);
    return true;
}
} // namespace

// The wrapper's mapping: the side-chain (input bus 1) may be mono or disabled, further inputs
// disabled, and auxiliary outputs follow the main output where the processor allows it.
bool aaxFullLayoutFromMainLayout (const juce::AudioProcessor& p, const AudioChannelSet& mainInput,
                                  const AudioChannelSet& mainOutput, BusesLayout& fullLayout)
{
    // Up to three candidates are tried in turn (mains alone, mains with a mono side-chain, mains
    // with auxiliary outputs), and each one the processor accepts overwrites fullLayout, so the
    // last accepted wins; the result says whether any was accepted.
    auto currentLayout = allBusesEnabledLayout (p);
    const int numInputBuses = p.getBusCount (true);
    const int numOutputBuses = p.getBusCount (false);

    if (! isMainSupported (p, true, mainInput, currentLayout) || ! isMainSupported (p, false, mainOutput, currentLayout))
        return false;

    // The probe may have moved the main input to a set other than the one asked for; then the pair
    // is rejected.
    if (numInputBuses > 0 && currentLayout.inputBuses.getReference (0) != mainInput)
        return false;

    // Each probe below may rewrite currentLayout, so this checks again that both mains still equal
    // the requested sets.
    const auto mainsStillMatch = [&]
    {
        return ! ((numInputBuses > 0 && currentLayout.inputBuses.getReference (0) != mainInput)
                  || (numOutputBuses > 0 && currentLayout.outputBuses.getReference (0) != mainOutput));
    };

    bool foundValid = false;
    {
        // Every bus except the two mains is disabled.
        auto onlyMains = currentLayout;
        for (int i = 1; i < numInputBuses; ++i)
            onlyMains.inputBuses.getReference (i) = AudioChannelSet::disabled();
        for (int i = 1; i < numOutputBuses; ++i)
            onlyMains.outputBuses.getReference (i) = AudioChannelSet::disabled();

        if (p.checkBusesLayoutSupported (onlyMains))
        {
            foundValid = true;
            fullLayout = onlyMains;
        }
    }

    if (numInputBuses > 1)
    {
        // When mono is accepted, the disabled probe is skipped by short-circuit, so currentLayout
        // keeps the mono result for bus 1.
        if (auto* bus = p.getBus (true, 1))
            if (! bus->isLayoutSupported (AudioChannelSet::mono(), &currentLayout)
                && ! bus->isLayoutSupported (AudioChannelSet::disabled(), &currentLayout))
                return foundValid;

        for (int i = 2; i < numInputBuses; ++i)
            if (auto* bus = p.getBus (true, i))
                if (! bus->isLayoutSupported (AudioChannelSet::disabled(), &currentLayout))
                    return foundValid;

        // The probes above may have changed the mains, so they are probed and compared again.
        if (! isMainSupported (p, true, mainInput, currentLayout) || ! isMainSupported (p, false, mainOutput, currentLayout))
            return foundValid;

        if (! mainsStillMatch())
            return foundValid;

        const auto& sidechain = currentLayout.inputBuses.getReference (1);
        if (sidechain != AudioChannelSet::mono() && sidechain != AudioChannelSet::disabled())
            return foundValid;

        // Every input beyond the side-chain must have settled on disabled.
        for (int i = 2; i < numInputBuses; ++i)
            if (! currentLayout.inputBuses.getReference (i).isDisabled())
                return foundValid;
    }

    // Only a side-chain left mono by the probes gives the second candidate; a disabled one skips
    // it.
    const bool hasSidechain = numInputBuses > 1 && currentLayout.inputBuses.getReference (1) == AudioChannelSet::mono();
    if (hasSidechain)
    {
        auto mainsAndSidechain = currentLayout;
        for (int i = 1; i < numOutputBuses; ++i)
            mainsAndSidechain.outputBuses.getReference (i) = AudioChannelSet::disabled();

        if (p.checkBusesLayoutSupported (mainsAndSidechain))
        {
            foundValid = true;
            fullLayout = mainsAndSidechain;
        }
    }

    if (numOutputBuses > 1)
    {
        auto copy = currentLayout;
        // Auxiliary buses up to index 15 copy the main output and higher ones are disabled; e.g.
        // with 20 output buses, 1 to 15 copy and 16 to 19 are disabled.
        const int maxAuxBuses = std::min (16, numOutputBuses);
        for (int i = 1; i < maxAuxBuses; ++i)
            copy.outputBuses.getReference (i) = mainOutput;
        for (int i = maxAuxBuses; i < numOutputBuses; ++i)
            copy.outputBuses.getReference (i) = AudioChannelSet::disabled();

        if (p.checkBusesLayoutSupported (copy))
        {
            fullLayout = copy;
            foundValid = true;
        }
        else
        {
            // Otherwise currentLayout, as the probes left it, is taken without a further
            // checkBusesLayoutSupported call, provided the auxiliaries below the limit are
            // enabled, those above accept and hold disabled, and the mains and side-chain still
            // match.
            for (int i = 1; i < maxAuxBuses; ++i)
                if (currentLayout.outputBuses.getReference (i).isDisabled())
                    return foundValid;

            for (int i = maxAuxBuses; i < numOutputBuses; ++i)
                if (auto* bus = p.getBus (false, i))
                    if (! bus->isLayoutSupported (AudioChannelSet::disabled(), &currentLayout))
                        return foundValid;

            if (! isMainSupported (p, true, mainInput, currentLayout) || ! isMainSupported (p, false, mainOutput, currentLayout))
                return foundValid;

            if (! mainsStillMatch())
                return foundValid;

            if (numInputBuses > 1)
            {
                const auto& sidechain = currentLayout.inputBuses.getReference (1);
                if (sidechain != AudioChannelSet::mono() && sidechain != AudioChannelSet::disabled())
                    return foundValid;
            }

            for (int i = maxAuxBuses; i < numOutputBuses; ++i)
                if (! currentLayout.outputBuses.getReference (i).isDisabled())
                    return foundValid;

            fullLayout = currentLayout;
            foundValid = true;
        }
    }

    return foundValid;
}

//==============================================================================
namespace
{
bool isMeter (const juce::AudioProcessorParameter& p)
{
    // The category's upper 16 bits are compared with 2; matching parameters are counted as meters
    // and left out of the parameter list.
    return ((p.getCategory() & 0xffff0000) >> 16) == 2;
}

int countMeters (juce::AudioProcessor& processor)
{
    int meters = 0;
    for (auto* p : processor.getParameters())
        if (p != nullptr && isMeter (*p))
            ++meters;
    return meters;
}

AaxParameterDescription makeParameter (const juce::String& id, const juce::String& name, const juce::String& shortName,
                                       float defaultValue, bool automatable, int numSteps, bool discrete,
                                       bool inverted, bool isBypass)
{
    AaxParameterDescription d;
    d.id = id;
    d.name = name;
    d.shortName = shortName;
    d.defaultValue = defaultValue;
    d.automatable = automatable;
    // The step count is capped at maxSteps, and a parameter is continuous when the switch forces
    // it or when it is not discrete, so a set switch makes every parameter continuous. Orientation
    // is one of two fixed flag sets covering linear and rotary controls.
    d.numSteps = std::min (numSteps, AaxParameterDescription::maxSteps);
    d.continuous = forceContinuousParameters.load() || ! discrete;
    d.orientation = inverted ? (aaxRightMinLeftMax | aaxTopMinBottomMax | aaxRotaryRightMinLeftMax)
                             : (aaxLeftMinRightMax | aaxBottomMinTopMax | aaxRotaryLeftMinRightMax);
    d.bypass = isBypass;
    return d;
}

AaxParameterDescription describeJuceParameter (const juce::AudioProcessorParameter& p, const juce::String& id, bool isBypass)
{
    // The name is limited to 31 characters and the short name to 4, through the maximum-length
    // argument of getName.
    return makeParameter (id, p.getName (31), p.getName (4), p.getDefaultValue(), p.isAutomatable(), p.getNumSteps(),
                          p.isDiscrete(), p.isOrientationInverted(), isBypass);
}

// The wrapper's own bypass: a juce::AudioParameterBool "Master Bypass", off by default.
AaxParameterDescription masterBypass()
{
    // A temporary parameter, built only to be described.
    const juce::AudioParameterBool bypass (juce::ParameterID { aaxMasterBypassId, 1 }, "Master Bypass", false);
    return describeJuceParameter (bypass, aaxMasterBypassId, true);
}
} // namespace

void createAaxComponentDescriptor (AaxComponentDescription& component, const BusesLayout& layout,
                                   juce::AudioProcessor& processor, juce::Array<int32_t>& pluginIds,
                                   int /*numMeters*/, bool processorIds, const AaxIdentity& identity)
{
    // Each call appends one procedure to component.procedures and overwrites component.layout with
    // the same layout.
    const auto mainIn = layout.getMainInputChannelSet();
    const auto mainOut = layout.getMainOutputChannelSet();

    AaxProcessingProcedure procedure;
    procedure.manufacturerId = identity.manufacturerId;
    procedure.productId = identity.productId;
    procedure.canBypass = true;
    procedure.inputStemFormat = aaxStemFormatForChannelSet (mainIn);
    procedure.outputStemFormat = aaxStemFormatForChannelSet (mainOut);
    procedure.processorIds = processorIds;

    // With processorIds the virtual call gives the processor's own override; otherwise the
    // qualified call uses JUCE's base implementation.
    if (processorIds)
    {
        procedure.nativePluginId = processor.getAAXPluginIDForMainBusConfig (mainIn, mainOut, false);
        procedure.audioSuitePluginId = processor.getAAXPluginIDForMainBusConfig (mainIn, mainOut, true);
    }
    else
    {
        procedure.nativePluginId = processor.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (mainIn, mainOut, false);
        procedure.audioSuitePluginId = processor.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (mainIn, mainOut, true);
    }

    // Only the native ID is collected in pluginIds.
    pluginIds.add (procedure.nativePluginId);
    procedure.multiMonoSupport = true;
    // A side-chain is reported only when input bus 1 is mono in this layout.
    procedure.sideChainInput = layout.getChannelSet (true, 1) == AudioChannelSet::mono();

    component.layout = layout;
    component.procedures.push_back (procedure);
}

AaxEffectDescription getAaxEffectDescriptions (const std::function<std::unique_ptr<juce::AudioProcessor>()>& createProcessor,
                                               const AaxIdentity& identity)
{
    AaxEffectDescription effect;
    // When creation fails, the effect comes back without names, components or identity fields.
    auto plugin = createProcessor();
    if (plugin == nullptr)
        return effect;

    auto names = plugin->getAlternateDisplayNames();
    // The product name goes first, and removeDuplicates (false) compares case-sensitively, so only
    // exact repeats are removed.
    names.insert (0, identity.productName);
    names.removeDuplicates (false);
    effect.names = names;
    effect.category = identity.category;
    effect.numMeters = countMeters (*plugin);

    const auto& formats = aaxStemFormats();
    // A side without buses is tried only with none, so the loops still run once for it.
    const std::vector<AaxStemFormat> noneOnly { AaxStemFormat::none };
    const auto& inputFormats = plugin->getBusCount (true) > 0 ? formats : noneOnly;
    const auto& outputFormats = plugin->getBusCount (false) > 0 ? formats : noneOnly;

    juce::Array<int32_t> pluginIds;
    for (auto inFormat : inputFormats)
    {
        for (auto outFormat : outputFormats)
        {
            BusesLayout fullLayout;
            if (! aaxFullLayoutFromMainLayout (*plugin, channelSetForAaxStemFormat (inFormat),
                                               channelSetForAaxStemFormat (outFormat), fullLayout))
                continue;

            AaxComponentDescription component;
            const auto mainIn = fullLayout.getMainInputChannelSet();
            const auto mainOut = fullLayout.getMainOutputChannelSet();
            // True when the processor overrides the ID for this main configuration with a
            // different value.
            const bool ownIdsDiffer = plugin->getAAXPluginIDForMainBusConfig (mainIn, mainOut, false)
                                      != plugin->juce::AudioProcessor::getAAXPluginIDForMainBusConfig (mainIn, mainOut, false);

            // With the legacy switch set and a differing ID, the component gets two procedures:
            // the override's ID first, then the base ID.
            if (ownIdsDiffer && useLegacyPluginId.load())
                createAaxComponentDescriptor (component, fullLayout, *plugin, pluginIds, effect.numMeters, true, identity);

            createAaxComponentDescriptor (component, fullLayout, *plugin, pluginIds, effect.numMeters, false, identity);
            effect.components.push_back (std::move (component));
        }
    }

    effect.effectId = identity.effectId;
    effect.manufacturerName = identity.manufacturerName;
    effect.packageNames.add (identity.productName);
    effect.packageNames.add (identity.productName);
    effect.packageVersion = identity.packageVersion;
    return effect;
}

// IDs are positions in getParameters, counted before skipping, so meters and null entries leave
// gaps: gain, meter, mix give "0" and "2". The bypass parameter gets aaxMasterBypassId; if it is
// not among the parameters it is appended, and without one the wrapper's Master Bypass is
// appended.
std::vector<AaxParameterDescription> describeAaxParameters (juce::AudioProcessor& processor)
{
    std::vector<AaxParameterDescription> registered;
    auto* bypass = processor.getBypassParameter();
    bool bypassRegistered = false;
    int index = 0;

    for (auto* p : processor.getParameters())
    {
        const bool isBypass = p == bypass;
        const auto id = isBypass ? juce::String (aaxMasterBypassId) : juce::String (index);
        ++index;

        if (p == nullptr || isMeter (*p))
            continue;

        registered.push_back (describeJuceParameter (*p, id, isBypass));
        bypassRegistered = bypassRegistered || isBypass;
    }

    if (! bypassRegistered)
    {
        if (bypass != nullptr)
            registered.push_back (describeJuceParameter (*bypass, aaxMasterBypassId, true));
        else
            registered.push_back (masterBypass());
    }

    return registered;
}

std::vector<AaxParameterDescription> describeAaxParameters (ParamController& controller)
{
    std::vector<AaxParameterDescription> registered;
    const int count = controller.getNumParameters();
    bool bypassRegistered = false;

    for (int h = 0; h < count; ++h)
    {
        // With host order active and h in range, host position h is mapped to the controller's own
        // index, while the ID stays h.
        const int own = controller.hostOrderActive && h < (int) controller.hostToOwn.size() ? controller.hostToOwn[(size_t) h] : h;
        const auto& p = controller.paramManager->getParameter (own);
        const int flags = p.getFlags();
        const int steps = p.getNumSteps();
        // Zero steps means continuous, reported with JUCE's default step count.
        const bool discrete = steps != 0;
        // Only the first parameter with the bypass flag becomes the master bypass; later flagged
        // ones keep their host index.
        const bool isBypass = (flags & Parameter::bypass) != 0 && ! bypassRegistered;

        // The default is converted to its normalised value, and the name serves as both the long
        // and the short name.
        registered.push_back (makeParameter (isBypass ? juce::String (aaxMasterBypassId) : juce::String (h), p.getName(),
                                             p.getName(), p.valueToNormalised (p.getDefault()),
                                             (flags & Parameter::notAutomatable) == 0,
                                             discrete ? steps : juce::AudioProcessor::getDefaultNumParameterSteps(),
                                             discrete, (flags & Parameter::inverted) != 0, isBypass));
        bypassRegistered = bypassRegistered || isBypass;
    }

    // With no flagged parameter, the wrapper's bypass is appended last.
    if (! bypassRegistered)
        registered.push_back (masterBypass());

    return registered;
}

std::vector<AaxParameterDescription> initialiseAaxEffect (juce::AudioProcessor& processor, double sampleRate,
                                                          int maximumBlockSize)
{
    // Rate and block size are set first so that prepareToPlay sees them; the parameter list is
    // built after preparation.
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
    return describeAaxParameters (processor);
}
