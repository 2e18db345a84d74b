/*
 * Tests BetterSlider, a juce::Slider that updateFromParameter binds to a Parameter and that then
 * works in the parameter's normalised 0..1 range. Synthetic mouse and wheel events from
 * WidgetEvents.h drive it. Presses check snapping by button, ctrl and increment mode, and wheel
 * events check stepping through snap points, by ruler step or by discrete choices, each step as
 * one gesture. The remaining tests cover text conversion through the parameter, the drag settings
 * table, UI scale and the RotaryRuler layout.
 */
#include "framework/editor/BetterSlider.h"

#include "framework/core/TypedParameters.h"

#include "WidgetEvents.h"

#include <gtest/gtest.h>

using hvntest::mouseAt;
using hvntest::wheelOf;

namespace
{

// A 0..1 parameter whose snap points are exactly the ones given: the parameter's own text form
// always adds the range ends, which would hide what the slider adds itself.
struct SnapParameter : Parameter
{
    // Replaces the snap points the constructor made with exactly the given ones. 0.0 and 1.0 then
    // become candidates only where the slider adds them itself.
    explicit SnapParameter (std::initializer_list<double> points, int flags = 0)
        : Parameter ("snappy", "Snappy", "", 2, "", 0.0, 1.0, 0.25, flags)
    {
        snapPoints.clearQuick();
        for (double p : points)
            snapPoints.add (p);
    }
};

// A horizontal slider, without a text box, wide enough to place the pointer on any value.
struct SliderFixture
{
    explicit SliderFixture (Parameter* p)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // 420 pixels across 0..1 give about 0.0024 per pixel, which fits inside the 0.004
        // tolerance the drag tests allow.
        slider.setBounds (0, 0, 420, 40);
        // The index 3 is stored; the binding test reads it back through getParameterIndex.
        slider.updateFromParameter (p, 3);
    }

    // Treats value as a fraction of the slider's range between the two end positions. This equals
    // the value itself when the range is 0..1, as in every test that uses it.
    float xOf (double value)
    {
        const float x0 = slider.getPositionOfValue (slider.getMinimum());
        const float x1 = slider.getPositionOfValue (slider.getMaximum());
        return x0 + (float) value * (x1 - x0);
    }

    // A press at the value's position, released there; returns the value while still down.
    double pressAt (double value, juce::ModifierKeys mods)
    {
        // Dragging at the same point makes the slider take the pointer's value. The value is read
        // before mouseUp because snapping applies only while a button is down.
        const auto e = mouseAt (slider, xOf (value), 20.0f, mods);
        slider.mouseDown (e);
        slider.mouseDrag (e);
        const double whileDown = slider.getValue();
        slider.mouseUp (e);
        return whileDown;
    }

    void wheel (const juce::MouseWheelDetails& w, juce::ModifierKeys mods = {})
    {
        slider.mouseWheelMove (mouseAt (slider, 5.0f, 5.0f, mods), w);
    }

    BetterSlider slider;
};

TEST (BetterSlider, StartsUnboundAsAPlainSlider)
{
    BetterSlider slider;
    EXPECT_EQ (slider.getParameter(), nullptr);
    EXPECT_EQ (slider.getParameterIndex(), -1);
    EXPECT_EQ (slider.getName(), juce::String());
    EXPECT_EQ (slider.getWheelStep(), 0.05);
    EXPECT_EQ (slider.getUIScale(), 1.0f);
    EXPECT_FALSE (slider.getIncrementMode());
    EXPECT_FALSE (slider.isOpaque());
    EXPECT_TRUE ((slider.getCachedComponentImage() != nullptr));
    // Unbound, the text shows two decimals: 0.1234 becomes 0.12.
    EXPECT_EQ (slider.getTextFromValue (0.1234), "0.12");

    // Unbound, nothing snaps even while pressed.
    slider.setRange (0.0, 1.0, 0.0);
    slider.setBounds (0, 0, 200, 30);
    slider.mouseDown (mouseAt (slider, 10.0f, 10.0f, hvntest::rightButton));
    // With no parameter bound, a held right button still leaves 0.3 unchanged.
    EXPECT_EQ (slider.snapValue (0.3, juce::Slider::absoluteDrag), 0.3);
    slider.mouseUp (mouseAt (slider, 10.0f, 10.0f));
}

