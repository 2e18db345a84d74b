/*
 * Ties a juce::Slider to one Parameter in normalised units: updateFromParameter copies range,
 * interval, value, wheel step, double-click default and text mode, and text conversions go through
 * the parameter. The mouse handlers record button state and raw modifiers, which snapValue reads
 * to decide whether to snap. Wheel moves either walk the snap points or add a continuous step,
 * wrapped in a press and release. findNearest and nextSnapStep are reached only after
 * hasSnapPoints confirms a parameter.
 */
#include "framework/editor/BetterSlider.h"

#include "framework/core/Parameter.h"

#include <cmath>

BetterSlider::BetterSlider()
{
    setOpaque (false);
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
}

// Members go first (the ruler), then the slider.
BetterSlider::~BetterSlider() = default;

// The parameter is stored even when null; texts then fall back to two decimals, nothing snaps, and
// range and value stay as they were.
void BetterSlider::updateFromParameter (Parameter* p, int index)
{
    parameter = p;
    parameterIndex = index;
    if (p == nullptr)
        return;

    double lo = p->valueToNormalised (p->getDisplayMinimum());
    double hi = p->valueToNormalised (p->getDisplayMaximum());
    if ((p->getFlags() & Parameter::inverted) != 0)
        std::swap (lo, hi);
    // Whatever the inverted flag did, the range ends ascending: ends 0.8 and 0.2 become 0.2 to
    // 0.8.
    if (lo > hi)
        std::swap (lo, hi);

    // Steps set the interval: 5 steps give 1/4 = 0.25, so values land on 0, 0.25 ... 1; 0 or 1
    // step gives 0, a continuous slider.
    const int steps = p->getNumSteps();
    // A display range that collapses to a point would make an empty slider range.
    if (hi > lo)
        setRange (lo, hi, steps >= 2 ? 1.0 / (steps - 1) : 0.0);

    setValue (snapValue (p->getNormalisedValue(), notDragging), juce::dontSendNotification);
    wheelStep = p->getRulerStep (true);

    // The default the parameter was built or last re-ranged with, not the one presets replace.
    setDoubleClickReturnValue (true, p->valueToNormalised (p->getInitialDefault()));

    if (steps == 0)
        setTextBoxIsEditable (true);
    updateText();
}

bool BetterSlider::hasSnapPoints() const
{
    return parameter != nullptr && ! parameter->getSnapPoints().isEmpty();
}

bool BetterSlider::isInvertedParameter() const
{
    return parameter != nullptr && (parameter->getFlags() & Parameter::inverted) != 0;
}

// Distances compare as floats. With snap points at 0.3 and 0.6 and v 0.45: 0 is 0.45 away, 0.3 is
// 0.15 and wins as index 0, 0.6 ties and loses.
BetterSlider::Nearest BetterSlider::findNearest (double v) const
{
    // 0 first, then the snap points, then 1; a later candidate wins only when strictly nearer.
    Nearest best { 0.0, -1 };
    float bestDistance = std::abs ((float) v);
    const auto& points = parameter->getSnapPoints();
    for (int i = 0; i < points.size(); ++i)
    {
        const double candidate = parameter->valueToNormalised (points.getUnchecked (i));
        const float distance = std::abs ((float) (candidate - v));
        if (distance < bestDistance)
        {
            best = { candidate, i };
            bestDistance = distance;
        }
    }
    if (std::abs ((float) (1.0 - v)) < bestDistance)
        best = { 1.0, -1 };
    return best;
}

double BetterSlider::snapValue (double value, DragMode)
{
    if (! hasSnapPoints() || ! mouseIsDown)
        return value;
    const bool ctrlOrRight =
        (lastModifiers & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier)) != 0;
    // Equal means no snap: outside increment mode a plain drag stays free, inside it a ctrl or
    // right-button drag does.
    if (ctrlOrRight == incrementMode)
        return value;
    return findNearest (value).value;
}

double BetterSlider::getValueFromText (const juce::String& text)
{
    if (parameter != nullptr)
    {
        float n = 0.0f;
        if (parameter->textWithUnitToNormalised (text, n))
            return n;
    }
    return getValue();
}

juce::String BetterSlider::getTextFromValue (double value)
{
    if (parameter != nullptr)
        return parameter->getTextWithUnitForNormalised ((float) value);
    return juce::String (value, 2);
}

void BetterSlider::mouseEnter (const juce::MouseEvent&) {}
void BetterSlider::mouseExit (const juce::MouseEvent&) {}

void BetterSlider::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    // Recorded before JUCE's handler, so any snapValue call it makes sees this press's modifiers.
    lastModifiers = e.mods.getRawFlags();
    juce::Slider::mouseDown (e);
}

