// Display-tick cost of the spectrum post-processing: one plot's pushFrame + tick + renderCurve on
// the largest band grid, and the masking spread. The editor's tick is 10 ms for four plots.
#include "analysis/SpectrumPostProcessor.h"
#include "analysis/WeightingCurves.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

// A frame of 2.5 Hz bins at 48 kHz (9601 bins and the DC entry) with a falling, noisy spectrum.
std::vector<double> makeFrame (std::size_t bins, double binWidth, unsigned seed)
{
    // The layout is bins+1 frequency slots, then four values for each of the bins+1 entries. For
    // bins = 9601 that is 9602 + 38408 = 48010 doubles, which is 5*(bins+1).
    std::vector<double> frame (5 * (bins + 1));
    for (std::size_t k = 0; k < bins; ++k)
        frame[k] = binWidth * static_cast<double> (k);
    // The last frequency slot is the DC entry, set to 0 after the ascending bin frequencies.
    frame[bins] = 0.0;
    unsigned state = seed;
    for (std::size_t k = 0; k < bins; ++k)
    {
        // A linear congruential step. Unsigned 32-bit wraparound makes the sequence deterministic
        // for each seed.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give [0, 1), so noise lies in [0.5, 1.5).
        const double noise = 0.5 + static_cast<double> (state >> 8) / 16777216.0;
        // Amplitude falls with k: at k = 100 it is half the noise value.
        const double a = noise / (1.0 + 0.01 * static_cast<double> (k));
        // Bin k's four values start after the bins+1 frequency slots.
        double* b = frame.data() + (bins + 1) + 4 * k;
        b[0] = a;
        b[1] = 0.3 * a;
        b[2] = 0.8 * a;
        b[3] = -0.1 * a;
    }
    // The DC values follow the last bin. Only slots 0 and 2 are set; slots 1 and 3 stay zero from
    // the vector's initialisation.
    double* dc = frame.data() + (bins + 1) + 4 * bins;
    dc[0] = 0.01;
    dc[2] = 0.02;
    return frame;
}

// Arguments: detection (0 Peak, 1 RMS), smoothing kind, weighting choice.
void BM_PlotTick (benchmark::State& state)
{
    SpectrumPostProcessor p;
    p.setBandGrid (0.0, 48000.0); // 1024 bands, the largest grid
    // range(0) == 0 passes true as the first setTiming argument.
    p.setTiming (state.range (0) == 0, 1, 100.0);
    p.setSmoothing (static_cast<int> (state.range (1)));
    const auto w = hvn::weightingForChoice (static_cast<int> (state.range (2)));
    p.setWeighting (w.kind, w.slope);

    // Two frames with different seeds are alternated, so consecutive pushes never carry identical
    // data. flip starts false, so frameB goes first.
    const auto frameA = makeFrame (9601, 2.5, 1);
    const auto frameB = makeFrame (9601, 2.5, 2);
    std::vector<double> curve;
    bool flip = false;
    for (auto _ : state)
    {
        p.pushFrame (flip ? frameA : frameB);
        flip = ! flip;
        p.tick();
        p.renderCurve (curve);
        benchmark::DoNotOptimize (curve.data());
        benchmark::DoNotOptimize (p.dcLevelDb());
    }
    // The band count is read after the loop, from the grid set above.
    state.counters["bands"] = static_cast<double> (p.numBands());
}
BENCHMARK (BM_PlotTick)
    ->ArgNames ({ "rms", "smoothing", "weighting" })
    ->Args ({ 0, 0, 0 })
    ->Args ({ 1, 0, 0 })
    ->Args ({ 0, 2, 19 })
    ->Args ({ 1, 5, 24 })
    ->Unit (benchmark::kMicrosecond);

// The parts of one plot's tick, for comparison with the whole.
void BM_PushFrameOnly (benchmark::State& state)
{
    SpectrumPostProcessor p;
    p.setBandGrid (0.0, 48000.0);
    p.setTiming (false, 1, 100.0);
    const auto frame = makeFrame (9601, 2.5, 1);
    for (auto _ : state)
    {
        p.pushFrame (frame);
        // pushFrame returns nothing, so its result is kept alive through bandPowers.
        benchmark::DoNotOptimize (p.bandPowers.data());
    }
}
BENCHMARK (BM_PushFrameOnly)->Unit (benchmark::kMicrosecond);

