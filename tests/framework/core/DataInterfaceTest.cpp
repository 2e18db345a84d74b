/*
 * Tests the value exchange between editor and processor. Ids are posted as pending requests and
 * answered by a poll, with answers going into a cache and a bit mask of valid entries. Depending
 * on whether the callback lock is free, the editor's thread answers, or a thread holding the lock
 * answers at its next chunk boundary. FakeProcessorExchange supplies fixed answers and records
 * which thread gave them, FakeAudioThread and BoundaryThread hold the lock as the audio thread
 * would, and TwoStepExchange splits an answer into capture and build. Later tests drive the same
 * interface through handleMessage and through a FakeEndpoint standing in for a remote processor.
 */
#include "framework/core/DataInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// Plays the processor: owns a callback lock and answers each id with a fixed value (void where
// none is set), recording which thread answered and how often.
class FakeProcessorExchange : public DataInterface
{
public:
    // Registers its own lock before any request is posted, so every poll has a lock to try. The
    // counters are stored explicitly because default-constructed atomics in a std::array are not
    // guaranteed to start at zero before C++20.
    FakeProcessorExchange()
    {
        setCallbackLock (&callbackLock);
        for (auto& c : calls)
            c.store (0);
    }

    // inGetValue stays true for the whole answer, so a test can tell whether an answer was still
    // being written when the poll returned. Ids outside 0..numIds-1 yield void and are not
    // counted.
    juce::var getValue (int32_t id) override
    {
        inGetValue.store (true);
        // Answering takes a while, as producing a spectrum does; a reader that does not wait
        // for the answer shows up.
        for (int i = 0; i < 100; ++i)
            std::this_thread::yield();
        if (id >= 0 && id < numIds)
            ++calls[(size_t) id];
        answeringThreads.push_back (std::this_thread::get_id());
        const auto v = id >= 0 && id < numIds ? answers[(size_t) id] : juce::var();
        inGetValue.store (false);
        return v;
    }

    // Records every control in arrival order, so tests can check both the id and the exact value
    // that reached the processor.
    void setValue (int32_t id, const juce::var& value) override { controls.emplace_back (id, value); }

    // What an earlier poll that gave up could leave behind.
    void leaveStaleSignals()
    {
        startedEvent.signal();
        finishedEvent.signal();
    }

    void postAll()
    {
        // Posts every id in range (eight, given the 0xff masks and the eight captures the tests
        // expect), so one poll has the full set to answer.
        for (int id = 0; id < numIds; ++id)
            postRequest (id);
    }

    // An empty record gives false, so a test in which nothing was answered at all cannot pass as
    // answered by the expected thread.
    bool answeredOnlyBy (std::thread::id thread) const
    {
        for (auto t : answeringThreads)
            if (t != thread)
                return false;
        return ! answeringThreads.empty();
    }

    juce::CriticalSection callbackLock;
    std::array<juce::var, numIds> answers;
    std::array<std::atomic<int>, numIds> calls;
    std::atomic<bool> inGetValue { false };
    // Written by whichever thread answers; read after it finished.
    std::vector<std::thread::id> answeringThreads;
    std::vector<std::pair<int32_t, juce::var>> controls;
};

// Plays the audio thread: holds the callback lock for one long block. With chunk boundaries it
// runs the exchange's per-chunk answering step over and over; without, it holds the lock until
// the editor has raised and lowered its waiting mark.
class FakeAudioThread
{
public:
    // Spins until run has taken the lock, so the test's poll is certain to find the lock already
    // held.
    FakeAudioThread (FakeProcessorExchange& e, bool boundaries) : exchange (e), withBoundaries (boundaries)
    {
        thread = std::thread ([this] { run(); });
        threadId = thread.get_id();
        while (! holding.load())
            std::this_thread::yield();
    }

    ~FakeAudioThread() { stop(); }

    // Safe to call twice: the poll helper stops it early when a poll hangs, and the destructor
    // then finds the thread no longer joinable.
    void stop()
    {
        stopRequested.store (true);
        if (thread.joinable())
            thread.join();
    }

