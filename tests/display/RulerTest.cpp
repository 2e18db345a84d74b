/*
 * Tests the rulers beside the plot. HorizontalRuler labels a logarithmic frequency axis and can
 * zoom around the mouse; VerticalRuler labels a dB axis. Both show a marker badge, whose text,
 * position, colour and pixels are checked. labelTexts flattens label lists for comparison,
 * FixedMouseRuler pins the mouse column, and paintRuler renders a ruler into a transparent image.
 * The last tests cover setRange's change reporting and that the rulers ignore mouse clicks.
 */
#include "display/Ruler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Two overloads are needed because each ruler has its own Label type.
juce::StringArray labelTexts (const std::vector<HorizontalRuler::Label>& labels)
{
    juce::StringArray texts;
    for (const auto& label : labels)
        texts.add (label.text);
    return texts;
}

juce::StringArray labelTexts (const std::vector<VerticalRuler::Label>& labels)
{
    juce::StringArray texts;
    for (const auto& label : labels)
        texts.add (label.text);
    return texts;
}

// A frequency ruler whose mouse column is fixed, so the zoom is reproducible.
struct FixedMouseRuler : HorizontalRuler
{
    int mouseColumn = 0;
    // Returning a fixed column makes the zoom centre reproducible when painting.
    int getMouseColumn() const override { return mouseColumn; }
};

juce::Image paintRuler (juce::Component& ruler)
{
    // The image starts fully transparent, so any pixel the ruler does not draw reads alpha 0.
    juce::Image image (juce::Image::ARGB, ruler.getWidth(), ruler.getHeight(), true);
    juce::Graphics g (image);
    // The true argument tells JUCE to ignore the component's alpha level while painting.
    ruler.paintEntireComponent (g, true);
    return image;
}

TEST (HorizontalRuler, LabelsOnAnEightHundredPixelRulerAreFiftyToTwentyK)
{
    HorizontalRuler ruler;
    ruler.setSize (800, 26);
    // The arguments are the level range in dB, then the frequency range in Hz.
    ruler.setRange (-180.0f, 10.0f, 20.0f, 40000.0f);
    ruler.zoomAmount = 0.0f;

    // 10 and 20 Hz lie left of x = 40; 40 kHz is the edge, not a label frequency.
    EXPECT_EQ (labelTexts (ruler.getLabels (0)).joinIntoString (" "), "50 100 200 500 1k 2k 5k 10k 20k");
}

TEST (HorizontalRuler, LabelsKeepClearOfBothEdgesAtEveryScale)
{
    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        HorizontalRuler ruler;
        ruler.scale = scale;
        ruler.setSize (600, 30);
        ruler.setRange (-100.0f, 0.0f, 2.0f, 200000.0f);
        ruler.zoomAmount = 0.0f;

        const auto labels = ruler.getLabels (0);
        ASSERT_FALSE (labels.empty());
        for (const auto& label : labels)
        {
            // Labels must keep clear of a left margin of (int) (40.5 * scale) and a right margin
            // of (int) (15.5 * scale). At 1.25 that means inside 50 to 581.
            EXPECT_GT (label.x, (float) (int) (40.5f * scale)) << label.text;
            EXPECT_LT (label.x, (float) (600 - (int) (15.5f * scale))) << label.text;
        }
    }
}

