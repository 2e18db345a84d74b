/*
 * PlotLayerBase keeps the dB and frequency ranges and maps a dB value to a pixel y. PlotLayer
 * accepts point lists in setData, computes spline slopes over log frequency, and
 * generatePixelValues samples one y per pixel column, at most 1024 columns when an OpenGL plot
 * draws it. After each generation, listeners are told of the change: synchronously when drawn by
 * OpenGL, and through the message thread otherwise, where only the column segments that moved are
 * repainted. setRanges, refresh, setData and setMask all end in update(), which regenerates the
 * columns. pixelValues and mask are written under the plot's lock once setPlotLock has given one.
 */
#include "display/PlotLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

//==============================================================================
PlotLayerBase::PlotLayerBase()
{
    // The defaults are -12 to 12 dB and 9 Hz to 44 kHz. setRanges calls update, but inside a base
    // constructor that runs PlotLayerBase::update, which does nothing.
    setRanges (-12.0f, 12.0f, 9.0f, 44000.0f);
}

PlotLayerBase::~PlotLayerBase() = default;

void PlotLayerBase::resized()
{
    // The height is cached in an atomic so valueToY can run on the render thread without touching
    // the Component.
    mappedHeight.store (getHeight());
}

void PlotLayerBase::setRanges (float newMinValue, float newMaxValue, float newMinFrequency, float newMaxFrequency)
{
    minValue = newMinValue;
    maxValue = newMaxValue;
    minFrequency = newMinFrequency;
    maxFrequency = newMaxFrequency;
    // Logs are cached because columns are spaced linearly in log frequency. A frequency of zero
    // gives -inf here, and a negative one gives NaN.
    logMinFrequency = std::log (newMinFrequency);
    logMaxFrequency = std::log (newMaxFrequency);
    update();
}

// The base layer has nothing to regenerate, so refresh only runs update and, if asked, repaints.
void PlotLayerBase::refresh (bool repaintNow)
{
    update();
    if (repaintNow)
        repaint();
}

void PlotLayerBase::setCentred (bool b) { centred = b; }
void PlotLayerBase::setDisplayOffset (float dB) { displayOffset = dB; }
void PlotLayerBase::setOffset (float dB) { offset = dB; }
float PlotLayerBase::getOffset() const { return offset; }
void PlotLayerBase::setInverted (bool b) { inverted = b; }
void PlotLayerBase::setDimmed (bool b) { dimmed = b; }

float PlotLayerBase::getVisibleAlpha() const
{
    if (! shown)
        return 0.0f;
    // A hidden layer gets alpha 0 whatever dimmed is. A shown, dimmed layer gets 40 %.
    return dimmed ? 0.4f : 1.0f;
}

// Example: height 200 and range -12 to 12 give 200 / 24 ≈ 8.33 px per dB. A value of 6 dB with no
// offset gives 50. Centring gives 100 - 50 = 50, and inversion then gives -50. Centring is applied
// before negation.
float PlotLayerBase::valueToY (float value) const noexcept
{
    const float height = (float) mappedHeight.load();
    const float scale = height / (maxValue.load() - minValue.load());
    float y = (value + displayOffset.load()) * scale;
    if (centred)
        y = height * 0.5f - y;
    if (inverted)
        y = -y;
    return y;
}

//==============================================================================
PlotLayer::PlotLayer()
{
    // The layer starts hidden. setData shows it only in software mode and only when it has a
    // parent.
    setBufferedToImage (true);
    setVisible (false);
    // The 32 matches the cap on repaint segments in repaintChangedSegments.
    segmentBounds.ensureStorageAllocated (32);
    // The loop walks both arrays of five paths, one fill path and one stroke path per paint
    // segment.
    for (auto* paths : { fillPaths, strokePaths })
        for (int i = 0; i < 5; ++i)
            paths[i].preallocateSpace (9852);
}

PlotLayer::~PlotLayer() = default;

PlotMask PlotLayer::getMask() const
{
    if (plotLock != nullptr)
    {
        const juce::ScopedLock sl (*plotLock);
        return mask;
    }
    return mask;
}

void PlotLayer::refresh (bool repaintNow)
{
    // Every previous column is reset to the component's height before regenerating. Columns that
    // differ from that baseline by more than 0.05 px count as moved, so in software mode the
    // segments holding them repaint.
    int columns = std::max (0, getWidth());
    if (renderedByOpenGL)
        columns = std::min (columns, maxOpenGLColumns);
    previousPixelValues.assign ((size_t) columns, (float) getHeight());
    update();
    if (repaintNow)
        repaint();
}

