#include "framework/overlays/DynamicHelpOverlay.h"

#include <gtest/gtest.h>

// The help tip shows only while the editor's window holds the X input focus. These run the
// focus test against real X windows: a stand-alone editor window, and an editor embedded as a
// child window of a host's window, as plug-in hosts do.
namespace
{
void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
}

DynamicHelpOverlay::Setup quietSetup()
{
    DynamicHelpOverlay::Setup setup;
    setup.sources = {};
    setup.startTimer = false;
    return setup;
}

struct Window : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

// What a mouse press in a window does on X11: JUCE brings the window to the front and gives it
// the input focus.
void clickInto (juce::Component& window)
{
    window.getPeer()->toFront (true);
    pump();
}

TEST (HelpFocus, StandaloneWindowLosesItToAnotherWindow)
{
    Window editor;
    editor.setBounds (100, 100, 600, 400);
    DynamicHelpOverlay overlay (quietSetup());
    editor.addAndMakeVisible (overlay);
    overlay.setBounds (editor.getLocalBounds());
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor.setVisible (true);

    clickInto (editor);
    EXPECT_TRUE (overlay.editorWindowFocused());

    Window other;
    other.setBounds (800, 100, 200, 200);
    other.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    other.setVisible (true);
    clickInto (other);
    EXPECT_FALSE (overlay.editorWindowFocused());

    clickInto (editor);
    EXPECT_TRUE (overlay.editorWindowFocused());
}

TEST (HelpFocus, EditorEmbeddedInAHostWindow)
{
    Window host;
    host.setBounds (100, 100, 700, 500);
    host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    host.setVisible (true);

    Window editor;
    editor.setBounds (0, 30, 600, 400);
    DynamicHelpOverlay overlay (quietSetup());
    editor.addAndMakeVisible (overlay);
    overlay.setBounds (editor.getLocalBounds());
    editor.addToDesktop (0, host.getWindowHandle());
    editor.setVisible (true);

    // The host's own window holds the focus: no tips yet.
    clickInto (host);
    EXPECT_FALSE (overlay.editorWindowFocused());

    // The click on the help button that opens help gives the editor's window the focus.
    clickInto (editor);
    EXPECT_TRUE (overlay.editorWindowFocused());

    // Another window of the host becomes active.
    Window mixer;
    mixer.setBounds (900, 100, 300, 300);
    mixer.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    mixer.setVisible (true);
    clickInto (mixer);
    EXPECT_FALSE (overlay.editorWindowFocused());
}
} // namespace
