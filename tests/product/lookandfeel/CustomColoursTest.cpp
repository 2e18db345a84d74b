/*
 * Checks the colour tables behind the product look-and-feels. customColours() must hold exactly
 * the expected id and ARGB pairs, with no id twice, in ColourIds::commonOrder, and several of its
 * entries must equal values derived from ProductPalette with JUCE colour operations.
 * LookAndFeelCustom, and the subclasses listed here, must answer findColour with the table values,
 * keep LookAndFeel_V4's colours for ids outside the table, and answer opaque black for unknown
 * ids. nakedButtonColours must follow the common order without one id, and both naked
 * look-and-feels must answer its values.
 */
#include "display/ProductPalette.h"
#include "framework/lookandfeel/ColourIds.h"
#include "product/lookandfeel/LookAndFeelComboButton.h"
#include "product/lookandfeel/LookAndFeelComboButtonRightSmall.h"
#include "product/lookandfeel/LookAndFeelCustom.h"
#include "product/lookandfeel/LookAndFeelSwatchButtons.h"
#include "product/lookandfeel/LookAndFeelSymbol.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace juce;

namespace
{

// One expected row: a colour id and its ARGB value.
struct Expected
{
    int id;
    uint32 argb;
};

// Written with JUCE's enumerators, so a wrong number in the table shows up here too.
const Expected expectedCustomColours[] = {
    { TextButton::buttonColourId, 0xff3d454c },
    { TextButton::buttonOnColourId, 0xff99ccff },
    { TextButton::textColourOnId, 0xe6ffffff },
    // The same operations give 0xe67a8999 in older JUCE versions; JUCE 7.0.5 rounds to 0x8a.
    { TextButton::textColourOffId, 0xe67a8a99 },
    { ToggleButton::textColourId, 0xffffffff },
    { TextEditor::backgroundColourId, 0xff141414 },
    { TextEditor::textColourId, 0xffffffff },
    { TextEditor::highlightColourId, 0xff606060 },
    { TextEditor::highlightedTextColourId, 0xffffffff },
    { TextEditor::outlineColourId, 0x00000000 },
    { TextEditor::focusedOutlineColourId, 0xffffcc99 },
    { TextEditor::shadowColourId, 0x38000000 },
    { CaretComponent::caretColourId, 0xffaaaaaa },
    { Label::backgroundColourId, 0xff141414 },
    { Label::textColourId, 0xffffffff },
    { Label::outlineColourId, 0x00000000 },
    { Label::textWhenEditingColourId, 0xffffffff },
    { ScrollBar::backgroundColourId, 0x00000000 },
    { ScrollBar::thumbColourId, 0xff656565 },
    { TreeView::linesColourId, 0x4c000000 },
    { TreeView::backgroundColourId, 0x00000000 },
    { TreeView::dragAndDropIndicatorColourId, 0x80ff0000 },
    { PopupMenu::backgroundColourId, 0xff36383a },
    { PopupMenu::textColourId, 0xfff0f0f0 },
    { PopupMenu::headerTextColourId, 0xfff0f0f0 },
    { PopupMenu::highlightedTextColourId, 0xfff0f0f0 },
    { PopupMenu::highlightedBackgroundColourId, 0xff404245 },
    { ComboBox::buttonColourId, 0xff3d454c },
    { ComboBox::outlineColourId, 0xb2808080 },
    { ComboBox::textColourId, 0xffffffff },
    { ComboBox::backgroundColourId, 0x45000000 },
    { ComboBox::arrowColourId, 0x99ffffff },
    { TextPropertyComponent::backgroundColourId, 0xffffffff },
    { TextPropertyComponent::textColourId, 0xff000000 },
    { TextPropertyComponent::outlineColourId, 0xb2808080 },
    { ListBox::backgroundColourId, 0xffffffff },
    { ListBox::outlineColourId, 0xb2808080 },
    { ListBox::textColourId, 0xff000000 },
    { Slider::backgroundColourId, 0x00000000 },
    { Slider::thumbColourId, 0xffffffff },
    { Slider::trackColourId, 0x80404040 },
    { Slider::rotarySliderFillColourId, 0xff4b8699 },
    { Slider::rotarySliderOutlineColourId, 0x884b8699 },
    { Slider::textBoxTextColourId, 0xffffffff },
    { Slider::textBoxBackgroundColourId, 0xff141414 },
    { Slider::textBoxHighlightColourId, 0xff606060 },
    { Slider::textBoxOutlineColourId, 0xb2808080 },
    { ResizableWindow::backgroundColourId, 0xff777777 },
    { AlertWindow::backgroundColourId, 0xffededed },
    { AlertWindow::textColourId, 0xff000000 },
    { AlertWindow::outlineColourId, 0xff666666 },
    { ProgressBar::backgroundColourId, 0xffeeeeee },
    { ProgressBar::foregroundColourId, 0xffaaaaee },
    { TooltipWindow::backgroundColourId, 0xffffffff },
    { TooltipWindow::textColourId, 0xff000000 },
    { TooltipWindow::outlineColourId, 0x4c000000 },
    { TabbedComponent::backgroundColourId, 0x00000000 },
    { TabbedComponent::outlineColourId, 0xff777777 },
    { TabbedButtonBar::tabOutlineColourId, 0x80000000 },
    { TabbedButtonBar::frontOutlineColourId, 0x90000000 },
    { Toolbar::backgroundColourId, 0xfff6f8f9 },
    { Toolbar::separatorColourId, 0x4c000000 },
    { Toolbar::buttonMouseOverBackgroundColourId, 0x4c0000ff },
    { Toolbar::buttonMouseDownBackgroundColourId, 0x800000ff },
    { Toolbar::labelTextColourId, 0xff000000 },
    { Toolbar::editingModeOutlineColourId, 0xffff0000 },
    { DrawableButton::textColourId, 0xff000000 },
    { DrawableButton::textColourOnId, 0xff000000 },
    { DrawableButton::backgroundColourId, 0x00000000 },
    { DrawableButton::backgroundOnColourId, 0xaabbbbff },
    { HyperlinkButton::textColourId, 0xcc1111ee },
    { GroupComponent::outlineColourId, 0x66000000 },
    { GroupComponent::textColourId, 0xff000000 },
    { BubbleComponent::backgroundColourId, 0xeeeeeebb },
    { BubbleComponent::outlineColourId, 0x77000000 },
    { DirectoryContentsDisplayComponent::highlightColourId, 0xff606060 },
    { DirectoryContentsDisplayComponent::textColourId, 0xff000000 },
    { LassoComponent<int>::lassoFillColourId, 0x66dddddd },
    { LassoComponent<int>::lassoOutlineColourId, 0x99111111 },
    { 0x1005000, 0xffffffff }, // MidiKeyboardComponent::whiteNoteColourId
    { 0x1005001, 0xff000000 }, // MidiKeyboardComponent::blackNoteColourId
    { 0x1005002, 0x66000000 }, // MidiKeyboardComponent::keySeparatorLineColourId
    { 0x1005003, 0x80ffff00 }, // MidiKeyboardComponent::mouseOverKeyOverlayColourId
    { 0x1005004, 0xffb6b600 }, // MidiKeyboardComponent::keyDownOverlayColourId
    { 0x1005005, 0xff000000 }, // MidiKeyboardComponent::textLabelColourId
    { 0x1005006, 0xffd3d3d3 }, // keyboard up/down button background, older numbering
    { 0x1005007, 0xff000000 }, // keyboard up/down button arrow, older numbering
    { 0x1004500, 0xffffffff }, // CodeEditorComponent::backgroundColourId
    { 0x1004502, 0xff606060 }, // CodeEditorComponent::highlightColourId
    { 0x1004503, 0xff000000 }, // CodeEditorComponent::defaultTextColourId
    { 0x1004504, 0x44999999 }, // CodeEditorComponent::lineNumberBackgroundId
    { 0x1004505, 0x44000000 }, // CodeEditorComponent::lineNumberTextId
    { 0x1007000, 0xffe5e5e5 }, // ColourSelector::backgroundColourId
    { 0x1007001, 0xffffffff }, // ColourSelector::labelTextColourId
    { 0x100ad00, 0x00000000 }, // KeyMappingEditorComponent::backgroundColourId
    { 0x100ad01, 0xff000000 }, // KeyMappingEditorComponent::textColourId
    { FileSearchPathListComponent::backgroundColourId, 0xffffffff },
    { FileChooserDialogBox::titleTextColourId, 0xff000000 },
};

TEST (CustomColours, HoldsTheNinetyEightValuesById)
{
    // Fixes the expected table at 98 rows at compile time, the count this test checks.
    static_assert (std::size (expectedCustomColours) == 98);
    const auto& table = customColours();

    // emplace returns false for an id already present, which reports each duplicate row.
    std::map<int, uint32> byId;
    for (const auto& row : table)
        EXPECT_TRUE (byId.emplace ((int) row.id, row.argb).second) << "id twice: " << std::hex << row.id;

    for (const auto& e : expectedCustomColours)
    {
        const auto found = byId.find (e.id);
        // ASSERT ends the test on a missing id, so found is never read when it equals end().
        ASSERT_NE (found, byId.end()) << "missing id " << std::hex << e.id;
        EXPECT_EQ (found->second, e.argb) << "id " << std::hex << e.id;
    }
}

TEST (CustomColours, ListsItsIdsInTheCommonOrder)
{
    const auto& table = customColours();
    // Row i must hold commonOrder[i], so commonOrder needs at least as many entries as the table;
    // messages count rows from 1.
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ (table[i].id, ColourIds::commonOrder[i]) << "row " << i + 1;
}

TEST (CustomColours, PaletteEntriesFollowJuceColourOperations)
{
    const auto blue = ProductPalette::plotBlue;
    const auto& table = customColours();
    // A linear search that returns 0 for an absent id, which is also the value of transparent
    // black.
    auto valueOf = [&table] (int id)
    {
        for (const auto& row : table)
            if (row.id == id)
                return row.argb;
        return (uint32) 0;
    };

    // The button colour is plotBlue with saturation halved and brightness cut to 0.3; the combo
    // box button shares it.
    EXPECT_EQ (valueOf (TextButton::buttonColourId), blue.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.3f).getARGB());
    EXPECT_EQ (valueOf (ComboBox::buttonColourId), valueOf (TextButton::buttonColourId));
    EXPECT_EQ (valueOf (TextButton::textColourOffId),
               blue.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.6f).withMultipliedAlpha (0.9f).getARGB());
    EXPECT_EQ (valueOf (TextButton::textColourOnId), ProductPalette::white.withMultipliedAlpha (0.9f).getARGB());
    EXPECT_EQ (valueOf (TextButton::buttonOnColourId), blue.getARGB());
    // The editor, label and slider text box backgrounds all use the palette's near-black.
    for (int id : { (int) TextEditor::backgroundColourId, (int) Label::backgroundColourId, (int) Slider::textBoxBackgroundColourId })
        EXPECT_EQ (valueOf (id), ProductPalette::nearBlack.getARGB()) << std::hex << id;
}

