// The product processor as a host runs it: 48 kHz, 512-sample stereo blocks, four plots visible
// on the input, at each precision (first argument 0 Low, 1 Medium, 2 High; second: the pace, see
// waitUntilCaughtUp), and a reader taking a frame after every block (10.7 ms of audio, the
// editor's 10 ms tick). Side by side, the same audio through Debian's LSP Spectrum
// Analyzer x2 (lsp-plugins-lv2), loaded by a minimal LV2 host in this program.
//
// The reported time is the audio thread's CPU time per block (manual time). Counters, in CPU
// milliseconds per second of audio:
//   audio_ms_per_s:    the audio thread (processBlock or run), less the clock's own cost
//                      (clock_us per block); audio_wall_ms_per_s the same blocks by wall time;
//   analysis_ms_per_s: every other thread of the process (our analysis threads);
//   total_ms_per_s:    the two together.
// read_us is one frame read-out through the value exchange (the editor's side, not in total).

#include "product/processor/HvnZenthraAudioProcessor.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <glob.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace quillobench;

// Accounting shared by both benchmarks. A block's audio time is its thread CPU time less what
// the two clock readings around it count (measured in the same run, reported as clock_us); the
// wall time between two readings of the cheap monotonic clock inside them, as a host's DSP meter
// takes it, is reported beside it as a check.
struct CpuMeter
{
    double clockCost = threadClockCost();
    double processStart = processCpu();
    double threadStart = threadCpu();
    double audioSeconds = 0.0;
    double audioThreadSeconds = 0.0;
    double audioWallSeconds = 0.0;

    // Returns the block's audio time.
    double addBlock (double cpuSeconds, double wallSecondsOfBlock)
    {
        const double net = cpuSeconds - clockCost;
        audioThreadSeconds += net;
        audioWallSeconds += wallSecondsOfBlock;
        audioSeconds += benchBlock / benchRate;
        return std::max (0.0, net);
    }

    void report (benchmark::State& state) const
    {
        const double own = threadCpu() - threadStart;
        const double others = processCpu() - processStart - own;
        if (audioSeconds <= 0.0)
            return;
        state.counters["audio_ms_per_s"] = 1000.0 * audioThreadSeconds / audioSeconds;
        state.counters["audio_wall_ms_per_s"] = 1000.0 * audioWallSeconds / audioSeconds;
        state.counters["clock_us"] = 1e6 * clockCost;
        state.counters["analysis_ms_per_s"] = 1000.0 * others / audioSeconds;
        state.counters["total_ms_per_s"] = 1000.0 * (audioThreadSeconds + others) / audioSeconds;
    }
};

//==============================================================================
// Two paces, both in the same run:
//   catch-up (argument 0): blocks as fast as the analysis thread keeps up; after a block whose
//     pushes reached a drain point the benchmark wakes the thread and waits for the drain. Time
//     is compressed, so the analysis threads' idle looks (a schedule each) are undercounted.
//   real time (argument 1): 512 samples every 10.7 ms, as from a host; caches go cold between
//     blocks and every look counts. Slow: fewer blocks.
void waitUntilCaughtUp (DualAnalyzer& a)
{
    auto& thread = a.getStereoAnalyzer().getThread();
    while (thread.drainDue())
    {
        thread.wake();
        juce::Thread::sleep (1);
    }
}

class RealTimePace
{
public:
    explicit RealTimePace (bool on) : active (on) {}

    void waitForNextBlock()
    {
        if (! active)
            return;
        deadline += (std::int64_t) std::llround (1e9 * benchBlock / benchRate);
        const timespec ts { (time_t) (deadline / 1000000000), (long) (deadline % 1000000000) };
        clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    }

private:
    static std::int64_t now()
    {
        timespec t {};
        clock_gettime (CLOCK_MONOTONIC, &t);
        return (std::int64_t) t.tv_sec * 1000000000 + t.tv_nsec;
    }

    bool active;
    std::int64_t deadline = now();
};

constexpr int catchUpBlocks = 20000;
constexpr int realTimeBlocks = 3000; // 32 s of audio

