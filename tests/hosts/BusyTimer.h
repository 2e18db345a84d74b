#pragma once

#include <juce_events/juce_events.h>

namespace hvntest
{

// A host's own work on its message thread: each timer call keeps the thread busy for `busyMs`,
// as a host with many windows or a loaded machine does. The editor's ticks then come slower.
class BusyTimer : public juce::Timer
{
public:
    explicit BusyTimer (double ms) : busyMs (ms) {}

    void timerCallback() override
    {
        const double start = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - start < busyMs)
        {
        }
    }

    const double busyMs;
};

} // namespace hvntest
