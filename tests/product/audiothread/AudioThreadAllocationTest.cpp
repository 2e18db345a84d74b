// A program of its own: it replaces the heap functions with counting ones, which count only on a
// thread that has switched counting on, here a host's audio thread inside processBlock. It also
// watches the message thread's page faults while the editor ticks.

#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/HostParameter.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"
#include "support/MessageLoop.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <thread>

namespace
{
// Constant-initialised, so reading it from inside malloc needs no allocation of its own.
thread_local bool countingHere = false;
std::atomic<long> heapCalls { 0 };

inline void noteHeapCall() noexcept
{
    if (countingHere)
        heapCalls.fetch_add (1, std::memory_order_relaxed);
}

struct CountingScope
{
    CountingScope() noexcept { countingHere = true; }
    ~CountingScope() { countingHere = false; }
};
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer owns malloc (replacing it under ThreadSanitizer crashes at the first call); its
// operator new does not go through it, so count there.
void* operator new (std::size_t n)
{
    noteHeapCall();
    if (void* p = std::malloc (n > 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t n) { return operator new (n); }
void* operator new (std::size_t n, const std::nothrow_t&) noexcept
{
    noteHeapCall();
    return std::malloc (n > 0 ? n : 1);
}
void* operator new[] (std::size_t n, const std::nothrow_t& t) noexcept { return operator new (n, t); }
void operator delete (void* p) noexcept
{
    if (p != nullptr)
        noteHeapCall();
    std::free (p);
}
void operator delete[] (void* p) noexcept { operator delete (p); }
void operator delete (void* p, std::size_t) noexcept { operator delete (p); }
void operator delete[] (void* p, std::size_t) noexcept { operator delete (p); }
#else
// glibc's own entry points stay reachable under these names; operator new ends up here too.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t n)
{
    noteHeapCall();
    return __libc_malloc (n);
}
void* calloc (std::size_t count, std::size_t n)
{
    noteHeapCall();
    return __libc_calloc (count, n);
}
void* realloc (void* p, std::size_t n)
{
    noteHeapCall();
    return __libc_realloc (p, n);
}
void free (void* p)
{
    if (p != nullptr)
        noteHeapCall();
    __libc_free (p);
}
void* aligned_alloc (std::size_t alignment, std::size_t n)
{
    noteHeapCall();
    return __libc_memalign (alignment, n);
}
void* memalign (std::size_t alignment, std::size_t n)
{
    noteHeapCall();
    return __libc_memalign (alignment, n);
}
int posix_memalign (void** out, std::size_t alignment, std::size_t n)
{
    noteHeapCall();
    void* p = __libc_memalign (alignment, n);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace
{
using namespace hvn::zenthra;

constexpr int rmsDetection = 1;
constexpr int infiniteTiming = 4;

void setParameter (HvnZenthraAudioProcessor& p, int index, double value)
{
    auto& parameter = p.controller.paramManager->getParameter (index);
    p.setParameterFromEditor (index, parameter.valueToNormalised (value));
}

// A host's audio thread for two instances: 128-sample blocks back to back, each under the
// instance's callback lock, so that the editor's polls mostly find the lock taken and hand their
// requests to this thread.
class HostAudioThread
{
public:
    HostAudioThread (HvnZenthraAudioProcessor& a, HvnZenthraAudioProcessor& b) : first (a), second (b)
    {
        thread = std::thread ([this] { run(); });
    }

    // Runs on this thread before each block of the second instance, outside the callback lock,
    // where JUCE's VST3 and LV2 wrappers hand the host's parameter changes over.
    HostAudioThread (HvnZenthraAudioProcessor& a, HvnZenthraAudioProcessor& b, std::function<void()> before)
        : first (a), second (b), beforeSecond (std::move (before))
    {
        thread = std::thread ([this] { run(); });
    }

    ~HostAudioThread()
    {
        running = false;
        thread.join();
    }

    std::atomic<long> blocks { 0 };

private:
    void run()
    {
        constexpr int blockSize = 128;
        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        int position = 0;
        while (running.load())
        {
            for (auto* p : { &first, &second })
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, 0.25f * (float) std::sin (0.13 * (position + i) * (ch + 1)));
                const CountingScope counting;
                if (p == &second && beforeSecond)
                    beforeSecond();
                const juce::ScopedLock sl (p->getCallbackLock());
                p->processBlock (buffer, midi);
            }
            position += blockSize;
            ++blocks;
        }
    }

    HvnZenthraAudioProcessor& first;
    HvnZenthraAudioProcessor& second;
    std::function<void()> beforeSecond;
    std::atomic<bool> running { true };
    std::thread thread;
};

// The editor's heaviest scene: four plots on the input, the sidechain and another instance
// ("Other"), High precision, masking on.
void showTheHeaviestScene (HvnZenthraAudioProcessor& source, HvnZenthraAudioProcessor& processor)
{
    source.setInstanceName ("Other", false);
    for (auto* p : { &source, &processor })
    {
        p->prepareToPlay (48000.0, 128);
        setParameter (*p, paramFftPrecision, 2);
    }
    for (int n = 0; n < 4; ++n)
        setParameter (source, plotParamIndex (n, plotParamVisible), 1);

    const int sources[] = { sourceInput, sourceSidechain, sourcePlugin, sourceInput };
    processor.controller.setPresetStrings ("plotSourceInstance_2", "Other");
    for (int n = 0; n < 4; ++n)
    {
        setParameter (processor, plotParamIndex (n, plotParamVisible), 1);
        setParameter (processor, plotParamIndex (n, plotParamSource), sources[n]);
        // Infinite RMS counts the frames each plot took.
        setParameter (processor, plotParamIndex (n, plotParamDetection), rmsDetection);
        setParameter (processor, plotParamIndex (n, plotParamTiming), infiniteTiming);
    }
    setParameter (processor, paramFftMasking, 1);
}

// Ticks as the tick thread would post them, until every plot took `frames` more frames and the
// audio thread played at least `blocks` blocks in all.
bool tickUntilEveryPlotTook (HvnZenthraAudioProcessorEditor& editor, int frames, const HostAudioThread& audio, long blocks = 0)
{
    std::uint64_t wanted[4];
    for (int n = 0; n < 4; ++n)
        wanted[n] = editor.postProcessors[n].sumCount + (std::uint64_t) frames;
    return hvntest::pumpUntil ([&]
    {
        editor.frameTick();
        for (int n = 0; n < 4; ++n)
            if (editor.postProcessors[n].sumCount < wanted[n])
                return false;
        return audio.blocks.load() >= blocks;
    }, 60000);
}

// The heaviest scene with the editor open (its tick thread stopped: `body` ticks it) while a
// host's audio thread plays both instances.
void whileTheHeaviestSceneRuns (const std::function<void (HvnZenthraAudioProcessorEditor&, const HostAudioThread&)>& body)
{
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
    {
        HvnZenthraAudioProcessor source;
        HvnZenthraAudioProcessor processor;
        showTheHeaviestScene (source, processor);

        auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (processor);
        editor->timerThread.stopThread (5000);
        {
            HostAudioThread audio (source, processor);
            body (*editor, audio);
        }
        editor.reset();
    }
    GlobalSettingsStore::releaseDocument();
}

// However the exchange's requests are answered, the audio thread takes nothing from the heap and
// gives nothing back.
TEST (AudioThreadHeap, NoAllocationInProcessBlockWhileTheEditorTicks)
{
    whileTheHeaviestSceneRuns ([] (HvnZenthraAudioProcessorEditor& editor, const HostAudioThread& audio)
    {
        EXPECT_TRUE (tickUntilEveryPlotTook (editor, 20, audio, 1001));
    });
    EXPECT_EQ (heapCalls.load(), 0);
}

// The window opens and closes while the transport runs, as users do all day: the editor's
// construction, its first ticks (the analysers start making frames) and its destruction leave the
// audio thread's heap alone.
TEST (AudioThreadHeap, NoAllocationWhileTheEditorOpensAndCloses)
{
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
    const long before = heapCalls.load();
    {
        HvnZenthraAudioProcessor source;
        HvnZenthraAudioProcessor processor;
        showTheHeaviestScene (source, processor);
        HostAudioThread audio (source, processor);
        for (int open = 0; open < 3; ++open)
        {
            auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (processor);
            editor->timerThread.stopThread (5000);
            EXPECT_TRUE (tickUntilEveryPlotTook (*editor, 2, audio, audio.blocks.load() + 100));
            editor.reset();
            const long closedAt = audio.blocks.load();
            EXPECT_TRUE (hvntest::pumpUntil ([&] { return audio.blocks.load() >= closedAt + 100; }, 60000));
        }
    }
    GlobalSettingsStore::releaseDocument();
    EXPECT_EQ (heapCalls.load() - before, 0);
}

// The message thread's side, tick after tick: the spectra it takes (some 45,000 values each at
// High, three per tick) must not make the heap grow and shrink, since every regrowth is a run of
// fresh pages, page faults and system calls that the whole host process pays for, the audio
// thread's processor included. Past the first frames (the buffers reach their sizes), a frame
// takes fewer than ten fresh pages on average; blocks of each spectrum's own size took about 40.
TEST (EditorTickHeap, SpectraTakeNoFreshPagesTickAfterTick)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside and always hands out fresh ones";
#elif defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer maps its shadow of each touched page in on first use: those faults hide the heap's";
#else
    whileTheHeaviestSceneRuns ([] (HvnZenthraAudioProcessorEditor& editor, const HostAudioThread& audio)
    {
        ASSERT_TRUE (tickUntilEveryPlotTook (editor, 40, audio));

        constexpr int measuredFrames = 50;
        rusage before {}, after {};
        getrusage (RUSAGE_THREAD, &before);
        EXPECT_TRUE (tickUntilEveryPlotTook (editor, measuredFrames, audio));
        getrusage (RUSAGE_THREAD, &after);
        EXPECT_LT (after.ru_minflt - before.ru_minflt, 10 * measuredFrames);
    });
#endif
}

// Precision and window changes that reach the audio thread, by either way: the analysers are
// rebuilt, but not on the audio thread.
//  - dispatched by the block: set as a host or editor thread does whose try for the callback lock
//    failed, so the block's per-chunk step dispatches them;
//  - host automation: set on the host's audio thread before the block, outside the callback lock,
//    as JUCE's VST3 and LV2 wrappers do.
TEST (AudioThreadHeap, NoAllocationWhenAPrecisionChangeReachesTheAudioThread)
{
    struct Case
    {
        int precision, window, fftSize;
    };
    const Case cases[] = { { 2, 1, 19200 }, { 0, 3, 4800 }, { 1, 0, 9600 } };

    for (const bool hostAutomation : { false, true })
    {
        SCOPED_TRACE (hostAutomation ? "host automation on the audio thread" : "dispatched by the block");
        hvntest::clearTestHome();
        GlobalSettingsStore::releaseDocument();
        const long before = heapCalls.load();
        {
            HvnZenthraAudioProcessor other;
            HvnZenthraAudioProcessor processor;
            for (auto* p : { &other, &processor })
                p->prepareToPlay (48000.0, 128);
            setParameter (processor, plotParamIndex (0, plotParamVisible), 1);

            auto& bank = *processor.controller.paramManager;
            const int automated[] = { paramFftPrecision, paramFftWindowType };
            std::atomic<float> wanted[2];
            float sent[2];
            for (int i = 0; i < 2; ++i)
                sent[i] = wanted[i] = processor.hostParameters[(size_t) automated[i]]->getValue();

            HostAudioThread audio (other, processor, [&]
            {
                for (int i = 0; i < 2; ++i)
                    if (const float w = wanted[i].load(); w != sent[i])
                    {
                        processor.hostParameters[(size_t) automated[i]]->setValue (w);
                        sent[i] = w;
                    }
            });
            for (const auto c : cases)
            {
                if (hostAutomation)
                {
                    wanted[1] = bank.getParameter (paramFftWindowType).valueToNormalised (c.window);
                    wanted[0] = bank.getParameter (paramFftPrecision).valueToNormalised (c.precision);
                }
                else
                {
                    const juce::ScopedLock sl (processor.controller.lock);
                    bank.getParameter (paramFftPrecision).setValue (true, (double) c.precision);
                    bank.getParameter (paramFftWindowType).setValue (true, (double) c.window);
                }
                EXPECT_TRUE (hvntest::pumpUntil ([&]
                {
                    return processor.getInputAnalyzer().getStereoAnalyzer().getFftSize() == c.fftSize
                        && processor.getSidechainAnalyzer().getMonoAnalyzer().getFftSize() == c.fftSize;
                }, 10000)) << c.precision;
            }
            EXPECT_GT (audio.blocks.load(), 0);
        }
        GlobalSettingsStore::releaseDocument();
        EXPECT_EQ (heapCalls.load() - before, 0);
    }
}

// A host may send blocks longer than it announced, or announce a huge maximum (Audacity:
// 1,048,576): both reach the product in slices of the processor's own buffers, which take
// nothing from the heap.
TEST (AudioThreadHeap, NoAllocationForBlocksLongerThanASliceOrThanAnnounced)
{
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
    {
        HvnZenthraAudioProcessor processor;
        const int longBlock = 2 * HalvornAudioProcessor::floatSliceSamples + 100;
        juce::AudioBuffer<float> buffer (4, longBlock);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < longBlock; ++i)
                buffer.setSample (ch, i, 0.25f * (float) std::sin (0.13 * i * (ch + 1)));
        juce::MidiBuffer midi;

        for (const int announced : { 128, 1 << 20 })
            for (const int samples : { 128, longBlock, 77 })
            {
                SCOPED_TRACE (testing::Message() << "announced " << announced << ", block " << samples);
                if (samples == 128)
                    processor.prepareToPlay (48000.0, announced);
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), samples);
                const long before = heapCalls.load();
                {
                    const CountingScope counting;
                    const juce::ScopedLock sl (processor.getCallbackLock());
                    processor.processBlock (block, midi);
                }
                EXPECT_EQ (heapCalls.load() - before, 0);
            }
    }
    GlobalSettingsStore::releaseDocument();
}

