// Our real FFT against FFTW's r2c (double, FFTW_MEASURE plans made outside the timed loops).
// FFTW is a reference here only; nothing else links it.

#include "analysis/RealFft.h"
#include "framework/core/AlignedBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>

#if QUILLO_HAVE_FFTW
 #include <fftw3.h>
#endif

namespace
{

// Each benchmark registered with Apply(sizes) runs once per entry here, with the entry as
// state.range(0).
constexpr int kSizes[] = { 4608, 4800, 9216, 9600, 18432, 19200, 36000, 38400 };

// Adds every kSizes entry as a separate run, so each registered benchmark gets eight size runs.
void sizes (benchmark::internal::Benchmark* b)
{
    for (int n : kSizes)
        b->Arg (n);
}

struct OurFixture
{
    // All setup and allocation happens here, outside the timed loop. Inputs come from a fixed seed
    // (1), so every run and every size transforms the same reproducible sequence in [-1, 1).
    explicit OurFixture (int n)
        : mono (createFftSetup (n)), stereo (createFftSetupStereo (n)),
          in ((size_t) n), out ((size_t) n), work ((size_t) n), sIn ((size_t) n), sOut ((size_t) n), sWork ((size_t) n)
    {
        std::mt19937 rng (1);
        std::uniform_real_distribution<double> d (-1, 1);
        for (int i = 0; i < n; ++i)
        {
            in[(size_t) i] = d (rng);
            // Each index draws three values in turn (one for in, two for sIn), so the mono input
            // and the stereo channels differ, and reordering these draws changes the data.
            sIn[(size_t) i] = S_Sample (d (rng), d (rng));
        }
    }
    // Releases both setups created in the constructor; the buffers free themselves.
    ~OurFixture()
    {
        destroyFftSetup (mono);
        destroyFftSetup (stereo);
    }
    void runMono() { fftTransform (mono, in.data(), out.data(), work.data(), 0); }
    void runStereo() { fftTransformStereo (stereo, sIn.data(), sOut.data(), sWork.data()); }

    FftSetup* mono;
    FftSetup* stereo;
    hvn::AlignedBuffer<double> in, out, work;
    hvn::AlignedBuffer<S_Sample> sIn, sOut, sWork;
};

void BM_FftOursMono (benchmark::State& state)
{
    // The fixture is built before the loop, so only the transform call is timed.
    OurFixture f ((int) state.range (0));
    for (auto _ : state)
    {
        f.runMono();
        // The output is otherwise never read. DoNotOptimize with ClobberMemory keeps the compiler
        // from dropping or hoisting the transform.
        benchmark::DoNotOptimize (f.out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_FftOursMono)->Apply (sizes);

void BM_FftOursStereo (benchmark::State& state)
{
    OurFixture f ((int) state.range (0));
    for (auto _ : state)
    {
        f.runStereo();
        benchmark::DoNotOptimize (f.sOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_FftOursStereo)->Apply (sizes);

#if QUILLO_HAVE_FFTW

struct FftwFixture
{
    explicit FftwFixture (int n)
    {
        inL = fftw_alloc_real ((size_t) n);
        inR = fftw_alloc_real ((size_t) n);
        // An r2c transform of n reals yields n/2+1 complex bins; for n = 4608 that is 2305.
        outL = fftw_alloc_complex ((size_t) n / 2 + 1);
        outR = fftw_alloc_complex ((size_t) n / 2 + 1);
        // FFTW_MEASURE overwrites the arrays while it plans, so the inputs are filled only after
        // planning.
        plan = fftw_plan_dft_r2c_1d (n, inL, outL, FFTW_MEASURE);
        std::mt19937 rng (1);
        std::uniform_real_distribution<double> d (-1, 1);
        for (int i = 0; i < n; ++i)
        {
            inL[i] = d (rng);
            inR[i] = d (rng);
        }
    }
    ~FftwFixture()
    {
        fftw_destroy_plan (plan);
        fftw_free (inL);
        fftw_free (inR);
        fftw_free (outL);
        fftw_free (outR);
    }
    // The new-array execute call reuses the single plan made on inL/outL. This depends on inR/outR
    // coming from the same fftw_alloc functions, so their alignment matches the plan's.
    void runMono() { fftw_execute_dft_r2c (plan, inL, outL); }
    // Two mono transforms stand as FFTW's counterpart to one call of our stereo transform.
    void runTwo()
    {
        fftw_execute_dft_r2c (plan, inL, outL);
        fftw_execute_dft_r2c (plan, inR, outR);
    }

    double* inL;
    double* inR;
    fftw_complex* outL;
    fftw_complex* outR;
    fftw_plan plan;
};

void BM_FftFftwMono (benchmark::State& state)
{
    FftwFixture f ((int) state.range (0));
    for (auto _ : state)
    {
        f.runMono();
        benchmark::DoNotOptimize (f.outL);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_FftFftwMono)->Apply (sizes);

void BM_FftFftwTwoChannels (benchmark::State& state)
{
    FftwFixture f ((int) state.range (0));
    for (auto _ : state)
    {
        f.runTwo();
        benchmark::DoNotOptimize (f.outR);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_FftFftwTwoChannels)->Apply (sizes);

// Both implementations timed side by side in one loop; the counters are the per-size ratios
// (ours / FFTW, below 1 means ours is faster).
void BM_FftRatioVsFftw (benchmark::State& state)
{
    const int n = (int) state.range (0);
    OurFixture ours (n);
    // Both fixtures live in one run, so the two implementations share the same machine state and
    // cache conditions.
    FftwFixture fftw (n);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursMono {}, fftwMono {}, oursStereo {}, fftwTwo {};
    // Four calls between clock readings spread each reading's cost over several transforms.
    constexpr int batch = 4;

    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i)
            ours.runMono();
        // Each ClobberMemory stops the batch's stores from being moved past the next clock
        // reading, which would shift time between the four measurements.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i)
            fftw.runMono();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        for (int i = 0; i < batch; ++i)
            ours.runStereo();
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        for (int i = 0; i < batch; ++i)
            fftw.runTwo();
        benchmark::ClobberMemory();
        const auto t4 = Clock::now();
        oursMono += t1 - t0;
        fftwMono += t2 - t1;
        oursStereo += t3 - t2;
        fftwTwo += t4 - t3;
    }

    // Each iteration makes batch calls per variant. For example, 1000 iterations give 4000 calls,
    // and us() turns a summed duration into microseconds per call.
    const double calls = (double) state.iterations() * batch;
    auto us = [calls] (Clock::duration d) { return std::chrono::duration<double, std::micro> (d).count() / calls; };
    state.counters["ours_mono_us"] = us (oursMono);
    state.counters["fftw_mono_us"] = us (fftwMono);
    state.counters["ours_stereo_us"] = us (oursStereo);
    state.counters["fftw_2ch_us"] = us (fftwTwo);
    state.counters["mono_ratio"] = us (oursMono) / us (fftwMono);
    // The stereo ratio compares one stereo call against two FFTW mono transforms.
    state.counters["stereo_ratio"] = us (oursStereo) / us (fftwTwo);
}
BENCHMARK (BM_FftRatioVsFftw)->Apply (sizes);

#endif

} // namespace