TEST (LookAndFeelCustom, AppliesTheTableOverTheDarkScheme)
{
    LookAndFeelCustom lf;
    LookAndFeel_V4 v4;

    for (const auto& e : expectedCustomColours)
        EXPECT_EQ (lf.findColour (e.id).getARGB(), e.argb) << std::hex << e.id;

    // Ids the table does not name keep the dark scheme's colour; unknown ids answer black.
    for (int id : { (int) ComboBox::focusedOutlineColourId, (int) TabbedButtonBar::tabTextColourId,
                    (int) Label::backgroundWhenEditingColourId, (int) ToggleButton::tickColourId })
        EXPECT_EQ (lf.findColour (id).getARGB(), v4.findColour (id).getARGB()) << std::hex << id;
    // An id that neither the table nor the dark scheme sets answers opaque black.
    EXPECT_EQ (lf.findColour (0x7ffffff0).getARGB(), 0xff000000u);

    // A table id wins over what the dark scheme set for it.
    EXPECT_NE (v4.findColour (PopupMenu::backgroundColourId).getARGB(), 0xff36383au);
    // The table entry overrides the different value the dark scheme gives the popup menu
    // background.
    EXPECT_EQ (lf.findColour (PopupMenu::backgroundColourId).getARGB(), 0xff36383au);
}

