#pragma once

#include "analysis/RealFft.h"
#include "analysis/WeightingSections.h"
#include "framework/core/AlignedBuffer.h"

#include <complex>
#include <cstdint>
#include <vector>

// Second-order section. a1 and a2 hold the negated denominator coefficients, so the
// recursion adds the feedback terms. a0 is always 1 and unused.
template <typename T>
struct Biquad
{
    T x1 {}, x2 {}, y1 {}, y2 {};
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    T processSample (T x) noexcept
    {
        const T y = x * b0 + x1 * b1 + x2 * b2 + y1 * a1 + y2 * a2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // In place; the state lives in locals so the loop keeps it in registers.
    void process (T* samples, int count) noexcept
    {
        T sx1 = x1, sx2 = x2, sy1 = y1, sy2 = y2;
        for (int i = 0; i < count; ++i)
        {
            const T x = samples[i];
            const T y = x * b0 + sx1 * b1 + sx2 * b2 + sy1 * a1 + sy2 * a2;
            sx2 = sx1;
            sx1 = x;
            sy2 = sy1;
            sy1 = y;
            samples[i] = y;
        }
        x1 = sx1;
        x2 = sx2;
        y1 = sy1;
        y2 = sy2;
    }

    void setCoefficients (double nb0, double nb1, double nb2, double na1, double na2) noexcept
    {
        b0 = nb0;
        b1 = nb1;
        b2 = nb2;
        a0 = 1.0;
        a1 = na1;
        a2 = na2;
    }

    void setIdentity() noexcept { setCoefficients (1.0, 0.0, 0.0, 0.0, 0.0); }

    void clearState() noexcept { x1 = x2 = y1 = y2 = T {}; }
};

// Delay line. A ring of length 0 passes its input through.
template <typename T>
class SampleRing
{
public:
    // Sets the delay to n samples (negative counts as 0), keeping the newest samples in order.
    // Allocates when the length changes.
    void resize (int n);

    // Delays `count` samples in place.
    void process (T* samples, int count) noexcept
    {
        if (length <= 0)
            return;
        T* ring = buffer.data();
        int pos = position;
        for (int i = 0; i < count; ++i)
        {
            const T out = ring[pos];
            ring[pos] = samples[i];
            samples[i] = out;
            if (++pos == length)
                pos = 0;
        }
        position = pos;
    }

    void clear() noexcept
    {
        buffer.clear();
        position = 0;
    }

    int getLength() const noexcept { return length; }

    bool isStateClear() const noexcept
    {
        for (const T& v : buffer)
            if (v != T {})
                return false;
        return true;
    }

private:
    hvn::AlignedBuffer<T, 16> buffer;
    std::int32_t length = 0;
    std::int32_t position = 0;
};

// A designed kernel handed to ToneFilter::setKernel: the taps and the history size they need.
struct ToneKernel
{
    const double* taps = nullptr;
    int kernelLength = 0;  // Lk
    int historyLength = 0; // Lh >= Lk
};

// Peaking filter (+6 dB at the centre, ERB-wide) as a bilinear biquad plus a minimum-phase
// FIR that makes the digital magnitude follow the analog prototype up to Nyquist.
// T is double (one lane) or S_Sample (two lanes); the taps are doubles in both.
template <typename T>
class ToneFilter
{
public:
    static constexpr int fftSizeConst = 256;
    static constexpr int gridCount = fftSizeConst / 2 + 1;
    static constexpr int headroom = 32;

    ToneFilter();
    ~ToneFilter();

    ToneFilter (const ToneFilter&) = delete;
    ToneFilter& operator= (const ToneFilter&) = delete;

    // Recomputes the biquad and the FIR kernel; nothing happens when all three inputs equal
    // the previous ones (NaN never does). Allocates when the kernel or history size changes.
    void design (double frequency, double q, double sampleRate);

    void setFrequencyGrid (const double* frequencies, int count, double sampleRate);
    void setKernel (const ToneKernel& kernel);

    // Up to `headroom` samples in place: biquad, then FIR, each only while active.
    void processChunk (T* samples, int count) noexcept;
    T processSample (T x) noexcept;

    // Zeroes the running state, keeps the design.
    void clear() noexcept;

    // True when the biquad state and the whole history are zero.
    bool isStateClear() const noexcept;

    const Biquad<T>& getBiquad() const noexcept { return biquad; }
    bool isBiquadActive() const noexcept { return biquadActive; }
    bool isFirActive() const noexcept { return firActive; }
    int getKernelLength() const noexcept { return kernelLength; }
    int getHistoryLength() const noexcept { return historyLength; }
    const double* getKernel() const noexcept { return kernel.data(); }
    const FftSetup* getFftSetup() const noexcept { return fftSetup; }
    double* getWorkArray() noexcept { return work.data(); }
    int getFftSize() const noexcept { return fftSize; }

    // Scratch the design and minimumPhaseSpectrum share; each block holds fftSize doubles.
    double* getDesignScratch (int index) noexcept { return designScratch.data() + index * fftSizeConst; }

private:
    FftSetup* fftSetup = nullptr;
    std::int32_t fftSetupSize = 0;
    hvn::AlignedBuffer<double, 64> work;
    std::int32_t fftSize = fftSizeConst;

    double lastSampleRate = 0.0, lastFrequency = 0.0, lastQ = 0.0;

    std::vector<std::complex<double>> gridZ; // e^(-j*w_digital)
    std::vector<double> gridOmega;           // analog rad/s

    Biquad<T> biquad;
    bool biquadActive = false;
    bool firActive = false;

    hvn::AlignedBuffer<double, 16> kernel; // zero-padded to a multiple of 8 taps
    hvn::AlignedBuffer<T, 16> historyBlock;
    T* history = nullptr; // headroom entries after the block start
    std::int32_t historyLength = 0;
    std::int32_t historyPosition = 0;
    std::int32_t kernelLength = 0;
    std::int32_t kernelPadded = 0;

    hvn::AlignedBuffer<double, 64> designScratch; // 5 blocks of fftSize doubles
    AnalogSection prototype {}; // the analog peaking section of the last design
};

// Turns a magnitude response in the FFT's ordered layout into the minimum-phase spectrum of
// that magnitude (same layout), through the real cepstrum. Uses the filter's plan, so n must be
// the filter's FFT size; other sizes leave `out` untouched and return false.
template <typename T>
bool minimumPhaseSpectrum (const double* magnitude, double* out, int n, ToneFilter<T>& filter);
