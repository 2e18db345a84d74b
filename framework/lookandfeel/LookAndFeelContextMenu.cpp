/*
 * A context-menu look-and-feel built on LookAndFeel_V4. The constructor loads a fixed colour
 * table, and the drawing overrides read their colours back through findColour. Button, toggle and
 * popup-menu text is drawn with the regular or bold typeface from the typeface cache. Popup-menu
 * text, header fonts and margins follow the look-and-feel's scale through getPopupMenuFont and
 * scaled(). Button and toggle text is drawn twice, first as a dark shadow one pixel right and
 * down, then in its own colour. Tooltips are laid out by one helper, so the bounds it reports
 * match what is later painted.
 */
#include "framework/lookandfeel/LookAndFeelContextMenu.h"

#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/PopupMenuDrawing.h"

#include <cmath>

using namespace juce;

// Rows follow ColourIds::commonOrder as a full 98-row table, so it can be compared row by row with
// the other look-and-feels' tables.
const ColourTableEntry contextMenuColours[98] = {
    { 0x1000100, 0xffffffff }, // TextButton::buttonColourId
    { 0x1000101, 0xffffffff }, // TextButton::buttonOnColourId
    { 0x1000103, 0xffffffff }, // TextButton::textColourOnId
    { 0x1000102, 0xffffffff }, // TextButton::textColourOffId
    { 0x1006501, 0xffffffff }, // ToggleButton::textColourId
    { 0x1000200, 0xffe0e0e0 }, // TextEditor::backgroundColourId
    { 0x1000201, 0xff000000 }, // TextEditor::textColourId
    { 0x1000202, 0xffaaaaaa }, // TextEditor::highlightColourId
    { 0x1000203, 0xff000000 }, // TextEditor::highlightedTextColourId
    { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
    { 0x1000206, 0x00000000 }, // TextEditor::focusedOutlineColourId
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
    { 0x1000700, 0xffffffff }, // PopupMenu::backgroundColourId
    { 0x1000600, 0xff000000 }, // PopupMenu::textColourId
    { 0x1000601, 0xff000000 }, // PopupMenu::headerTextColourId
    { 0x1000800, 0xff000000 }, // PopupMenu::highlightedTextColourId
    { 0x1000900, 0xffe0e0e0 }, // PopupMenu::highlightedBackgroundColourId
    { 0x1000d00, 0xffbbbbff }, // ComboBox::buttonColourId
    { 0x1000c00, 0xb2808080 }, // ComboBox::outlineColourId
    { 0x1000a00, 0xffffffff }, // ComboBox::textColourId
    { 0x1000b00, 0xff000000 }, // ComboBox::backgroundColourId
    { 0x1000e00, 0x99000000 }, // ComboBox::arrowColourId
    { 0x100e401, 0xffffffff }, // TextPropertyComponent::backgroundColourId
    { 0x100e402, 0xff000000 }, // TextPropertyComponent::textColourId
    { 0x100e403, 0xb2808080 }, // TextPropertyComponent::outlineColourId
    { 0x1002800, 0xffffffff }, // ListBox::backgroundColourId
    { 0x1002810, 0xb2808080 }, // ListBox::outlineColourId
    { 0x1002820, 0xff000000 }, // ListBox::textColourId
    { 0x1001200, 0x00000000 }, // Slider::backgroundColourId
    { 0x1001300, 0xffffffff }, // Slider::thumbColourId
    { 0x1001310, 0x7fffffff }, // Slider::trackColourId
    { 0x1001311, 0x7f0000ff }, // Slider::rotarySliderFillColourId
    { 0x1001312, 0x66000000 }, // Slider::rotarySliderOutlineColourId
    { 0x1001400, 0xff000000 }, // Slider::textBoxTextColourId
    { 0x1001500, 0xffffffff }, // Slider::textBoxBackgroundColourId
    { 0x1001600, 0xffaaaaaa }, // Slider::textBoxHighlightColourId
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
    { 0x1000540, 0xffaaaaaa }, // DirectoryContentsDisplayComponent::highlightColourId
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
    { 0x1005006, 0xffd3d3d3 }, // MidiKeyboardComponent::upDownButtonBackgroundColourId
    { 0x1005007, 0xff000000 }, // MidiKeyboardComponent::upDownButtonArrowColourId
    { 0x1004500, 0xffffffff }, // CodeEditorComponent::backgroundColourId
    { 0x1004502, 0xffaaaaaa }, // CodeEditorComponent::highlightColourId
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
// The separator is two one-pixel lines: this darker one, with the lighter one directly beneath it.
const Colour separatorDark (0x20000000);
const Colour separatorLight (0x10ffffff);
// Translucent black, painted one pixel right and down before button and toggle text.
const Colour textShadow (0x55000000);
} // namespace

LookAndFeelContextMenu::LookAndFeelContextMenu()
{
    // The whole table goes in at construction, so every findColour below sees these values unless
    // a caller overrides them later.
    applyColourTable (contextMenuColours);
}

Font LookAndFeelContextMenu::getDefaultFont()
{
    // A fixed 14-point size that ignores scale, unlike getPopupMenuFont.
    return getRegularFont (14.0f);
}

// When the cache exists, every requested font gets its regular typeface regardless of the
// requested style. The LookAndFeel_V4 lookup is used only when getInstance returns null.
Typeface::Ptr LookAndFeelContextMenu::getTypefaceForFont (const Font& font)
{
    if (auto* cache = TypefaceCache::getInstance())
        return cache->getRegularTypeface();

    return LookAndFeel_V4::getTypefaceForFont (font);
}

// The highlight and down flags are ignored, so the text looks the same in every mouse state.
void LookAndFeelContextMenu::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    g.setFont (getDefaultFont());

    const int w = button.getWidth(), h = button.getHeight();
    // Worked example for a 100x30 button with the 14-point default font: yIndent = min(4, 9) = 4,
    // corner = 15, fontHeight = round(8.4) = 8, left = right = min(8, 2 + 15/2) = 8, so the text
    // gets 84 pixels. A side connected to a neighbour uses corner/4 instead, giving min(8, 5) = 5.
    const int yIndent = jmin (4, roundToInt (0.3f * (float) h));
    const int corner = jmin (w, h) / 2;
    const int fontHeight = roundToInt (0.6f * g.getCurrentFont().getHeight());
    const int left = jmin (fontHeight, 2 + corner / (button.isConnectedOnLeft() ? 4 : 2));
    const int right = jmin (fontHeight, 2 + corner / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = w - left - right;

    g.setColour (textShadow);
    // The shadow pass uses the same box moved by (1, 1). At most two lines, so longer text is
    // squeezed or cut by drawFittedText.
    g.drawFittedText (button.getButtonText(), left + 1, yIndent + 1, textWidth, h - 2 * yIndent, Justification::centred, 2);

    auto colour = button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId);
    // Disabled buttons keep their on/off colour at half its alpha, not a separate disabled colour.
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), left, yIndent, textWidth, h - 2 * yIndent, Justification::centred, 2);
}

