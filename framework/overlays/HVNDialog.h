#pragma once

#include "framework/overlays/OverlayStyles.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The desktop window that shows one dialog overlay, which it owns as its content. Its close
// button only tells the listeners; the owner deletes the window.
class HVNDialog : public juce::DocumentWindow
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dialogClosed (HVNDialog* window) = 0;
    };

    // Light background, close button only, on the desktop, not resizable.
    explicit HVNDialog (const juce::String& title);
    ~HVNDialog() override;

    // Applies s (title bar int(30.5 x s) high) when it differs from the last applied scale or
    // when none was applied yet.
    void setScale (float s);

    bool hasScale() const noexcept { return scaleApplied; }
    float getScale() const noexcept { return scale; }

    // Appends unless already registered. Listeners are not owned.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    int getNumListeners() const noexcept { return listeners.size(); }

    // Calls dialogClosed on the listeners, last to first, until one deletes the window.
    void closeButtonPressed() override;

    // The document window's flags without a taskbar entry.
    int getDesktopWindowStyleFlags() const override;

    // Built for the window's own use; the window is drawn with the default look-and-feel.
    juce::ScalableLookAndFeel& getOverlayLookAndFeel() noexcept { return overlayLookAndFeel; }

private:
    hvnoverlay::OverlayStyle overlayLookAndFeel;
    juce::Array<Listener*> listeners;
    float scale = 1.0f;
    bool scaleApplied = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVNDialog)
};
