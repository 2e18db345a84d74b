/*
 * Drives the editor's menus with the editor shown on the desktop. The tests set plot parameters
 * through the fixture, call the menu and button handlers directly, and then check the clipboard
 * text, the parameters and the full-screen state. A menu opened by a button or by a right click is
 * closed by pumping the message loop until dismissAllActiveMenus reports that it dismissed one.
 */
#include "product/editor/EditorTestFixture.h"
#include "product/editor/gui/HostWindow.h"
#include "product/processor/ZenthraParameters.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{
// Runs the dispatch loop in 5 ms slices, so pump (100) runs 20 slices; any ms from 1 to 5 still
// runs one slice, and 0 or less runs none.
void pump (int ms)
{
    for (int waited = 0; waited < ms; waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

using hvntest::pumpUntil;

// Builds a synthetic single right click at (200, 200) in c's coordinates, using desktop mouse
// source 0, so at least one mouse source must exist.
juce::MouseEvent rightClick (juce::Component& c, juce::ModifierKeys extra = {})
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const juce::Point<float> at (200.0f, 200.0f);
    // withFlags adds the right-button flag to the caller's modifiers, so an alt modifier passed in
    // is kept.
    const auto mods = extra.withFlags (juce::ModifierKeys::rightButtonModifier);
    return juce::MouseEvent (source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), at,
                             juce::Time::getCurrentTime(), 1, false);
}
} // namespace

// Copy Data reaches the system clipboard as the tab-separated text.
TEST_F (ProductEditorTest, CopyDataReachesTheSystemClipboard)
{
    auto editor = makeEditor (*processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    // Lets the new peer settle before any handler runs.
    pump (100);

    // Only plot 0 is left visible, with the input as its source, so the copied table has a single
    // "Plot 1" column.
    setParameter (plotParamIndex (0, plotParamVisible), 1);
    for (int n = 1; n < numPlots; ++n)
        setParameter (plotParamIndex (n, plotParamVisible), 0);
    setParameter (plotParamIndex (0, plotParamSource), sourceInput);
    editor->postProcessors[0].bandCentres = { 50.0, 100.0 };
    editor->curves[0] = { -3.5, -200.0 };

    // Seeds the clipboard with other text, so a handler that writes nothing fails the check
    // instead of passing on stale text.
    juce::SystemClipboard::copyTextToClipboard ("before");
    editor->handleMenuResult (20000, editor.get());
    // The expected text has a header line and only the 50 Hz row, with frequency at one decimal
    // and level at six; the 100 Hz band at -200 does not appear.
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "Freq\tPlot 1\n50.0\t-3.500000\n");

    editor->removeFromDesktop();
}

// The real menus open on the desktop beside their buttons and at the mouse; dismissed, they
// change nothing.
TEST_F (ProductEditorTest, MenusOpenOnTheDesktopAndDismissQuietly)
{
    auto editor = makeEditor (*processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    editor->legendPanel.setExpanded (true);
    pump (100);

    setParameter (paramFftWeighting, 11);
    setParameter (paramFftPrecision, 1);
    // Captured before any menu opens, to show afterwards that opening and dismissing changed
    // nothing.
    const auto freeze = setting (processor->controller, "plot", "freeze");

    juce::Button* buttons[] = { &editor->legendPanel.weightingButton, &editor->legendPanel.analyserButton,
                                &editor->legendPanel.rows[0].colourButton, &editor->legendPanel.rows[0].sourceButton };
    for (auto* button : buttons)
    {
        SCOPED_TRACE (button->getButtonText());
        editor->buttonClicked (button);
        // Succeeds only once a menu was actually open to dismiss, so a button that opened no menu
        // fails here.
        EXPECT_TRUE (pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
        // Gives the dismissal time to be handled before the next button is clicked.
        pump (50);
    }

    juce::PopupMenu empty;
    // An alt right click with an empty menu is still expected to put up a menu that can be
    // dismissed.
    editor->showContextMenu (rightClick (*editor, juce::ModifierKeys::altModifier), empty);
    EXPECT_TRUE (pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    pump (50);

    EXPECT_EQ (parameter (paramFftWeighting).getIntValue(), 11);
    EXPECT_EQ (parameter (paramFftPrecision).getIntValue(), 1);
    EXPECT_EQ (setting (processor->controller, "plot", "freeze"), freeze);

    editor->removeFromDesktop();
}

// The full-screen button and the menu's size items switch full screen both ways.
TEST_F (ProductEditorTest, FullScreenFromTheButtonAndTheMenu)
{
    auto editor = makeEditor (*processor);
    juce::Component host;
    showInHostWindow (host, *editor);
    pump (100);

    editor->buttonClicked (&editor->fullScreenButton);
    EXPECT_TRUE (editor->fullScreen);
    // The second click leaves full screen, and the editor must be back inside the host.
    editor->buttonClicked (&editor->fullScreenButton);
    EXPECT_FALSE (editor->fullScreen);
    EXPECT_EQ (editor->getParentComponent(), &host);

    // Result 10000 is expected to enter full screen and 10001 to leave it.
    editor->handleMenuResult (10000, editor.get());
    EXPECT_TRUE (editor->fullScreen);
    editor->handleMenuResult (10001, editor.get());
    EXPECT_FALSE (editor->fullScreen);
    EXPECT_EQ (editor->getParentComponent(), &host);

    // The editor is taken out of the host before it is destroyed, and the host leaves the desktop
    // last.
    host.removeChildComponent (editor.get());
    editor.reset();
    host.removeFromDesktop();
}
