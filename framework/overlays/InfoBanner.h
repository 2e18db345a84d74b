#pragma once

#include "framework/overlays/AbstractOverlay.h"

// A one-line coloured strip over the toolbar with a close cross at its right end. It asks to be
// closed (change message) when its cross is pressed, when it times out, or when it is clicked
// without an action; clicked with an action it sends the action and stays open.
class InfoBanner : public AbstractOverlay,
                   public juce::Timer
{
public:
    // A time-out of 0 keeps the banner until it is closed.
    InfoBanner (juce::Colour colour, const juce::String& text, const juce::String& actionId, int timeoutMs);
    ~InfoBanner() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // As the base, then the close style's scale and a repaint, even when s is unchanged.
    void setScale (float s) override;

    // Dismisses the banner: stops the timer and sends the change message.
    void timerCallback() override;

    // The banner colour lifted two thirds of the way to white; alpha kept.
    static juce::Colour lightened (juce::Colour colour) noexcept;

    const juce::String& getText() const noexcept { return bannerText; }
    const juce::String& getActionId() const noexcept { return actionId; }
    juce::Colour getColour() const noexcept { return bannerColour; }
    juce::ToggleButton& getCloseButton() noexcept { return closeButton; }
    bool isTimingOut() const noexcept { return isTimerRunning(); }
    int getTimeoutMs() const noexcept { return getTimerInterval(); }

private:
    hvnoverlay::OverlaySymbolStyle closeLookAndFeel;
    juce::ToggleButton closeButton;
    juce::Colour bannerColour;
    juce::String actionId;
    juce::String bannerText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBanner)
};
