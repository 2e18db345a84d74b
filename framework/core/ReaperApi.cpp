/*
 * Binds the REAPER host API for the plug-in: a ReaperExtensions binding is made either from a host
 * context queried for the host-application interface or from a VST host callback, and either way
 * its getter resolves functions by name into the process-wide ReaperFunctionTable. The table holds
 * one atomic address per listed function and is filled at most once, under std::call_once, so the
 * first binding fills it and later ones find it already filled. A binding is returned only when
 * the table holds an address for GetCursorPosition; otherwise it is destroyed.
 */
#include "framework/core/ReaperApi.h"

// 79655E36-77EE4267-A573FEF7-4912C27C
const std::array<uint8_t, 16> reaperHostApplicationId { 0x79, 0x65, 0x5e, 0x36, 0x77, 0xee, 0x42, 0x67,
                                                         0xa5, 0x73, 0xfe, 0xf7, 0x49, 0x12, 0xc2, 0x7c };

// Every slot starts null, so a function that was never looked up reads as null.
ReaperFunctionTable::ReaperFunctionTable()
{
    for (auto& slot : slots)
        slot.store (nullptr);
}

const char* ReaperFunctionTable::getName (Function f) noexcept
{
    // The names must stay in the Function enum's order, since fillOnce looks each one up by its
    // index.
    static const char* const names[numFunctions] = {
        "Audio_IsRunning",
        "CSurf_GoStart",
        "CSurf_OnRecord",
        "CSurf_OnStop",
        "GetCursorPosition",
        "GetSetMediaTrackInfo_String",
        "GetTakeName",
        "OnPlayButton",
        "OnStopButton",
        "SetEditCurPos",
    };
    // Values outside the enum give null instead of reading past the array.
    return f >= 0 && f < numFunctions ? names[f] : nullptr;
}

bool ReaperFunctionTable::fillOnce (const Getter& getter)
{
    // Two first bindings on different threads would otherwise fill the slots at the same time.
    bool filledHere = false;
    // filledHere tells the caller whether this call did the fill; a later call returns false
    // without using its getter.
    std::call_once (fillFlag, [&]
    {
        for (int f = 0; f < numFunctions; ++f)
            slots[(size_t) f].store (getter (getName ((Function) f)), std::memory_order_release);

        // filled is stored after every slot with release ordering, so a reader that loads it with
        // acquire also sees the addresses.
        filled.store (true, std::memory_order_release);
        filledHere = true;
    });
    return filledHere;
}

ReaperFunctionTable& reaperFunctionTable()
{
    // Function-local static: one table per process, constructed on first use, with thread-safe
    // initialisation.
    static ReaperFunctionTable table;
    return table;
}

//==============================================================================
namespace juce
{
ReaperExtensions::~ReaperExtensions()
{
    // The host-application interface obtained by queryInterface is released together with the
    // binding.
    if (hostApplication != nullptr)
        hostApplication->release();
}

void* ReaperExtensions::callbackGetter (ReaperExtensions& binding, const char* name)
{
    // Without a host callback every name resolves to null.
    if (! binding.hostCallback)
        return nullptr;

    // The host callback is asked for the name's address, and the returned integer is reinterpreted
    // as the function pointer.
    const auto address = binding.hostCallback ((int32) 0xdeadbeef, (int32) 0xdeadf00d, 0,
                                               const_cast<char*> (name), 0.0f);
    return reinterpret_cast<void*> (address);
}

void* ReaperExtensions::interfaceGetter (ReaperExtensions& binding, const char* name)
{
    return binding.hostApplication != nullptr ? binding.hostApplication->getReaperApi (name) : nullptr;
}

void ReaperExtensions::Native::performInit (ReaperExtensions& binding, ReaperFunctionTable& table)
{
    table.fillOnce ([&binding] (const char* name) -> void*
    {
        // A binding without a getter resolves every name to null.
        return binding.getter ? binding.getter (binding, name) : nullptr;
    });
}
} // namespace juce

//==============================================================================
namespace hvn
{
std::unique_ptr<juce::ReaperExtensions> keepReaperBinding (std::unique_ptr<juce::ReaperExtensions> binding,
                                                           ReaperFunctionTable& table)
{
    if (binding == nullptr)
        return nullptr;

    juce::ReaperExtensions::Native::performInit (*binding, table);

    // The check reads the shared table, so a table filled earlier by another binding decides too.
    if (table.getAddress (ReaperFunctionTable::GetCursorPosition) == nullptr)
        return nullptr;

    return binding;
}

std::unique_ptr<juce::ReaperExtensions> bindReaperHostContext (ReaperComUnknown* context, ReaperFunctionTable& table)
{
    if (context == nullptr)
        return nullptr;

    void* object = nullptr;
    // queryInterface must return 0 and a non-null object; anything else gives no binding.
    if (context->queryInterface (reinterpret_cast<const char*> (reaperHostApplicationId.data()), &object) != 0
        || object == nullptr)
        return nullptr;

    auto binding = std::make_unique<juce::ReaperExtensions>();
    binding->hostApplication = static_cast<ReaperHostApplication*> (object);
    binding->getter = juce::ReaperExtensions::interfaceGetter;
    return keepReaperBinding (std::move (binding), table);
}

std::unique_ptr<juce::ReaperExtensions> bindReaperVstCallback (std::function<juce::VSTCallbackHandler::VstHostCallbackType> callback,
                                                               bool hostIsReaper, ReaperFunctionTable& table)
{
    // Only a host identified as REAPER that supplies a callback is bound.
    if (! hostIsReaper || ! callback)
        return nullptr;

    auto binding = std::make_unique<juce::ReaperExtensions>();
    binding->hostCallback = std::move (callback);
    binding->getter = juce::ReaperExtensions::callbackGetter;
    return keepReaperBinding (std::move (binding), table);
}
} // namespace hvn
