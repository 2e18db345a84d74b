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
//
//        quillo_realtime_host opens [count, default 20] [fork]
// The moment the window opens: the editor is made and destroyed `count` times (a window on the
// desktop when there is a display, as a host opens it; headless otherwise), open 1.5 s each time.
// Reported per open: the blocks of the 500 ms from the start of the editor's construction (the
// worst block and when it came, blocks over budget, the longest callback-lock wait, the audio
// thread's page faults), beside the same 500 ms of a control taken 2 s after the last close, and
// every slow block with what it met. With "fork" no editor opens: each open is one child process
// as JUCE starts them (fork and exec of gsettings), to see what a fork alone does.
// Needs permission for SCHED_RR (root, or an rtprio limit); otherwise it says so and runs at
// normal priority, whose tails mean little.

#include "framework/core/AudioThreadPages.h"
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

// Every block of the opens mode with its start time, in memory kept out of forked children and
// touched beforehand: the log itself must not fault when the host forks (as JUCE does when a
// window opens), or it would measure itself.
struct BlockLog
{
    explicit BlockLog (size_t n)
        : startNs (n), blockUs (n), cpuUs (n), waitUs (n), contendedWaitUs (n), lateUs (n), faults (n), hostFaults (n), switches (n),
          capacity (n)
    {
    }

    void add (std::int64_t start, float block, float cpu, float wait, float contendedWait, float late, int fault, int hostFault,
              int sleptPreempted)
    {
        const auto i = count.load (std::memory_order_relaxed);
        if (i >= capacity)
            return;
        startNs[i] = start;
        blockUs[i] = block;
        cpuUs[i] = cpu;
        waitUs[i] = wait;
        contendedWaitUs[i] = contendedWait;
        lateUs[i] = late;
        faults[i] = fault;
        hostFaults[i] = hostFault;
        switches[i] = sleptPreempted;
        count.store (i + 1, std::memory_order_release);
    }

    hvn::AudioThreadArray<std::int64_t> startNs;
    // lateUs: from the time the thread was due to wake to the end of the block, the host's own
    // part (its wake-up, filling its buffers) included; over the period, the host missed a block.
    hvn::AudioThreadArray<float> blockUs, cpuUs, waitUs, contendedWaitUs, lateUs;
    // The thread's page faults inside the block (taking the locks, processBlock) and before it
    // since the previous block (the host's sleep and its buffers).
    hvn::AudioThreadArray<int> faults, hostFaults;
    hvn::AudioThreadArray<int> switches; // bit 0: slept inside the block, bit 1: preempted
    const size_t capacity;
    std::atomic<size_t> count { 0 };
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
            // The opens mode tells the block's own page faults from the host's between blocks.
            rusage atStart = before;
            if (log != nullptr)
                getrusage (RUSAGE_THREAD, &atStart);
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
            if (log != nullptr)
                log->add (start, (float) (1e-3 * (double) (end - start)), (float) (1e-3 * (double) (cpuEnd - cpuStart)),
                          (float) longestWait, (float) longestContendedWait, (float) (1e-3 * (double) (end - deadline)),
                          (int) (after.ru_minflt + after.ru_majflt - atStart.ru_minflt - atStart.ru_majflt),
                          (int) (atStart.ru_minflt + atStart.ru_majflt - before.ru_minflt - before.ru_majflt),
                          (sleep ? 1 : 0) | (preempt ? 2 : 0));
            before = after;
            if (state.load() == current)
                records[current].add (1e-3 * (double) (end - start), 1e-3 * (double) (cpuEnd - cpuStart), longestWait, longestContendedWait,
                                      fault, sleep, preempt);
        }
    }

    std::atomic<int> state { between };
    BlockLog* log = nullptr;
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

// The blocks that started in [from, from + length): what the worst met, and the totals.
struct Window
{
    size_t blocks = 0;
    long over = 0, faults = 0, hostFaults = 0, lateOver = 0;
    double worstUs = 0.0, worstAtMs = 0.0, maxWaitUs = 0.0, maxContendedWaitUs = 0.0, worstLateUs = 0.0;
};

