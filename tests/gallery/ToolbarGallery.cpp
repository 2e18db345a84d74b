/*
 * Paints the toolbar look-and-feels' controls into gallery sheets at every UI scale: buttons in
 * each of six states, the state buttons, icon glyphs, preset box, labels, a text editor, the
 * preset menu and tooltips. Most entries are a Cell whose paint function calls the look-and-feel's
 * drawing methods on an unshown button configured with the wanted state, so hover and press states
 * can be shown without a mouse. A Page collects cells and captions in matching order and writes
 * them as one sheet. ToolbarDefaults must live for the whole test, because it installs the default
 * look-and-feel the plain fonts resolve through.
 */
#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/IconTypeface.h"
#include "framework/lookandfeel/LookAndFeelToolbar.h"
#include "framework/lookandfeel/LookAndFeelToolbarAB.h"
#include "framework/lookandfeel/LookAndFeelToolbarSymbol.h"

#include "support/Gallery.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

using namespace juce;

// The background behind every sheet on this page.
const Colour toolbarBackground (0xff3a3a3a);

// A cell that paints whatever the page asks, at a fixed size: lets a page show hover and
// press states that only a mouse could give a real button.
struct Cell : Component
{
    // The size is fixed at construction, and paint only forwards to the function, which carries
    // everything it draws.
    Cell (int w, int h, std::function<void (Graphics&)> f) : paintFunction (std::move (f)) { setSize (w, h); }
    void paint (Graphics& g) override { paintFunction (g); }
    std::function<void (Graphics&)> paintFunction;
};

// In the editor, plain fonts (the state letters, the copy-button texts) resolve through the
// default look-and-feel to Open Sans; the toolbar's own font mapping gives the same here.
struct ToolbarDefaults
{
    // The typeface cache is cleared after the default changes, so that fonts resolved under an
    // earlier default are not reused; it is cleared again on teardown for the tests that follow.
    ToolbarDefaults()
    {
        LookAndFeel::setDefaultLookAndFeel (&defaultLook);
        Typeface::clearTypefaceCache();
    }
    ~ToolbarDefaults()
    {
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        Typeface::clearTypefaceCache();
    }
    LookAndFeelToolbar defaultLook;
};

struct Page
{
    std::vector<std::unique_ptr<Component>> cells;
    StringArray captions;

    // Cells and captions are appended together so they stay index-aligned; the returned reference
    // stays valid because the vector holds pointers.
    Component& add (std::unique_ptr<Component> c, const String& caption)
    {
        cells.push_back (std::move (c));
        captions.add (caption);
        return *cells.back();
    }

    // Small buttons get a cell wide enough for their caption; they paint at its left.
    void paint (int w, int h, const String& caption, std::function<void (Graphics&)> f)
    {
        // The 78 floor only widens the cell: a 56-wide button at scale 1 gets a 78-wide cell,
        // while at 1.5 it is 84 wide and keeps that width.
        add (std::make_unique<Cell> (std::max (w, 78), h, std::move (f)), caption);
    }

    // Besides the content check, the written PNG file must exist on disk.
    void write (const String& name, float scale, int columns)
    {
        Array<Component*> components;
        for (auto& c : cells)
            components.add (c.get());
        const auto sheet = hvntest::gallerySheet (components, captions, columns, toolbarBackground);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        EXPECT_TRUE (hvntest::writeGalleryPng (name, scale, sheet).existsAsFile()) << name;
    }
};

struct ButtonState
{
    const char* caption;
    bool highlighted, down, toggled, enabled;
};

// "down" also sets highlighted, and the two disabled rows differ only in their toggle state.
const ButtonState buttonStates[] = {
    { "normal", false, false, false, true },  { "over", true, false, false, true },
    { "down", true, true, false, true },      { "on", false, false, true, true },
    { "disabled", false, false, false, false }, { "disabled on", false, false, true, false },
};

// Paints a toggle button of the given text and state with a look-and-feel's drawToggleButton.
void addToggle (Page& page, LookAndFeel_V4& lf, const String& text, const ButtonState& s, int w, int h, const String& caption)
{
    // The button is shared with the paint function, so it lives as long as the cell; it is never
    // shown, and only its state and size are read by the look-and-feel, which the function holds
    // by reference and which must outlive the page.
    auto button = std::make_shared<ToggleButton> (text);
    button->setLookAndFeel (&lf);
    button->setSize (w, h);
    button->setToggleState (s.toggled, dontSendNotification);
    button->setEnabled (s.enabled);
    page.paint (w, h, caption, [button, &lf, s] (Graphics& g) {
        lf.drawToggleButton (g, *button, s.highlighted, s.down);
    });
}

