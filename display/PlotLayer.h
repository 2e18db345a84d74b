#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

class PlotLayer;
class PlotLayerListener;

// A colour that one thread writes and another reads: the ARGB word is a single atomic.
class AtomicColour
{
public:
    AtomicColour() = default;
    explicit AtomicColour (juce::Colour c) noexcept : argb (c.getARGB()) {}
    AtomicColour& operator= (juce::Colour c) noexcept { argb.store (c.getARGB()); return *this; }
    operator juce::Colour() const noexcept { return get(); }
    juce::Colour get() const noexcept { return juce::Colour (argb.load()); }

private:
    std::atomic<juce::uint32> argb { 0xff000000 };
};

// Soft edges of a drawing area: fades and insets in pixels.
struct PlotMask
{
    int fadeLeft = 0, fadeRight = 0, fadeTop = 0, fadeBottom = 0;
    int insetLeft = 0, insetRight = 0, insetTop = 0, insetBottom = 0;

    bool operator== (const PlotMask& o) const noexcept
    {
        return fadeLeft == o.fadeLeft && fadeRight == o.fadeRight && fadeTop == o.fadeTop && fadeBottom == o.fadeBottom
            && insetLeft == o.insetLeft && insetRight == o.insetRight && insetTop == o.insetTop && insetBottom == o.insetBottom;
    }
    bool operator!= (const PlotMask& o) const noexcept { return ! operator== (o); }
};

// Ranges, mapping flags and observers of a curve drawn over a log-frequency / linear-dB area.
// The fields the OpenGL render thread reads (shown, dimmed, the mapping values, dcLevel) are
// atomics: the message thread writes them while frames are drawn.
class PlotLayerBase : public juce::Component
{
public:
    PlotLayerBase();
    ~PlotLayerBase() override;

    void resized() override;

    virtual void setRanges (float minValue, float maxValue, float minFrequency, float maxFrequency);
    virtual void update() {}
    virtual void refresh (bool repaintNow);
    virtual void setCentred (bool shouldBeCentred);
    virtual void setDisplayOffset (float dB);
    virtual void setOffset (float dB);
    virtual float getOffset() const;
    virtual void setInverted (bool shouldBeInverted);
    virtual void setDimmed (bool shouldBeDimmed);
    virtual float getVisibleAlpha() const;

    // y in pixels of a value in dB, mapped like a column value. Safe on any thread: it reads only
    // atomics (the height is the one cached at the last resize or generation).
    float valueToY (float value) const noexcept;
    int getMappedHeight() const noexcept { return mappedHeight.load(); }

    std::atomic<float> dcLevel { -1000.0f };
    std::atomic<float> minValue { 0.0f }, maxValue { 1.0f };
    float minFrequency = 1.0f, maxFrequency = 2.0f;
    float logMinFrequency = 0.0f, logMaxFrequency = 1.0f;
    std::atomic<bool> inverted { true };
    std::atomic<float> displayOffset { 0.0f };
    std::atomic<float> offset { 0.0f };
    std::atomic<bool> centred { true };
    std::atomic<bool> dimmed { false };
    std::atomic<bool> shown { false };

protected:
    friend class OpenGLPlot;
    juce::Array<PlotLayerListener*> listeners; // observers, not owned, no duplicates
    std::atomic<int> mappedHeight { 0 };
};

// Receives a layer's changes. The OpenGL plot implements it.
class PlotLayerListener
{
public:
    virtual ~PlotLayerListener() = default;
    virtual void layerChanged (PlotLayer* layer) = 0;
    virtual void highlightedAreaChanged (PlotLayer* layer) = 0;
    virtual void maskChanged (PlotLayer* layer) = 0;
};

// A curve of (frequency, value) points turned into one y position per pixel column, by a monotone
// cubic spline over log frequency whose maximum is taken over +-0.4 column.
class PlotLayer : public PlotLayerBase
{
public:
    using Listener = PlotLayerListener;

    static constexpr float edgeSentinel = -200.0f;
    static constexpr float curvatureThreshold = 0.0001f;
    static constexpr int maxOpenGLColumns = 1024;

    PlotLayer();
    ~PlotLayer() override;

    void paint (juce::Graphics& g) override;
    void update() override { generatePixelValues(); }
    void refresh (bool repaintNow) override;

    void setData (const double* frequencies, const double* values, int count);
    void generatePixelValues();
    juce::String getValueTextAt (float x) const;
    void setMask (int fadeLeft, int fadeRight, int fadeTop, int fadeBottom,
                  int insetLeft, int insetRight, int insetTop, int insetBottom);

    // The mask as last stored; read under the plot's lock when one was given.
    PlotMask getMask() const;

    // The spline's largest value over [x - w, x + w], starting the searches at segment h.
    double splineMaximum (double x, double w, int h) const;

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeAllInstancesOf (l); }
    int getNumListeners() const { return listeners.size(); }

    // The OpenGL plot hands its lock over when it attaches the layer: the render thread repacks
    // pixelValues and reads the mask, so those are written under it.
    void setPlotLock (juce::CriticalSection* l) noexcept { plotLock = l; }

    bool renderedByOpenGL = false;
    bool awaitingData = true;
    std::vector<double> frequencies { 0.0 }, logFrequencies { 0.0 }, values { 0.0 }, slopes { 0.0 };
    int slopeMode = 0;
    bool interpolate = true;
    std::vector<float> pixelValues, previousPixelValues;
    std::atomic<bool> pixelValuesDirty { true }; // read by initialise() on the render thread

    struct Extent
    {
        int topY = 9999999, bottomY = -9999999, leftX = 9999999, rightX = 0;
    };
    Extent drawnExtent; // written and read under the plot's lock

    std::atomic<int> lineStyle { 0 }; // 0 Line, 1 Half Fill, 2 Fill, 3 XRay
    bool lineEnabled = true;
    AtomicColour lineColour { juce::Colours::white };
    std::atomic<float> lineThickness { 2.0f };
    bool fillEnabled = false;
    juce::Colour fillColour { juce::Colours::white };
    PlotMask mask;
    bool maskChangedFlag = false;
    int repaintSegmentCount = 8;
    juce::Array<juce::Rectangle<int>> segmentBounds;
    juce::Path fillPaths[5], strokePaths[5];

private:
    void computeSlopes();
    double evaluateSegment (int k, double x) const;
    void notifyLayerChanged();
    void repaintChangedSegments();
    juce::Colour fadedColour (juce::Colour c, int x) const;
    // A segment's gradient from column first to column last that follows the mask's fades.
    juce::ColourGradient fadedGradient (juce::Colour c, int first, int last) const;

    juce::CriticalSection* plotLock = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlotLayer)
};
