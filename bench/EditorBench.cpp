// The analyser window's display loop against its budgets. 48 kHz, 512-sample stereo blocks,
// four plots visible on the input, precision High, masking on; the editor is built headless
// (not on a desktop), so what is measured is the message thread's tick: exchange, post-processing,
// masking, curves and the layers' pixel columns. The OpenGL render thread is not running.
//
// BM_EditorDisplayTick: one block, the analysis thread catches up, one tick; the time is the
// tick's wall time. Counters:
//   tick_ms, tick_max_ms:   mean and worst tick (wall);
//   tick_cpu_ms:            the tick's CPU time;
//   tick_pct_of_40ms_frame: the mean tick as a share of a 40 ms frame at 25 fps;
//   tick_pct_of_10ms_tick:  the same against the 10 ms tick period;
//   analysis_ms_per_frame:  CPU of the other threads (the analysers) per analyser frame, same run;
//   tick_new_frame_ms:      mean tick that found a new analyser frame (feeds, masking);
//   exchange_new_frame_ms:  of that, the exchange's answer (the frame read and turned into a
//                           juce::var array of doubles);
//   tick_no_frame_ms:       mean tick without one (controls, ballistics, layers only);
//   frames_per_tick:        analyser frames per tick (High precision makes 20 frames a second).
//
// BM_AudioBlockEditorClosedVsOpen: a real-time paced audio thread (one block every 10.67 ms)
// while the main thread either idles (editor closed) or owns an editor and ticks it every 10 ms
// (editor open), or walks memory of its own for as long (busy), or only reads the spectrum
// (reader). Phases alternate, 3 s each, four of each per run. The time is the audio thread's CPU per block with the editor open.
// Counters:
//   closed_cpu_us, open_cpu_us, ratio_cpu:    mean processBlock CPU per block and their ratio;
//   closed_med_us, open_med_us, ratio_med:    the same for the median block;
//   closed_p99_us, open_p99_us, open_max_us:  the slow blocks (an editor's request answered
//                                             inside the block shows here);
//   closed_wall_us, open_wall_us, ratio_wall: wall time from asking for the callback lock to
//                                             leaving the block (lock waits included);
//   *_lock_wait_us, open_lock_wait_max_us:    time spent waiting for the callback lock, which
//                                             the editor's exchange holds on the message thread;
//   closed_slow_pct, open_slow_pct:           blocks over four times the closed median;
//   *_others_ms_per_s:                        CPU of the remaining threads (the analysers and
//                                             any the editor starts) per second of the phase;
//   open_main_ms_per_s:                       the main thread's CPU per second while it ticks;
//   open_during_tick_us, open_between_ticks_us, open_during_tick_pct:
//                                             open-phase blocks that overlapped a tick and those
//                                             that did not (busy_*_work_us: the same for busy);
//   open_answering_pct:                       blocks in which the audio thread computed answers
//                                             to the editor's requests (the poll found the
//                                             callback lock busy and handed them over);
//   open_tick_ms:                             mean tick wall time while the audio runs;
//   busy_cpu_us, busy_med_us, busy_slow_pct:  a third phase, editor closed, in which the main
//                                             thread walks 4 MB of its own for as long as a
//                                             tick every 10 ms: the cost of any concurrent
//                                             work, exchange left out;
//   ratio_busy_cpu, ratio_open_to_busy_cpu:   busy against closed, open against busy;
//   reader_*, ratio_reader_cpu,               a fourth phase, editor closed, in which the main
//   ratio_open_to_reader_cpu:                 thread only reads the input spectrum every 10 ms
//                                             under the callback lock: the analysis thread then
//                                             computes frames, which it skips while nobody asks.

#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace quillobench;

using Clock = std::chrono::steady_clock;

double seconds (Clock::duration d) { return std::chrono::duration<double> (d).count(); }

// The editor writes its settings into the maker folder: keep them out of the real home.
class ScopedBenchHome
{
public:
    ScopedBenchHome()
    {
        if (const char* h = std::getenv ("HOME"))
            oldHome = h;
        folder = juce::File::createTempFile ("quillo-bench-home");
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        GlobalSettingsStore::releaseDocument();
    }