    std::thread::id id() const { return threadId; }

private:
    // The lock is held for the thread's whole life and released only on return, which is what lets
    // an editor that waited for the lock finally get it.
    void run()
    {
        const juce::ScopedLock sl (exchange.callbackLock);
        holding.store (true);
        bool sawRaise = false;
        // The ten-second cap releases the lock even if no editor ever raises its mark, so a broken
        // poll cannot hang the test forever.
        const auto giveUpAt = std::chrono::steady_clock::now() + 10s;

        while (! stopRequested.load())
        {
            if (withBoundaries)
            {
                exchange.answerWaitingEditor();
            }
            else
            {
                const bool waiting = exchange.isEditorWaiting();
                sawRaise = sawRaise || waiting;
                // Leaves only after the mark was seen up and then down. For the readings false,
                // true, true, false, the loop ends on the last reading, once the editor has given
                // up on the audio thread.
                if ((sawRaise && ! waiting) || std::chrono::steady_clock::now() > giveUpAt)
                    break;
            }
            std::this_thread::yield();
        }
    }

    FakeProcessorExchange& exchange;
    const bool withBoundaries;
    std::atomic<bool> holding { false };
    std::atomic<bool> stopRequested { false };
    std::thread thread;
    std::thread::id threadId;
};

class DataInterfaceTest : public ::testing::Test
{
protected:
    // Each id answers id * 10 + 1, so id 5 answers 51. Id 3 answers void, which is why bit 3 is
    // missing from nonVoidBits.
    void SetUp() override
    {
        for (int id = 0; id < DataInterface::numIds; ++id)
            exchange.answers[(size_t) id] = id * 10 + 1;
        exchange.answers[3] = juce::var();
    }

    // Every id except the void one (3).
    static constexpr uint32_t nonVoidBits = 0xffu & ~(1u << 3);

    // Polls on a helper thread, so that a poll that wrongly waits for the lock the audio thread
    // holds shows up as a failure instead of a hang.
    bool pollWhileAudioHoldsTheLock (FakeAudioThread& audio)
    {
        // The poll runs under std::async. If it is not ready within ten seconds, stopping the
        // audio thread frees the lock so the poll can finish. Without that, get and the future's
        // destructor would block forever.
        auto poll = std::async (std::launch::async, [this] { return exchange.pollReplies(); });
        const bool returned = poll.wait_for (10s) == std::future_status::ready;
        if (! returned)
            audio.stop();
        // get also rethrows any exception the poll raised.
        poll.get();
        return returned;
    }

    FakeProcessorExchange exchange;
};

//==============================================================================
TEST_F (DataInterfaceTest, WithTheLockFreeTheEditorAnswersItselfAndValidBitsFollowTheNonVoidAnswers)
{
    // No audio thread exists, so the lock is free. The poll answers on the test's own thread, once
    // per id.
    exchange.postAll();
    ASSERT_TRUE (exchange.pollReplies());

    EXPECT_EQ (exchange.getValidBits(), nonVoidBits);
    EXPECT_TRUE (exchange.answeredOnlyBy (std::this_thread::get_id()));
    for (int id = 0; id < DataInterface::numIds; ++id)
    {
        EXPECT_FALSE (exchange.isPending (id)) << id;
        EXPECT_EQ (exchange.calls[(size_t) id].load(), 1) << id;
        if (id != 3)
        {
            EXPECT_EQ ((int) exchange.cache[(size_t) id], id * 10 + 1);
        }
    }

    // Nothing pending: nothing is asked.
    ASSERT_TRUE (exchange.pollReplies());
    // Id 0 still shows one call after the second poll, so a poll with nothing pending asks the
    // processor nothing.
    EXPECT_EQ (exchange.calls[0].load(), 1);
}

