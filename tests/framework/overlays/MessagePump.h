#pragma once

#include <juce_events/juce_events.h>

namespace hvntest
{

// Delivers every message posted so far: posts a marker and runs the loop until it arrives.
// The queue is first in, first out, so whatever was posted before the marker has run.
inline void deliverPostedMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    while (! reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// Records change and action messages in arrival order ("change" or the action text).
struct MessageLog : juce::ChangeListener,
                    juce::ActionListener
{
    juce::StringArray entries;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { entries.add ("change"); }
    void actionListenerCallback (const juce::String& message) override { entries.add (message); }
};

} // namespace hvntest
