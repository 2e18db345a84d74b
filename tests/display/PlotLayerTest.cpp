/*
 * Tests how PlotLayer turns a list of frequencies and values into one pixel value per column. The
 * tests cover the input guard, interpolation, value texts, the column cap, mask clamping, visible
 * alpha, listener order and deferred notification. The Layer helper sets the layer up as the
 * product uses it and converts columns back to dB and frequencies to columns. In the
 * software-drawing tests, the layer is painted into an image and checked pixel by pixel.
 */
#include "display/PlotLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

// Counts change and mask notifications. Highlight notifications are ignored.
struct CountingListener : PlotLayer::Listener
{
    int changes = 0, masks = 0;
    void layerChanged (PlotLayer*) override { ++changes; }
    void highlightedAreaChanged (PlotLayer*) override {}
    void maskChanged (PlotLayer*) override { ++masks; }
};

// A layer as the product uses it: drawn by OpenGL (so notifications are synchronous), not centred,
// inverted, with the top of the range at y = 0.
struct Layer
{
    PlotLayer layer;
    CountingListener listener;

    // Ranges and bounds are set before any data, and that produces nothing yet (see the first
    // test). The display offset is −maxDb, so with a 0 dB top the offset is 0.
    explicit Layer (int width = 400, int height = 300, float minDb = -100.0f, float maxDb = 0.0f)
    {
        layer.renderedByOpenGL = true;
        layer.addListener (&listener);
        layer.setCentred (false);
        layer.setInverted (true);
        // Mode 4 is the slope mode that the monotone-spline test relies on.
        layer.slopeMode = 4;
        layer.setBounds (0, 0, width, height);
        layer.setRanges (minDb, maxDb, 20.0f, 20000.0f);
        layer.setDisplayOffset (-maxDb);
    }

    void set (const std::vector<double>& f, const std::vector<double>& v)
    {
        // The two vectors must be the same length. Only f's size is passed as the count.
        layer.setData (f.data(), v.data(), (int) f.size());
    }

    // Value in dB of column i.
    double valueAt (int i) const
    {
        const float h = (float) layer.getHeight();
        // Inverts the mapping pixel = −(value + offset) × h / range. Example: h 300 and a range of
        // 100 give 3 px per dB. A value of −20 maps to pixel 60, and −60 / 3 − 0 gives back −20.
        return -layer.pixelValues[(size_t) i] / (h / (layer.maxValue - layer.minValue)) - layer.displayOffset;
    }

    int columnOf (double frequency) const
    {
        // p is columns per natural-log unit. Example: 400 columns over ln(1000) ≈ 6.91 gives about
        // 57.9 columns per unit. 1000 Hz is ln(50) ≈ 3.91 units up, so it lands in column 226.
        const double p = layer.pixelValues.size() / (layer.logMaxFrequency - layer.logMinFrequency);
        return (int) std::floor ((std::log (frequency) - layer.logMinFrequency) * p);
    }
};

// Five points from the bottom to the top of the 20 Hz–20 kHz range.
const std::vector<double> freqs { 20.0, 100.0, 1000.0, 5000.0, 20000.0 };

// Setting ranges and bounds without data yields no columns and no notifications, and the value
// text is empty.
TEST (PlotLayer, NothingIsGeneratedOrNotifiedBeforeData)
{
    Layer l;
    l.layer.setRanges (-50.0f, 0.0f, 20.0f, 20000.0f);
    l.layer.setBounds (0, 0, 500, 200);
    EXPECT_TRUE (l.layer.pixelValues.empty());
    EXPECT_EQ (l.listener.changes, 0);
    EXPECT_EQ (l.layer.getValueTextAt (10.0f), "");
}