void LookAndFeelContextMenu::drawToggleButton (Graphics& g, ToggleButton& button, bool isHighlighted, bool isDown)
{
    // The tick box is always 20x20 at (4, 4), whatever the button's height; the text starting at x
    // = 26 assumes this.
    drawTickBox (g, button, 4.0f, 4.0f, 20.0f, 20.0f, button.getToggleState(), button.isEnabled(), isHighlighted, isDown);

    const int w = button.getWidth(), h = button.getHeight();
    // The font is a fixed 13 points here, while changeToggleButtonWidthToFitText uses the smaller
    // of 13 and 0.6 times the height.
    g.setFont (13.0f);

    g.setColour (textShadow);
    // Shadow at (27, 1), text at (26, 0), both 28 pixels narrower than the button and allowed up
    // to 10 lines.
    g.drawFittedText (button.getButtonText(), 27, 1, w - 28, h, Justification::centredLeft, 10);

    g.setColour (button.findColour (ToggleButton::textColourId));
    g.drawFittedText (button.getButtonText(), 26, 0, w - 28, h, Justification::centredLeft, 10);
}

void LookAndFeelContextMenu::changeToggleButtonWidthToFitText (ToggleButton& button)
{
    const int h = button.getHeight();
    const Font font (jmin (0.6f * (float) h, 13.0f));
    // The width is the text width plus min(h, 24) for the tick area plus 8 pixels of margin. For
    // example, h = 30 gives text + 32. Position and height stay unchanged.
    const int width = (int) std::ceil (font.getStringWidthFloat (button.getButtonText())) + jmin (h, 24) + 8;
    button.setBounds (button.getX(), button.getY(), width, h);
}

