#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The far side of a value exchange that runs in another process. Nothing in this system
// implements one; only the message form is fixed.
class RemoteEndpoint
{
public:
    virtual ~RemoteEndpoint() = default;
    // True when the message left.
    virtual bool send (int32_t code, const juce::var& payload) = 0;
    // True when a message was taken.
    virtual bool receive (int32_t& code, juce::var& payload) = 0;
};

// The operations of a value exchange, in their fixed slot order. The unnamed ones are kept for
// the slot layout only; nothing calls them.
class AudioProcessorRemoteDSP
{
public:
    virtual ~AudioProcessorRemoteDSP() = default;
    virtual int64_t reservedSizeLimit() = 0;
    virtual void setRemote (RemoteEndpoint* endpoint) = 0;
    virtual int32_t getNumIds() = 0;
    virtual juce::String getIdName (int32_t index) = 0;
    virtual float reservedFloat() = 0;
    virtual void reservedVoid() = 0;
    virtual bool handleMessage (int32_t& code, juce::var& payload) = 0;
    virtual juce::String valueToText (float value) = 0;
    virtual bool textToValue (const juce::String& text, float& out) = 0;
    virtual int32_t reservedMinusOne() = 0;
    virtual int32_t reservedZero() = 0;
    virtual juce::var getValue (int32_t id) = 0;
    virtual void setValue (int32_t id, const juce::var& value) = 0;
};

// Carries values between an editor and its processor, each addressed by an id 0..7.
//
// An answer is made in two steps, so that the audio thread never waits for the editor nor
// allocates for it. captureValue copies what the answer needs into storage allocated beforehand;
// it runs with the processor's callback lock held: on the message thread with the lock taken, or
// on the audio thread between two chunks (answerWaitingEditor). makeCapturedValue then builds the
// juce::var on the message thread, outside the callback lock. setValue (take a control) runs with
// the callback lock held on the message thread, unless controlsWithoutCallbackLock says otherwise.
//
// One editor tick: pollReplies, read `cache` where isValid, postRequest for the next tick,
// sendPendingRequests at the end. requestValue and sendControl work at once.
class DataInterface : public AudioProcessorRemoteDSP
{
public:
    static constexpr int numIds = 8;

    // Four characters, the first in the most significant byte.
    static constexpr int32_t requestCode = 0x72657130; // "req0"
    static constexpr int32_t replyCode = 0x72657030;   // "rep0"
    static constexpr int32_t controlCode = 0x63747230; // "ctr0"

    // The owning processor's callback lock (juce::AudioProcessor::getCallbackLock).
    explicit DataInterface (const juce::CriticalSection* callbackLock = nullptr);
    ~DataInterface() override;

    void setCallbackLock (const juce::CriticalSection* lock) noexcept { callbackLock = lock; }

    // --- message thread ---
    void postRequest (int32_t id);
    bool sendPendingRequests();
    bool pollReplies();
    bool requestValue (int32_t id);
    void sendControl (int32_t id, const juce::var& value);

    // --- audio thread, from the per-chunk step, callback lock held ---
    // Costs one atomic read while no editor waits.
    void answerWaitingEditor();

    // --- reading the answers ---
    bool isValid (int32_t id) const noexcept
    {
        return isId (id) && (valid.load (std::memory_order_acquire) & (1u << id)) != 0;
    }
    uint32_t getValidBits() const noexcept { return valid.load (std::memory_order_acquire); }
    bool isPending (int32_t id) const noexcept { return isId (id) && pending[(size_t) id].load() != 0; }
    RemoteEndpoint* getRemote() const noexcept { return remote.load (std::memory_order_acquire); }
    bool isEditorWaiting() const noexcept { return editorWaiting.load() != 0; }

    // --- the slots ---
    int64_t reservedSizeLimit() override;
    void setRemote (RemoteEndpoint* endpoint) override;
    int32_t getNumIds() override;
    juce::String getIdName (int32_t index) override;
    float reservedFloat() override;
    void reservedVoid() override;
    bool handleMessage (int32_t& code, juce::var& payload) override;
    juce::String valueToText (float value) override;
    bool textToValue (const juce::String& text, float& out) override;
    int32_t reservedMinusOne() override;
    int32_t reservedZero() override;
    // A whole answer at once, for callers that hold the callback lock (and the remote mode's
    // processor side).
    juce::var getValue (int32_t id) override;
    void setValue (int32_t id, const juce::var& value) override;

    // Callback lock held, possibly on the audio thread: copy what the answer for id needs into
    // storage that exists already, without allocating or waiting. False: no answer for id now.
    // The default produces the whole answer here through getValue, so it is real-time safe
    // only where getValue is.
    virtual bool captureValue (int32_t id);
    // Message thread, without the callback lock, after captureValue (id) returned true: the
    // answer built from that copy; void for none.
    virtual juce::var makeCapturedValue (int32_t id);
    // True when captureValue only reads what the audio thread publishes atomically, so it may run
    // on the message thread without the callback lock. The exchange then never takes that lock
    // and never asks the audio thread to answer: the editor never makes a block wait.
    virtual bool capturesWithoutCallbackLock() const { return false; }
    // True when setValue hands its control over without needing the callback lock (the audio
    // thread takes it later): sendControl then never waits for a block.
    virtual bool controlsWithoutCallbackLock() const { return false; }

    // The last answer for each id. Read only where isValid says so, and only after pollReplies
    // or requestValue returned.
    std::vector<juce::var> cache;

    DataInterface (const DataInterface&) = delete;
    DataInterface& operator= (const DataInterface&) = delete;

protected:
    // Both auto-reset. The audio thread signals them only for a raise it claimed.
    juce::WaitableEvent startedEvent;
    juce::WaitableEvent finishedEvent;

private:
    static bool isId (int32_t id) noexcept { return id >= 0 && id < numIds; }
    static bool isIntegerVar (const juce::var& v) noexcept { return v.isInt() || v.isInt64(); }

    // Takes each pending flag (1 -> 0) and captures its answer; caller holds the callback lock.
    void capturePendingRequests();
    // Message thread, callback lock free: builds and stores the captured answers in id order.
    void storeCapturedAnswers();
    void storeAnswer (int32_t id, juce::var&& v);
    void captureUnderCallbackLock();
    template <typename Fn>
    void withCallbackLock (Fn&& fn);

    bool pollRemoteReplies (RemoteEndpoint& endpoint);
    bool requestRemoteValue (int32_t id);
    void sendRemoteControl (RemoteEndpoint& endpoint, int32_t id, const juce::var& value);

    const juce::CriticalSection* callbackLock = nullptr;
    std::array<std::atomic<int32_t>, numIds> pending;
    // Written under the callback lock (or remoteLock), cleared by the message thread without it.
    std::atomic<uint32_t> valid { 0 };
    juce::CriticalSection remoteLock;
    std::atomic<RemoteEndpoint*> remote { nullptr };
    int64_t sizeLimit = 8192;
    juce::StringArray idNames;
    // Ids captured but not yet stored. Set under the callback lock; taken by the message thread
    // once nothing can be capturing any more.
    std::atomic<uint32_t> captured { 0 };
    // The default captureValue's answers until makeCapturedValue takes them.
    std::array<juce::var, numIds> staged;
    // 1 while an editor waits; the audio thread claims it by compare-exchange, so one raise is
    // answered at most once.
    std::atomic<uint8_t> editorWaiting { 0 };
};
