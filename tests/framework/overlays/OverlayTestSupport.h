#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Records an overlay's action and change messages in the order they arrive.
struct MessageRecorder : juce::ActionListener, juce::ChangeListener
{
    template <typename Overlay>
    explicit MessageRecorder (Overlay& overlay)
    {
        overlay.addActionListener (this);
        overlay.addChangeListener (this);
    }

    void actionListenerCallback (const juce::String& message) override { messages.add ("action:" + message); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { messages.add ("change"); }

    // Delivers what is queued; the overlays post both kinds of message.
    juce::StringArray take()
    {
        pump();
        auto result = messages;
        messages.clear();
        return result;
    }

    static void pump()
    {
        // Posted messages are already queued; a short dispatch delivers them.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    juce::StringArray messages;
};

// Types into an editor as a user would: through the input filter, then lets the editor's
// asynchronous change notification arrive.
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    editor.selectAll();
    editor.insertTextAtCaret (text);
    MessageRecorder::pump();
}

// Whether any pixel in the rectangle is darker than the panel (text drawn there).
inline bool hasDarkPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.45f)
                return true;

    return false;
}