TEST (HorizontalRuler, FullZoomStretchesLabelsByFourAroundTheMouse)
{
    HorizontalRuler ruler;
    ruler.setSize (800, 26);
    ruler.setRange (-180.0f, 10.0f, 20.0f, 40000.0f);

    // The argument to getLabels is the mouse column that the zoom centres on.
    ruler.zoomAmount = 0.0f;
    const auto unzoomed = ruler.getLabels (400);
    ruler.zoomAmount = 1.0f;
    const auto zoomed = ruler.getLabels (400);

    // Labels leave the strip on both sides; the ones left move by the zoom formula.
    EXPECT_LT (zoomed.size(), unzoomed.size());
    EXPECT_FALSE (labelTexts (zoomed).contains ("50"));
    EXPECT_FALSE (labelTexts (zoomed).contains ("20k"));

    for (const auto& label : zoomed)
    {
        const float t = (std::log (label.frequency) - std::log (20.0f)) / (std::log (40000.0f) - std::log (20.0f));
        // Unzoomed, a label sits at its whole-pixel log position minus 0.5. Full zoom multiplies
        // that by 4 about x 400. For 1k: t = ln 50 / ln 2000 = 0.5147, (int) 411.7 = 411, and
        // (410.5 * 4) - 1200 = 442.
        EXPECT_FLOAT_EQ (label.x, ((float) (int) (t * 800.0f) - 0.5f) * 4.0f - 400.0f * 3.0f) << label.text;
    }
}

TEST (HorizontalRuler, NoLabelsBelowTenHertzOrOnAnInvalidRange)
{
    HorizontalRuler ruler;
    ruler.setSize (800, 26);
    ruler.zoomAmount = 0.0f;

    // The invalid ranges are: entirely below 10 Hz, a zero or negative minimum, an empty range, an
    // infinite maximum and a NaN minimum.
    const struct { float minFrequency, maxFrequency; } cases[] = {
        { 1.0f, 9.0f }, { 0.0f, 1000.0f }, { -5.0f, 1000.0f }, { 100.0f, 100.0f },
        { 20.0f, std::numeric_limits<float>::infinity() }, { std::nanf (""), 1000.0f },
    };

    for (const auto& c : cases)
    {
        ruler.setRange (-100.0f, 0.0f, c.minFrequency, c.maxFrequency);
        EXPECT_TRUE (ruler.getLabels (0).empty()) << c.minFrequency << " .. " << c.maxFrequency;
        ruler.markerShown = true;
        ruler.markerValue = 440.0f;
        // Painting with a marker shown must still finish and yield a valid image on every invalid
        // range.
        EXPECT_TRUE (juce::Image (paintRuler (ruler)).isValid());
    }
}

TEST (VerticalRuler, LabelSetsForTypicalRanges)
{
    const struct { float minDb, maxDb; const char* labels; } cases[] = {
        { -100.0f, 10.0f, "0 -10 -20 -30 -40 -50 -60 -70 -80 -90 -100" }, // n = 11 raised to 12
        { -60.0f, 0.0f, "-10 -20 -30 -40 -50" },
        { -40.0f, 0.0f, "-10 -20 -30 -40" },                             // n = 4 raised to 5
        { -5.0f, 0.0f, "" },
        { -180.0f, 20.0f, "10 0 -10 -20 -30 -40 -50 -60 -70 -80 -90 -100 -110 -120 -130 -140 -150 -160 -170" },
        { 0.0f, 0.0f, "" },                                               // invalid: nothing
    };

    for (const auto& c : cases)
    {
        VerticalRuler ruler;
        ruler.setSize (52, 400);
        ruler.setRange (c.minDb, c.maxDb, 20.0f, 20000.0f);
        // Only a change in level range matters here; the frequency range is the same in every
        // case.
        EXPECT_EQ (labelTexts (ruler.getLabels()).joinIntoString (" "), c.labels) << c.minDb << " .. " << c.maxDb;
    }
}

TEST (VerticalRuler, LabelRowsFollowTheLevelAxis)
{
    VerticalRuler ruler;
    ruler.setSize (52, 600);
    ruler.setRange (-60.0f, 0.0f, 20.0f, 20000.0f);

    const auto labels = ruler.getLabels();
    ASSERT_EQ (labels.size(), 5u);
    // Over 600 px, 0 dB is at the top and -60 dB at the bottom: -10 dB maps to 10 / 60 * 600 =
    // 100, and -50 dB to 500.
    EXPECT_FLOAT_EQ (labels.front().y, 100.0f); // -10 dB
    EXPECT_FLOAT_EQ (labels.back().y, 500.0f);  // -50 dB
}

