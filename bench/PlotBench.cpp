// Per display frame (10 ms): the CPU cost of handing eight curves to their layers (spline maximum
// per column) and packing them into the plot's data image, at 1024 columns; against a plain copy
// of the same number of bytes (the eight point lists and the data image) in the same run.
#include "display/MagnitudePlot.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int columns = 1024;
constexpr int layerCount = 8;

// Band centres at 1/48 octave from 20 Hz to 20 kHz, as the display loop hands them over.
std::vector<double> bandCentres()
{
    std::vector<double> f;
    for (double x = 20.0; x < 20000.0; x *= std::exp2 (1.0 / 48.0))
        f.push_back (x);
    return f;
}

struct Display
{
    juce::ScopedJuceInitialiser_GUI juce;
    MagnitudePlot plot;
    juce::OwnedArray<PlotLayer> layers;
    std::vector<double> frequencies = bandCentres();
    std::vector<std::vector<double>> values;

    Display()
    {
        plot.setBounds (0, 0, columns, 600);
        for (int i = 0; i < layerCount; ++i)
        {
            auto* layer = layers.add (new PlotLayer());
            layer->setCentred (false);
            layer->setInverted (true);
            layer->slopeMode = 4;
            layer->setRanges (-100.0f, 10.0f, 20.0f, 20000.0f);
            layer->setDisplayOffset (-10.0f);
            plot.addLayer (layer);
            values.emplace_back (frequencies.size());
        }
        plot.setLayerBounds ({ 0, 0, columns, 600 });
    }

    ~Display() { plot.layers.clear(); }

    // New levels every frame, so every layer recomputes its slopes.
    void nextFrame (int frame)
    {
        for (int i = 0; i < layerCount; ++i)
            for (size_t k = 0; k < frequencies.size(); ++k)
                values[(size_t) i][k] = -60.0 + 20.0 * std::sin ((double) k * 0.05 + frame * 0.01 + i) + (double) ((k * 7 + (size_t) frame) % 5);
    }

    size_t bytesPerFrame() const
    {
        return (size_t) layerCount * frequencies.size() * 2 * sizeof (double) + (size_t) layerCount * columns * sizeof (juce::uint32);
    }
};

Display& display()
{
    static Display d;
    return d;
}

void BM_SetDataAndPackEightLayers (benchmark::State& state)
{
    auto& d = display();
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        d.nextFrame (frame++);
        state.ResumeTiming();
        for (int i = 0; i < layerCount; ++i)
            d.layers[i]->setData (d.frequencies.data(), d.values[(size_t) i].data(), (int) d.frequencies.size());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = (double) d.frequencies.size();
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) d.bytesPerFrame());
}
BENCHMARK (BM_SetDataAndPackEightLayers)->Unit (benchmark::kMicrosecond);

void BM_PlainCopySameBytes (benchmark::State& state)
{
    const size_t bytes = display().bytesPerFrame();
    std::vector<char> from (bytes, 1), to (bytes);
    for (auto _ : state)
    {
        std::memcpy (to.data(), from.data(), bytes);
        benchmark::DoNotOptimize (to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes);
}
BENCHMARK (BM_PlainCopySameBytes)->Unit (benchmark::kMicrosecond);

} // namespace