TEST_F (DataInterfaceTest, AVoidAnswerKeepsTheOlderEntryWithItsBitClear)
{
    // A non-void answer first puts "older" into the cache with bit 3 set.
    exchange.answers[3] = "older";
    exchange.postRequest (3);
    exchange.pollReplies();
    ASSERT_TRUE (exchange.isValid (3));

    // With no endpoint, sending clears every valid bit, bit 3 included.
    exchange.sendPendingRequests();
    EXPECT_EQ (exchange.getValidBits(), 0u);

    exchange.answers[3] = juce::var();
    exchange.postRequest (3);
    // The void answer clears the pending request but neither sets the bit nor overwrites "older".
    exchange.pollReplies();

    EXPECT_FALSE (exchange.isValid (3));
    EXPECT_EQ (exchange.cache[3].toString(), "older");
    EXPECT_FALSE (exchange.isPending (3));
}

TEST_F (DataInterfaceTest, PostingClearsOnlyThatBitAndSendingWithoutEndpointClearsAllAndKeepsRequests)
{
    exchange.postAll();
    exchange.pollReplies();
    // Re-posting an answered id clears its bit only: here bit 2, so every non-void id except 2
    // stays valid.
    exchange.postRequest (2);
    EXPECT_EQ (exchange.getValidBits(), nonVoidBits & ~(1u << 2));

    exchange.postRequest (5);
    // No endpoint is set, yet the send reports true. It clears all valid bits while ids 2 and 5
    // remain pending.
    EXPECT_TRUE (exchange.sendPendingRequests());
    EXPECT_EQ (exchange.getValidBits(), 0u);
    EXPECT_TRUE (exchange.isPending (2));
    EXPECT_TRUE (exchange.isPending (5));
}

TEST_F (DataInterfaceTest, RequestValueStoresAtOnceAndLeavesAPendingRequestForTheNextPoll)
{
    exchange.postRequest (5);
    // Answers at once through getValue (one call) and stores 51, yet the request posted just
    // before stays pending. The next poll therefore asks again, making two calls.
    EXPECT_TRUE (exchange.requestValue (5));
    EXPECT_TRUE (exchange.isValid (5));
    EXPECT_EQ ((int) exchange.cache[5], 51);
    EXPECT_TRUE (exchange.isPending (5));

    exchange.pollReplies();
    EXPECT_EQ (exchange.calls[5].load(), 2);
    EXPECT_FALSE (exchange.isPending (5));

    // A void answer reports false and leaves the cache alone.
    exchange.cache[3] = "kept";
    EXPECT_FALSE (exchange.requestValue (3));
    EXPECT_EQ (exchange.cache[3].toString(), "kept");
    EXPECT_FALSE (exchange.isValid (3));
}

TEST_F (DataInterfaceTest, IdsOutsideTheRangeAreIgnored)
{
    // -1 lies below the range, and 8 is the first id past it.
    for (int id : { -1, 8, 1000 })
    {
        exchange.postRequest (id);
        EXPECT_FALSE (exchange.requestValue (id)) << id;
        exchange.sendControl (id, 1);
        EXPECT_FALSE (exchange.isValid (id));
    }
    EXPECT_TRUE (exchange.controls.empty());
    for (auto& c : exchange.calls)
        EXPECT_EQ (c.load(), 0);
}

TEST_F (DataInterfaceTest, SendControlHandsTheValueToTheProcessor)
{
    // An array value goes through as a whole; its second element -12 is checked on the processor
    // side.
    juce::Array<juce::var> tone { 1000.0, -12.0 };
    exchange.sendControl (0, tone);
    // A void control is still forwarded, not dropped.
    exchange.sendControl (1, juce::var());

    ASSERT_EQ (exchange.controls.size(), 2u);
    EXPECT_EQ (exchange.controls[0].first, 0);
    EXPECT_EQ ((double) exchange.controls[0].second[1], -12.0);
    EXPECT_EQ (exchange.controls[1].first, 1);
}

