/*
 * Renders every menu the product editor builds into captioned gallery sheets at each UI scale,
 * without opening any popup window. Each menu becomes a MenuCell that measures its items through
 * the given look-and-feel and paints them with that look-and-feel's popup-menu drawing calls.
 * addMenuCells walks the sub-menus recursively so that each gets a cell of its own, and
 * writeMenuPage lays the cells out in a grid and writes the PNG. The test stops the editor's timer
 * thread so frames only advance through explicit frameTick calls, then sets the legend state that
 * the menu builders read before building them.
 */
#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include "support/Gallery.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace juce;

// A menu laid out and drawn item by item as JUCE's menu window does: ideal item sizes, section
// headers half as tall again, the border around, the item colour passed on when set.
struct MenuCell : Component
{
    // The highlighted id is only compared at paint time; an item with id 0 is never highlighted,
    // so passing 0 highlights nothing.
    MenuCell (LookAndFeel& l, const PopupMenu& m, int standardHeight, int highlightedId)
        : lf (l), highlighted (highlightedId)
    {
        // The border and every item size are asked for with these same options, so the measured
        // layout and the drawing agree.
        const PopupMenu::Options options = PopupMenu::Options().withStandardItemHeight (standardHeight);
        border = lf.getPopupMenuBorderSizeWithOptions (options);
        int width = 0, height = 0;
        // The false argument keeps the iterator on this level; each sub-menu gets its own cell
        // from addMenuCells instead.
        PopupMenu::MenuItemIterator it (m, false);
        while (it.next())
        {
            const auto& item = it.getItem();
            int w = 0, h = 0;
            lf.getIdealPopupMenuItemSizeWithOptions (item.text, item.isSeparator, item.isSectionHeader ? -1 : standardHeight,
                                                     w, h, options);
            // A header grows by half its height and a quarter of its width, in integer steps: 20
            // by 80 becomes 30 by 100, and a height of 21 becomes 31.
            if (item.isSectionHeader)
            {
                h += h / 2;
                w += w / 4;
            }
            // Each item's measured height is stored so that paint stacks the rows at exactly the
            // offsets used to size the cell.
            items.push_back ({ item.text, item.itemID, item.isSeparator, item.isSectionHeader, item.isEnabled, item.isTicked,
                               item.subMenu != nullptr, item.colour, h });
            width = jmax (width, w);
            height += h;
        }
        // Width is the widest item and height the sum of all items, plus the border on both sides;
        // an empty menu gives a cell of just the border.
        setSize (width + 2 * border, height + 2 * border);
    }

    void paint (Graphics& g) override
    {
        lf.drawPopupMenuBackground (g, getWidth(), getHeight());
        // Rows start inside the top border and advance by the heights stored in the constructor.
        int y = border;
        for (const auto& item : items)
        {
            const Rectangle<int> area (border, y, getWidth() - 2 * border, item.height);
            // The saved state is scoped to one row, so each clip reduction is undone before the
            // next row is drawn.
            Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area);
            // The item colour is passed only when it differs from a default-constructed Colour;
            // otherwise the look-and-feel uses its own text colour.
            if (item.header)
                lf.drawPopupMenuSectionHeader (g, area, item.text);
            else
                lf.drawPopupMenuItem (g, area, item.separator, item.enabled, item.id != 0 && item.id == highlighted,
                                      item.ticked, item.sub, item.text, {}, nullptr,
                                      item.colour != Colour() ? &item.colour : nullptr);
            y += item.height;
        }
    }

    // A copy of the fields paint needs, taken from each PopupMenu item in the constructor, so
    // painting does not go back to the menu.
    struct Item
    {
        String text;
        int id;
        bool separator, header, enabled, ticked, sub;
        Colour colour;
        int height;
    };
    // Held by reference: the look-and-feel must outlive the cell. Here it belongs to the editor,
    // whose scope outlasts the cells vector.
    LookAndFeel& lf;
    int highlighted = 0, border = 0;
    std::vector<Item> items;
};

// A menu and each of its sub-menus, one cell each, captioned with their path.
void addMenuCells (std::vector<std::unique_ptr<Component>>& cells, StringArray& captions, LookAndFeel& lf,
                   const PopupMenu& menu, const String& caption, int standardHeight, int highlightedId)
{
    // The parent cell comes before its sub-menus, so pages read depth first, such as "source" then
    // "source > item"; each cell push is matched by one caption, keeping both lists index-aligned.
    cells.push_back (std::make_unique<MenuCell> (lf, menu, standardHeight, highlightedId));
    captions.add (caption);
    PopupMenu::MenuItemIterator it (menu, false);
    while (it.next())
        if (auto* sub = it.getItem().subMenu.get())
            addMenuCells (cells, captions, lf, *sub, caption + " > " + it.getItem().text, standardHeight, highlightedId);
}