Window windowOf (const BlockLog& log, size_t count, std::int64_t from, std::int64_t length)
{
    Window w;
    for (size_t i = 0; i < count; ++i)
    {
        const auto t = log.startNs[i] - from;
        if (t < 0 || t >= length)
            continue;
        ++w.blocks;
        w.over += log.blockUs[i] > budgetUs ? 1 : 0;
        w.faults += log.faults[i];
        w.hostFaults += log.hostFaults[i];
        w.lateOver += log.lateUs[i] > budgetUs ? 1 : 0;
        w.worstLateUs = std::max (w.worstLateUs, (double) log.lateUs[i]);
        if (log.blockUs[i] > w.worstUs)
        {
            w.worstUs = log.blockUs[i];
            w.worstAtMs = 1e-6 * (double) t;
        }
        w.maxWaitUs = std::max (w.maxWaitUs, (double) log.waitUs[i]);
        w.maxContendedWaitUs = std::max (w.maxContendedWaitUs, (double) log.contendedWaitUs[i]);
    }
    return w;
}

// Blocks worth a look: over 250 us, or a lock wait over 50 us, or a page fault; with the
// monotonic clock's time, to find them in a trace (perf record -k mono).
void listSlowBlocks (const char* name, int index, const BlockLog& log, size_t count, std::int64_t from, std::int64_t length)
{
    for (size_t i = 0; i < count; ++i)
    {
        const auto t = log.startNs[i] - from;
        if (t < 0 || t >= length)
            continue;
        if (log.blockUs[i] > 250.0f || log.waitUs[i] > 50.0f || log.faults[i] > 0 || log.hostFaults[i] > 0 || log.lateUs[i] > 1000.0f)
            std::printf ("  %-7s %2d  at %7.2f ms (%.6f s)  block %7.1f us  cpu %7.1f us  late %7.1f us  wait %6.1f us%s  faults %d + host %d%s%s\n",
                         name, index, 1e-6 * (double) t, 1e-9 * (double) log.startNs[i], (double) log.blockUs[i],
                         (double) log.cpuUs[i], (double) log.lateUs[i], (double) log.waitUs[i],
                         log.contendedWaitUs[i] > 0.0f ? " (taken)" : "", log.faults[i], log.hostFaults[i],
                         (log.switches[i] & 1) != 0 ? "  slept" : "", (log.switches[i] & 2) != 0 ? "  preempted" : "");
    }
}

void printWindow (const char* name, int index, const Window& w, double extraMs)
{
    std::printf ("%-8s %3d %7zu %10.1f %9.1f %6ld %12.1f %15.1f %8ld %11ld %10.1f %10ld %10.1f\n", name, index, w.blocks, w.worstUs,
                 w.worstAtMs, w.over, w.maxWaitUs, w.maxContendedWaitUs, w.faults, w.hostFaults, w.worstLateUs, w.lateOver, extraMs);
}

