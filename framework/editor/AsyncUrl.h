#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <memory>

// One fetch of a URL, as text or as an image, on a thread of its own named "url". The results
// reach the listeners on that thread while it holds the message-manager lock, so listeners may
// touch components but must never wait for the message thread. Once the thread is asked to
// stop, no listener is called.
class AsyncUrl : public juce::Thread,
                 public juce::ChangeBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void urlTextReceived (AsyncUrl*, const juce::String&) {}
        virtual void urlImageReceived (AsyncUrl*, const juce::Image&) {}
        virtual void urlError (AsyncUrl*, const juce::String&) {}
        virtual void urlProgress (AsyncUrl*, float) {}
    };

    enum Mode { textMode = 0, imageMode = 1 };

    // curl counts its connection time-out in whole seconds; one second keeps a dead address
    // well inside the owners' 2000 ms stop time-out. 0 waits without limit.
    int connectionTimeoutMs = 1000;
    // How long the destructor waits for its own thread after cancelling the fetch.
    static constexpr int stopTimeoutMs = 2000;

    AsyncUrl();
    // Cancels the fetch and stops the thread before any member goes.
    ~AsyncUrl() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void run() override;

    // Abandons a running fetch and waits for the thread; true when it ended by itself.
    bool cancelAndStop (int timeoutMs);

    // Whether the fetch is to be abandoned.
    bool isCancelled() const { return cancelled.load(); }

    // Set these before starting the thread.
    int32_t mode = textMode;
    std::atomic<int32_t> status { 0 };
    juce::URL url;
    juce::String receivedText;
    std::atomic<bool> cancelled { false };

    // Called on the fetching thread as `run` ends by itself; tests watch the thread with it.
    std::function<void()> runEnded;

private:
    void fetch();
    juce::MemoryBlock readWhole (bool keepStatus);
    juce::Image decodeImage (const juce::MemoryBlock& data) const;
    void reportProgress (int done, int total);

    // The listeners: added on the message thread, read on the fetching thread.
    juce::Array<Listener*, juce::CriticalSection> listeners;

    // The stream being read, reachable from the destructor so that it can cancel the read.
    juce::CriticalSection streamLock;
    juce::WebInputStream* openStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncUrl)
};
