/*
 * Checks the colour tables that the look-and-feel classes are built from. Each table must list the
 * shared ColourIds::commonOrder ids in that order. A table is either the full list or the short
 * one, whose rows map to the common order through shortTableRow. Each class is then compared id by
 * id with the tables it applies, where a later table overrides an earlier one, and a set of single
 * colours pins down what tells the classes apart. LookAndFeelBigLabel is checked to keep the stock
 * LookAndFeel_V4 colours and to hold its scale per instance.
 */
#include "framework/lookandfeel/ColourIds.h"
#include "framework/lookandfeel/LookAndFeelContextMenu.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <set>
#include <vector>

namespace
{

// One named colour table. rows points at its first entry, and numRows is its length as counted by
// std::size where tables is built.
struct TableCase
{
    const char* name;
    const ColourTableEntry* rows;
    std::size_t numRows;
};

// The six tables the tests know, each looked up by its name in the class test below.
const TableCase tables[] = {
    { "contextMenuColours",      contextMenuColours,      std::size (contextMenuColours) },
    { "overlayColours",          overlayColours,          std::size (overlayColours) },
    { "textEditorColours",       textEditorColours,       std::size (textEditorColours) },
    { "bubbleTextEditorColours", bubbleTextEditorColours, std::size (bubbleTextEditorColours) },
    { "overlayCheckboxColours",  overlayCheckboxColours,  std::size (overlayCheckboxColours) },
    { "overlayButtonColours",    overlayButtonColours,    std::size (overlayButtonColours) },
};

TEST (ColourTables, ListTheCommonIdsInTheCommonOrder)
{
    // The common order itself has no repeats.
    std::set<std::int32_t> distinct (std::begin (ColourIds::commonOrder), std::end (ColourIds::commonOrder));
    // A set keeps one copy of each id, so any repeat in commonOrder leaves it smaller than
    // numFull.
    EXPECT_EQ (distinct.size(), ColourIds::numFull);

    for (const auto& t : tables)
    {
        // A table of any other length stops the test here, before its rows are matched against
        // commonOrder.
        ASSERT_TRUE (t.numRows == ColourIds::numFull || t.numRows == ColourIds::numShort) << t.name;
        for (std::size_t i = 0; i < t.numRows; ++i)
        {
            // A full table maps row i to commonOrder[i]. A short table skips the gap, so its row
            // goes through shortTableRow to find the id it must match.
            const auto row = t.numRows == ColourIds::numFull ? i : ColourIds::shortTableRow (i);
            // Messages count rows from 1.
            EXPECT_EQ (t.rows[i].id, ColourIds::commonOrder[row]) << t.name << " row " << i + 1;
        }
    }
}

TEST (ColourTables, CommonOrderUsesTheJuceIdsItNames)
{
    // Spot checks against JUCE's enumerators, including both ends and the short-table gap.
    EXPECT_EQ (ColourIds::commonOrder[0], (std::int32_t) juce::TextButton::buttonColourId);
    EXPECT_EQ (ColourIds::commonOrder[21], (std::int32_t) juce::PopupMenu::backgroundColourId);
    EXPECT_EQ (ColourIds::commonOrder[47], (std::int32_t) juce::AlertWindow::backgroundColourId);
    EXPECT_EQ (ColourIds::commonOrder[76], (std::int32_t) juce::Label::textWhenEditingColourId);
    EXPECT_EQ (ColourIds::commonOrder[77], 0x1000440); // LassoComponent::lassoFillColourId (a class template)
    EXPECT_EQ (ColourIds::commonOrder[85], 0x1005006); // the keyboard's old up/down button id, kept
    EXPECT_EQ (ColourIds::commonOrder[97], (std::int32_t) juce::FileChooserDialogBox::titleTextColourId);
}

// Every class answers each id of its tables with the last table's colour that names it.
struct ClassCase
{
    const char* name;
    std::function<std::unique_ptr<juce::LookAndFeel>()> make;
    // The tables the class is expected to hold, in the order they are applied; for an id named in
    // more than one, the later table's colour is the one expected.
    std::vector<const TableCase*> applied;
};

TEST (ColourTables, EachClassHoldsItsTablesWithTheSubclassWinning)
{
    // Finds a table in tables by its name.
    const auto table = [] (const char* name) -> const TableCase*
    {
        for (const auto& t : tables)
            if (std::string (t.name) == name)
                return &t;
        return nullptr;
    };

    const ClassCase classes[] = {
        { "LookAndFeelContextMenu", [] { return std::make_unique<LookAndFeelContextMenu>(); }, { table ("contextMenuColours") } },
        { "LookAndFeelOverlay", [] { return std::make_unique<LookAndFeelOverlay>(); }, { table ("overlayColours") } },
        { "LfTextEditor", [] { return std::make_unique<LfTextEditor>(); }, { table ("overlayColours"), table ("textEditorColours") } },
        { "LfBubbleTextEditor", [] { return std::make_unique<LfBubbleTextEditor>(); }, { table ("overlayColours"), table ("bubbleTextEditorColours") } },
        { "LookAndFeelOverlayCheckbox", [] { return std::make_unique<LookAndFeelOverlayCheckbox>(); }, { table ("overlayColours"), table ("overlayCheckboxColours") } },
        { "LookAndFeelOverlaySymbol", [] { return std::make_unique<LookAndFeelOverlaySymbol>(); }, { table ("overlayColours") } },
        { "LookAndFeelOverlayButton", [] { return std::make_unique<LookAndFeelOverlayButton>(); }, { table ("overlayButtonColours") } },
    };

    for (const auto& c : classes)
    {
        auto lf = c.make();
        // Filling the map in applied order lets a later table's row overwrite an earlier one's for
        // the same id. For example, LfTextEditor's textEditorColours overrides overlayColours,
        // while ids found only in overlayColours keep that table's colour.
        std::map<std::int32_t, std::uint32_t> expected;
        for (auto* t : c.applied)
            for (std::size_t i = 0; i < t->numRows; ++i)
                expected[t->rows[i].id] = t->rows[i].argb;

        // Each id is checked once, against its final expected colour; std::hex makes the failure
        // message print the id in hex.
        for (const auto& [id, argb] : expected)
            EXPECT_EQ (lf->findColour (id).getARGB(), argb) << c.name << std::hex << " id 0x" << id;
    }
}

TEST (ColourTables, ValuesThatDistinguishTheClasses)
{
    LookAndFeelContextMenu menu;
    LookAndFeelOverlay overlay;
    LfTextEditor textEditor;
    LfBubbleTextEditor bubble;
    LookAndFeelOverlayCheckbox checkbox;
    LookAndFeelOverlaySymbol symbol;
    LookAndFeelOverlayButton button;

    struct Case { const char* what; juce::LookAndFeel* lf; int id; juce::uint32 argb; };
    // Single values that either tell the classes apart or show a subclass keeping its base's
    // colour, such as LfTextEditor still answering the overlay's menu background.
    const Case cases[] = {
        { "menu background",          &menu,       juce::PopupMenu::backgroundColourId,            0xffffffff },
        { "menu highlight",           &menu,       juce::PopupMenu::highlightedBackgroundColourId, 0xffe0e0e0 },
        { "menu toggle text",         &menu,       juce::ToggleButton::textColourId,               0xffffffff },
        { "overlay menu background",  &overlay,    juce::PopupMenu::backgroundColourId,            0xff383838 },
        { "overlay menu highlight",   &overlay,    juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
        { "overlay button text",      &overlay,    juce::TextButton::textColourOffId,              0xff111111 },
        { "overlay alert outline",    &overlay,    juce::AlertWindow::outlineColourId,             0xffffffff },
        { "text editor background",   &textEditor, juce::TextEditor::backgroundColourId,           0xffe3e3e3 },
        { "text editor text",         &textEditor, juce::TextEditor::textColourId,                 0xff111111 },
        { "text editor keeps menu",   &textEditor, juce::PopupMenu::backgroundColourId,            0xff383838 },
        { "bubble text",              &bubble,     juce::TextEditor::textColourId,                 0xff000000 },
        { "bubble label text",        &bubble,     juce::Label::textColourId,                      0xff000000 },
        { "bubble background",        &bubble,     juce::TextEditor::backgroundColourId,           0xffe3e3e3 },
        { "checkbox alert outline",   &checkbox,   juce::AlertWindow::outlineColourId,             0xff666666 },
        { "checkbox label text",      &checkbox,   juce::Label::textColourId,                      0xff111111 },
        { "symbol keeps overlay",     &symbol,     juce::TextButton::buttonColourId,               0xff111111 },
        { "flat button text",         &button,     juce::TextButton::textColourOnId,               0xffffffff },
        { "flat button highlight",    &button,     juce::TextEditor::highlightColourId,            0xff000000 },
        { "flat button menu",         &button,     juce::PopupMenu::backgroundColourId,            0xff383838 },
        { "flat button code editor",  &button,     0x1004502 /* CodeEditorComponent::highlightColourId */,   0xff000000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.lf->findColour (c.id).getARGB(), c.argb) << c.what;

    // The short tables leave the keyboard rows alone: the overlay's colour stays.
    EXPECT_EQ (checkbox.findColour (0x1004502 /* CodeEditorComponent::highlightColourId */).getARGB(), 0x20000000u);
}

TEST (ColourTables, BigLabelKeepsV4ColoursAndScalesOnItsOwn)
{
    // other is a second instance, there to show that changing scale on big leaves every other
    // object at 1.0.
    LookAndFeelBigLabel big, other;
    juce::LookAndFeel_V4 v4;
    // Every id of the common order must match a plain LookAndFeel_V4, and the slider thumb is
    // checked on its own as well.
    for (auto id : ColourIds::commonOrder)
        EXPECT_EQ (big.findColour (id), v4.findColour (id)) << std::hex << id;
    EXPECT_EQ (big.findColour (juce::Slider::thumbColourId), v4.findColour (juce::Slider::thumbColourId));

    EXPECT_EQ (big.scale, 1.0f);
    big.scale = 1.5f;
    EXPECT_EQ (other.scale, 1.0f);
}

} // namespace
