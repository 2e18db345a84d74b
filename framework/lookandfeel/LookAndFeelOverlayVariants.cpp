/*
 * Palettes and painters for several variants of the overlay style: text editors, bubble text
 * editors, check boxes, icon-glyph buttons, overlay buttons and large labels. The constructors
 * shown install one of the four tables below through applyColourTable; LookAndFeelOverlaySymbol
 * and LookAndFeelBigLabel install none here. The painters then override single drawing hooks and
 * build on the overlay style's helpers (drawFramedLabel, drawOverlayPanel, getRegularFont,
 * getBoldFont). Helpers in the anonymous namespace are shared between the variants: the embossed
 * double draw, the vertical text indent and the state-dependent button text colour. Font heights
 * and the tick-box growth are multiples of the inherited `scale`; the one-pixel offsets and the
 * 3-pixel tick-box shift are not.
 */
#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"

#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/IconTypeface.h"

using namespace juce;

// Full palette for LfTextEditor, with 98 entries. The 79-entry tables further down keep these ids
// in the same order but leave out 19 of them: the Lasso, MidiKeyboard, CodeEditor, ColourSelector
// and KeyMappingEditor entries. TextEditor::backgroundColourId is listed here, but
// LfTextEditor::fillTextEditorBackground paints a fixed colour and never reads it.
const ColourTableEntry textEditorColours[98] = {
    { 0x1000100, 0xffffffff }, // TextButton::buttonColourId
    { 0x1000101, 0xffffffff }, // TextButton::buttonOnColourId
    { 0x1000103, 0xff111111 }, // TextButton::textColourOnId
    { 0x1000102, 0xff111111 }, // TextButton::textColourOffId
    { 0x1006501, 0xff000000 }, // ToggleButton::textColourId
    { 0x1000200, 0xffe3e3e3 }, // TextEditor::backgroundColourId
    { 0x1000201, 0xff111111 }, // TextEditor::textColourId
    { 0x1000202, 0x20000000 }, // TextEditor::highlightColourId
    { 0x1000203, 0xff111111 }, // TextEditor::highlightedTextColourId
    { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
    { 0x1000206, 0x00000000 }, // TextEditor::focusedOutlineColourId
    { 0x1000207, 0x50000000 }, // TextEditor::shadowColourId
    { 0x1000204, 0xff111111 }, // CaretComponent::caretColourId
    { 0x1000280, 0x00000000 }, // Label::backgroundColourId
    { 0x1000281, 0xff111111 }, // Label::textColourId
    { 0x1000282, 0x00000000 }, // Label::outlineColourId
    { 0x1000300, 0x00000000 }, // ScrollBar::backgroundColourId
    { 0x1000400, 0xaa222222 }, // ScrollBar::thumbColourId
    { 0x1000501, 0x4c000000 }, // TreeView::linesColourId
    { 0x1000500, 0x00000000 }, // TreeView::backgroundColourId
    { 0x1000502, 0x80ff0000 }, // TreeView::dragAndDropIndicatorColourId
    { 0x1000700, 0xff383838 }, // PopupMenu::backgroundColourId
    { 0x1000600, 0xffffffff }, // PopupMenu::textColourId
    { 0x1000601, 0x66ffffff }, // PopupMenu::headerTextColourId
    { 0x1000800, 0xffffffff }, // PopupMenu::highlightedTextColourId
    { 0x1000900, 0x99222222 }, // PopupMenu::highlightedBackgroundColourId
    { 0x1000d00, 0xffbbbbff }, // ComboBox::buttonColourId
    { 0x1000c00, 0x00000000 }, // ComboBox::outlineColourId
    { 0x1000a00, 0xffffffff }, // ComboBox::textColourId
    { 0x1000b00, 0xff000000 }, // ComboBox::backgroundColourId
    { 0x1000e00, 0x99000000 }, // ComboBox::arrowColourId
    { 0x100e401, 0xffffffff }, // TextPropertyComponent::backgroundColourId
    { 0x100e402, 0xff000000 }, // TextPropertyComponent::textColourId
    { 0x100e403, 0x00000000 }, // TextPropertyComponent::outlineColourId
    { 0x1002800, 0xffffffff }, // ListBox::backgroundColourId
    { 0x1002810, 0x00000000 }, // ListBox::outlineColourId
    { 0x1002820, 0xff000000 }, // ListBox::textColourId
    { 0x1001200, 0x00000000 }, // Slider::backgroundColourId
    { 0x1001300, 0xffffffff }, // Slider::thumbColourId
    { 0x1001310, 0x7fffffff }, // Slider::trackColourId
    { 0x1001311, 0x7f0000ff }, // Slider::rotarySliderFillColourId
    { 0x1001312, 0x66000000 }, // Slider::rotarySliderOutlineColourId
    { 0x1001400, 0xff000000 }, // Slider::textBoxTextColourId
    { 0x1001500, 0xffffffff }, // Slider::textBoxBackgroundColourId
    { 0x1001600, 0x20000000 }, // Slider::textBoxHighlightColourId
    { 0x1001700, 0x00000000 }, // Slider::textBoxOutlineColourId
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
    { 0x1000540, 0x20000000 }, // DirectoryContentsDisplayComponent::highlightColourId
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
    { 0x1004502, 0x20000000 }, // CodeEditorComponent::highlightColourId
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

// Palette for LfBubbleTextEditor. Apart from the 19 omitted ids, it differs from textEditorColours
// only in TextEditor::textColourId and Label::textColourId. LfBubbleTextEditor::drawLabel paints
// its text in Colours::black and never looks up Label::textColourId.
const ColourTableEntry bubbleTextEditorColours[79] = {
    { 0x1000100, 0xffffffff }, // TextButton::buttonColourId
    { 0x1000101, 0xffffffff }, // TextButton::buttonOnColourId
    { 0x1000103, 0xff111111 }, // TextButton::textColourOnId
    { 0x1000102, 0xff111111 }, // TextButton::textColourOffId
    { 0x1006501, 0xff000000 }, // ToggleButton::textColourId
    { 0x1000200, 0xffe3e3e3 }, // TextEditor::backgroundColourId
    { 0x1000201, 0xff000000 }, // TextEditor::textColourId
    { 0x1000202, 0x20000000 }, // TextEditor::highlightColourId
    { 0x1000203, 0xff111111 }, // TextEditor::highlightedTextColourId
    { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
    { 0x1000206, 0x00000000 }, // TextEditor::focusedOutlineColourId
    { 0x1000207, 0x50000000 }, // TextEditor::shadowColourId
    { 0x1000204, 0xff111111 }, // CaretComponent::caretColourId
    { 0x1000280, 0x00000000 }, // Label::backgroundColourId
    { 0x1000281, 0xff000000 }, // Label::textColourId
    { 0x1000282, 0x00000000 }, // Label::outlineColourId
    { 0x1000300, 0x00000000 }, // ScrollBar::backgroundColourId
    { 0x1000400, 0xaa222222 }, // ScrollBar::thumbColourId
    { 0x1000501, 0x4c000000 }, // TreeView::linesColourId
    { 0x1000500, 0x00000000 }, // TreeView::backgroundColourId
    { 0x1000502, 0x80ff0000 }, // TreeView::dragAndDropIndicatorColourId
    { 0x1000700, 0xff383838 }, // PopupMenu::backgroundColourId
    { 0x1000600, 0xffffffff }, // PopupMenu::textColourId
    { 0x1000601, 0x66ffffff }, // PopupMenu::headerTextColourId
    { 0x1000800, 0xffffffff }, // PopupMenu::highlightedTextColourId
    { 0x1000900, 0x99222222 }, // PopupMenu::highlightedBackgroundColourId
    { 0x1000d00, 0xffbbbbff }, // ComboBox::buttonColourId
    { 0x1000c00, 0x00000000 }, // ComboBox::outlineColourId
    { 0x1000a00, 0xffffffff }, // ComboBox::textColourId
    { 0x1000b00, 0xff000000 }, // ComboBox::backgroundColourId
    { 0x1000e00, 0x99000000 }, // ComboBox::arrowColourId
    { 0x100e401, 0xffffffff }, // TextPropertyComponent::backgroundColourId
    { 0x100e402, 0xff000000 }, // TextPropertyComponent::textColourId
    { 0x100e403, 0x00000000 }, // TextPropertyComponent::outlineColourId
    { 0x1002800, 0xffffffff }, // ListBox::backgroundColourId
    { 0x1002810, 0x00000000 }, // ListBox::outlineColourId
    { 0x1002820, 0xff000000 }, // ListBox::textColourId
    { 0x1001200, 0x00000000 }, // Slider::backgroundColourId
    { 0x1001300, 0xffffffff }, // Slider::thumbColourId
    { 0x1001310, 0x7fffffff }, // Slider::trackColourId
    { 0x1001311, 0x7f0000ff }, // Slider::rotarySliderFillColourId
    { 0x1001312, 0x66000000 }, // Slider::rotarySliderOutlineColourId
    { 0x1001400, 0xff000000 }, // Slider::textBoxTextColourId
    { 0x1001500, 0xffffffff }, // Slider::textBoxBackgroundColourId
    { 0x1001600, 0x20000000 }, // Slider::textBoxHighlightColourId
    { 0x1001700, 0x00000000 }, // Slider::textBoxOutlineColourId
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
    { 0x1000540, 0x20000000 }, // DirectoryContentsDisplayComponent::highlightColourId
    { 0x1000541, 0xff000000 }, // DirectoryContentsDisplayComponent::textColourId
    { 0x1000284, 0xff000000 }, // Label::textWhenEditingColourId
    { 0x1004100, 0xffffffff }, // FileSearchPathListComponent::backgroundColourId
    { 0x1000850, 0xff000000 }, // FileChooserDialogBox::titleTextColourId
};

// Palette for LookAndFeelOverlayCheckbox. Entry for entry, it is textEditorColours with the same
// 19 ids removed.
const ColourTableEntry overlayCheckboxColours[79] = {
    { 0x1000100, 0xffffffff }, // TextButton::buttonColourId
    { 0x1000101, 0xffffffff }, // TextButton::buttonOnColourId
    { 0x1000103, 0xff111111 }, // TextButton::textColourOnId
    { 0x1000102, 0xff111111 }, // TextButton::textColourOffId
    { 0x1006501, 0xff000000 }, // ToggleButton::textColourId
    { 0x1000200, 0xffe3e3e3 }, // TextEditor::backgroundColourId
    { 0x1000201, 0xff111111 }, // TextEditor::textColourId
    { 0x1000202, 0x20000000 }, // TextEditor::highlightColourId
    { 0x1000203, 0xff111111 }, // TextEditor::highlightedTextColourId
    { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
    { 0x1000206, 0x00000000 }, // TextEditor::focusedOutlineColourId
    { 0x1000207, 0x50000000 }, // TextEditor::shadowColourId
    { 0x1000204, 0xff111111 }, // CaretComponent::caretColourId
    { 0x1000280, 0x00000000 }, // Label::backgroundColourId
    { 0x1000281, 0xff111111 }, // Label::textColourId
    { 0x1000282, 0x00000000 }, // Label::outlineColourId
    { 0x1000300, 0x00000000 }, // ScrollBar::backgroundColourId
    { 0x1000400, 0xaa222222 }, // ScrollBar::thumbColourId
    { 0x1000501, 0x4c000000 }, // TreeView::linesColourId
    { 0x1000500, 0x00000000 }, // TreeView::backgroundColourId
    { 0x1000502, 0x80ff0000 }, // TreeView::dragAndDropIndicatorColourId
    { 0x1000700, 0xff383838 }, // PopupMenu::backgroundColourId
    { 0x1000600, 0xffffffff }, // PopupMenu::textColourId
    { 0x1000601, 0x66ffffff }, // PopupMenu::headerTextColourId
    { 0x1000800, 0xffffffff }, // PopupMenu::highlightedTextColourId
    { 0x1000900, 0x99222222 }, // PopupMenu::highlightedBackgroundColourId
    { 0x1000d00, 0xffbbbbff }, // ComboBox::buttonColourId
    { 0x1000c00, 0x00000000 }, // ComboBox::outlineColourId
    { 0x1000a00, 0xffffffff }, // ComboBox::textColourId
    { 0x1000b00, 0xff000000 }, // ComboBox::backgroundColourId
    { 0x1000e00, 0x99000000 }, // ComboBox::arrowColourId
    { 0x100e401, 0xffffffff }, // TextPropertyComponent::backgroundColourId
    { 0x100e402, 0xff000000 }, // TextPropertyComponent::textColourId
    { 0x100e403, 0x00000000 }, // TextPropertyComponent::outlineColourId
    { 0x1002800, 0xffffffff }, // ListBox::backgroundColourId
    { 0x1002810, 0x00000000 }, // ListBox::outlineColourId
    { 0x1002820, 0xff000000 }, // ListBox::textColourId
    { 0x1001200, 0x00000000 }, // Slider::backgroundColourId
    { 0x1001300, 0xffffffff }, // Slider::thumbColourId
    { 0x1001310, 0x7fffffff }, // Slider::trackColourId
    { 0x1001311, 0x7f0000ff }, // Slider::rotarySliderFillColourId
    { 0x1001312, 0x66000000 }, // Slider::rotarySliderOutlineColourId
    { 0x1001400, 0xff000000 }, // Slider::textBoxTextColourId
    { 0x1001500, 0xffffffff }, // Slider::textBoxBackgroundColourId
    { 0x1001600, 0x20000000 }, // Slider::textBoxHighlightColourId
    { 0x1001700, 0x00000000 }, // Slider::textBoxOutlineColourId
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
    { 0x1000540, 0x20000000 }, // DirectoryContentsDisplayComponent::highlightColourId
    { 0x1000541, 0xff000000 }, // DirectoryContentsDisplayComponent::textColourId
    { 0x1000284, 0xff000000 }, // Label::textWhenEditingColourId
    { 0x1004100, 0xffffffff }, // FileSearchPathListComponent::backgroundColourId
    { 0x1000850, 0xff000000 }, // FileChooserDialogBox::titleTextColourId
};

// Palette for LookAndFeelOverlayButton, with the full 98 ids. It sets both TextButton text ids to
// 0xffffffff. LookAndFeelOverlayButton::drawButtonText paints with darkText and does not read
// them, so they only matter to painters that call findColour for those ids.
const ColourTableEntry overlayButtonColours[98] = {
    { 0x1000100, 0xffffffff }, // TextButton::buttonColourId
    { 0x1000101, 0xffffffff }, // TextButton::buttonOnColourId
    { 0x1000103, 0xffffffff }, // TextButton::textColourOnId
    { 0x1000102, 0xffffffff }, // TextButton::textColourOffId
    { 0x1006501, 0xff000000 }, // ToggleButton::textColourId
    { 0x1000200, 0xffffffff }, // TextEditor::backgroundColourId
    { 0x1000201, 0xff000000 }, // TextEditor::textColourId
    { 0x1000202, 0xff000000 }, // TextEditor::highlightColourId
    { 0x1000203, 0xffffffff }, // TextEditor::highlightedTextColourId
    { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
    { 0x1000206, 0xffffffff }, // TextEditor::focusedOutlineColourId
    { 0x1000207, 0x38000000 }, // TextEditor::shadowColourId
    { 0x1000204, 0xff000000 }, // CaretComponent::caretColourId
    { 0x1000280, 0x00000000 }, // Label::backgroundColourId
    { 0x1000281, 0xff000000 }, // Label::textColourId
    { 0x1000282, 0x00000000 }, // Label::outlineColourId
    { 0x1000300, 0x00000000 }, // ScrollBar::backgroundColourId
    { 0x1000400, 0xffffffff }, // ScrollBar::thumbColourId
    { 0x1000501, 0x4c000000 }, // TreeView::linesColourId
    { 0x1000500, 0x00000000 }, // TreeView::backgroundColourId
    { 0x1000502, 0x80ff0000 }, // TreeView::dragAndDropIndicatorColourId
    { 0x1000700, 0xff383838 }, // PopupMenu::backgroundColourId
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
    { 0x1001300, 0xffffffff }, // Slider::thumbColourId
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
    { 0x1005006, 0xffd3d3d3 }, // MidiKeyboardComponent::upDownButtonBackgroundColourId
    { 0x1005007, 0xff000000 }, // MidiKeyboardComponent::upDownButtonArrowColourId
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
// The highlight drawn one pixel below the real text in each embossed painter. Because it is
// painted first and the text is painted over it, only its lower edge stays visible.
const Colour emboss (0xffffffff);
// A fixed text colour for LookAndFeelOverlayButton::drawButtonText and
// LookAndFeelBigLabel::drawLabel. Both use it instead of any colour id, so changing the palettes
// does not alter those texts.
const Colour darkText (0xff111111);

// Top and bottom inset for glyph and button text: 30% of the height, rounded, capped at 4. For
// example, h = 10 gives 3, which leaves a text band of 10 - 2*3 = 4. h = 20 gives 6, which is
// capped to 4 and leaves a band of 12. h = 0 gives 0.
int yIndentFor (int height)
{
    return jmin (4, roundToInt (0.3f * (float) height));
}

// Picks textColourOnId or textColourOffId from the toggle state, so a toggled TextButton uses the
// "on" colour. For a disabled button, the alpha is halved: an opaque colour becomes about
// half-transparent, and a colour that is already half-transparent drops to a quarter.
Colour buttonTextColour (const Button& button)
{
    const auto colour = button.findColour (button.getToggleState() ? TextButton::textColourOnId
                                                                   : TextButton::textColourOffId);
    return button.isEnabled() ? colour : colour.withMultipliedAlpha (0.5f);
}

// Builds a Font on the typeface from getIconTypeface and sets only its height. The symbol painters
// use it, so their button texts are glyphs from that typeface rather than Open Sans.
Font iconFont (float height)
{
    Font font (getIconTypeface());
    font.setHeight (height);
    return font;
}

// Flat embossed label text at the label's border insets, over its full size; nothing while editing.
void drawEmbossedLabel (Graphics& g, Label& label, const Font& font, Colour textColour)
{
    // The screen-reader label is skipped before anything is filled, so not even its background is
    // painted over the alert box's own text.
    if (isAlertScreenReaderLabel (label))
        return;

    // The background is filled even while the label is being edited. The editor therefore sits on
    // the label's background colour.
    g.fillAll (label.findColour (Label::backgroundColourId));

    // While editing, the label's text editor shows the text; drawing it here as well would show it
    // twice.
    if (label.isBeingEdited())
        return;

    // Only the left and top insets move the text. With maximumLines 1 and a minimum horizontal
    // scale of 1.0, long text stays on one unsqueezed line; whatever drawFittedText cannot fit is
    // cut off.
    const auto border = label.getBorderSize();
    const int w = label.getWidth(), h = label.getHeight();
    g.setFont (font);
    // Emboss first, then the real text one pixel higher. Reversing the two draws would cover the
    // text with the highlight.
    g.setColour (emboss);
    g.drawFittedText (label.getText(), border.getLeft(), border.getTop() + 1, w, h, label.getJustificationType(), 1, 1.0f);
    g.setColour (textColour);
    g.drawFittedText (label.getText(), border.getLeft(), border.getTop(), w, h, label.getJustificationType(), 1, 1.0f);
}
} // namespace

//==============================================================================
LfTextEditor::LfTextEditor()
{
    // LfTextEditor's colours come from the full 98-entry table, including the 19 ids that the
    // shorter tables omit.
    applyColourTable (textEditorColours);
}

// Paints the fixed colour 0xffeeeeee over the whole area. The table's
// TextEditor::backgroundColourId is never consulted, so setting that id on an editor has no effect
// here.
void LfTextEditor::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor&)
{
    g.setColour (Colour (0xffeeeeee));
    g.fillRect (0, 0, width, height);
}

// Unlike the 1.0 that means "never squeeze", this passes the label's own minimum horizontal scale.
// A label set to, say, 0.7 may therefore be squeezed to 70% width before its text is cut.
void LfTextEditor::drawLabel (Graphics& g, Label& label)
{
    drawFramedLabel (g, label, label.getMinimumHorizontalScale());
}

// Regular font at 15 x scale: 15 at scale 1, 30 at scale 2. It uses `scale` directly, so every
// label gets the scaled height.
Font LfTextEditor::getLabelFont (Label&)
{
    return getRegularFont (15.0f * scale);
}

//==============================================================================
LfBubbleTextEditor::LfBubbleTextEditor()
{
    // The bubble variant installs the 79-entry table with black editor and label text.
    applyColourTable (bubbleTextEditorColours);
}

// Fills pure white whatever TextEditor::backgroundColourId holds.
void LfBubbleTextEditor::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor&)
{
    g.setColour (Colours::white);
    g.fillRect (0, 0, width, height);
}

// The screen-reader label is skipped first. Unlike drawEmbossedLabel, nothing fills the
// background, so the editor's white fill shows through.
void LfBubbleTextEditor::drawLabel (Graphics& g, Label& label)
{
    if (isAlertScreenReaderLabel (label))
        return;

    const int w = label.getWidth(), h = label.getHeight();

    // Static text is drawn with as many lines as whole font heights fit in the label. For example,
    // h = 40 at scale 1 gives fontHeight 15 and 40 / 15 = 2.67, truncated to 2 lines. h = 10 gives
    // 0, which jmax raises to 1. The label's own minimum horizontal scale allows squeezing.
    if (! label.isBeingEdited())
    {
        const auto fontHeight = 15.0f * scale;
        g.setFont (getRegularFont (fontHeight));
        g.setColour (Colours::black);
        g.drawFittedText (label.getText(), 0, 0, w, h, label.getJustificationType(),
                          jmax (1, (int) ((float) h / fontHeight)), label.getMinimumHorizontalScale());
        // Sets the colour of the frame drawn at the end, so a label that is not being edited gets
        // a black frame around its text.
        g.setColour (Colours::black);
    }
    else if (label.isEnabled())
    {
        // While an enabled label is being edited, the frame takes Label::outlineColourId from the
        // palette instead of black.
        g.setColour (label.findColour (Label::outlineColourId));
    }

    // A one-pixel rectangle on the label's full bounds. It is drawn in every branch that reaches
    // here, including while editing.
    g.drawRect (0, 0, w, h);
}

Font LfBubbleTextEditor::getLabelFont (Label&)
{
    // Same 15 x scale regular font as drawLabel uses, so the text does not change size between
    // editing and display.
    return getRegularFont (15.0f * scale);
}

//==============================================================================
LookAndFeelOverlayCheckbox::LookAndFeelOverlayCheckbox()
{
    // The check-box variant uses the 79-entry copy of the text-editor palette.
    applyColourTable (overlayCheckboxColours);
}

// The enabled state comes from the component, not from the unnamed isEnabled argument. The panel
// is moved down by a fixed 3 pixels that does not follow `scale`.
void LookAndFeelOverlayCheckbox::drawTickBox (Graphics& g, Component& component, float x, float y, float w, float h,
                                              bool ticked, bool, bool isHighlighted, bool isDown)
{
    drawOverlayPanel (g, isHighlighted, isDown, component.isEnabled(), { x, y + 3.0f, w, h });

    // An unticked box is only the raised panel; the glyph is drawn only for ticked boxes.
    if (! ticked)
        return;

    // The glyph's box grows by 10 x scale on every side around the shifted panel. For example, at
    // scale 1 with x = 0, y = 0 and w = h = 16, the box is (-10, -7, 36, 36).
    const auto grow = 10.0f * scale;
    const Rectangle<float> box (x - grow, y + 3.0f - grow, w + 2.0f * grow, h + 2.0f * grow);

    // A faint shadow copy at (+2, -1) is drawn first, then the black tick at (+1, -2) on top of
    // it. Both offsets are fixed pixels and do not follow `scale`.
    g.setColour (Colour (0x22000000));
    drawIconGlyph (g, IconGlyph::tick, 13.0f * scale, box.translated (2.0f, -1.0f));
    g.setColour (Colours::black);
    drawIconGlyph (g, IconGlyph::tick, 13.0f * scale, box.translated (1.0f, -2.0f));
}

//==============================================================================
void LookAndFeelOverlaySymbol::drawButtonText (Graphics& g, TextButton& button, bool, bool isDown)
{
    g.setFont (iconFont (11.0f * scale));

    const int w = button.getWidth(), h = button.getHeight();
    const int yIndent = yIndentFor (h);
    // Pressing moves both the emboss and the glyph down one pixel, so the glyph follows the
    // pressed panel.
    const int d = isDown ? 1 : 0;

    g.setColour (emboss);
    // A 1-pixel margin on each side, up to 2 lines, centred. The emboss sits at yIndent + d and
    // the glyph one pixel higher. buttonTextColour supplies the toggle-dependent colour with half
    // alpha when disabled.
    g.drawFittedText (button.getButtonText(), 1, yIndent + d, w - 2, h - 2 * yIndent, Justification::centred, 2);
    g.setColour (buttonTextColour (button));
    g.drawFittedText (button.getButtonText(), 1, yIndent + d - 1, w - 2, h - 2 * yIndent, Justification::centred, 2);
}

void LookAndFeelOverlaySymbol::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool)
{
    // Arrows and the up caret look larger than the other glyphs; the comparison is of whole texts.
    const auto& text = button.getButtonText();
    // Each test compares whole strings, so a text with any other character next to an arrow or the
    // caret falls back to the 11 x scale size.
    const bool smaller = text == iconText (IconGlyph::arrowLeft) || text == iconText (IconGlyph::arrowRight)
                      || text == iconText (IconGlyph::arrowUp) || text == iconText (IconGlyph::arrowDown)
                      || text == iconText (IconGlyph::caretUp);
    g.setFont (iconFont ((smaller ? 10.0f : 11.0f) * scale));

    // There is no emboss for toggle glyphs and no pressed offset; both bool arguments are ignored.
    // Only the text is painted, not a tick box.
    const int w = button.getWidth(), h = button.getHeight();
    const int yIndent = yIndentFor (h);
    g.setColour (buttonTextColour (button));
    g.drawFittedText (text, 1, yIndent, w - 2, h - 2 * yIndent, Justification::centred, 2);
}

//==============================================================================
LookAndFeelOverlayButton::LookAndFeelOverlayButton()
{
    // The overlay-button variant's table sets white TextButton text ids and different editor,
    // outline and highlight colours from the other palettes.
    applyColourTable (overlayButtonColours);
}

// Bold 14 x scale, overriding the overlay style's virtual getDefaultFont.
Font LookAndFeelOverlayButton::getDefaultFont()
{
    return getBoldFont (14.0f * scale);
}

// Both state arguments are ignored, so, unlike LookAndFeelOverlaySymbol, the text does not move
// when the button is pressed. The colour is always darkText, with no dimming for disabled buttons.
void LookAndFeelOverlayButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    g.setFont (getBoldFont (14.0f * scale));

    const int w = button.getWidth(), h = button.getHeight();
    const int yIndent = yIndentFor (h);

    g.setColour (emboss);
    g.drawFittedText (button.getButtonText(), 1, yIndent + 1, w - 2, h - 2 * yIndent, Justification::centred, 2);
    g.setColour (darkText);
    g.drawFittedText (button.getButtonText(), 1, yIndent, w - 2, h - 2 * yIndent, Justification::centred, 2);
}

// Only left-centred text is drawn, up to 10 lines in bold 16 x scale, with no tick box. The text
// is black when the button is highlighted or on, and otherwise the fixed 0xff999999, so the
// palette's ToggleButton::textColourId is not used.
void LookAndFeelOverlayButton::drawToggleButton (Graphics& g, ToggleButton& button, bool isHighlighted, bool)
{
    g.setFont (getBoldFont (16.0f * scale));

    const int w = button.getWidth(), h = button.getHeight();
    g.setColour (emboss);
    g.drawFittedText (button.getButtonText(), 0, 1, w, h, Justification::centredLeft, 10);
    g.setColour (isHighlighted || button.getToggleState() ? Colour (0xff000000) : Colour (0xff999999));
    g.drawFittedText (button.getButtonText(), 0, 0, w, h, Justification::centredLeft, 10);
}

// The colour comes from Label::textColourId and is halved in alpha for a disabled label. It is
// then painted with the shared emboss helper in bold 16 x scale, which also handles the
// screen-reader case and editing.
void LookAndFeelOverlayButton::drawLabel (Graphics& g, Label& label)
{
    auto colour = label.findColour (Label::textColourId);
    if (! label.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    drawEmbossedLabel (g, label, getBoldFont (16.0f * scale), colour);
}

//==============================================================================
void LookAndFeelBigLabel::drawLabel (Graphics& g, Label& label)
{
    drawEmbossedLabel (g, label, getBoldFont (24.0f * scale), darkText);
}