// Values must be strictly within ±200000, since 199999.9 passes. A NaN value or NaN frequency is
// rejected, and so is 10 MHz. A rejected list leaves both the pixels and the notification count
// unchanged.
TEST (PlotLayer, GuardRejectsOutOfRangeAndNaNWithoutNotifying)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        double value, frequency;
        bool accepted;
    };
    const Case cases[] = {
        { "value 200000", 200000.0, 1000.0, false },
        { "value -200000", -200000.0, 1000.0, false },
        { "value NaN", nan, 1000.0, false },
        { "frequency NaN", -10.0, nan, false },
        { "frequency 1e7", -10.0, 1.0e7, false },
        { "value 199999.9", 199999.9, 1000.0, true },
        { "value -199999.9", -199999.9, 1000.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Layer l;
        l.set (freqs, { -20.0, -20.0, -20.0, -20.0, -20.0 });
        const auto before = l.layer.pixelValues;
        const int changes = l.listener.changes;

        // Only the middle point carries the case's value and frequency. The rest are valid.
        std::vector<double> f = freqs, v { -30.0, -30.0, -30.0, -30.0, -30.0 };
        f[2] = c.frequency;
        v[2] = c.value;
        l.set (f, v);

        EXPECT_EQ (l.listener.changes, changes + (c.accepted ? 1 : 0));
        if (! c.accepted)
        {
            EXPECT_EQ (l.layer.pixelValues, before);
        }
    }
}

// The rejected list still replaces the stored frequencies. Neither it nor the later resize may
// regenerate pixels, which would mix new frequencies with old slopes.
TEST (PlotLayer, RejectedListWithNewFrequenciesDoesNotGenerateFromStaleSlopes)
{
    Layer l;
    l.set (freqs, { -10.0, -20.0, -30.0, -40.0, -50.0 });
    const int changes = l.listener.changes;

    // New frequencies (stored despite the rejection) with a bad value.
    const std::vector<double> f2 { 30.0, 300.0, 3000.0 };
    l.set (f2, { -10.0, 300000.0, -10.0 });
    EXPECT_EQ (l.layer.frequencies, f2);

    // A resize would regenerate; it must not use the old slopes with the new abscissae.
    l.layer.setBounds (0, 0, 300, 300);
    EXPECT_EQ (l.listener.changes, changes);

    // The next valid list with the same frequencies is taken whole, slopes included.
    l.set (f2, { -60.0, -60.0, -60.0 });
    EXPECT_EQ (l.listener.changes, changes + 1);
    const int mid = l.columnOf (300.0);
    // The column at 300 Hz must show the new −60, which shows the new slopes were used.
    EXPECT_NEAR (l.valueAt (mid), -60.0, 1e-3);
}

// One point, or none, gives every one of the 400 columns the bottom of the range (−100 dB),
// replacing the earlier curve.
TEST (PlotLayer, SinglePointAndEmptyListShowTheBottomOfTheRange)
{
    for (int count : { 1, 0 })
    {
        SCOPED_TRACE (count);
        Layer l;
        l.set (freqs, { -10.0, -20.0, -30.0, -40.0, -50.0 });
        const double f = 1000.0, v = -20.0;
        l.layer.setData (&f, &v, count);
        ASSERT_EQ (l.layer.pixelValues.size(), 400u);
        for (int i : { 0, 100, 200, 399 })
            EXPECT_NEAR (l.valueAt (i), -100.0, 1e-3) << "column " << i;
    }
}

TEST (PlotLayer, IdenticalValuesRegenerateEachTime)
{
    Layer l;
    const std::vector<double> v { -10.0, -20.0, -30.0, -40.0, -50.0 };
    l.set (freqs, v);
    // Byte-equal values skip the slope computation: marked slopes survive the second call.
    l.layer.slopes.assign (l.layer.slopes.size(), 0.0);
    l.set (freqs, v);
    // The second, identical list still notifies, so each call counts as a change.
    EXPECT_EQ (l.listener.changes, 2);
    EXPECT_EQ (l.layer.slopes, std::vector<double> (5, 0.0));
}

