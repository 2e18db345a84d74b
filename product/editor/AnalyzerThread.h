#pragma once

#include "analysis/FasterFFTAnalyzer.h"
#include "analysis/PlotDataRecord.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

class HvnZenthraAudioProcessorEditor;

// The offline analysis of one reference audio file for one plot. It owns and reads only its
// reader and its averager; every result reaches the editor under the message-manager lock, which
// gives up when the thread is asked to stop, so a closing editor is never blocked by it. A
// closing editor hands its analyses to the processor (RetiredThreads): one inside a slow read
// ends after it, and touches the editor only while the editor exists.
class AnalyzerThread : public juce::Thread
{
public:
    // Window kind and resolution are taken on the message thread, where the parameters live.
    AnalyzerThread (HvnZenthraAudioProcessorEditor* editor, std::unique_ptr<juce::AudioFormatReader> reader,
                    int plotIndex, const juce::String& fileName, std::int32_t windowKind, double resolution);
    ~AnalyzerThread() override;

    void run() override;

    // A reader the analysis can use: a finite, positive sample rate, at least one channel, and
    // frames that the file readers can step through.
    static bool isUsable (const juce::AudioFormatReader& reader);

    // Feeds the whole file (blocks of 8192 samples, chunks of at most 32, chunks that are not
    // finite or reach 100000 in magnitude as silence) and then one hop of silence into a
    // configured averager. `afterBlock` runs after each block; `thread`, when given, ends the
    // reading early once it is asked to stop. False when it was stopped.
    static bool analyse (juce::AudioFormatReader& reader, FileSpectrumAverager& averager, juce::Thread* thread,
                         const std::function<void()>& afterBlock);

    juce::Component::SafePointer<HvnZenthraAudioProcessorEditor> editor;
    std::unique_ptr<juce::AudioFormatReader> reader;
    int plotIndex = 0;
    juce::String fileName;
    std::int32_t windowKind = 3;
    double resolution = 5.0;

    static constexpr int blockSize = 8192;
    static constexpr double intermediatePeriodMs = 100.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyzerThread)
};
