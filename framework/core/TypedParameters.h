#pragma once

#include "framework/core/Parameter.h"

// On/off switch over 0..1. specialTexts is "offText|onText". Its type name is "TimeParameter",
// the text the rest of the framework has always seen for it; leave it so.
class BooleanParameter : public Parameter
{
public:
    BooleanParameter (const juce::String& idSpec, const juce::String& name, const juce::String& unit,
                      const juce::String& specialTexts, double defaultValue, int flags);

    int getNumSteps() const override;
    void setRange (double minimum, double maximum) override;
    juce::String valueToText (double x) const override;
};

// Level in dB whose processing value is the gain factor 10^(dB / 20).
class DecibelParameter : public Parameter
{
public:
    DecibelParameter (const juce::String& idSpec, const juce::String& name, const juce::String& unit,
                      int decimals, const juce::String& specialTexts, double minimum, double maximum,
                      double defaultValue, int flags);

    double getProcessingValue() const override;
    bool isLinearScale() const override;
};

// Integer setting, optionally a choice from a "|"-separated list whose entry i names the value
// minimum + i.
class DiscreteParameter : public Parameter
{
public:
    DiscreteParameter (const juce::String& idSpec, const juce::String& name, const juce::String& unit,
                       int minimum, int maximum, int defaultValue, const juce::String& choices, int flags);

    int getNumSteps() const override;
    void setRange (double minimum, double maximum) override;
    double getProcessingValue() const override;
    juce::String valueToText (double x) const override;
    bool textToValue (const juce::String& text, double& out) const override;
};