    ~ScopedBenchHome()
    {
        GlobalSettingsStore::releaseDocument();
        if (oldHome.isNotEmpty())
            ::setenv ("HOME", oldHome.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
        folder.deleteRecursively();
    }

private:
    juce::String oldHome;
    juce::File folder;
};

// Counts the exchange answers that the audio thread computes (inside its blocks).
class CountingProcessor : public HvnZenthraAudioProcessor
{
public:
    juce::var getValue (int32_t id) override
    {
        if (std::this_thread::get_id() == audioThread.load())
            ++audioThreadAnswers;
        return HvnZenthraAudioProcessor::getValue (id);
    }

    void parameterChanged (int32_t index) override
    {
        if (std::this_thread::get_id() == audioThread.load())
            ++audioThreadDispatches;
        HvnZenthraAudioProcessor::parameterChanged (index);
    }

    std::atomic<std::thread::id> audioThread {};
    std::atomic<std::int64_t> audioThreadAnswers { 0 };
    std::atomic<std::int64_t> audioThreadDispatches { 0 };
};

// Processor at 48 kHz with the display load of the benchmarks.
std::unique_ptr<CountingProcessor> makeProcessor()
{
    auto processor = std::make_unique<CountingProcessor>();
    auto& p = *processor;
    p.prepareToPlay (benchRate, benchBlock);
    showAllPlotsOnInput (p);
    for (int n = 0; n < 4; ++n)
        setAndDispatch (p, hvn::zenthra::plotParamIndex (n, plotParamDecode), (double) n);
    setAndDispatch (p, paramFftPrecision, 2.0);
    setAndDispatch (p, paramFftMasking, 1.0);
    return processor;
}

// The editor as a host opens it, with its own tick thread stopped: the benchmark ticks it.
std::unique_ptr<HvnZenthraAudioProcessorEditor> openEditor (HvnZenthraAudioProcessor& p)
{
    auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (p);
    editor->timerThread.stopThread (5000);
    return editor;
}

// The host's float block: main input, sidechain and output share the first channels.
struct BlockSource
{
    explicit BlockSource (HvnZenthraAudioProcessor& p) : block (p.getTotalNumInputChannels(), benchBlock) {}

    juce::AudioBuffer<float>& next()
    {
        block.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < benchBlock; ++i)
                block.setSample (ch, i, signal[(size_t) ch][(size_t) ((position + i) % signalLength)]);
        position = (position + benchBlock) % signalLength;
        return block;
    }

    std::vector<std::vector<float>> signal { makeSignal (0), makeSignal (1) };
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    int position = 0;
};

// The analysis thread drains at most 128 chunks per signal; a wait that times out drains
// nothing, so a waiting caller has to keep signalling.
void waitUntilDrained (DualAnalyzer& a)
{
    auto& thread = a.getStereoAnalyzer().getThread();
    while (thread.pendingChunks() > 0)
    {
        thread.wake();
        juce::Thread::sleep (1);
    }
}

