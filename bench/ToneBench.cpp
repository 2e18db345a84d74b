// Cost of the tone generator per 32-sample chunk (the audio thread's unit of work; a chunk
// lasts 0.67 ms at 48 kHz), and of its FIR convolution against a plain per-output dot product.
#include "analysis/ToneGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int chunk = 32;

std::vector<double> noise (std::size_t count, std::uint32_t seed)
{
    std::vector<double> x (count);
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = 0.25 * (static_cast<double> (seed >> 8) / 8388608.0 - 1.0);
    }
    return x;
}

template <typename T>
std::vector<T> input (std::size_t count);

template <>
std::vector<double> input<double> (std::size_t count)
{
    return noise (count, 1);
}

template <>
std::vector<S_Sample> input<S_Sample> (std::size_t count)
{
    const auto l = noise (count, 1), r = noise (count, 2);
    std::vector<S_Sample> x (count);
    for (std::size_t i = 0; i < count; ++i)
        x[i] = { l[i], r[i] };
    return x;
}

void process (ToneGenerator& g, S_Sample* x, int n) { g.processStereo (x, n); }
void process (ToneGenerator& g, double* x, int n) { g.processMono (x, n); }

// Args: mode, target frequency in Hz. 1 kHz runs the band biquad alone, 4 kHz adds the
// correction FIR (129 taps at 48 kHz).
template <typename T>
void toneGeneratorChunk (benchmark::State& state)
{
    ToneGenerator g;
    g.prepare (sampleRate);
    g.setMode (static_cast<int> (state.range (0)));
    T none[1] {};
    process (g, none, 0); // selects the path whose band filter the target designs
    g.setTarget (static_cast<double> (state.range (1)), -12.0);

    const auto source = input<T> (48000 + 4800);
    auto warm = source;
    for (std::size_t p = 0; p + chunk <= 48000; p += chunk)
        process (g, warm.data() + p, chunk); // past the fade-in

    T buffer[chunk];
    std::size_t pos = 48000;
    for (auto _ : state)
    {
        std::memcpy (static_cast<void*> (buffer), source.data() + pos, sizeof (buffer));
        process (g, buffer, chunk);
        benchmark::DoNotOptimize (buffer);
        pos = pos + 2 * chunk > source.size() ? 48000 : pos + chunk;
    }
    state.SetItemsProcessed (state.iterations() * chunk);
}

void modeArgs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "mode", "hz" });
    for (int mode = 0; mode < 4; ++mode)
        for (int hz : { 1000, 4000 })
            b->Args ({ mode, hz });
    b->Unit (benchmark::kNanosecond);
}

BENCHMARK_TEMPLATE (toneGeneratorChunk, S_Sample)->Name ("ToneGenerator/stereo")->Apply (modeArgs);
BENCHMARK_TEMPLATE (toneGeneratorChunk, double)->Name ("ToneGenerator/mono")->Apply (modeArgs);

// A target that moves with the cursor: the band filters are designed again, on the audio thread
// at the start of its next block (compare with the chunks above, sixteen of which make a block
// of 512). Args: mode, the frequency the target moves around.
void toneNewTarget (benchmark::State& state)
{
    ToneGenerator g;
    g.prepare (sampleRate);
    g.setMode (static_cast<int> (state.range (0)));
    S_Sample none[1] {};
    process (g, none, 0);
    const double around = static_cast<double> (state.range (1));
    int step = 0;
    for (auto _ : state)
    {
        g.setTarget (around * (1.0 + 0.001 * (step++ % 100)), -12.0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (toneNewTarget)->Name ("ToneGenerator/newTarget")->ArgNames ({ "mode", "hz" })->Args ({ 1, 1000 })->Args ({ 1, 4000 })->Args ({ 2, 4000 })->Unit (benchmark::kMicrosecond);

//==============================================================================
// The FIR alone (16 kHz: no biquad, 88 taps) through ToneFilter's tap-outer loop, against the
// same convolution written output by output.
template <typename T>
void toneFilterFirChunk (benchmark::State& state)
{
    ToneFilter<T> filter;
    filter.design (16000.0, 16000.0 / (0.108 * 16000.0 + 24.7), sampleRate);
    const auto source = input<T> (4096);
    T buffer[chunk];
    std::size_t pos = 0;
    for (auto _ : state)
    {
        std::memcpy (static_cast<void*> (buffer), source.data() + pos, sizeof (buffer));
        filter.processChunk (buffer, chunk);
        benchmark::DoNotOptimize (buffer);
        pos = (pos + chunk) % (source.size() - chunk);
    }
    state.SetItemsProcessed (state.iterations() * chunk);
}

template <typename T>
void dotProductFirChunk (benchmark::State& state)
{
    ToneFilter<T> designed;
    designed.design (16000.0, 16000.0 / (0.108 * 16000.0 + 24.7), sampleRate);
    const int taps = designed.getKernelLength();
    const double* kernel = designed.getKernel();

    // Linear history, newest last: y[n] = sum_m h[m] x[n - m].
    std::vector<T> history (static_cast<std::size_t> (taps - 1 + chunk));
    const auto source = input<T> (4096);
    T buffer[chunk];
    std::size_t pos = 0;
    for (auto _ : state)
    {
        std::memcpy (static_cast<void*> (buffer), source.data() + pos, sizeof (buffer));
        std::memmove (static_cast<void*> (history.data()), history.data() + chunk, static_cast<std::size_t> (taps - 1) * sizeof (T));
        std::memcpy (static_cast<void*> (history.data() + taps - 1), buffer, sizeof (buffer));
        for (int l = 0; l < chunk; ++l)
        {
            const T* newest = history.data() + taps - 1 + l;
            T sum {};
            for (int m = 0; m < taps; ++m)
                sum += newest[-m] * kernel[m];
            buffer[l] = sum;
        }
        benchmark::DoNotOptimize (buffer);
        pos = (pos + chunk) % (source.size() - chunk);
    }
    state.SetItemsProcessed (state.iterations() * chunk);
}

BENCHMARK_TEMPLATE (toneFilterFirChunk, double)->Name ("ToneFir/mono/ToneFilter")->Unit (benchmark::kNanosecond);
BENCHMARK_TEMPLATE (dotProductFirChunk, double)->Name ("ToneFir/mono/dotProduct")->Unit (benchmark::kNanosecond);
BENCHMARK_TEMPLATE (toneFilterFirChunk, S_Sample)->Name ("ToneFir/stereo/ToneFilter")->Unit (benchmark::kNanosecond);
BENCHMARK_TEMPLATE (dotProductFirChunk, S_Sample)->Name ("ToneFir/stereo/dotProduct")->Unit (benchmark::kNanosecond);
} // namespace
