#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ParamController;

// What the plug-in tells an AAX host about itself and its parameters, as plain data: the effect
// with its components (one per accepted pair of stem formats) and the parameter registration.
// A wrapper built on the AAX library copies these values into its descriptors one to one.

// Process-wide switches, false at start-up; every processor construction reads them from the
// "on_load" settings (readAaxSwitches).
extern std::atomic<bool> forceContinuousParameters; // "AAX_stepped_force_old_behavior"
extern std::atomic<bool> useLegacyPluginId;         // "AAX_useLegacyPluginID"

namespace hvn
{
// Processor construction: for "AAX_stepped_force_old_behavior", then "AAX_useLegacyPluginID" in
// section "on_load": a stored value sets its switch (read as a decimal integer, != 0); a missing
// one is written as "0" and leaves its switch as it is.
void readAaxSwitches (ParamController& controller);

constexpr int32_t fourCharCode (const char (&text)[5]) noexcept
{
    return (int32_t) (((uint32_t) (uint8_t) text[0] << 24) | ((uint32_t) (uint8_t) text[1] << 16)
                      | ((uint32_t) (uint8_t) text[2] << 8) | (uint32_t) (uint8_t) text[3]);
}
} // namespace hvn

// The wrapper's stem formats, in the order in which the description tries them.
enum class AaxStemFormat
{
    none,
    mono,
    stereo,
    lcr,
    lcrs,
    quad,
    s5_0,
    s5_1,
    s6_0,
    s6_1,
    s7_0_sdds,
    s7_1_sdds,
    s7_0_dts,
    s7_1_dts,
    s7_0_2,
    s7_1_2,
    ambisonic1,
    ambisonic2,
    ambisonic3,
    unsupported
};

// The list tried for a processor that has buses in that direction (none is tried otherwise).
const std::vector<AaxStemFormat>& aaxStemFormats();
juce::AudioChannelSet channelSetForAaxStemFormat (AaxStemFormat format);
AaxStemFormat aaxStemFormatForChannelSet (const juce::AudioChannelSet& set);

// The values the plug-in settles.
struct AaxIdentity
{
    juce::String effectId { "com.Halvorn.HVNQuillo" };
    juce::String productName { "HVN Quillo" };
    juce::String manufacturerName { "Halvorn" };
    int32_t category = 0;
    uint32_t packageVersion = 0x10007;
    int32_t manufacturerId = hvn::fourCharCode ("Hvnl");
    int32_t productId = hvn::fourCharCode ("Hv74");
};

// One property map with the render procedure registered under it.
struct AaxProcessingProcedure
{
    int32_t manufacturerId = 0;
    int32_t productId = 0;
    bool canBypass = true;
    AaxStemFormat inputStemFormat = AaxStemFormat::none;
    AaxStemFormat outputStemFormat = AaxStemFormat::none;
    int32_t nativePluginId = 0;
    int32_t audioSuitePluginId = 0;
    bool multiMonoSupport = true;
    bool sideChainInput = false;
    bool processorIds = false; // the ids came from the processor's own id operation
};

struct AaxComponentDescription
{
    juce::AudioProcessor::BusesLayout layout;
    std::vector<AaxProcessingProcedure> procedures;
};

struct AaxEffectDescription
{
    juce::String effectId;
    juce::StringArray names;
    int32_t category = 0;
    int numMeters = 0;
    std::vector<AaxComponentDescription> components;
    juce::String manufacturerName;
    juce::StringArray packageNames;
    uint32_t packageVersion = 0;
};

// Orientation bits of a registered parameter.
enum AaxOrientation : int
{
    aaxLeftMinRightMax = 0x1,
    aaxRightMinLeftMax = 0x2,
    aaxBottomMinTopMax = 0x4,
    aaxTopMinBottomMax = 0x8,
    aaxRotaryLeftMinRightMax = 0x10,
    aaxRotaryRightMinLeftMax = 0x20
};

struct AaxParameterDescription
{
    static constexpr int maxSteps = 2048;
    static constexpr int displayDecimals = 3; // number display; the taper is linear

    juce::String id;
    juce::String name;      // asked for 31 characters
    juce::String shortName; // asked for 4 characters
    float defaultValue = 0.0f;
    bool automatable = true;
    int32_t numSteps = 0;
    bool continuous = true; // otherwise the discrete type
    int orientation = 0;
    bool bypass = false;
};

inline const char* const aaxMasterBypassId = "MasterBypassID";

// The wrapper's full layout for a pair of main channel sets: false when the processor refuses it.
bool aaxFullLayoutFromMainLayout (const juce::AudioProcessor& processor, const juce::AudioChannelSet& mainInput,
                                  const juce::AudioChannelSet& mainOutput,
                                  juce::AudioProcessor::BusesLayout& fullLayout);

// The bundle scan: creates one processor, describes it and deletes it.
AaxEffectDescription getAaxEffectDescriptions (const std::function<std::unique_ptr<juce::AudioProcessor>()>& createProcessor,
                                               const AaxIdentity& identity = {});

// Adds one processing procedure to the component. processorIds: the native and AudioSuite ids
// come from the processor's own (virtual) id operation instead of JUCE's default scheme.
void createAaxComponentDescriptor (AaxComponentDescription& component,
                                   const juce::AudioProcessor::BusesLayout& layout,
                                   juce::AudioProcessor& processor, juce::Array<int32_t>& pluginIds,
                                   int numMeters, bool processorIds, const AaxIdentity& identity = {});

// Parameter registration from the processor's host parameters, in host order, then the wrapper's
// own "Master Bypass" when the processor has no bypass parameter. Meters are not registered.
std::vector<AaxParameterDescription> describeAaxParameters (juce::AudioProcessor& processor);

// The same registration from the controller's bank as the host adapters report it (host order,
// whole names, steps of discrete parameters, notAutomatable and inverted flags).
std::vector<AaxParameterDescription> describeAaxParameters (ParamController& controller);

// The effect initialisation: prepares the processor, then registers its parameters.
std::vector<AaxParameterDescription> initialiseAaxEffect (juce::AudioProcessor& processor, double sampleRate,
                                                          int maximumBlockSize);
