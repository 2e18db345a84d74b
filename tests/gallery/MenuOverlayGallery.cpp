/*
 * Paints look-and-feel drawing of menus, overlay controls, overlay variants, a dialog title bar
 * and alert boxes into gallery sheets at every gallery scale. Each cell is a Painter whose paint
 * runs a stored function. Page keeps cells and captions in step and turns them into a sheet.
 * GalleryDefaults makes an overlay look-and-feel the JUCE default for the life of each test. Owned
 * keeps controls alive and detaches them from their look-and-feels before those are destroyed,
 * which depends on the order of declarations inside each test.
 */
#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/IconTypeface.h"
#include "framework/lookandfeel/LookAndFeelContextMenu.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"

#include "support/Gallery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using namespace juce;

// A cell that paints whatever the page asks, at a fixed size.
struct Painter : Component
{
    // The size is fixed at construction; paintFunction may be replaced later, as onLight does.
    Painter (int w, int h, std::function<void (Graphics&)> f) : paintFunction (std::move (f)) { setSize (w, h); }
    void paint (Graphics& g) override { paintFunction (g); }
    std::function<void (Graphics&)> paintFunction;
};

// Plain fonts resolve through the default look-and-feel, which the editor sets to the overlay's.
struct GalleryDefaults
{
    GalleryDefaults()
    {
        // The typeface cache is cleared so fonts resolved under the previous default look-and-feel
        // are not reused.
        LookAndFeel::setDefaultLookAndFeel (&defaultLook);
        Typeface::clearTypefaceCache();
    }
    ~GalleryDefaults()
    {
        // Restores JUCE's own default and clears the cache again, so later tests do not pick up
        // the overlay's fonts.
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        Typeface::clearTypefaceCache();
    }
    // Lives as long as the GalleryDefaults object; AlertBoxes changes its scale for each pass.
    LookAndFeelOverlay defaultLook;
};

struct Page
{
    // cells[i] is captioned by captions[i]; add is the only place where both grow.
    std::vector<std::unique_ptr<Component>> cells;
    StringArray captions;

    // The reference is taken before the move, because c is empty afterwards. It stays valid while
    // the page owns the cell, so callers can keep using the object.
    template <typename C>
    C& add (std::unique_ptr<C> c, const String& caption)
    {
        auto& ref = *c;
        cells.push_back (std::move (c));
        captions.add (caption);
        return ref;
    }

    Painter& paint (int w, int h, const String& caption, std::function<void (Graphics&)> f)
    {
        return add (std::make_unique<Painter> (w, h, std::move (f)), caption);
    }

    // gallerySheet takes raw pointers, so the page must outlive the sheet call.
    Image sheet (int columns, Colour background = Colour (0xff808080)) const
    {
        Array<Component*> components;
        for (auto& c : cells)
            components.add (c.get());
        return hvntest::gallerySheet (components, captions, columns, background);
    }
};

// A menu row description: header rows are drawn as section headers, and colour, when not null, is
// handed to drawPopupMenuItem as the row's text colour.
struct MenuItem { String text; bool separator = false, header = false, active = true, highlighted = false, ticked = false, sub = false; String shortcut; const Colour* colour = nullptr; };

// A menu drawn item by item at the look-and-feel's ideal sizes, as a popup menu window would.
std::unique_ptr<Painter> menuPainter (LookAndFeel_V4& lf, const std::vector<MenuItem>& items)
{
    // Passing −1 as the standard item height lets the look-and-feel choose its own. Header rows
    // are made 1.5 times taller. A row with a shortcut needs 60 px more width, so an ideal width
    // of 100 becomes 160. The overall width is never below 160, and the height is the sum of all
    // rows.
    int width = 0, height = 0;
    std::vector<int> heights;
    for (const auto& item : items)
    {
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize (item.text, item.separator, -1, w, h);
        if (item.header)
            h = roundToInt ((float) h * 1.5f);
        width = jmax (width, w + (item.shortcut.isNotEmpty() ? 60 : 0));
        heights.push_back (h);
        height += h;
    }
    width = jmax (width, 160);

    // Items, heights and sizes are copied into the painter, but lf is held by reference. Each test
    // therefore declares its look-and-feels before the page that owns these painters.
    return std::make_unique<Painter> (width, height, [&lf, items, heights, width, height] (Graphics& g)
    {
        lf.drawPopupMenuBackground (g, width, height);
        int y = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            const Rectangle<int> area (0, y, width, heights[i]);
            // Saving and restoring the state per row means each row's clip reduction covers only
            // that row's area.
            Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area);
            if (item.header)
                lf.drawPopupMenuSectionHeader (g, area, item.text);
            else
                lf.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked, item.sub,
                                      item.text, item.shortcut, nullptr, item.colour);
            y += heights[i];
        }
    });
}

