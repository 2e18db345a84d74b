#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace hvntest
{

// A mouse event at (x, y) on `target`, as if it had started on `origin` (a child passing it
// up) when one is given.
inline juce::MouseEvent mouseAt (juce::Component& target, float x, float y, juce::ModifierKeys mods = {},
                                 juce::Component* origin = nullptr)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             { x, y },
             mods,
             1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &target,
             origin != nullptr ? origin : &target,
             now, { x, y }, now, 1, false };
}

// One wheel move: notches unless smooth; deltaY > 0 is the wheel rolled up (away).
inline juce::MouseWheelDetails wheelOf (float deltaY, bool smooth = false, bool reversed = false)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = reversed;
    wheel.isSmooth = smooth;
    wheel.isInertial = false;
    return wheel;
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys ctrlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };
inline const juce::ModifierKeys altLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };
inline const juce::ModifierKeys ctrlKey { juce::ModifierKeys::ctrlModifier };
inline const juce::ModifierKeys shiftKey { juce::ModifierKeys::shiftModifier };

// Runs every message posted so far (the queue is first in, first out).
inline void deliverPosted()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    while (! reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// Runs every message posted so far and returns what `look` sees right after the last of them.
// A popup menu in a process without the X input focus (tests under Xvfb) closes itself on its
// first timer, about 50 ms after it opened: a look after deliverPosted() finds it open only when
// the machine was quick. The look here runs before any timer those messages started.
template <typename Look>
auto lookAfterPosted (Look look)
{
    bool reached = false;
    decltype (look()) seen {};
    juce::MessageManager::callAsync ([&] { seen = look(); reached = true; });
    while (! reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    return seen;
}

// Whether `box`'s list is open and whether any popup menu was open, closing them all: a look for
// lookAfterPosted.
inline std::pair<bool, bool> closeListAndMenus (const juce::ComboBox& box)
{
    const bool listOpen = box.isPopupActive();
    return { listOpen, juce::PopupMenu::dismissAllActiveMenus() };
}

} // namespace hvntest
