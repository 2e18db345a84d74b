/*
 * Tests for the rotary slider drawing of LookAndFeelCustom and LookAndFeelGRSlider. Two tests
 * check the pure angle and name-baseline helpers against tables. The rest render a 100 px knob
 * through the Knob fixture and probe its pixels. They show that the drawing reads the slider's own
 * value rather than the position and angle arguments, where the gain-reduction style starts its
 * arc, where the name lands, and when nothing is drawn at all.
 */
#include "DrawingProbe.h"

#include "product/lookandfeel/LookAndFeelCustom.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{

// Degrees to radians (pi / 180), since the tables below are written in degrees.
constexpr float toRad = 0.017453292f;

TEST (RotaryAngles, MarkerAndArcByValueAndStyle)
{
    // Angles run from -140 degrees at value 0 to 140 at value 1, so 0.75 sits at 70 and its marker
    // spans 66 to 74. Style 0 fills from -140 up to the marker's start. Style 2 fills from 0
    // towards the marker's nearer edge.
    struct Case { double value; int style; float knobWidth, scale; float markerFrom, markerTo; bool arc; float arcFrom, arcTo; };
    // Knob 80 px at scale 1: the marker is 4 degrees either side of the value's angle.
    const Case cases[] = {
        { 0.0, 0, 80, 1, -140, -136, false, 0, 0 },   // arc from -140 to -140: none
        { 1.0, 0, 80, 1, 136, 140, true, -140, 136 },
        { 0.5, 0, 80, 1, -4, 4, true, -140, -4 },
        { 0.5, 2, 80, 1, -4, 4, false, 0, 0 },        // marker covers 12 o'clock
        { 0.75, 2, 80, 1, 66, 74, true, 0, 66 },
        { 0.25, 2, 80, 1, -74, -66, true, 0, -66 },
        { 0.0, 2, 80, 1, -140, -136, true, 0, -136 },
        { 1.0, 2, 80, 1, 136, 140, true, 0, 136 },
        // half-width (80 x 1.5 / 160) x 4 = 3 degrees
        { 0.75, 2, 160, 1.5f, 67, 73, true, 0, 67 },
    };

    for (const auto& c : cases)
    {
        const auto a = rotaryAngles (c.value, c.knobWidth, c.scale, c.style);
        const auto where = ::testing::Message() << "value " << c.value << " style " << c.style << " W " << c.knobWidth;
        EXPECT_NEAR (a.markerFrom, c.markerFrom * toRad, 1.0e-4f) << where;
        EXPECT_NEAR (a.markerTo, c.markerTo * toRad, 1.0e-4f) << where;
        // The arc's end angles are compared only in cases where an arc is expected.
        EXPECT_EQ (a.hasArc(), c.arc) << where;
        if (c.arc)
        {
            EXPECT_NEAR (a.arcFrom, c.arcFrom * toRad, 1.0e-4f) << where;
            EXPECT_NEAR (a.arcTo, c.arcTo * toRad, 1.0e-4f) << where;
        }
    }
}