//==============================================================================
TEST_F (DataInterfaceTest, WhileAudioRunsTheNextChunkBoundaryAnswersAndThePollDoesNotTakeTheLock)
{
    // Requests are posted before the audio thread starts, so its first chunk boundary already has
    // something to answer.
    exchange.postAll();
    FakeAudioThread audio (exchange, true);

    ASSERT_TRUE (pollWhileAudioHoldsTheLock (audio)) << "the poll waited for the audio thread's lock";
    // Read while the audio thread still holds the lock and keeps passing chunk boundaries.
    EXPECT_EQ (exchange.getValidBits(), nonVoidBits);
    // The audio thread had finished writing every answer before the poll returned, even though it
    // still holds the lock.
    EXPECT_FALSE (exchange.inGetValue.load());

    audio.stop();
    // Stopping first joins the audio thread, so answeringThreads is read only after its last
    // write.
    EXPECT_TRUE (exchange.answeredOnlyBy (audio.id()));
    // One raise, one answer: later boundaries find the mark lowered.
    for (int id = 0; id < DataInterface::numIds; ++id)
        EXPECT_EQ (exchange.calls[(size_t) id].load(), 1) << id;
    EXPECT_FALSE (exchange.isEditorWaiting());
}

TEST_F (DataInterfaceTest, SignalsLeftByAnEarlierPollDoNotEndALaterWaitEarly)
{
    // The events are set before anything is posted, as if an earlier poll had given up after the
    // audio thread signalled.
    exchange.leaveStaleSignals();
    exchange.postAll();
    FakeAudioThread audio (exchange, true);

    ASSERT_TRUE (pollWhileAudioHoldsTheLock (audio));
    // Had the stale signals ended the waits, nothing would be answered yet, or the audio
    // thread would still be writing.
    EXPECT_EQ (exchange.getValidBits(), nonVoidBits);
    EXPECT_FALSE (exchange.inGetValue.load());
    for (int id = 0; id < DataInterface::numIds; ++id)
        EXPECT_FALSE (exchange.isPending (id)) << id;
}

TEST_F (DataInterfaceTest, WithoutAChunkBoundaryTheEditorWaitsForTheLockAndAnswersItself)
{
    exchange.postAll();
    {
        // The thread never answers; it only releases the lock once the editor's mark has gone up
        // and come down. The inner scope joins it before answeringThreads is read.
        FakeAudioThread audio (exchange, false);
        ASSERT_TRUE (exchange.pollReplies());
    }

    EXPECT_TRUE (exchange.answeredOnlyBy (std::this_thread::get_id()));
    EXPECT_EQ (exchange.getValidBits(), nonVoidBits);
    // The mark is down again once the editor has answered by itself.
    EXPECT_FALSE (exchange.isEditorWaiting());
}

TEST_F (DataInterfaceTest, TheChunkStepDoesNothingWhileNoEditorWaits)
{
    exchange.postAll();
    // No editor is waiting, so the chunk step sets no bits and answers nothing.
    exchange.answerWaitingEditor();
    EXPECT_EQ (exchange.getValidBits(), 0u);
    EXPECT_TRUE (exchange.isPending (0));
}

//==============================================================================
// An exchange that makes its answers in the two steps: the capture only notes its thread; the
// answer is built later, and notes its thread and whether the callback lock was free meanwhile.
class TwoStepExchange : public DataInterface
{
public:
    // Uses its own lock. Capture returns false for id 3, so that id never reaches
    // makeCapturedValue. Every other id is built as id * 10 + 1.
    TwoStepExchange() { setCallbackLock (&callbackLock); }

    bool captureValue (int32_t id) override
    {
        captureThreads.push_back (std::this_thread::get_id());
        return id != 3;
    }

    juce::var makeCapturedValue (int32_t id) override
    {
        makeThreads.push_back (std::this_thread::get_id());
        // Asked from another thread: this one may hold the (recursive) lock itself.
        lockFreeWhileMaking.push_back (std::async (std::launch::async, [this]
        {
            if (! callbackLock.tryEnter())
                return false;
            callbackLock.exit();
            return true;
        }).get());
        return id * 10 + 1;
    }

    void postAll()
    {
        for (int id = 0; id < numIds; ++id)
            postRequest (id);
    }

    juce::CriticalSection callbackLock;
    std::vector<std::thread::id> captureThreads, makeThreads;
    std::vector<bool> lockFreeWhileMaking;
};