TEST (PlotLayer, MonotoneSplineStaysBetweenNeighboursAndKeepsNarrowPeaks)
{
    Layer l (800, 400);
    // Monotone, uneven steps: mode 4 must not overshoot anywhere between the points.
    const std::vector<double> f { 20.0, 40.0, 45.0, 400.0, 420.0, 4000.0, 20000.0 };
    const std::vector<double> v { -90.0, -80.0, -20.0, -19.0, -5.0, -4.0, -3.0 };
    l.set (f, v);

    for (int i = 0; i < 800; ++i)
    {
        // Converts column i back to log frequency, the inverse of columnOf.
        const double X = i / (800.0 / (l.layer.logMaxFrequency - l.layer.logMinFrequency)) + l.layer.logMinFrequency;
        size_t k = 0;
        // Finds the last point whose log frequency is at or below the column.
        while (k + 1 < f.size() && std::log (f[k + 1]) <= X)
            ++k;
        // Columns past the last point have no upper neighbour to bound them, so the scan stops
        // there.
        if (k + 1 >= f.size())
            break;
        // The column window is +-0.4 column, so it may reach the next point's value.
        const double lo = v[k], hi = v[std::min (k + 2, f.size() - 1)];
        EXPECT_GE (l.valueAt (i), lo - 1e-3) << "column " << i;
        EXPECT_LE (l.valueAt (i), hi + 1e-3) << "column " << i;
    }

    // A one-point peak between two columns still marks a column.
    Layer p (200, 400);
    std::vector<double> pf, pv;
    for (double fr = 20.0; fr < 20000.0; fr *= 1.01)
    {
        pf.push_back (fr);
        pv.push_back (-80.0);
    }
    const size_t peak = pf.size() / 2;
    pv[peak] = -6.0;
    p.set (pf, pv);
    double best = -1000.0;
    for (int i = 0; i < 200; ++i)
        best = std::max (best, p.valueAt (i));
    EXPECT_NEAR (best, -6.0, 1e-3);
}

TEST (PlotLayer, NearestPointWithoutInterpolation)
{
    Layer l (300, 300);
    // With interpolation off, each column takes the value of one data point. The first and last
    // columns get the end points' values.
    l.layer.interpolate = false;
    l.set ({ 20.0, 1000.0, 20000.0 }, { -10.0, -50.0, -90.0 });
    EXPECT_NEAR (l.valueAt (0), -10.0, 1e-3);
    EXPECT_NEAR (l.valueAt (l.columnOf (1000.0)), -50.0, 1e-3);
    EXPECT_NEAR (l.valueAt (299), -90.0, 1e-3);
}

TEST (PlotLayer, ValueTexts)
{
    Layer l (400, 300);
    l.set (freqs, { -12.34, -12.34, -12.34, -12.34, -12.34 });
    // Values are shown with one decimal and " dB".
    EXPECT_EQ (l.layer.getValueTextAt (50.0f), "-12.3 dB");
    // Beyond the last column: the last column's value.
    EXPECT_EQ (l.layer.getValueTextAt (5000.0f), "-12.3 dB");
    l.set (freqs, { -12.34, -12.34, -12.34, -12.34, -60.0 });
    // With the last point at −60, a position past the end reads the same as column 399. That
    // column is pulled away from −12.3.
    EXPECT_EQ (l.layer.getValueTextAt (5000.0f), l.layer.getValueTextAt (399.0f));
    EXPECT_NE (l.layer.getValueTextAt (5000.0f), "-12.3 dB");

    Layer deep (400, 300, -300.0f, 0.0f);
    deep.set (freqs, { -250.0, -250.0, -250.0, -250.0, -250.0 });
    // −250 and −210 both read "−inf dB" on a range reaching down to −300.
    EXPECT_EQ (deep.layer.getValueTextAt (50.0f), "-inf dB");
    deep.set (freqs, { -210.0, -210.0, -210.0, -210.0, -210.0 });
    EXPECT_EQ (deep.layer.getValueTextAt (50.0f), "-inf dB");
}

