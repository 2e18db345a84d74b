/*
 * Implements a look-and-feel that applies one shared colour table at construction, serves every
 * font from one cached regular typeface when the cache has one, and draws buttons, toggles, popup
 * menus, combo boxes, labels, sliders, tabs and rotary knobs with sizes multiplied by the member
 * `scale`. Button drawing is split between drawButtonPlate, which paints the plate and moves it
 * down by one scale unit when pressed, and drawButtonText, which moves the text down by a matching
 * amount so both move together. Combo boxes are painted by fillComboField and fillComboArrow, and
 * positionComboBoxText keeps the text label clear of the arrow. Rotary knobs go through
 * drawRotaryWithStyle, which asks rotaryAngles for marker and arc angles; LookAndFeelGRSlider
 * differs from the base only by passing style 2 instead of 0. getSliderLayout places the text box
 * and uses getSliderThumbRadius to trim linear tracks so the thumb stays inside.
 */
#include "product/lookandfeel/LookAndFeelCustom.h"

#include "display/ProductPalette.h"
#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/IconTypeface.h"

#include <algorithm>
#include <cmath>

using namespace juce;

namespace
{

// Builds the (colour id, ARGB) pairs that the constructor applies, deriving the button and text
// colours from the palette's plot blue instead of writing them as constants.
std::array<ColourTableEntry, 98> buildCustomColours()
{
    const auto blue = ProductPalette::plotBlue;
    // Half the saturation and 0.3 of the brightness of the plot blue. The same value fills both
    // the TextButton and ComboBox button colours, so plates and combo fields share one base.
    const auto buttonColour = blue.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.3f);
    // JUCE 7.0.5's HSB round trip gives 0xe67a8a99 here.
    const auto textOff = blue.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.6f).withMultipliedAlpha (0.9f);
    // Toggled-on button text is white at 90% alpha. Off text is a lighter, translucent shade of
    // the same blue.
    const auto textOn = ProductPalette::white.withMultipliedAlpha (0.9f);
    // One near-black value is shared by the text editor, label and slider text box backgrounds, so
    // editable fields match wherever they appear.
    const auto controlBackground = ProductPalette::nearBlack.getARGB();

    // Ids are written as raw numbers, each with the JUCE id it stands for beside it. The derived
    // colours are converted to ARGB here because each entry stores a plain integer.
    return { {
        { 0x1000100, buttonColour.getARGB() }, // TextButton::buttonColourId
        { 0x1000101, blue.getARGB() },         // TextButton::buttonOnColourId
        { 0x1000103, textOn.getARGB() },       // TextButton::textColourOnId
        { 0x1000102, textOff.getARGB() },      // TextButton::textColourOffId
        { 0x1006501, 0xffffffff }, // ToggleButton::textColourId
        { 0x1000200, controlBackground }, // TextEditor::backgroundColourId
        { 0x1000201, 0xffffffff }, // TextEditor::textColourId
        { 0x1000202, 0xff606060 }, // TextEditor::highlightColourId
        { 0x1000203, 0xffffffff }, // TextEditor::highlightedTextColourId
        { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
        { 0x1000206, 0xffffcc99 }, // TextEditor::focusedOutlineColourId
        { 0x1000207, 0x38000000 }, // TextEditor::shadowColourId
        { 0x1000204, 0xffaaaaaa }, // CaretComponent::caretColourId
        { 0x1000280, controlBackground }, // Label::backgroundColourId
        { 0x1000281, 0xffffffff }, // Label::textColourId
        { 0x1000282, 0x00000000 }, // Label::outlineColourId
        { 0x1000300, 0x00000000 }, // ScrollBar::backgroundColourId
        { 0x1000400, 0xff656565 }, // ScrollBar::thumbColourId
        { 0x1000501, 0x4c000000 }, // TreeView::linesColourId
        { 0x1000500, 0x00000000 }, // TreeView::backgroundColourId
        { 0x1000502, 0x80ff0000 }, // TreeView::dragAndDropIndicatorColourId
        { 0x1000700, 0xff36383a }, // PopupMenu::backgroundColourId
        { 0x1000600, 0xfff0f0f0 }, // PopupMenu::textColourId
        { 0x1000601, 0xfff0f0f0 }, // PopupMenu::headerTextColourId
        { 0x1000800, 0xfff0f0f0 }, // PopupMenu::highlightedTextColourId
        { 0x1000900, 0xff404245 }, // PopupMenu::highlightedBackgroundColourId
        { 0x1000d00, buttonColour.getARGB() }, // ComboBox::buttonColourId
        { 0x1000c00, 0xb2808080 }, // ComboBox::outlineColourId
        { 0x1000a00, 0xffffffff }, // ComboBox::textColourId
        { 0x1000b00, 0x45000000 }, // ComboBox::backgroundColourId
        { 0x1000e00, 0x99ffffff }, // ComboBox::arrowColourId
        { 0x100e401, 0xffffffff }, // TextPropertyComponent::backgroundColourId
        { 0x100e402, 0xff000000 }, // TextPropertyComponent::textColourId
        { 0x100e403, 0xb2808080 }, // TextPropertyComponent::outlineColourId
        { 0x1002800, 0xffffffff }, // ListBox::backgroundColourId
        { 0x1002810, 0xb2808080 }, // ListBox::outlineColourId
        { 0x1002820, 0xff000000 }, // ListBox::textColourId
        { 0x1001200, 0x00000000 }, // Slider::backgroundColourId
        { 0x1001300, 0xffffffff }, // Slider::thumbColourId
        { 0x1001310, 0x80404040 }, // Slider::trackColourId
        { 0x1001311, 0xff4b8699 }, // Slider::rotarySliderFillColourId
        { 0x1001312, 0x884b8699 }, // Slider::rotarySliderOutlineColourId
        { 0x1001400, 0xffffffff }, // Slider::textBoxTextColourId
        { 0x1001500, controlBackground }, // Slider::textBoxBackgroundColourId
        { 0x1001600, 0xff606060 }, // Slider::textBoxHighlightColourId
        { 0x1001700, 0xb2808080 }, // Slider::textBoxOutlineColourId
        { 0x1005700, 0xff777777 }, // ResizableWindow::backgroundColourId
        { 0x1001800, 0xffededed }, // AlertWindow::backgroundColourId
        { 0x1001810, 0xff000000 }, // AlertWindow::textColourId
        { 0x1001820, 0xff666666 }, // AlertWindow::outlineColourId
        { 0x1001900, 0xffeeeeee }, // ProgressBar::backgroundColourId
        { 0x1001a00, 0xffaaaaee }, // ProgressBar::foregroundColourId
        { 0x1001b00, 0xffffffff }, // TooltipWindow::backgroundColourId
        { 0x1001c00, 0xff000000 }, // TooltipWindow::textColourId
        { 0x1001c10, 0x4c000000 }, // TooltipWindow::outlineColourId
        { 0x1005800, 0x00000000 }, // TabbedComponent::backgroundColourId
        { 0x1005801, 0xff777777 }, // TabbedComponent::outlineColourId
        { 0x1005812, 0x80000000 }, // TabbedButtonBar::tabOutlineColourId
        { 0x1005814, 0x90000000 }, // TabbedButtonBar::frontOutlineColourId
        { 0x1003200, 0xfff6f8f9 }, // Toolbar::backgroundColourId
        { 0x1003210, 0x4c000000 }, // Toolbar::separatorColourId
        { 0x1003220, 0x4c0000ff }, // Toolbar::buttonMouseOverBackgroundColourId
        { 0x1003230, 0x800000ff }, // Toolbar::buttonMouseDownBackgroundColourId
        { 0x1003240, 0xff000000 }, // Toolbar::labelTextColourId
        { 0x1003250, 0xffff0000 }, // Toolbar::editingModeOutlineColourId
        { 0x1004010, 0xff000000 }, // DrawableButton::textColourId
        { 0x1004013, 0xff000000 }, // DrawableButton::textColourOnId
        { 0x1004011, 0x00000000 }, // DrawableButton::backgroundColourId
        { 0x1004012, 0xaabbbbff }, // DrawableButton::backgroundOnColourId
        { 0x1001f00, 0xcc1111ee }, // HyperlinkButton::textColourId
        { 0x1005400, 0x66000000 }, // GroupComponent::outlineColourId
        { 0x1005410, 0xff000000 }, // GroupComponent::textColourId
        { 0x1000af0, 0xeeeeeebb }, // BubbleComponent::backgroundColourId
        { 0x1000af1, 0x77000000 }, // BubbleComponent::outlineColourId
        { 0x1000540, 0xff606060 }, // DirectoryContentsDisplayComponent::highlightColourId
        { 0x1000541, 0xff000000 }, // DirectoryContentsDisplayComponent::textColourId
        { 0x1000284, 0xffffffff }, // Label::textWhenEditingColourId
        { 0x1000440, 0x66dddddd }, // LassoComponent::lassoFillColourId
        { 0x1000441, 0x99111111 }, // LassoComponent::lassoOutlineColourId
        { 0x1005000, 0xffffffff }, // MidiKeyboardComponent::whiteNoteColourId
        { 0x1005001, 0xff000000 }, // MidiKeyboardComponent::blackNoteColourId
        { 0x1005002, 0x66000000 }, // MidiKeyboardComponent::keySeparatorLineColourId
        { 0x1005003, 0x80ffff00 }, // MidiKeyboardComponent::mouseOverKeyOverlayColourId
        { 0x1005004, 0xffb6b600 }, // MidiKeyboardComponent::keyDownOverlayColourId
        { 0x1005005, 0xff000000 }, // MidiKeyboardComponent::textLabelColourId
        { 0x1005006, 0xffd3d3d3 }, // MidiKeyboardComponent::upDownButtonBackgroundColourId (older JUCE numbering)
        { 0x1005007, 0xff000000 }, // MidiKeyboardComponent::upDownButtonArrowColourId (older JUCE numbering)
        { 0x1004500, 0xffffffff }, // CodeEditorComponent::backgroundColourId
        { 0x1004502, 0xff606060 }, // CodeEditorComponent::highlightColourId
        { 0x1004503, 0xff000000 }, // CodeEditorComponent::defaultTextColourId
        { 0x1004504, 0x44999999 }, // CodeEditorComponent::lineNumberBackgroundId
        { 0x1004505, 0x44000000 }, // CodeEditorComponent::lineNumberTextId
        { 0x1007000, 0xffe5e5e5 }, // ColourSelector::backgroundColourId
        { 0x1007001, 0xffffffff }, // ColourSelector::labelTextColourId
        { 0x100ad00, 0x00000000 }, // KeyMappingEditorComponent::backgroundColourId
        { 0x100ad01, 0xff000000 }, // KeyMappingEditorComponent::textColourId
        { 0x1004100, 0xffffffff }, // FileSearchPathListComponent::backgroundColourId
        { 0x1000850, 0xff000000 }, // FileChooserDialogBox::titleTextColourId
    } };
}