TEST (Ruler, MarkerTexts)
{
    // Frequencies below the threshold read "DC". In kHz, a zoom above 0.5 adds a second decimal.
    // Without the unit, the "k" prefix and the trailing blank stay.
    const struct { bool shown; float value, zoom; bool withUnit; const char* text; } frequencyCases[] = {
        { true, 3.0f, 0.0f, true, "DC" },
        { true, 4.39f, 0.0f, false, "DC" },
        { true, 4.4f, 0.0f, false, "4.4 " },      // 4.4f is above 4.4 as a double
        { true, 440.0f, 0.0f, true, "440.0 Hz" },
        { true, 440.0f, 0.0f, false, "440.0 " },  // the badge's text keeps its blank
        { true, 1234.5f, 0.0f, true, "1.2 kHz" },
        { true, 1234.5f, 0.5f, true, "1.2 kHz" },
        { true, 1234.5f, 0.51f, true, "1.23 kHz" },
        { true, 1234.5f, 1.0f, false, "1.23 k" },
        { false, 440.0f, 0.0f, true, "" },
    };

    for (const auto& c : frequencyCases)
    {
        HorizontalRuler ruler;
        ruler.markerShown = c.shown;
        ruler.markerValue = c.value;
        ruler.zoomAmount = c.zoom;
        EXPECT_EQ (ruler.getMarkerText (c.withUnit), c.text) << c.value << " zoom " << c.zoom;
    }

    const struct { bool shown; float value; bool withUnit; const char* text; } levelCases[] = {
        { true, -3.25f, true, "-3.3 dB" },
        { true, -3.25f, false, "-3.3" },
        { true, 0.0f, true, "0.0 dB" },
        { true, -120.04f, true, "-120.0 dB" },
        { false, -3.25f, true, "" },
    };

    for (const auto& c : levelCases)
    {
        VerticalRuler ruler;
        ruler.markerShown = c.shown;
        ruler.markerValue = c.value;
        EXPECT_EQ (ruler.getMarkerText (c.withUnit), c.text) << c.value;
    }

    // The base Ruler gives no marker text even with its marker shown.
    Ruler base;
    base.markerShown = true;
    EXPECT_EQ (base.getMarkerText (true), "");
}

TEST (HorizontalRuler, MarkerNearTheLeftEdgeIsHeldAtThirtyFourScaledPixels)
{
    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        HorizontalRuler ruler;
        ruler.scale = scale;
        ruler.setSize (800, 26);
        ruler.setRange (-100.0f, 0.0f, 20.0f, 40000.0f);
        ruler.markerValue = 21.0f;
        // 21 Hz lies left of 34 * scale, so the marker is held there.
        EXPECT_FLOAT_EQ (ruler.getMarkerX(), 34.0f * scale);

        // No clamp on the right.
        ruler.markerValue = 40000.0f;
        EXPECT_FLOAT_EQ (ruler.getMarkerX(), 800.0f);
    }
}

TEST (HorizontalRuler, BadgeTextIsDimmedAboveHalfTheSampleRate)
{
    HorizontalRuler ruler;
    ruler.markerValue = 1000.0f;
    // nyquistFrequency starts at 0, so any marker above it is dimmed to 0xff737373. The comparison
    // is inclusive: exactly 24000 stays white.
    EXPECT_EQ (ruler.getMarkerTextColour().getARGB(), 0xff737373u); // nothing written yet: 0 Hz

    ruler.nyquistFrequency = 24000.0f;
    EXPECT_EQ (ruler.getMarkerTextColour().getARGB(), 0xffffffffu);
    ruler.markerValue = 24000.0f;
    EXPECT_EQ (ruler.getMarkerTextColour().getARGB(), 0xffffffffu);
    ruler.markerValue = 24001.0f;
    EXPECT_EQ (ruler.getMarkerTextColour().getARGB(), 0xff737373u);
}

