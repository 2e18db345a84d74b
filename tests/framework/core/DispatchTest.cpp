/*
 * Tests how the processor delivers parameter changes. Dispatch is budgeted by block size, puts
 * priority parameters first, re-serves parameters marked by hooks in later passes, and steps
 * through one parameter per chunk on the audio thread. The tests also cover the wrap of the sample
 * counter, how editor changes merge into undo steps by time, what the host is told, and how a
 * remote endpoint stops dispatch. The fixture builds each processor with a clock that reads `now`,
 * so tests move time by assigning it.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace proctest;

namespace
{
// Records what the host is told: parameter values through the processor's listeners.
struct HostListener : juce::AudioProcessorListener
{
    // Records each index and value the host is told, in order.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        told.emplace_back (index, value);
    }
    // Counts display updates separately from parameter values.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayUpdates; }

    std::vector<std::pair<int, float>> told;
    int displayUpdates = 0;
};

// Refuses every send and never receives: only its presence matters.
struct SilentEndpoint : RemoteEndpoint
{
    bool send (int32_t, const juce::var&) override { return false; }
    bool receive (int32_t&, juce::var&) override { return false; }
};

class DispatchTest : public testing::Test
{
protected:
    uint32_t now = 100000;

    // The clock is installed before settling, so everything after construction reads the test's
    // time.
    std::unique_ptr<TestProcessor> make (int numParams = 6, int plainFlags = 0)
    {
        auto p = std::make_unique<TestProcessor> (makeBank (numParams, plainFlags));
        p->controller.setClock ([this] { return now; });
        p->settle();
        return p;
    }

    // Marks parameters first to first + count - 1.
    static void markDirty (TestProcessor& p, int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            p.param (i).setChanged (Parameter::dspChanged);
    }

    // Takes the callback lock as the audio thread would, so dispatch runs as if inside a block.
    static void dispatchHoldingTheLock (TestProcessor& p)
    {
        const juce::ScopedLock sl (p.getCallbackLock());
        p.dispatchParameterChanges();
    }
};

//==============================================================================
TEST_F (DispatchTest, BudgetFollowsBlockSizeWhileAudioRuns)
{
    struct Case { const char* what; int blockSize; bool prepared; size_t served; };
    // Prepared at 512, the budget is 512 / 32 = 16 of 20. At 16, 16 / 32 gives 0, and all 20 are
    // served, just as when the processor was never prepared.
    const Case cases[] = {
        { "512, prepared", 512, true, 16 },
        { "16, prepared", 16, true, 20 },
        { "512, not prepared", 512, false, 20 },
        { "0, not prepared", 0, false, 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = make (20);
        p->setRateAndBufferSizeDetails (48000.0, c.blockSize);
        if (c.prepared)
            p->prepareToPlay (48000.0, c.blockSize);
        p->settle();

        markDirty (*p, 0, 20);
        dispatchHoldingTheLock (*p);
        EXPECT_EQ (p->changed.size(), c.served);

        // The rest stays pending for a later dispatch.
        p->changed.clear();
        dispatchHoldingTheLock (*p);
        EXPECT_EQ (p->changed.size(), 20 - c.served);
    }
}

TEST_F (DispatchTest, LaterPassesServeParametersMarkedByAHook)
{
    auto p = make (12);
    // Each hook marks the parameter before it, which the running pass has already passed.
    p->onChanged = [&p] (int index)
    {
        if (index > 0)
            p->param (index - 1).setChanged (Parameter::dspChanged);
    };

    p->param (10).setChanged (Parameter::dspChanged);
    dispatchHoldingTheLock (*p);
    // Three passes: 10 marks 9, 9 marks 8, and 8 marks 7, which no pass serves.
    EXPECT_EQ (p->changed, (std::vector<int> { 10, 9, 8 }));
    // There is no fourth pass.
    EXPECT_TRUE (p->param (7).isChanged (Parameter::dspChanged));
}

TEST_F (DispatchTest, HookThatMarksItsOwnParameterLosesThatMark)
{
    auto p = make();
    p->onChanged = [&p] (int index) { p->param (index).setChanged (Parameter::dspChanged); };
    p->param (gain).setChanged (Parameter::dspChanged);
    dispatchHoldingTheLock (*p);
    // The hook re-marks gain while it is being served. The mark is cleared afterwards, so gain is
    // served once and the mark is lost.
    EXPECT_EQ (p->changed, std::vector<int> { gain });
    EXPECT_FALSE (p->param (gain).isChanged (Parameter::dspChanged));
}

TEST_F (DispatchTest, PriorityParametersGoFirstAndOutsideTheBudget)
{
    auto p = make (8, Parameter::priority);
    p->setRateAndBufferSizeDetails (48000.0, 64);
    p->prepareToPlay (48000.0, 64);
    p->settle();
    // The priority flag lands on parameters 3 to 7 only.
    ASSERT_EQ (p->priorityList, (std::vector<int32_t> { 3, 4, 5, 6, 7 }));

    markDirty (*p, 0, 8);
    dispatchHoldingTheLock (*p);
    // Five priority parameters, then a budget of 64 / 32 = 2 (which may meet them again).
    ASSERT_EQ (p->changed.size(), 7u);
    EXPECT_EQ (std::vector<int> (p->changed.begin(), p->changed.begin() + 5), (std::vector<int> { 3, 4, 5, 6, 7 }));
    EXPECT_EQ (std::vector<int> (p->changed.begin() + 5, p->changed.end()), (std::vector<int> { 0, 1 }));
}

//==============================================================================
TEST_F (DispatchTest, ChunkStepLooksAtOneParameterInTurnOnTheAudioThread)
{
    // Five parameters at a 512 block, so each chunk step looks at the next position modulo 5. The
    // first chunk lands on 1 and the fifth on 0.
    auto p = make (5);
    p->prepareToPlay (48000.0, 512);
    p->settle();
    markDirty (*p, 0, 5);

    AudioThreadStandIn audio (*p);
    for (const int expected : { 1, 2, 3, 4, 0 })
    {
        audio.runChunks (1);
        ASSERT_EQ (p->changed.back(), expected);
    }
    EXPECT_EQ (p->changed.size(), 5u);
    // Every one of these changes was served on the audio thread.
    for (const auto& id : p->changedOnThread)
        EXPECT_EQ (id, audio.id());

    // Short chunks advance the position by their length only.
    p->param (1).setChanged (Parameter::dspChanged);
    audio.runChunks (1, 16); // 176 samples: position 5 mod 5 = 0
    EXPECT_EQ (p->changed.size(), 5u);
    audio.runChunks (1, 16); // 192 samples: position 6 mod 5 = 1
    EXPECT_EQ (p->changed.size(), 6u);
    EXPECT_EQ (p->changed.back(), 1);
}

TEST_F (DispatchTest, SampleCounterRestartsAfterOneBillion)
{
    auto p = make();
    struct Case { int32_t before; int32_t chunk; int32_t after; };
    // The counter restarts at 0 once it would pass one billion, rather than keeping the remainder:
    // 999999990 + 32 gives 0. It may reach one billion exactly: 999999968 + 32 stays at
    // 1000000000. One more sample then gives 0.
    const Case cases[] = {
        { 999999990, 32, 0 },
        { 999999968, 32, 1000000000 },
        { 1000000000, 1, 0 },
        { 0, 32, 32 },
    };
    const juce::ScopedLock sl (p->getCallbackLock());
    for (const auto& c : cases)
    {
        p->sampleCounter = c.before;
        p->processBlockChunk (c.chunk);
        EXPECT_EQ (p->sampleCounter, c.after) << c.before << " + " << c.chunk;
    }
}

//==============================================================================
TEST_F (DispatchTest, EditorChangesMergeIntoUndoStepsByTime)
{
    struct Step { uint32_t atMs; int index; float value; };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> kinds; // of the undo entries, oldest first
    };
    // Kind 8 marks a merged step and 1 a single one. Two parameters 20 ms apart merge, but 60 ms
    // apart they do not. One parameter merges at 500 ms spacing, yet a 1000 ms gap starts a new
    // step. A value equal to the current one records nothing.
    const Case cases[] = {
        { "two parameters 20 ms apart", { { 0, mode, 1.0f }, { 20, firstPlain, 0.5f } }, { 8 } },
        { "two parameters 60 ms apart", { { 0, mode, 1.0f }, { 60, firstPlain, 0.5f } }, { 1, 1 } },
        { "one parameter every 500 ms", { { 0, firstPlain, 0.1f }, { 500, firstPlain, 0.2f }, { 1000, firstPlain, 0.3f } }, { 1 } },
        { "one parameter after a pause", { { 0, firstPlain, 0.1f }, { 500, firstPlain, 0.2f }, { 1500, firstPlain, 0.3f } }, { 1, 1 } },
        { "the value it already has", { { 0, firstPlain, 0.0f } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = make();
        const uint32_t start = now;
        for (const auto& s : c.steps)
        {
            now = start + s.atMs;
            p->setParameterFromEditor (s.index, s.value);
        }

        auto& ring = p->controller.undoRing;
        std::vector<int> kinds;
        // Walks from the oldest entry up to the cursor, so entries past the cursor are not listed.
        for (auto i = ring.oldest; i != ring.cursor; i = ring.nextPosition (i))
            kinds.push_back (ring.entries[(size_t) i].kind);
        EXPECT_EQ (kinds, c.kinds);
        // Keeps the clock moving forward across cases.
        now = start + 10000;
    }

    // A merged step keeps the first old value of each parameter.
    auto p = make();
    p->setParameterFromEditor (mode, 1.0f);
    now += 10;
    p->setParameterFromEditor (firstPlain, 0.5f);
    now += 10;
    p->setParameterFromEditor (firstPlain, 0.9f);
    const auto* e = p->controller.undoRing.newestUndoable();
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->kind, 8);
    // The merged step keeps the first old value of each parameter (0) and not the 0.5 set in
    // between.
    EXPECT_EQ (e->parameterValues, (std::map<int32_t, float> { { (int32_t) mode, 0.0f }, { (int32_t) firstPlain, 0.0f } }));
}

TEST_F (DispatchTest, EditorChangesDuringAGestureRecordNoUndo)
{
    auto p = make();
    // Changes inside a gesture add no undo entry, even two seconds apart.
    p->controller.beginParameterGesture (firstPlain);
    const auto before = p->controller.undoRing.undoCount();
    now += 2000;
    p->setParameterFromEditor (firstPlain, 0.3f);
    now += 2000;
    p->setParameterFromEditor (firstPlain, 0.6f);
    EXPECT_EQ (p->controller.undoRing.undoCount(), before);
    p->controller.endParameterGesture (firstPlain);
    EXPECT_EQ (p->param (firstPlain).getNormalisedValue(), 0.6f);
}

TEST_F (DispatchTest, EditorChangeTellsTheHostAndDispatchesWhenTheLockIsFree)
{
    auto p = make();
    HostListener host;
    p->addListener (&host);

    // Even the value it already has raises every value bit and tells the host.
    auto& result = p->setParameterFromEditor (firstPlain, 0.0f);
    EXPECT_EQ (&result, &p->param (firstPlain));
    EXPECT_EQ (p->changed, std::vector<int> { firstPlain });
    EXPECT_TRUE (p->param (firstPlain).isChanged (Parameter::guiChanged));
    EXPECT_FALSE (p->param (firstPlain).isChanged (Parameter::hostChanged));
    EXPECT_TRUE (p->controller.presetModified.load());
    // The change marks the preset as modified and clears the A/B equality.
    EXPECT_FALSE (p->controller.abEqual.load());
    ASSERT_EQ (host.told.size(), 1u);
    EXPECT_EQ (host.told[0], std::make_pair ((int) firstPlain, 0.0f));

    // An index outside the list changes nothing, tells nobody and returns the placeholder.
    host.told.clear();
    // 99 is outside the parameter list.
    EXPECT_EQ (&p->setParameterFromEditor (99, 0.5f), &invalidParameter());
    EXPECT_TRUE (host.told.empty());
    p->removeListener (&host);
}

TEST_F (DispatchTest, EditorChangeWhileAudioRunsWaitsForTheChunkStep)
{
    auto p = make (4);
    p->prepareToPlay (48000.0, 512);
    p->settle();

    AudioThreadStandIn audio (*p);
    p->setParameterFromEditor (3, 0.4f);
    EXPECT_TRUE (p->changed.empty());
    EXPECT_TRUE (p->param (3).isChanged (Parameter::dspChanged));

    audio.runChunks (3); // positions 1, 2, 3
    EXPECT_EQ (p->changed, std::vector<int> { 3 });
    EXPECT_EQ (p->changedOnThread.front(), audio.id());
}

TEST_F (DispatchTest, PublishTellsTheHostAboutBankChangesOnce)
{
    auto p = make();
    HostListener host;
    p->addListener (&host);

    // Selecting a preset changes the bank. Publishing tells the host about all six parameters
    // once, each with its current value.
    p->controller.selectPreset (1);
    p->publishParameterChanges();
    std::vector<int> told;
    for (const auto& t : host.told)
        told.push_back (t.first);
    EXPECT_EQ (told, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    const auto gainTold = std::find_if (host.told.begin(), host.told.end(), [] (auto& t) { return t.first == gain; });
    EXPECT_FLOAT_EQ (gainTold->second, p->param (gain).getNormalisedValue());

    // Only priority parameters are dispatched here; the rest wait.
    EXPECT_TRUE (p->changed.empty());
    EXPECT_TRUE (p->param (gain).isChanged (Parameter::dspChanged));

    host.told.clear();
    // A second publish has nothing new to tell.
    p->publishParameterChanges();
    EXPECT_TRUE (host.told.empty());
    p->removeListener (&host);
}

TEST_F (DispatchTest, HostChangesAreNotEchoedBack)
{
    auto p = make();
    HostListener host;
    p->addListener (&host);

    // A change from the host is dispatched at once. It is not reported back to the host and adds
    // no undo entry.
    p->getParameters()[firstPlain]->setValue (0.7f);
    EXPECT_EQ (p->changed, std::vector<int> { firstPlain });
    p->publishParameterChanges();
    EXPECT_TRUE (host.told.empty());
    EXPECT_EQ (p->controller.undoRing.undoCount(), 0);
    p->removeListener (&host);
}

TEST_F (DispatchTest, NotifyDispatchesAndUpdatesTheHostDisplay)
{
    auto p = make();
    HostListener host;
    p->addListener (&host);

    p->param (gain).setChanged (Parameter::dspChanged);
    // The lock is free: gain is dispatched and the host display updates once.
    p->notifyProcessorChanged();
    EXPECT_EQ (p->changed, std::vector<int> { gain });
    EXPECT_EQ (host.displayUpdates, 1);

    // A busy lock skips the dispatch but not the update.
    {
        AudioThreadStandIn audio (*p);
        p->param (mode).setChanged (Parameter::dspChanged);
        p->notifyProcessorChanged();
        EXPECT_EQ (p->changed, std::vector<int> { gain });
        EXPECT_EQ (host.displayUpdates, 2);
    }
    p->removeListener (&host);
}

TEST_F (DispatchTest, RemoteEndpointStopsEveryDispatch)
{
    auto p = make();
    SilentEndpoint remote;
    // While an endpoint is set, no path dispatches anything, though editor values are still
    // stored.
    p->setRemote (&remote);

    p->param (gain).setChanged (Parameter::dspChanged);
    dispatchHoldingTheLock (*p);
    p->setParameterFromEditor (firstPlain, 0.5f);
    p->getParameters()[mode]->setValue (1.0f);
    EXPECT_TRUE (p->changed.empty());
    EXPECT_EQ (p->param (firstPlain).getNormalisedValue(), 0.5f);

    p->setRemote (nullptr);
    dispatchHoldingTheLock (*p);
    // After removal, gain, firstPlain and mode are all still pending and get served.
    EXPECT_EQ (p->changed.size(), 3u);
}

} // namespace