// Degrees-to-radians factor (pi / 180). Rotary angles are worked out in degrees and converted only
// where stored.
constexpr float degToRad = 0.017453292f;

// Bar sliders get special handling in two places. drawLinearSlider draws nothing for them, and
// getSliderLayout gives the whole area to both the text box and the slider.
bool isBarStyle (Slider::SliderStyle style) noexcept
{
    return style == Slider::LinearBar || style == Slider::LinearBarVertical;
}

// A full ring `thickness` pixels wide (on the horizontal axis) with a soft white gloss from
// the top of the component down to `gradientExtent` x width.
void drawGlossRing (Graphics& g, Rectangle<float> area, float thickness, float gradientExtent)
{
    // The early return keeps the division by w below from ever seeing zero.
    const auto w = area.getWidth();
    if (w <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // A full-turn pie with an inner proportion leaves a ring whose band is `thickness` wide on
    // each side. For example, w 100 and thickness 3 give 1 - 6/100 = 0.94, an inner diameter of
    // 94.
    Path ring;
    ring.addPieSegment (area.getX(), area.getY(), w, area.getHeight(),
                        0.0f, MathConstants<float>::twoPi, 1.0f - 2.0f * thickness / w);
    // The gradient runs down from y 0, not from area's top, so its extent is measured in component
    // coordinates.
    g.setGradientFill (ColourGradient (Colour (0x28ffffffu), 0.5f * w, 0.0f,
                                       Colour (0x05ffffffu), 0.5f * w, gradientExtent * w, false));
    g.fillPath (ring);
}

// Clamping to zero stops an inset larger than half the size from producing a negative rectangle.
// For example, w 10 with d 6 gives width 0 at x + 6.
Rectangle<float> insetRect (float x, float y, float w, float h, float d) noexcept
{
    return { x + d, y + d, std::max (0.0f, w - 2.0f * d), std::max (0.0f, h - 2.0f * d) };
}

// Angles are in radians, clockwise from 12 o'clock (JUCE's addPieSegment convention). An
// innerProportion below 1 leaves a ring, not a solid wedge.
void fillPie (Graphics& g, Rectangle<float> r, float from, float to, float innerProportion)
{
    Path p;
    p.addPieSegment (r.getX(), r.getY(), r.getWidth(), r.getHeight(), from, to, innerProportion);
    g.fillPath (p);
}

// A radial glow: transparent from the centre out to `clearUpTo`, then rising to alpha x `edgeAlpha`
// at the corner of the rectangle.
ColourGradient innerGlow (Rectangle<float> r, Colour colour, double clearUpTo, float edgeAlpha)
{
    // The gradient is radial, from the centre to the bottom-right corner. The extra stop keeps it
    // fully transparent for the inner `clearUpTo` fraction of that distance; for example, 0.545
    // leaves the inner 54.5% clear before it ramps to edgeAlpha.
    ColourGradient grad (colour.withMultipliedAlpha (0.0f), r.getCentreX(), r.getCentreY(),
                         colour.withMultipliedAlpha (edgeAlpha), r.getRight(), r.getBottom(), true);
    grad.addColour (clearUpTo, colour.withMultipliedAlpha (0.0f));
    return grad;
}

} // namespace

