#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Threads that were asked to stop but may still be inside a call that does not look at the
// request, such as a read from slow or stalled storage. Killing one would leave the locks and
// state of what it was in broken, so each ends on its own: it is deleted once it has ended, and
// the destructor waits for the rest without a limit. Used from one thread at a time (the
// message thread, then the owner's destruction).
class RetiredThreads
{
public:
    RetiredThreads() = default;
    ~RetiredThreads();

    // Asks the thread to stop and keeps it until it has ended; deletes the kept ones that have.
    void retire (std::unique_ptr<juce::Thread> thread);
    // Waits for every kept thread to end, then deletes them all.
    void waitForAll();
    // Kept threads that are still running.
    int running() const;

private:
    std::vector<std::unique_ptr<juce::Thread>> threads;

    JUCE_DECLARE_NON_COPYABLE (RetiredThreads)
};