TEST (BetterSlider, BindingTakesRangeStepsValueAndDefaultFromTheParameter)
{
    Parameter level ("level", "Level", "dB", 1, "", 0.0, 20.0, 10.0, 0);
    // 15 on 0..20 normalises to 0.75, the slider value checked below; the default of 10 gives the
    // double-click value 0.5.
    level.setValue (true, 15.0);
    SliderFixture f (&level);
    EXPECT_EQ (f.slider.getParameter(), &level);
    EXPECT_EQ (f.slider.getParameterIndex(), 3);
    EXPECT_DOUBLE_EQ (f.slider.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (f.slider.getMaximum(), 1.0);
    EXPECT_EQ (f.slider.getInterval(), 0.0);
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.75);
    EXPECT_FLOAT_EQ ((float) f.slider.getWheelStep(), level.getRulerStep (true));
    EXPECT_DOUBLE_EQ (f.slider.getDoubleClickReturnValue(), 0.5);
    EXPECT_TRUE (f.slider.isTextBoxEditable());
    // 0.25 of 0..20 is 5, printed with the parameter's one decimal and its unit.
    EXPECT_EQ (f.slider.getTextFromValue (0.25), "5.0 dB");

    // A narrower display range becomes the slider's range.
    level.setDisplayRange (1, 5.0, 15.0, 10.0);
    // A display range of 5..15 on 0..20 normalises to 0.25..0.75.
    f.slider.updateFromParameter (&level, 3);
    EXPECT_NEAR (f.slider.getMinimum(), 0.25, 1e-6);
    EXPECT_NEAR (f.slider.getMaximum(), 0.75, 1e-6);

    // A discrete parameter steps by 1 / (steps - 1) and keeps its box read-only.
    DiscreteParameter mode ("mode", "Mode", "", 0, 4, 2, "a|b|c|d|e", 0);
    BetterSlider stepped;
    stepped.updateFromParameter (&mode, 0);
    // Five choices (0 to 4) give 1 / (5 - 1) = 0.25 per step, so choice 2 sits at 0.5.
    EXPECT_DOUBLE_EQ (stepped.getInterval(), 0.25);
    EXPECT_DOUBLE_EQ (stepped.getValue(), 0.5);
}

TEST (BetterSlider, InvertedParameterStillGivesAnAscendingRange)
{
    Parameter reversed ("rev", "Reversed", "", 1, "", 0.0, 20.0, 5.0, Parameter::inverted);
    reversed.setDisplayRange (1, 5.0, 10.0, 5.0);
    BetterSlider slider;
    slider.updateFromParameter (&reversed, 0);
    // Inverted normalisation puts 10 below 5, so the minimum comes from the display range's upper
    // end.
    EXPECT_LT (slider.getMinimum(), slider.getMaximum());
    EXPECT_NEAR (slider.getMinimum(), reversed.valueToNormalised (10.0), 1e-6);
    EXPECT_NEAR (slider.getMaximum(), reversed.valueToNormalised (5.0), 1e-6);
}

TEST (BetterSlider, ReturnsToTheBuiltDefaultNotThePresetDefault)
{
    Parameter level ("level", "Level", "", 1, "", 0.0, 20.0, 10.0, 0);
    level.setDefault (18.0); // what a preset does
    SliderFixture f (&level);
    f.slider.setValue (0.9);

    f.slider.mouseDoubleClick (mouseAt (f.slider, 10.0f, 10.0f));
    // The result is 10 of 0..20, the default the parameter was built with, not the 18 set
    // afterwards.
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.5);

    // Alt-click returns there as well, wherever the pointer is.
    f.slider.setValue (0.9);
    // Alt-left pressed at 0.1 sets the value to 0.5, not to the pointer's position.
    const auto e = mouseAt (f.slider, f.xOf (0.1), 20.0f, hvntest::altLeft);
    f.slider.mouseDown (e);
    f.slider.mouseUp (e);
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.5);
}