void BM_ZenthraProcessBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;
    auto processor = std::make_unique<HvnZenthraAudioProcessor>();
    auto& p = *processor;
    p.prepareToPlay (benchRate, benchBlock);
    showAllPlotsOnInput (p);
    setAndDispatch (p, paramFftPrecision, (double) state.range (0));

    const std::vector<std::vector<float>> signal { makeSignal (0), makeSignal (1) };
    // The host's float block: main input, sidechain, output share the first channels.
    juce::AudioBuffer<float> block (p.getTotalNumInputChannels(), benchBlock);
    juce::MidiBuffer midi;
    int position = 0;
    double readSeconds = 0.0;
    std::int64_t reads = 0, frames = 0;

    const bool realTime = state.range (1) != 0;
    CpuMeter meter;
    RealTimePace pace (realTime);
    for (auto _ : state)
    {
        pace.waitForNextBlock();
        block.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < benchBlock; ++i)
                block.setSample (ch, i, signal[(size_t) ch][(size_t) ((position + i) % signalLength)]);
        position = (position + benchBlock) % signalLength;

        const double t0 = threadCpu();
        const double w0 = wallSeconds();
        {
            const juce::ScopedLock sl (p.getCallbackLock());
            p.processBlock (block, midi);
        }
        const double w1 = wallSeconds();
        const double t1 = threadCpu();
        state.SetIterationTime (meter.addBlock (t1 - t0, w1 - w0));
        if (! realTime)
            waitUntilCaughtUp (p.getInputAnalyzer());

        // The editor's read-out between two blocks.
        const double t2 = threadCpu();
        {
            const juce::ScopedLock sl (p.getCallbackLock());
            const auto frame = p.getValue (HvnZenthraAudioProcessor::idInputSpectrum);
            frames += frame.isVoid() ? 0 : 1;
        }
        readSeconds += threadCpu() - t2;
        ++reads;
    }

    meter.report (state);
    state.counters["read_us"] = 1e6 * readSeconds / (double) juce::jmax<std::int64_t> (1, reads);
    state.counters["frames_per_s"] = (double) frames / juce::jmax (1e-9, meter.audioSeconds);
}
BENCHMARK (BM_ZenthraProcessBlock)->ArgsProduct ({ { 0, 1, 2 }, { 0 } })->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (catchUpBlocks);
BENCHMARK (BM_ZenthraProcessBlock)->ArgsProduct ({ { 0, 1, 2 }, { 1 } })->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (realTimeBlocks);

//==============================================================================
// A minimal LV2 host: the few C declarations of the LV2 headers it needs.
struct LV2Feature
{
    const char* URI;
    void* data;
};

struct LV2Descriptor
{
    const char* URI;
    void* (*instantiate) (const LV2Descriptor*, double, const char*, const LV2Feature* const*);
    void (*connect_port) (void*, uint32_t, void*);
    void (*activate) (void*);
    void (*run) (void*, uint32_t);
    void (*deactivate) (void*);
    void (*cleanup) (void*);
    const void* (*extension_data) (const char*);
};

struct LV2UridMap
{
    void* handle;
    uint32_t (*map) (void*, const char*);
};

struct LV2OptionsOption
{
    uint32_t context;
    uint32_t subject;
    uint32_t key;
    uint32_t size;
    uint32_t type;
    const void* value;
};

struct LV2Atom
{
    uint32_t size;
    uint32_t type;
};

struct LV2AtomSequence
{
    LV2Atom atom;
    uint32_t unit;
    uint32_t pad;
};

struct UridTable
{
    std::mutex mutex;
    std::map<std::string, uint32_t> ids;

    static uint32_t map (void* handle, const char* uri)
    {
        auto& self = *static_cast<UridTable*> (handle);
        const std::lock_guard<std::mutex> l (self.mutex);
        auto [it, inserted] = self.ids.emplace (uri, (uint32_t) self.ids.size() + 1);
        return it->second;
    }
};

struct PortInfo
{
    enum Kind
    {
        audio,
        control,
        atom,
        other
    };
    Kind kind = other;
    bool input = false;
    std::string symbol;
    float defaultValue = 0.0f;
};

