#pragma once

#include <juce_core/juce_core.h>

#include <utility>

namespace hvn
{
// A value that threads share behind a lock of its own. Hosts save and restore the plug-in state
// on any thread (an autosave on a worker thread while the user loads a preset) and the editor
// changes parts of it on the message thread. The audio thread never touches such a value, and
// nothing waits for another lock while holding this one.
template <typename Value>
class Guarded
{
public:
    explicit Guarded (Value initial = {}) : value (std::move (initial)) {}

    Value get() const
    {
        const juce::ScopedLock sl (lock);
        return value;
    }

    void set (Value newValue)
    {
        // The old value is destroyed outside the lock.
        {
            const juce::ScopedLock sl (lock);
            std::swap (value, newValue);
        }
    }

    // Runs fn on the value under the lock: several reads or writes that belong together, or a
    // read of a large value without copying it.
    template <typename Fn>
    decltype (auto) with (Fn&& fn)
    {
        const juce::ScopedLock sl (lock);
        return fn (value);
    }

    template <typename Fn>
    decltype (auto) with (Fn&& fn) const
    {
        const juce::ScopedLock sl (lock);
        return fn (std::as_const (value));
    }

private:
    mutable juce::CriticalSection lock;
    Value value;

    JUCE_DECLARE_NON_COPYABLE (Guarded)
};
} // namespace hvn
