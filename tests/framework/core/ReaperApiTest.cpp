/*
 * Checks how REAPER function addresses are looked up once and kept in a shared
 * ReaperFunctionTable. FakeHostFunctions maps a few names to local functions and logs every name
 * asked for, so tests can count lookups. FakeHostContext hands out itself only for the REAPER
 * host-application id and counts references; ForeignContext refuses every interface. Bindings come
 * from a ready getter, a host context or a VST callback, and the tests check that only the first
 * binding fills the table and that references taken by a query are given back.
 */
#include "framework/core/ReaperApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Distinct return values and addresses let the tests tell which host function a table slot points
// at.
int audioIsRunning() { return 1; }
double cursorPosition() { return 2.5; }
void button() {}

// A host that knows the given names; counts every lookup.
struct FakeHostFunctions
{
    // With withCursorPosition false, GetCursorPosition stays unknown and its lookup returns
    // nullptr, which is what makes a host-context binding drop.
    explicit FakeHostFunctions (bool withCursorPosition)
    {
        known["Audio_IsRunning"] = reinterpret_cast<void*> (&audioIsRunning);
        known["OnPlayButton"] = reinterpret_cast<void*> (&button);
        if (withCursorPosition)
            known["GetCursorPosition"] = reinterpret_cast<void*> (&cursorPosition);
    }

    // Locked because the concurrent test calls it from four threads at once. Every name is logged,
    // found or not, so asked.size() equals the number of lookups made; an unknown name yields
    // nullptr.
    void* lookUp (const char* name)
    {
        const std::lock_guard<std::mutex> guard (mutex);
        asked.push_back (name);
        auto it = known.find (name);
        return it != known.end() ? it->second : nullptr;
    }

    std::map<std::string, void*> known;
    std::mutex mutex;
    std::vector<std::string> asked;
};

// REAPER's host context: answers the query for its host-application interface only.
class FakeHostContext : public ReaperHostApplication
{
public:
    explicit FakeHostContext (FakeHostFunctions& f) : functions (f) {}

    // Only the first 16 bytes of the id are compared with reaperHostApplicationId. A match takes a
    // reference before handing out this, so a successful query leaves references at 2 until it is
    // released; any other id nulls object and returns 1.
    int32_t queryInterface (const char* interfaceId, void** object) override
    {
        if (std::memcmp (interfaceId, reaperHostApplicationId.data(), 16) != 0)
        {
            *object = nullptr;
            return 1;
        }
        addRef();
        *object = static_cast<ReaperHostApplication*> (this);
        return 0;
    }

    uint32_t addRef() override { return (uint32_t) ++references; }
    uint32_t release() override { return (uint32_t) --references; }
    void* getReaperParent (uint32_t) override { return nullptr; }
    void* getReaperApi (const char* name) override { return functions.lookUp (name); }

    FakeHostFunctions& functions;
    // Starts at 1 for the test's own hold, so the checks read 1 whenever no binding keeps the
    // context.
    std::atomic<int> references { 1 };
};

// Some other host's context: knows no REAPER interface.
class ForeignContext : public ReaperComUnknown
{
public:
    int32_t queryInterface (const char*, void** object) override
    {
        *object = nullptr;
        return 1;
    }
    uint32_t addRef() override { return 2; }
    uint32_t release() override { return 1; }
};

// The lambda holds functions by reference, so the FakeHostFunctions must outlive the binding and
// every table fill it triggers.
std::unique_ptr<juce::ReaperExtensions> fakeGetterBinding (FakeHostFunctions& functions)
{
    auto binding = std::make_unique<juce::ReaperExtensions>();
    binding->getter = [&functions] (juce::ReaperExtensions&, const char* name) { return functions.lookUp (name); };
    return binding;
}

//==============================================================================
TEST (ReaperApiTest, TheTableListsItsNamesInCaseIgnoringOrder)
{
    // Each name must compare below the next one ignoring case, so the list is strictly ascending
    // with no two names that differ only in case; f starts at 1 to pair f - 1 with f.
    for (int f = 1; f < ReaperFunctionTable::numFunctions; ++f)
        EXPECT_LT (juce::String (ReaperFunctionTable::getName ((ReaperFunctionTable::Function) (f - 1)))
                       .compareIgnoreCase (ReaperFunctionTable::getName ((ReaperFunctionTable::Function) f)),
                   0)
            << f;

    ReaperFunctionTable table;
    EXPECT_FALSE (table.isFilled());
    for (int f = 0; f < ReaperFunctionTable::numFunctions; ++f)
        EXPECT_EQ (table.getAddress ((ReaperFunctionTable::Function) f), nullptr);
}

TEST (ReaperApiTest, TheFirstBindingFillsTheTableOnceAndLaterOnesAskNothing)
{
    ReaperFunctionTable table;
    FakeHostFunctions first (true), second (true);

    auto kept = hvn::keepReaperBinding (fakeGetterBinding (first), table);
    ASSERT_NE (kept, nullptr);
    EXPECT_TRUE (table.isFilled());
    // One lookup per function: the fill asks each name exactly once.
    EXPECT_EQ (first.asked.size(), (size_t) ReaperFunctionTable::numFunctions);

    auto isRunning = table.get<ReaperFunctionTable::AudioIsRunningFn> (ReaperFunctionTable::Audio_IsRunning);
    ASSERT_NE (isRunning, nullptr);
    EXPECT_EQ (isRunning(), 1);
    // SetEditCurPos is not in the fake map, so its slot stays nullptr while the table still counts
    // as filled.
    EXPECT_EQ (table.get<ReaperFunctionTable::SetEditCurPosFn> (ReaperFunctionTable::SetEditCurPos), nullptr);

    EXPECT_NE (hvn::keepReaperBinding (fakeGetterBinding (second), table), nullptr);
    // The later binding is still accepted, but with the table already filled its getter is never
    // called.
    EXPECT_TRUE (second.asked.empty());
}

