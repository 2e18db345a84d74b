/*
 * Three Parameter subclasses that differ in how they step, show and process a value.
 * BooleanParameter pins its range to 0..1 with two steps. DecibelParameter turns its rounded dB
 * value into a gain factor on a non-linear scale. DiscreteParameter counts whole steps and maps
 * values to and from a choice list. Each constructor passes its arguments on to Parameter and sets
 * typeName.
 */
#include "framework/core/TypedParameters.h"

#include "framework/core/NumberText.h"

#include <cmath>

BooleanParameter::BooleanParameter (const juce::String& idSpec, const juce::String& nameIn,
                                    const juce::String& unitIn, const juce::String& specialTextArgument,
                                    double defaultIn, int flagsIn)
    : Parameter (idSpec, nameIn, unitIn, 0, specialTextArgument, 0.0, 1.0, defaultIn, flagsIn)
{
    typeName = "TimeParameter";
}

int BooleanParameter::getNumSteps() const { return 2; }

void BooleanParameter::setRange (double, double)
{
    // The requested bounds are ignored; the range stays 0..1 whatever the caller asks.
    Parameter::setRange (0.0, 1.0);
}

juce::String BooleanParameter::valueToText (double x) const
{
    // Below 0.5 shows the off text, and 0.5 and above the on text: 0.49 gives off, 0.5 gives on.
    return x < 0.5 ? minimumText : maximumText;
}

DecibelParameter::DecibelParameter (const juce::String& idSpec, const juce::String& nameIn,
                                    const juce::String& unitIn, int decimalsIn,
                                    const juce::String& specialTextArgument, double minimumIn,
                                    double maximumIn, double defaultIn, int flagsIn)
    : Parameter (idSpec, nameIn, unitIn, decimalsIn, specialTextArgument, minimumIn, maximumIn, defaultIn,
                 flagsIn)
{
    typeName = "DecibelParameter";
}

// exp(dB * ln(10) / 20) equals 10^(dB / 20) on the value after roundValue, so 0 dB gives 1.0, -6
// dB about 0.501 and +20 dB gives 10.0.
double DecibelParameter::getProcessingValue() const
{
    // ln(10) / 20
    return std::exp (roundValue (getValue()) * 0.1151292546497023);
}

bool DecibelParameter::isLinearScale() const { return false; }

DiscreteParameter::DiscreteParameter (const juce::String& idSpec, const juce::String& nameIn,
                                      const juce::String& unitIn, int minimumIn, int maximumIn, int defaultIn,
                                      const juce::String& choices, int flagsIn)
    : Parameter (idSpec, nameIn, unitIn, 0, choices, minimumIn, maximumIn, defaultIn, flagsIn)
{
    typeName = "DiscreteParameter";
    // The choice list is the only source of texts.
    minimumText.clear();
    maximumText.clear();
    centreText.clear();
}

// Both ends count, so minimum 0 and maximum 3 give floor(4.0) = 4 steps.
int DiscreteParameter::getNumSteps() const
{
    // floor() gives a whole number, which the clamped rounding keeps as it is.
    return hvn::roundToIntClamped (std::floor (maximum - minimum + 1.0));
}

void DiscreteParameter::setRange (double minimumIn, double maximumIn)
{
    Parameter::setRange (minimumIn, maximumIn);
}

double DiscreteParameter::getProcessingValue() const { return getValue(); }

juce::String DiscreteParameter::valueToText (double x) const
{
    // Without a choice list the value is shown as a rounded integer.
    if (specialTexts.isEmpty())
        return hvn::formatRoundedInt (x);
    // The offset from minimum picks the entry: minimum 1 and x 3 give entry 2. An offset outside
    // the list gives an empty string.
    const int i = hvn::roundToIntClamped (x - minimum);
    return juce::isPositiveAndBelow (i, specialTexts.size()) ? specialTexts[i] : juce::String();
}

bool DiscreteParameter::textToValue (const juce::String& text, double& out) const
{
    // On failure out still receives the current value, and false is returned.
    double v = getValue();
    bool ok = false;

    // Read as a number first, so a choice such as "1/3 oct" still ends on its index below.
    if (hvn::scanDouble (text, v))
    {
        v = nearestStep (v);
        ok = true;
    }

    // A matching choice, compared without case, overrides the number read above, and the last
    // matching entry wins: with minimum 0 and choices "Off|On", the text "on" gives 1.
    for (int i = 0; i < specialTexts.size(); ++i)
    {
        if (specialTexts[i].equalsIgnoreCase (text))
        {
            v = minimum + i;
            ok = true;
        }
    }

    out = v;
    return ok;
}