// The tone's targets reach the audio thread through a mailbox, and the audio thread designs the
// band filters: a sweep across kernels of every length in both filtering modes takes nothing
// from the heap.
TEST (AudioThreadHeap, NoAllocationWhenTheAudioThreadTakesToneTargets)
{
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
    const long before = heapCalls.load();
    double lastTarget = 0.0;
    {
        HvnZenthraAudioProcessor other;
        HvnZenthraAudioProcessor processor;
        for (auto* p : { &other, &processor })
            p->prepareToPlay (48000.0, 128);

        {
            HostAudioThread audio (other, processor);
            const auto waitForBlocks = [&] (long count)
            {
                const long target = audio.blocks.load() + count;
                while (audio.blocks.load() < target)
                    std::this_thread::yield();
            };
            for (const int mode : { 1, 2 }) // Dynamic Sine, Dynamic Noise
            {
                setParameter (processor, paramToneGeneratorMode, mode);
                waitForBlocks (2);
                for (double hz = 100.0; hz < 22000.0; hz *= 1.15)
                {
                    processor.sendControl (HvnZenthraAudioProcessor::controlToneTarget, juce::Array<juce::var> { hz, -12.0 });
                    lastTarget = hz;
                    waitForBlocks (2);
                }
            }
        }
        EXPECT_EQ (processor.getToneGenerator().getFrequency(), lastTarget) << "every target was taken";
    }
    GlobalSettingsStore::releaseDocument();
    EXPECT_EQ (heapCalls.load() - before, 0);
}

