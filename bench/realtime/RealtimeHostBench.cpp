// A host's audio thread at real-time priority (SCHED_RR through juce::Thread::startRealtimeThread)
// playing 128-sample blocks at 48 kHz (budget 2,667 us) through two instances, each block under
// the instance's callback lock as JUCE's wrappers take it. The first instance shows four plots
// (input, sidechain, the second instance, input) at High precision with masking on. Its editor
// is closed and open for the same time, in alternating phases, while the message thread is kept
// busy painting a component without pause. The editor is headless (not on a desktop) but ticks
// from its own tick thread through the message loop, as in a host.
//
// Reported per state: blocks over budget, p50/p99/p99.9/max block time (asking for the first
// lock to the end of the second processBlock) and the longest wait for a callback lock; of those,
// the blocks that found a lock taken by another thread (contended) and their longest wait; the
// page faults of the whole process per second. For the blocks over budget, how many of them took
// page faults (a loaded machine evicts code pages; the thread then waits for the disk) or slept
// inside the block (a lock, a fault's I/O): the thread's own counters, read once after every
// block. over_preempted: blocks over budget in which the
// thread was switched out against its will (another real-time thread, or the kernel's own).
// A second table looks at the slowest 0.1% of the blocks: the thread's own CPU time against the
// wall time tells work done from time spent off the CPU.
//
// Usage: quillo_realtime_host [seconds per state, default 15] [phases per state, default 3] [control]
// With "control" the window stays closed in the second state too: the two rows then differ only
// by the machine, which shows how far apart its tails fall by chance.
// Needs permission for SCHED_RR (root, or an rtprio limit); otherwise it says so and runs at
// normal priority, whose tails mean little.

#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include "../BenchSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace hvn::zenthra;
using quillobench::quantile;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr double budgetUs = 1e6 * blockSize / sampleRate;

std::int64_t nowNs()
{
    timespec ts {};
    clock_gettime (CLOCK_MONOTONIC, &ts);
    return (std::int64_t) ts.tv_sec * 1000000000 + ts.tv_nsec;
}

// The thread's own CPU time: a block whose wall time is far above it was not running (another
// thread, an interrupt or the hypervisor had the CPU), one close to it did the work itself.
std::int64_t threadCpuNs()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (std::int64_t) ts.tv_sec * 1000000000 + ts.tv_nsec;
}

void setParameter (HvnZenthraAudioProcessor& p, int index, double value)
{
    auto& parameter = p.controller.paramManager->getParameter (index);
    p.setParameterFromEditor (index, parameter.valueToNormalised (value));
}

enum State
{
    between = 0,
    closed = 1,
    open = 2
};

// Per-block figures, written only by the audio thread into room made beforehand: written once
// here, so that recording a block never takes a first-touch page fault on the audio thread.
struct Record
{
    explicit Record (size_t capacity)
        : blockUs (capacity), cpuUs (capacity), waitUs (capacity), contendedWaitUs (capacity), faulted (capacity),
          slept (capacity), preempted (capacity)
    {
    }

    void add (double block, double cpu, double wait, double contendedWait, bool fault, bool sleep, bool preempt)
    {
        if (count < blockUs.size())
        {
            blockUs[count] = block;
            cpuUs[count] = cpu;
            waitUs[count] = wait;
            contendedWaitUs[count] = contendedWait;
            faulted[count] = fault;
            slept[count] = sleep;
            preempted[count] = preempt;
            ++count;
        }
    }

    // Only the first `count` entries hold blocks; the main thread trims the rest once the audio
    // thread has stopped.
    void trim()
    {
        for (auto* v : { &blockUs, &cpuUs, &waitUs, &contendedWaitUs })
            v->resize (count);
        for (auto* v : { &faulted, &slept, &preempted })
            v->resize (count);
    }

    // contendedWaitUs: the wait when the lock was found taken (another thread held it), else 0.
    std::vector<double> blockUs, cpuUs, waitUs, contendedWaitUs;
    std::vector<char> faulted, slept, preempted;
    size_t count = 0;
};

class HostAudioThread : public juce::Thread
{
public:
    HostAudioThread (HvnZenthraAudioProcessor& a, HvnZenthraAudioProcessor& b, size_t capacity)
        : juce::Thread ("host audio"), instances { &a, &b }, records { Record (0), Record (capacity), Record (capacity) }
    {
    }