void LookAndFeelContextMenu::drawPopupMenuBackground (Graphics& g, int, int)
{
    // The width and height arguments are unused; the whole graphics context is filled.
    g.fillAll (findColour (PopupMenu::backgroundColourId));
}

void LookAndFeelContextMenu::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area,
                                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                                const Drawable* icon, const Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        // For h = 10 the lines land at y + 4 and y + 5. Both are inset 4 pixels on each side, and
        // the width is clamped at zero for very narrow menus.
        const int t = h / 2 - 1;
        g.setColour (separatorDark);
        g.fillRect (x + 4, y + t, jmax (w - 8, 0), 1);
        g.setColour (separatorLight);
        g.fillRect (x + 4, y + t + 1, jmax (w - 8, 0), 1);
        return;
    }

    auto colour = textColour != nullptr ? *textColour : findColour (PopupMenu::textColourId);
    // Content is inset one pixel on every side. Both sizes are clamped at zero so tiny items
    // produce empty rectangles rather than negative ones.
    const Rectangle<int> r (x + 1, y + 1, jmax (w - 2, 0), jmax (h - 2, 0));

    if (isHighlighted)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        // Highlighting overrides any textColour the item carries.
        colour = findColour (PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // The font is capped so that 1.3 times its height fits the item. For example, h = 26 allows at
    // most 20.
    const auto maxHeight = (float) h / 1.3f;
    if (font.getHeight() > maxHeight)
        font.setHeight (maxHeight);
    g.setFont (font);

    // The icon column is 1.25 times the inner height but never wider than the item. For example,
    // an inner height of 24 gives 30. The glyph box is that column inset by scaled(5) on each
    // side.
    const int iconWidth = jmin (5 * r.getHeight() / 4, r.getWidth());
    const int d = scaled (5);
    const Rectangle<float> glyphBox ((float) (r.getX() + d), (float) (r.getY() + d),
                                     (float) jmax (iconWidth - 2 * d, 0), (float) jmax (r.getHeight() - 2 * d, 0));

    // A custom icon takes precedence over the tick, so a ticked item with an icon shows no tick.
    if (icon != nullptr)
    {
        icon->drawWithin (g, glyphBox, RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (glyphBox, true, Justification::centred));
    }

    int remaining = r.getWidth() - iconWidth;

    if (hasSubMenu)
    {
        // getPopupMenuFont is fetched again here, so the arrow's size ignores the height cap
        // above. The triangle points right, is a tall and 0.6a wide, is centred vertically, and
        // starts arrowWidth from the right edge.
        const auto a = 0.6f * getPopupMenuFont().getAscent();
        const int arrowWidth = jmin ((int) a, remaining);
        const auto ax = (float) (r.getRight() - arrowWidth);
        const auto cy = (float) (r.getY() + r.getHeight() / 2);

        Path arrow;
        arrow.addTriangle (ax, cy - a / 2.0f, ax, cy + a / 2.0f, ax + 0.6f * a, cy);
        g.fillPath (arrow);
        // The arrow's width comes out of the text's space only when a submenu is present.
        remaining -= arrowWidth;
    }

    // Three more pixels are kept free on the right, again clamped at zero.
    const Rectangle<int> textBox (r.getX() + iconWidth, r.getY(), jmax (remaining - 3, 0), r.getHeight());
    g.drawFittedText (text, textBox, Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut is drawn right-aligned inside the same box as the item text, at 75% height
        // and 95% width, with ellipses when it does not fit.
        auto small = font.withHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, textBox.toFloat(), Justification::centredRight, true);
    }
}