// Maps value 0..1 onto -140..+140 degrees. The marker is drawn as a wedge whose half-width shrinks
// as the knob grows: 320 x scale / knobWidth degrees. For example, value 0.5, scale 1 and
// knobWidth 64 give theta 0 and a marker from -5 to +5 degrees.
RotaryAngles rotaryAngles (double value, float knobWidth, float scale, int style) noexcept
{
    const auto theta = (float) (-140.0 + 280.0 * value);
    const auto halfWidth = (80.0f * scale / knobWidth) * 4.0f;

    RotaryAngles angles;
    // Clamping keeps the marker inside the 280-degree travel. At value 0 it spans -140 to -135
    // degrees, not -145 to -135.
    angles.markerFrom = std::max (-140.0f, theta - halfWidth) * degToRad;
    angles.markerTo = std::min (140.0f, theta + halfWidth) * degToRad;

    // Style 2 sets only arcTo, leaving arcFrom at RotaryAngles' default. arcTo becomes the marker
    // edge nearest 12 o'clock. For example, value 0.75 gives a marker from 65 to 75 degrees and
    // arcTo 65; value 0.25 gives -75 to -65 and arcTo -65.
    if (style == 2)
    {
        const auto a1 = angles.markerFrom, a2 = angles.markerTo;
        if (a1 < 0.0f && a2 > 0.0f)
            angles.arcTo = 0.0f; // the marker covers 12 o'clock
        else if (a2 < 0.0f)
            angles.arcTo = a2;
        else
            angles.arcTo = std::min (a1, a2);
    }
    else
    {
        // Other styles fill the arc from the start of travel up to the marker's leading edge. At
        // value 0 both ends are -140 degrees, so the arc is empty.
        angles.arcFrom = -140.0f * degToRad;
        angles.arcTo = angles.markerFrom;
    }

    return angles;
}

// Returns a negative y offset from the knob centre, which lifts the name upwards. A name
// containing a line feed is lifted 24 scaled pixels more. The 0.5 is added before multiplying by
// scale, and the cast then truncates toward zero.
int rotaryNameBaselineOffset (float scale, bool nameHasLineFeed) noexcept
{
    // The offset is scaled twice, as the knobs have always been drawn.
    const int b = nameHasLineFeed ? scaledPixels (24, scale) : 0;
    return (int) (((float) -(scaledPixels (7, scale) + b) + 0.5f) * scale);
}

// The function-local static builds the table once, on first use, and every LookAndFeelCustom
// instance then shares it by reference.
const std::array<ColourTableEntry, 98>& customColours()
{
    static const auto table = buildCustomColours();
    return table;
}

// Applying the table in the constructor means every listed id already has a colour before the
// first paint.
LookAndFeelCustom::LookAndFeelCustom()
{
    const auto& table = customColours();
    applyColourTable (table.data(), table.size());
}

// drawToggleButton uses this font to draw its tick and filled-circle glyphs at a height relative
// to the button.
Font LookAndFeelCustom::iconFont (float height)
{
    Font font (getIconTypeface());
    font.setHeight (height);
    return font;
}