TEST (BetterSlider, DragSnapsByButtonAndIncrementMode)
{
    struct Case
    {
        bool incrementMode;
        juce::ModifierKeys mods;
        double target;
        double expected;
    };
    // Outside increment mode, a right button or ctrl snaps and a plain left drag does not;
    // increment mode turns this round. The candidates are 0, 0.25, 0.5 and 1. So 0.3 goes to 0.25,
    // 0.9 goes to 1, and 0.76 goes to 1 (0.24 away against 0.26). The ties at 0.125 and 0.375 go
    // to 0 and 0.25.
    const Case cases[] = {
        { false, hvntest::rightButton, 0.3, 0.25 },
        { false, hvntest::ctrlLeft, 0.3, 0.25 },
        { false, hvntest::leftButton, 0.3, 0.3 },
        { true, hvntest::leftButton, 0.3, 0.25 },
        { true, hvntest::rightButton, 0.3, 0.3 },
        { true, hvntest::ctrlLeft, 0.3, 0.3 },
        // The range ends are candidates too; ties go to the earlier candidate.
        { false, hvntest::rightButton, 0.9, 1.0 },
        { false, hvntest::rightButton, 0.1, 0.0 },
        { false, hvntest::rightButton, 0.125, 0.0 },
        { false, hvntest::rightButton, 0.375, 0.25 },
        { false, hvntest::rightButton, 0.76, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.target) + (c.incrementMode ? " increment" : "") + " mods "
                      + juce::String (c.mods.getRawFlags()));
        SnapParameter p ({ 0.25, 0.5 });
        SliderFixture f (&p);
        // Linear dragging, as the maker-wide settings give it; ctrl then never swaps the mode.
        f.slider.applyDragSettings (100, 1, c.incrementMode ? 1 : 0);
        EXPECT_NEAR (f.pressAt (c.target, c.mods), c.expected, 0.004);
        // The press helper has released the button, so no pressed state carries over to the next
        // case.
        EXPECT_FALSE (f.slider.isMouseButtonDown());
    }
}

TEST (BetterSlider, SnapsOnlyWhileAButtonIsDown)
{
    SnapParameter p ({ 0.25, 0.5 });
    SliderFixture f (&p);
    // With no button down and notDragging, nothing snaps.
    EXPECT_EQ (f.slider.snapValue (0.3, juce::Slider::notDragging), 0.3);

    f.slider.mouseDown (mouseAt (f.slider, f.xOf (0.3), 20.0f, hvntest::rightButton));
    // 0.45 is 0.05 from 0.5 and 0.2 from 0.25, so it snaps to 0.5 while the button is held.
    EXPECT_EQ (f.slider.snapValue (0.45, juce::Slider::absoluteDrag), 0.5);
    f.slider.mouseUp (mouseAt (f.slider, f.xOf (0.3), 20.0f));
    EXPECT_EQ (f.slider.snapValue (0.45, juce::Slider::absoluteDrag), 0.45);
}

TEST (BetterSlider, WheelStepsThroughSnapPoints)
{
    struct Case
    {
        bool incrementMode;
        juce::ModifierKeys mods;
        float deltaY;
        double start;
        std::vector<double> afterEachNotch;
    };
    // Each case lists the value expected after each successive notch, starting from its own fresh
    // fixture.
    const Case cases[] = {
        // ctrl outside increment mode: up from 0.25 to the last point, then it stays.
        { false, hvntest::ctrlKey, 1.0f, 0.25, { 0.5, 0.5, 0.5 } },
        // increment mode without ctrl does the same; down goes back and stays at the first.
        { true, {}, -1.0f, 0.5, { 0.25, 0.25 } },
        // From between points the first step lands on the next point in the wheel's direction.
        { true, {}, 1.0f, 0.3, { 0.5 } },
        { true, {}, -1.0f, 0.45, { 0.25 } },
        // From a range end that is not a snap point: the first or last point.
        { true, {}, 1.0f, 0.0, { 0.25, 0.5 } },
        { true, {}, -1.0f, 1.0, { 0.5, 0.25 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " by " + juce::String (c.deltaY));
        SnapParameter p ({ 0.25, 0.5 });
        SliderFixture f (&p);
        f.slider.setIncrementMode (c.incrementMode);
        f.slider.setValue (c.start);
        for (const double expected : c.afterEachNotch)
        {
            f.wheel (wheelOf (c.deltaY), c.mods);
            EXPECT_DOUBLE_EQ (f.slider.getValue(), expected);
        }
    }

    // With the parameter's own snap list the range ends are points as well.
    Parameter level ("level", "Level", "", 2, "", 0.0, 1.0, 0.25, 0);
    level.setSnapPoints ("0.25,0.5");
    SliderFixture f (&level);
    f.slider.setValue (0.25);
    // From 0.25 the wheel goes to 0.5, then to the upper range end 1.0 that the parameter's list
    // includes, and then no further.
    for (const double expected : { 0.5, 1.0, 1.0 })
    {
        f.wheel (wheelOf (1.0f), hvntest::ctrlKey);
        EXPECT_DOUBLE_EQ (f.slider.getValue(), expected);
    }
}

TEST (BetterSlider, WheelStepsAContinuousParameterByItsRulerStep)
{
    // A 0..20 range with no decimals has a ruler step of a twentieth.
    Parameter level ("level", "Level", "", 0, "", 0.0, 20.0, 10.0, 0);
    struct Case
    {
        juce::MouseWheelDetails wheel;
        juce::ModifierKeys mods;
        double change;
    };
    // The ruler step is 0.05. Any notch size moves one step, shift divides the step by ten, and
    // shift with command keeps the full step. A smooth wheel moves deltaY * 25.6 steps (0.1 * 25.6
    // * 0.05 = 0.128), and a reversed wheel flips the sign.
    const Case cases[] = {
        { wheelOf (1.0f), {}, 0.05 },
        { wheelOf (0.3f), {}, 0.05 },          // a notch is a notch, whatever its size
        { wheelOf (-1.0f), {}, -0.05 },
        { wheelOf (1.0f), hvntest::shiftKey, 0.005 },
        { wheelOf (1.0f), juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::commandModifier),
          0.05 },
        { wheelOf (0.1f, true), {}, 0.1 * 25.6 * 0.05 },
        { wheelOf (1.0f, false, true), {}, -0.05 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.wheel.deltaY) + (c.wheel.isSmooth ? " smooth" : "")
                      + (c.wheel.isReversed ? " reversed" : "") + " mods " + juce::String (c.mods.getRawFlags()));
        SliderFixture f (&level);
        ASSERT_FLOAT_EQ ((float) f.slider.getWheelStep(), 0.05f);
        f.slider.setValue (0.5);
        f.wheel (c.wheel, c.mods);
        EXPECT_NEAR (f.slider.getValue() - 0.5, c.change, 1e-6);
    }

    // The range limits the step.
    SliderFixture f (&level);
    f.slider.setValue (0.98);
    f.wheel (wheelOf (1.0f));
    // 0.98 + 0.05 would pass 1, so the value stops at 1.0.
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 1.0);
}

