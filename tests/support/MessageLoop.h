#pragma once

#include <juce_events/juce_events.h>

namespace hvntest
{

// Runs the message loop until the condition holds or about `maxMs` of it have run (a hang guard,
// not a time measurement); returns the condition.
template <typename Condition>
bool pumpUntil (Condition&& condition, int maxMs = 10000)
{
    for (int waited = 0; waited < maxMs && ! condition(); waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

} // namespace hvntest
