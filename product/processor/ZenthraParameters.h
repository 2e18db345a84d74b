#pragma once

#include "framework/core/PresetBank.h"

#include <cstdint>
#include <memory>

// The product's 49 parameters. The position in the list is also the host index: the nine global
// settings sit at 0..4 and 45..48, and plot n owns the ten places from 5 + 10 n.
enum ZenthraParamIndex : int32_t
{
    paramFftPrecision = 0,
    paramFftWindowType = 1,
    paramFftWeighting = 2,
    paramFftMasking = 3,
    paramFftRange = 4,
    paramFirstPlot = 5,
    paramFftMax = 45,
    paramToneGeneratorMode = 46,
    paramFftBandwidth = 47,
    paramFftInvertMasking = 48,
    numZenthraParams = 49
};

// A parameter's place inside its plot's block of ten.
enum ZenthraPlotParam : int32_t
{
    plotParamVisible = 0,
    plotParamSource,
    plotParamSmoothing,
    plotParamDecode,
    plotParamDetection,
    plotParamTiming,
    plotParamStyle,
    plotParamColour,
    plotParamOffset,
    plotParamOffsetActive,
    numPlotParams
};

namespace hvn::zenthra
{
constexpr int numPlots = 4;
constexpr int numFactoryPresets = 8;
constexpr int numUserPresets = 30;

// 0x800 marks the plot offsets; the framework gives the bit no meaning.
constexpr int plotOffsetFlag = 0x800;

// Values of plotSource_n.
enum PlotSource : int
{
    sourceInput = 0,
    sourceSidechain = 1,
    sourcePlugin = 2,
    sourceFile = 3
};

constexpr int32_t plotParamIndex (int plot, ZenthraPlotParam which) noexcept
{
    return paramFirstPlot + numPlotParams * plot + which;
}

// The plot a parameter index belongs to and its place there; -1 for the global parameters.
constexpr int plotOfIndex (int32_t index) noexcept
{
    return index >= paramFirstPlot && index < paramFirstPlot + numPlots * numPlotParams
               ? (index - paramFirstPlot) / numPlotParams
               : -1;
}

constexpr ZenthraPlotParam plotParamOfIndex (int32_t index) noexcept
{
    return static_cast<ZenthraPlotParam> ((index - paramFirstPlot) % numPlotParams);
}

// The "|"-joined choice list of fftWeighting, value 0 first.
juce::String weightingChoices();
} // namespace hvn::zenthra

// The product's parameter bank: the 49 parameters, the per-plot extra strings
// "plotSourceInstance_n" and "plotSourceFile_n", 8 factory slots read from the embedded
// "presets_xml" and 30 user slots, with the "Default" preset applied. Owned by the caller.
std::unique_ptr<ParamManager> createParamManager();