//==============================================================================
void PlotLayer::setData (const double* newFrequencies, const double* newValues, int count)
{
    // A negative count is treated as an empty list.
    count = std::max (0, count);
    const auto n = (size_t) count;

    // Frequencies are compared exactly. Only a new length or a changed frequency rebuilds the log
    // table and resizes values and slopes. New slope entries from a resize start at 0.
    bool frequenciesChanged = n != frequencies.size();
    for (size_t i = 0; ! frequenciesChanged && i < n; ++i)
        frequenciesChanged = frequencies[i] != newFrequencies[i];

    if (frequenciesChanged)
    {
        logFrequencies.resize (n);
        values.resize (n);
        slopes.resize (n);
        for (size_t i = 0; i < n; ++i)
            logFrequencies[i] = std::log (newFrequencies[i]);
        frequencies.assign (newFrequencies, newFrequencies + n);
    }

    // Written as "not below" so that NaN fails too.
    for (size_t i = 0; i < n; ++i)
    {
        // One bad point rejects the whole list: a value of 200000 or more in magnitude, or a
        // frequency of 1e7 or more. The previous values and slopes stay in place.
        if (! (std::abs (newValues[i]) < 200000.0) || ! (std::abs (newFrequencies[i]) < 10000000.0))
        {
            // The point vectors now have the new length but hold no matching values or slopes:
            // nothing may be generated from them until a list is accepted again.
            if (frequenciesChanged)
                awaitingData = true;
            return;
        }
    }

    // Values are compared byte for byte, so 0.0 and -0.0 count as a change. While awaitingData is
    // set, any accepted list counts as new.
    const bool unchanged = ! awaitingData && n == values.size()
                        && (n == 0 || std::memcmp (values.data(), newValues, n * sizeof (double)) == 0);
    if (! unchanged)
    {
        values.assign (newValues, newValues + n);
        computeSlopes();
        awaitingData = false;
        // A layer drawn by OpenGL stays a hidden component, because paint returns early in that
        // mode.
        if (getParentComponent() != nullptr && ! renderedByOpenGL)
            setVisible (true);
    }

    // update runs even when the data is unchanged, so the columns are always regenerated.
    update();
}