TEST (BetterSlider, WheelStepsADiscreteParameterOneStepPerNotch)
{
    DiscreteParameter mode ("mode", "Mode", "", 0, 4, 2, "a|b|c|d|e", 0);
    SliderFixture f (&mode);
    // One notch moves one choice (0.25) whatever the delta's size, while a smooth delta of 3
    // leaves the value at 0.5.
    f.wheel (wheelOf (1.0f));
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.75);
    f.wheel (wheelOf (-0.2f));
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.5);
    f.wheel (wheelOf (3.0f, true));
    EXPECT_DOUBLE_EQ (f.slider.getValue(), 0.5);
}

TEST (BetterSlider, InvertedParameterWheelsTheOtherWayInIncrementMode)
{
    Parameter reversed ("rev", "Reversed", "", 0, "", 0.0, 20.0, 10.0, Parameter::inverted);
    for (const bool increment : { false, true })
    {
        SliderFixture f (&reversed);
        f.slider.setIncrementMode (increment);
        f.slider.setValue (0.5);
        f.wheel (wheelOf (1.0f));
        // Normally wheeling up raises the normalised value by the 0.05 step; in increment mode the
        // inverted parameter moves it down instead.
        EXPECT_NEAR (f.slider.getValue(), increment ? 0.45 : 0.55, 1e-6) << increment;
    }
}

// Counts what the editor base would hear from the slider.
struct GestureLog : juce::Slider::Listener
{
    juce::StringArray events;
    // Values are logged with two decimals, so they compare as text such as 0.55 and 0.60.
    void sliderValueChanged (juce::Slider* s) override { events.add ("value " + juce::String (s->getValue(), 2)); }
    void sliderDragStarted (juce::Slider*) override { events.add ("start"); }
    void sliderDragEnded (juce::Slider*) override { events.add ("end"); }
};

TEST (BetterSlider, EachWheelStepIsOneGesture)
{
    Parameter level ("level", "Level", "", 0, "", 0.0, 20.0, 10.0, 0);
    SliderFixture f (&level);
    GestureLog log;
    f.slider.addListener (&log);

    // An alt-held wheel steps without returning to the default on the way.
    f.wheel (wheelOf (1.0f));
    // Each step is logged as start, value, end. The second step continues from 0.55 to 0.60, and
    // the pointer's x of 300 plays no part.
    f.slider.mouseWheelMove (mouseAt (f.slider, 300.0f, 5.0f, juce::ModifierKeys (juce::ModifierKeys::altModifier)),
                             wheelOf (1.0f));
    EXPECT_EQ (log.events, juce::StringArray ({ "start", "value 0.55", "end", "start", "value 0.60", "end" }));

    // A wheel event with no vertical movement is ignored.
    log.events.clear();
    f.wheel (wheelOf (0.0f));
    EXPECT_TRUE (log.events.isEmpty());
    f.slider.removeListener (&log);
}