TEST (LookAndFeelCustom, InstancesAreAlikeButScaleIndependently)
{
    LookAndFeelCustom a, b;
    // scale is a per-instance field that starts at 1.0, so changing it on a leaves b unchanged.
    EXPECT_EQ (a.scale, 1.0f);
    EXPECT_EQ (b.scale, 1.0f);
    a.scale = 1.5f;
    EXPECT_EQ (b.scale, 1.0f);

    for (const auto& e : expectedCustomColours)
        EXPECT_EQ (a.findColour (e.id), b.findColour (e.id)) << std::hex << e.id;

    // shadowEffect is only copied, to show it is a reachable member; its value is not compared.
    const auto shadow = a.shadowEffect;
    (void) shadow;
}

TEST (LookAndFeelCustom, SubclassesWithoutATableKeepTheProductPalette)
{
    std::vector<std::pair<const char*, std::unique_ptr<LookAndFeel>>> classes;
    classes.emplace_back ("GRSlider", std::make_unique<LookAndFeelGRSlider>());
    classes.emplace_back ("ComboButton", std::make_unique<LookAndFeelComboButton>());
    classes.emplace_back ("ComboButtonRight", std::make_unique<LookAndFeelComboButtonRight>());
    classes.emplace_back ("ComboButtonRightSmall", std::make_unique<LookAndFeelComboButtonRightSmall>());
    classes.emplace_back ("ColourComboButton", std::make_unique<LookAndFeelColourComboButton>());
    classes.emplace_back ("StyleComboButton", std::make_unique<LookAndFeelStyleComboButton>());
    classes.emplace_back ("CustomSymbol", std::make_unique<LookAndFeelCustomSymbol>());
    classes.emplace_back ("Arbiter", std::make_unique<LookAndFeelArbiter>());

    // Each of the eight subclasses must answer every expected value of the custom table.
    for (const auto& [name, lf] : classes)
        for (const auto& e : expectedCustomColours)
            EXPECT_EQ (lf->findColour (e.id).getARGB(), e.argb) << name << " " << std::hex << e.id;
}

