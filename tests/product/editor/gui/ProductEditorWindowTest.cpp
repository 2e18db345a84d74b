#include "product/editor/EditorTestFixture.h"
#include "product/processor/ProcessorHarness.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace editortest21;

namespace
{
using hvntest::pumpUntil;
} // namespace

// The editor on the desktop with its OpenGL plot and its own tick thread, then closed.
TEST_F (ProductEditorTest, OpensTicksAndClosesOnTheDesktop)
{
    for (int round = 0; round < 3; ++round)
    {
        auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        EXPECT_EQ (editor->getWidth(), 680);
        EXPECT_EQ (editor->getHeight(), 539);
        const int before = editor->frameCount;
        EXPECT_TRUE (pumpUntil ([&] { return editor->frameCount > before + 5; }));
        editor->removeFromDesktop();
        editor.reset();
    }
}

TEST_F (ProductEditorTest, FullScreenEntersAndLeavesOnTheDesktop)
{
    auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
    juce::Component host;
    host.setSize (800, 700);
    host.addAndMakeVisible (*editor);
    host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    host.setVisible (true);
    pumpUntil ([&] { return editor->frameCount > 5; }, 3000);
    const auto before = editor->getBounds();

    editor->enterFullScreen();
    EXPECT_TRUE (editor->fullScreen);
    EXPECT_FALSE (editor->resizeHandle.isVisible());
    EXPECT_EQ (editor->getParentComponent(), nullptr);
    pumpUntil ([] { return false; }, 200);

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('C', juce::ModifierKeys::commandModifier, 0), editor.get()));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), editor.get()));
    EXPECT_FALSE (editor->fullScreen);
    EXPECT_EQ (editor->getParentComponent(), &host);
    EXPECT_EQ (editor->getBounds(), before);
    EXPECT_TRUE (editor->resizeHandle.isVisible());

    // A host window that goes while full screen: leaving it must not touch the dead parent.
    auto parent = std::make_unique<juce::Component>();
    parent->setSize (800, 700);
    parent->addAndMakeVisible (*editor);
    editor->enterFullScreen();
    parent.reset();
    editor->exitFullScreen();
    EXPECT_FALSE (editor->fullScreen);
    EXPECT_EQ (editor->getParentComponent(), nullptr);
    editor.reset();
    host.removeFromDesktop();
}