    void run() override
    {
        int policy = 0;
        sched_param param {};
        pthread_getschedparam (pthread_self(), &policy, &param);
        realtime = policy == SCHED_RR || policy == SCHED_FIFO;

        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        const auto period = (std::int64_t) std::llround (1e9 * blockSize / sampleRate);
        auto deadline = nowNs();
        std::int64_t position = 0;
        rusage before {};
        getrusage (RUSAGE_THREAD, &before);

        while (! threadShouldExit())
        {
            deadline += period;
            const timespec ts { (time_t) (deadline / 1000000000), (long) (deadline % 1000000000) };
            clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);

            // A 1 kHz sine with a little noise on every channel (main and sidechain).
            for (int i = 0; i < blockSize; ++i)
            {
                const float s = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) (position + i) / sampleRate)
                              + 0.01f * (random.nextFloat() - 0.5f);
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, s);
            }
            position += blockSize;

            const int current = state.load();
            const auto cpuStart = threadCpuNs();
            const auto start = nowNs();
            double longestWait = 0.0, longestContendedWait = 0.0;
            for (auto* p : instances)
            {
                const auto asked = nowNs();
                const auto& lock = p->getCallbackLock();
                // A lock found free whose taking still took long was the machine's doing (an
                // interrupt, the hypervisor), not another thread's.
                const bool contended = ! lock.tryEnter();
                if (contended)
                    lock.enter();
                const double wait = 1e-3 * (double) (nowNs() - asked);
                longestWait = std::max (longestWait, wait);
                if (contended)
                    longestContendedWait = std::max (longestContendedWait, wait);
                p->processBlock (buffer, midi);
                lock.exit();
            }
            const auto end = nowNs();
            const auto cpuEnd = threadCpuNs();
            rusage after {};
            getrusage (RUSAGE_THREAD, &after);
            const bool fault = after.ru_minflt + after.ru_majflt != before.ru_minflt + before.ru_majflt;
            // One voluntary switch is the sleep before the block.
            const bool sleep = after.ru_nvcsw - before.ru_nvcsw > 1;
            const bool preempt = after.ru_nivcsw != before.ru_nivcsw;
            before = after;
            if (state.load() == current)
                records[current].add (1e-3 * (double) (end - start), 1e-3 * (double) (cpuEnd - cpuStart), longestWait, longestContendedWait,
                                      fault, sleep, preempt);
        }
    }

    std::atomic<int> state { between };
    bool realtime = false;
    HvnZenthraAudioProcessor* instances[2];
    Record records[3];
};

// Keeps the message thread busy: repaints itself into an image without pause, with paths, text
// and gradients, as a busy host GUI would.
class BusyPainter : public juce::Component, private juce::Timer
{
public:
    BusyPainter()
    {
        setSize (800, 500);
        startTimer (1);
    }

    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0, 0, juce::Colours::darkblue, 800, 500, false));
        g.fillAll();
        juce::Path path;
        path.startNewSubPath (0, 250);
        for (int x = 0; x < 800; x += 2)
            path.lineTo ((float) x, 250.0f + 200.0f * std::sin (0.02f * (float) (x + frame)));
        g.setColour (juce::Colours::orange);
        g.strokePath (path, juce::PathStrokeType (2.0f));
        g.setColour (juce::Colours::white);
        for (int row = 0; row < 20; ++row)
            g.drawText (juce::String (frame + row), 10, row * 24, 200, 20, juce::Justification::left);
    }

    int frame = 0;

private:
    void timerCallback() override
    {
        ++frame;
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 5.0;
        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            juce::Image image (juce::Image::ARGB, getWidth(), getHeight(), true);
            juce::Graphics g (image);
            paintEntireComponent (g, true);
        }
    }
};

void report (const char* name, const Record& r, double faultsPerSecond)
{
    const auto over = std::count_if (r.blockUs.begin(), r.blockUs.end(), [] (double t) { return t > budgetUs; });
    const double maxBlock = r.blockUs.empty() ? 0.0 : *std::max_element (r.blockUs.begin(), r.blockUs.end());
    const double maxWait = r.waitUs.empty() ? 0.0 : *std::max_element (r.waitUs.begin(), r.waitUs.end());
    const double maxContendedWait = r.contendedWaitUs.empty() ? 0.0 : *std::max_element (r.contendedWaitUs.begin(), r.contendedWaitUs.end());
    const auto contended = std::count_if (r.contendedWaitUs.begin(), r.contendedWaitUs.end(), [] (double t) { return t > 0.0; });
    long overFaulted = 0, overSlept = 0, overPreempted = 0;
    for (size_t i = 0; i < r.blockUs.size(); ++i)
        if (r.blockUs[i] > budgetUs)
        {
            overFaulted += r.faulted[i] ? 1 : 0;
            overSlept += r.slept[i] ? 1 : 0;
            overPreempted += r.preempted[i] ? 1 : 0;
        }
    std::printf ("%-8s %8zu %6ld %9.1f %9.1f %9.1f %10.1f %12.1f %10ld %15.1f %12ld %10ld %14ld %16.0f\n", name, r.blockUs.size(),
                 (long) over, quantile (r.blockUs, 0.5), quantile (r.blockUs, 0.99), quantile (r.blockUs, 0.999), maxBlock,
                 maxWait, (long) contended, maxContendedWait, overFaulted, overSlept, overPreempted, faultsPerSecond);
}