// Slopes are in dB per unit of natural-log frequency. slopeMode chooses the method; with fewer
// than two points, every slope is 0.
void PlotLayer::computeSlopes()
{
    const int n = (int) values.size();
    if (n < 2)
    {
        std::fill (slopes.begin(), slopes.end(), 0.0);
        return;
    }

    const auto& x = logFrequencies;
    const auto& y = values;
    auto secant = [&] (int k) { return (y[(size_t) k + 1] - y[(size_t) k]) / (x[(size_t) k + 1] - x[(size_t) k]); };
    auto& s = slopes;
    const auto last = (size_t) n - 1;

    switch (slopeMode)
    {
        // Modes 0 and 1 use a central difference across the two neighbouring points. Both ends use
        // their segment's secant.
        case 0:
        case 1:
            s[0] = secant (0);
            for (int k = 1; k < n - 1; ++k)
                s[(size_t) k] = (y[(size_t) k + 1] - y[(size_t) k - 1]) / (x[(size_t) k + 1] - x[(size_t) k - 1]);
            s[last] = secant (n - 2);
            break;

        // Mode 2 averages the two adjacent secants, which weights both sides equally however
        // unevenly the points are spaced.
        case 2:
            s[0] = secant (0);
            for (int k = 1; k < n - 1; ++k)
                s[(size_t) k] = (secant (k - 1) + secant (k)) * 0.5;
            s[last] = secant (n - 2);
            break;

        // Mode 3 uses the derivative at x[k] of the parabola through points k-1, k and k+1, with
        // h1 < 0 and h2 > 0 measured from x[k].
        case 3:
            for (int k = 1; k < n - 1; ++k)
            {
                const double h1 = x[(size_t) k - 1] - x[(size_t) k];
                const double h2 = x[(size_t) k + 1] - x[(size_t) k];
                s[(size_t) k] = (h1 * h1 * (y[(size_t) k + 1] - y[(size_t) k]) - h2 * h2 * (y[(size_t) k - 1] - y[(size_t) k]))
                              / ((h1 - h2) * h1 * h2);
            }
            // First slope: the end secant, like the other modes.
            s[0] = secant (0);
            s[last] = secant (n - 2);
            break;

        // Mode 4 is a monotone limiter. Where the two adjacent secants differ in sign (a local
        // peak or dip), the slope is 0, so the cubic cannot overshoot there.
        case 4:
            s[0] = secant (0);
            for (int k = 1; k < n - 1; ++k)
            {
                const double a = secant (k - 1), b = secant (k);
                s[(size_t) k] = a * b < 0.0 ? 0.0 : (a + b) * 0.5;
            }
            s[last] = secant (n - 2);
            // The second pass limits each segment. A flat secant zeroes both end slopes. Example:
            // slopes of 3σ at each end give r = 18 > 9, so t = 3/√18 ≈ 0.707 scales both to about
            // 2.12σ.
            for (int k = 0; k < n - 1; ++k)
            {
                const double sigma = secant (k);
                if (sigma == 0.0)
                {
                    s[(size_t) k] = s[(size_t) k + 1] = 0.0;
                    continue;
                }
                const double a = s[(size_t) k] / sigma, b = s[(size_t) k + 1] / sigma;
                const double r = a * a + b * b;
                if (r > 9.0)
                {
                    const double t = 3.0 / std::sqrt (r);
                    s[(size_t) k] = t * a * sigma;
                    s[(size_t) k + 1] = t * b * sigma;
                }
            }
            break;

        // Mode 5 sets every slope to 0, so the curve passes each point flat and no segment leaves
        // its end values' range.
        case 5:
            std::fill (s.begin(), s.end(), 0.0);
            break;

        // Mode 7 uses a central difference unless one side's step is more than ten times the
        // other's; then only the smaller step is used. Example: dl = 12 and dr = 1 give a = 1.
        case 7:
            s[0] = secant (0);
            for (int k = 1; k < n - 1; ++k)
            {
                const double dl = y[(size_t) k] - y[(size_t) k - 1];
                const double dr = y[(size_t) k + 1] - y[(size_t) k];
                double a = y[(size_t) k + 1] - y[(size_t) k - 1];
                if (std::abs (dl) > 10.0 * std::abs (dr))
                    a = dr;
                else if (std::abs (dr) > 10.0 * std::abs (dl))
                    a = dl;
                s[(size_t) k] = a / (x[(size_t) k + 1] - x[(size_t) k - 1]);
            }
            s[last] = secant (n - 2);
            break;

        default:
            break; // the slopes keep their values
    }
}

// This is a cubic Hermite segment in power form, with t measured from point k. At t = 0 it gives
// values[k] with slope s0, and at t = h it gives values[k+1] with slope s1. k must lie in 0 … n-2.
// An X outside the segment extrapolates the same cubic.
double PlotLayer::evaluateSegment (int k, double X) const
{
    const auto i = (size_t) k;
    const double t = X - logFrequencies[i];
    const double h = logFrequencies[i + 1] - logFrequencies[i];
    const double delta = values[i + 1] - values[i];
    const double s0 = slopes[i], s1 = slopes[i + 1];
    return values[i] + s0 * t
         + (3.0 * delta / h - 2.0 * s0 - s1) * t * t / h
         + (s0 + s1 - 2.0 * delta / h) * t * t * t / (h * h);
}

// The result is the larger of the spline at the window's two ends and every knot value inside the
// window. Example: knots at 0, 1, 2, 3, with lo = 0.9, hi = 2.1 and h = 1. This gives segLo = 0
// and segHi = 2, so the result covers evaluations at 0.9 and 2.1 plus values[1] and values[2].
double PlotLayer::splineMaximum (double x, double w, int h) const
{
    const int n = (int) values.size();
    if (n < 2)
        return 0.0;

    const auto& xs = logFrequencies;
    const double lo = (double) (float) (x - w);
    const double hi = (double) (float) (x + w);
    h = juce::jlimit (0, n - 1, h);

    int segLo = 0;
    // The lo search runs downward from h and keeps 0 if no segment holds lo. The hi search runs
    // upward from h and keeps n - 1 when hi is at or past the last point. That end is then
    // evaluated on the last segment by the n - 2 cap below.
    for (int k = std::min (h, n - 2); k >= 0; --k)
        if (xs[(size_t) k] <= lo && lo < xs[(size_t) k + 1])
        {
            segLo = k;
            break;
        }

    int segHi = n - 1;
    for (int k = h; k < n - 1; ++k)
        if (xs[(size_t) k] <= hi && hi < xs[(size_t) k + 1])
        {
            segHi = k;
            break;
        }
    // A window wholly left of the first point stays on the first segment; "none found" would
    // otherwise take every point's value and draw the curve's peak at the left edge.
    if (hi < xs[0])
        segHi = 0;

    double result = std::max (evaluateSegment (std::min (segLo, n - 2), lo),
                              evaluateSegment (std::min (segHi, n - 2), hi));
    for (int k = segLo + 1; k <= segHi; ++k)
        result = std::max (result, values[(size_t) k]);
    return result;
}

