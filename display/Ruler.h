#pragma once

#include "display/ScalableComponent.h"

#include <vector>

// The one text routine of both rulers: SemiBold at the given height, in the float rectangle,
// with an ellipsis when the text does not fit.
void drawRulerText (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h,
                    float fontHeight, juce::Justification justification, juce::Colour colour);

// An axis ruler drawn over the plot: labels in grey and, while the cursor is inspected, a badge
// with the cursor's value. Both rulers get the whole range; each uses its own axis.
class Ruler : public ScalableComponent
{
public:
    Ruler();
    ~Ruler() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    // The marker's value as text (the badge's without the unit, the read-out's with it).
    virtual juce::String getMarkerText (bool withUnit) const;

    // Stores the range and repaints when it differs from the stored one; returns whether it did.
    bool setRange (float newMinDb, float newMaxDb, float newMinFrequency, float newMaxFrequency);
    bool hasRange (float dbLow, float dbHigh, float frequencyLow, float frequencyHigh) const noexcept;

    // The badge colour: the plot blue, half as saturated, at 0.3 of its brightness.
    static juce::Colour badgeColour();

    float minFrequency = 20.0f;
    float maxFrequency = 40000.0f;
    float minDb = -180.0f;
    float maxDb = 10.0f;
    float nyquistFrequency = 0.0f;
    float markerValue = 2.0f;
    bool markerShown = false;

protected:
    // A range the axes can be drawn on: both bounds finite and distinct, frequencies positive.
    bool frequencyRangeIsDrawable() const noexcept;
    bool levelRangeIsDrawable() const noexcept;
};

// The frequency ruler along the bottom edge of the plot.
class HorizontalRuler : public Ruler
{
public:
    HorizontalRuler() = default;
    ~HorizontalRuler() override;

    void paint (juce::Graphics&) override;
    juce::String getMarkerText (bool withUnit) const override;

    struct Label
    {
        float frequency;
        float x;              // left-pixel position after the zoom
        juce::String text;
    };

    // The labels drawn for the ruler's width, scale, zoom and the given mouse column.
    std::vector<Label> getLabels (int mouseX) const;

    // The badge's centre column before the zoom, kept clear of the left edge.
    float getMarkerX() const;

    // The badge text colour: white, dimmed above half the sample rate.
    juce::Colour getMarkerTextColour() const;

    float zoomAmount = 1.0f;

protected:
    // The mouse column in ruler coordinates; the labels follow the plot's zoom around it.
    virtual int getMouseColumn() const;
};

// The level ruler along the left edge of the plot.
class VerticalRuler : public Ruler
{
public:
    VerticalRuler() = default;
    ~VerticalRuler() override;

    void paint (juce::Graphics&) override;
    juce::String getMarkerText (bool withUnit) const override;

    struct Label
    {
        float level;
        float y;
        juce::String text;
    };

    // The labels drawn for the ruler's height and level range.
    std::vector<Label> getLabels() const;

    // The marker's row for the ruler's height.
    float getMarkerY() const;
};
