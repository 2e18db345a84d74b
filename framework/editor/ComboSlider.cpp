/*
 * Combo box driven like a slider: a vertical drag steps the selection, the wheel steps it,
 * alt-click resets to defaultIndex, and only a plain click's release opens the list. Press, drag
 * and release share flags that mouseUp reads to tell a click from a drag step or a reset. Every
 * selection change is sent asynchronously.
 */
#include "framework/editor/ComboSlider.h"

ComboSlider::ComboSlider()
{
    setRepaintsOnMouseActivity (false);
    setPaintingIsUnclipped (true);
    setBufferedToImage (false);
}

ComboSlider::~ComboSlider() = default;

void ComboSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown())
    {
        setSelectedItemIndex (defaultIndex, juce::sendNotificationAsync);
        resetByAltClick = true;
    }
    // The press never opens the list; the release decides.
    popupOpenedByClick = false;
    mouseIsDown = true;
    steppedByDrag = false;
    lastStepPosition = lastMousePosition = e.getPosition();
}

void ComboSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (isEnabled() && dragStepping)
    {
        // dy counts from the last step, not the press: with dragStepPixels 10, a 25-pixel drag
        // down steps at 10 and 20, two items, and never past either end.
        const int dy = e.getPosition().y - lastStepPosition.y;
        const int selected = getSelectedItemIndex();
        bool stepped = false;
        if (dy >= dragStepPixels && selected + 1 < getNumItems())
        {
            setSelectedItemIndex (selected + 1, juce::sendNotificationAsync);
            stepped = true;
        }
        else if (dy <= -dragStepPixels && selected >= 1)
        {
            setSelectedItemIndex (selected - 1, juce::sendNotificationAsync);
            stepped = true;
        }
        if (stepped)
        {
            lastStepPosition = e.getPosition();
            steppedByDrag = true;
        }
    }
    lastMousePosition = e.getPosition();
}

void ComboSlider::mouseUp (const juce::MouseEvent& e)
{
    mouseIsDown = false;
    if (! steppedByDrag && ! popupOpenedByClick && ! resetByAltClick && isEnabled())
    {
        // JUCE's press handler, called here on the release, is what opens the list.
        juce::ComboBox::mouseDown (e);
        popupOpenedByClick = true;
    }
    else
    {
        // The release of the click that closed the list must not open it again.
        popupOpenedByClick = false;
    }
    resetByAltClick = false;
}

void ComboSlider::mouseExit (const juce::MouseEvent&)
{
    // Leaving without focus forgets the open list, so the next click opens it again.
    if (! hasKeyboardFocus (true))
        popupOpenedByClick = false;
}

void ComboSlider::mouseDoubleClick (const juce::MouseEvent&) {}

void ComboSlider::stepBy (int direction)
{
    const int selected = getSelectedItemIndex();
    if (direction > 0)
    {
        // With nothing selected, a forward step selects the first item; a backward step does
        // nothing.
        if (selected < 0)
            setSelectedItemIndex (0, juce::sendNotificationAsync);
        else if (selected + 1 < getNumItems())
            setSelectedItemIndex (selected + 1, juce::sendNotificationAsync);
    }
    else if (direction < 0 && selected >= 1)
    {
        setSelectedItemIndex (selected - 1, juce::sendNotificationAsync);
    }
}

void ComboSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || wheel.deltaY == 0.0f)
        return;
    // With the flag set, only wheel events passed up from a child are handled.
    if (ignoreOwnWheelEvents && e.eventComponent == e.originalComponent)
        return;
    if (wheel.isSmooth)
        return;
    // Scrolling up moves towards the first item.
    int direction = wheel.deltaY > 0 ? -1 : 1;
    if (wheel.isReversed)
        direction = -direction;
    stepBy (direction);
}
