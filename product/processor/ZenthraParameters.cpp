/*
 * Builds the product's parameter bank: the global analyser settings, a block of ten settings for
 * each of the four plots, two free-text values per plot, and the factory presets parsed from
 * embedded XML. Every choice parameter goes through the local choice helper, which takes its value
 * range from the number of "|"-separated labels, so a label list and its range cannot disagree.
 * createParamManager fills all 49 slots and the eight extra strings first, and only then hands the
 * parsed preset tree, or null, to finishBank.
 */
#include "product/processor/ZenthraParameters.h"

#include "framework/core/TypedParameters.h"
#include "product/processor/EmbeddedResources.h"

namespace hvn::zenthra
{

// The list has 28 entries: "No Weighting" at 0, the sixteen slopes at 1..16 and eleven named
// curves at 17..27. The index is the stored value, so inserting an entry changes what every later
// stored value means.
juce::String weightingChoices()
{
    juce::StringArray choices { "No Weighting" };

    // Value i = 1..16 is a slope of 1 + 0.5 i dB per octave; whole slopes carry no decimals.
    for (int i = 1; i <= 16; ++i)
    {
        // The slope is counted in tenths of a decibel so the label needs only integer arithmetic:
        // i = 3 gives 25, printed "2.5"; i = 4 gives 30, printed "3".
        const int tenths = 10 + 5 * i;
        const auto slope = tenths % 10 == 0 ? juce::String (tenths / 10)
                                            : juce::String (tenths / 10) + "." + juce::String (tenths % 10);
        choices.add ("Slope " + slope + " dB/Oct");
    }

    choices.addArray (juce::StringArray { "X-Curve weighting", "N-Curve weighting", "A-weighting", "B-weighting",
                                          "C-weighting", "D-weighting", "ITU-R 468 weighting", "ISO 226 weighting",
                                          "K-weighting", "Placement", "Velocity" });
    return choices.joinIntoString ("|");
}

} // namespace hvn::zenthra

namespace
{
using namespace hvn::zenthra;

// These are the default flags of choice(), so every choice below carries notAutomatable unless its
// call passes flags, as fftPrecision does.
constexpr int fixedSetting = Parameter::notAutomatable;

DiscreteParameter* choice (const juce::String& id, const juce::String& name, const juce::String& choices, int defaultValue,
                           int flags = fixedSetting)
{
    // The range is 0 .. count - 1, one value per label: "Off|On" gives 0..1, and the weighting
    // list gives 0..27.
    const int count = juce::StringArray::fromTokens (choices, "|", {}).size();
    return new DiscreteParameter (id, name, {}, 0, count - 1, defaultValue, choices, flags);
}

void addPlotParameters (ParamManager& bank, int plot)
{
    // Ids and names end in the plot number: plot 2's visibility has the id "plotVisible_2" and the
    // name "Plot 2 Visible".
    const auto n = juce::String (plot);
    const auto id = [&n] (const char* prefix) { return juce::String (prefix) + n; };
    const auto name = [&n] (const char* suffix) { return "Plot " + n + suffix; };

    // The names keep the product's historical spelling: no blank before "Offset", and a
    // trailing blank after "Active". Hosts and saved automation know them so.
    const int decode = plot < 2 ? 0 : plot + 1;
    // Only plot 0 starts visible.
    bank.setParameter (plotParamIndex (plot, plotParamVisible),
                       new BooleanParameter (id ("plotVisible_"), name (" Visible"), {}, "Off|On", plot == 0 ? 1.0 : 0.0,
                                             fixedSetting));
    bank.setParameter (plotParamIndex (plot, plotParamSource),
                       choice (id ("plotSource_"), name (" Source"), "Input|Sidechain|Plugin|File", 0));
    bank.setParameter (plotParamIndex (plot, plotParamSmoothing),
                       choice (id ("plotSmoothing_"), name (" Smoothing"),
                               "Raw|1 oct|1/3 oct|1/6 oct|1/12 oct|Human", 0));
    // The decode default gives plots 0 and 1 "LR Avg", plot 2 "Sum" (3) and plot 3 "Diff" (4).
    bank.setParameter (plotParamIndex (plot, plotParamDecode),
                       choice (id ("plotDecode_"), name (" Decode"), "LR Avg|Left|Right|Sum|Diff", decode));
    // Plot 1 defaults to RMS detection, and the others to Peak.
    bank.setParameter (plotParamIndex (plot, plotParamDetection),
                       choice (id ("plotDetection_"), name (" Detection"), "Peak|RMS", plot == 1 ? 1 : 0));
    bank.setParameter (plotParamIndex (plot, plotParamTiming),
                       choice (id ("plotTiming_"), name (" Timing"), "Fast|Default|Gentle|Slow|Infinite", 1));
    bank.setParameter (plotParamIndex (plot, plotParamStyle),
                       choice (id ("plotStyle_"), name (" Style"), "Line|Half Fill|Fill|XRay", 2));
    // The default 3 - plot gives plot 0 Olive, plot 1 Yellow, plot 2 Orange and plot 3 Red.
    bank.setParameter (plotParamIndex (plot, plotParamColour),
                       choice (id ("plotColour_"), name (" Colour"),
                               "Red|Orange|Yellow|Olive|Green|Blue|Azure|Violet|Magenta|White|BrightGrey|DarkGrey|Spectrum|"
                               "Warm Spectr.|Cold Spectr.",
                               3 - plot));
    // The offset spans -30..10 dB with a default of 0 and carries plotOffsetFlag instead of
    // fixedSetting; Offset Active below passes 0. These two are the only plot parameters created
    // without notAutomatable.
    bank.setParameter (plotParamIndex (plot, plotParamOffset),
                       new DecibelParameter (id ("plotOffset_"), name ("Offset"), {}, 1, {}, -30.0, 10.0, 0.0, plotOffsetFlag));
    bank.setParameter (plotParamIndex (plot, plotParamOffsetActive),
                       new BooleanParameter (id ("plotOffsetActive_"), name ("Offset Active "), {}, "Off|On", 0.0, 0));

    // These two values per plot start empty and sit outside the 49 indexed parameters.
    bank.addExtraString ("plotSourceInstance_" + n, {});
    bank.addExtraString ("plotSourceFile_" + n, {});
}
} // namespace

