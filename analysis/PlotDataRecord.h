#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// A complete reference spectrum: bin frequencies, then peak and mean power per bin for each of
// the five decodes.
struct PlotDataRecord
{
    enum Decode
    {
        average = 0, // left/right average
        left,
        right,
        sum,
        difference,
        numDecodes
    };

    static constexpr int numVectors = 11;
    static constexpr int frequencyVector = 0;
    static constexpr int firstPeakVector = 1;  // 1 .. 5: peak power per decode
    static constexpr int firstMeanVector = 6;  // 6 .. 10: mean power per decode

    static constexpr int peakVector (int decode) { return firstPeakVector + decode; }
    static constexpr int meanVector (int decode) { return firstMeanVector + decode; }

    std::array<std::vector<double>, numVectors> vectors;
    juce::String name; // the source file's path
    // True in a new record; a successful decode clears it when all ten power vectors agree.
    bool powersDiffer = true;

    std::vector<double>& frequencies() { return vectors[frequencyVector]; }
    const std::vector<double>& frequencies() const { return vectors[frequencyVector]; }

    void assign (const PlotDataRecord& other);
};

// The text form: the little-endian float32 blob of the eleven vectors (each as its count, then its
// values), in JUCE's memory-block base-64 text ("<byte count>." + characters).
juce::String encodePlotData (const PlotDataRecord& record);

// Parses the text form into record. Returns false for text that is not a complete record; then the
// vectors read so far are replaced and the later ones keep their contents. The name is never touched.
bool decodePlotData (PlotDataRecord& record, const juce::String& text);