TEST (NakedButtonColours, LaysItsTableOverTheProductPalette)
{
    // The common order without Label::textWhenEditingColourId (row 77).
    std::vector<int> ids;
    // The expected naked order is the common order with the label's editing-text id removed.
    for (auto id : ColourIds::commonOrder)
        if (id != Label::textWhenEditingColourId)
            ids.push_back (id);
    // ASSERT stops the test on a size mismatch before the loop below indexes both sequences.
    ASSERT_EQ (ids.size(), std::size (nakedButtonColours));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ (nakedButtonColours[i].id, ids[i]) << "row " << i + 1;

    LookAndFeelNakedButton naked;
    LookAndFeelNakedButtonSymbol nakedSymbol;
    // The naked button and its symbol variant must both answer every row of the naked table.
    for (const auto& row : nakedButtonColours)
    {
        EXPECT_EQ (naked.findColour (row.id).getARGB(), row.argb) << std::hex << row.id;
        EXPECT_EQ (nakedSymbol.findColour (row.id).getARGB(), row.argb) << std::hex << row.id;
    }

    // Spot values, and the id the naked table leaves to the product palette.
    EXPECT_EQ (naked.findColour (PopupMenu::backgroundColourId).getARGB(), 0xff151515u);
    EXPECT_EQ (naked.findColour (TextEditor::backgroundColourId).getARGB(), 0xffe0e0e0u);
    // The editing-text id, absent from the naked table, keeps the white that the custom table
    // gives it.
    EXPECT_EQ (naked.findColour (Label::textWhenEditingColourId).getARGB(), 0xffffffffu);
}

} // namespace