void BetterSlider::mouseDrag (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    lastModifiers = e.mods.getRawFlags();
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void BetterSlider::mouseUp (const juce::MouseEvent& e)
{
    // The button counts as down until JUCE's release handling is done, so a snapValue call from it
    // still snaps.
    juce::Slider::mouseUp (e);
    mouseIsDown = false;
}

double BetterSlider::nextSnapStep (double v, const juce::MouseWheelDetails& wheel) const
{
    const auto& points = parameter->getSnapPoints();
    const int last = points.size() - 1;
    const auto normalised = [&] (int i) { return (double) parameter->valueToNormalised (points.getUnchecked (i)); };

    const auto nearest = findNearest (v);
    // With snap points 0.25, 0.5 and 0.75, v 0.6 and the wheel up: nearest is index 1 (0.5); 0.6
    // >= 0.5 raises it to 2, giving 0.75; wheel down keeps 0.5, since 0.5 >= 0.6 fails.
    int index = nearest.snapIndex;
    if (index < 0)
    {
        // A range end that is also a snap point keeps that point's place.
        for (int i = 0; i <= last && index < 0; ++i)
            if (normalised (i) == nearest.value)
                index = i;
        // No snap point matches the end: the first point stands for 0, the last for 1.
        if (index < 0)
            index = v < 0.5 ? 0 : last;
    }

    // A smooth wheel gives no direction, so it only settles on the nearest point.
    int direction = wheel.isSmooth ? 0 : (wheel.deltaY > 0 ? 1 : -1);
    if (isInvertedParameter() && incrementMode)
        direction = -direction;
    if (wheel.isReversed)
        direction = -direction;

    if (direction > 0 && v >= normalised (index))
        ++index;
    if (direction < 0 && normalised (index) >= v)
        --index;
    // Clamping keeps the index on the first or last point at either end.
    return normalised (juce::jlimit (0, last, index));
}

double BetterSlider::continuousStep (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) const
{
    const double dy = wheel.deltaY;
    const double interval = getInterval();
    double step = 0.0;
    if (interval == 0.0)
    {
        // A smooth delta scales the ruler step: deltaY 0.1 with wheelStep 0.05 gives 0.128, a
        // tenth of that with shift alone; a notched wheel moves one wheelStep.
        step = wheel.isSmooth ? dy * 25.6 * wheelStep : (dy > 0 ? wheelStep : -wheelStep);
        if (e.mods.isShiftDown() && ! e.mods.isCommandDown())
            step *= 0.1;
    }
    else if (! wheel.isSmooth)
    {
        // A stepped slider moves one interval per notch; for a smooth wheel the step stays 0.
        step = dy > 0 ? interval : -interval;
    }
    if (isInvertedParameter() && incrementMode)
        step = -step;
    if (wheel.isReversed)
        step = -step;
    return step;
}

void BetterSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }
    if (wheel.deltaY == 0.0f)
        return;

    const double v = getValue();
    const bool snapStepping = e.mods.isCtrlDown() != incrementMode && hasSnapPoints();
    double newValue = snapStepping ? nextSnapStep (v, wheel) : v + continuousStep (e, wheel);
    newValue = juce::jlimit (getMinimum(), getMaximum(), newValue);

    // Each step is one gesture: drag start, the change, drag end. The press carries no
    // modifiers, so that an alt-held wheel does not also return to the default, and the
    // slider must not jump to the pointer on it.
    const juce::MouseEvent press (e.source, e.position, juce::ModifierKeys(), e.pressure, e.orientation, e.rotation,
                                  e.tiltX, e.tiltY, e.eventComponent, e.originalComponent, e.eventTime,
                                  e.mouseDownPosition, e.mouseDownTime, 1, false);
    const bool snapsToPointer = getSliderSnapsToMousePosition();
    setSliderSnapsToMousePosition (false);
    // A listener reached from the press or the change may delete this slider; the pointer then
    // turns null and the rest is skipped.
    juce::Component::SafePointer<BetterSlider> alive (this);
    juce::Slider::mouseDown (press);
    if (alive == nullptr)
        return;
    setSliderSnapsToMousePosition (snapsToPointer);
    setValue (snapValue (newValue, notDragging), juce::sendNotificationSync);
    if (alive == nullptr)
        return;
    juce::Slider::mouseUp (press);
}

void BetterSlider::paint (juce::Graphics&) {}

void BetterSlider::paintOverChildren (juce::Graphics& g)
{
    juce::Slider::paint (g);
}

void BetterSlider::resized()
{
    juce::Slider::resized();
    // The ruler covers the area above the text box; jmax keeps its height at 0 or more.
    ruler.setBounds (0, 0, getWidth(), juce::jmax (0, getHeight() - getTextBoxHeight()));
}

void BetterSlider::visibilityChanged() {}
void BetterSlider::modifierKeysChanged (const juce::ModifierKeys&) {}

int BetterSlider::dragSensitivityFor (int mouseSensitivity) noexcept
{
    const double s = juce::jlimit (1, 200, mouseSensitivity);
    // s = 100 gives floor(0.5 * 800) + 150 = 550; input outside 1..200 acts as the nearer end.
    return (int) std::floor ((1.0 - s / 200.0) * 800.0) + 150;
}

void BetterSlider::applyDragSettings (int mouseSensitivity, int sliderMode, int incrementSetting)
{
    const int s = juce::jlimit (1, 200, mouseSensitivity);
    setVelocityBasedMode (sliderMode == 0 && incrementSetting != 1);
    setMouseDragSensitivity (dragSensitivityFor (s));
    // Velocity sensitivity runs from about 0.61 at 1 to 2.1 at 200.
    setVelocityModeParameters (0.6 + 1.5 * s / 200.0, 1, 0.02, false,
                               (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier
                                                            | juce::ModifierKeys::altModifier
                                                            | juce::ModifierKeys::commandModifier));
    incrementMode = (incrementSetting == 1);
}

void BetterSlider::setUIScale (float s)
{
    uiScale = s;
    ruler.scale = s;
    resized();
}
