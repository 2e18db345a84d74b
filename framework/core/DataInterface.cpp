/*
 * Runs both sides of the value exchange. On the editor side it marks ids as pending and gets their
 * answers, either locally through the processor's callback lock or from a remote endpoint, then
 * stores each answer in cache and sets its bit in valid. On the processor side, handleMessage
 * turns request and control messages into getValue and setValue calls. Locally, pollReplies
 * captures directly, by trying the lock, or by asking the audio thread through editorWaiting and
 * the two events. The vars are then built outside the lock. Remote requests carry flat arrays of
 * ids, and replies carry flat arrays of id/value pairs.
 */
#include "framework/core/DataInterface.h"

#include <limits>

namespace
{
// Counts both the remote send attempts and the polling rounds, each about 1 ms apart, so
// requestRemoteValue can spend roughly 200 ms before it returns false.
constexpr int remoteAttempts = 100;
// When no chunk boundary answers within this time, pollReplies stops waiting and takes the
// callback lock itself.
constexpr int startedWaitMs = 10;
// Once the audio thread has signalled the start, the editor allows it up to a second to finish
// before blocking on the callback lock.
constexpr int finishedWaitMs = 1000;
} // namespace

DataInterface::DataInterface (const juce::CriticalSection* lock)
    : cache ((size_t) numIds), callbackLock (lock)
{
    // Elements of a std::array of std::atomic are not zeroed by default construction before C++20,
    // so each flag is stored explicitly.
    for (auto& flag : pending)
        flag.store (0);
}

DataInterface::~DataInterface() = default;

template <typename Fn>
void DataInterface::withCallbackLock (Fn&& fn)
{
    // Without an owner there is no lock to take.
    if (callbackLock == nullptr)
    {
        fn();
        return;
    }

    const juce::ScopedLock sl (*callbackLock);
    fn();
}

//==============================================================================
void DataInterface::postRequest (int32_t id)
{
    if (! isId (id))
        return;

    // The old answer stops counting before the flag goes up, so isValid cannot report a value
    // captured for an earlier request of this id.
    valid.fetch_and (~(1u << id));
    pending[(size_t) id].exchange (1);
}

bool DataInterface::sendPendingRequests()
{
    // Every answer is dropped here, at the end of a tick, whether or not it is requested again;
    // locally, only the pending flags carry requests on to the next pollReplies.
    valid.store (0);

    auto* endpoint = getRemote();
    if (endpoint == nullptr)
        return true;

    juce::Array<juce::var> ids;
    for (int id = 0; id < numIds; ++id)
        if (pending[(size_t) id].load() != 0)
            ids.add (id);

    if (ids.isEmpty())
        return true;

    // The payload lists the pending ids, e.g. [0, 3] when ids 0 and 3 are pending; the flags stay
    // set until a reply for those ids is taken.
    return endpoint->send (requestCode, juce::var (ids));
}

bool DataInterface::pollReplies()
{
    // In remote mode this returns whether a message was taken, not whether it answered anything.
    if (auto* endpoint = getRemote())
        return pollRemoteReplies (*endpoint);

    bool anyPending = false;
    for (auto& flag : pending)
        anyPending = anyPending || flag.load() != 0;

    if (! anyPending)
        return true;

    // Capture runs directly on the message thread when there is no lock to take or when
    // captureValue needs none.
    if (callbackLock == nullptr || capturesWithoutCallbackLock())
    {
        capturePendingRequests();
        storeCapturedAnswers();
        return true;
    }

    // A free lock is held only for the capture; the vars are built after exit so that the audio
    // thread can get the lock back quickly.
    if (callbackLock->tryEnter())
    {
        capturePendingRequests();
        callbackLock->exit();
        storeCapturedAnswers();
        return true;
    }

    // The audio thread is inside a block. A signal left over from an earlier poll (the audio
    // thread claimed the mark just as that poll gave up) must not end these waits before this
    // raise is answered, so both events start unsignalled. Any earlier answer finished before
    // that poll returned: it either consumed both signals or took the callback lock after them.
    startedEvent.reset();
    finishedEvent.reset();
    // Raised only after both resets, so a claim by the audio thread always signals events that
    // this poll is waiting on.
    editorWaiting.exchange (1);

    const bool started = startedEvent.wait (startedWaitMs);
    // Withdrawn at once: if the audio thread has not claimed the mark by now, its compare-exchange
    // fails from here on.
    editorWaiting.exchange (0);

    if (! (started && finishedEvent.wait (finishedWaitMs)))
    {
        // Either the audio thread reached no chunk boundary in time, or it is still capturing;
        // in both cases whatever it took is done once we hold the lock, and the rest is taken
        // here.
        captureUnderCallbackLock();
    }

    // Runs in every case, after all capturing is over, outside the callback lock.
    storeCapturedAnswers();
    return true;
}