void LookAndFeelContextMenu::drawPopupMenuSectionHeader (Graphics& g, const Rectangle<int>& area, const String& sectionName)
{
    // Bold and scaled, unlike the regular item font. The header uses the top 80% of the area,
    // aligned to its bottom-left and inset scaled(4) on each side.
    g.setFont (getBoldFont (14.0f * scale));
    g.setColour (findColour (PopupMenu::headerTextColourId));
    g.drawFittedText (sectionName, area.getX() + scaled (4), area.getY(), area.getWidth() - scaled (8),
                      (int) (0.8f * (float) area.getHeight()), Justification::bottomLeft, 1);
}

Font LookAndFeelContextMenu::getPopupMenuFont()
{
    // All item sizing and drawing go through this, so changing scale resizes menus consistently.
    return getRegularFont (14.0f * scale);
}

void LookAndFeelContextMenu::drawPopupMenuUpDownArrow (Graphics& g, int width, int height, bool isScrollUpArrow)
{
    // Delegates to the shared helper, passing the menu's own background and text colours so the
    // arrows blend with the menu.
    PopupMenuDrawing::drawUpDownArrow (g, width, height, isScrollUpArrow,
                                       findColour (PopupMenu::backgroundColourId), findColour (PopupMenu::textColourId));
}

void LookAndFeelContextMenu::getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                                        int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator is 50 wide and half the standard height, or 10 high when no standard height
        // is given (zero or less).
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();
    // This is the same cap drawPopupMenuItem applies, applied only when a standard height is set,
    // so measured and drawn text agree.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    idealHeight = roundToInt (1.5f * font.getHeight());
    // Height is 1.5 times the font height; width is the text plus twice that height, leaving room
    // for the icon column and any submenu arrow. For example, a 14-point font gives height 21 and
    // width text + 42.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

Font LookAndFeelContextMenu::getComboBoxFont (ComboBox& box)
{
    // The font is 0.85 of the box height, capped at 15. For example, a 16-high box gets 13.6 and a
    // 20-high box gets 15.
    return getRegularFont (jmin (0.85f * (float) box.getHeight(), 15.0f));
}

Label* LookAndFeelContextMenu::createComboBoxTextBox (ComboBox&)
{
    // A plain label with empty name and text; its font and bounds come from positionComboBoxText.
    return new Label (String(), String());
}

void LookAndFeelContextMenu::positionComboBoxText (ComboBox& box, Label& label)
{
    // The label fills the box inset by one pixel all round.
    label.setBounds (1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

Font LookAndFeelContextMenu::getLabelFont (Label&)
{
    return getRegularFont (14.0f);
}

TextLayout LookAndFeelContextMenu::layoutTooltip (const String& text, Colour colour)
{
    AttributedString s;
    s.setJustification (Justification::centred);
    // One centred run in the fixed 14-point regular font, wrapped with balanced line lengths at no
    // more than 200 pixels.
    s.append (text, getRegularFont (14.0f), colour);

    TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 200.0f);
    return layout;
}

Rectangle<int> LookAndFeelContextMenu::getTooltipBounds (const String& tipText, Point<int> screenPos, Rectangle<int>)
{
    // Placed beside the pointer like the toolbar's tips, not at the parent's origin.
    const auto layout = layoutTooltip (tipText, Colours::black);
    // The tip sits scaled(10) right of and below the pointer, sized to the layout plus 6 pixels.
    // The parent area argument is unused, so the result is not kept inside it.
    return { screenPos.x + scaled (10), screenPos.y + scaled (10),
             (int) (layout.getWidth() + 6.0f), (int) (layout.getHeight() + 6.0f) };
}

void LookAndFeelContextMenu::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    g.fillAll (findColour (TooltipWindow::backgroundColourId));
    // The layout is rebuilt with the real text colour and the same width limit, then drawn centred
    // over the whole window; this keeps the text matching the size getTooltipBounds reported.
    layoutTooltip (text, findColour (TooltipWindow::textColourId))
        .draw (g, Rectangle<int> (0, 0, width, height).toFloat());
}
