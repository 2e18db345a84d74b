/*
 * Draws buttons, labels, slider text boxes and combo boxes in two styles. One style draws no plate
 * at all; the other draws a text button as a closed combo box. The combo-style drawing fills the
 * field and then the arrow, and lays out the text through layoutTailKeepingText. That helper
 * measures the text once and decides between a plain left-aligned line and a split line that pins
 * the last six characters at the right. The free functions take plain geometry, so other
 * look-and-feels can reuse the same layout.
 */
#include "product/lookandfeel/LookAndFeelComboButton.h"

#include "framework/core/TypefaceCache.h"

#include <algorithm>

using namespace juce;

// Passed whole to applyColourTable by the LookAndFeelNakedButton constructor. The trailing
// comments name the colour id that each first value stands for.
const ColourTableEntry nakedButtonColours[97] = {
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
    { 0x1000700, 0xff151515 }, // PopupMenu::backgroundColourId
    { 0x1000600, 0xffffffff }, // PopupMenu::textColourId
    { 0x1000601, 0x66ffffff }, // PopupMenu::headerTextColourId
    { 0x1000800, 0xffffffff }, // PopupMenu::highlightedTextColourId
    { 0x1000900, 0xff323232 }, // PopupMenu::highlightedBackgroundColourId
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

// Measures the full extent of every glyph, trailing spaces included. An empty arrangement returns
// 0 rather than asking for the bounds of nothing.
float glyphWidth (const GlyphArrangement& glyphs)
{
    return glyphs.getNumGlyphs() > 0 ? glyphs.getBoundingBox (0, -1, true).getWidth() : 0.0f;
}

// Lays text on exactly one line with a horizontal scale of 1.0, so text that does not fit is cut
// and ends in an ellipsis instead of being squeezed. A zero or negative width or height gives an
// empty arrangement.
GlyphArrangement fitOneLine (const String& text, const Font& font,
                             float x, float y, float w, float h, Justification justification)
{
    GlyphArrangement glyphs;
    // JUCE would still place an ellipsis in an area with no width.
    if (w > 0.0f && h > 0.0f)
        glyphs.addFittedText (font, text, x, y, w, h, justification, 1, 1.0f);
    return glyphs;
}

} // namespace

// Callers pass scaled (1000) as measureWidth, a box wide enough that the first layout shows the
// text's untruncated width. At scale 1, on a 120-pixel button with availableWidth 97, a 110-pixel
// text still counts as fitting and goes through the plain branch, where addFittedText may end it
// in an ellipsis. A 130-pixel text takes the split branch.
GlyphArrangement layoutTailKeepingText (const String& text, const Font& font,
                                        float x, float y, float availableWidth, float height,
                                        float measureWidth, float fullWidth)
{
    const auto natural = fitOneLine (text, font, x, y, measureWidth, height, Justification::centredLeft);
    // The natural width is compared with fullWidth, the whole button, and not with availableWidth.
    // Texts that nearly fit therefore keep their start and lose their end.
    if (glyphWidth (natural) <= fullWidth)
        return fitOneLine (text, font, x, y, availableWidth, height, Justification::centredLeft);

    // Names that differ only at their end (numbered instances, file names) stay distinguishable.
    auto glyphs = fitOneLine (text.substring (text.length() - 6).trim(), font, x, y, availableWidth, height,
                              Justification::centredRight);
    // The tail width is rounded down to whole pixels before the head's box is reduced by it. If
    // the tail fills availableWidth, the head's width is zero or less, fitOneLine returns nothing,
    // and only the tail is drawn.
    const auto tailWidth = (float) (int) glyphWidth (glyphs);
    // Example: "Reverb Instance 12" has 18 characters. The tail is substring (12), "nce 12", drawn
    // right-aligned. The head is "Reverb Insta", fitted from x into the space left over. With
    // fewer than six characters, substring clamps to the whole text and the head is empty.
    // Trimming the tail can drop a leading space that is then never drawn.
    glyphs.addGlyphArrangement (fitOneLine (text.dropLastCharacters (6), font, x, y, availableWidth - tailWidth,
                                            height, Justification::centredLeft));
    return glyphs;
}

void drawTailKeepingText (Graphics& g, const String& text, const Font& font,
                          float x, float y, float availableWidth, float height,
                          float measureWidth, float fullWidth)
{
    // Builds the layout on every paint, so nothing is cached between repaints.
    layoutTailKeepingText (text, font, x, y, availableWidth, height, measureWidth, fullWidth).draw (g);
}

//==============================================================================
LookAndFeelNakedButton::LookAndFeelNakedButton()
{
    // Lays the naked palette over the colours already set by LookAndFeelCustom, so ids missing
    // from the table keep their inherited value.
    applyColourTable (nakedButtonColours);
}

// Left empty on purpose: naked buttons have no plate, only text.
void LookAndFeelNakedButton::drawButtonBackground (Graphics&, Button&, const Colour&, bool, bool)
{
}

// Uses textColourOnId whatever the toggle state, so on and off buttons look alike. The vertical
// inset is 30% of the height, capped at 4: h = 10 gives 3, and h = 30 gives 4. The text is
// right-aligned within 1 pixel of each side and may wrap to two lines.
void LookAndFeelNakedButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    g.setFont (getRegularFont (14.0f));
    g.setColour (button.findColour (TextButton::textColourOnId));

    const int w = button.getWidth();
    const int h = button.getHeight();
    const int yIndent = std::min (4, roundToInt ((float) h * 0.3f));
    g.drawFittedText (button.getButtonText(), 1, yIndent, w - 2, h - 2 * yIndent, Justification::right, 2, 0.0f);
}