// While awaitingData is set, the previous columns stay as they are. The segment index only moves
// forward because column positions increase, so a sweep costs columns plus points.
void PlotLayer::generatePixelValues()
{
    if (awaitingData)
        return;

    int columns = std::max (0, getWidth());
    if (renderedByOpenGL)
        columns = std::min (columns, maxOpenGLColumns);
    mappedHeight.store (getHeight());

    std::vector<float> fresh ((size_t) columns);
    const int n = (int) values.size();
    // p is columns per log unit, and w is 0.4 column in log units. Example: 1024 columns over 9 Hz
    // … 44 kHz span ln(44000/9) ≈ 8.49, so p ≈ 120.6 and w ≈ 0.0033.
    const float p = (float) columns / (logMaxFrequency - logMinFrequency);
    const float w = 0.4f / p;
    const float floor = minValue;

    int segment = 0;
    for (int i = 0; i < columns; ++i)
    {
        const float X = (float) i / p + logMinFrequency;
        double v = floor;

        if (n >= 2)
        {
            if (interpolate)
            {
                while (segment < n - 1 && logFrequencies[(size_t) segment + 1] <= X)
                    ++segment;
                // Columns at or past the last point keep the floor, minValue. So does every column
                // when there are fewer than two points.
                if (X < logFrequencies[(size_t) n - 1])
                    v = splineMaximum (X, w, std::min (segment, n - 2));
            }
            else
            {
                // Without interpolation, each column takes the nearest point. A tie goes to the
                // later point.
                while (segment < n - 1 && std::abs (logFrequencies[(size_t) segment + 1] - X) <= std::abs (logFrequencies[(size_t) segment] - X))
                    ++segment;
                v = values[(size_t) segment];
            }
        }

        fresh[(size_t) i] = valueToY ((float) v);
    }

    // initialise() repacks on the render thread: swap the columns in under the plot's lock.
    if (plotLock != nullptr)
    {
        const juce::ScopedLock sl (*plotLock);
        pixelValues.swap (fresh);
    }
    else
    {
        pixelValues.swap (fresh);
    }
    // The previous columns are sized to match before notification, because repaintChangedSegments
    // indexes both arrays column by column.
    if (previousPixelValues.size() != pixelValues.size())
        previousPixelValues.assign (pixelValues.size(), (float) getHeight());

    notifyLayerChanged();

    // This copy must follow notifyLayerChanged, so that the repaint compares the old columns with
    // the new ones. Clearing the flag ends the forced full repaint that setMask requested.
    previousPixelValues = pixelValues;
    maskChangedFlag = false;
}

void PlotLayer::notifyLayerChanged()
{
    if (renderedByOpenGL)
    {
        // Iterating backwards with a size check means a listener that removes itself during the
        // callback neither skips another listener nor reads past the end.
        for (int i = listeners.size(); --i >= 0;)
        {
            if (i >= listeners.size())
                continue;
            listeners.getUnchecked (i)->layerChanged (this);
        }
        // The dirty flag tells the render thread to repack the columns.
        pixelValuesDirty = true;
        return;
    }

    // In software mode, listeners are called later on the message thread. The SafePointer skips
    // the call if the layer has been deleted by then. The repaint happens now.
    juce::Component::SafePointer<PlotLayer> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        if (auto* layer = safe.getComponent())
            for (int i = layer->listeners.size(); --i >= 0;)
                if (i < layer->listeners.size())
                    layer->listeners.getUnchecked (i)->layerChanged (layer);
    });
    repaintChangedSegments();
}