TEST (RotaryAngles, NameBaselineIsScaledTwice)
{
    struct Case { float scale; bool lineFeed; int offset; };
    // The expected offsets grow faster than the scale: at 1.5 the one-line offset is -15, not 1.5
    // x -6 = -9.
    const Case cases[] = {
        { 1.0f, false, -6 }, { 1.0f, true, -30 },
        { 1.25f, false, -10 }, { 1.25f, true, -48 },
        { 1.5f, false, -15 }, { 1.5f, true, -69 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (rotaryNameBaselineOffset (c.scale, c.lineFeed), c.offset) << c.scale << " " << c.lineFeed;
}

struct Knob
{
    std::unique_ptr<LookAndFeelCustom> lf;
    // With no text box, the whole 100 x 100 bounds belong to the knob.
    Slider slider { Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox };

    explicit Knob (std::unique_ptr<LookAndFeelCustom> lookAndFeel, double value, const String& name = {})
        : lf (std::move (lookAndFeel))
    {
        slider.setRange (0.0, 1.0);
        slider.setValue (value, dontSendNotification);
        slider.setName (name);
        slider.setSize (100, 100);
        // The fixture owns the look-and-feel, and the destructor clears it from the slider before
        // lf is released.
        slider.setLookAndFeel (lf.get());
    }

    ~Knob() { slider.setLookAndFeel (nullptr); }

    // sliderPos, start and end go straight to drawRotarySlider; the next test shows they do not
    // change the picture.
    Image draw (float sliderPos = 0.5f, float start = -2.0f, float end = 2.0f, int size = 100)
    {
        return probe::paint (size, size, [&] (Graphics& g)
        {
            lf->drawRotarySlider (g, 0, 0, size, size, sliderPos, start, end, slider);
        });
    }
};

TEST (RotaryDrawing, IgnoresPositionAndRotaryParameters)
{
    Knob knob (std::make_unique<LookAndFeelCustom>(), 0.3);
    // Two calls with different position and angle arguments must give identical pixels, because
    // only the slider's value of 0.3 shapes the drawing.
    EXPECT_TRUE (probe::sameImage (knob.draw (0.1f, -1.0f, 1.0f), knob.draw (0.9f, -2.5f, 2.5f)));
}

TEST (RotaryDrawing, GainReductionStyleFillsFromTwelveOClock)
{
    // At 9 o'clock on the track, value 0.75: the plain knob's arc passes there, the GR knob's does not.
    Knob plain (std::make_unique<LookAndFeelCustom>(), 0.75);
    Knob gr (std::make_unique<LookAndFeelGRSlider>(), 0.75);
    // (5, 50) is the left edge at the centre's height, i.e. 9 o'clock (-90 degrees). That point
    // lies inside the plain arc (-140 to 66) but outside the GR arc (0 to 66), so the plain knob
    // must be bluer there by more than 20.
    const auto p = plain.draw().getPixelAt (5, 50);
    const auto q = gr.draw().getPixelAt (5, 50);
    EXPECT_GT ((int) p.getBlue() - (int) p.getRed(), (int) q.getBlue() - (int) q.getRed() + 20);

    // At 30 degrees both have their arc.
    const auto p30 = plain.draw().getPixelAt (72, 12);
    // (72, 12) is 22 right of and 38 above the centre (50, 50), about 30 degrees clockwise from 12
    // o'clock and so inside both arcs.
    const auto q30 = gr.draw().getPixelAt (72, 12);
    EXPECT_NEAR (p30.getBlue(), q30.getBlue(), 4);
}

TEST (RotaryDrawing, NameSitsAboveTheCentre)
{
    auto nameInk = [] (const Image& image)
    {
        // Only near-white pixels with alpha above 0xe0 count, so the name's text is measured apart
        // from the knob body and arc.
        return probe::inkBounds (image, 0xe0, probe::isWhitish);
    };

    Knob unnamed (std::make_unique<LookAndFeelCustom>(), 0.5);
    EXPECT_TRUE (nameInk (unnamed.draw()).isEmpty());

    // Centre 50 at scale 1: baselines at 44 and, with a line feed, 20.
    Knob named (std::make_unique<LookAndFeelCustom>(), 0.5, "GAIN");
    // 50 - 6 = 44 and 50 - 30 = 20: the one-line and line-feed offsets at scale 1 from the
    // baseline table.
    EXPECT_NEAR (nameInk (named.draw()).getBottom(), 44, 1);
    Knob twoLines (std::make_unique<LookAndFeelCustom>(), 0.5, "GA\nIN");
    EXPECT_NEAR (nameInk (twoLines.draw()).getBottom(), 20, 1);
}

TEST (RotaryDrawing, KnobSmallerThanItsMarginDrawsNothing)
{
    Knob knob (std::make_unique<LookAndFeelCustom>(), 0.5, "X");
    // At 8 px not even the name is drawn, while 12 px is enough for something to appear.
    EXPECT_TRUE (probe::isBlank (knob.draw (0.5f, -2.0f, 2.0f, 8)));
    EXPECT_FALSE (probe::isBlank (knob.draw (0.5f, -2.0f, 2.0f, 12)));
}

} // namespace
