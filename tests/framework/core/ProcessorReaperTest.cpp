// A processor bound to a fake REAPER: naming after takes and tracks, the transport and the
// dispatch budget. The process-wide function table is filled once, from this fake.
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace proctest;

namespace
{
struct FakeReaper
{
    // The test sets takeName before binding. Once bound, GetTakeName answers from this value.
    static inline std::string takeName;
    // An empty value makes trackInfo report failure, so the processor gets no track name at all.
    static inline std::string trackName;
    static inline int audioRunning = 0;
    // Each transport request is appended in the order it arrives, so a test can compare the whole
    // sequence with a single EXPECT_EQ.
    static inline juce::StringArray calls;
    // These handles are only compared by address and never dereferenced. getReaperParent hands
    // them out, and the getters below answer only for them.
    static inline void* const take = reinterpret_cast<void*> (0x7a4e);
    static inline void* const track = reinterpret_cast<void*> (0x7ac4);

    static int audioIsRunning() { return audioRunning; }
    static void onPlay() { calls.add ("play"); }
    static void onStop() { calls.add ("stop"); }
    static void onRecord() { calls.add ("record"); }
    static void surfaceStop() { calls.add ("surface stop"); }
    static void goStart() { calls.add ("go start"); }
    // The recorded text carries the flags, e.g. (1.5, true, true) is recorded as "position 1.5
    // view seek".
    static void setEditCurPos (double t, bool moveView, bool seekPlay)
    {
        calls.add ("position " + juce::String (t) + (moveView ? " view" : "") + (seekPlay ? " seek" : ""));
    }
    static double cursorPosition() { return 0.0; }
    // Any handle other than take gets nullptr. An empty takeName still gives a non-null empty
    // string, which the processor has to treat as no take name.
    static const char* getTakeName (void* t) { return t == take ? takeName.c_str() : nullptr; }
    // Only reads of "P_NAME" on the track handle succeed. Writes, other attributes, other handles
    // and an empty trackName all return false.
    static bool trackInfo (void* t, const char* attribute, char* buffer, bool set)
    {
        if (t != track || set || std::strcmp (attribute, "P_NAME") != 0 || trackName.empty())
            return false;
        // At most 2047 characters are copied into the caller's buffer.
        std::strncpy (buffer, trackName.c_str(), 2047);
        return true;
    }
};

// The host context handed to setHostContext. It gives out itself only for reaperHostApplicationId
// and counts references, so a test can check that binding leaves the count balanced.
class FakeHostContext : public ReaperHostApplication
{
public:
    int32_t queryInterface (const char* id, void** object) override
    {
        // All 16 bytes of the interface id are compared. Any other id returns -1 and leaves
        // *object untouched, which is the path a foreign host takes.
        if (std::memcmp (id, reaperHostApplicationId.data(), 16) != 0)
            return -1;
        // The reference is taken before the pointer is handed out, so the caller owns one
        // reference and has to release it.
        addRef();
        *object = static_cast<ReaperHostApplication*> (this);
        return 0;
    }
    uint32_t addRef() override { return (uint32_t) ++references; }
    uint32_t release() override { return (uint32_t) --references; }

    void* getReaperParent (uint32_t which) override
    {
        // 2 selects the take handle, 1 the track handle, and anything else gets nullptr.
        return which == 2 ? FakeReaper::take : which == 1 ? FakeReaper::track : nullptr;
    }

    // Each REAPER function name the processor asks for maps to the fake's static function. Unknown
    // names get nullptr.
    void* getReaperApi (const char* name) override
    {
        const juce::String n (name);
        if (n == "Audio_IsRunning") return reinterpret_cast<void*> (&FakeReaper::audioIsRunning);
        if (n == "OnPlayButton") return reinterpret_cast<void*> (&FakeReaper::onPlay);
        if (n == "OnStopButton") return reinterpret_cast<void*> (&FakeReaper::onStop);
        if (n == "CSurf_OnRecord") return reinterpret_cast<void*> (&FakeReaper::onRecord);
        if (n == "CSurf_OnStop") return reinterpret_cast<void*> (&FakeReaper::surfaceStop);
        if (n == "CSurf_GoStart") return reinterpret_cast<void*> (&FakeReaper::goStart);
        if (n == "SetEditCurPos") return reinterpret_cast<void*> (&FakeReaper::setEditCurPos);
        if (n == "GetCursorPosition") return reinterpret_cast<void*> (&FakeReaper::cursorPosition);
        if (n == "GetTakeName") return reinterpret_cast<void*> (&FakeReaper::getTakeName);
        if (n == "GetSetMediaTrackInfo_String") return reinterpret_cast<void*> (&FakeReaper::trackInfo);
        return nullptr;
    }

