#include "framework/overlays/AbstractOverlay.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

namespace
{

// A dialog overlay that counts its layouts and shows its look-and-feel scales.
class ProbeOverlay : public WindowOverlay
{
public:
    ProbeOverlay() : WindowOverlay ("PROBE") {}

    void resized() override
    {
        WindowOverlay::resized();
        ++layouts;
    }

    float plainScale() const { return overlayLookAndFeel.scale; }
    float buttonScale() const { return overlayButtonLookAndFeel.scale; }
    float bigLabelScale() const { return bigLabelLookAndFeel.scale; }
    float symbolScale() const { return overlaySymbolLookAndFeel.scale; }
    void setButtonScale (float s) { overlayButtonLookAndFeel.scale = s; }
    void setSymbolScale (float s) { overlaySymbolLookAndFeel.scale = s; }

    void report (const juce::String& action)
    {
        sendActionMessage (action);
        sendChangeMessage();
    }

    int layouts = 0;
};

juce::Image paintOverlay (juce::Component& c, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, true);
    return image;
}

juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

TEST (AbstractOverlay, StartsAtScaleOneWithEveryStyleAtOne)
{
    ProbeOverlay overlay;
    EXPECT_EQ (overlay.getScale(), 1.0f);
    EXPECT_EQ (overlay.plainScale(), 1.0f);
    EXPECT_EQ (overlay.buttonScale(), 1.0f);
    EXPECT_EQ (overlay.bigLabelScale(), 1.0f);
    EXPECT_EQ (overlay.symbolScale(), 1.0f);
    EXPECT_TRUE ((overlay.getCachedComponentImage() != nullptr));
    EXPECT_EQ (overlay.getTitle(), "PROBE");
}

TEST (AbstractOverlay, SetScaleLaysOutOnlyOnChangeButKeepsTheStylesInStep)
{
    ProbeOverlay overlay;
    overlay.setScale (1.0f);
    EXPECT_EQ (overlay.layouts, 0);

    overlay.setScale (1.25f);
    EXPECT_EQ (overlay.layouts, 1);
    EXPECT_EQ (overlay.buttonScale(), 1.25f);
    EXPECT_EQ (overlay.symbolScale(), 1.25f);
    // The plain and big-label styles belong to the concrete overlays.
    EXPECT_EQ (overlay.plainScale(), 1.0f);
    EXPECT_EQ (overlay.bigLabelScale(), 1.0f);

    // The same scale again: no layout, but the two styles are set back in step.
    overlay.setButtonScale (3.0f);
    overlay.setSymbolScale (3.0f);
    overlay.setScale (1.25f);
    EXPECT_EQ (overlay.layouts, 1);
    EXPECT_EQ (overlay.buttonScale(), 1.25f);
    EXPECT_EQ (overlay.symbolScale(), 1.25f);

    // NaN never compares equal, so it always counts as a change.
    overlay.setScale (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (overlay.layouts, 2);
}

TEST (AbstractOverlay, PanelGeometryFollowsTheScale)
{
    struct Row
    {
        float scale;
        int margin;
        int contentWidth;
    };
    for (const Row row : { Row { 1.0f, 14, 392 }, Row { 1.25f, 18, 489 }, Row { 1.5f, 21, 588 } })
    {
        SCOPED_TRACE (row.scale);
        ProbeOverlay overlay;
        overlay.setScale (row.scale);
        overlay.setSize (300, 120); // the geometry is laid out with the overlay
        EXPECT_EQ (overlay.getMargin(), row.margin);
        EXPECT_EQ (overlay.getContentWidth(), row.contentWidth);
        EXPECT_EQ (overlay.getContentX(), row.margin);
        EXPECT_EQ (overlay.getContentY(), 0);
    }
}

TEST (AbstractOverlay, PanelShadowBandsDifferBetweenScaleOneAndTheLargerScales)
{
    const juce::uint32 panel = 0xffeeeeee;

    ProbeOverlay plain;
    plain.setSize (200, 60);
    const auto atOne = paintOverlay (plain);

    ProbeOverlay larger;
    larger.setScale (1.25f);
    larger.setSize (200, 60);
    const auto atLarger = paintOverlay (larger);

    // Below the bands the panel is its plain fill, including the row the fill starts above.
    EXPECT_EQ (argbAt (atOne, 100, 30), panel);
    EXPECT_EQ (argbAt (atOne, 100, 59), panel);
    EXPECT_EQ (argbAt (atOne, 198, 30), panel);

    // Scale 1: four bands (rows 0-3) from x = 0; row 4 is plain.
    EXPECT_NE (argbAt (atOne, 0, 1), panel);
    EXPECT_NE (argbAt (atOne, 100, 3), panel);
    EXPECT_EQ (argbAt (atOne, 100, 4), panel);

    // Larger scales: five bands (rows 0-4) from x = 1, so column 0 below the highlight is plain.
    EXPECT_EQ (argbAt (atLarger, 0, 1), panel);
    EXPECT_NE (argbAt (atLarger, 1, 1), panel);
    EXPECT_NE (argbAt (atLarger, 100, 4), panel);
    EXPECT_EQ (argbAt (atLarger, 100, 5), panel);

    // Each band darkens less than the one above it.
    for (const auto* image : { &atOne, &atLarger })
        for (int y = 1; y < 3; ++y)
            EXPECT_LT (image->getPixelAt (100, y).getRed(), image->getPixelAt (100, y + 1).getRed()) << y;

    // Second band: 0x55 black over the panel at scale 1, 0x50 at the larger scales.
    EXPECT_NEAR (atOne.getPixelAt (100, 1).getRed(), 0xee * (255 - 0x55) / 255, 2);
    EXPECT_NEAR (atLarger.getPixelAt (100, 1).getRed(), 0xee * (255 - 0x50) / 255, 2);

    // The top row carries the near-white highlight over the darkest band.
    EXPECT_GT (atOne.getPixelAt (100, 0).getRed(), 0xee);
}

// Paints text through the overlay's painters into an image of its own.
struct TextProbe : AbstractOverlay
{
    juce::Image shadowed (const juce::String& text, int w, int h, bool useColour, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        drawShadowedText (g, text, 0, 0, w, 20, 15.0f, false, juce::Justification::centredLeft, useColour, colour);
        return image;
    }

    juce::Image body (const juce::String& text, int w, int h, int maxWidth)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        drawBodyText (g, text, 0, 16, maxWidth, juce::Colours::white);
        return image;
    }
};