//==============================================================================
void BM_EditorDisplayTick (benchmark::State& state)
{
    const ScopedBenchHome home;
    const juce::ScopedJuceInitialiser_GUI juceInit;
    auto processor = makeProcessor();
    auto& p = *processor;
    auto editor = openEditor (p);
    BlockSource source (p);
    auto& analyzer = p.getInputAnalyzer().getStereoAnalyzer();

    auto processOne = [&]
    {
        auto& block = source.next();
        const juce::ScopedLock sl (p.getCallbackLock());
        p.processBlock (block, source.midi);
    };

    // Grids, kernels and ballistics settle outside the measurement.
    for (int i = 0; i < 50; ++i)
    {
        processOne();
        waitUntilDrained (p.getInputAnalyzer());
        editor->frameTick();
    }

    const int firstFrame = analyzer.getFrameNumber();
    const double processStart = processCpu();
    const double threadStart = threadCpu();
    auto& exchange = static_cast<DataInterface&> (p);
    double tickWall = 0.0, tickCpu = 0.0, tickMax = 0.0, newFrameWall = 0.0, newFramePoll = 0.0;
    std::int64_t ticks = 0, newFrameTicks = 0;
    int lastFrame = firstFrame;

    for (auto _ : state)
    {
        processOne();
        waitUntilDrained (p.getInputAnalyzer());
        const int frame = analyzer.getFrameNumber();

        // The tick's first exchange step, taken apart to show its share: the answers the last
        // tick asked for (the frame converted into a juce::var array) are made here, and the
        // tick's own poll then finds nothing left.
        const double c0 = threadCpu();
        const auto t0 = Clock::now();
        exchange.pollReplies();
        const auto tp = Clock::now();
        editor->frameTick();
        const auto t1 = Clock::now();
        const double c1 = threadCpu();

        const double wall = seconds (t1 - t0);
        state.SetIterationTime (wall);
        tickWall += wall;
        tickCpu += c1 - c0;
        tickMax = std::max (tickMax, wall);
        ++ticks;
        if (frame != lastFrame)
        {
            newFrameWall += wall;
            newFramePoll += seconds (tp - t0);
            ++newFrameTicks;
            lastFrame = frame;
        }
    }

    const double others = processCpu() - processStart - (threadCpu() - threadStart);
    const int frames = analyzer.getFrameNumber() - firstFrame;
    if (ticks > 0)
    {
        const double meanMs = 1000.0 * tickWall / (double) ticks;
        state.counters["tick_ms"] = meanMs;
        state.counters["tick_max_ms"] = 1000.0 * tickMax;
        state.counters["tick_cpu_ms"] = 1000.0 * tickCpu / (double) ticks;
        state.counters["tick_pct_of_40ms_frame"] = 100.0 * meanMs / 40.0;
        state.counters["tick_pct_of_10ms_tick"] = 100.0 * meanMs / 10.0;
        state.counters["frames_per_tick"] = (double) frames / (double) ticks;
        if (newFrameTicks > 0)
        {
            state.counters["tick_new_frame_ms"] = 1000.0 * newFrameWall / (double) newFrameTicks;
            state.counters["exchange_new_frame_ms"] = 1000.0 * newFramePoll / (double) newFrameTicks;
        }
        if (newFrameTicks < ticks)
            state.counters["tick_no_frame_ms"] = 1000.0 * (tickWall - newFrameWall) / (double) (ticks - newFrameTicks);
    }
    if (frames > 0)
        state.counters["analysis_ms_per_frame"] = 1000.0 * others / (double) frames;
}
BENCHMARK (BM_EditorDisplayTick)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2000);

//==============================================================================
// Another instance's editor asks this processor for its input spectrum at every tick (at High,
// some 45,000 values in a juce::var array): the read with a new frame since the last one
// (argument 1) against the read of a frame already delivered (argument 0), which goes out again
// as the same array. Time: the read and storing the answer, as the asking editor's exchange does,
// less the CPU clock's own cost.
void BM_SharedSpectrumRead (benchmark::State& state)
{
    const ScopedBenchHome home;
    const juce::ScopedJuceInitialiser_GUI juceInit;
    auto processor = makeProcessor();
    auto& p = *processor;
    BlockSource source (p);
    auto& analyzer = p.getInputAnalyzer().getStereoAnalyzer();
    const bool newFrames = state.range (0) != 0;

    // The analyser makes a frame only when a reader asked for one: this reader asks.
    std::vector<double> asked;
    std::int32_t askedFrame = -1;
    auto nextFrame = [&]
    {
        const int frame = analyzer.getFrameNumber();
        p.getInputAnalyzer().readSpectrum (asked, askedFrame);
        while (analyzer.getFrameNumber() == frame)
        {
            auto& block = source.next();
            {
                const juce::ScopedLock sl (p.getCallbackLock());
                p.processBlock (block, source.midi);
            }
            waitUntilDrained (p.getInputAnalyzer());
        }
    };
    // Past the first frames, whose spectra are not merged yet.
    for (int i = 0; i < 5; ++i)
        nextFrame();
    p.requestValue (HvnZenthraAudioProcessor::idSharedSpectrum);

    std::int64_t values = 0;
    // The clock's own cost (a system call here) is most of a read that returns the same array.
    const double clockCost = threadClockCost();
    for (auto _ : state)
    {
        if (newFrames)
            nextFrame();
        const double c0 = threadCpu();
        p.requestValue (HvnZenthraAudioProcessor::idSharedSpectrum);
        state.SetIterationTime (std::max (0.0, threadCpu() - c0 - clockCost));
        values = p.cache[HvnZenthraAudioProcessor::idSharedSpectrum][1].size();
    }
    state.counters["values"] = (double) values;
}
BENCHMARK (BM_SharedSpectrumRead)->Arg (1)->Arg (0)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (300);