// The slowest 0.1% of the blocks: their median wall and CPU time (CPU includes the two clock
// reads around the block, about 1 us here) and how many faulted, slept or were preempted.
void reportTail (const char* name, const Record& r)
{
    if (r.blockUs.empty())
        return;
    const double threshold = quantile (r.blockUs, 0.999);
    std::vector<double> wall, cpu;
    long faulted = 0, slept = 0, preempted = 0;
    for (size_t i = 0; i < r.blockUs.size(); ++i)
        if (r.blockUs[i] >= threshold)
        {
            wall.push_back (r.blockUs[i]);
            cpu.push_back (r.cpuUs[i]);
            faulted += r.faulted[i] ? 1 : 0;
            slept += r.slept[i] ? 1 : 0;
            preempted += r.preempted[i] ? 1 : 0;
        }
    std::printf ("%-8s %8zu %12.1f %12.1f %12.1f %8ld %8ld %10ld\n", name, wall.size(), quantile (wall, 0.5),
                 quantile (cpu, 0.5), quantile (r.cpuUs, 0.5), faulted, slept, preempted);
}

// Page faults of the whole process so far. A heap that grows and shrinks (fresh pages at every
// regrowth) costs every thread of the process, the audio thread's processor included.
long processFaults()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void runMessageLoopFor (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * seconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace

int main (int argc, char** argv)
{
    const double secondsPerState = argc > 1 ? std::max (1.0, std::atof (argv[1])) : 15.0;
    const int phases = argc > 2 ? std::max (1, std::atoi (argv[2])) : 3;
    const bool control = argc > 3 && std::strcmp (argv[3], "control") == 0;

    // The editor writes its settings into the maker folder: keep them out of the real home.
    const auto home = juce::File::createTempFile ("quillo-rt-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int exitCode = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juceInit;
        // On the heap, as a host makes them (the processors' own allocation matters here).
        auto sourceInstance = std::make_unique<HvnZenthraAudioProcessor>();
        auto shownInstance = std::make_unique<HvnZenthraAudioProcessor>();
        auto& source = *sourceInstance;
        auto& shown = *shownInstance;
        source.setInstanceName ("Source", false);
        for (auto* p : { &source, &shown })
        {
            p->prepareToPlay (sampleRate, blockSize);
            setParameter (*p, paramFftPrecision, 2);
        }
        const int sources[] = { sourceInput, sourceSidechain, sourcePlugin, sourceInput };
        shown.controller.setPresetStrings ("plotSourceInstance_2", "Source");
        for (int n = 0; n < 4; ++n)
        {
            setParameter (shown, plotParamIndex (n, plotParamVisible), 1);
            setParameter (shown, plotParamIndex (n, plotParamSource), sources[n]);
            setParameter (source, plotParamIndex (n, plotParamVisible), n == 0 ? 1 : 0);
        }
        setParameter (shown, paramFftMasking, 1);

        BusyPainter painter;
        const auto blocksPerState = (size_t) (secondsPerState * sampleRate / blockSize) + 1000;
        HostAudioThread audio (shown, source, blocksPerState);
        juce::Thread::RealtimeOptions options;
        options.priority = 8;
        if (! audio.startRealtimeThread (options))
            audio.startThread (juce::Thread::Priority::highest);
        runMessageLoopFor (1.0);

        std::unique_ptr<HvnZenthraAudioProcessorEditor> editor;
        int editorFrames = 0;
        long faults[3] {};
        for (int phase = 0; phase < phases; ++phase)
        {
            audio.state = closed;
            faults[closed] -= processFaults();
            runMessageLoopFor (secondsPerState / phases);
            faults[closed] += processFaults();
            audio.state = between;

            if (! control)
                editor = std::make_unique<HvnZenthraAudioProcessorEditor> (shown);
            runMessageLoopFor (0.5); // the first ticks build the grids
            audio.state = open;
            faults[open] -= processFaults();
            runMessageLoopFor (secondsPerState / phases);
            faults[open] += processFaults();
            audio.state = between;
            if (editor != nullptr)
                for (const auto& post : editor->postProcessors)
                    editorFrames += post.numBands() > 0 ? 1 : 0;
            editor.reset();
        }
        audio.stopThread (2000);
        for (auto& r : audio.records)
            r.trim();

        std::printf ("audio thread: %s; %d x %.1f s per state; budget %.0f us per block; painter frames %d\n",
                     audio.realtime ? "SCHED_RR" : "NOT real-time (no permission)", phases, secondsPerState / phases,
                     budgetUs, painter.frame);
        std::printf ("%-8s %8s %6s %9s %9s %9s %10s %12s %10s %15s %12s %10s %14s %16s\n", "window", "blocks", "over", "p50_us",
                     "p99_us", "p99.9_us", "max_us", "max_wait_us", "contended", "max_contended_us", "over_faulted",
                     "over_slept", "over_preempted", "process_faults/s");
        report ("closed", audio.records[closed], (double) faults[closed] / secondsPerState);
        report (control ? "closed'" : "open", audio.records[open], (double) faults[open] / secondsPerState);
        std::printf ("slowest 0.1%% of the blocks:\n%-8s %8s %12s %12s %12s %8s %8s %10s\n", "window", "blocks",
                     "wall_us", "cpu_us", "all_cpu_us", "faulted", "slept", "preempted");
        reportTail ("closed", audio.records[closed]);
        reportTail (control ? "closed'" : "open", audio.records[open]);
        if (editorFrames == 0 && ! control)
        {
            std::printf ("the editor never built its grids: the open state did not exercise the display loop\n");
            exitCode = 1;
        }
    }
    home.deleteRecursively();
    return exitCode;
}
