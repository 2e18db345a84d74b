/*
 * Draws the toolbar's controls: buttons, toggles, combo boxes, text editors, labels, popup menus
 * and tooltips, sized by the look-and-feel's scale. The constructor applies the palette table
 * below, and the drawing methods read their colours back through findColour. Buttons, toggles and
 * the combo box share one three-layer gradient body, built by bodyColours and painted by
 * paintToolbarButtonBody. Button and toggle text share drawEmbossedButtonText. Fonts come from
 * getRegularFont, and getTypefaceForFont hands out the cached regular typeface whenever the cache
 * has one. drawComboBox copies the box's menu colour onto this look-and-feel, so menus drawn
 * afterwards use it.
 */
#include "framework/lookandfeel/LookAndFeelToolbar.h"

#include "framework/core/TypefaceCache.h"

#include <algorithm>
#include <cmath>

using namespace juce;

// The toolbar palette, in the id order every table of these look-and-feels shares.
const ColourTableEntry toolbarColours[98] = {
    { 0x1000100, 0xff666666 }, // TextButton::buttonColourId
    { 0x1000101, 0xffffffff }, // TextButton::buttonOnColourId
    { 0x1000103, 0xffffffff }, // TextButton::textColourOnId
    { 0x1000102, 0xffffffff }, // TextButton::textColourOffId
    { 0x1006501, 0xffffffff }, // ToggleButton::textColourId
    { 0x1000200, 0xffffffff }, // TextEditor::backgroundColourId
    { 0x1000201, 0xff000000 }, // TextEditor::textColourId
    { 0x1000202, 0xff000000 }, // TextEditor::highlightColourId
    { 0x1000203, 0xffffffff }, // TextEditor::highlightedTextColourId
    { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
    { 0x1000206, 0xff666666 }, // TextEditor::focusedOutlineColourId
    { 0x1000207, 0x38000000 }, // TextEditor::shadowColourId
    { 0x1000204, 0xff000000 }, // CaretComponent::caretColourId
    { 0x1000280, 0x00000000 }, // Label::backgroundColourId
    { 0x1000281, 0xffffffff }, // Label::textColourId
    { 0x1000282, 0x00000000 }, // Label::outlineColourId
    { 0x1000300, 0x00000000 }, // ScrollBar::backgroundColourId
    { 0x1000400, 0xffffffff }, // ScrollBar::thumbColourId
    { 0x1000501, 0x4c000000 }, // TreeView::linesColourId
    { 0x1000500, 0x00000000 }, // TreeView::backgroundColourId
    { 0x1000502, 0x80ff0000 }, // TreeView::dragAndDropIndicatorColourId
    { 0x1000700, 0xff323232 }, // PopupMenu::backgroundColourId
    { 0x1000600, 0xffffffff }, // PopupMenu::textColourId
    { 0x1000601, 0x66ffffff }, // PopupMenu::headerTextColourId
    { 0x1000800, 0xffffffff }, // PopupMenu::highlightedTextColourId
    { 0x1000900, 0x99222222 }, // PopupMenu::highlightedBackgroundColourId
    { 0x1000d00, 0xffbbbbff }, // ComboBox::buttonColourId
    { 0x1000c00, 0x99808080 }, // ComboBox::outlineColourId
    { 0x1000a00, 0xffffffff }, // ComboBox::textColourId
    { 0x1000b00, 0xff000000 }, // ComboBox::backgroundColourId
    { 0x1000e00, 0x99000000 }, // ComboBox::arrowColourId
    { 0x100e401, 0xffffffff }, // TextPropertyComponent::backgroundColourId
    { 0x100e402, 0xff000000 }, // TextPropertyComponent::textColourId
    { 0x100e403, 0x99808080 }, // TextPropertyComponent::outlineColourId
    { 0x1002800, 0xffffffff }, // ListBox::backgroundColourId
    { 0x1002810, 0x99808080 }, // ListBox::outlineColourId
    { 0x1002820, 0xff000000 }, // ListBox::textColourId
    { 0x1001200, 0x00000000 }, // Slider::backgroundColourId
    { 0x1001300, 0xff666666 }, // Slider::thumbColourId
    { 0x1001310, 0x7fffffff }, // Slider::trackColourId
    { 0x1001311, 0x7f0000ff }, // Slider::rotarySliderFillColourId
    { 0x1001312, 0x66000000 }, // Slider::rotarySliderOutlineColourId
    { 0x1001400, 0xff000000 }, // Slider::textBoxTextColourId
    { 0x1001500, 0xffffffff }, // Slider::textBoxBackgroundColourId
    { 0x1001600, 0xff000000 }, // Slider::textBoxHighlightColourId
    { 0x1001700, 0x99808080 }, // Slider::textBoxOutlineColourId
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
    { 0x1003210, 0x20000000 }, // Toolbar::separatorColourId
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
    { 0x1000540, 0xff000000 }, // DirectoryContentsDisplayComponent::highlightColourId
    { 0x1000541, 0xff000000 }, // DirectoryContentsDisplayComponent::textColourId
    { 0x1000284, 0xff000000 }, // Label::textWhenEditingColourId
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
    { 0x1004502, 0xff000000 }, // CodeEditorComponent::highlightColourId
    { 0x1004503, 0xff000000 }, // CodeEditorComponent::defaultTextColourId
    { 0x1004504, 0x44999999 }, // CodeEditorComponent::lineNumberBackgroundId
    { 0x1004505, 0x44000000 }, // CodeEditorComponent::lineNumberTextId
    { 0x1007000, 0xffe5e5e5 }, // ColourSelector::backgroundColourId
    { 0x1007001, 0xffffffff }, // ColourSelector::labelTextColourId
    { 0x100ad00, 0x00000000 }, // KeyMappingEditorComponent::backgroundColourId
    { 0x100ad01, 0xff000000 }, // KeyMappingEditorComponent::textColourId
    { 0x1004100, 0xffffffff }, // FileSearchPathListComponent::backgroundColourId
    { 0x1000850, 0xff000000 }, // FileChooserDialogBox::titleTextColourId
};

namespace
{

// Fixed colours that bypass the palette: the shadow pass of button text, the popup menu's outline
// and lit edge, and the dark and light rows of a menu separator.
constexpr uint32 textShadowArgb = 0x55000000;
constexpr uint32 menuOutlineArgb = 0x33000000;
constexpr uint32 menuHighlightArgb = 0x33ffffff;
constexpr uint32 separatorDarkArgb = 0x33000000;
constexpr uint32 separatorLightArgb = 0x22ffffff;

// Returns null when no TypefaceCache instance exists, which sends getTypefaceForFont to its
// fallback.
Typeface::Ptr regularTypeface()
{
    if (auto* cache = TypefaceCache::getInstance())
        return cache->getRegularTypeface();
    return nullptr;
}

} // namespace

LookAndFeelToolbar::LookAndFeelToolbar()
{
    // Applies the toolbarColours palette, which the drawing methods below then read through
    // findColour.
    applyColourTable (toolbarColours);
}

//==============================================================================
Typeface::Ptr LookAndFeelToolbar::getTypefaceForFont (const Font& font)
{
    // Every font, whatever its name or style, gets the cached regular typeface when one is
    // available. V4's own lookup chooses only when the cache is absent or yields null.
    if (auto typeface = regularTypeface())
        return typeface;
    return LookAndFeel_V4::getTypefaceForFont (font);
}

Font LookAndFeelToolbar::getDefaultFont()
{
    // Fixed at 14 with no scale applied; drawButtonText resizes it with withHeight.
    return getRegularFont (14.0f);
}

//==============================================================================
LookAndFeelToolbar::BodyColours LookAndFeelToolbar::bodyColours (Colour base, bool pressed, bool enabled) noexcept
{
    // Six stops for the three body layers, each a fraction of the base brightness, top to bottom:
    // outer 0.52 to 0.34, middle 1.0 to 0.70, inner 0.64 to 0.36.
    BodyColours c { base.withMultipliedBrightness (0.52f), base.withMultipliedBrightness (0.34f),
                    base,                                  base.withMultipliedBrightness (0.70f),
                    base.withMultipliedBrightness (0.64f), base.withMultipliedBrightness (0.36f) };

    Colour* all[] = { &c.outerTop, &c.outerBottom, &c.middleTop, &c.middleBottom, &c.innerTop, &c.innerBottom };

    // Pressing darkens every stop by a further 0.7, so the middle top drops from 1.0 to 0.7 of the
    // base brightness and the outer bottom from 0.34 to about 0.24.
    if (pressed)
        for (auto* colour : all)
            *colour = colour->withMultipliedBrightness (0.7f);

    if (! enabled)
    {
        // The outer top fades instead of darkening, so a disabled body keeps a faint rim.
        c.outerTop = c.outerTop.withMultipliedAlpha (0.5f);
        // The other five stops halve in brightness on top of any pressed darkening; a pressed,
        // disabled inner top ends at 0.64 × 0.7 × 0.5, about 0.22 of the base.
        for (auto* colour : all)
            if (colour != &c.outerTop)
                *colour = colour->withMultipliedBrightness (0.5f);
    }
    return c;
}

void LookAndFeelToolbar::paintToolbarButtonBody (Graphics& g, bool pressed, bool enabled, Colour base,
                                                 float w, float h) const
{
    const auto c = bodyColours (base, pressed, enabled);
    // The corner radius grows with scale, but the layer offsets below stay in whole unscaled
    // pixels.
    const float corner = 3.0f * scale;

    // Offsets leave a 1-pixel band of the outer layer at the right and bottom, and of the
    // middle layer at the top and left.
    g.setGradientFill (ColourGradient (c.outerTop, 0.0f, 1.0f, c.outerBottom, 0.0f, h - 1.0f, false));
    // Outer layer, drawn first so the later layers cover all of it except the edge bands; for a 40
    // by 20 body it spans x 1 to 39 and y 1 to 20.
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 1.0f, corner);

    g.setGradientFill (ColourGradient (c.middleTop, 0.0f, 1.0f, c.middleBottom, 0.0f, h - 3.0f, false));
    // Middle layer, spanning x 1 to 37 and y 1 to 19 for the same body. It must come before the
    // inner layer, which covers all of it except its top and left band.
    g.fillRoundedRectangle (1.0f, 1.0f, w - 4.0f, h - 2.0f, corner);

    g.setGradientFill (ColourGradient (c.innerTop, 0.0f, 2.0f, c.innerBottom, 0.0f, h - 3.0f, false));
    // Inner layer, spanning x 2 to 38 and y 2 to 19, with a gradient that starts one pixel lower
    // than the other two.
    g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 3.0f, corner);
}