// Draws only the arrow, ignoring the button geometry and pressed state, so a naked combo box has
// no field behind its text.
void LookAndFeelNakedButton::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, ComboBox& box)
{
    fillComboArrow (g, box, (float) width, (float) height);
}

// Disabled labels are dimmed to 30% alpha. The shadow offset is truncated: scale 1 gives 1, scale
// 2 gives 3, and scale 0.5 gives 0, which puts the shadow directly under the text. The bold font
// replaces the label's own font. The label's background and outline colours are not drawn.
void LookAndFeelNakedButton::drawLabel (Graphics& g, Label& label)
{
    const float a = label.isEnabled() ? 1.0f : 0.3f;
    const int w = label.getWidth();
    const int h = label.getHeight();
    const auto text = label.getText();
    const auto justification = label.getJustificationType();
    const int shadowOffset = (int) (1.5f * scale);

    // The shadow is drawn first so the text covers it. Its alpha is half of a, so a disabled label
    // also gets a fainter shadow.
    g.setFont (getBoldFont (15.5f * scale));
    g.setColour (Colours::black.withMultipliedAlpha (0.5f * a));
    g.drawFittedText (text, shadowOffset, shadowOffset, w, h, justification, 1, 1.0f);

    g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (a));
    g.drawFittedText (text, 0, 0, w, h, justification, 1, 1.0f);
}

// Returns a new Label that the caller owns.
Label* LookAndFeelNakedButton::createSliderTextBox (Slider& slider)
{
    auto* label = new Label();
    label->setFont (getRegularFont (14.0f * scale));
    label->setJustificationType (Justification::left);

    // A LinearBar slider shows its text over the bar, so the label gets a transparent background
    // there. The editor gets a 70% alpha background so the bar shows through while typing.
    const bool bar = slider.getSliderStyle() == Slider::LinearBar;
    const auto textBoxBackground = slider.findColour (Slider::textBoxBackgroundColourId);
    const auto textBoxOutline = slider.findColour (Slider::textBoxOutlineColourId);

    // The TextEditor colours set on the label reach the editor JUCE creates when the value is
    // typed in. The label's text colour is looked up on the slider, so a per-slider override
    // applies.
    label->setColour (Label::textColourId, slider.findColour (Label::textColourId));
    label->setColour (Label::backgroundColourId, bar ? Colours::transparentBlack : textBoxBackground);
    label->setColour (Label::outlineColourId, textBoxOutline);
    label->setColour (TextEditor::textColourId, slider.findColour (Slider::textBoxTextColourId));
    label->setColour (TextEditor::backgroundColourId, textBoxBackground.withAlpha (bar ? 0.7f : 1.0f));
    label->setColour (TextEditor::outlineColourId, textBoxOutline);

    label->setSize (scaled (50), scaled (20));
    return label;
}

//==============================================================================
void LookAndFeelComboButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    // Field first, then arrow, so the arrow stays on top.
    fillComboField (g, button, (float) button.getWidth(), (float) button.getHeight());
    fillComboArrow (g, button, (float) button.getWidth(), (float) button.getHeight());
}

// The text starts scaled (7) from the left and is raised by (int)(-1.5 × scale): -1 at scale 1, -3
// at scale 2. The scaled (23) taken off the width keeps the text clear of the arrow.
void LookAndFeelComboButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto s = scale;
    const auto font = getSemiBoldFont (16.0f * s);
    g.setFont (font);
    g.setColour (button.findColour (ComboBox::textColourId));

    const auto w = (float) button.getWidth();
    drawTailKeepingText (g, button.getButtonText(), font,
                         (float) scaled (7), (float) (int) (-1.5f * s),
                         w - (float) scaled (23), (float) button.getHeight(),
                         (float) scaled (1000), w);
}

// Uses drawFittedText rather than the tail-keeping layout, so long text ends in an ellipsis. The
// inherited drawButtonBackground draws the field and arrow underneath.
void LookAndFeelComboButtonRight::drawButtonText (Graphics& g, TextButton& button, bool highlighted, bool down)
{
    const auto s = scale;
    g.setFont (getSemiBoldFont (16.0f * s));

    const int x = scaled (8);
    const int y = scaled (2);
    const int w = button.getWidth() - scaled (26);
    const int h = button.getHeight() - scaled (6);
    const auto text = button.getButtonText();

    // The shadow darkens to alpha 0x4c while the button is toggled on, pressed, or hovered while
    // enabled; otherwise it uses 0x26. The shadow is offset one pixel right and down and drawn
    // before the text.
    const bool lit = button.getToggleState() || down || (highlighted && button.isEnabled());
    g.setColour (Colours::black.withAlpha ((uint8) (lit ? 0x4c : 0x26)));
    g.drawFittedText (text, x + 1, y + 1, w, h, Justification::centredRight, 1, 1.0f);

    g.setColour (button.findColour (ComboBox::textColourId));
    g.drawFittedText (text, x, y, w, h, Justification::centredRight, 1, 1.0f);
}