std::vector<MenuItem> sampleMenu()
{
    // The colour is static because MenuItem keeps only a pointer to it, and the painter's copies
    // of the items use that pointer after this function returns.
    static const Colour red (0xffcc2222);
    const auto item = [] (const char* text) { MenuItem m; m.text = text; return m; };

    std::vector<MenuItem> items;
    auto header = item ("Plot");                        header.header = true;        items.push_back (header);
    auto copy = item ("Copy plot data");                copy.shortcut = "Ctrl+C";    items.push_back (copy);
    // Highlighted and ticked together show the tick on a hovered row.
    auto freeze = item ("Freeze");                      freeze.highlighted = freeze.ticked = true; items.push_back (freeze);
    auto smoothing = item ("Smoothing");                smoothing.sub = true;        items.push_back (smoothing);
    // A separator row has empty text; its height comes from the separator flag passed to
    // getIdealPopupMenuItemSize.
    auto separator = item ("");                         separator.separator = true;  items.push_back (separator);
    auto inactive = item ("Not available");             inactive.active = false;     items.push_back (inactive);
    auto inactiveHi = item ("Not available, highlighted"); inactiveHi.active = false; inactiveHi.highlighted = true; items.push_back (inactiveHi);
    auto own = item ("Own red text");                   own.colour = &red;           items.push_back (own);
    auto ownHi = item ("Own red text, highlighted");    ownHi.colour = &red; ownHi.highlighted = true; items.push_back (ownHi);
    return items;
}

// Paints a JUCE button through the look-and-feel with the given mouse flags.
template <typename ButtonType>
std::unique_ptr<Painter> buttonPainter (LookAndFeel_V4& lf, std::shared_ptr<ButtonType> button, bool highlighted, bool down)
{
    // The button is shared with the painter, so it stays alive for as long as the cell. Toggle
    // buttons go through drawToggleButton; other buttons draw their background in the button
    // colour and then their text.
    return std::make_unique<Painter> (button->getWidth(), button->getHeight(), [&lf, button, highlighted, down] (Graphics& g)
    {
        if constexpr (std::is_same_v<ButtonType, ToggleButton>)
        {
            lf.drawToggleButton (g, *button, highlighted, down);
        }
        else
        {
            lf.drawButtonBackground (g, *button, button->findColour (TextButton::buttonColourId), highlighted, down);
            lf.drawButtonText (g, *button, highlighted, down);
        }
    });
}

template <typename ButtonType>
std::shared_ptr<ButtonType> makeButton (LookAndFeel& lf, const String& text, int w, int h, bool on = false, bool enabled = true)
{
    // The toggle state is set without notification so that no listener runs while the sample
    // control is built.
    auto b = std::make_shared<ButtonType> (text);
    b->setLookAndFeel (&lf);
    b->setSize (w, h);
    b->setToggleState (on, dontSendNotification);
    b->setEnabled (enabled);
    return b;
}

void writePage (const String& name, float scale, const Image& image)
{
    // The PNG is written before the check, so a blank page is still saved for inspection. The
    // failure message names the page and the scale.
    hvntest::writeGalleryPng (name, scale, image);
    EXPECT_TRUE (hvntest::imageHasContent (image)) << name << " @" << scale;
}

// Keeps components alive while their look-and-feels exist (declared after the look-and-feels).
struct Owned
{
    std::vector<std::shared_ptr<Component>> items;
    template <typename C> std::shared_ptr<C> keep (std::shared_ptr<C> c) { items.push_back (c); return c; }
    ~Owned()
    {
        // Every kept component drops its look-and-feel here. Because Owned is declared after the
        // look-and-feels, it is destroyed first, so no component still refers to a look-and-feel
        // when that look-and-feel is destroyed.
        for (auto& c : items)
            c->setLookAndFeel (nullptr);
    }
};