//==============================================================================
int LookAndFeelToolbar::textIndentFor (int height) noexcept
{
    // The vertical text inset is 30% of the height, capped at 4: a height of 10 gives 3, and a
    // height of 20 gives 6, capped to 4.
    return std::min (4, roundToInt ((float) height * 0.3f));
}

void LookAndFeelToolbar::drawEmbossedButtonText (Graphics& g, Button& button, Colour shadow)
{
    const int w = button.getWidth(), h = button.getHeight();
    const int yIndent = textIndentFor (h);
    const auto text = button.getButtonText();

    g.setColour (shadow);
    // The shadow pass sits one pixel right of and below the text drawn after it, and wraps to at
    // most two lines in a box h − 2 × indent tall, which is 12 for a 20-pixel button.
    g.drawFittedText (text, 2, yIndent + 1, w - 2, h - 2 * yIndent, Justification::centred, 2);

    // The on state picks textColourOnId and the off state textColourOffId. A disabled button
    // halves that colour's alpha, while the shadow keeps its full alpha.
    auto colour = button.findColour (button.getToggleState() ? TextButton::textColourOnId
                                                             : TextButton::textColourOffId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    g.setColour (colour);
    g.drawFittedText (text, 1, yIndent, w - 2, h - 2 * yIndent, Justification::centred, 2);
}

void LookAndFeelToolbar::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool isDown)
{
    // The highlight flag is ignored and only isDown darkens the body; the body colour comes from
    // the button, not from the colour passed in.
    paintToolbarButtonBody (g, isDown, button.isEnabled(), button.findColour (TextButton::buttonColourId),
                            (float) button.getWidth(), (float) button.getHeight());
}