void BM_TickAndRenderOnly (benchmark::State& state)
{
    SpectrumPostProcessor p;
    p.setBandGrid (0.0, 48000.0);
    p.setTiming (state.range (0) == 0, 1, 100.0);
    p.setSmoothing (2);
    // A single push before the loop. The loop then times only tick and render, repeatedly on this
    // same pushed data.
    p.pushFrame (makeFrame (9601, 2.5, 1));
    std::vector<double> curve;
    for (auto _ : state)
    {
        p.tick();
        p.renderCurve (curve);
        benchmark::DoNotOptimize (curve.data());
    }
}
BENCHMARK (BM_TickAndRenderOnly)->ArgName ("rms")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// Four plots fed from one source, as on a display tick with every plot visible.
void BM_FourPlotsOneDisplayTick (benchmark::State& state)
{
    // Each plot is configured differently: the timing flag is true for even i, and the second
    // timing argument, decode and smoothing vary with i. Together they cover several paths in one
    // tick.
    SpectrumPostProcessor plots[4];
    const int smoothing[4] = { 0, 2, 4, 5 };
    for (int i = 0; i < 4; ++i)
    {
        plots[i].setBandGrid (0.0, 48000.0);
        plots[i].setTiming (i % 2 == 0, i, 100.0);
        plots[i].setSmoothing (smoothing[i]);
        plots[i].setDecode (i);
        plots[i].setWeighting (hvn::weightingA, 0.0);
    }
    const auto frame = makeFrame (9601, 2.5, 3);
    std::vector<double> curves[4];
    for (auto _ : state)
    {
        for (int i = 0; i < 4; ++i)
        {
            plots[i].pushFrame (frame);
            plots[i].tick();
            plots[i].renderCurve (curves[i]);
            benchmark::DoNotOptimize (curves[i].data());
        }
    }
}
BENCHMARK (BM_FourPlotsOneDisplayTick)->Unit (benchmark::kMicrosecond);

// The masking spread, against a plain one-accumulator loop over the same kernels.
void applyKernelBankPlain (const KernelBank& bank, std::vector<double>& values, std::vector<double>& buffer)
{
    const std::size_t m = values.size();
    // The buffer holds m values followed by eight zeros. Reads reaching past index m-1 pick up
    // zeros, which requires firstInputIndex + paddedLength <= m + 8 for every kernel.
    buffer.assign (m + 8, 0.0);
    // Inputs are copied so values can be overwritten in place while later kernels still read the
    // originals.
    std::copy (values.begin(), values.end(), buffer.begin());
    for (std::size_t i = 0; i < m; ++i)
    {
        // One kernel per output index, so the bank must hold at least values.size() kernels.
        const auto& k = bank.kernels[i];
        double sum = 0.0;
        for (int t = 0; t < k.paddedLength; ++t)
            sum += buffer[static_cast<std::size_t> (k.firstInputIndex + t)] * k.weights[t];
        values[i] = sum;
    }
}

void BM_ApplyKernelBank (benchmark::State& state)
{
    SpectrumPostProcessor p;
    p.setBandGrid (0.0, 48000.0);
    KernelBank bank;
    hvn::buildBarkKernelBank (bank, p.bandCentres);
    std::vector<double> values (p.numBands(), 1.0), buffer;
    for (auto _ : state)
    {
        // The spread overwrites values, so each iteration restarts from ones. Otherwise repeated
        // spreading would compound.
        std::fill (values.begin(), values.end(), 1.0);
        if (state.range (0) == 0)
            applyKernelBank (bank, values);
        else
            applyKernelBankPlain (bank, values, buffer);
        benchmark::DoNotOptimize (values.data());
    }
}
// Argument 0 times the library's applyKernelBank; argument 1 times the plain loop above.
BENCHMARK (BM_ApplyKernelBank)->ArgName ("plainLoop")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

} // namespace
