#include "product/editor/EditorTestFixture.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace editortest21;

namespace
{
using hvntest::pumpUntil;

// Holds the left button in JUCE's modifier state for the scope, as a press on the plot would.
struct HeldButton
{
    HeldButton() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    ~HeldButton() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
};
} // namespace

// The editor's own tick reads the real pointer: with the button held over the plot, the markers
// and the read-out follow it; released, they go.
TEST_F (ProductEditorTest, TheTickShowsTheReadOutAtThePointer)
{
    auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return editor->frameCount > 5; }));

    auto& display = editor->display;
    const juce::Point<int> inDisplay (display.getWidth() / 2, display.getHeight() / 2);
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (display.localPointToGlobal (inDisplay).toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return display.getMouseXYRelative() == inDisplay; }));

    {
        const HeldButton held;
        display.plot.inspecting = true;
        EXPECT_TRUE (pumpUntil ([&] { return display.tooltip.isVisible() && display.horizontalRuler.markerShown; }));
        EXPECT_TRUE (display.verticalRuler.markerShown);
        EXPECT_EQ (display.tooltip.getPosition(), inDisplay + juce::Point<int> (30, 30));
        EXPECT_EQ (display.tooltip.lines.size(), 6);
        EXPECT_TRUE (display.plot.mouseInside.load());
    }

    display.plot.inspecting = false;
    EXPECT_TRUE (pumpUntil ([&] { return ! display.tooltip.isVisible() && ! display.horizontalRuler.markerShown; }));

    editor->removeFromDesktop();
    editor.reset();
}
