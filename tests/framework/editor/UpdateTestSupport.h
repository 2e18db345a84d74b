#pragma once

#include "framework/editor/AsyncUrl.h"
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

// Listeners, message pumping and tiny local servers for the update-check tests. Nothing here
// leaves the machine.
namespace updatetest
{

// Logs "<name> text <t>", "<name> error <status>" or "<name> image <w>x<h>". The log is touched
// only under the message-manager lock, so the test thread reads it safely between pumps.
struct Recorder : AsyncUrl::Listener
{
    Recorder (const juce::String& n, juce::StringArray& l) : name (n), log (l) {}

    void urlTextReceived (AsyncUrl*, const juce::String& text) override { note ("text " + text); }
    void urlError (AsyncUrl*, const juce::String& status) override { note ("error " + status); }
    void urlImageReceived (AsyncUrl*, const juce::Image& image) override
    {
        note ("image " + juce::String (image.getWidth()) + "x" + juce::String (image.getHeight()));
    }
    void urlProgress (AsyncUrl*, float) override { ++progressCalls; }

    void note (const juce::String& what)
    {
        if (auto* thread = juce::Thread::getCurrentThread())
            threadName = thread->getThreadName();
        heldMessageLock = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
        log.add (name + " " + what);
    }

    juce::String name;
    juce::StringArray& log;
    juce::String threadName;
    bool heldMessageLock = false;
    std::atomic<int> progressCalls { 0 };
};

// Runs the message loop until the condition holds; false if it never does (a hang guard, not a
// time measurement).
inline bool pumpUntil (const std::function<bool()>& done) { return hvntest::pumpUntil (done, 30000); }

// A local port that nothing listens on.
inline int closedLocalPort()
{
    juce::StreamingSocket probe;
    probe.createListener (0, "127.0.0.1");
    const int port = probe.getBoundPort();
    probe.close();
    return port;
}

// Reads one request's head from a connection.
inline juce::String readRequestHead (juce::StreamingSocket& connection)
{
    juce::String head;
    char buffer[2048];
    while (! head.contains ("\r\n\r\n") && connection.waitUntilReady (true, 10000) == 1)
    {
        const int n = connection.read (buffer, (int) sizeof (buffer), false);
        if (n <= 0)
            break;
        head += juce::String::fromUTF8 (buffer, n);
    }
    return head;
}

// Accepts one connection, reads the request and sends a fixed reply.
class OneReplyServer : public juce::Thread
{
public:
    explicit OneReplyServer (const juce::String& replyText) : juce::Thread ("reply server"), reply (replyText)
    {
        listener.createListener (0, "127.0.0.1");
        port = listener.getBoundPort();
        startThread();
    }

    ~OneReplyServer() override { stopThread (10000); }

    void run() override
    {
        while (! threadShouldExit())
        {
            if (listener.waitUntilReady (true, 50) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
            if (connection == nullptr)
                return;
            request = readRequestHead (*connection);
            connection->write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
            connection->close();
            return;
        }
    }

    juce::StreamingSocket listener;
    juce::String reply;
    juce::String request;
    int port = 0;
};

// Accepts a connection and reads the request, then never answers.
class SilentServer
{
public:
    SilentServer()
    {
        listener.createListener (0, "127.0.0.1");
        port = listener.getBoundPort();
    }

    // True once a request has arrived.
    bool waitForRequest()
    {
        if (listener.waitUntilReady (true, 30000) != 1)
            return false;
        connection.reset (listener.waitForNextConnection());
        return connection != nullptr && readRequestHead (*connection).startsWith ("GET ");
    }

    juce::StreamingSocket listener;
    std::unique_ptr<juce::StreamingSocket> connection;
    int port = 0;
};

} // namespace updatetest