TEST (MenuOverlayGallery, Menus)
{
    GalleryDefaults defaults;
    for (auto scale : hvntest::galleryScales)
    {
        LookAndFeelContextMenu contextMenu;
        LookAndFeelOverlay overlay;
        // Both menu looks use the same scale, so the two menus can be compared side by side.
        contextMenu.scale = overlay.scale = scale;

        Page page;
        page.add (menuPainter (contextMenu, sampleMenu()), "context menu");
        page.add (menuPainter (overlay, sampleMenu()), "overlay menu");
        // The cell is two rows of 12 scaled pixels under one background: the up arrow is drawn
        // first, then the origin moves down one row for the down arrow. At scale 2 that is 320×48,
        // with 24 px rows.
        page.paint (scaledPixels (160, scale), scaledPixels (24, scale), "context scroll arrows", [&contextMenu, scale] (Graphics& g)
        {
            const int w = scaledPixels (160, scale), h = scaledPixels (12, scale);
            contextMenu.drawPopupMenuBackground (g, w, 2 * h);
            contextMenu.drawPopupMenuUpDownArrow (g, w, h, true);
            g.setOrigin (0, h);
            contextMenu.drawPopupMenuUpDownArrow (g, w, h, false);
        });
        page.paint (scaledPixels (160, scale), scaledPixels (24, scale), "overlay scroll arrows", [&overlay, scale] (Graphics& g)
        {
            const int w = scaledPixels (160, scale), h = scaledPixels (12, scale);
            overlay.drawPopupMenuBackground (g, w, 2 * h);
            overlay.drawPopupMenuUpDownArrow (g, w, h, true);
            g.setOrigin (0, h);
            overlay.drawPopupMenuUpDownArrow (g, w, h, false);
        });
        writePage ("menus", scale, page.sheet (4));
    }
}