TEST (PlotLayer, ColumnsAreCappedForOpenGLOnly)
{
    Layer gl (1500, 300);
    gl.set (freqs, { -10.0, -10.0, -10.0, -10.0, -10.0 });
    // With OpenGL, a 1500 px layer is held to 1024 columns.
    EXPECT_EQ (gl.layer.pixelValues.size(), 1024u);

    PlotLayer soft;
    soft.setBounds (0, 0, 1500, 300);
    soft.setData (freqs.data(), freqs.data(), 0);
    const std::vector<double> v { -1.0, -1.0, -1.0, -1.0, -1.0 };
    soft.setData (freqs.data(), v.data(), 5);
    // Software drawing keeps one column per pixel, 1500 here.
    EXPECT_EQ (soft.pixelValues.size(), 1500u);
}

TEST (PlotLayer, MaskInsetsAreShrunkWhenWiderThanTheLayer)
{
    Layer l (60, 100);
    // The arguments are left and right fade, two values not checked here, then the left, right,
    // top and bottom insets. Insets summing to 80 on a 60 px layer become 20 and 20. The negative
    // left fade becomes 0.
    l.layer.setMask (-3, 5, 6, 7, 40, 40, 1, 2);
    const auto m = l.layer.getMask();
    EXPECT_EQ (m.insetLeft, 20);
    EXPECT_EQ (m.insetRight, 20);
    EXPECT_EQ (m.insetTop, 1);
    EXPECT_EQ (m.insetBottom, 2);
    EXPECT_EQ (m.fadeLeft, 0);
    EXPECT_EQ (m.fadeRight, 5);
    EXPECT_EQ (l.listener.masks, 1);

    // A request equal to the stored mask changes nothing and notifies nothing.
    l.layer.setMask (4, 5, 6, 7, 10, 10, 1, 2);
    EXPECT_EQ (l.listener.masks, 2);
    l.layer.setMask (4, 5, 6, 7, 10, 10, 1, 2);
    EXPECT_EQ (l.listener.masks, 2);
}

TEST (PlotLayer, VisibleAlpha)
{
    struct Case
    {
        bool shown, dimmed;
        float alpha;
    };
    // A hidden layer is 0 whether dimmed or not. A shown layer is 1, or 0.4 when dimmed.
    for (const auto& c : { Case { false, false, 0.0f }, Case { false, true, 0.0f }, Case { true, false, 1.0f }, Case { true, true, 0.4f } })
    {
        PlotLayer layer;
        layer.shown = c.shown;
        layer.setDimmed (c.dimmed);
        EXPECT_EQ (layer.getVisibleAlpha(), c.alpha) << c.shown << c.dimmed;
    }
}

TEST (PlotLayer, ListenersAreCalledLastFirstAndCanRemoveThemselves)
{
    struct Remover : PlotLayer::Listener
    {
        PlotLayer* layer = nullptr;
        std::vector<int>* order = nullptr;
        int id = 0;
        void layerChanged (PlotLayer*) override
        {
            order->push_back (id);
            layer->removeListener (this);
        }
        void highlightedAreaChanged (PlotLayer*) override {}
        void maskChanged (PlotLayer*) override {}
    };

    PlotLayer layer;
    layer.renderedByOpenGL = true;
    layer.setBounds (0, 0, 100, 100);
    std::vector<int> order;
    Remover a, b, c;
    int id = 0;
    for (auto* r : { &a, &b, &c })
    {
        r->layer = &layer;
        r->order = &order;
        r->id = id++;
        layer.addListener (r);
    }
    // Adding a listener again leaves the count at three.
    layer.addListener (&a); // no duplicates
    EXPECT_EQ (layer.getNumListeners(), 3);

    // The temporary vector lives until the end of the full expression, so its pointer stays valid
    // during setData.
    layer.setData (freqs.data(), std::vector<double> (5, -3.0).data(), 5);
    // Listeners are called from the last added to the first. Each one may remove itself during the
    // call without skipping the others.
    EXPECT_EQ (order, (std::vector<int> { 2, 1, 0 }));
    EXPECT_EQ (layer.getNumListeners(), 0);
}