void LookAndFeelToolbar::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // getDefaultFont is 14, so the height here is 14 × scale: 21 at scale 1.5. The shadow is the
    // fixed textShadowArgb, not a palette entry.
    g.setFont (getDefaultFont().withHeight (14.0f * scale));
    drawEmbossedButtonText (g, button, Colour (textShadowArgb));
}

void LookAndFeelToolbar::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool isDown)
{
    // The copy buttons show their on state as a held-down body.
    paintToolbarButtonBody (g, isDown || button.getToggleState(), button.isEnabled(),
                            button.findColour (TextButton::buttonColourId),
                            (float) button.getWidth(), (float) button.getHeight());

    // Sets the font by height alone, 14 × scale, then draws the same embossed text as text
    // buttons.
    g.setFont (14.0f * scale);
    drawEmbossedButtonText (g, button, Colour (textShadowArgb));
}

void LookAndFeelToolbar::changeToggleButtonWidthToFitText (ToggleButton& button)
{
    const int h = button.getHeight();
    // The font height is 0.6 of the button height, capped at 13: a 20-pixel button uses 12, and a
    // 30-pixel one uses 13.
    const Font font (std::min (13.0f, 0.6f * (float) h));
    const float textWidth = font.getStringWidthFloat (button.getButtonText());
    // The width is the rounded-up text width, plus the height capped at 24, plus 8. A 20-pixel
    // button gains 28 pixels beyond its text and a 30-pixel one 32; the height is unchanged.
    button.setSize ((int) std::ceil (textWidth) + std::min (24, h) + 8, h);
}

