#pragma once

#include "analysis/StereoSample.h"
#include "analysis/ToneFilter.h"

#include <cstdint>

// RMS level of a signal in one frequency band: four sub-bands, each with a Hilbert pair
// (ripple-free power), its own smoothing, and a delay that lines it up with the slowest band.
template <typename T>
class EnvelopeFollower
{
public:
    EnvelopeFollower();

    // Designs the band-split and smoothing sections and sizes the delays for `sampleRate`.
    // Allocates when a delay length changes.
    void prepare (double sampleRate);

    // Zeroes every state and delay line; the designs stay.
    void clear() noexcept;

    // envelope[i] = RMS estimate at sample i (per lane); count <= 32.
    void process (const T* input, T* envelope, int count) noexcept;

    int getDelayLength (int band) const noexcept { return delays[band - 1].getLength(); }

    // True when every section, network and delay line holds zeros.
    bool isStateClear() const noexcept;

private:
    struct AllPass
    {
        T x1 {}, x2 {}, y1 {}, y2 {};
        double c = 0.0;
    };

    // Sections in the order A0, B0, A1, B1, A2, B2, A3, B3.
    struct HilbertNetwork
    {
        T delayedInput {};
        AllPass sections[8];
    };

    void bandPower (int band, const T* x, T* power, int count) noexcept;

    Biquad<T> highPass50, lowPass250, highPass250, lowPass1250, highPass1250, lowPass6250, highPass6250;
    Biquad<T> smoothing[4];
    SampleRing<T> delays[3]; // bands 1, 2, 3
    HilbertNetwork hilbert[4];
};

// One-second linear fade. counter runs from 0 (silent) to length (full).
struct ToneRamp
{
    std::int32_t length = 1600;
    std::int32_t start = 0;
    std::int32_t counter = 0;
    bool stopped = true;

    double level() const noexcept
    {
        return counter > start ? static_cast<double> (counter - start) / static_cast<double> (length - start) : 0.0;
    }

    bool isSilent() const noexcept { return stopped && counter == 0; }

    // generated[i] = x*generated[i] + (1 - x)*reference[i] with x the level before each step;
    // a null reference is silence.
    template <typename T>
    void apply (T* generated, const T* reference, int count) noexcept
    {
        if (counter == 0 && stopped)
        {
            for (int i = 0; i < count; ++i)
                generated[i] = reference != nullptr ? reference[i] : T {};
            return;
        }
        if (counter == length && ! stopped)
            return;

        for (int i = 0; i < count; ++i)
        {
            const double x = level();
            const T r = reference != nullptr ? reference[i] : T {};
            generated[i] = generated[i] * x + r * (1.0 - x);
            if (stopped)
            {
                if (counter > 0)
                    --counter;
            }
            else if (counter < length)
            {
                ++counter;
            }
        }
    }
};

// The test tone: Static Sine (added to the input), Dynamic Sine and Dynamic Noise (replacing
// the output, following the input's level in the band), and Bandpass (the input's band alone).
// Everything except construction, prepare and setMode runs on the audio thread; setTarget
// designs the band filters in storage made at construction and allocates nothing.
class ToneGenerator
{
public:
    enum Mode
    {
        staticSine = 0,
        dynamicSine = 1,
        dynamicNoise = 2,
        bandpass = 3
    };

    enum class Path
    {
        stereo,
        mono
    };

    static constexpr int maxChunk = 32;

    ToneGenerator();
    ~ToneGenerator();

    ToneGenerator (const ToneGenerator&) = delete;
    ToneGenerator& operator= (const ToneGenerator&) = delete;

    void prepare (double sampleRate);
    void setMode (int newMode);

    // Turns the tone on at `frequency` Hz and `levelDb`. Targets whose frequency is not a finite
    // positive number, or whose level is not finite, are ignored.
    void setTarget (double frequency, double levelDb);
    void stop() noexcept;

    bool isSounding (Path path) const noexcept;

    // In place; longer chunks are split into runs of at most maxChunk samples.
    void processStereo (S_Sample* samples, int count) noexcept;
    void processMono (double* samples, int count) noexcept;

    double nextNoiseSample() noexcept;

    int getMode() const noexcept { return mode; }
    double getFrequency() const noexcept { return frequency; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getTargetGain() const noexcept { return targetGain; }
    std::int64_t getPhase() const noexcept { return phase; }
    std::uint32_t getNoiseState() const noexcept { return noiseState; }
    bool wasLastPathMono() const noexcept { return lastPathMono; }
    const ToneRamp& getRamp (Path path) const noexcept { return path == Path::mono ? monoRamp : stereoRamp; }
    const ToneFilter<double>& getMonoBandFilter() const noexcept { return monoBandFilter; }
    const ToneFilter<S_Sample>& getStereoBandFilter() const noexcept { return stereoBandFilter; }
    const ToneFilter<double>& getNoiseFilter() const noexcept { return noiseFilter; }
    const EnvelopeFollower<double>& getMonoFollower() const noexcept { return monoFollower; }
    const EnvelopeFollower<S_Sample>& getStereoFollower() const noexcept { return stereoFollower; }

private:
    template <typename T>
    void processChunk (T* samples, int count, EnvelopeFollower<T>& follower, ToneFilter<T>& bandFilter, ToneRamp& ramp) noexcept;

    double nextSine() noexcept;
    double nextSmoothedGain() noexcept;

    bool lastPathMono = false;
    double frequency = 1000.0;
    double sampleRate = 44100.0;
    double targetGain = 0.19952623149688797; // -14 dB

    double gainB0 = 1.0, gainB1 = 0.0, gainA1 = 0.0;
    double previousTargetGain = 0.0, smoothedGain = 0.0;

    std::int64_t phase = 0;
    std::uint32_t noiseState = 0;
    std::int32_t mode = staticSine;

    EnvelopeFollower<double> monoFollower;
    EnvelopeFollower<S_Sample> stereoFollower;
    ToneFilter<double> monoBandFilter;
    ToneFilter<S_Sample> stereoBandFilter;
    ToneFilter<double> noiseFilter;
    ToneRamp monoRamp, stereoRamp;
};