TEST (ReaperApiTest, TwoFirstBindingsAtOnceFillTheTableOnce)
{
    ReaperFunctionTable table;
    FakeHostFunctions functions (true);
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    std::atomic<int> kept { 0 };

    for (int i = 0; i < 4; ++i)
        threads.emplace_back ([&]
        {
            // All four threads spin here so their keepReaperBinding calls overlap as closely as
            // possible.
            while (! go.load())
                std::this_thread::yield();
            if (hvn::keepReaperBinding (fakeGetterBinding (functions), table) != nullptr)
                ++kept;
        });

    go.store (true);
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (kept.load(), 4);
    // numFunctions lookups that are all distinct means a single fill ran; a second fill would have
    // doubled the log.
    EXPECT_EQ (functions.asked.size(), (size_t) ReaperFunctionTable::numFunctions);
    EXPECT_EQ (std::set<std::string> (functions.asked.begin(), functions.asked.end()).size(),
               (size_t) ReaperFunctionTable::numFunctions);
}

TEST (ReaperApiTest, WithoutGetCursorPositionTheBindingIsDroppedButTheTableStaysFilled)
{
    ReaperFunctionTable table;
    FakeHostFunctions functions (false);
    FakeHostContext context (functions);

    // The context lacks GetCursorPosition, so no binding comes back, yet the addresses it did find
    // stay in the table.
    EXPECT_EQ (hvn::bindReaperHostContext (&context, table), nullptr);
    EXPECT_TRUE (table.isFilled());
    EXPECT_NE (table.getAddress (ReaperFunctionTable::Audio_IsRunning), nullptr);
    // The reference taken by the query went with the dropped binding.
    EXPECT_EQ (context.references.load(), 1);
}

TEST (ReaperApiTest, AHostContextBindingHoldsOneReferenceUntilItGoes)
{
    ReaperFunctionTable table;
    FakeHostFunctions functions (true);
    FakeHostContext context (functions);

    auto binding = hvn::bindReaperHostContext (&context, table);
    ASSERT_NE (binding, nullptr);
    EXPECT_EQ (binding->hostApplication, &context);
    // 1 for the test plus the one queryInterface took for the binding; resetting the binding gives
    // that one back.
    EXPECT_EQ (context.references.load(), 2);
    EXPECT_EQ (table.get<ReaperFunctionTable::GetCursorPositionFn> (ReaperFunctionTable::GetCursorPosition)(), 2.5);

    binding.reset();
    EXPECT_EQ (context.references.load(), 1);
}

TEST (ReaperApiTest, ContextsThatAreNotReaperAreIgnored)
{
    ReaperFunctionTable table;
    ForeignContext foreign;

    // Neither a null context nor a foreign one leads to any lookup, so the table stays unfilled.
    EXPECT_EQ (hvn::bindReaperHostContext (nullptr, table), nullptr);
    EXPECT_EQ (hvn::bindReaperHostContext (&foreign, table), nullptr);
    EXPECT_FALSE (table.isFilled());
}

TEST (ReaperApiTest, TheVstCallbackIsAskedWithReapersExtensionCodes)
{
    FakeHostFunctions functions (true);
    std::vector<std::pair<juce::int32, juce::int32>> codes;
    auto callback = [&] (juce::int32 opcode, juce::int32 index, juce::pointer_sized_int value, void* ptr, float opt)
    {
        // Each call is logged as (opcode, index); value and opt must be zero, and ptr carries the
        // function name answered from the fake map.
        codes.emplace_back (opcode, index);
        EXPECT_EQ (value, 0);
        EXPECT_EQ (opt, 0.0f);
        return reinterpret_cast<juce::pointer_sized_int> (functions.lookUp (static_cast<const char*> (ptr)));
    };

    {
        ReaperFunctionTable table;
        // With the flag false no binding is returned and the table is not filled.
        EXPECT_EQ (hvn::bindReaperVstCallback (callback, false, table), nullptr);
        EXPECT_FALSE (table.isFilled());
    }

    ReaperFunctionTable table;
    auto binding = hvn::bindReaperVstCallback (callback, true, table);
    ASSERT_NE (binding, nullptr);
    ASSERT_EQ (codes.size(), (size_t) ReaperFunctionTable::numFunctions);
    // Cast to unsigned to compare with the 32-bit constants the first call must carry.
    EXPECT_EQ ((juce::uint32) codes[0].first, 0xdeadbeefu);
    EXPECT_EQ ((juce::uint32) codes[0].second, 0xdeadf00du);
    // The slot holds the very address the callback returned for OnPlayButton.
    EXPECT_EQ (table.get<ReaperFunctionTable::ButtonFn> (ReaperFunctionTable::OnPlayButton), &button);
}

} // namespace
