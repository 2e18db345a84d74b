#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

namespace hvntest
{
// Holds a lock on a thread of its own, as an audio thread inside a block does, from construction
// until destruction, or for at most 3 s so that a caller that waits for it cannot hang the test.
class LockHeldElsewhere
{
public:
    explicit LockHeldElsewhere (const juce::CriticalSection& lock)
        : thread ([this, &lock]
                  {
                      const juce::ScopedLock sl (lock);
                      holding = true;
                      for (int i = 0; i < 3000 && ! done; ++i)
                          juce::Thread::sleep (1);
                      released = true;
                  })
    {
        while (! holding)
            juce::Thread::yield();
    }

    ~LockHeldElsewhere()
    {
        done = true;
        thread.join();
    }

    // False once the holder gave up: whatever the caller did meanwhile waited for the lock.
    bool stillHeld() const noexcept { return ! released; }

private:
    std::atomic<bool> holding { false }, done { false }, released { false };
    std::thread thread;
};
} // namespace hvntest
