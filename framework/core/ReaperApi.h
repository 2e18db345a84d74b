#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// COM layout of a host interface: query, add a reference, release. Matches the host SDKs'
// reference-counted interfaces on this platform (result 0 = success, 16-byte interface ids).
class ReaperComUnknown
{
public:
    virtual int32_t queryInterface (const char* interfaceId, void** object) = 0;
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;

protected:
    ~ReaperComUnknown() = default;
};

// REAPER's host-application interface behind its host context.
class ReaperHostApplication : public ReaperComUnknown
{
public:
    virtual void* getReaperParent (uint32_t which) = 0;
    virtual void* getReaperApi (const char* functionName) = 0;

protected:
    ~ReaperHostApplication() = default;
};

// The interface id the host context is asked for, as its bytes lie in memory.
extern const std::array<uint8_t, 16> reaperHostApplicationId;

// The REAPER functions the framework uses, filled by name once per process from the first
// binding. A name the host does not know leaves its slot null; every caller checks its slot.
class ReaperFunctionTable
{
public:
    // Ordered by name, ignoring case.
    enum Function
    {
        Audio_IsRunning,
        CSurf_GoStart,
        CSurf_OnRecord,
        CSurf_OnStop,
        GetCursorPosition,
        GetSetMediaTrackInfo_String,
        GetTakeName,
        OnPlayButton,
        OnStopButton,
        SetEditCurPos,
        numFunctions
    };

    using AudioIsRunningFn = int (*)();
    using ButtonFn = void (*)();
    using SetEditCurPosFn = void (*) (double seconds, bool moveView, bool seekPlay);
    using GetTakeNameFn = const char* (*) (void* take);
    using GetSetMediaTrackInfoStringFn = bool (*) (void* track, const char* attribute, char* buffer, bool set);
    using GetCursorPositionFn = double (*)();

    using Getter = std::function<void* (const char* name)>;

    ReaperFunctionTable();

    static const char* getName (Function f) noexcept;

    // The first call asks the getter for every name and marks the table filled; calls after it,
    // and calls racing with it, wait for that fill and ask nothing. True for the call that filled.
    bool fillOnce (const Getter& getter);
    bool isFilled() const noexcept { return filled.load (std::memory_order_acquire); }

    void* getAddress (Function f) const noexcept { return slots[(size_t) f].load (std::memory_order_acquire); }

    template <typename Fn>
    Fn get (Function f) const noexcept
    {
        return reinterpret_cast<Fn> (getAddress (f));
    }

    ReaperFunctionTable (const ReaperFunctionTable&) = delete;
    ReaperFunctionTable& operator= (const ReaperFunctionTable&) = delete;

private:
    std::array<std::atomic<void*>, numFunctions> slots;
    std::once_flag fillFlag;
    std::atomic<bool> filled { false };
};

// The process-wide table.
ReaperFunctionTable& reaperFunctionTable();

namespace juce
{
// One processor's way of asking the REAPER host for its functions: through the VST host
// callback or through the host-application interface, whose one reference it holds.
class ReaperExtensions
{
public:
    using Getter = std::function<void* (ReaperExtensions&, const char* name)>;

    ReaperExtensions() = default;
    // Releases the host-application interface.
    ~ReaperExtensions();

    std::function<VSTCallbackHandler::VstHostCallbackType> hostCallback;
    void* effect = nullptr;
    ReaperHostApplication* hostApplication = nullptr;
    Getter getter;

    // REAPER's published VST extension: opcode 0xdeadbeef, index 0xdeadf00d, the name as pointer.
    static void* callbackGetter (ReaperExtensions& binding, const char* name);
    static void* interfaceGetter (ReaperExtensions& binding, const char* name);

    struct Native
    {
        // Fills the table from this binding, once per table.
        static void performInit (ReaperExtensions& binding, ReaperFunctionTable& table = reaperFunctionTable());
    };

    ReaperExtensions (const ReaperExtensions&) = delete;
    ReaperExtensions& operator= (const ReaperExtensions&) = delete;
};
} // namespace juce

namespace hvn
{
// After the first binding of the process filled the table: the binding is kept when the table
// holds "GetCursorPosition", otherwise it is dropped (null).
std::unique_ptr<juce::ReaperExtensions> keepReaperBinding (std::unique_ptr<juce::ReaperExtensions> binding,
                                                           ReaperFunctionTable& table = reaperFunctionTable());

// A host context handed over by a host wrapper; null, or one that does not answer the REAPER
// interface query, gives null.
std::unique_ptr<juce::ReaperExtensions> bindReaperHostContext (ReaperComUnknown* context,
                                                               ReaperFunctionTable& table = reaperFunctionTable());

// JUCE's VST host callback; only when the host is REAPER (juce::PluginHostType().isReaper()).
std::unique_ptr<juce::ReaperExtensions> bindReaperVstCallback (std::function<juce::VSTCallbackHandler::VstHostCallbackType> callback,
                                                               bool hostIsReaper,
                                                               ReaperFunctionTable& table = reaperFunctionTable());
} // namespace hvn