// When the cache has a regular typeface, it is returned for every request and the font's own
// settings are ignored. The inherited lookup is used only when there is no cache or no regular
// typeface.
Typeface::Ptr LookAndFeelCustom::getTypefaceForFont (const Font& font)
{
    if (auto* cache = TypefaceCache::getInstance())
        if (auto regular = cache->getRegularTypeface())
            return regular;

    return LookAndFeel_V4::getTypefaceForFont (font);
}

// Returning null gives components that use this look-and-feel no drop shadow.
std::unique_ptr<DropShadower> LookAndFeelCustom::createDropShadowerForComponent (Component&)
{
    return nullptr;
}

//==============================================================================
void LookAndFeelCustom::drawButtonPlate (Graphics& g, Button& button, bool highlighted, bool down,
                                         float bodyCorner, float outerCorner, float innerCorner) const
{
    // Picks the plate colour. A disabled button keeps the base colour and ignores hover. A
    // toggled-on button uses the on colour. Otherwise a hovered button is blended halfway toward
    // the on colour.
    const auto s = scale;

    Colour c;
    if (! button.isEnabled())
        c = button.findColour (TextButton::buttonColourId);
    else if (button.getToggleState())
        c = button.findColour (TextButton::buttonOnColourId);
    else
    {
        c = button.findColour (TextButton::buttonColourId);
        if (highlighted)
            c = c.interpolatedWith (button.findColour (TextButton::buttonOnColourId), 0.5f);
    }

    // Two scale units are kept free below the plate so the pressed plate, shifted down by one
    // scale unit, still fits. For example, with scale 1 and a 24-pixel button, h is 22, and a
    // press moves the plate to rows 1..23.
    const auto shift = down ? s : 0.0f;
    const auto w = (float) button.getWidth();
    const auto h = (float) std::max (0, (int) ((float) button.getHeight() - 2.0f * s));
    if (h <= 0.0f || w <= 0.0f)
        return;

    // The body is inset 0.9 scale units on every side, inside the outline ring drawn below.
    Path body;
    body.addRoundedRectangle (0.9f * s, 0.9f * s + shift,
                              std::max (0.0f, w - 1.8f * s), std::max (0.0f, h - 1.8f * s), bodyCorner);

    // The faint, desaturated underlay is painted only in the idle state; toggled or hovered plates
    // show just the gradient.
    if (! button.getToggleState() && ! highlighted)
    {
        g.setColour (c.withMultipliedSaturation (0.1f).withMultipliedAlpha (0.5f));
        g.fillPath (body);
    }

    g.setGradientFill (ColourGradient (c.withMultipliedAlpha (0.35f), 0.0f, 0.0f,
                                       c.withMultipliedAlpha (0.45f), 0.0f, h, false));
    g.fillPath (body);

    // Turning off non-zero winding makes the inner rounded rectangle a hole. This leaves an
    // outline band about 1.2 scale units wide. The winding setting applies to the whole path, so
    // setting it between the two adds still takes effect.
    Path ring;
    ring.addRoundedRectangle (0.0f, shift, w, h, outerCorner);
    ring.setUsingNonZeroWinding (false);
    ring.addRoundedRectangle (1.2f * s, 1.2f * s + shift,
                              std::max (0.0f, w - 2.4f * s), std::max (0.0f, h - 2.4f * s), innerCorner);

    g.setGradientFill (ColourGradient (c.withMultipliedBrightness (1.9f).withMultipliedAlpha (0.45f), 0.0f, 0.0f,
                                       c.withMultipliedBrightness (1.4f).withMultipliedAlpha (0.45f), 0.0f, h, false));
    g.fillPath (ring);
}

// The backgroundColour argument is ignored; the colour comes from drawButtonPlate's own lookup of
// the button's colour ids.
void LookAndFeelCustom::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                              bool highlighted, bool down)
{
    drawButtonPlate (g, button, highlighted, down, 3.0f * scale, 4.0f * scale, 3.0f * scale);
}

void LookAndFeelCustom::drawButtonText (Graphics& g, TextButton& button, bool highlighted, bool down)
{
    g.setFont (getBoldFont (15.0f * scale));

    // The text moves down one extra scaled pixel when pressed, so it follows the plate's press
    // shift.
    const int dy = down ? scaled (2) : scaled (1);
    const int th = button.getHeight() - scaled (4);
    const int w = button.getWidth();
    const auto enabled = button.isEnabled();
    const auto on = button.getToggleState();
    const auto text = button.getButtonText();

    // The shadow copy is drawn one pixel right and down. It is darker when the button is toggled
    // on, pressed, or hovered while enabled, and lighter otherwise.
    const bool lit = on || down || (highlighted && enabled);
    g.setColour (Colours::black.withAlpha ((uint8) (lit ? 0x4c : 0x26)));
    g.drawFittedText (text, 1, dy + 1, w, th, Justification::centred, 2);

    // The text colour follows the plate's rules, except that hovering blends 70% toward the on
    // colour instead of 50%.
    Colour colour;
    if (! enabled)
        colour = button.findColour (TextButton::textColourOffId);
    else if (on)
        colour = button.findColour (TextButton::textColourOnId);
    else
    {
        colour = button.findColour (TextButton::textColourOffId);
        if (highlighted)
            colour = colour.interpolatedWith (button.findColour (TextButton::textColourOnId), 0.7f);
    }

    g.setColour (colour);
    g.drawFittedText (text, 0, dy, w, th, Justification::centred, 2);
}