std::unique_ptr<ParamManager> createParamManager()
{
    // Sized for 49 parameters; the calls below fill 0..4 and 45..48, and the plot loop fills
    // 5..44.
    auto bank = std::make_unique<ParamManager> (numZenthraParams, numFactoryPresets, numUserPresets);

    bank->setParameter (paramFftPrecision, choice ("fftPrecision", "Analyzer Precision", "Low|Medium|High", 1,
                                                   Parameter::notAutomatable | Parameter::sampleRateDependent));
    bank->setParameter (paramFftWindowType, choice ("fftWindowTypeParam", "FFT Window Type", "None|Hann|BH4|BH7", 1));
    // Default 11 is "Slope 6.5 dB/Oct": i = 11 gives 10 + 55 = 65 tenths.
    bank->setParameter (paramFftWeighting, choice ("fftWeighting", "Analyzer Weighting", weightingChoices(), 11));
    bank->setParameter (paramFftMasking, choice ("fftMasking", "Auditory Masking", "Off|On", 0));
    // Default 3 selects "80 dB".
    bank->setParameter (paramFftRange, choice ("fftRange", "Analyzer Range",
                                               "30 dB|40 dB|60 dB|80 dB|100 dB|120 dB|140 dB|160 dB", 3));
    bank->setParameter (paramFftMax, choice ("fftMax", "Analyzer Max", "10 dB|0 dB|-10 dB|-20 dB|-30 dB", 1));
    bank->setParameter (paramToneGeneratorMode, choice ("toneGeneratorMode", "Tone Generator Mode",
                                                        "Static Sine|Dynamic Sine|Dynamic Noise|Bandpass", 0));
    bank->setParameter (paramFftBandwidth, choice ("fftBandwidth", "Analyzer Bandwidth",
                                                   "Bandwidth: System|Bandwidth: Auditory", 0));
    bank->setParameter (paramFftInvertMasking, choice ("fftInvertMasking", "Invert Masking", "Off|On", 0));

    for (int plot = 0; plot < numPlots; ++plot)
        addPlotParameters (*bank, plot);

    // A bank that does not parse leaves every slot at the construction defaults.
    const auto presets = hvn::embedded::presetsXml();
    std::unique_ptr<juce::XmlElement> factory;
    // The data is parsed only when it exists and is non-empty; otherwise factory stays null.
    if (presets.data != nullptr && presets.size > 0)
        factory = juce::parseXML (juce::String::fromUTF8 (presets.data, presets.size));
    // finishBank runs after every slot is set and only borrows the tree, which factory frees on
    // return.
    bank->finishBank (factory.get());

    return bank;
}