TEST (MenuOverlayGallery, OverlayControls)
{
    GalleryDefaults defaults;
    for (auto scale : hvntest::galleryScales)
    {
        LookAndFeelOverlay lf;
        LookAndFeelContextMenu menuLook;
        lf.scale = menuLook.scale = scale;
        Owned owned;
        // Controls are 110×24 scaled pixels, or 220×48 at scale 2.
        const int bw = scaledPixels (110, scale), bh = scaledPixels (24, scale);

        Page page;
        const auto light = Colour (0xffdedede);
        auto onLight = [&] (std::unique_ptr<Painter> p)
        {
            // The old function is moved out and captured by value. A lambda that called
            // p->paintFunction would call itself instead of the wrapped painter.
            auto inner = std::move (p->paintFunction);
            p->paintFunction = [inner, light] (Graphics& g) { g.fillAll (light); inner (g); };
            return p;
        };

        // The same button is drawn in three mouse states: plain, hovered, and hovered and pressed.
        auto button = owned.keep (makeButton<TextButton> (lf, "Apply", bw, bh));
        page.add (onLight (buttonPainter (lf, button, false, false)), "button");
        page.add (onLight (buttonPainter (lf, button, true, false)), "button, mouse over");
        page.add (onLight (buttonPainter (lf, button, true, true)), "button, pressed");
        page.add (onLight (buttonPainter (lf, owned.keep (makeButton<TextButton> (lf, "Disabled", bw, bh, false, false)), false, false)), "button, disabled");

        auto toggleOff = owned.keep (makeButton<ToggleButton> (lf, "Show grid", bw, bh));
        auto toggleOn = owned.keep (makeButton<ToggleButton> (lf, "Show grid", bw, bh, true));
        page.add (onLight (buttonPainter (lf, toggleOff, false, false)), "toggle, off");
        page.add (onLight (buttonPainter (lf, toggleOn, false, false)), "toggle, on");
        page.add (onLight (buttonPainter (lf, toggleOn, false, true)), "toggle, pressed");

        auto label = owned.keep (std::make_shared<Label> ("label", "Instance name"));
        label->setLookAndFeel (&lf);
        label->setSize (bw, bh);
        page.add (onLight (std::make_unique<Painter> (bw, bh, [&lf, label] (Graphics& g) { lf.drawLabel (g, *label); })), "label");

        auto editor = owned.keep (std::make_shared<TextEditor>());
        editor->setLookAndFeel (&lf);
        editor->setSize (bw, bh);
        // The font size follows the scale: 14 at scale 1, 28 at scale 2.
        editor->setFont (getRegularFont (14.0f * scale));
        editor->setText ("Text editor");
        page.add (onLight (std::make_unique<Painter> (bw, bh, [editor] (Graphics& g) { editor->paintEntireComponent (g, true); })), "text editor");

        auto combo = owned.keep (std::make_shared<ComboBox>());
        combo->setLookAndFeel (&lf);
        combo->addItem ("Combo item", 1);
        combo->setSelectedId (1, dontSendNotification);
        combo->setSize (bw, bh);
        page.add (onLight (std::make_unique<Painter> (bw, bh, [combo] (Graphics& g) { combo->paintEntireComponent (g, true); })), "combo box");

        auto slider = owned.keep (std::make_shared<Slider> (Slider::LinearHorizontal, Slider::NoTextBox));
        slider->setLookAndFeel (&lf);
        slider->setSize (bw, bh);
        page.add (onLight (std::make_unique<Painter> (bw, bh, [slider] (Graphics& g) { slider->paintEntireComponent (g, true); })), "slider (frame only)");

        const String tip ("Tooltips of overlays wrap their text in balanced lines up to a width that follows the scale");
        // Only the width and height of the tooltip bounds are used; the position is ignored.
        const auto tipBounds = lf.getTooltipBounds (tip, {}, {});
        page.paint (tipBounds.getWidth(), tipBounds.getHeight(), "overlay tooltip", [&lf, tip, tipBounds] (Graphics& g)
        {
            lf.drawTooltip (g, tip, tipBounds.getWidth(), tipBounds.getHeight());
        });
        const auto menuTip = menuLook.getTooltipBounds (tip, {}, {});
        // The same text goes through the menu look, so both tooltip wrappings appear on one page.
        page.paint (menuTip.getWidth(), menuTip.getHeight(), "menu tooltip", [&menuLook, tip, menuTip] (Graphics& g)
        {
            menuLook.drawTooltip (g, tip, menuTip.getWidth(), menuTip.getHeight());
        });

        writePage ("overlay-controls", scale, page.sheet (4));
    }
}

