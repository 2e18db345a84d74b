/*
 * Loads two reference plots at each scale and paints the legend collapsed and expanded.
 * writeToneFile writes a short WAV tone as the source audio. The test makes plot indices 1 and 2
 * visible, loads the WAV into index 1 and pumps the message loop until its offline analysis
 * finishes. It then saves that plot's data to a file, loads that file into index 2 and advances a
 * few frames before painting.
 */
#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include "support/Gallery.h"
#include "support/MessageLoop.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Writes half a second of a 1 kHz sine at amplitude 0.5 as 16-bit stereo at 48 kHz; returns an
// empty File when no writer can be made, which the caller's existsAsFile check then rejects.
juce::File writeToneFile (const juce::File& file)
{
    // FileOutputStream appends to a file that already exists, so a file left over from an earlier
    // run is deleted first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 16, {}, 0));
    if (writer == nullptr)
        return {};
    // The writer owns the stream only once it has been created; if creation fails, stream still
    // deletes it on return.
    stream.release();
    juce::AudioBuffer<float> buffer (2, 24000);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // There are 48 samples per cycle: sample 12 gives sin of a quarter turn, that is 0.5, and
        // sample 24 gives 0.
        const auto x = (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0));
        buffer.setSample (0, i, x);
        buffer.setSample (1, i, x);
    }
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}
} // namespace

// The legend with two reference plots loaded the way the source menu loads them: plot 2 from an
// audio file analysed offline ("kick sample"), plot 3 from a plot-data file saved from it
// ("kick saved"). Collapsed and expanded, at each scale. The OpenGL curves do not show in a
// snapshot.
TEST (ReferenceFilesGallery, LegendWithReferencePlots)
{
    using namespace hvn::zenthra;

    for (const float scale : hvntest::galleryScales)
    {
        hvntest::clearTestHome();
        GlobalSettingsStore::releaseDocument();
        auto processor = std::make_unique<HvnZenthraAudioProcessor>();
        processor->controller.setSetting ("ui_scale", "scale", juce::String (scale, 2));
        auto& manager = *processor->controller.paramManager;
        // Indices 1 and 2 are plots 2 and 3; the default visibility of other plots is left as it
        // is.
        for (int n : { 1, 2 })
        {
            const int32_t index = plotParamIndex (n, plotParamVisible);
            processor->setParameterFromEditor (index, manager.getParameter (index).valueToNormalised (1.0));
        }

        const auto folder = hvntest::testHome().getChildFile ("gallery-references");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        const auto audio = writeToneFile (folder.getChildFile ("kick sample.wav"));
        ASSERT_TRUE (audio.existsAsFile());
        {
            auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
            editor->timerThread.stopThread (5000);
            editor->frameTick();

            ASSERT_TRUE (editor->loadReferenceFile (1, audio));
            // Offline analysis runs while the message loop is pumped, with a 30000 limit; the
            // saved data below would be incomplete if taken earlier.
            ASSERT_TRUE (hvntest::pumpUntil ([&] { return ! editor->isAnalysingReference (1); }, 30000));

            const auto saved = folder.getChildFile ("kick saved.quillo");
            ASSERT_TRUE (editor->savePlotData (1, saved));
            // The saved file is loaded into the third plot by the same call used for audio files.
            ASSERT_TRUE (editor->loadReferenceFile (2, saved));
            for (int i = 0; i < 4; ++i)
                editor->frameTick();

            for (const bool expanded : { false, true })
            {
                // resized and a frame follow each change so that the painted legend shows the new
                // layout.
                editor->legendPanel.setExpanded (expanded);
                editor->resized();
                editor->frameTick();
                const auto image = hvntest::paintComponent (editor->legendPanel, juce::Colours::black);
                EXPECT_TRUE (hvntest::imageHasContent (image));
                hvntest::writeGalleryPng (expanded ? "reference-legend-expanded" : "reference-legend", scale, image);
            }
        }
        processor.reset();
        GlobalSettingsStore::releaseDocument();
    }
}
