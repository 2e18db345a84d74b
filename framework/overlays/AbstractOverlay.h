#pragma once

#include "framework/overlays/OverlayStyles.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every overlay: a component with its own look-and-feels and UI scale that reports a
// choice as an action string and asks its owner to close it with a change message. It never
// deletes itself; when it sends both, the action goes first, so the owner can still read the
// overlay while handling it.
class AbstractOverlay : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeBroadcaster,
                        public juce::ActionBroadcaster
{
public:
    AbstractOverlay();
    ~AbstractOverlay() override;

    // The base reacts to no mouse event and draws nothing.
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;

    // Stores s and lays out and repaints, only when s differs (NaN always differs).
    virtual void setScale (float s);

    // One line with a white highlight one pixel lower; without useColour the text is
    // 0x55000000. Too wide a text ends in an ellipsis.
    virtual void drawShadowedText (juce::Graphics& g, const juce::String& text, int x, int y, int width,
                                   int height, float fontHeight, bool bold, juce::Justification justification,
                                   bool useColour, juce::Colour colour);

    // Word-wrapped, left-justified body text at 14 x scale from the first line's baseline.
    virtual void drawBodyText (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                               int maxLineWidth, juce::Colour colour);

    float getScale() const noexcept { return scale; }

protected:
    hvnoverlay::OverlayStyle overlayLookAndFeel;
    hvnoverlay::OverlayButtonStyle overlayButtonLookAndFeel;
    hvnoverlay::BigLabelStyle bigLabelLookAndFeel;
    hvnoverlay::OverlaySymbolStyle overlaySymbolLookAndFeel;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AbstractOverlay)
};

// The framed panel every dialog overlay shares: a title for the dialog window, the panel's
// text column and the panel painter. The geometry is valid after the first resized().
class WindowOverlay : public AbstractOverlay
{
public:
    explicit WindowOverlay (const juce::String& title);
    ~WindowOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // As the base, then keeps the button and symbol styles at s even when s is unchanged.
    void setScale (float s) override;

    // Light fill over the whole overlay with shadow bands under the top edge.
    virtual void paintPanel (juce::Graphics& g);

    const juce::String& getTitle() const noexcept { return title; }
    int getMargin() const noexcept { return margin; }
    int getContentWidth() const noexcept { return contentWidth; }
    int getContentX() const noexcept { return contentX; }
    int getContentY() const noexcept { return contentY; }

protected:
    juce::String title;
    int margin = 0;
    int contentWidth = 0;
    int contentX = 0;
    int contentY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowOverlay)
};