// Without OpenGL the change notification is posted, not sent at once. A layer deleted before the
// message loop runs must notify nothing. A layer kept alive notifies once when the loop runs.
TEST (PlotLayer, PostedNotificationDoesNotReachADeletedLayer)
{
    CountingListener listener;
    auto layer = std::make_unique<PlotLayer>();
    layer->addListener (&listener);
    layer->setBounds (0, 0, 100, 100);
    const std::vector<double> v (5, -3.0);
    layer->setData (freqs.data(), v.data(), 5);
    layer.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (listener.changes, 0);

    auto kept = std::make_unique<PlotLayer>();
    kept->addListener (&listener);
    kept->setBounds (0, 0, 100, 100);
    kept->setData (freqs.data(), v.data(), 5);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (listener.changes, 1);
}

TEST (PlotLayer, SoftwareDrawingPaintsTheCurveAndFill)
{
    PlotLayer layer;
    layer.setCentred (false);
    layer.setInverted (true);
    layer.setBounds (0, 0, 200, 100);
    layer.setRanges (-100.0f, 0.0f, 20.0f, 20000.0f);
    layer.lineColour = juce::Colours::red;
    layer.fillEnabled = true;
    layer.fillColour = juce::Colours::blue;
    layer.lineThickness = 2.0f;
    juce::Component parent;
    parent.setBounds (0, 0, 200, 100);
    parent.addAndMakeVisible (layer);
    // −50 dB on a −100..0 range and a 100 px height is about y 50.
    const std::vector<double> v (5, -50.0);
    layer.setData (freqs.data(), v.data(), 5);
    // The parent makes the layer visible on screen, which the check requires before painting.
    ASSERT_TRUE (layer.isVisible());

    juce::Image image (juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g (image);
        layer.paintEntireComponent (g, false);
    }
    // The line near y = 49 (raised one pixel), the fill below it, nothing above.
    const auto line = image.getPixelAt (100, 49);
    EXPECT_GT (line.getRed(), 200);
    const auto fill = image.getPixelAt (100, 80);
    EXPECT_GT (fill.getBlue(), 200);
    EXPECT_EQ (image.getPixelAt (100, 20).getAlpha(), 0);
}

TEST (PlotLayer, SoftwareDrawingFadesAsTheMaskSays)
{
    // 500 columns in five segments of 100. The fill fades in from the left inset (10) over 40
    // columns and out over 60 before the right inset (20): full strength in between, nothing
    // inside the insets, whatever segment a column falls in.
    PlotLayer layer;
    layer.setCentred (false);
    layer.setInverted (true);
    layer.setBounds (0, 0, 500, 100);
    layer.setRanges (-100.0f, 0.0f, 20.0f, 20000.0f);
    layer.lineEnabled = false;
    layer.fillEnabled = true;
    layer.fillColour = juce::Colours::blue;
    juce::Component parent;
    parent.setBounds (0, 0, 500, 100);
    parent.addAndMakeVisible (layer);
    layer.setMask (40, 60, 0, 0, 10, 20, 0, 0);
    const std::vector<double> v (5, -50.0);
    layer.setData (freqs.data(), v.data(), 5);

    juce::Image image (juce::Image::ARGB, 500, 100, true);
    {
        juce::Graphics g (image);
        layer.paintEntireComponent (g, false);
    }
    // Example: x 30 is 20 columns into the 40-column fade from 10, so 0.5. The right fade spans
    // 420..480, so x 450 is 0.5 and x 470 is 10/60. x 5 and x 490 lie inside the insets.
    const struct
    {
        int x;
        float strength;
    } cases[] = {
        { 5, 0.0f }, { 30, 0.5f }, { 50, 1.0f }, { 70, 1.0f }, { 250, 1.0f },
        { 420, 1.0f }, { 450, 0.5f }, { 470, 1.0f / 6.0f }, { 490, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (image.getPixelAt (c.x, 80).getAlpha(), c.strength * 255.0f, 6.0f) << c.x;
}

} // namespace
