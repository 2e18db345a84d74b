#pragma once

#include <cstddef>
#include <cstdint>

// The order in which every colour table of the look-and-feels lists its ids. A full table holds
// all 98 ids in this order; a short table (79 rows) holds rows 1-77 and 97-98, leaving out the
// lasso, keyboard, code editor, colour selector and key mapping ids. Keeping one order makes the
// tables comparable row by row.
//
// Ids are written as numbers. Rows 86 and 87 keep the numbers of the keyboard's up/down button
// colours from older JUCE versions; in JUCE 7 those enumerators moved to KeyboardComponentBase
// (0x1004000/0x1004001) and 0x1005006 became MidiKeyboardComponent::shadowColourId.
namespace ColourIds
{
constexpr std::int32_t commonOrder[98] = {
    0x1000100, //  1 TextButton::buttonColourId
    0x1000101, //  2 TextButton::buttonOnColourId
    0x1000103, //  3 TextButton::textColourOnId
    0x1000102, //  4 TextButton::textColourOffId
    0x1006501, //  5 ToggleButton::textColourId
    0x1000200, //  6 TextEditor::backgroundColourId
    0x1000201, //  7 TextEditor::textColourId
    0x1000202, //  8 TextEditor::highlightColourId
    0x1000203, //  9 TextEditor::highlightedTextColourId
    0x1000205, // 10 TextEditor::outlineColourId
    0x1000206, // 11 TextEditor::focusedOutlineColourId
    0x1000207, // 12 TextEditor::shadowColourId
    0x1000204, // 13 CaretComponent::caretColourId
    0x1000280, // 14 Label::backgroundColourId
    0x1000281, // 15 Label::textColourId
    0x1000282, // 16 Label::outlineColourId
    0x1000300, // 17 ScrollBar::backgroundColourId
    0x1000400, // 18 ScrollBar::thumbColourId
    0x1000501, // 19 TreeView::linesColourId
    0x1000500, // 20 TreeView::backgroundColourId
    0x1000502, // 21 TreeView::dragAndDropIndicatorColourId
    0x1000700, // 22 PopupMenu::backgroundColourId
    0x1000600, // 23 PopupMenu::textColourId
    0x1000601, // 24 PopupMenu::headerTextColourId
    0x1000800, // 25 PopupMenu::highlightedTextColourId
    0x1000900, // 26 PopupMenu::highlightedBackgroundColourId
    0x1000d00, // 27 ComboBox::buttonColourId
    0x1000c00, // 28 ComboBox::outlineColourId
    0x1000a00, // 29 ComboBox::textColourId
    0x1000b00, // 30 ComboBox::backgroundColourId
    0x1000e00, // 31 ComboBox::arrowColourId
    0x100e401, // 32 TextPropertyComponent::backgroundColourId
    0x100e402, // 33 TextPropertyComponent::textColourId
    0x100e403, // 34 TextPropertyComponent::outlineColourId
    0x1002800, // 35 ListBox::backgroundColourId
    0x1002810, // 36 ListBox::outlineColourId
    0x1002820, // 37 ListBox::textColourId
    0x1001200, // 38 Slider::backgroundColourId
    0x1001300, // 39 Slider::thumbColourId
    0x1001310, // 40 Slider::trackColourId
    0x1001311, // 41 Slider::rotarySliderFillColourId
    0x1001312, // 42 Slider::rotarySliderOutlineColourId
    0x1001400, // 43 Slider::textBoxTextColourId
    0x1001500, // 44 Slider::textBoxBackgroundColourId
    0x1001600, // 45 Slider::textBoxHighlightColourId
    0x1001700, // 46 Slider::textBoxOutlineColourId
    0x1005700, // 47 ResizableWindow::backgroundColourId
    0x1001800, // 48 AlertWindow::backgroundColourId
    0x1001810, // 49 AlertWindow::textColourId
    0x1001820, // 50 AlertWindow::outlineColourId
    0x1001900, // 51 ProgressBar::backgroundColourId
    0x1001a00, // 52 ProgressBar::foregroundColourId
    0x1001b00, // 53 TooltipWindow::backgroundColourId
    0x1001c00, // 54 TooltipWindow::textColourId
    0x1001c10, // 55 TooltipWindow::outlineColourId
    0x1005800, // 56 TabbedComponent::backgroundColourId
    0x1005801, // 57 TabbedComponent::outlineColourId
    0x1005812, // 58 TabbedButtonBar::tabOutlineColourId
    0x1005814, // 59 TabbedButtonBar::frontOutlineColourId
    0x1003200, // 60 Toolbar::backgroundColourId
    0x1003210, // 61 Toolbar::separatorColourId
    0x1003220, // 62 Toolbar::buttonMouseOverBackgroundColourId
    0x1003230, // 63 Toolbar::buttonMouseDownBackgroundColourId
    0x1003240, // 64 Toolbar::labelTextColourId
    0x1003250, // 65 Toolbar::editingModeOutlineColourId
    0x1004010, // 66 DrawableButton::textColourId
    0x1004013, // 67 DrawableButton::textColourOnId
    0x1004011, // 68 DrawableButton::backgroundColourId
    0x1004012, // 69 DrawableButton::backgroundOnColourId
    0x1001f00, // 70 HyperlinkButton::textColourId
    0x1005400, // 71 GroupComponent::outlineColourId
    0x1005410, // 72 GroupComponent::textColourId
    0x1000af0, // 73 BubbleComponent::backgroundColourId
    0x1000af1, // 74 BubbleComponent::outlineColourId
    0x1000540, // 75 DirectoryContentsDisplayComponent::highlightColourId
    0x1000541, // 76 DirectoryContentsDisplayComponent::textColourId
    0x1000284, // 77 Label::textWhenEditingColourId
    0x1000440, // 78 LassoComponent::lassoFillColourId
    0x1000441, // 79 LassoComponent::lassoOutlineColourId
    0x1005000, // 80 MidiKeyboardComponent::whiteNoteColourId
    0x1005001, // 81 MidiKeyboardComponent::blackNoteColourId
    0x1005002, // 82 MidiKeyboardComponent::keySeparatorLineColourId
    0x1005003, // 83 MidiKeyboardComponent::mouseOverKeyOverlayColourId
    0x1005004, // 84 MidiKeyboardComponent::keyDownOverlayColourId
    0x1005005, // 85 MidiKeyboardComponent::textLabelColourId
    0x1005006, // 86 MidiKeyboardComponent::upDownButtonBackgroundColourId
    0x1005007, // 87 MidiKeyboardComponent::upDownButtonArrowColourId
    0x1004500, // 88 CodeEditorComponent::backgroundColourId
    0x1004502, // 89 CodeEditorComponent::highlightColourId
    0x1004503, // 90 CodeEditorComponent::defaultTextColourId
    0x1004504, // 91 CodeEditorComponent::lineNumberBackgroundId
    0x1004505, // 92 CodeEditorComponent::lineNumberTextId
    0x1007000, // 93 ColourSelector::backgroundColourId
    0x1007001, // 94 ColourSelector::labelTextColourId
    0x100ad00, // 95 KeyMappingEditorComponent::backgroundColourId
    0x100ad01, // 96 KeyMappingEditorComponent::textColourId
    0x1004100, // 97 FileSearchPathListComponent::backgroundColourId
    0x1000850, // 98 FileChooserDialogBox::titleTextColourId
};

constexpr std::size_t numFull = 98;
constexpr std::size_t numShort = 79;

// Row index (0-based) in commonOrder of row i of a short table.
constexpr std::size_t shortTableRow (std::size_t i) noexcept
{
    return i < 77 ? i : i + 19;
}
} // namespace ColourIds