TEST (MenuOverlayGallery, OverlayVariants)
{
    GalleryDefaults defaults;
    for (auto scale : hvntest::galleryScales)
    {
        LfTextEditor textLook;
        LfBubbleTextEditor bubbleLook;
        LookAndFeelOverlayCheckbox checkLook;
        LookAndFeelOverlaySymbol symbolLook;
        LookAndFeelOverlayButton flatLook;
        LookAndFeelBigLabel bigLook;
        // bigLook's scale is set on its own line; the other five are set in one chain.
        textLook.scale = bubbleLook.scale = checkLook.scale = symbolLook.scale = flatLook.scale = scale;
        bigLook.scale = scale;
        Owned owned;

        const int bw = scaledPixels (120, scale), bh = scaledPixels (24, scale);
        const auto light = Colour (0xffdedede);
        Page page;
        // Every cell here gets the light fill before its drawing runs.
        auto cell = [&] (int w, int h, const String& caption, std::function<void (Graphics&)> f)
        {
            page.paint (w, h, caption, [light, f] (Graphics& g) { g.fillAll (light); f (g); });
        };

        auto editor = owned.keep (std::make_shared<TextEditor>());
        editor->setLookAndFeel (&textLook);
        editor->setSize (bw, bh);
        editor->setFont (getRegularFont (15.0f * scale));
        editor->setText ("Preset name");
        cell (bw, bh, "LfTextEditor editor", [editor] (Graphics& g) { editor->paintEntireComponent (g, true); });

        auto textLabel = owned.keep (std::make_shared<Label> ("l", "A label that squeezes to fit"));
        textLabel->setLookAndFeel (&textLook);
        // Allows the label text to be squeezed down to half its width before it is cut off.
        textLabel->setMinimumHorizontalScale (0.5f);
        textLabel->setSize (bw, bh);
        cell (bw, bh, "LfTextEditor label", [&textLook, textLabel] (Graphics& g) { textLook.drawLabel (g, *textLabel); });

        auto bubbleLabel = owned.keep (std::make_shared<Label> ("l", "Help tip text"));
        bubbleLabel->setLookAndFeel (&bubbleLook);
        bubbleLabel->setSize (bw, bh);
        // This one cell is painted over white instead of the light fill.
        cell (bw, bh, "bubble label", [&bubbleLook, bubbleLabel] (Graphics& g) { g.fillAll (Colours::white); bubbleLook.drawLabel (g, *bubbleLabel); });

        // Check boxes are 1.5 times the control width, which is 180 px at scale 1.
        auto checkOff = owned.keep (makeButton<ToggleButton> (checkLook, "Check for updates", bw + bw / 2, bh));
        auto checkOn = owned.keep (makeButton<ToggleButton> (checkLook, "Check for updates", bw + bw / 2, bh, true));
        cell (checkOff->getWidth(), bh, "check box, off", [&checkLook, checkOff] (Graphics& g) { checkLook.drawToggleButton (g, *checkOff, false, false); });
        cell (checkOn->getWidth(), bh, "check box, on", [&checkLook, checkOn] (Graphics& g) { checkLook.drawToggleButton (g, *checkOn, false, false); });
        cell (checkOn->getWidth(), bh, "check box, on, pressed", [&checkLook, checkOn] (Graphics& g) { checkLook.drawToggleButton (g, *checkOn, true, true); });

        const int sw = scaledPixels (24, scale);
        const juce_wchar glyphs[] = { IconGlyph::wasteBin, IconGlyph::openFolder, IconGlyph::globe, IconGlyph::facebook,
                                      IconGlyph::twitter, IconGlyph::cross };
        for (auto glyph : glyphs)
        {
            auto symbol = owned.keep (makeButton<TextButton> (symbolLook, iconText (glyph), sw, sw));
            symbol->setColour (TextButton::textColourOffId, Colour (0xff333333));
            // Each symbol cell is captioned with its glyph code in hex.
            cell (sw, sw, "symbol " + String::toHexString ((int) glyph), [&symbolLook, symbol] (Graphics& g)
            {
                // The background is drawn with an empty colour argument; the text colour is the
                // one set on the button just above.
                symbolLook.drawButtonBackground (g, *symbol, {}, false, false);
                symbolLook.drawButtonText (g, *symbol, false, false);
            });
        }
        auto disabledSymbol = owned.keep (makeButton<TextButton> (symbolLook, iconText (IconGlyph::wasteBin), sw, sw, false, false));
        // Only the text is drawn for the disabled symbol.
        cell (sw, sw, "symbol, disabled", [&symbolLook, disabledSymbol] (Graphics& g) { symbolLook.drawButtonText (g, *disabledSymbol, false, false); });
        for (auto glyph : { IconGlyph::caretUp, IconGlyph::caretDown })
        {
            auto symbolToggle = owned.keep (makeButton<ToggleButton> (symbolLook, iconText (glyph), sw, sw));
            cell (sw, sw, "symbol toggle " + String::toHexString ((int) glyph), [&symbolLook, symbolToggle] (Graphics& g)
            {
                symbolLook.drawToggleButton (g, *symbolToggle, false, false);
            });
        }

        auto flatButton = owned.keep (makeButton<TextButton> (flatLook, "Local data", bw, bh));
        // The flat button is drawn as text only, with no background call.
        cell (bw, bh, "flat button", [&flatLook, flatButton] (Graphics& g) { flatLook.drawButtonText (g, *flatButton, false, false); });
        auto tabOff = owned.keep (makeButton<ToggleButton> (flatLook, "General", bw, bh));
        auto tabOn = owned.keep (makeButton<ToggleButton> (flatLook, "About", bw, bh, true));
        cell (bw, bh, "flat toggle, off", [&flatLook, tabOff] (Graphics& g) { flatLook.drawToggleButton (g, *tabOff, false, false); });
        cell (bw, bh, "flat toggle, mouse over", [&flatLook, tabOff] (Graphics& g) { flatLook.drawToggleButton (g, *tabOff, true, false); });
        cell (bw, bh, "flat toggle, on", [&flatLook, tabOn] (Graphics& g) { flatLook.drawToggleButton (g, *tabOn, false, false); });

        auto flatLabel = owned.keep (std::make_shared<Label> ("l", "Flat label"));
        flatLabel->setLookAndFeel (&flatLook);
        flatLabel->setColour (Label::textColourId, Colour (0xff222222));
        flatLabel->setSize (bw, bh);
        cell (bw, bh, "flat label", [&flatLook, flatLabel] (Graphics& g) { flatLook.drawLabel (g, *flatLabel); });

        // The big label cell is 220×40 scaled pixels.
        const int bigW = scaledPixels (220, scale), bigH = scaledPixels (40, scale);
        auto bigLabel = owned.keep (std::make_shared<Label> ("l", "Settings"));
        bigLabel->setLookAndFeel (&bigLook);
        bigLabel->setSize (bigW, bigH);
        cell (bigW, bigH, "big label", [&bigLook, bigLabel] (Graphics& g) { bigLook.drawLabel (g, *bigLabel); });

        writePage ("overlay-variants", scale, page.sheet (4));
    }
}

