#include "framework/editor/AsyncUrl.h"

#include <limits>

namespace
{
// A reply is a version text or a small picture; anything past this is not worth holding.
constexpr size_t maxBodyBytes = 16u * 1024u * 1024u;
} // namespace

AsyncUrl::AsyncUrl() : juce::Thread ("url") {}

AsyncUrl::~AsyncUrl()
{
    // The thread reads the members below: it has to end before any of them goes.
    cancelAndStop (stopTimeoutMs);
}

void AsyncUrl::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void AsyncUrl::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

bool AsyncUrl::cancelAndStop (int timeoutMs)
{
    cancelled = true;
    signalThreadShouldExit();
    {
        // A curl read cannot be abandoned from its progress: cancel the stream itself.
        const juce::ScopedLock sl (streamLock);
        if (openStream != nullptr)
            openStream->cancel();
    }
    return stopThread (timeoutMs);
}

void AsyncUrl::run()
{
    fetch();
    if (runEnded)
        runEnded();
}

void AsyncUrl::reportProgress (int done, int total)
{
    const float fraction = total > 0 ? (float) done / (float) total : 0.0f;
    const juce::ScopedLock sl (listeners.getLock());
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->urlProgress (this, fraction);
}

juce::MemoryBlock AsyncUrl::readWhole (bool keepStatus)
{
    juce::MemoryBlock data;
    if (url.isEmpty())
        return data;

    std::unique_ptr<juce::InputStream> local;
    std::unique_ptr<juce::WebInputStream> web;
    juce::InputStream* in = nullptr;

    if (url.isLocalFile())
    {
        local = url.getLocalFile().createInputStream();
        in = local.get();
    }
    else
    {
        web = std::make_unique<juce::WebInputStream> (url, false);
        web->withConnectionTimeout (connectionTimeoutMs);
        {
            const juce::ScopedLock sl (streamLock);
            if (cancelled.load())
                return data;
            openStream = web.get();
        }
        if (web->connect (nullptr))
        {
            if (keepStatus)
                status = web->getStatusCode();
            in = web.get();
        }
    }

    if (in != nullptr)
    {
        const auto total = in->getTotalLength();
        char buffer[8192];
        while (! cancelled.load() && data.getSize() < maxBodyBytes)
        {
            const int n = in->read (buffer, (int) sizeof (buffer));
            if (n <= 0)
                break;
            data.append (buffer, (size_t) n);
            reportProgress ((int) juce::jmin<size_t> (data.getSize(), (size_t) std::numeric_limits<int>::max()),
                            (int) juce::jlimit<juce::int64> (-1, std::numeric_limits<int>::max(), total));
        }
    }

    if (web != nullptr)
    {
        const juce::ScopedLock sl (streamLock);
        openStream = nullptr;
    }
    return data;
}

juce::Image AsyncUrl::decodeImage (const juce::MemoryBlock& data) const
{
    if (data.getSize() <= 4)
        return {};

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    juce::GIFImageFormat gif;
    for (juce::ImageFileFormat* format : { (juce::ImageFileFormat*) &png, (juce::ImageFileFormat*) &jpeg,
                                           (juce::ImageFileFormat*) &gif })
    {
        juce::MemoryInputStream probe (data, false);
        if (format->canUnderstand (probe))
        {
            juce::MemoryInputStream in (data, false);
            return format->decodeImage (in);
        }
    }
    return {};
}

void AsyncUrl::fetch()
{
    status = 0;
    juce::Image image;

    if (mode == textMode)
    {
        receivedText = {};
        const auto data = readWhole (true);
        if (cancelled.load())
            return;
        receivedText = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    }
    else
    {
        image = decodeImage (readWhole (false));
        if (cancelled.load())
            return;
    }

    // Gained only while the thread is not asked to stop; the listeners may touch components.
    const juce::MessageManagerLock mml (this);
    if (! mml.lockWasGained())
        return;

    const juce::ScopedLock sl (listeners.getLock());
    for (int i = listeners.size(); --i >= 0;)
    {
        auto* listener = listeners.getUnchecked (i);
        if (mode != textMode)
            listener->urlImageReceived (this, image);
        else if (receivedText.isNotEmpty() && status.load() <= 399)
            listener->urlTextReceived (this, receivedText);
        else
            listener->urlError (this, juce::String (status.load()));
    }
}
