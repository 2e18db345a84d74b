#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An 800x700 window on the desktop holding the editor, as a host's parent view does.
inline void showInHostWindow (juce::Component& host, juce::Component& editor)
{
    host.setSize (800, 700);
    host.addAndMakeVisible (editor);
    host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    host.setVisible (true);
}