//==============================================================================
juce::String PlotLayer::getValueTextAt (float x) const
{
    if (pixelValues.empty())
        return {};

    const int columns = (int) pixelValues.size();
    const int width = getWidth();
    // When there are fewer columns than pixels (the OpenGL cap), x is scaled. Example: width 2048
    // with 1024 columns maps x = 1000 to column 500.
    int index = columns < width ? (int) (x * (float) columns / (float) width) : (int) x;
    index = juce::jlimit (0, columns - 1, index);

    const float height = (float) getHeight();
    float y = pixelValues[(size_t) index];
    if (inverted)
        y = -y;
    if (centred)
        y -= height * 0.5f;
    const float v = y / (height / (maxValue - minValue)) - displayOffset;

    // Values at or below -210 dB are shown as "-inf".
    return (v <= -210.0f ? juce::String ("-inf") : juce::String (v, 1)) + " dB";
}

void PlotLayer::setMask (int fadeLeft, int fadeRight, int fadeTop, int fadeBottom,
                         int insetLeft, int insetRight, int insetTop, int insetBottom)
{
    const PlotMask requested { fadeLeft, fadeRight, fadeTop, fadeBottom, insetLeft, insetRight, insetTop, insetBottom };
    // The comparison uses the requested, unclamped values. A request equal to the stored mask
    // costs no regeneration or notification.
    if (requested == getMask())
        return;

    PlotMask m;
    m.insetTop = insetTop;
    m.insetBottom = insetBottom;
    if (insetLeft + insetRight > getWidth())
        m.insetLeft = m.insetRight = getWidth() - (insetLeft + insetRight) / 2;
    else
    {
        m.insetLeft = insetLeft;
        m.insetRight = insetRight;
    }
    // Negative fade widths are stored as 0.
    m.fadeLeft = std::max (0, fadeLeft);
    m.fadeRight = std::max (0, fadeRight);
    m.fadeTop = std::max (0, fadeTop);
    m.fadeBottom = std::max (0, fadeBottom);

    if (plotLock != nullptr)
    {
        const juce::ScopedLock sl (*plotLock);
        mask = m;
    }
    else
    {
        mask = m;
    }

    // The flag makes the generation run by update() repaint every segment, whatever the columns
    // do. generatePixelValues clears it afterwards.
    maskChangedFlag = true;
    update();

    if (renderedByOpenGL)
    {
        for (int i = listeners.size(); --i >= 0;)
            if (i < listeners.size())
                listeners.getUnchecked (i)->maskChanged (this);
        return;
    }

    juce::Component::SafePointer<PlotLayer> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        if (auto* layer = safe.getComponent())
            for (int i = layer->listeners.size(); --i >= 0;)
                if (i < layer->listeners.size())
                    layer->listeners.getUnchecked (i)->maskChanged (layer);
    });
}

//==============================================================================
// Software drawing, for a layer that no OpenGL plot draws.

juce::Colour PlotLayer::fadedColour (juce::Colour c, int x) const
{
    // Alpha is 0 outside the inset span and ramps linearly across each fade width. Overlapping
    // fades take the smaller factor. Example: insetLeft 10 and fadeLeft 20 give x = 20 a factor of
    // 10 / 20 = 0.5.
    const int width = getWidth();
    float f = 1.0f;
    const int left = mask.insetLeft, right = width - mask.insetRight;
    if (x < left || x > right)
        return c.withAlpha (0.0f);
    if (mask.fadeLeft > 0 && x < left + mask.fadeLeft)
        f = std::min (f, (float) (x - left) / (float) mask.fadeLeft);
    if (mask.fadeRight > 0 && x > right - mask.fadeRight)
        f = std::min (f, (float) (right - x) / (float) mask.fadeRight);
    return c.withMultipliedAlpha (juce::jlimit (0.0f, 1.0f, f));
}

juce::ColourGradient PlotLayer::fadedGradient (juce::Colour c, int first, int last) const
{
    juce::ColourGradient gradient (fadedColour (c, first), (float) first, 0.0f, fadedColour (c, last), (float) last, 0.0f,
                                   false);
    // The fade is linear between its corners: the insets' edges (a step where there is no fade
    // width), the ends of the fade widths and, where the two fades overlap, their crossing.
    const int left = mask.insetLeft, right = getWidth() - mask.insetRight;
    // The gradient stops go where the alpha's slope changes, so linear interpolation between stops
    // reproduces fadedColour. Example: left 0, right 100 and both fades 80 put the crossing at
    // 8000 / 160 = 50. Both ramps give 50 / 80 there.
    int corners[7] = { left - 1, left, left + mask.fadeLeft, right - mask.fadeRight, right, right + 1, left };
    if (mask.fadeLeft > 0 && mask.fadeRight > 0)
        corners[6] = (left * mask.fadeRight + right * mask.fadeLeft) / (mask.fadeLeft + mask.fadeRight);
    for (const int x : corners)
        if (x > first && x < last)
            gradient.addColour ((double) (x - first) / (double) (last - first), fadedColour (c, x));
    return gradient;
}