// Port list of an installed plug-in, from lilv-utils' lv2info.
std::vector<PortInfo> readPorts (const std::string& uri)
{
    std::vector<PortInfo> ports;
    const std::string command = "LV2_PATH=/usr/lib/lv2 lv2info '" + uri + "' 2>/dev/null";
    FILE* pipe = ::popen (command.c_str(), "r");
    if (pipe == nullptr)
        return ports;

    char line[1024];
    while (std::fgets (line, sizeof (line), pipe) != nullptr)
    {
        const juce::String text = juce::String (line).trim();
        if (text.startsWith ("Port ") && text.endsWithChar (':'))
        {
            ports.emplace_back();
            continue;
        }
        if (ports.empty())
            continue;
        auto& port = ports.back();
        if (text.contains ("lv2core#AudioPort"))
            port.kind = PortInfo::audio;
        else if (text.contains ("lv2core#ControlPort"))
            port.kind = PortInfo::control;
        else if (text.contains ("atom#AtomPort"))
            port.kind = PortInfo::atom;
        else if (text.contains ("lv2core#InputPort"))
            port.input = true;
        else if (text.startsWith ("Symbol:"))
            port.symbol = text.fromFirstOccurrenceOf (":", false, false).trim().toStdString();
        else if (text.startsWith ("Default:"))
            port.defaultValue = text.fromFirstOccurrenceOf (":", false, false).trim().getFloatValue();
    }
    ::pclose (pipe);
    return ports;
}