// Plays the audio thread for TwoStepExchange: holds the lock and passes chunk boundaries until
// told to stop, or until a raised mark was lowered without its answer (a loaded machine kept this
// thread off the processor past the editor's wait), so that the editor's fallback gets the lock.
class BoundaryThread
{
public:
    explicit BoundaryThread (TwoStepExchange& e) : exchange (e)
    {
        thread = std::thread ([this]
        {
            // Holds the lock until the loop ends, then releases it, which gives the editor's
            // fallback its chance.
            const juce::ScopedLock sl (exchange.callbackLock);
            holding = true;
            bool sawRaise = false;
            while (! stopRequested.load())
            {
                // sawRaise reflects only the previous turn, so the loop ends on the first turn
                // that finds the mark down right after a turn that found it up.
                const bool waiting = exchange.isEditorWaiting();
                if (sawRaise && ! waiting)
                    break;
                sawRaise = waiting;
                exchange.answerWaitingEditor();
                std::this_thread::yield();
            }
        });
        while (! holding.load())
            std::this_thread::yield();
    }

    ~BoundaryThread()
    {
        // The thread may already have left its loop. Setting the flag and joining covers both
        // cases.
        stopRequested = true;
        thread.join();
    }

    // Read while the thread runs (see the test below); once the thread is joined, get_id returns a
    // default id.
    std::thread::id id() const { return thread.get_id(); }

private:
    TwoStepExchange& exchange;
    std::atomic<bool> holding { false };
    std::atomic<bool> stopRequested { false };
    std::thread thread;
};

TEST (DataInterfaceTwoSteps, AnswersAreBuiltOnTheEditorsThreadWithoutTheCallbackLock)
{
    const auto self = std::this_thread::get_id();
    const auto allFree = [] (const std::vector<bool>& v)
    {
        return ! v.empty() && std::all_of (v.begin(), v.end(), [] (bool b) { return b; });
    };
    // 0xff with bit 3 cleared: every id except the one whose capture fails.
    constexpr uint32_t answeredBits = 0xffu & ~(1u << 3);

    {
        SCOPED_TRACE ("lock free at the poll");
        TwoStepExchange exchange;
        exchange.postAll();
        ASSERT_TRUE (exchange.pollReplies());
        EXPECT_EQ (exchange.getValidBits(), answeredBits);
        // Capture runs for all eight ids, but the build runs only for the seven captures that
        // succeeded, and all on the test thread.
        EXPECT_EQ (exchange.captureThreads.size(), 8u);
        EXPECT_EQ (exchange.makeThreads, std::vector<std::thread::id> (7, self));
        EXPECT_TRUE (allFree (exchange.lockFreeWhileMaking));
    }
    {
        SCOPED_TRACE ("value needed at once");
        TwoStepExchange exchange;
        EXPECT_TRUE (exchange.requestValue (5));
        // Capture fails for id 3, so no build happens: makeThreads keeps the single entry from id
        // 5.
        EXPECT_FALSE (exchange.requestValue (3));
        EXPECT_EQ ((int) exchange.cache[5], 51);
        EXPECT_EQ (exchange.makeThreads, std::vector<std::thread::id> (1, self));
        EXPECT_TRUE (allFree (exchange.lockFreeWhileMaking));
    }
    {
        SCOPED_TRACE ("answered at the audio thread's chunk boundary");
        // Until the audio thread took the requests: on a loaded machine the editor's short wait
        // may end first, and then it takes them itself.
        bool answeredByAudio = false;
        // Up to twenty attempts. An attempt counts only when the audio thread did the capturing,
        // because on a loaded machine the editor may take the lock and capture itself.
        for (int attempt = 0; attempt < 20 && ! answeredByAudio; ++attempt)
        {
            TwoStepExchange exchange;
            exchange.postAll();
            std::thread::id audioId, poller;
            {
                BoundaryThread audio (exchange);
                audioId = audio.id();
                // The poll runs on its own thread, and its thread id is returned so the builds can
                // be matched to it.
                auto poll = std::async (std::launch::async, [&] { exchange.pollReplies(); return std::this_thread::get_id(); });
                ASSERT_EQ (poll.wait_for (10s), std::future_status::ready) << "the poll waited for the audio thread's lock";
                poller = poll.get();
            }
            // The attempt is skipped unless all eight captures ran on the audio thread.
            if (exchange.captureThreads != std::vector<std::thread::id> (8, audioId))
                continue;
            answeredByAudio = true;
            EXPECT_EQ (exchange.getValidBits(), answeredBits);
            // Even when the audio thread captured, the builds ran on the polling thread.
            EXPECT_EQ (exchange.makeThreads, std::vector<std::thread::id> (7, poller));
            for (int id = 0; id < DataInterface::numIds; ++id)
            {
                if (id != 3)
                {
                    EXPECT_EQ ((int) exchange.cache[(size_t) id], id * 10 + 1) << id;
                }
            }
        }
        EXPECT_TRUE (answeredByAudio);
    }
}