//==============================================================================
// Per-block times of one phase, written by the audio thread only (into reserved room, so it
// never allocates) and read after it has stopped.
struct PhaseTimes
{
    PhaseTimes()
    {
        cpu.reserve (capacity);
        wall.reserve (capacity);
        wait.reserve (capacity);
        cpuDuringTick.reserve (capacity);
        cpuBetweenTicks.reserve (capacity);
    }

    void add (double c, double w, double lockWait, bool duringTick)
    {
        if (cpu.size() < capacity)
        {
            cpu.push_back (c);
            wall.push_back (w);
            wait.push_back (lockWait);
            (duringTick ? cpuDuringTick : cpuBetweenTicks).push_back (c);
        }
    }

    static constexpr size_t capacity = 1 << 14;
    std::vector<double> cpu, wall, wait;
    std::vector<double> cpuDuringTick, cpuBetweenTicks; // blocks that overlapped the main thread's work or not
    std::int64_t answeringBlocks = 0; // blocks that computed an editor's answer
};

double mean (const std::vector<double>& v)
{
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / (double) v.size();
}

enum Phase
{
    transition = 0,
    closed = 1,
    open = 2,
    busy = 3,
    reader = 4
};

void BM_AudioBlockEditorClosedVsOpen (benchmark::State& state)
{
    const ScopedBenchHome home;
    const juce::ScopedJuceInitialiser_GUI juceInit;
    auto processor = makeProcessor();
    auto& p = *processor;

    const auto blockPeriod = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (benchBlock / benchRate));
    const auto tickPeriod = std::chrono::milliseconds (10);
    const auto phaseLength = std::chrono::seconds (3);
    constexpr int rounds = 4;

    for (auto _ : state)
    {
        std::atomic<int> phase { transition };
        std::atomic<bool> running { true };
        std::atomic<bool> mainBusy { false };
        PhaseTimes times[5];

        std::thread audio ([&]
        {
            p.audioThread = std::this_thread::get_id();
            BlockSource source (p);
            auto deadline = Clock::now();
            while (running.load())
            {
                deadline += blockPeriod;
                std::this_thread::sleep_until (deadline);
                auto& block = source.next();
                const int current = phase.load();

                const auto w0 = Clock::now();
                Clock::time_point locked;
                double c0 = 0.0, c1 = 0.0;
                std::int64_t answersBefore = 0;
                bool busyAtStart = false;
                {
                    const juce::ScopedLock sl (p.getCallbackLock());
                    locked = Clock::now();
                    busyAtStart = mainBusy.load();
                    answersBefore = p.audioThreadAnswers.load();
                    c0 = threadCpu();
                    p.processBlock (block, source.midi);
                    c1 = threadCpu();
                }
                const auto w1 = Clock::now();

                // A block that straddles a phase change counts nowhere.
                if (phase.load() == current)
                {
                    times[current].add (c1 - c0, seconds (w1 - w0), seconds (locked - w0), busyAtStart || mainBusy.load());
                    if (p.audioThreadAnswers.load() != answersBefore)
                        ++times[current].answeringBlocks;
                }
            }
        });

        double tickWall = 0.0;
        std::int64_t ticks = 0;

        // Process and main-thread CPU per phase, for the other threads' share.
        struct PhaseCpu
        {
            double process = 0.0, main = 0.0, wall = 0.0;
        } phaseCpu[5];
        double enteredProcess = 0.0, enteredMain = 0.0;
        Clock::time_point enteredAt;
        auto enter = [&] (Phase next)
        {
            enteredProcess = processCpu();
            enteredMain = threadCpu();
            enteredAt = Clock::now();
            phase = next;
        };
        auto leave = [&]
        {
            auto& pc = phaseCpu[phase.load()];
            phase = transition;
            pc.process += processCpu() - enteredProcess;
            pc.main += threadCpu() - enteredMain;
            pc.wall += seconds (Clock::now() - enteredAt);
        };

        auto runClosed = [&]
        {
            enter (closed);
            std::this_thread::sleep_for (phaseLength);
            leave();
        };
        // The editor closed, but the main thread as busy as a tick, on memory of its own: what
        // any concurrent work costs the audio thread, without the exchange.
        std::vector<double> scratch ((size_t) 1 << 19, 1.0);
        double sink = 0.0;
        auto runBusy = [&]
        {
            const auto work = std::chrono::duration_cast<Clock::duration> (
                std::chrono::duration<double> (ticks > 0 ? tickWall / (double) ticks : 0.0005));
            enter (busy);
            auto deadline = Clock::now();
            const auto end = deadline + phaseLength;
            size_t at = 0;
            while (Clock::now() < end)
            {
                deadline += tickPeriod;
                std::this_thread::sleep_until (deadline);
                const auto stop = Clock::now() + work;
                mainBusy = true;
                while (Clock::now() < stop)
                    for (int i = 0; i < 4096; ++i, at = (at + 8) % scratch.size())
                        sink += scratch[at]++;
                mainBusy = false;
            }
            leave();
        };
        // The editor closed, but the input spectrum read every 10 ms under the callback lock, as
        // the exchange's poll does: the analysis runs (it computes frames only when asked).
        auto runReader = [&]
        {
            enter (reader);
            auto deadline = Clock::now();
            const auto end = deadline + phaseLength;
            while (Clock::now() < end)
            {
                deadline += tickPeriod;
                std::this_thread::sleep_until (deadline);
                const juce::ScopedLock sl (p.getCallbackLock());
                const auto frame = p.getValue (HvnZenthraAudioProcessor::idInputSpectrum);
                sink += frame.isVoid() ? 0.0 : 1.0;
            }
            leave();
        };
        auto runOpen = [&]
        {
            auto editor = openEditor (p);
            auto deadline = Clock::now();
            for (int i = 0; i < 20; ++i) // grids and kernels built before measuring
            {
                deadline += tickPeriod;
                std::this_thread::sleep_until (deadline);
                editor->frameTick();
            }
            enter (open);
            const auto end = Clock::now() + phaseLength;
            while (Clock::now() < end)
            {
                deadline += tickPeriod;
                std::this_thread::sleep_until (deadline);
                const auto t0 = Clock::now();
                mainBusy = true;
                editor->frameTick();
                mainBusy = false;
                tickWall += seconds (Clock::now() - t0);
                ++ticks;
            }
            leave();
        };

        // Alternating order, so a drift of the machine's load favours neither side.
        for (int r = 0; r < rounds; ++r)
        {
            if (r % 2 == 0)
            {
                runClosed();
                runReader();
                runOpen();
                runBusy();
            }
            else
            {
                runBusy();
                runOpen();
                runReader();
                runClosed();
            }
        }

        running = false;
        audio.join();
        state.counters["audio_dispatches"] = (double) p.audioThreadDispatches.load();

        const auto& c = times[closed];
        const auto& o = times[open];
        const auto& b = times[busy];
        const auto& rd = times[reader];
        benchmark::DoNotOptimize (sink);
        if (c.cpu.empty() || o.cpu.empty() || b.cpu.empty() || rd.cpu.empty())
        {
            state.SkipWithError ("a phase got no blocks");
            break;
        }
        const double closedCpu = mean (c.cpu), openCpu = mean (o.cpu);
        const double closedMedian = quantile (c.cpu, 0.5), openMedian = quantile (o.cpu, 0.5);
        const double closedWall = mean (c.wall), openWall = mean (o.wall);
        state.SetIterationTime (openCpu);
        state.counters["closed_cpu_us"] = 1e6 * closedCpu;
        state.counters["open_cpu_us"] = 1e6 * openCpu;
        state.counters["ratio_cpu"] = openCpu / closedCpu;
        state.counters["closed_med_us"] = 1e6 * closedMedian;
        state.counters["open_med_us"] = 1e6 * openMedian;
        state.counters["ratio_med"] = openMedian / closedMedian;
        state.counters["closed_p99_us"] = 1e6 * quantile (c.cpu, 0.99);
        state.counters["open_p99_us"] = 1e6 * quantile (o.cpu, 0.99);
        state.counters["open_max_us"] = 1e6 * *std::max_element (o.cpu.begin(), o.cpu.end());
        state.counters["closed_wall_us"] = 1e6 * closedWall;
        state.counters["open_wall_us"] = 1e6 * openWall;
        state.counters["ratio_wall"] = openWall / closedWall;
        state.counters["closed_lock_wait_us"] = 1e6 * mean (c.wait);
        state.counters["open_lock_wait_us"] = 1e6 * mean (o.wait);
        state.counters["open_lock_wait_max_us"] = 1e6 * *std::max_element (o.wait.begin(), o.wait.end());
        // Blocks far above the closed median: the ones that answered an editor's request.
        const double slow = 4.0 * closedMedian;
        state.counters["open_slow_pct"] = 100.0 * (double) std::count_if (o.cpu.begin(), o.cpu.end(), [slow] (double x) { return x > slow; })
                                          / (double) o.cpu.size();
        state.counters["closed_slow_pct"] = 100.0 * (double) std::count_if (c.cpu.begin(), c.cpu.end(), [slow] (double x) { return x > slow; })
                                            / (double) c.cpu.size();
        const double busyCpu = mean (b.cpu), busyMedian = quantile (b.cpu, 0.5);
        state.counters["busy_cpu_us"] = 1e6 * busyCpu;
        state.counters["busy_med_us"] = 1e6 * busyMedian;
        state.counters["busy_slow_pct"] = 100.0 * (double) std::count_if (b.cpu.begin(), b.cpu.end(), [slow] (double x) { return x > slow; })
                                          / (double) b.cpu.size();
        state.counters["ratio_busy_cpu"] = busyCpu / closedCpu;
        state.counters["ratio_open_to_busy_cpu"] = openCpu / busyCpu;
        const double readerCpu = mean (rd.cpu);
        state.counters["reader_cpu_us"] = 1e6 * readerCpu;
        state.counters["reader_med_us"] = 1e6 * quantile (rd.cpu, 0.5);
        state.counters["reader_slow_pct"] = 100.0 * (double) std::count_if (rd.cpu.begin(), rd.cpu.end(), [slow] (double x) { return x > slow; })
                                            / (double) rd.cpu.size();
        state.counters["ratio_reader_cpu"] = readerCpu / closedCpu;
        state.counters["ratio_open_to_reader_cpu"] = openCpu / readerCpu;
        // CPU of every thread but the audio and main threads, per second: the analysers and any
        // thread the editor starts.
        auto othersMsPerSecond = [&] (Phase ph)
        {
            const auto& pc = phaseCpu[ph];
            double audioCpu = 0.0;
            for (double x : times[ph].cpu)
                audioCpu += x;
            return pc.wall > 0.0 ? 1000.0 * (pc.process - pc.main - audioCpu) / pc.wall : 0.0;
        };
        state.counters["closed_others_ms_per_s"] = othersMsPerSecond (closed);
        state.counters["open_others_ms_per_s"] = othersMsPerSecond (open);
        state.counters["reader_others_ms_per_s"] = othersMsPerSecond (reader);
        state.counters["open_main_ms_per_s"] = phaseCpu[open].wall > 0.0 ? 1000.0 * phaseCpu[open].main / phaseCpu[open].wall : 0.0;
        state.counters["open_during_tick_us"] = 1e6 * mean (o.cpuDuringTick);
        state.counters["open_between_ticks_us"] = 1e6 * mean (o.cpuBetweenTicks);
        state.counters["open_during_tick_pct"] = 100.0 * (double) o.cpuDuringTick.size() / (double) o.cpu.size();
        state.counters["busy_during_work_us"] = 1e6 * mean (b.cpuDuringTick);
        state.counters["busy_between_work_us"] = 1e6 * mean (b.cpuBetweenTicks);
        state.counters["open_answering_pct"] = 100.0 * (double) o.answeringBlocks / (double) o.cpu.size();
        state.counters["blocks_closed"] = (double) c.cpu.size();
        state.counters["blocks_open"] = (double) o.cpu.size();
        if (ticks > 0)
            state.counters["open_tick_ms"] = 1000.0 * tickWall / (double) ticks;
    }
}
BENCHMARK (BM_AudioBlockEditorClosedVsOpen)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (1);

} // namespace