TEST (Ruler, BadgePixelsHaveTheBadgeColour)
{
    EXPECT_EQ (Ruler::badgeColour().getARGB(), 0xff3d454cu);

    // Frequency badge with its upward pointer at 440 Hz.
    FixedMouseRuler horizontal;
    horizontal.setSize (800, 26);
    horizontal.setRange (-100.0f, 0.0f, 20.0f, 40000.0f);
    horizontal.markerShown = true;
    horizontal.markerValue = 440.0f;
    auto image = paintRuler (horizontal);
    // Badge pixels are sampled relative to the marker column: the body at 21 px left of it and the
    // pointer 4 px from the top.
    const int xm = (int) horizontal.getMarkerX();
    EXPECT_EQ (image.getPixelAt (xm - 21, 6).getARGB(), 0xff3d454cu); // badge body, left of the text
    EXPECT_EQ (image.getPixelAt (xm, 4).getARGB(), 0xff3d454cu);      // pointer above the badge
    EXPECT_EQ (image.getPixelAt (xm - 30, 14).getAlpha(), 0);          // nothing left of the badge

    // "DC": the pointer turns left, outside the badge.
    horizontal.markerValue = 3.0f;
    horizontal.repaint();
    image = paintRuler (horizontal);
    // A "DC" marker is held at 34, and its badge starts at 34 - 23 = 11.
    EXPECT_EQ (image.getPixelAt (10, 12).getARGB(), 0xff3d454cu); // badge starts at 34 - 23 = 11
    EXPECT_EQ (image.getPixelAt (34, 1).getAlpha(), 0);            // no upward pointer

    // Level badge with its right-pointing pointer.
    VerticalRuler vertical;
    vertical.setSize (52, 400);
    vertical.setRange (-100.0f, 0.0f, 20.0f, 40000.0f);
    vertical.markerShown = true;
    // Over a range of -100 to 0 dB on 400 px, -50 dB falls at y 200.
    vertical.markerValue = -50.0f; // y = 200
    image = paintRuler (vertical);
    EXPECT_EQ (image.getPixelAt (7, 192).getARGB(), 0xff3d454cu);  // badge 6..48, 190..210
    EXPECT_EQ (image.getPixelAt (49, 200).getARGB(), 0xff3d454cu); // pointer 48..53
    EXPECT_EQ (image.getPixelAt (2, 200).getAlpha(), 0);

    // A level far outside the range draws no badge at all.
    vertical.markerValue = 1.0e30f;
    vertical.repaint();
    image = paintRuler (vertical);
    // Every other row of column 7 is checked so that no part of the badge is drawn.
    for (int y = 0; y < 400; y += 2)
        EXPECT_NE (image.getPixelAt (7, y).getARGB(), 0xff3d454cu) << y;
}

TEST (Ruler, SetRangeReportsAChangeOnlyOnce)
{
    VerticalRuler ruler;
    // setRange returns true only when a value changes; an identical call returns false and leaves
    // hasRange true.
    EXPECT_TRUE (ruler.setRange (-60.0f, 0.0f, 20.0f, 20000.0f));
    EXPECT_FALSE (ruler.setRange (-60.0f, 0.0f, 20.0f, 20000.0f));
    EXPECT_TRUE (ruler.hasRange (-60.0f, 0.0f, 20.0f, 20000.0f));
    EXPECT_TRUE (ruler.setRange (-60.0f, 0.0f, 20.0f, 20001.0f));
}

TEST (Ruler, TakesNoMouseClicks)
{
    HorizontalRuler horizontal;
    VerticalRuler vertical;
    for (juce::Component* ruler : { (juce::Component*) &horizontal, (juce::Component*) &vertical })
    {
        bool self = true, children = true;
        // Neither the ruler nor its children take clicks, so hit-testing skips them.
        ruler->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
    }
}

} // namespace