void BM_LspSpectrumAnalyzerRun (benchmark::State& state)
{
    const std::string uri = "http://lsp-plug.in/plugins/lv2/spectrum_analyzer_x2";
    const std::string bundle = "/usr/lib/lv2/lsp-plugins.lv2/";

    glob_t found {};
    if (::glob ((bundle + "lsp-plugins-lv2-*.so").c_str(), 0, nullptr, &found) != 0 || found.gl_pathc == 0)
    {
        state.SkipWithError ("lsp-plugins-lv2 is not installed");
        return;
    }
    void* library = ::dlopen (found.gl_pathv[0], RTLD_NOW | RTLD_LOCAL);
    ::globfree (&found);
    if (library == nullptr)
    {
        state.SkipWithError ("cannot load the LSP library");
        return;
    }

    using DescriptorFn = const LV2Descriptor* (*) (uint32_t);
    const auto descriptorFn = reinterpret_cast<DescriptorFn> (::dlsym (library, "lv2_descriptor"));
    const LV2Descriptor* descriptor = nullptr;
    for (uint32_t i = 0; descriptorFn != nullptr && (descriptor = descriptorFn (i)) != nullptr; ++i)
        if (uri == descriptor->URI)
            break;
    auto ports = readPorts (uri);
    if (descriptor == nullptr || ports.empty())
    {
        state.SkipWithError ("spectrum_analyzer_x2 or its port list not found");
        return;
    }

    UridTable urids;
    LV2UridMap uridMap { &urids, &UridTable::map };
    const int32_t maxBlock = benchBlock;
    const float rate = (float) benchRate;
    const uint32_t atomInt = UridTable::map (&urids, "http://lv2plug.in/ns/ext/atom#Int");
    const uint32_t atomFloat = UridTable::map (&urids, "http://lv2plug.in/ns/ext/atom#Float");
    const LV2OptionsOption options[] = {
        { 0, 0, UridTable::map (&urids, "http://lv2plug.in/ns/ext/buf-size#maxBlockLength"), sizeof (int32_t), atomInt, &maxBlock },
        { 0, 0, UridTable::map (&urids, "http://lv2plug.in/ns/ext/buf-size#nominalBlockLength"), sizeof (int32_t), atomInt, &maxBlock },
        { 0, 0, UridTable::map (&urids, "http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), atomFloat, &rate },
        { 0, 0, 0, 0, 0, nullptr },
    };
    LV2Feature mapFeature { "http://lv2plug.in/ns/ext/urid#map", &uridMap };
    LV2Feature optionsFeature { "http://lv2plug.in/ns/ext/options#options", const_cast<LV2OptionsOption*> (options) };
    const LV2Feature* features[] = { &mapFeature, &optionsFeature, nullptr };

    void* instance = descriptor->instantiate (descriptor, benchRate, bundle.c_str(), features);
    if (instance == nullptr)
    {
        state.SkipWithError ("LSP refused to instantiate");
        return;
    }

    // Both channels analysed, Hann window, FFT size 16384 (the nearest to our High precision).
    std::map<std::string, float> settings { { "on_0", 1.0f }, { "on_1", 1.0f }, { "wnd", 0.0f }, { "tol", 4.0f },
                                            { "enabled", 1.0f } };
    std::vector<float> controls (ports.size());
    std::vector<std::vector<float>> audio (ports.size());
    constexpr size_t atomCapacity = 1 << 16;
    std::vector<std::vector<uint64_t>> atoms (ports.size());
    const uint32_t sequenceType = UridTable::map (&urids, "http://lv2plug.in/ns/ext/atom#Sequence");
    const uint32_t chunkType = UridTable::map (&urids, "http://lv2plug.in/ns/ext/atom#Chunk");
    std::vector<float*> inputs, outputs;

    for (size_t i = 0; i < ports.size(); ++i)
    {
        const auto& port = ports[i];
        switch (port.kind)
        {
            case PortInfo::audio:
                audio[i].assign ((size_t) benchBlock, 0.0f);
                descriptor->connect_port (instance, (uint32_t) i, audio[i].data());
                (port.input ? inputs : outputs).push_back (audio[i].data());
                break;
            case PortInfo::control:
            {
                const auto s = settings.find (port.symbol);
                controls[i] = s != settings.end() && port.input ? s->second : port.defaultValue;
                descriptor->connect_port (instance, (uint32_t) i, &controls[i]);
                break;
            }
            case PortInfo::atom:
                atoms[i].assign (atomCapacity / sizeof (uint64_t), 0);
                descriptor->connect_port (instance, (uint32_t) i, atoms[i].data());
                break;
            case PortInfo::other:
                break;
        }
    }

    const auto resetAtoms = [&]
    {
        for (size_t i = 0; i < ports.size(); ++i)
        {
            if (ports[i].kind != PortInfo::atom)
                continue;
            auto* sequence = reinterpret_cast<LV2AtomSequence*> (atoms[i].data());
            sequence->unit = 0;
            sequence->pad = 0;
            if (ports[i].input)
                sequence->atom = { 8, sequenceType };
            else
                sequence->atom = { (uint32_t) (atomCapacity - sizeof (LV2Atom)), chunkType };
        }
    };

    if (descriptor->activate != nullptr)
        descriptor->activate (instance);

    const std::vector<std::vector<float>> signal { makeSignal (0), makeSignal (1) };
    int position = 0;
    CpuMeter meter;
    RealTimePace pace (state.range (0) != 0);
    for (auto _ : state)
    {
        pace.waitForNextBlock();
        for (size_t ch = 0; ch < inputs.size() && ch < 2; ++ch)
            for (int i = 0; i < benchBlock; ++i)
                inputs[ch][i] = signal[ch][(size_t) ((position + i) % signalLength)];
        position = (position + benchBlock) % signalLength;
        resetAtoms();

        const double t0 = threadCpu();
        const double w0 = wallSeconds();
        descriptor->run (instance, (uint32_t) benchBlock);
        const double w1 = wallSeconds();
        const double t1 = threadCpu();
        state.SetIterationTime (meter.addBlock (t1 - t0, w1 - w0));
    }
    meter.report (state);

    if (descriptor->deactivate != nullptr)
        descriptor->deactivate (instance);
    descriptor->cleanup (instance);
    // The library stays loaded: LSP keeps process-wide state behind.
}
BENCHMARK (BM_LspSpectrumAnalyzerRun)->Arg (0)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (catchUpBlocks);
BENCHMARK (BM_LspSpectrumAnalyzerRun)->Arg (1)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (realTimeBlocks);

} // namespace