void addTextButton (Page& page, LookAndFeel_V4& lf, const String& text, const ButtonState& s, int w, int h, const String& caption)
{
    auto button = std::make_shared<TextButton> (text);
    button->setLookAndFeel (&lf);
    button->setSize (w, h);
    button->setToggleState (s.toggled, dontSendNotification);
    button->setEnabled (s.enabled);
    page.paint (w, h, caption, [button, &lf, s] (Graphics& g) {
        // The background is drawn with an empty colour, and the text goes on top of it.
        lf.drawButtonBackground (g, *button, {}, s.highlighted, s.down);
        lf.drawButtonText (g, *button, s.highlighted, s.down);
    });
}

// Scales a design size and rounds: 24 at scale 1.25 gives 30, and 56 at 1.5 gives 84.
int px (int n, float scale) { return roundToInt ((float) n * scale); }

//==============================================================================
TEST (ToolbarGallery, CopyButtonsAndTextButtons)
{
    ToolbarDefaults defaults;
    for (float scale : hvntest::galleryScales)
    {
        LookAndFeelToolbar lf;
        lf.scale = scale;
        Page page;
        const int w = px (56, scale), h = px (24, scale);
        for (const auto& s : buttonStates)
            addToggle (page, lf, "A > B", s, w, h, s.caption);
        for (const auto& s : buttonStates)
            addTextButton (page, lf, "Save", s, w, h, String ("text ") + s.caption);
        page.write ("toolbar-buttons", scale, 6);
    }
}

TEST (ToolbarGallery, StateButtons)
{
    ToolbarDefaults defaults;
    for (float scale : hvntest::galleryScales)
    {
        LookAndFeelToolbarAB ab;
        LookAndFeelToolbarBA ba;
        // Both look-and-feels get the same scale, and the toggles are given empty text, so
        // everything drawn comes from the look-and-feel.
        ab.scale = ba.scale = scale;
        Page page;
        const int w = px (40, scale), h = px (24, scale);
        for (const auto& s : buttonStates)
            addToggle (page, ab, {}, s, w, h, String ("A ") + s.caption);
        for (const auto& s : buttonStates)
            addToggle (page, ba, {}, s, w, h, String ("B ") + s.caption);
        page.write ("toolbar-ab", scale, 6);
    }
}

TEST (ToolbarGallery, IconButtons)
{
    ToolbarDefaults defaults;
    struct Icon { juce_wchar codePoint; const char* name; };
    const Icon icons[] = {
        { IconGlyph::arrowLeft, "undo" },  { IconGlyph::arrowRight, "redo" },   { IconGlyph::question, "help" },
        { IconGlyph::gear, "settings" },   { IconGlyph::caretUp, "previous" },  { IconGlyph::caretDown, "next" },
        { IconGlyph::desktop, "full screen" },
    };

    for (float scale : hvntest::galleryScales)
    {
        LookAndFeelToolbarSymbol lf;
        lf.scale = scale;
        Page page;
        const int w = px (28, scale), h = px (24, scale);
        for (const auto& icon : icons)
            addToggle (page, lf, iconText (icon.codePoint), buttonStates[0], w, h, icon.name);
        for (const auto& s : buttonStates)
            addToggle (page, lf, iconText (IconGlyph::gear), s, w, h, s.caption);

        // Bare glyphs (text buttons without a body of their own), on the toolbar background.
        const ButtonState bare[] = {
            { "bare", false, false, false, true },          { "bare over", true, false, false, true },
            { "bare down", true, true, false, true },       { "bare on", false, false, true, true },
            { "bare disabled", false, false, false, false }, { "bare dis. over", true, false, false, false },
        };
        // Only drawButtonText is called, so no button body is drawn under the glyph.
        for (const auto& s : bare)
        {
            auto button = std::make_shared<TextButton> (iconText (IconGlyph::desktop));
            button->setLookAndFeel (&lf);
            button->setSize (w, h);
            button->setToggleState (s.toggled, dontSendNotification);
            button->setEnabled (s.enabled);
            page.paint (w, h, s.caption, [button, &lf, s] (Graphics& g) {
                lf.drawButtonText (g, *button, s.highlighted, s.down);
            });
        }
        page.write ("toolbar-symbols", scale, 7);
    }
}

TEST (ToolbarGallery, PresetBoxLabelsAndTextEditors)
{
    ToolbarDefaults defaults;
    for (float scale : hvntest::galleryScales)
    {
        LookAndFeelToolbar lf;
        lf.scale = scale;
        Page page;
        const int w = px (180, scale), h = px (24, scale);

        for (const bool enabled : { true, false })
        {
            // Combo boxes and labels are added as real components and painted through their own
            // paint methods, unlike the text editor below.
            auto box = std::make_unique<ComboBox>();
            box->setLookAndFeel (&lf);
            box->addItem ("Factory Default", 1);
            box->addItem ("Wide Mix Check", 2);
            box->setSelectedId (1, dontSendNotification);
            box->setEnabled (enabled);
            box->setSize (w, h);
            page.add (std::move (box), enabled ? "preset box" : "preset box, disabled");
        }
        for (const bool enabled : { true, false })
        {
            auto label = std::make_unique<Label> (String(), "Label text");
            label->setLookAndFeel (&lf);
            label->setEnabled (enabled);
            label->setSize (w, h);
            page.add (std::move (label), enabled ? "label" : "label, disabled");
        }
        {
            auto editor = std::make_shared<TextEditor>();
            editor->setLookAndFeel (&lf);
            editor->setText ("Preset name");
            editor->setSize (w, h);
            // The text editor is drawn by hand: the background, then its text in the regular font
            // at 14 times the scale, inset 4 pixels on each side, and the outline last.
            page.paint (w, h, "text editor", [editor, &lf, w, h] (Graphics& g) {
                lf.fillTextEditorBackground (g, w, h, *editor);
                g.setColour (Colours::black);
                g.setFont (getRegularFont (14.0f * lf.scale));
                g.drawText (editor->getText(), 4, 0, w - 8, h, Justification::centredLeft);
                lf.drawTextEditorOutline (g, w, h, *editor);
            });
        }
        page.write ("toolbar-presetbox", scale, 2);
    }
}