void writeMenuPage (const String& name, float scale, std::vector<std::unique_ptr<Component>>& cells,
                    const StringArray& captions, int columns)
{
    // Only raw pointers are handed to the sheet; the cells vector keeps ownership and must stay
    // alive until the sheet has been drawn.
    Array<Component*> components;
    for (auto& c : cells)
        components.add (c.get());
    const auto image = hvntest::gallerySheet (components, captions, columns, Colour (0xff303234));
    hvntest::writeGalleryPng (name, scale, image);
    // The content check runs after the PNG has been written, and its failure message names the
    // page and the scale.
    EXPECT_TRUE (hvntest::imageHasContent (image)) << name << " @" << scale;
}
} // namespace

// The legend's four menus and the context menu as the editor builds them, at each scale: weighting
// "Slope 3.5 dB/Oct", a second instance and two recent files for the source menu, the Option key
// held for the analyser's window choice and for Copy Data.
TEST (ProductMenusGallery, LegendAndContextMenus)
{
    using namespace hvn::zenthra;

    for (const float scale : hvntest::galleryScales)
    {
        hvntest::clearTestHome();
        // The test home is cleared and the settings document released so that each scale starts
        // from fresh settings rather than those saved by the previous pass.
        GlobalSettingsStore::releaseDocument();
        auto processor = std::make_unique<HvnZenthraAudioProcessor>();
        auto other = std::make_unique<HvnZenthraAudioProcessor>();
        other->setInstanceName ("Drum Bus", false);
        processor->controller.setSetting ("ui_scale", "scale", String (scale, 2));
        processor->controller.setSetting ("tooltip", "show_note", "1");
        {
            auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
            // After the thread stops, frames advance only through the explicit frameTick calls
            // below.
            editor->timerThread.stopThread (5000);
            editor->frameTick();
            // A scale mismatch stops this pass before any page could be written at the wrong size.
            ASSERT_EQ (editor->uiScale, scale);

            // Legend fields are set directly after the first frame and before the menus are built,
            // so each builder reads these values; the highlighted ids passed below are 2, 10000, 6
            // and 1 for the colour, source, weighting and analyser menus.
            editor->legendPanel.weightingIndex = 5;
            editor->legendPanel.rows[0].colourIndex = 12;
            editor->legendPanel.rows[1].sourceIndex = sourceFile;
            editor->recentReferences[0].name = "drums.wav";
            editor->recentReferences[1].name = "full mix reference.flac";
            processor->controller.setPresetStrings ("plotSourceFile_1", "drums.wav");

            // The same item height is used for all four legend menus, while the context menus
            // below pass 0 for it.
            const int itemHeight = editor->r (26);
            auto& custom = editor->customLookAndFeel;

            std::vector<std::unique_ptr<Component>> cells;
            StringArray captions;
            addMenuCells (cells, captions, custom, editor->makeColourMenu (0), "colour", itemHeight, 2);
            addMenuCells (cells, captions, custom, editor->makeSourceMenu (1), "source", itemHeight, 10000);
            addMenuCells (cells, captions, custom, editor->makeWeightingMenu(), "weighting", itemHeight, 6);
            addMenuCells (cells, captions, custom, editor->makeAnalyzerMenu (true), "analyser", itemHeight, 1);
            writeMenuPage ("product-legend-menus", scale, cells, captions, 5);

            cells.clear();
            captions.clear();
            // The context menu is drawn with the editor's separate context-menu look-and-feel, and
            // the highlighted id is 50000.
            const auto context = editor->makeContextMenu (editor->makeProductContextMenu ({}, true));
            addMenuCells (cells, captions, editor->contextMenuLookAndFeel, context, "context", 0, 50000);
            writeMenuPage ("product-context-menu", scale, cells, captions, 4);

            // Full screen: the size items disabled, no scale section.
            cells.clear();
            captions.clear();
            // fullScreen is switched on only while this menu is built and is set back at once,
            // before any later frame reads it.
            editor->fullScreen = true;
            const auto fullScreenMenu = editor->makeContextMenu (editor->makeProductContextMenu ({}, false));
            editor->fullScreen = false;
            // A single cell without addMenuCells, so no sub-menu cells are added to this page.
            cells.push_back (std::make_unique<MenuCell> (editor->contextMenuLookAndFeel, fullScreenMenu, 0, 0));
            captions.add ("context, full screen");
            writeMenuPage ("product-context-menu-fullscreen", scale, cells, captions, 1);
        }
        // The second instance goes first, then the edited processor, and only then is the shared
        // settings document released.
        other.reset();
        processor.reset();
        GlobalSettingsStore::releaseDocument();
    }
}
