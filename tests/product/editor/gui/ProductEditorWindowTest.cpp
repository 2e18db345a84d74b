#include "product/editor/EditorTestFixture.h"
#include "product/editor/gui/HostWindow.h"
#include "product/editor/gui/XExpose.h"
#include "product/processor/ProcessorHarness.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace editortest21;

namespace
{
using hvntest::pumpUntil;

// Asks the X server to expose the whole window, as an uncovering window does, and lets JUCE
// handle the events.
void exposeWindow (juce::Component& window)
{
    ASSERT_NE (window.getPeer(), nullptr);
    ASSERT_TRUE (hvntest::exposeNativeWindow (window.getPeer()->getNativeHandle()));
    pumpUntil ([] { return false; }, 200);
}
} // namespace

// The plot's OpenGL context moves with the editor between the host's window and its own full
// screen window. Each move must leave nothing of it behind on the window it left: an expose of
// the host's window while full screen, and after coming back, must reach no context that is gone.
TEST_F (ProductEditorTest, ExposingTheHostWindowAfterFullScreenMovesReachesNoOldContext)
{
    auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
    juce::Component host;
    showInHostWindow (host, *editor);
    pumpUntil ([&] { return editor->frameCount > 5; }, 3000);

    for (int round = 0; round < 3; ++round)
    {
        editor->enterFullScreen();
        ASSERT_TRUE (editor->fullScreen);
        pumpUntil ([] { return false; }, 100);
        exposeWindow (host);
        editor->exitFullScreen();
        pumpUntil ([] { return false; }, 100);
        exposeWindow (*editor);
        exposeWindow (host);
    }
    EXPECT_EQ (editor->getParentComponent(), &host);
    const int drawn = editor->display.plot.framesDrawn.load();
    editor->display.plot.requestFrame();
    EXPECT_TRUE (pumpUntil ([&] { return editor->display.plot.framesDrawn.load() > drawn; }, 3000))
        << "the plot draws again in the host's window";
    editor.reset();
    host.removeFromDesktop();
}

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
    showInHostWindow (host, *editor);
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

// Full screen moves a legend that is nearer the right or bottom edge by the growth, without
// storing it; leaving puts it back where it was stored.
TEST_F (ProductEditorTest, FullScreenShiftsTheLegendAndLeavingRestoresIt)
{
    auto editor = makeEditor (*processor);
    juce::Component host;
    showInHostWindow (host, *editor);
    pumpUntil ([] { return false; }, 100);
    editor->legendPanel.setExpanded (false);
    const int W = editor->getWidth(), H = editor->getHeight();
    const int lw = editor->legendPanel.getWidth(), lh = editor->legendPanel.getHeight();
    // 20 pixels above the plot's bottom: inside it, so the panel stands where it is put.
    const int low = editor->display.getHeight() - lh - 20;
    ASSERT_GT (low, (H - lh) / 2); // nearer the bottom, and within the stored limit H - 100
    ASSERT_LE (low, H - 100);

    struct Case
    {
        const char* what;
        int x, y;
        bool right, bottom;
    };
    const Case cases[] = {
        { "top left", 40, 60, false, false },
        { "right", W - lw - 20, 60, true, false },
        { "bottom", 40, low, false, true },
        { "bottom right", W - lw - 20, low, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->setLegendPosition (c.x, c.y);
        const auto storedX = processor->uiState.get().getStringAttribute ("legendLeft");
        const auto storedY = processor->uiState.get().getStringAttribute ("legendBottom");
        editor->enterFullScreen();
        ASSERT_TRUE (editor->fullScreen);
        const auto screen = editor->getBounds();
        EXPECT_GT (screen.getWidth(), W);
        EXPECT_GT (screen.getHeight(), H);
        EXPECT_EQ (editor->legendPanel.getPosition(),
                   juce::Point<int> (c.x + (c.right ? screen.getWidth() - W : 0), c.y + (c.bottom ? screen.getHeight() - H : 0)));
        EXPECT_EQ (processor->uiState.get().getStringAttribute ("legendLeft"), storedX);
        EXPECT_EQ (processor->uiState.get().getStringAttribute ("legendBottom"), storedY);

        editor->exitFullScreen();
        EXPECT_EQ (editor->legendPanel.getPosition(), juce::Point<int> (c.x, c.y));
    }
    editor.reset();
    host.removeFromDesktop();
}

// Full screen moves an open legend that is pushed in from where it was put, not from where it is
// seen: closing it there shows it at its place plus the growth; leaving full screen puts it back.
TEST_F (PushedInLegendTest, FullScreenMovesItFromWhereItWasPut)
{
    for (const char* scale : scales)
    {
        SCOPED_TRACE (scale);
        ASSERT_NO_FATAL_FAILURE (openAt (scale));
        juce::Component host;
        showInHostWindow (host, *editor);
        pumpUntil ([] { return false; }, 100);
        auto& legend = editor->legendPanel;
        const int W = editor->getWidth(), H = editor->getHeight();

        editor->enterFullScreen();
        ASSERT_TRUE (editor->fullScreen);
        const juce::Point<int> growth (editor->getWidth() - W, editor->getHeight() - H);
        ASSERT_GT (growth.x, 0);
        ASSERT_GT (growth.y, 0);
        const auto plot = editor->display.plot.getLocalBounds();
        EXPECT_TRUE (plot.contains (legend.getBounds()));

        legend.expandButton.setToggleState (false, juce::sendNotificationSync);
        const auto closed = legend.getBounds();
        EXPECT_EQ (closed.getX(), put.x + growth.x);
        EXPECT_EQ (closed.getY(), juce::jmin (put.y + growth.y, plot.getBottom() - closed.getHeight()));
        EXPECT_GT (closed.getY(), seen.getY() + growth.y) << "moved from where it was seen";

        editor->exitFullScreen();
        EXPECT_EQ (legend.getPosition(), put);
        editor.reset();
        host.removeFromDesktop();
    }
}

// While the host is in the background full screen is suspended; when it comes back, full
// screen is set up anew (kiosk mode included, which the host may have taken meanwhile).
TEST_F (ProductEditorTest, FullScreenSuspendsAndResumesWithTheHost)
{
    static bool active = true;
    active = true;
    auto editor = makeEditor (*processor);
    editor->hostIsActive = [] { return active; };
    juce::Component host;
    showInHostWindow (host, *editor);
    pumpUntil ([] { return false; }, 100);

    editor->enterFullScreen();
    ASSERT_TRUE (editor->fullScreen);
    ASSERT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), editor.get());
    editor->frameTick();
    EXPECT_FALSE (editor->fullScreenSuspended);

    active = false;
    editor->frameTick();
    EXPECT_TRUE (editor->fullScreenSuspended);
    EXPECT_TRUE (editor->fullScreen);
    juce::Desktop::getInstance().setKioskModeComponent (nullptr);
    editor->frameTick();
    EXPECT_TRUE (editor->fullScreenSuspended);
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);

    active = true;
    editor->frameTick();
    EXPECT_FALSE (editor->fullScreenSuspended);
    EXPECT_TRUE (editor->fullScreen);
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), editor.get());
    EXPECT_EQ (editor->getParentComponent(), nullptr);

    editor->exitFullScreen();
    EXPECT_EQ (editor->getParentComponent(), &host);
    editor.reset();
    host.removeFromDesktop();
}
