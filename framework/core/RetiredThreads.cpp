/*
 * Holds threads that were told to stop until each has ended, pruning the ended ones on every
 * retire() and waiting for the rest in waitForAll().
 */
#include "framework/core/RetiredThreads.h"

#include <algorithm>

RetiredThreads::~RetiredThreads()
{
    waitForAll();
}

void RetiredThreads::retire (std::unique_ptr<juce::Thread> thread)
{
    // Deleting a thread that has ended waits for nothing.
    threads.erase (std::remove_if (threads.begin(), threads.end(),
                                   [] (const auto& t) { return ! t->isThreadRunning(); }),
                   threads.end());
    if (thread == nullptr)
        return;
    thread->signalThreadShouldExit();
    // notify() wakes a thread blocked in wait(), so it sees the exit request at once instead of
    // after its wait times out.
    thread->notify();
    threads.push_back (std::move (thread));
}

void RetiredThreads::waitForAll()
{
    for (auto& t : threads)
        t->stopThread (-1); // no time limit: never kills
    threads.clear();
}

int RetiredThreads::running() const
{
    return (int) std::count_if (threads.begin(), threads.end(), [] (const auto& t) { return t->isThreadRunning(); });
}