TEST (BetterSlider, TextGoesThroughTheParameter)
{
    Parameter level ("level", "Level", "dB", 1, "", 0.0, 20.0, 10.0, 0);
    BetterSlider slider;
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 20);
    slider.setBounds (0, 0, 80, 80);
    slider.updateFromParameter (&level, 0);

    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    // The box shows the parameter's text for the value 10, with one decimal and the unit.
    EXPECT_EQ (box->getText(), "10.0 dB");

    box->setText ("15 dB", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.75);
    // Text the parameter cannot parse leaves the value at 0.75, and getValueFromText returns the
    // current value for it.
    box->setText ("loud", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.75);
    EXPECT_EQ (slider.getValueFromText ("loud"), 0.75);
}

TEST (BetterSlider, DragSettingsFromTheMakerWideList)
{
    struct Case
    {
        int sensitivity;
        int mode;
        int increment;
        int pixels;
        bool velocity;
        bool incrementMode;
    };
    // The pixel counts fit 950 - 4 * sensitivity (1 gives 946, 200 gives 150). Velocity mode is on
    // only for mode 0 without increment 1. Increment values other than 1, such as 7, act as 0.
    const Case cases[] = {
        { 1, 0, 0, 946, true, false },   { 100, 0, 0, 550, true, false }, { 200, 0, 0, 150, true, false },
        { 100, 1, 0, 550, false, false }, { 100, 0, 1, 550, false, true }, { 100, 1, 1, 550, false, true },
        { 100, 0, 7, 550, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sensitivity) + "/" + juce::String (c.mode) + "/" + juce::String (c.increment));
        BetterSlider slider;
        slider.applyDragSettings (c.sensitivity, c.mode, c.increment);
        EXPECT_EQ (slider.getMouseDragSensitivity(), c.pixels);
        EXPECT_EQ (slider.getVelocityBasedMode(), c.velocity);
        EXPECT_EQ (slider.getIncrementMode(), c.incrementMode);
        // Velocity sensitivity rises from 0.6 by 1.5 across sensitivities 0..200, so 200 gives 0.6
        // + 1.5 = 2.1, as checked separately below.
        EXPECT_NEAR (slider.getVelocitySensitivity(), 0.6 + 1.5 * c.sensitivity / 200.0, 1e-12);
        EXPECT_EQ (slider.getVelocityThreshold(), 1);
        EXPECT_DOUBLE_EQ (slider.getVelocityOffset(), 0.02);
        EXPECT_FALSE (slider.getVelocityModeIsSwappable());
    }
    BetterSlider slider;
    slider.applyDragSettings (200, 0, 0);
    EXPECT_DOUBLE_EQ (slider.getVelocitySensitivity(), 2.1);
}

TEST (BetterSlider, UIScaleAndTheHiddenRuler)
{
    BetterSlider slider;
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 18);
    slider.setBounds (0, 0, 90, 70);
    // The ruler takes the slider's bounds minus the 18-pixel text box below it: 70 - 18 = 52.
    EXPECT_EQ (slider.getRuler().getBounds(), juce::Rectangle<int> (0, 0, 90, 52));
    EXPECT_EQ (slider.getRuler().getParentComponent(), nullptr);
    // Without a parent the ruler cannot be showing.
    EXPECT_FALSE (slider.getRuler().isVisible() && slider.getRuler().isShowing());

    slider.setUIScale (1.5f);
    EXPECT_EQ (slider.getUIScale(), 1.5f);
    EXPECT_EQ (slider.getRuler().scale, 1.5f);

    // A box taller than the slider leaves the ruler empty, not negative.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 90);
    slider.resized();
    EXPECT_EQ (slider.getRuler().getHeight(), 0);
}

TEST (RotaryRuler, SquareAreaTable)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> square;
    };
    // The square's side is the smaller dimension. It is centred horizontally with the offset
    // rounded down ((81 - 40) / 2 = 20.5 gives 20) and sits at the top when the area is taller
    // than wide.
    const Case cases[] = {
        { 100, 60, { 20, 0, 60, 60 } },
        { 81, 40, { 20, 0, 40, 40 } },
        { 60, 100, { 0, 0, 60, 60 } },
        { 50, 50, { 0, 0, 50, 50 } },
    };
    for (const auto& c : cases)
    {
        RotaryRuler ruler;
        ruler.setSize (c.w, c.h);
        EXPECT_EQ (ruler.getSquare(), c.square) << c.w << "x" << c.h;
        bool self = true, children = true;
        // Both flags are set to true beforehand, so the false results show the ruler intercepts no
        // clicks for itself or its children.
        ruler.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        EXPECT_TRUE ((ruler.getCachedComponentImage() != nullptr));
    }
}

} // namespace
