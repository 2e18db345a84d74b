#include "framework/editor/SubMenuComboButton.h"

SubMenuComboButton::SubMenuComboButton()
{
    setRepaintsOnMouseActivity (false);
    setPaintingIsUnclipped (true);
    setBufferedToImage (false);
}

SubMenuComboButton::~SubMenuComboButton()
{
    listeners.clear();
}

void SubMenuComboButton::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void SubMenuComboButton::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void SubMenuComboButton::mouseDrag (const juce::MouseEvent& e)
{
    // The button state is left as the press set it, so a release anywhere still clicks.
    lastDragPosition = e.getPosition();
}

void SubMenuComboButton::mouseDoubleClick (const juce::MouseEvent&) {}

void SubMenuComboButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || wheel.deltaY == 0.0f || wheel.isSmooth)
        return;

    int delta = wheel.deltaY > 0 ? -1 : 1;
    if (wheel.isReversed)
        delta = -delta;

    // Last added first, over a copy: a listener removed during the calls is not called, and
    // one that deletes the button ends them.
    juce::Component::SafePointer<SubMenuComboButton> alive (this);
    const auto snapshot = listeners;
    for (int i = snapshot.size(); --i >= 0;)
    {
        auto* listener = snapshot.getUnchecked (i);
        if (! listeners.contains (listener))
            continue;
        listener->subMenuComboButtonStepped (this, delta);
        if (alive == nullptr)
            return;
    }
}