// The box is 18 scaled pixels tall and centred vertically. For example, with scale 1 and h 24,
// boxTop is 3 and the filled square covers x 1..17 and y 4..20.
void LookAndFeelCustom::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool down)
{
    const auto s = scale;
    const int h = button.getHeight();
    const int boxTop = (h - scaled (18)) / 2;
    // Any radio group id above zero makes this a radio button. It then gets a round box and a
    // filled-circle glyph instead of a tick.
    const bool radio = button.getRadioGroupId() > 0;

    auto box = button.findColour (TextButton::buttonColourId);
    if (down)
        box = box.darker (0.2f);
    g.setColour (box.withAlpha ((uint8) 0x66));
    const auto boxSize = std::max (0.0f, 18.0f * s - 2.0f * s);
    // For radio buttons the corner is h/2, larger than the box. JUCE clamps corner size to half
    // the side, so the square becomes a circle.
    g.fillRoundedRectangle (s, (float) boxTop + s, boxSize, boxSize, radio ? (float) (h / 2) : 4.0f * s);

    // The glyph and the text share this colour, dimmed to 30% when disabled.
    auto colour = button.findColour (ToggleButton::textColourId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.3f);
    g.setColour (colour);

    if (button.getToggleState())
    {
        const int glyphBox = (int) (18.0f * s);
        // The glyph height follows the button height rather than scale: 0.28 of h for the circle
        // and 0.42 of h for the tick.
        g.setFont (iconFont ((radio ? 0.28f : 0.42f) * (float) h));
        g.drawFittedText (iconText (radio ? IconGlyph::filledCircle : IconGlyph::tick),
                          0, boxTop, glyphBox, glyphBox, Justification::centred, 1);
    }

    const auto text = button.getButtonText();
    if (text.isNotEmpty())
    {
        g.setFont (getSemiBoldFont (16.0f * s));
        // The text starts 24 scaled pixels in, just past the box. Its height of h - 2 x boxTop - 2
        // scaled pixels comes to about the box height.
        g.drawFittedText (text, scaled (24), boxTop, button.getWidth() - scaled (24) - 1,
                          h - 2 * boxTop - scaled (2), Justification::centredLeft, 1);
    }
}

// The tick box is drawn by drawToggleButton, so this override draws nothing.
void LookAndFeelCustom::drawTickBox (Graphics&, Component&, float, float, float, float, bool, bool, bool, bool)
{
}

// Text editors get no outline; the empty override suppresses the inherited one.
void LookAndFeelCustom::drawTextEditorOutline (Graphics&, int, int, TextEditor&)
{
}

//==============================================================================
void LookAndFeelCustom::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    // After filling and drawing a dark 1-pixel border, a faint white top row and left column give
    // a bevelled top-left edge.
    g.fillAll (findColour (PopupMenu::backgroundColourId));
    g.setColour (Colour (0x33000000u));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (Colours::white.withAlpha ((uint8) 0x19));
    g.fillRect (0, 0, width, 1);
    g.fillRect (0, 1, 1, std::max (0, height - 2));
}

void LookAndFeelCustom::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                           const Drawable* icon, const Colour* textColour)
{
    // A separator is a 1-pixel line at mid-height, inset 5 pixels from each side, in the text
    // colour at about 30% alpha. For example, h 11 gives t 5. The min keeps the line inside the
    // item, and it has zero height when h is 0.
    if (isSeparator)
    {
        const int h = std::max (0, area.getHeight());
        const int t = std::min (h, roundToInt ((float) h * 0.5f - 0.5f));
        g.setColour (findColour (PopupMenu::textColourId).withAlpha ((uint8) 0x4c));
        g.fillRect (area.getX() + 5, area.getY() + t, std::max (0, area.getWidth() - 10), std::min (1, h - t));
        return;
    }

    // A non-null textColour from the caller overrides the menu's text colour.
    const auto tc = textColour != nullptr ? *textColour : findColour (PopupMenu::textColourId);
    auto r = area.reduced (1);

    // The highlight fill appears only on active items. Inactive items draw their text at half
    // alpha.
    if (isActive && isHighlighted)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (tc);
    }
    else
    {
        g.setColour (tc.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The horizontal inset is a twentieth of the width, capped at 5; for example, a width of 60
    // gives 3.
    r.reduce (std::min (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    // The font is capped so text fits the row with 30% spare height. For example, r height 26
    // allows at most 20.
    const auto maxH = (float) r.getHeight() / 1.3f;
    if (font.getHeight() > maxH)
        font.setHeight (maxH);
    g.setFont (font);

    // A square column of width maxH on the left is reserved for the icon or tick, whether or not
    // either is drawn. The icon area's x is fixed at 6 rather than taken from r.
    const int iconW = std::min (r.getWidth(), roundToInt (maxH));
    r.removeFromLeft (iconW);
    const int m = scaled (2);
    const Rectangle<float> iconArea (6.0f, (float) (r.getY() + m),
                                     (float) std::max (0, iconW - 2 * m), (float) std::max (0, r.getHeight() - 2 * m));

    // An icon takes priority: a ticked item that has an icon shows only the icon. The icon is
    // followed by an extra gap of half maxH.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (std::min (r.getWidth(), roundToInt (maxH * 0.5f)));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The tick shape is scaled to fit the icon area narrowed by a fifth of its width on each
        // side.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow size comes from the unclamped popup font, not the capped one. It is a
        // two-segment chevron 0.6 x arrowH wide, stroked 2 pixels thick in the right-hand space
        // taken from r.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight (std::min (r.getWidth(), (int) arrowH)).getX();
        const auto cy = (float) r.getY() + (float) r.getHeight() / 2.0f;

        Path arrow;
        arrow.startNewSubPath (x, cy - arrowH / 2.0f);
        arrow.lineTo (x + 0.6f * arrowH, cy);
        arrow.lineTo (x, cy + arrowH / 2.0f);
        g.strokePath (arrow, PathStrokeType (2.0f, PathStrokeType::mitered, PathStrokeType::butt));
    }

    // A 3-pixel right margin is taken before the text is drawn.
    r.removeFromRight (3);
    g.drawFittedText (text, r, Justification::centredLeft, 1);

    // The shortcut is drawn right-justified into the same rectangle as the label, at 75% height
    // and 95% width scale.
    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font;
        small.setHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, r, Justification::centredRight, true);
    }
}