// Draws nothing, whatever the tick, enabled or mouse state.
void LookAndFeelToolbar::drawTickBox (Graphics&, Component&, float, float, float, float, bool, bool, bool, bool)
{
}

//==============================================================================
void LookAndFeelToolbar::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor& editor)
{
    g.setColour (editor.findColour (TextEditor::backgroundColourId));
    // Uses a 2-pixel corner radius that does not follow scale.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
}

void LookAndFeelToolbar::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    // The older outline with its bevel, not V4's flat one.
    LookAndFeel_V2::drawTextEditorOutline (g, width, height, editor);
}

//==============================================================================
void LookAndFeelToolbar::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    // Paints the background first, then a one-pixel outline on all four sides, then a lighter top
    // row and left column over that outline.
    g.fillAll (findColour (PopupMenu::backgroundColourId));

    g.setColour (Colour (menuOutlineArgb));
    g.drawRect (0, 0, width, height, 1);

    g.setColour (Colour (menuHighlightArgb));
    // The left column starts at row 1 and runs for height − 2 rows, so it begins under the top
    // highlight row and stops short of the bottom outline row; a 100-pixel menu gets rows 1 to 98.
    g.fillRect (0, 0, width, 1);
    g.fillRect (0, 1, 1, height - 2);
}

void LookAndFeelToolbar::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                            bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                            const Drawable* icon, const Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        // The line is inset 15 scaled units at each end, and its width is clamped at zero for
        // items narrower than both insets.
        const int indent = scaled (15);
        const int lineX = x + indent, lineW = std::max (0, w - 2 * indent);
        // The dark row sits just above the middle and the light row just below. A 10-pixel item
        // gets them at rows 4 and 5, a 1-pixel item gets only the light row at row 0, and a
        // 0-pixel item gets neither.
        const int darkRow = h / 2 - 1;

        // A row outside the item (a 1-pixel item has none above its middle) is left out,
        // since the clip would let it land on the neighbouring item.
        if (darkRow >= 0)
        {
            g.setColour (Colour (separatorDarkArgb));
            g.fillRect (lineX, y + darkRow, lineW, 1);
        }
        if (darkRow + 1 < h)
        {
            g.setColour (Colour (separatorLightArgb));
            g.fillRect (lineX, y + darkRow + 1, lineW, 1);
        }
        return;
    }

    // An explicit item colour wins over the palette, but a highlighted item replaces it with the
    // highlighted text colour below.
    Colour colour = textColour != nullptr ? *textColour : findColour (PopupMenu::textColourId);

    // The content area is inset one pixel on every side and clamped, so a tiny item gives an empty
    // box rather than a negative one.
    const int rx = x + 1, ry = y + 1, rw = std::max (0, w - 2), rh = std::max (0, h - 2);

    if (isHighlighted)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        // The highlight is filled before the state is saved and the opacity set, so an inactive
        // highlighted item keeps a full-strength background while its content is dimmed.
        g.fillRect (rx, ry, rw, rh);
        colour = findColour (PopupMenu::highlightedTextColourId);
    }

    // Restores the opacity and font once the item is done, so the 0.3 opacity of inactive items
    // does not carry into later drawing.
    Graphics::ScopedSaveState state (g);

    g.setColour (colour);
    if (! isActive)
        g.setOpacity (0.3f);

    const auto font = getRegularFont (14.0f * scale);
    g.setFont (font);

    // The icon column is kept for every item so texts line up with or without a tick.
    const int iconW = std::min (rw, (5 * rh) / 4);
    // The column is 5/4 of the content height, capped at the width: a 19-pixel row gives 95 / 4 =
    // 23 by integer division. The icon or tick sits inside it, 4 scaled units from each edge.
    const int inset = scaled (4);
    const Rectangle<int> iconBox (rx + inset, ry + inset, std::max (0, iconW - 2 * inset), std::max (0, rh - 2 * inset));

    if (icon != nullptr)
    {
        // An icon takes precedence over a tick; it is centred and may only shrink, never grow.
        icon->drawWithin (g, iconBox.toFloat(), RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked && ! iconBox.isEmpty())
    {
        auto tick = getTickShape (1.0f);
        // The tick path is scaled to fit the icon box while keeping its proportions, and an empty
        // box skips it.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconBox.toFloat(), true));
    }

    int textW = rw - iconW;

    if (hasSubMenu)
    {
        // The arrow size follows the popup menu font's ascent, not the item's font: a is 0.6 of
        // that ascent, and the triangle is a tall and 0.6 × a wide, pointing right from the
        // reserved strip.
        const float a = 0.6f * getPopupMenuFont().getAscent();
        // The reserved strip is the truncated arrow size capped at the remaining text width, and
        // that much is taken from the text box.
        const int aw = std::min ((int) a, textW);
        const float ax = (float) (rx + rw - aw);
        const float cy = (float) (ry + rh / 2);

        Path arrow;
        arrow.addTriangle (ax, cy - a / 2.0f, ax, cy + a / 2.0f, ax + 0.6f * a, cy);
        g.fillPath (arrow);

        textW -= aw;
    }

    // Leaves a further gap of 3 scaled units before the right edge, clamped at zero.
    textW = std::max (0, textW - scaled (3));

    g.setFont (font);
    g.drawFittedText (text, rx + iconW, ry, textW, rh, Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (getRegularFont (11.0f * scale));
        // The shortcut uses the same box as the item text, right-justified in an 11 × scale font.
        g.drawText (shortcutKeyText, Rectangle<int> (rx + iconW, ry, textW, rh).toFloat(),
                    Justification::centredRight, true);
    }
}