// The opens mode (see the top of the file). Returns the exit code.
int runOpens (HvnZenthraAudioProcessor& shown, HostAudioThread& audio, int opens, bool forkOnly)
{
    constexpr double windowSeconds = 0.5, openSeconds = 1.5, settleSeconds = 2.0;
    const auto windowNs = (std::int64_t) (1e9 * windowSeconds);
    // Not asked of JUCE's Desktop: made now, it would run its first-window work (a fork for
    // gsettings) before the first open instead of inside it, as in a host.
    const bool onDesktop = std::getenv ("DISPLAY") != nullptr;

    std::vector<std::int64_t> openAt, controlAt;
    std::vector<double> builtMs, shownMs;
    int editorFrames = 0;
    for (int n = 0; n < opens; ++n)
    {
        // The control: the same stretch of time, the editor closed for the last two seconds.
        runMessageLoopFor (settleSeconds);
        controlAt.push_back (nowNs());
        runMessageLoopFor (windowSeconds + 0.1);

        // As JUCE's wrappers open it: made by the processor, then put on the host's window.
        const auto start = nowNs();
        openAt.push_back (start);
        if (forkOnly)
        {
            juce::ChildProcess child;
            child.start ("/usr/bin/gsettings get org.gnome.desktop.interface gtk-theme");
            builtMs.push_back (1e-6 * (double) (nowNs() - start));
            shownMs.push_back (builtMs.back());
            child.waitForProcessToFinish (1000);
            runMessageLoopFor (openSeconds);
            ++editorFrames;
            continue;
        }
        std::unique_ptr<juce::AudioProcessorEditor> editor (static_cast<juce::AudioProcessor&> (shown).createEditorIfNeeded());
        builtMs.push_back (1e-6 * (double) (nowNs() - start));
        if (onDesktop)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        shownMs.push_back (1e-6 * (double) (nowNs() - start));
        runMessageLoopFor (openSeconds);
        if (auto* e = dynamic_cast<HvnZenthraAudioProcessorEditor*> (editor.get()))
            for (const auto& post : e->postProcessors)
                editorFrames += post.numBands() > 0 ? 1 : 0;
        editor.reset();
    }
    runMessageLoopFor (0.2);
    audio.stopThread (2000);
    const auto& log = *audio.log;
    const auto count = log.count.load (std::memory_order_acquire);

    std::printf ("audio thread: %s; %d opens (%s); budget %.0f us per block; window %.0f ms from the start of "
                 "construction; control: the same length 2 s after a close\n",
                 audio.realtime ? "SCHED_RR" : "NOT real-time (no permission)", opens,
                 forkOnly ? "no editor: a child process each" : onDesktop ? "a window on the desktop" : "headless: no display", budgetUs, 1e3 * windowSeconds);
    std::printf ("%-8s %3s %7s %10s %9s %6s %12s %15s %8s %11s %10s %10s %10s\n", "window", "n", "blocks", "worst_us", "at_ms", "over",
                 "max_wait_us", "max_taken_us", "faults", "host_faults", "late_us", "late_over", "built_ms");
    Window openTotal, controlTotal;
    auto addTo = [] (Window& total, const Window& w)
    {
        total.blocks += w.blocks;
        total.over += w.over;
        total.faults += w.faults;
        total.hostFaults += w.hostFaults;
        total.lateOver += w.lateOver;
        total.worstLateUs = std::max (total.worstLateUs, w.worstLateUs);
        if (w.worstUs > total.worstUs)
        {
            total.worstUs = w.worstUs;
            total.worstAtMs = w.worstAtMs;
        }
        total.maxWaitUs = std::max (total.maxWaitUs, w.maxWaitUs);
        total.maxContendedWaitUs = std::max (total.maxContendedWaitUs, w.maxContendedWaitUs);
    };
    for (int n = 0; n < opens; ++n)
    {
        const auto o = windowOf (log, count, openAt[(size_t) n], windowNs);
        const auto c = windowOf (log, count, controlAt[(size_t) n], windowNs);
        printWindow ("open", n + 1, o, builtMs[(size_t) n]);
        printWindow ("control", n + 1, c, 0.0);
        addTo (openTotal, o);
        addTo (controlTotal, c);
    }
    printWindow ("open", 0, openTotal, 0.0);
    printWindow ("control", 0, controlTotal, 0.0);
    std::printf ("(n 0: all; built_ms: the editor's construction, shown %.1f-%.1f ms after its start)\n",
                 *std::min_element (shownMs.begin(), shownMs.end()), *std::max_element (shownMs.begin(), shownMs.end()));
    std::printf ("slow blocks (over 250 us, a wait over 50 us, a page fault, or late by over 1 ms), from the start of the window:\n");
    for (int n = 0; n < opens; ++n)
    {
        listSlowBlocks ("open", n + 1, log, count, openAt[(size_t) n], windowNs);
        listSlowBlocks ("control", n + 1, log, count, controlAt[(size_t) n], windowNs);
    }
    if (editorFrames == 0)
    {
        std::printf ("the editor never built its grids: the opens did not exercise the display loop\n");
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const double secondsPerState = argc > 1 ? std::max (1.0, std::atof (argv[1])) : 15.0;
    const int phases = argc > 2 ? std::max (1, std::atoi (argv[2])) : 3;
    const bool control = argc > 3 && std::strcmp (argv[3], "control") == 0;
    const bool opensMode = argc > 1 && std::strcmp (argv[1], "opens") == 0;
    const int opens = opensMode && argc > 2 ? std::max (1, std::atoi (argv[2])) : 20;
    const bool forkOnly = opensMode && argc > 3 && std::strcmp (argv[3], "fork") == 0;

    // The editor writes its settings into the maker folder: keep them out of the real home.
    const auto home = juce::File::createTempFile ("quillo-rt-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // Without this, a desktop window under a bare Xvfb aborts on a missing atom.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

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
        const auto blocksPerState = opensMode ? 0 : (size_t) (secondsPerState * sampleRate / blockSize) + 1000;
        HostAudioThread audio (shown, source, blocksPerState);
        std::unique_ptr<BlockLog> log;
        if (opensMode)
        {
            log = std::make_unique<BlockLog> ((size_t) ((opens * 4.5 + 10.0) * sampleRate / blockSize));
            audio.log = log.get();
        }
        juce::Thread::RealtimeOptions options;
        options.priority = 8;
        if (! audio.startRealtimeThread (options))
            audio.startThread (juce::Thread::Priority::highest);
        runMessageLoopFor (1.0);

        if (opensMode)
            exitCode = runOpens (shown, audio, opens, forkOnly);
        else
        {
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
    }
    home.deleteRecursively();
    return exitCode;
}