bool DataInterface::requestValue (int32_t id)
{
    if (! isId (id))
        return false;

    if (getRemote() != nullptr)
        return requestRemoteValue (id);

    // Unlike postRequest, this neither clears the valid bit nor touches the pending flag, so a
    // failed request leaves the previous answer readable.
    bool capturedNow = false;
    if (capturesWithoutCallbackLock())
        capturedNow = captureValue (id);
    else
        withCallbackLock ([&] { capturedNow = captureValue (id); });
    if (! capturedNow)
        return false;

    auto v = makeCapturedValue (id);
    if (v.isVoid())
        return false;
    storeAnswer (id, std::move (v));
    return true;
}

void DataInterface::sendControl (int32_t id, const juce::var& value)
{
    if (! isId (id))
        return;

    if (auto* endpoint = getRemote())
    {
        sendRemoteControl (*endpoint, id, value);
        return;
    }

    // Local controls apply at once; unless controlsWithoutCallbackLock says otherwise, the call
    // waits for the callback lock.
    if (controlsWithoutCallbackLock())
        setValue (id, value);
    else
        withCallbackLock ([&] { setValue (id, value); });
}

void DataInterface::answerWaitingEditor()
{
    // A relaxed read suffices for the quick exit; the compare-exchange below does the claiming.
    if (editorWaiting.load (std::memory_order_relaxed) == 0)
        return;

    // Claiming the mark lowers it: a raise that the editor already withdrew is never answered,
    // and one raise is answered only once.
    uint8_t expected = 1;
    if (! editorWaiting.compare_exchange_strong (expected, 0))
        return;

    // Signalled before the capture, so the editor moves on to the long finished wait instead of
    // giving up after 10 ms.
    startedEvent.signal();
    capturePendingRequests();
    finishedEvent.signal();
}

//==============================================================================
void DataInterface::capturePendingRequests()
{
    for (int id = 0; id < numIds; ++id)
    {
        int32_t expected = 1;
        // Only a flag still at 1 is taken, so each request is captured at most once.
        if (! pending[(size_t) id].compare_exchange_strong (expected, 0))
            continue;

        // A false capture still consumes the request; the id stays invalid until it is requested
        // again.
        if (captureValue (id))
            captured.fetch_or (1u << id, std::memory_order_release);
    }
}

void DataInterface::storeCapturedAnswers()
{
    // One exchange takes every bit at once; acquire pairs with the release in
    // capturePendingRequests, so the staged data is visible here.
    const auto bits = captured.exchange (0, std::memory_order_acquire);
    for (int id = 0; id < numIds; ++id)
    {
        if ((bits & (1u << id)) == 0)
            continue;

        auto v = makeCapturedValue (id);
        if (! v.isVoid())
            storeAnswer (id, std::move (v));
    }
}

void DataInterface::storeAnswer (int32_t id, juce::var&& v)
{
    // The previous value goes only after the new one is in place.
    juce::var previous (std::move (cache[(size_t) id]));
    cache[(size_t) id] = std::move (v);
    // Release pairs with the acquire in isValid: a reader that sees the bit also sees the new
    // cache entry.
    valid.fetch_or (1u << id, std::memory_order_release);
}

void DataInterface::captureUnderCallbackLock()
{
    // Blocks until the callback lock is free, that is, until any running block and any capture
    // inside it have ended.
    withCallbackLock ([this] { capturePendingRequests(); });
}

//==============================================================================
bool DataInterface::pollRemoteReplies (RemoteEndpoint& endpoint)
{
    int32_t code = 0;
    juce::var payload;
    // False only when no message was taken; any message, reply or not, gives true.
    if (! endpoint.receive (code, payload))
        return false;

    if (code == replyCode)
    {
        const juce::ScopedLock sl (remoteLock);
        if (auto* pairs = payload.getArray())
        {
            // Flat pairs: [3, "a", 3, "b", 9, "x", 5] stores "a" for a pending 3, skips the second
            // 3 because its flag is now 0, skips 9 as out of range and ignores the unpaired 5.
            for (int i = 0; i + 1 < pairs->size(); i += 2)
            {
                const auto& first = pairs->getReference (i);
                if (! isIntegerVar (first))
                    continue;

                const auto id = (juce::int64) first;
                if (id < 0 || id >= numIds)
                    continue;

                int32_t expected = 1;
                if (! pending[(size_t) id].compare_exchange_strong (expected, 0))
                    continue;

                auto v = pairs->getReference (i + 1);
                if (! v.isVoid())
                    storeAnswer ((int32_t) id, std::move (v));
            }
        }
    }

    return true;
}

