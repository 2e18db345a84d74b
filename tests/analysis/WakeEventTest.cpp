/*
 * Checks that signals coalesce: two signals before a wait give one successful wait. It also checks
 * that a waiter on another thread wakes once for each signal when a signal is only sent after the
 * previous wake was counted.
 */
#include "analysis/WakeEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (WakeEvent, SignalsCoalesceAndAreConsumedOnce)
{
    hvn::WakeEvent event;
    EXPECT_FALSE (event.wait (0));
    event.signal();
    event.signal();
    EXPECT_TRUE (event.wait (0));
    // The single pending wake was used up by the previous wait, so this one has nothing left to
    // consume.
    EXPECT_FALSE (event.wait (1));
}

TEST (WakeEvent, WakesAWaiterOnAnotherThread)
{
    hvn::WakeEvent event;
    std::atomic<int> wakes { 0 };
    std::thread waiter ([&]
    {
        for (int i = 0; i < 3; ++i)
            if (event.wait (60000))
                ++wakes;
    });
    // Each signal waits until the previous one was consumed, so none coalesce.
    for (int i = 0; i < 3; ++i)
    {
        // Sending back to back would let signals merge, and the waiter's third wait would then
        // block until its long timeout.
        while (wakes.load() != i)
            std::this_thread::yield();
        event.signal();
    }
    waiter.join();
    EXPECT_EQ (wakes.load(), 3);
}