//==============================================================================
struct MessageCase
{
    const char* what;
    int32_t code;
    juce::var payload;
    // The result handleMessage is expected to return for this case.
    bool handled;
};

TEST_F (DataInterfaceTest, MalformedMessagesAreRefusedAndLeftUnchanged)
{
    const juce::var three (juce::Array<juce::var> { 1, 2, 3 });
    const juce::var textId (juce::Array<juce::var> { juce::String ("1"), 2 });
    const juce::var doubleId (juce::Array<juce::var> { 1.0, 2 });

    // All seven cases are refused: wrong size or id type for a control, non-array payloads, a
    // reply sent to this side, and an unknown code.
    const MessageCase cases[] = {
        { "control with three elements", DataInterface::controlCode, three, false },
        { "control with a text id", DataInterface::controlCode, textId, false },
        { "control with a non-integer id", DataInterface::controlCode, doubleId, false },
        { "control without an array", DataInterface::controlCode, 5, false },
        { "request without an array", DataInterface::requestCode, "1 2", false },
        { "a reply", DataInterface::replyCode, three, false },
        { "an unknown code", 0x78797a30, three, false },
    };

    for (const auto& c : cases)
    {
        // Copies, because handleMessage takes both by reference and could rewrite them. Comparing
        // them afterwards shows a refused message is left untouched.
        int32_t code = c.code;
        juce::var payload = c.payload;
        EXPECT_EQ (exchange.handleMessage (code, payload), c.handled) << c.what;
        EXPECT_EQ (code, c.code) << c.what;
        // equalsWithSameType also fails when only the type changed, for example an int turned into
        // a double.
        EXPECT_TRUE (payload.equalsWithSameType (c.payload)) << c.what;
    }
    EXPECT_TRUE (exchange.controls.empty());
}

TEST_F (DataInterfaceTest, RequestsAreAnsweredPairwiseAndControlsAreApplied)
{
    int32_t code = DataInterface::requestCode;
    // "x" is no id and does not appear in the reply. Ids 1 and 2 come back paired with 11 and 21,
    // giving four elements.
    juce::var payload (juce::Array<juce::var> { 1, "x", 2 });
    ASSERT_TRUE (exchange.handleMessage (code, payload));
    EXPECT_EQ (code, DataInterface::replyCode);
    ASSERT_EQ (payload.size(), 4);
    EXPECT_EQ ((int) payload[0], 1);
    EXPECT_EQ ((int) payload[1], 11);
    EXPECT_EQ ((int) payload[2], 2);
    EXPECT_EQ ((int) payload[3], 21);

    code = DataInterface::controlCode;
    payload = juce::var (juce::Array<juce::var> { 1, 440.0 });
    ASSERT_TRUE (exchange.handleMessage (code, payload));
    // A handled control clears both the code and the payload, leaving nothing to send back.
    EXPECT_EQ (code, 0);
    EXPECT_TRUE (payload.isVoid());
    ASSERT_EQ (exchange.controls.size(), 1u);
    EXPECT_EQ (exchange.controls[0].first, 1);
    EXPECT_EQ ((double) exchange.controls[0].second, 440.0);
}