TEST (ToolbarGallery, PresetMenu)
{
    ToolbarDefaults defaults;
    struct Item { String text; bool separator = false, active = true, highlighted = false, ticked = false, sub = false; String shortcut; };
    //                          text                   sep.   active highl. ticked sub    shortcut
    const std::vector<Item> items = {
        { "Factory Default",     false, true,  false, true,  false, {} },
        { "Wide Mix Check",      false, true,  true,  false, false, {} },
        { "Mastering Reference", false, true,  false, false, false, {} },
        { {},                    true,  true,  false, false, false, {} },
        { "Copy A to B",         false, true,  false, false, false, "Ctrl+C" },
        { "Not available",       false, false, false, false, false, {} },
        { "Banks",               false, true,  false, false, true,  {} },
    };

    for (float scale : hvntest::galleryScales)
    {
        LookAndFeelToolbar lf;
        lf.scale = scale;
        Page page;

        int width = 0, height = 0;
        std::vector<int> heights;
        for (const auto& item : items)
        {
            int iw = 0, ih = 0;
            // The menu is as wide as its widest item plus a scaled margin of 30; each item's
            // height is kept so paint can stack the rows.
            lf.getIdealPopupMenuItemSize (item.text, item.separator, px (24, scale), iw, ih);
            width = std::max (width, iw + px (30, scale));
            heights.push_back (ih);
            height += ih;
        }
        // The border stays 2 pixels at every scale, while the arrow strips scale; at scale 1 the
        // menu is the sum of the item heights plus 4 plus 24.
        const int border = 2, arrowH = px (12, scale);
        // Items and heights are copied into the function and lf is held by reference, so it must
        // outlive the page.
        page.paint (width, height + 2 * border + 2 * arrowH, "preset menu", [&lf, items, heights, width, height, border, arrowH] (Graphics& g) {
            const int total = height + 2 * border + 2 * arrowH;
            lf.drawPopupMenuBackground (g, width, total);
            // Items start below the top border and the up-arrow strip.
            int y = border + arrowH;
            for (std::size_t i = 0; i < items.size(); ++i)
            {
                const auto& it = items[i];
                lf.drawPopupMenuItem (g, { border, y, width - 2 * border, heights[i] }, it.separator, it.active, it.highlighted,
                                      it.ticked, it.sub, it.text, it.shortcut, nullptr, nullptr);
                y += heights[i];
            }
            {
                // This saved state ends before the down arrow, so its clip and origin do not carry
                // over.
                Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (0, border, width, arrowH);
                g.setOrigin (0, border);
                lf.drawPopupMenuUpDownArrow (g, width, arrowH, true);
            }
            Graphics::ScopedSaveState state (g);
            // The origin moves first and the clip is then given in the new coordinates, so the
            // strip starts at 0.
            g.setOrigin (0, total - border - arrowH);
            g.reduceClipRegion (0, 0, width, arrowH);
            lf.drawPopupMenuUpDownArrow (g, width, arrowH, false);
        });
        page.write ("toolbar-menu", scale, 1);
    }
}

TEST (ToolbarGallery, Tooltips)
{
    ToolbarDefaults defaults;
    const String tips[] = {
        "Undo",
        "Copies the settings of state A over state B",
        "Loads the next preset of the current bank. Hold the mouse down to step through the presets "
        "one after another, and release it at the one to keep.",
    };
    for (float scale : hvntest::galleryScales)
    {
        LookAndFeelToolbar lf;
        lf.scale = scale;
        Page page;
        for (const auto& tip : tips)
        {
            // Each cell takes the size the look-and-feel asks for that tip text, and its caption
            // gives the tip's length in characters.
            const auto bounds = lf.getTooltipBounds (tip, {}, {});
            page.paint (bounds.getWidth(), bounds.getHeight(), String (tip.length()) + " characters",
                        [&lf, tip, bounds] (Graphics& g) { lf.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight()); });
        }
        page.write ("toolbar-tooltip", scale, 1);
    }
}

} // namespace
