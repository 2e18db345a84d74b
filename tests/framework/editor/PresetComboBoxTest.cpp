/*
 * Checks PresetComboBox from outside: the tests flatten the context menu it builds into plain rows
 * and compare them with a fixed list, and they count layout passes while the scale changes. Each
 * case makes a new box and sets its public switches before createContextMenu is called, so no
 * state carries from one case to the next. The menu checks rest on rowsOf, which reduces a menu to
 * id, text and enabled state, and which fails any item shown ticked.
 */
#include "framework/editor/PresetComboBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One menu entry cut down to what the tests compare. A separator always becomes id 0 with empty
// text and disabled, so any two separators compare equal.
struct MenuRow
{
    int id; // 0 for a separator
    juce::String text;
    bool enabled;
};

// Walks only the top level of the menu, in order, through MenuItemIterator's default non-recursive
// walk. A ticked item adds a test failure but is still recorded, so the row count stays correct.
std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_FALSE (item.isTicked);
        if (item.isSeparator)
            rows.push_back ({ 0, {}, false });
        else
            rows.push_back ({ item.itemID, item.text, item.isEnabled });
    }
    return rows;
}

// userPresetsShown is left untouched here, and the menu is expected to hold the reset item alone.
// The other three switches are all on and still must not add their items, and only the reset
// switch decides whether that one row is enabled.
TEST (PresetComboBox, MenuHoldsOnlyResetWhileUserPresetsAreHidden)
{
    for (bool reset : { false, true })
    {
        PresetComboBox box;
        box.resetEnabled = reset;
        box.overwriteEnabled = box.deleteEnabled = box.revertDefaultEnabled = true;
        const auto rows = rowsOf (box.createContextMenu());
        ASSERT_EQ (rows.size(), 1u);
        EXPECT_EQ (rows[0].id, 1);
        EXPECT_EQ (rows[0].text, "Reset to Original State");
        EXPECT_EQ (rows[0].enabled, reset);
    }
}

// There are six cases: all off, each switch on alone, and all on. A lone switch shows that it
// enables only its own row, while ids 2, 8, 5, 6 and 7 are expected enabled in every case.
TEST (PresetComboBox, EachSwitchEnablesItsOwnItem)
{
    struct Switches
    {
        bool reset, overwrite, del, revert;
    };
    const Switches cases[] = { { false, false, false, false }, { true, false, false, false }, { false, true, false, false },
                               { false, false, true, false },  { false, false, false, true }, { true, true, true, true } };
    for (const auto& k : cases)
    {
        // Prints the four switches, so a failing case can be named.
        SCOPED_TRACE (testing::Message() << k.reset << k.overwrite << k.del << k.revert);
        PresetComboBox box;
        box.userPresetsShown = true;
        box.resetEnabled = k.reset;
        box.overwriteEnabled = k.overwrite;
        box.deleteEnabled = k.del;
        box.revertDefaultEnabled = k.revert;

        // Rows are listed in menu order, not id order: 8 and 9 sit between 4 and 5, and separators
        // split the menu into four groups.
        const std::vector<MenuRow> expected = {
            { 1, "Reset to Original State", k.reset },
            { 0, {}, false },
            { 2, "Save As New Global User Preset...", true },
            { 3, "Overwrite/Rename Selected User Preset...", k.overwrite },
            { 4, "Delete Selected User Preset", k.del },
            { 0, {}, false },
            { 8, "Save As Default State", true },
            { 9, "Revert Default State To Factory Setting", k.revert },
            { 0, {}, false },
            { 5, "Copy State (Cmd+C)", true },
            { 6, "Paste State (Cmd+V)", true },
            { 7, "Share State...", true },
        };
        const auto rows = rowsOf (box.createContextMenu());
        // An ASSERT stops the case here, so the loop below never indexes past the shorter vector.
        ASSERT_EQ (rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (rows[i].id, expected[i].id);
            EXPECT_EQ (rows[i].text, expected[i].text);
            EXPECT_EQ (rows[i].enabled, expected[i].enabled);
        }
    }
}

// Counts resized() calls and still runs the base layout, so the test can see how often setScale
// lays out without changing what the box does.
class CountingBox : public PresetComboBox
{
public:
    void resized() override
    {
        ++resizedCalls;
        PresetComboBox::resized();
    }
    int resizedCalls = 0;
};

TEST (PresetComboBox, SetScaleLaysOutOnlyOnAChangeAndScalesTheMenuStyle)
{
    CountingBox box;
    box.setBounds (0, 0, 200, 22);
    // setBounds has already run resized once, and zeroing the counter here leaves only the calls
    // that setScale causes.
    box.resizedCalls = 0;

    // Setting 1.0 is expected to lay out nothing. Then 1.25 set twice counts as one change (1
    // call), and 1.5 makes the second call, with the menu style following each new scale.
    box.setScale (1.0f);
    EXPECT_EQ (box.resizedCalls, 0);
    box.setScale (1.25f);
    box.setScale (1.25f);
    EXPECT_EQ (box.resizedCalls, 1);
    EXPECT_EQ (box.scale, 1.25f);
    EXPECT_EQ (box.contextMenuStyle.scale, 1.25f);
    box.setScale (1.5f);
    EXPECT_EQ (box.resizedCalls, 2);
    EXPECT_EQ (box.contextMenuStyle.scale, 1.5f);
}

} // namespace