Font LookAndFeelToolbar::getPopupMenuFont()
{
    // This font also sets the submenu arrow size in drawPopupMenuItem.
    return getRegularFont (14.0f * scale);
}

void LookAndFeelToolbar::drawPopupMenuUpDownArrow (Graphics& g, int width, int height, bool isScrollUpArrow)
{
    // The classic scroll arrow: the background fading towards the edge, a half-alpha triangle.
    const auto background = findColour (PopupMenu::backgroundColourId);
    const auto h = (float) height;
    // The background is opaque at mid-height and fades to transparent at the bottom for the up
    // arrow and at the top for the down arrow.
    g.setGradientFill (ColourGradient (background, 0.0f, 0.5f * h,
                                       background.withAlpha ((uint8) 0), 0.0f, isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    const float hw = 0.5f * (float) width, aw = 0.3f * h;
    // The up arrow's base is at 0.6 of the height and its tip at 0.3, so it points up; the down
    // arrow swaps them. A 20-pixel strip gives a base at 12 that is 12 wide, with the tip at 6.
    const float y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const float y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);

    Path arrow;
    arrow.addTriangle (hw - aw, y1, hw + aw, y1, hw, y2);
    g.setColour (findColour (PopupMenu::textColourId).withAlpha ((uint8) 0x7f));
    g.fillPath (arrow);
}

void LookAndFeelToolbar::getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators are 50 wide and half the standard height, or 10 when no positive standard
        // height is given.
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    const float fontHeight = 14.0f * scale;
    // Ordinary items ignore the standard height. The height is 1.5 × the scaled font height, and
    // the width is the text plus one item height on each side: at scale 1 the height is 21, and 60
    // pixels of text give a width of 102.
    idealHeight = roundToInt (1.5f * fontHeight);
    idealWidth = (int) std::ceil (getRegularFont (fontHeight).getStringWidthFloat (text)) + 2 * idealHeight;
}

