/*
 * Draws a coloured message strip whose text leaves room for a close button at the right, and turns
 * every way of dismissing it into one change message. The close button, the optional timer and a
 * click on the strip without an action id all end in timerCallback, which stops the timer before
 * notifying. A click with an action id sends that id as an action message and leaves the banner
 * open. setScale feeds the scale to the close button's style, and paint and resized size
 * everything from it.
 */
#include "framework/overlays/InfoBanner.h"

namespace
{
// Clicks this close to the right edge belong to the close button's column, not the strip.
constexpr int closeColumnPixels = 34;
} // namespace

InfoBanner::InfoBanner (juce::Colour colour, const juce::String& text, const juce::String& action, int timeoutMs)
    : closeButton (juce::String::charToString ((juce::juce_wchar) 0xf00d))
{
    closeButton.setLookAndFeel (&closeLookAndFeel);
    bannerText = text;
    actionId = action;
    bannerColour = colour;
    addAndMakeVisible (closeButton);
    closeButton.addListener (this);
    setOpaque (true);
    if (timeoutMs != 0)
        startTimer (timeoutMs);
}

InfoBanner::~InfoBanner()
{
    stopTimer();
    closeButton.removeListener (this);
    closeButton.setLookAndFeel (nullptr);
}

juce::Colour InfoBanner::lightened (juce::Colour colour) noexcept
{
    // Each channel moves two thirds of the way to 255: 0 becomes 170, and 90 becomes 255 - 165 / 3
    // = 200.
    const auto lift = [] (juce::uint8 c) { return (juce::uint8) (int) (255.0f - (float) (255 - c) * 0.33333334f); };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}

void InfoBanner::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour (lightened (bannerColour));
    g.fillRect (0, 0, w, h);
    drawShadowedText (g, bannerText, 6, 3, w - scaledPixels (40, scale), h - scaledPixels (6, scale), 15.5f * scale,
                      false, juce::Justification::centredLeft, true, juce::Colour (0xff000000u));
}

void InfoBanner::resized()
{
    const int side = scaledPixels (20, scale);
    const int inset = scaledPixels (3, scale);
    closeButton.setBounds (getWidth() - side - inset, inset, side, getHeight() - scaledPixels (6, scale));
}

void InfoBanner::mouseUp (const juce::MouseEvent& e)
{
    // With a width of 400, clicks at x 366 or more are ignored here.
    if (juce::roundToInt (e.position.x) >= getWidth() - closeColumnPixels)
        return;
    if (actionId.isNotEmpty())
        sendActionMessage (actionId);
    else
        timerCallback();
}

void InfoBanner::buttonClicked (juce::Button* button)
{
    if (juce::Desktop::getInstance().getAnimator().isAnimating())
        return;
    if (button == &closeButton)
        timerCallback();
}

void InfoBanner::setScale (float s)
{
    AbstractOverlay::setScale (s);
    closeLookAndFeel.scale = s;
    repaint();
}

void InfoBanner::timerCallback()
{
    stopTimer();
    sendChangeMessage();
}
