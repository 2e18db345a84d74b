#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// The framework's typed value: a plug-in or interface setting with its range, display range,
// defaults and decimals, conversions between value, normalised position 0..1 and text, slider
// snap points, a flag word and a change word.
//
// The order of the virtual operations is part of the contract: subclasses and the product
// rely on it, so new virtuals go at the end only.
class Parameter
{
public:
    // Flag word.
    enum Flag : int
    {
        noRounding = 0x1,
        notAutomatable = 0x4,
        sampleRateDependent = 0x8,
        noUndo = 0x10,
        inverted = 0x20,
        notRecalled = 0x100,
        priority = 0x200,
        notStored = 0x400,
        bypass = 0x1000
    };

    // Change word. Value changes raise the caller's mask, normally every value bit.
    enum ChangeBit : int
    {
        dspChanged = 0x1,
        guiChanged = 0x2,
        hostChanged = 0x4,
        allValueChanges = 0xffff,
        rangeChanged = 0x10000,
        displayRangeChanged = 0x20000,
        defaultChanged = 0x40000
    };

    // idSpec is "id" or "id|alternativeId"; specialTexts is split at "|" (quote '"').
    Parameter (const juce::String& idSpec, const juce::String& name, const juce::String& unit,
               int decimals, const juce::String& specialTexts, double minimum, double maximum,
               double defaultValue, int flags);

    virtual ~Parameter();

    virtual juce::String getTypeName() const;
    virtual juce::String getId() const;
    virtual bool hasAlternativeId() const;
    virtual juce::String getAlternativeId() const;
    virtual juce::String getName() const;
    virtual juce::String getUnit() const;
    virtual int getFlags() const;
    virtual float getNormalisedValue() const;
    virtual void setNormalisedValue (bool force, int mask, float n);
    virtual float getRulerStep (bool overDisplayRange) const;
    virtual double roundValue (double x) const;
    virtual double roundValueTo (int decimals, double x) const;
    virtual int getNumSteps() const;
    virtual void setRangeAndDefault (int decimals, bool keepValue, double minimum, double maximum,
                                     double defaultValue);
    virtual void setDisplayRange (int decimals, double low, double high, double defaultValue);
    virtual void setRange (double minimum, double maximum);
    virtual void setValue (bool force, double v);
    virtual double getProcessingValue() const;
    virtual int getIntValue() const;
    virtual bool getBoolValue() const;
    virtual double getValue() const;
    virtual bool isAtMinimum() const;
    virtual bool isAtMaximum() const;
    virtual bool isValueAtMinimum (double x) const;
    virtual bool isValueAtMaximum (double x) const;
    virtual double getMinimum() const;
    virtual double getMaximum() const;
    virtual double getDefault() const;
    virtual void setDefaultNormalised (float n);
    virtual void setDefault (double d);
    virtual int getMinimumInt() const;
    virtual int getMaximumInt() const;
    virtual int getDefaultInt() const;
    virtual juce::String getValueText() const;
    virtual juce::String getValueTextWithUnit() const;
    virtual bool setValueFromText (const juce::String& text);
    virtual double normalisedToValue (float n) const;
    virtual float valueToNormalised (double v) const;
    virtual juce::String getTextForNormalised (float n) const;
    virtual juce::String getTextWithUnitForNormalised (float n) const;
    virtual juce::String valueToText (double x) const;
    virtual juce::String valueToTextWithUnit (double x) const;
    virtual bool textToValue (const juce::String& text, double& out) const;
    virtual bool textWithUnitToValue (const juce::String& text, double& out) const;
    virtual bool textToNormalised (const juce::String& text, float& out) const;
    virtual bool textWithUnitToNormalised (const juce::String& text, float& out) const;
    virtual bool isChanged (int mask) const;
    virtual bool testAndClearChanged (int mask);
    virtual void setChanged (int mask);
    virtual void setSnapPoints (const juce::String& description);
    virtual juce::String getSnapPointsText() const;
    virtual void makeDefaultSnapPoints();
    virtual bool isLinearScale() const;

    // Plain field reads for the lists, preset bank and widgets.
    double getInitialDefault() const noexcept { return initialDefault; }
    double getCentre() const noexcept { return centre; }
    double getDisplayMinimum() const noexcept { return displayMinimum; }
    double getDisplayMaximum() const noexcept { return displayMaximum; }
    int getDecimals() const noexcept { return decimals; }
    double getRawValue() const noexcept { return value; }
    float getRawNormalisedValue() const noexcept { return normalisedValue; }
    const juce::StringArray& getSpecialTexts() const noexcept { return specialTexts; }
    const juce::String& getMinimumText() const noexcept { return minimumText; }
    const juce::String& getMaximumText() const noexcept { return maximumText; }
    const juce::String& getCentreText() const noexcept { return centreText; }
    const juce::Array<double>& getSnapPoints() const noexcept { return snapPoints; }
    uint32_t getChangeBits() const noexcept { return changeBits.load(); }

    Parameter (const Parameter&) = delete;
    Parameter& operator= (const Parameter&) = delete;

protected:
    // For a stepped parameter (a choice, a switch) the step that valueToText names for v, so
    // that a number read from text ("1.4") is stored as what is shown ("Medium"); v itself for
    // a continuous one.
    double nearestStep (double v) const;

    juce::String typeName;
    juce::String id;
    juce::String alternativeId;
    juce::String name;
    juce::String unit;
    double minimum = 0.0;
    double maximum = 1.0;
    double centre = 0.5;
    double defaultValue = 0.0;
    double initialDefault = 0.0;
    double displayMinimum = 0.0;
    double displayMaximum = 1.0;
    int decimals = 0;
    juce::StringArray specialTexts;
    juce::String minimumText;
    juce::String maximumText;
    juce::String centreText;
    int flags = 0;
    // Set under the controller's lock, read by the audio thread without it.
    std::atomic<float> normalisedValue { 0.0f };
    // Raised and cleared from the host, editor and audio threads without a common lock.
    std::atomic<uint32_t> changeBits { 0 };
    juce::Array<double> snapPoints;
    std::atomic<double> value { 0.0 };
};

// Returned by the parameter lists for every index outside the list. Never destroyed.
Parameter& invalidParameter();