//==============================================================================
// An endpoint that records what is sent and hands out queued messages.
class FakeEndpoint : public RemoteEndpoint
{
public:
    // Every attempt is recorded, even refused ones, so tests can count retries. With autoReply on,
    // each request queues a reply that pairs every id with id * 100.
    bool send (int32_t code, const juce::var& payload) override
    {
        sent.emplace_back (code, payload);
        if (! accepts)
            return false;
        if (autoReply && code == DataInterface::requestCode)
        {
            juce::Array<juce::var> reply;
            for (const auto& id : *payload.getArray())
            {
                reply.add (id);
                reply.add ((int) id * 100);
            }
            queued.emplace_back (DataInterface::replyCode, reply);
        }
        return true;
    }

    // Hands out queued messages oldest first and reports false once none are left.
    bool receive (int32_t& code, juce::var& payload) override
    {
        if (queued.empty())
            return false;
        code = queued.front().first;
        payload = queued.front().second;
        queued.pop_front();
        return true;
    }

    bool accepts = true;
    bool autoReply = false;
    std::vector<std::pair<int32_t, juce::var>> sent;
    std::deque<std::pair<int32_t, juce::var>> queued;
};

TEST_F (DataInterfaceTest, RemoteRepliesFillOnlyPendingIdsAndAnyMessageCounts)
{
    FakeEndpoint endpoint;
    exchange.setRemote (&endpoint);
    exchange.postRequest (1);
    exchange.postRequest (6);

    // Nothing has arrived yet, so the poll reports false.
    EXPECT_FALSE (exchange.pollReplies());

    EXPECT_TRUE (exchange.sendPendingRequests());
    ASSERT_EQ (endpoint.sent.size(), 1u);
    EXPECT_EQ (endpoint.sent[0].first, DataInterface::requestCode);
    // One request message carries the pending ids in posting order.
    EXPECT_TRUE (endpoint.sent[0].second.equalsWithSameType (juce::Array<juce::var> { 1, 6 }));

    // 2 is not pending, 9 is no id, 6 answers void, the trailing 1 has no value.
    endpoint.queued.emplace_back (DataInterface::replyCode,
                                  juce::Array<juce::var> { 2, "b", 9, "x", 1, "one", 6, juce::var(), 1 });
    // Of the reply, only id 1 is taken, giving bit 1 and "one". Id 2 is not pending and 9 is out
    // of range. Id 6 answers void, so its request is cleared without a bit. The trailing 1 has no
    // value and is ignored.
    EXPECT_TRUE (exchange.pollReplies());
    EXPECT_EQ (exchange.getValidBits(), 1u << 1);
    EXPECT_EQ (exchange.cache[1].toString(), "one");
    EXPECT_FALSE (exchange.isPending (6));

    endpoint.queued.emplace_back (0x78797a30, juce::var());
    // A message with an unknown code still makes the poll report true.
    EXPECT_TRUE (exchange.pollReplies());
}

TEST_F (DataInterfaceTest, RemoteRequestAndControlRetryAndGiveUp)
{
    FakeEndpoint endpoint;
    endpoint.autoReply = true;
    exchange.setRemote (&endpoint);

    EXPECT_TRUE (exchange.requestValue (4));
    // The auto-reply answers 4 * 100.
    EXPECT_EQ ((int) exchange.cache[4], 400);
    EXPECT_TRUE (exchange.isValid (4));

    exchange.sendControl (1, "stop");
    EXPECT_EQ (endpoint.sent.back().first, DataInterface::controlCode);
    EXPECT_TRUE (endpoint.sent.back().second.equalsWithSameType (juce::Array<juce::var> { 1, "stop" }));

    endpoint.accepts = false;
    endpoint.sent.clear();
    exchange.sendControl (0, 1);
    // With the endpoint refusing, the control is tried one hundred times before being dropped.
    EXPECT_EQ (endpoint.sent.size(), 100u);

    endpoint.sent.clear();
    EXPECT_FALSE (exchange.requestValue (2));
    // The request likewise gives up after one hundred refused sends and reports false.
    EXPECT_EQ (endpoint.sent.size(), 100u);
    // Nothing ran locally.
    for (auto& c : exchange.calls)
        EXPECT_EQ (c.load(), 0);
}

} // namespace