bool DataInterface::requestRemoteValue (int32_t id)
{
    valid.fetch_and (~(1u << id));
    pending[(size_t) id].store (1);

    bool sent = false;
    for (int attempt = 0; attempt < remoteAttempts && ! sent; ++attempt)
    {
        // Each send also carries every other pending id and clears every valid bit.
        sent = sendPendingRequests();
        if (! sent)
        {
            juce::Thread::sleep (1);
            pollReplies();
        }
    }

    if (! sent)
        return false;

    for (int round = 0; round < remoteAttempts; ++round)
    {
        // Ends at the first message taken, whichever it is; isValid (id) tells whether that
        // message answered id.
        if (pollReplies())
            return true;

        // The request goes out again each round until a message arrives.
        sendPendingRequests();
        juce::Thread::sleep (1);
    }

    return false;
}

void DataInterface::sendRemoteControl (RemoteEndpoint& endpoint, int32_t id, const juce::var& value)
{
    juce::Array<juce::var> message { juce::var (id), value };
    const juce::var payload (message);

    // After 100 failed tries the function returns without reporting that the control was not sent.
    for (int attempt = 0; attempt < remoteAttempts; ++attempt)
    {
        if (endpoint.send (controlCode, payload))
            return;

        juce::Thread::sleep (1);
        pollReplies();
    }
}

//==============================================================================
bool DataInterface::handleMessage (int32_t& code, juce::var& payload)
{
    // Accepts int and int64 vars that fit in int32; doubles, strings and larger numbers are
    // rejected.
    const auto asId = [] (const juce::var& v, int32_t& id)
    {
        if (! isIntegerVar (v))
            return false;
        const auto wide = (juce::int64) v;
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            return false;
        id = (int32_t) wide;
        return true;
    };

    if (code == requestCode && payload.isArray())
    {
        juce::Array<juce::var> reply;
        // The request [1, "x", 2] gives the reply [1, getValue (1), 2, getValue (2)]; the
        // non-integer is skipped.
        for (const auto& element : *payload.getArray())
        {
            int32_t id = 0;
            if (! asId (element, id))
                continue;
            // The id is not checked against numIds here, so getValue receives any int32.
            reply.add (id);
            reply.add (getValue (id));
        }

        code = replyCode;
        payload = juce::var (reply);
        return true;
    }

    int32_t id = 0;
    // A control must be exactly [id, value]; anything else falls through to false.
    if (code == controlCode && payload.isArray() && payload.size() == 2 && asId (payload[0], id))
    {
        setValue (id, payload[1]);
        // Code 0 with a void payload means that no reply is due.
        code = 0;
        payload = juce::var();
        return true;
    }

    return false;
}

int64_t DataInterface::reservedSizeLimit() { return sizeLimit; }
// Release pairs with getRemote's acquire; while an endpoint is set, every exchange operation takes
// the remote path.
void DataInterface::setRemote (RemoteEndpoint* endpoint) { remote.store (endpoint, std::memory_order_release); }
// Counts idNames, not numIds.
int32_t DataInterface::getNumIds() { return idNames.size(); }
juce::String DataInterface::getIdName (int32_t index) { return idNames[index]; }
float DataInterface::reservedFloat() { return 0.0f; }
void DataInterface::reservedVoid() {}
juce::String DataInterface::valueToText (float value) { return juce::String ((double) value); }

bool DataInterface::textToValue (const juce::String& text, float& out)
{
    // getDoubleValue reads the leading number and gives 0 for text without one, so this always
    // reports success.
    out = (float) text.getDoubleValue();
    return true;
}

int32_t DataInterface::reservedMinusOne() { return -1; }
int32_t DataInterface::reservedZero() { return 0; }
juce::var DataInterface::getValue (int32_t) { return {}; }
void DataInterface::setValue (int32_t, const juce::var&) {}

bool DataInterface::captureValue (int32_t id)
{
    if (! isId (id))
        return false;
    // The whole answer is produced here, under whatever lock the caller holds.
    staged[(size_t) id] = getValue (id);
    return ! staged[(size_t) id].isVoid();
}

juce::var DataInterface::makeCapturedValue (int32_t id)
{
    if (! isId (id))
        return {};
    // Moving out leaves the staged slot void, so each capture is handed out once.
    return std::move (staged[(size_t) id]);
}