// JUCE's AudioProcessorPlayer (the Standalone's) sets its play head around every callback while
// the processor has none, and clears it after: neither step takes anything from the heap, and
// every block sees the player's position.
TEST (AudioThreadHeap, NoAllocationWhenThePlayerSetsAndClearsItsPlayHead)
{
    struct PlayerHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            return info;
        }
    } playerHead;

    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
    const long before = heapCalls.load();
    int blocksWithPosition = 0;
    constexpr int blocks = 50;
    {
        HvnZenthraAudioProcessor processor;
        processor.prepareToPlay (48000.0, 128);
        juce::AudioBuffer<float> buffer (4, 128);
        buffer.clear();
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            const CountingScope counting;
            const juce::ScopedLock sl (processor.getCallbackLock());
            const bool useThisPlayHead = processor.getPlayHead() == nullptr;
            if (useThisPlayHead)
                processor.setPlayHead (&playerHead);
            if (auto* head = processor.getPlayHead())
                blocksWithPosition += head->getPosition().hasValue() ? 1 : 0;
            processor.processBlock (buffer, midi);
            if (useThisPlayHead)
                processor.setPlayHead (nullptr);
        }
        EXPECT_EQ (processor.getPlayHead(), nullptr);
    }
    GlobalSettingsStore::releaseDocument();
    EXPECT_EQ (heapCalls.load() - before, 0);
    EXPECT_EQ (blocksWithPosition, blocks);
}
} // namespace