    // Starts at 1 for the reference the static instance holds on itself.
    int references = 1;
};

// A function-local static, so every test shares one context and its reference count.
FakeHostContext& hostContext()
{
    static FakeHostContext context;
    return context;
}

// Twenty parameters, bound to the fake host, then settled so that the changes left pending by
// construction and binding are gone before the test looks.
std::unique_ptr<TestProcessor> makeBound()
{
    auto p = std::make_unique<TestProcessor> (makeBank (20));
    p->setHostContext (&hostContext());
    p->settle();
    return p;
}

// Two contexts that must not bind: nullptr, and an object whose queryInterface refuses every id.
TEST (ProcessorReaperTest, NullOrForeignHostContextLeavesTheProcessorUnbound)
{
    struct Foreign : ReaperComUnknown
    {
        int32_t queryInterface (const char*, void**) override { return -1; }
        uint32_t addRef() override { return 1; }
        uint32_t release() override { return 1; }
    } foreign;

    TestProcessor p;
    p.setHostContext (nullptr);
    p.setHostContext (&foreign);
    EXPECT_EQ (p.reaperExtensions, nullptr);
    EXPECT_FALSE (p.getHalvornPlayHead().canControlTransport());
}

TEST (ProcessorReaperTest, DefaultNameFollowsTheTakeThenTheTrack)
{
    struct Case { const char* take; const char* track; const char* expected; };
    // A non-empty take name wins. An empty take falls back to the track, and with both empty the
    // name carries no quoted part.
    const Case cases[] = {
        { "Intro", "Drums", "HVN Quillo \"Intro\" (1)" },
        { "", "Drums", "HVN Quillo \"Drums\" (1)" },
        { "", "", "HVN Quillo (1)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        FakeReaper::takeName = c.take;
        FakeReaper::trackName = c.track;
        auto p = makeBound();
        ASSERT_NE (p->reaperExtensions, nullptr);

        juce::MemoryBlock block;
        // The name is read after getStateInformation, the point at which this test expects the
        // default name to be in place.
        p->getStateInformation (block);
        EXPECT_EQ (p->getInstanceName(), c.expected);
    }

    // A chosen name is never replaced.
    FakeReaper::takeName = "Intro";
    auto p = makeBound();
    p->setInstanceName ("Mine", false);
    // prepareToPlay runs after the explicit name is set, to show that a later pass does not
    // restore the take name.
    p->prepareToPlay (48000.0, 512);
    EXPECT_EQ (p->getInstanceName(), "Mine");
}

TEST (ProcessorReaperTest, TransportRequestsGoToReaper)
{
    auto p = makeBound();
    auto* head = &p->getHalvornPlayHead();
    ASSERT_TRUE (head->canControlTransport());

    // settle does not touch FakeReaper::calls, so entries from earlier tests would otherwise lead
    // the list.
    FakeReaper::calls.clear();
    // Traced: play true goes to OnPlayButton and play false to OnStopButton; record true goes to
    // CSurf_OnRecord and record false to CSurf_OnStop. Rewind goes to CSurf_GoStart, and the
    // position goes to SetEditCurPos with both flags set.
    head->transportPlay (true);
    head->transportPlay (false);
    head->transportRecord (true);
    head->transportRecord (false);
    head->transportRewind();
    head->transportSetPosition (1.5);
    EXPECT_EQ (FakeReaper::calls,
               juce::StringArray ({ "play", "stop", "record", "surface stop", "go start", "position 1.5 view seek" }));
}

TEST (ProcessorReaperTest, ReapersAudioStateDecidesTheBudget)
{
    auto p = makeBound();
    p->setRateAndBufferSizeDetails (48000.0, 64);
    p->releaseResources(); // not prepared: REAPER's answer counts instead

    // served counts the parameterChanged calls one dispatch makes for 20 pending parameters: 2
    // while REAPER reports audio running, all 20 when it does not.
    struct Case { int running; size_t served; };
    for (const auto& c : { Case { 1, 2 }, Case { 0, 20 } })
    {
        SCOPED_TRACE (c.running);
        FakeReaper::audioRunning = c.running;
        for (int i = 0; i < 20; ++i)
            p->param (i).setChanged (Parameter::dspChanged);
        {
            // Dispatch runs under the callback lock, the same way settle does it.
            const juce::ScopedLock sl (p->getCallbackLock());
            p->dispatchParameterChanges();
        }
        EXPECT_EQ (p->changed.size(), c.served);
        // settle empties changed and clears leftover bits, so the next case counts from zero.
        p->settle();
    }
}

TEST (ProcessorReaperTest, BindingReleasesTheHostInterfaceWithTheProcessor)
{
    // The count is measured relative to its current value because the context is shared by every
    // test in the file.
    const int before = hostContext().references;
    {
        auto p = makeBound();
        // Binding keeps the one reference queryInterface added, and destroying the processor gives
        // it back.
        EXPECT_EQ (hostContext().references, before + 1);
    }
    EXPECT_EQ (hostContext().references, before);
}

} // namespace
