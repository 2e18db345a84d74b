#pragma once

#include "framework/core/PresetBank.h"
#include "framework/core/TypedParameters.h"

#include <memory>

// A small plug-in's bank: seven parameters of every kind, two extra strings, eight factory and
// thirty user slots, and a factory bank in the embedded-resource layout ("presets" holding
// "preset" elements with "_Name_" only and a "Halvorn" child carrying the value texts).
namespace presettest
{

enum Index
{
    fftRange,     // dB, 60..180, construction default 80
    fftWeighting, // choices, default "Slope 3 dB/Oct"
    plotVisible,  // Off/On, default On
    plotOffset,   // continuous dB, gets default snap points
    tempo,        // "tempo|oldTempo", 2 decimals, 0..5000, default 120
    internal,     // notStored, default 50
    locked,       // notRecalled, default 0
    numParams
};

constexpr int numFactory = 8;
constexpr int numUser = 30;

inline const char* const factoryBankXml = R"xml(<presets>
  <preset _Name_="Default">
    <Halvorn fftRange="120 dB" fftWeighting="Slope 3 dB/Oct" plotVisible_0="On" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
  <preset _Name_="RMS 1/12">
    <Halvorn fftRange="110 dB" fftWeighting="No weighting" plotVisible_0="On" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
  <preset _Name_="Left Right Peak 1/12">
    <Halvorn fftRange="100 dB" fftWeighting="K-weighting" plotVisible_0="Off" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
  <preset _Name_="Left Right Peak Raw">
    <Halvorn fftRange="90 dB" fftWeighting="no WEIGHTING" plotVisible_0="On" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
  <preset _Name_="Sum Diff Peak 1/12">
    <Halvorn fftRange="130 dB" fftWeighting="Slope 3 dB/Oct" plotVisible_0="On" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
  <preset _Name_="Human (RMS, Masked, K-Weighting)">
    <Halvorn fftRange="140 dB" fftWeighting="K-weighting" plotVisible_0="On" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
  <preset _Name_="Human (Left, Right, Diff)">
    <Halvorn fftRange="150 dB" fftWeighting="Slope 3 dB/Oct" plotVisible_0="On" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
  <preset _Name_="Peak to RMS 1/12">
    <Halvorn fftRange="160 dB" fftWeighting="Slope 3 dB/Oct" plotVisible_0="Off" fftDCIndicator="On" plotSourceFile_0="" plotSourceInstance_0=""/>
  </preset>
</presets>
)xml";

// fftRange of factory preset i, as the bank above writes it.
inline double factoryRange (int i)
{
    static const double ranges[] = { 120, 110, 100, 90, 130, 140, 150, 160 };
    return ranges[i];
}

inline std::unique_ptr<ParamManager> makeBank (bool withFactoryBank = true)
{
    auto bank = std::make_unique<ParamManager> (numParams, numFactory, numUser);
    bank->setParameter (fftRange, new DecibelParameter ("fftRange", "Analyzer Range", "dB", 0, {}, 60.0, 180.0, 80.0, 0));
    bank->setParameter (fftWeighting, new DiscreteParameter ("fftWeighting", "Weighting", {}, 0, 2, 1,
                                                             "No weighting|Slope 3 dB/Oct|K-weighting", 0));
    bank->setParameter (plotVisible, new BooleanParameter ("plotVisible_0", "Plot 0 Visible", {}, "Off|On", 1.0, 0));
    bank->setParameter (plotOffset, new DecibelParameter ("plotOffset_0", "Plot 0 Offset", "dB", 1, {}, -30.0, 10.0, 0.0, 0));
    bank->setParameter (tempo, new Parameter ("tempo|oldTempo", "Tempo", {}, 2, {}, 0.0, 5000.0, 120.0, 0));
    bank->setParameter (internal, new Parameter ("internal", {}, {}, 0, {}, 0.0, 100.0, 50.0, Parameter::notStored));
    bank->setParameter (locked, new DiscreteParameter ("locked", {}, {}, 0, 10, 0, {}, Parameter::notRecalled));
    bank->addExtraString ("plotSourceFile_0", {});
    bank->addExtraString ("plotSourceInstance_0", {});

    const auto factory = juce::parseXML (factoryBankXml);
    bank->finishBank (withFactoryBank ? factory.get() : nullptr);
    return bank;
}

inline double value (const ParamManager& bank, int index)
{
    return bank.getParameter (index).getValue();
}

} // namespace presettest