// The inked bounding box of an image: pixels that differ from its bottom-right corner's colour.
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    const auto background = image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1);
    juce::Rectangle<int> box;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
    return box;
}

TEST (AbstractOverlay, ShadowedTextUsesItsColourOnlyWhenAskedTo)
{
    TextProbe probe;
    const auto countReddish = [] (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                n += (c.getRed() > c.getGreen() + 40) ? 1 : 0;
            }
        return n;
    };

    EXPECT_GT (countReddish (probe.shadowed ("Halvorn", 120, 24, true, juce::Colours::red)), 0);

    const auto grey = probe.shadowed ("Halvorn", 120, 24, false, juce::Colours::red);
    EXPECT_EQ (countReddish (grey), 0);
    // The text is there all the same, drawn in translucent black.
    EXPECT_FALSE (inkBounds (grey).isEmpty());
}

TEST (AbstractOverlay, ShadowedTextStaysOnOneLineWhereBodyTextWraps)
{
    TextProbe probe;
    const juce::String longText = "a line far too long for the narrow rectangle it is given to sit in";

    const auto oneLine = inkBounds (probe.shadowed (longText, 100, 60, true, juce::Colours::black));
    EXPECT_LE (oneLine.getRight(), 100);
    EXPECT_LE (oneLine.getBottom(), 22); // one line, highlight included

    const auto wrapped = inkBounds (probe.body (longText, 200, 200, 100));
    EXPECT_LE (wrapped.getRight(), 102);
    EXPECT_GT (wrapped.getBottom(), 2 * oneLine.getBottom()); // several lines
}

TEST (AbstractOverlay, ActionArrivesBeforeTheChangeMessage)
{
    ProbeOverlay overlay;
    hvntest::MessageLog log;
    overlay.addChangeListener (&log);
    overlay.addActionListener (&log);

    overlay.report ("probeOverlay_confirm");
    EXPECT_TRUE (log.entries.isEmpty()); // both are posted, neither is delivered at once
    hvntest::deliverPostedMessages();
    EXPECT_EQ (log.entries, juce::StringArray ({ "probeOverlay_confirm", "change" }));

    overlay.removeChangeListener (&log);
    overlay.removeActionListener (&log);
}

TEST (AbstractOverlay, APressOnThePanelSendsNothing)
{
    ProbeOverlay overlay;
    overlay.setSize (300, 120);
    hvntest::MessageLog log;
    overlay.addChangeListener (&log);
    overlay.addActionListener (&log);

    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 50.0f, 50.0f },
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &overlay, &overlay, juce::Time::getCurrentTime(), { 50.0f, 50.0f },
                                  juce::Time::getCurrentTime(), 1, false);
    overlay.mouseDown (press);
    overlay.mouseUp (press);
    hvntest::deliverPostedMessages();
    EXPECT_TRUE (log.entries.isEmpty());

    overlay.removeChangeListener (&log);
    overlay.removeActionListener (&log);
}

} // namespace
