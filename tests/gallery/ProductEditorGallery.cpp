#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"

#include "support/Gallery.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>

// The analyser window after start-up at each scale, collapsed and expanded legend, at its
// default place and dragged as far into the lower right corner as it goes. The OpenGL plot does
// not show in a snapshot: its area stays black.
TEST (ProductEditorGallery, AnalyserWindow)
{
    for (const float scale : hvntest::galleryScales)
    {
        for (const int state : { 0, 1, 2, 3 })
        {
            const bool expanded = state % 2 == 1, inTheCorner = state >= 2;
            hvntest::clearTestHome();
            GlobalSettingsStore::releaseDocument();
            auto processor = std::make_unique<HvnZenthraAudioProcessor>();
            processor->controller.setSetting ("ui_scale", "scale", juce::String (scale, 2));
            {
                auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
                editor->timerThread.stopThread (5000);
                for (int i = 0; i < 6; ++i)
                    editor->frameTick();
                if (inTheCorner)
                    editor->setLegendPosition (editor->getWidth(), editor->getHeight());
                editor->legendPanel.setExpanded (expanded);
                editor->resized();

                const auto image = hvntest::paintComponent (*editor, juce::Colours::black);
                EXPECT_EQ (image.getWidth(), editor->getWidth());
                EXPECT_TRUE (hvntest::imageHasContent (image));
                hvntest::writeGalleryPng (juce::String ("product-editor") + (expanded ? "-expanded" : "") + (inTheCorner ? "-corner" : ""),
                                          scale, image);
            }
            processor.reset();
            GlobalSettingsStore::releaseDocument();
        }
    }
}