Font LookAndFeelCustom::getPopupMenuFont()
{
    return getSemiBoldFont (16.0f * scale);
}

// A separator is 50 scaled pixels wide and half the standard item height, or 10 scaled pixels when
// no standard height is given.
void LookAndFeelCustom::getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = scaled (50);
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : scaled (10);
        return;
    }

    // Measures with bold 17, while items are drawn in semi-bold 16, so the estimate is roomier
    // than the drawn text. Two item heights are added to the width for the icon column and the
    // arrow. For example, a font height of 17 gives idealHeight 26, and a text width of 40 gives
    // idealWidth 92.
    const auto font = getBoldFont (17.0f * scale);
    idealHeight = roundToInt (font.getHeight() * 1.5f);
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

void LookAndFeelCustom::drawMenuBarBackground (Graphics& g, int, int, bool, MenuBarComponent& menuBar)
{
    g.fillAll (menuBar.findColour (PopupMenu::backgroundColourId));
}

//==============================================================================
void LookAndFeelCustom::fillComboField (Graphics& g, Component& component, float width, float height) const
{
    // The field is inset a fixed 1.5 pixels at the top and bottom, not scaled, and has corners of
    // 3 scale units.
    g.setColour (component.findColour (ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 1.5f, std::max (0.0f, width), std::max (0.0f, height - 3.0f), 3.0f * scale);
}

void LookAndFeelCustom::fillComboArrow (Graphics& g, Component& component, float width, float height) const
{
    const auto s = scale;
    // cy is the top edge of a downward triangle 6 scale units wide and 5 tall, whose right corner
    // sits 6 units from the right edge. For example, width 100, height 24 and scale 1 give corners
    // at (88,10) and (94,10) and the tip at (91,15).
    const auto cy = (height - 4.0f * s) * 0.5f;

    Path arrow;
    arrow.addTriangle (width - 12.0f * s, cy, width - 6.0f * s, cy, width - 9.0f * s, cy + 5.0f * s);
    // The arrow uses the text colour at half alpha; ComboBox::arrowColourId is not read here.
    g.setColour (component.findColour (ComboBox::textColourId).withMultipliedAlpha (0.5f));
    g.fillPath (arrow);
}

// The field is sized from the box's own bounds, while the arrow uses the width and height passed
// in.
void LookAndFeelCustom::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, ComboBox& box)
{
    fillComboField (g, box, (float) box.getWidth(), (float) box.getHeight());
    fillComboArrow (g, box, (float) width, (float) height);
}

Font LookAndFeelCustom::getComboBoxFont (ComboBox&)
{
    return getSemiBoldFont (16.0f * scale);
}

void LookAndFeelCustom::positionComboBoxText (ComboBox& box, Label& label)
{
    // The label spans from 3 scaled pixels to 13 scaled pixels short of the right edge, which
    // keeps it clear of the arrow that starts 12 scaled pixels from that edge.
    label.setBounds (scaled (3), 0, box.getWidth() - scaled (16), box.getHeight() - scaled (2));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (box.getJustificationType());
}

void LookAndFeelCustom::drawLabel (Graphics& g, Label& label)
{
    const auto s = scale;
    // Disabled labels draw their text at 30% alpha.
    const float a = label.isEnabled() ? 1.0f : 0.3f;
    const int w = label.getWidth();
    int textHeight = label.getHeight();

    // Only editable labels get the rounded background, and their text height is one pixel shorter.
    if (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick())
    {
        g.setColour (label.findColour (Label::backgroundColourId));
        g.fillRoundedRectangle (0.0f, 1.5f * s, (float) std::max (0, w),
                                std::max (0.0f, (float) label.getHeight() - 3.0f * s), 3.0f * s);
        textHeight = label.getHeight() - 1;
    }

    g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (a));
    g.setFont (getSemiBoldFont (16.0f * s));
    // The label's own font is not used: text is always semi-bold 16 x scale, inset 4 scaled pixels
    // on each side, on one line, and squeezed to no less than 80% width.
    g.drawFittedText (label.getText(), scaled (4), 0, w - scaled (8), textHeight,
                      label.getJustificationType(), 1, 0.8f);
}

// Reports the label's own font, even though drawLabel draws with its own semi-bold font.
Font LookAndFeelCustom::getLabelFont (Label& label)
{
    return label.getFont();
}

