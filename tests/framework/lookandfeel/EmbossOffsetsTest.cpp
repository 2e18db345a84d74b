/*
 * Checks, for each overlay look-and-feel style, where the embossed white copy of a text is drawn
 * against the text, and how far pressing the button moves it. Each case wraps one drawing call in
 * a lambda. textprobe::record runs that lambda once released and once pressed, and returns the
 * drawn glyphs with their colours and positions. The copy and the text are then picked out of
 * those glyphs by colour. The check box case stands apart, because its copy is the tick's faint
 * dark shadow rather than a white copy.
 */
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Where the white copy of an embossed text lies against the text itself, and how far a press
// moves both.
TEST (EmbossOffsets, TheWhiteCopyLiesOnePixelFromTheTextOnTheSideEachStyleGivesIt)
{
    const juce::Colour white (0xffffffff);
    LookAndFeelOverlay overlay;
    LookAndFeelOverlayButton flat;
    LookAndFeelOverlaySymbol symbol;
    LookAndFeelOverlayCheckbox checkbox;
    // Each component gets fixed bounds so that its text has room to lay out inside the 200 by 60
    // recording.
    juce::TextButton button ("Press");
    button.setBounds (0, 0, 120, 26);
    juce::ToggleButton toggle ("Option");
    toggle.setBounds (0, 0, 160, 24);
    juce::Label label ({}, "Heading");
    label.setBounds (0, 0, 160, 24);
    // Dark texts, whatever the default style would give.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colours::black);

    // One row per style: a label for the trace, the drawing call, the colour that marks the copy,
    // and the expected offsets.
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&, bool down)> draw;
        juce::Colour copy;
        juce::Point<float> copyMinusText; // the white copy's offset from the text
        float pressMovesBy;               // 0: the style ignores the press
    };
    // The overlay toggle puts its copy one pixel above the text, and every other text style puts
    // it one pixel below. Only the overlay and symbol buttons shift by a pixel when pressed.
    const Case cases[] = {
        { "overlay button", [&] (juce::Graphics& g, bool down) { overlay.drawButtonText (g, button, false, down); },
          white, { 0.0f, 1.0f }, 1.0f },
        { "overlay toggle", [&] (juce::Graphics& g, bool down) { overlay.drawToggleButton (g, toggle, false, down); },
          white, { 0.0f, -1.0f }, 0.0f },
        { "flat button", [&] (juce::Graphics& g, bool down) { flat.drawButtonText (g, button, false, down); },
          white, { 0.0f, 1.0f }, 0.0f },
        { "flat toggle", [&] (juce::Graphics& g, bool down) { flat.drawToggleButton (g, toggle, false, down); },
          white, { 0.0f, 1.0f }, 0.0f },
        { "flat label", [&] (juce::Graphics& g, bool) { flat.drawLabel (g, label); }, white, { 0.0f, 1.0f }, 0.0f },
        { "symbol button", [&] (juce::Graphics& g, bool down) { symbol.drawButtonText (g, button, false, down); },
          white, { 0.0f, 1.0f }, 1.0f },
        // The check box's tick: its shadow one pixel right of and below the black glyph.
        { "check box", [&] (juce::Graphics& g, bool down) { checkbox.drawTickBox (g, toggle, 2.0f, 2.0f, 15.0f, 15.0f, true, true, false, down); },
          juce::Colour (0x22000000), { 1.0f, 1.0f }, 0.0f },
    };

    for (const auto& c : cases)
    {
        // Names the failing case in every assertion message inside the loop.
        SCOPED_TRACE (c.name);
        const auto up = textprobe::record (200, 60, [&] (juce::Graphics& g) { c.draw (g, false); });
        const auto* copy = textprobe::firstIn (up, c.copy);
        // The text is the first glyph of another colour that is more than half opaque, so faint
        // shadow glyphs are not taken for it.
        const textprobe::Glyph* text = nullptr;
        for (const auto& g : up)
            if (g.colour != c.copy && g.colour.getAlpha() > 0x80)
            {
                text = &g;
                break;
            }
        // On failure, prints the recorded text so the missing glyph can be seen.
        ASSERT_NE (copy, nullptr) << textprobe::text (up);
        ASSERT_NE (text, nullptr) << textprobe::text (up);
        EXPECT_NEAR (copy->position.x - text->position.x, c.copyMinusText.x, 0.01f);
        EXPECT_NEAR (copy->position.y - text->position.y, c.copyMinusText.y, 0.01f);

        const auto down = textprobe::record (200, 60, [&] (juce::Graphics& g) { c.draw (g, true); });
        const auto* copyDown = textprobe::firstIn (down, c.copy);
        ASSERT_NE (copyDown, nullptr);
        // Only the copy is looked up again in the pressed drawing. Its vertical shift from the
        // released copy must equal pressMovesBy, for example 1 for the overlay button.
        EXPECT_NEAR (copyDown->position.y - copy->position.y, c.pressMovesBy, 0.01f);
    }
}
} // namespace
