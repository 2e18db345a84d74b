/*
 * Draws a smaller, 14-point combo-style look for text buttons, toggle buttons, combo boxes and
 * labels. Buttons and combo boxes share the field-then-arrow painting. Button text goes through
 * layoutTailKeepingText's tail-keeping rule, and combo box text is placed by positionComboBoxText
 * with the font from getComboBoxFont. Toggle buttons draw a 16-point box vertically centred, with
 * a tick or a dot when on, and their text to the right.
 */
#include "product/lookandfeel/LookAndFeelComboButtonRightSmall.h"

#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/IconTypeface.h"
#include "product/lookandfeel/LookAndFeelComboButton.h"

#include <algorithm>

using namespace juce;

void LookAndFeelComboButtonRightSmall::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    fillComboField (g, button, (float) button.getWidth(), (float) button.getHeight());
    fillComboArrow (g, button, (float) button.getWidth(), (float) button.getHeight());
}

// Same layout as LookAndFeelComboButton at 14 points, with no vertical lift and scaled (24) kept
// for the arrow.
void LookAndFeelComboButtonRightSmall::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto font = getSemiBoldFont (14.0f * scale);
    g.setFont (font);
    g.setColour (button.findColour (ComboBox::textColourId));

    const auto w = (float) button.getWidth();
    drawTailKeepingText (g, button.getButtonText(), font,
                         (float) scaled (8), (float) scaled (0),
                         w - (float) scaled (24), (float) button.getHeight(),
                         (float) scaled (1000), w);
}

// At scale 1 with h = 24, the box is 16 pixels and top = 4. A radio button's corner of h / 2 = 12
// is more than half the box, which rounds it to a circle. Pressing darkens the base colour before
// both fills.
void LookAndFeelComboButtonRightSmall::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool down)
{
    const auto s = scale;
    const int h = button.getHeight();
    const int top = (h - scaled (16)) / 2;
    const auto b = 16.0f * s;
    const bool radio = button.getRadioGroupId() > 0;
    const float corner = radio ? (float) (h / 2) : 4.0f * s;

    auto base = button.findColour (TextButton::buttonColourId);
    if (down)
        base = base.darker (0.2f);

    g.setColour (base.withMultipliedBrightness (1.9f).withAlpha ((uint8) 0x66));
    g.fillRoundedRectangle (0.0f, (float) top, b, b, corner);

    // The inner square is inset by scale on every side and clamped at zero, so a very small scale
    // cannot give a negative size.
    const auto inner = std::max (b - 2.0f * s, 0.0f);
    g.setColour (base.withAlpha ((uint8) 0xcc));
    g.fillRoundedRectangle (s, (float) top + s, inner, inner, corner);

    auto colour = button.findColour (ToggleButton::textColourId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.3f);
    g.setColour (colour);

    if (button.getToggleState())
    {
        // The glyph is sized from the button height, not the box: h = 24 gives 6.72 for a radio
        // dot and 10.08 for a tick.
        g.setFont (iconFont ((radio ? 0.28f : 0.42f) * (float) h));
        g.drawFittedText (iconText (radio ? IconGlyph::filledCircle : IconGlyph::tick),
                          0, top, (int) b, (int) b, Justification::centred, 1, 0.0f);
    }

    const auto text = button.getButtonText();
    if (text.isNotEmpty())
    {
        g.setFont (getSemiBoldFont (14.0f * s));
        // The text starts scaled (24) from the left, past the 16-point box. At scale 1 with h =
        // 24, its height is 24 − 8 − 2 = 14.
        g.drawFittedText (text, scaled (24), top + scaled (1), button.getWidth() - scaled (24) - 1,
                          h - 2 * top - scaled (2), Justification::centredLeft, 1, 0.0f);
    }
}

void LookAndFeelComboButtonRightSmall::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int,
                                                     ComboBox& box)
{
    // The field is sized from the box itself, and the arrow from the width and height JUCE passes
    // in.
    fillComboField (g, box, (float) box.getWidth(), (float) box.getHeight());
    fillComboArrow (g, box, (float) width, (float) height);
}

Font LookAndFeelComboButtonRightSmall::getComboBoxFont (ComboBox&)
{
    return getSemiBoldFont (14.0f * scale);
}

// The right-hand scaled (16) is left free for the arrow. Taking the font from getComboBoxFont
// keeps the edited text the same size as the drawn text.
void LookAndFeelComboButtonRightSmall::positionComboBoxText (ComboBox& box, Label& label)
{
    label.setBounds (scaled (3), scaled (1), box.getWidth() - scaled (16), box.getHeight() - scaled (2));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (box.getJustificationType());
}

// No background or outline is drawn. The label's own font is replaced by 14-point semibold. The
// text may be squeezed to 80% of its width before it is cut with an ellipsis.
void LookAndFeelComboButtonRightSmall::drawLabel (Graphics& g, Label& label)
{
    const float a = label.isEnabled() ? 1.0f : 0.3f;
    g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (a));
    g.setFont (getSemiBoldFont (14.0f * scale));
    g.drawFittedText (label.getText(), scaled (4), scaled (0), label.getWidth() - scaled (8), label.getHeight(),
                      label.getJustificationType(), 1, 0.8f);
}