//==============================================================================
void LookAndFeelCustom::drawLinearSlider (Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          Slider::SliderStyle style, Slider& slider)
{
    // Bar styles draw nothing here.
    if (isBarStyle (style))
        return;

    // The track is drawn before the thumb, so the thumb paints over it.
    g.fillAll (slider.findColour (Slider::backgroundColourId));
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void LookAndFeelCustom::drawRotarySlider (Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    // Style 0 fills the arc from the start of travel up to the marker.
    drawRotaryWithStyle (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider, 0);
}

int LookAndFeelCustom::getSliderThumbRadius (Slider&)
{
    // getSliderLayout insets linear tracks by this radius at both ends so the thumb is not
    // clipped.
    return scaled (8);
}

Label* LookAndFeelCustom::createSliderTextBox (Slider& slider)
{
    // The Label is returned as a raw pointer created with new; the Slider that asked for it takes
    // ownership.
    auto* label = new Label();
    label->setFont (getSemiBoldFont (16.0f * scale));
    label->setJustificationType (Justification::centred);

    // Only a horizontal LinearBar gets a transparent label background and a 70%-alpha editor
    // background, which lets the bar show through. LinearBarVertical uses the normal text box
    // colours.
    const bool bar = slider.getSliderStyle() == Slider::LinearBar;
    const auto textBoxBackground = slider.findColour (Slider::textBoxBackgroundColourId);

    label->setColour (Label::textColourId, slider.findColour (Label::textColourId));
    label->setColour (Label::textWhenEditingColourId, slider.findColour (Label::textColourId));
    label->setColour (Label::backgroundWhenEditingColourId, ProductPalette::nearBlack);
    label->setColour (Label::backgroundColourId, bar ? Colours::transparentBlack : textBoxBackground);
    label->setColour (Label::outlineColourId, slider.findColour (Slider::textBoxOutlineColourId));
    label->setColour (TextEditor::textColourId, ProductPalette::white);
    label->setColour (TextEditor::highlightedTextColourId, ProductPalette::white);
    label->setColour (TextEditor::backgroundColourId, textBoxBackground.withAlpha (bar ? 0.7f : 1.0f));
    label->setColour (TextEditor::outlineColourId, slider.findColour (Slider::textBoxOutlineColourId));

    // This is only an initial size; getSliderLayout supplies the bounds the slider actually uses.
    label->setSize (scaled (64), scaled (20));
    return label;
}

Slider::SliderLayout LookAndFeelCustom::getSliderLayout (Slider& slider)
{
    const int w = slider.getWidth();
    const int h = slider.getHeight();
    const auto position = slider.getTextBoxPosition();
    const auto style = slider.getSliderStyle();

    // Side boxes leave at least 30 pixels of width for the slider, and boxes above or below leave
    // at least 15 pixels of height. For example, with w 100 and a side box asking for 90, the box
    // gets at most 70, and never more than 64 scaled pixels.
    const bool sideBox = position == Slider::TextBoxLeft || position == Slider::TextBoxRight;
    const int minX = sideBox ? 30 : 0;
    const int minY = sideBox ? 0 : 15;

    const int tbw = std::min (scaled (64), std::max (0, std::min (slider.getTextBoxWidth(), w - minX)));
    const int tbh = std::max (0, std::min (slider.getTextBoxHeight(), h - minY));

    Slider::SliderLayout layout;

    if (position != Slider::NoTextBox)
    {
        if (isBarStyle (style))
        {
            layout.textBoxBounds = { 0, 0, w, h };
        }
        else
        {
            // The box is centred horizontally unless it sits on the left or right edge.
            int x = (w - tbw) / 2;
            if (position == Slider::TextBoxLeft)
                x = 0;
            else if (position == Slider::TextBoxRight)
                x = w - tbw;

            // Except for a box above, the box's top is 59% of the way down the free height. For
            // example, h 100 and tbh 20 give y 47.
            const int y = position == Slider::TextBoxAbove ? 0 : (int) ((float) (h - tbh) * 0.59f);
            layout.textBoxBounds = { x, y, tbw, tbh };
        }
    }

    // For bar styles the text box covers the whole slider, and the bar is inset by one pixel on
    // every side.
    if (isBarStyle (style))
    {
        layout.sliderBounds = { 1, 1, std::max (0, w - 2), std::max (0, h - 2) };
        return layout;
    }

    // Left, right and above boxes are removed from the slider area. A box below removes nothing,
    // so it overlaps the slider bounds.
    Rectangle<int> bounds (0, 0, w, h);
    if (position == Slider::TextBoxLeft)
        bounds.removeFromLeft (std::min (tbw, w));
    else if (position == Slider::TextBoxRight)
        bounds.setWidth (std::max (0, bounds.getWidth() - tbw));
    else if (position == Slider::TextBoxAbove)
        bounds.removeFromTop (std::min (tbh, h));

    const int t = getSliderThumbRadius (slider);
    // Linear tracks lose one thumb radius at each end. Rotary and other styles keep the full
    // remaining area.
    switch (style)
    {
        case Slider::LinearHorizontal:
        case Slider::TwoValueHorizontal:
        case Slider::ThreeValueHorizontal:
            bounds.setX (bounds.getX() + t);
            bounds.setWidth (std::max (0, bounds.getWidth() - 2 * t));
            break;
        case Slider::LinearVertical:
        case Slider::TwoValueVertical:
        case Slider::ThreeValueVertical:
            bounds.setY (bounds.getY() + t);
            bounds.setHeight (std::max (0, bounds.getHeight() - 2 * t));
            break;
        default:
            break;
    }

    layout.sliderBounds = bounds;
    return layout;
}

void LookAndFeelCustom::drawTabButtonText (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // length runs along the tab and depth across it. The swap for vertical bars lets one text
    // layout serve both orientations.
    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();

    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    Font font (0.6f * depth);
    font.setUnderline (button.hasKeyboardFocus (false));

    AffineTransform t;
    // Tabs on the left are rotated a quarter-turn anticlockwise and anchored at the bottom-left,
    // so they read from bottom to top. Tabs on the right are rotated clockwise from the top-right.
    switch (button.getTabbedButtonBar().getOrientation())
    {
        case TabbedButtonBar::TabsAtLeft:
            t = t.rotated (MathConstants<float>::pi * -0.5f).translated (area.getX(), area.getBottom());
            break;
        case TabbedButtonBar::TabsAtRight:
            t = t.rotated (MathConstants<float>::pi * 0.5f).translated (area.getRight(), area.getY());
            break;
        case TabbedButtonBar::TabsAtTop:
        case TabbedButtonBar::TabsAtBottom:
        default:
            t = t.translated (area.getX(), area.getY());
            break;
    }

    // The front-tab text colour wins when it is set on the button or on this look-and-feel, then
    // the general tab text colour. Failing both, a colour contrasting with the tab background is
    // used.
    Colour colour;
    if (button.isFrontTab() && (button.isColourSpecified (TabbedButtonBar::frontTextColourId)
                                || isColourSpecified (TabbedButtonBar::frontTextColourId)))
        colour = findColour (TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified (TabbedButtonBar::tabTextColourId)
             || isColourSpecified (TabbedButtonBar::tabTextColourId))
        colour = findColour (TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting();

    // Disabled tabs are drawn at 30% alpha, hovered or pressed tabs at full alpha, and idle tabs
    // at 80%.
    const float alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;

    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    // Adding the transform after choosing colour and font lets the text be drawn at 0,0 in the
    // tab's own axes. The number of lines is depth/12, at least 1; for example, a depth of 30
    // allows 2.
    g.addTransform (t);
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth,
                      Justification::centred, std::max (1, ((int) depth) / 12));
}

//==============================================================================
void LookAndFeelCustom::drawRotaryWithStyle (Graphics& g, int x, int y, int width, int height,
                                             float, float, float, Slider& slider, int style)
{
    // sliderPos and the rotary angles are ignored. The value is read from the slider and passed to
    // rotaryAngles, which maps 0..1 onto the travel and clamps the marker for values outside that
    // range.
    const auto s = scale;
    // A 4-scaled-pixel margin surrounds the knob; a degenerate knob draws nothing.
    const int m = scaled (4);
    const auto X = (float) (x + m);
    const auto Y = (float) (y + m);
    const auto W = (float) std::max (0, width - 2 * m);
    const auto H = (float) std::max (0, height - 2 * m);
    if (W <= 0.0f || H <= 0.0f)
        return;

    // Insets proportional to the knob and ring widths scaled by k keep the rims and the track
    // at about the same pixel width whatever the knob's size.
    const auto k = (100.0f / (float) width) * s;
    // For example, width 100 and scale 1 give k 1 and k64 0.64. With W 92, the face is then inset
    // 0.08 x 92 x 0.64, about 4.7 pixels.
    const auto k64 = 0.64f * k;
    const Rectangle<float> knob (X, Y, W, H);

    // The face gradient is strongest at the top and fades toward 65% of the height.
    g.setGradientFill (ColourGradient (Colour (0x1a80848au), X, Y + 0.65f * H, Colour (0x4c80848au), X, Y, false));
    g.fillEllipse (insetRect (X, Y, W, H, 0.08f * W * k64));

    // Two gloss rings sit just inside the face: one 3 pixels thick with a short gloss, and one 1
    // pixel thick with a longer gloss.
    drawGlossRing (g, insetRect (X, Y, W, H, 0.085f * W * k64), 3.0f, 0.65f);
    drawGlossRing (g, insetRect (X, Y, W, H, 0.11f * W * k64), 1.0f, 0.95f);

    // The track ring's inner proportion is 1 - 0.07k. With k 1 it is 0.93, which leaves a band of
    // 3.5% of W on each side.
    const auto p1 = 1.0f - 0.07f * k;
    const auto trackEnd = 140.0f * degToRad;
    g.setColour (slider.findColour (Slider::trackColourId));
    fillPie (g, knob, -trackEnd, trackEnd, p1);

    const auto angles = rotaryAngles (slider.getValue(), W, s, style);
    const auto a1 = angles.markerFrom;
    const auto a2 = angles.markerTo;
    const auto from = angles.arcFrom;
    const auto to = angles.arcTo;
    // The arc and its glow are drawn before the marker, so the marker stays on top where they
    // meet.
    const bool hasArc = angles.hasArc();

    const auto arcColour = slider.findColour (Slider::rotarySliderOutlineColourId);
    const auto markerColour = slider.findColour (Slider::rotarySliderFillColourId);

    if (hasArc)
    {
        g.setColour (arcColour);
        fillPie (g, knob, from, to, p1);
    }

    // The inner inset is truncated to whole pixels before the glow ring is placed inside the
    // track.
    const auto i2 = (float) (int) (k64 * 0.1f * W);
    const auto inner = insetRect (X, Y, W, H, i2);
    const auto p2 = 1.0f - 0.05f * k;

    if (hasArc)
    {
        g.setGradientFill (innerGlow (inner, arcColour, 0.545, 0.72f));
        fillPie (g, inner, from, to, p2);
    }

    g.setColour (markerColour);
    fillPie (g, knob, a1, a2, p1);

    // The marker glow stays clear to 53.8% of the distance to the corner, slightly less than the
    // arc glow's 54.5%. It is also stronger, at 0.9 against 0.72.
    g.setGradientFill (innerGlow (inner, markerColour, 0.538, 0.9f));
    fillPie (g, inner, a1, a2, p2);

    // A final thin gloss ring over the whole knob lies over the track, arc and marker.
    drawGlossRing (g, knob, 0.8f * s, 0.65f);

    const auto name = slider.getName();
    if (name.isNotEmpty())
    {
        // The name is drawn in the slider's thumb colour, centred on the knob and lifted by the
        // baseline offset. A name containing a line feed is lifted further.
        const int offset = rotaryNameBaselineOffset (s, name.containsChar ('\n'));
        g.setColour (slider.findColour (Slider::thumbColourId));
        g.setFont (getBoldFont (17.0f * s));
        g.drawSingleLineText (name, (int) (X + W / 2.0f), (int) (Y + H / 2.0f) + offset,
                              Justification::horizontallyCentred);
    }
}

// Differs from the base knob only in passing style 2, so its arc stops at the marker edge nearest
// 12 o'clock.
void LookAndFeelGRSlider::drawRotarySlider (Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    drawRotaryWithStyle (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider, 2);
}