//==============================================================================
void LookAndFeelToolbar::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, ComboBox& box)
{
    // Never drawn pressed, and no arrow: the preset box is a flat toolbar field.
    paintToolbarButtonBody (g, false, box.isEnabled(), box.findColour (TextButton::buttonColourId),
                            (float) width, (float) height);

    // A box that carries its own menu colour hands it to the menus this look-and-feel draws.
    setColour (PopupMenu::backgroundColourId, box.findColour (PopupMenu::backgroundColourId));
}

Font LookAndFeelToolbar::getComboBoxFont (ComboBox&)
{
    // The same 14 × scale font used for menus and labels.
    return getRegularFont (14.0f * scale);
}

Label* LookAndFeelToolbar::createComboBoxTextBox (ComboBox&)
{
    // A blank label with no name or text; the ComboBox takes ownership of it and fills in the
    // text.
    return new Label (String(), String());
}

void LookAndFeelToolbar::positionComboBoxText (ComboBox& box, Label& label)
{
    // Insets the label 8 scaled units from each side and one pixel from the top and bottom, and
    // reapplies the combo box font whenever the box positions its text.
    label.setBounds (scaled (8), 1, box.getWidth() - scaled (16), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void LookAndFeelToolbar::drawLabel (Graphics& g, Label& label)
{
    // The background is filled even while editing, so the editor draws over this label's own
    // background.
    g.fillAll (label.findColour (Label::backgroundColourId));

    if (label.isBeingEdited())
        return;

    // Disabled labels draw at half alpha, since k scales both passes.
    const float k = label.isEnabled() ? 1.0f : 0.5f;
    const auto font = getLabelFont (label);
    g.setFont (font);

    // The number of lines allowed is the label height divided by the font height, truncated and at
    // least 1: 40 divided by 14 gives 2.
    const int lines = std::max (1, (int) ((float) label.getHeight() / font.getHeight()));
    const auto bounds = label.getLocalBounds();
    const auto text = label.getText();

    // A black pass at alpha 85, about half that when disabled, is drawn first, then the label
    // colour with the same bounds, justification and fitting, so both passes wrap alike.
    g.setColour (Colours::black.withAlpha ((uint8) roundToInt (85.0f * k)));
    g.drawFittedText (text, bounds, label.getJustificationType(), lines, label.getMinimumHorizontalScale());

    g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (k));
    g.drawFittedText (text, bounds, label.getJustificationType(), lines, label.getMinimumHorizontalScale());
}

Font LookAndFeelToolbar::getLabelFont (Label&)
{
    // The same for every label; the label's own font is not used.
    return getRegularFont (14.0f * scale);
}

//==============================================================================
TextLayout LookAndFeelToolbar::layoutScaledTooltip (const String& text, Colour colour) const
{
    // Measuring and drawing share this layout, so the window size from getTooltipBounds matches
    // what drawTooltip draws.
    AttributedString s;
    s.setJustification (Justification::centred);
    s.append (text, getRegularFont (13.0f * scale), colour);

    TextLayout layout;
    // Lines are balanced in length up to a width of 360 scaled units.
    layout.createLayoutWithBalancedLineLengths (s, (float) scaled (360));
    return layout;
}

Rectangle<int> LookAndFeelToolbar::getTooltipBounds (const String& tipText, Point<int> screenPos, Rectangle<int>)
{
    // Always below and right of the mouse; the tip is not kept inside the parent area.
    const auto layout = layoutScaledTooltip (tipText, Colours::black);
    // The colour does not affect the size, so the tip is measured in black. The window is offset
    // 10 scaled units right of and below the mouse, and padded by 16 scaled units across and 8
    // down.
    const int offset = scaled (10);
    return { screenPos.x + offset, screenPos.y + offset,
             (int) layout.getWidth() + scaled (16), (int) layout.getHeight() + scaled (8) };
}

void LookAndFeelToolbar::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    g.fillAll (findColour (TooltipWindow::backgroundColourId));
    // Lays the text out again in the tooltip text colour and draws it over the whole window.
    layoutScaledTooltip (text, findColour (TooltipWindow::textColourId))
        .draw (g, Rectangle<int> (0, 0, width, height).toFloat());
}