void PlotLayer::paint (juce::Graphics& g)
{
    const int width = getWidth();
    // Drawing needs exactly one column per pixel. An OpenGL layer, or columns not yet regenerated
    // for a new width, draws nothing.
    if (renderedByOpenGL || ! isVisible() || width <= 0 || (int) pixelValues.size() != width)
        return;

    // There are five segments, and the last takes the remainder. Example: width 1003 gives
    // 200-column segments, ending with 800 … 1002. Each segment shares its first column with the
    // previous segment's last.
    const int segmentWidth = width / 5;
    if (segmentWidth <= 0)
        return;

    const float bottom = (float) getHeight();
    auto valueAt = [&] (int i) { return i < 0 || i >= width ? edgeSentinel : pixelValues[(size_t) i]; };

    for (int s = 0; s < 5; ++s)
    {
        const int first = s * segmentWidth;
        const int last = s == 4 ? width - 1 : std::min (width - 1, first + segmentWidth); // overlap by one column

        auto& stroke = strokePaths[s];
        stroke.clear();
        for (int i = first; i <= last; ++i)
        {
            const float y = pixelValues[(size_t) i] - 1.0f;
            // The discrete second difference keeps only columns where the curve bends, so straight
            // runs collapse to their ends. Past either edge, the neighbour is edgeSentinel.
            const float curvature = valueAt (i - 1) - 2.0f * pixelValues[(size_t) i] + valueAt (i + 1);
            if (i == first)
                stroke.startNewSubPath ((float) i, y);
            else if (std::abs (curvature) > curvatureThreshold || i == last)
                stroke.lineTo ((float) i, y);
        }

        const auto fillGradient = fadedGradient (fillColour, first, last);
        const auto lineGradient = fadedGradient (lineColour, first, last);

        if (fillEnabled)
        {
            auto& fill = fillPaths[s];
            // The fill is the stroke closed down to the bottom edge across the segment's columns.
            fill = stroke;
            fill.lineTo ((float) last, bottom);
            fill.lineTo ((float) first, bottom);
            fill.closeSubPath();
            g.setGradientFill (fillGradient);
            g.fillPath (fill);
        }

        if (lineEnabled)
        {
            g.setGradientFill (lineGradient);
            g.strokePath (stroke, juce::PathStrokeType (lineThickness.load()));
        }
    }
}

void PlotLayer::repaintChangedSegments()
{
    const int columns = (int) pixelValues.size();
    if (columns == 0 || repaintSegmentCount <= 0 || ! isVisible())
        return;

    // At most 32 slots are used. Example: 1000 columns in 8 slots gives per = 125.
    const int count = std::min (repaintSegmentCount, 32);
    const int per = (columns + count - 1) / count;
    const float thickness = lineThickness;
    if (segmentBounds.size() < count)
        segmentBounds.resize (count);

    for (int s = 0; s < count; ++s)
    {
        const int first = s * per, last = std::min (columns, first + per);
        if (first >= last)
            break;

        // A slot repaints if the mask changed or any of its columns moved by more than 0.05 px.
        // The area spans both the old and the new y range.
        bool moved = maskChangedFlag;
        float top = 1.0e9f, bottom = -1.0e9f;
        for (int i = first; i < last; ++i)
        {
            const float a = previousPixelValues[(size_t) i], b = pixelValues[(size_t) i];
            moved = moved || std::abs (a - b) > 0.05f;
            top = std::min ({ top, a, b });
            bottom = std::max ({ bottom, a, b });
        }
        if (! moved)
            continue;

        auto area = juce::Rectangle<float> ((float) first, top, (float) (last - first), bottom - top)
                        .expanded (thickness)
                        .getSmallestIntegerContainer();
        // The rectangle is padded by 1 px sideways and 3 px vertically beyond the line thickness.
        area = juce::Rectangle<int> (area.getX() - 1, area.getY() - 3, area.getWidth() + 2, area.getHeight() + 6);
        repaint (area);
        // The slot's previous rectangle is repainted too when it differs, so drawing left outside
        // the new area is cleared.
        if (segmentBounds[s] != area)
            repaint (segmentBounds[s]);
        segmentBounds.set (s, area);
    }
}
