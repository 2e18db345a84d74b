#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hvntest
{

// Clicks delivered to a desktop window's peer: they go through JUCE's hit testing, modal checks
// and mouse dispatch as the window system's own events would, so only what a user can reach is
// reached. Each event is a second after the last, so that no two clicks make a double click.
class PeerClicks
{
public:
    void event (juce::Component& topLevel, juce::Point<float> at, juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;
        if (auto* peer = topLevel.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
        time += 1000;
    }

    // Moves there, presses and releases; `at` is in the top-level window's coordinates.
    void clickAt (juce::Component& topLevel, juce::Point<int> at,
                  juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        event (topLevel, at.toFloat(), {});
        event (topLevel, at.toFloat(), button);
        event (topLevel, at.toFloat(), {});
    }

    // A click on the middle of a component in whichever window holds it.
    void click (juce::Component& target, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        auto* top = target.getTopLevelComponent();
        clickAt (*top, top->getLocalPoint (&target, target.getLocalBounds().getCentre()), button);
    }

private:
    juce::int64 time = juce::Time::currentTimeMillis();
};

} // namespace hvntest