TEST (MenuOverlayGallery, DialogTitleBar)
{
    GalleryDefaults defaults;
    for (auto scale : hvntest::galleryScales)
    {
        LookAndFeelOverlay lf;
        lf.scale = scale;
        // The false argument keeps the window off the desktop, so this page runs without a
        // display.
        DocumentWindow window ("Share preset", Colour (0xffeeeeee), DocumentWindow::closeButton, false);
        window.setLookAndFeel (&lf);
        window.setUsingNativeTitleBar (false);
        // As the dialog window asks for it: JUCE centres titles by default.
        window.setTitleBarTextCentred (false);
        window.setTitleBarHeight (scaledPixels (30, scale));
        window.setSize (scaledPixels (320, scale), scaledPixels (90, scale));
        // Called once the look-and-feel, title bar settings and size are in place, so the window
        // refreshes from all of them before it is painted.
        window.lookAndFeelChanged();

        Page page;
        page.paint (window.getWidth(), window.getHeight(), "dialog title bar", [&window] (Graphics& g) { window.paintEntireComponent (g, true); });
        writePage ("dialog-title-bar", scale, page.sheet (1));
        // The window drops the look-and-feel before this loop pass ends.
        window.setLookAndFeel (nullptr);
    }
}

TEST (MenuOverlayGallery, AlertBoxes)
{
    // Alert windows live on the desktop: this page needs a display.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";

    GalleryDefaults defaults;
    for (auto scale : hvntest::galleryScales)
    {
        // Alert windows are built by the default look-and-feel, so its scale is set for this pass.
        defaults.defaultLook.scale = scale;
        // buttons is the button count handed to createAlertWindow; unused button texts are empty.
        struct Box { int buttons; const char* title; const char* message; const char* b1; const char* b2; const char* b3; };
        const Box boxes[] = {
            { 1, "Preset saved", "The preset was written to the local data folder.", "OK", "", "" },
            { 2, "Delete local data", "Delete all settings and presets of this plug-in?", "Delete", "Keep", "" },
            { 3, "Unsaved changes", "Save the changes to the current preset before loading another one?", "Save", "Discard", "Cancel" },
        };

        // The vector owns the created windows, and the painters only hold raw pointers. The vector
        // is declared before the page, so the windows outlive the cells that paint them.
        std::vector<std::unique_ptr<AlertWindow>> windows;
        Page page;
        for (const auto& box : boxes)
        {
            windows.emplace_back (defaults.defaultLook.createAlertWindow (box.title, box.message, box.b1, box.b2, box.b3,
                                                                         MessageBoxIconType::NoIcon, box.buttons, nullptr));
            auto* w = windows.back().get();
            // The caption is the button count, for example "2 button(s)".
            page.paint (w->getWidth(), w->getHeight(), String (box.buttons) + " button(s)", [w] (Graphics& g) { w->paintEntireComponent (g, true); });
        }
        writePage ("alert-boxes", scale, page.sheet (3));
        // Sets the default look back to scale 1 after each pass.
        defaults.defaultLook.scale = 1.0f;
    }
}

} // namespace
