/*
 * Builds captioned gallery sheets of the product look-and-feels (rotary sliders, colour and style
 * swatches, combo buttons, symbol buttons, plain controls and a popup menu) at each gallery scale,
 * and writes each sheet as a PNG with a content check. A ProductPage holds one instance of every
 * product look-and-feel, all scaled at construction. It also owns the components and keeps one
 * caption per sheet cell. Controls that are drawn in place use add. Hover and press states, which
 * a component cannot be put into directly, use addButtonState: an off-sheet button is drawn by a
 * PaintedCell through the look-and-feel's own draw calls.
 */
#include "display/ProductPalette.h"
#include "framework/lookandfeel/IconTypeface.h"
#include "product/lookandfeel/LookAndFeelComboButton.h"
#include "product/lookandfeel/LookAndFeelComboButtonRightSmall.h"
#include "product/lookandfeel/LookAndFeelCustom.h"
#include "product/lookandfeel/LookAndFeelSwatchButtons.h"
#include "product/lookandfeel/LookAndFeelSymbol.h"

#include "support/Gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using namespace juce;

// The dark fill behind every sheet, standing in for the product's panel colour.
const Colour productBackground (0xff1e1e1e);

// A cell painted by the page itself, so that hover and press states can be shown.
struct PaintedCell : Component
{
    // The cell is sized once here, and each paint simply forwards to the stored drawing function.
    PaintedCell (int w, int h, std::function<void (Graphics&)> f) : paintFunction (std::move (f)) { setSize (w, h); }
    void paint (Graphics& g) override { paintFunction (g); }
    std::function<void (Graphics&)> paintFunction;
};

// The page's look-and-feels, controls and captions. Controls are detached from their
// look-and-feels before those go.
struct ProductPage
{
    // all() runs in the constructor body, after every look-and-feel member has been constructed,
    // so each one receives the page scale.
    explicit ProductPage (float s) : scale (s)
    {
        for (auto* lf : all())
            lf->scale = s;
    }

    // The destructor body runs before the members are destroyed. Detaching here means no component
    // still uses a look-and-feel when the look-and-feel members are torn down.
    ~ProductPage()
    {
        for (auto& c : controls)
            c->setLookAndFeel (nullptr);
        for (auto& c : cells)
            c->setLookAndFeel (nullptr);
    }

    // Design pixels are scaled and rounded, e.g. 90 at scale 1.5 gives 135.
    int px (float n) const { return roundToInt (n * scale); }

    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> c, LookAndFeel& lf, int w, int h, const String& caption)
    {
        // The reference is taken before the unique_ptr moves into the vector. The object stays on
        // the heap, so the returned reference stays valid across later vector growth.
        auto& ref = *c;
        c->setLookAndFeel (&lf);
        c->setSize (px ((float) w), px ((float) h));
        // The caption is appended at the same time as the cell, so captions[i] labels cells[i];
        // sheet() relies on that pairing.
        captions.add (caption);
        cells.push_back (std::move (c));
        return ref;
    }

    // A cell that draws `button` (kept off the sheet) with the given look-and-feel and flags.
    void addButtonState (std::unique_ptr<Button> button, LookAndFeel& lf, int w, int h, bool highlighted, bool down,
                         const String& caption)
    {
        // The button itself is never placed on the sheet; `controls` keeps it alive so the painted
        // cell can keep referring to it.
        auto* b = button.get();
        b->setLookAndFeel (&lf);
        b->setSize (px ((float) w), px ((float) h));
        controls.push_back (std::move (button));
        captions.add (caption);
        // Cells at least 100 px wide, so that the state captions stay readable.
        cells.push_back (std::make_unique<PaintedCell> (std::max (100, b->getWidth()), b->getHeight(), [b, &lf, highlighted, down] (Graphics& g)
        {
            // ToggleButton is tested first because it has its own draw call and takes no separate
            // background or text pass.
            if (auto* toggle = dynamic_cast<ToggleButton*> (b))
            {
                lf.drawToggleButton (g, *toggle, highlighted, down);
                return;
            }
            // Other buttons get a background in their buttonColourId colour with the requested
            // hover and press flags; text is drawn only if the button is a TextButton.
            lf.drawButtonBackground (g, *b, b->findColour (TextButton::buttonColourId), highlighted, down);
            if (auto* text = dynamic_cast<TextButton*> (b))
                lf.drawButtonText (g, *text, highlighted, down);
        }));
    }

    // The raw pointers are gathered in cell order, so each image lines up with the caption added
    // alongside it.
    Image sheet (int columns) const
    {
        Array<Component*> list;
        for (auto& c : cells)
            list.add (c.get());
        return hvntest::gallerySheet (list, captions, columns, productBackground);
    }

    // The eleven look-and-feels are returned through their common LookAndFeelCustom base, which is
    // what lets the constructor set `scale` on each of them.
    std::vector<LookAndFeelCustom*> all()
    {
        return { &custom, &gr, &naked, &combo, &comboRight, &small, &colour, &style, &symbol, &nakedSymbol, &arbiter };
    }

    float scale;
    LookAndFeelCustom custom;
    LookAndFeelGRSlider gr;
    LookAndFeelNakedButton naked;
    LookAndFeelComboButton combo;
    LookAndFeelComboButtonRight comboRight;
    LookAndFeelComboButtonRightSmall small;
    LookAndFeelColourComboButton colour;
    LookAndFeelStyleComboButton style;
    LookAndFeelCustomSymbol symbol;
    LookAndFeelNakedButtonSymbol nakedSymbol;
    LookAndFeelArbiter arbiter;

    // `controls` holds the off-sheet buttons drawn by painted cells, while `cells` holds what
    // appears on the sheet.
    std::vector<std::unique_ptr<Component>> controls;
    std::vector<std::unique_ptr<Component>> cells;
    StringArray captions;
};

// The failure message includes the page name and scale, so a blank sheet can be traced to its
// scale pass.
void writePage (const String& name, float scale, const Image& image)
{
    hvntest::writeGalleryPng (name, scale, image);
    EXPECT_TRUE (hvntest::imageHasContent (image)) << name << " @" << scale;
}

TEST (ProductControlsGallery, RotarySliders)
{
    for (float s : hvntest::galleryScales)
    {
        ProductPage page (s);
        // Two styles times five values gives ten knobs; with five columns, each style fills one
        // row.
        for (int styleIndex = 0; styleIndex < 2; ++styleIndex)
            for (double value : { 0.0, 0.25, 0.5, 0.75, 1.0 })
            {
                // The cast gives both branches of the conditional the same type, since the two
                // look-and-feel members have different classes.
                auto& lf = styleIndex == 0 ? static_cast<LookAndFeel&> (page.custom) : page.gr;
                // The caption joins the style, the value with two decimals and a note for the last
                // knob, e.g. "GR 1.00, name with line feed".
                auto& knob = page.add (std::make_unique<Slider> (Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox),
                                       lf, 90, 90, (styleIndex == 0 ? "plain " : "GR ") + String (value, 2)
                                                       + (value == 1.0 ? ", name with line feed" : ""));
                knob.setRange (0.0, 1.0);
                knob.setValue (value, dontSendNotification);
                // A line feed raises the name by a twice-scaled offset: above the knob from 1.25 on.
                knob.setName (value == 1.0 ? "Two\nlines" : "Gain");
            }
        writePage ("product-rotary", s, page.sheet (5));
    }
}

TEST (ProductControlsGallery, ColourSwatches)
{
    const StringArray names ("Red", "Orange", "Yellow", "Olive", "Green", "Blue", "Azure", "Violet",
                             "Magenta", "White", "BrightGrey", "DarkGrey", "Spectrum", "Warm Spectr.", "Cold Spectr.");
    for (float s : hvntest::galleryScales)
    {
        ProductPage page (s);
        // One button is drawn per palette choice. Its caption and palette colour are both looked
        // up with the same index.
        for (int choice = 0; choice < ProductPalette::numPlotColourChoices; ++choice)
        {
            auto& button = page.add (std::make_unique<TextButton> (names[choice]), page.colour, 80, 30, names[choice]);
            button.setColour (TextButton::textColourOnId, plotColourForIndex (choice));
        }
        writePage ("product-colour-swatches", s, page.sheet (5));
    }
}

TEST (ProductControlsGallery, StyleSwatches)
{
    const StringArray styles ("Line", "Half Fill", "Fill", "XRay");
    const StringArray colourNames ("Red", "Orange", "Yellow", "Olive", "Green", "Blue", "Azure", "Violet",
                                   "Magenta", "White", "BrightGrey", "DarkGrey", "Spectrum", "Warm Spectr.", "Cold Spectr.");
    for (float s : hvntest::galleryScales)
    {
        ProductPage page (s);
        // Five colour choices are shown, by index: Blue, Red, Spectrum, Warm Spectr. and Cold
        // Spectr.
        for (int choice : { 5, 0, 12, 13, 14 })
        {
            // ID 0 leaves the box with no selection, which is captioned "none". IDs 1 to 4 select
            // styles[id - 1], because addItemList numbers the items from 1.
            for (int id = 0; id <= 4; ++id)
            {
                auto& box = page.add (std::make_unique<ComboBox>(), page.style, 80, 30,
                                      (id == 0 ? String ("none") : styles[id - 1]) + ", " + colourNames[choice]);
                box.addItemList (styles, 1);
                box.setSelectedId (id, dontSendNotification);
                box.setColour (TextButton::textColourOnId, plotColourForIndex (choice));
            }
        }
        writePage ("product-style-swatches", s, page.sheet (5));
    }
}

TEST (ProductControlsGallery, ComboButtonsWithLongTexts)
{
    // Short, cut at the end, and wider than the button (the last six characters kept).
    const StringArray texts ("Input", "Sidechain Input 3", "Reference file AB-123", "Recording 2024-05-17 take 4.wav", "      xyz");
    for (float s : hvntest::galleryScales)
    {
        ProductPage page (s);
        // The same five texts go through three button look-and-feels, so truncation can be
        // compared row by row.
        for (const auto& text : texts)
            page.add (std::make_unique<TextButton> (text), page.combo, 140, 30, "combo: " + text.trim());
        for (const auto& text : texts)
            page.add (std::make_unique<TextButton> (text), page.comboRight, 140, 30, "right: " + text.trim());
        for (const auto& text : texts)
            page.add (std::make_unique<TextButton> (text), page.small, 110, 24, "small: " + text.trim());

        // ID 1 selects "Max 0 dB", the first item.
        auto& box = page.add (std::make_unique<ComboBox>(), page.small, 110, 24, "small combo box");
        box.addItemList ({ "Max 0 dB", "Max -20 dB" }, 1);
        box.setSelectedId (1, dontSendNotification);
        auto& plainBox = page.add (std::make_unique<ComboBox>(), page.custom, 150, 30, "combo box");
        plainBox.addItemList ({ "1/3 octave", "1/6 octave" }, 1);
        // ID 2 selects "1/6 octave", the second item.
        plainBox.setSelectedId (2, dontSendNotification);
        // The naked box has no items, so it is drawn with no selection.
        page.add (std::make_unique<ComboBox>(), page.naked, 60, 30, "naked combo box");
        page.add (std::make_unique<Label> (String(), "Range"), page.small, 110, 24, "small label");
        auto& disabled = page.add (std::make_unique<Label> (String(), "Max"), page.small, 110, 24, "small label disabled");
        disabled.setEnabled (false);

        writePage ("product-combo-buttons", s, page.sheet (5));
    }
}

TEST (ProductControlsGallery, SymbolButtons)
{
    // `on` and `enabled` are set on the button itself, while `highlighted` and `down` are only
    // passed as flags to the draw calls.
    struct State { const char* name; bool on, enabled, highlighted, down; };
    const State states[] = {
        { "normal", false, true, false, false }, { "over", false, true, true, false }, { "down", false, true, true, true },
        { "on", true, true, false, false }, { "disabled", false, false, false, false }, { "on, disabled", true, false, false, false },
    };

    for (float s : hvntest::galleryScales)
    {
        ProductPage page (s);
        // The lambda captures the page by reference, so every button it makes is owned by
        // `page.controls`.
        auto addStates = [&] (LookAndFeel& lf, const String& label, juce_wchar glyph, int w, int h)
        {
            for (const auto& st : states)
            {
                auto button = std::make_unique<TextButton> (iconText (glyph));
                button->setToggleState (st.on, dontSendNotification);
                button->setEnabled (st.enabled);
                page.addButtonState (std::move (button), lf, w, h, st.highlighted, st.down, label + " " + st.name);
            }
        };
        addStates (page.symbol, "symbol", IconGlyph::pause, 48, 32);
        addStates (page.arbiter, "arbiter", IconGlyph::pause, 60, 32);
        addStates (page.nakedSymbol, "naked", IconGlyph::wrench, 48, 24);

        // Toggle buttons go through the drawToggleButton branch of addButtonState, unlike the text
        // buttons above.
        for (const auto& st : states)
        {
            auto toggle = std::make_unique<ToggleButton> (iconText (IconGlyph::pause));
            toggle->setToggleState (st.on, dontSendNotification);
            toggle->setEnabled (st.enabled);
            page.addButtonState (std::move (toggle), page.symbol, 60, 30, st.highlighted, st.down, String ("toggle ") + st.name);
        }

        auto clearOn = std::make_unique<ToggleButton> (iconText (IconGlyph::pause));
        clearOn->setToggleState (true, dontSendNotification);
        // A transparent on-colour shows how a ticked toggle looks when its on-state fill adds
        // nothing.
        clearOn->setColour (TextButton::buttonOnColourId, Colours::transparentBlack);
        page.addButtonState (std::move (clearOn), page.symbol, 60, 30, false, false, "toggle, clear on colour");

        page.add (std::make_unique<Label> (String(), iconText (IconGlyph::gear)), page.symbol, 48, 32, "symbol label");
        // Five glyphs in a 48-pixel label show how the symbol style handles text wider than its
        // box.
        page.add (std::make_unique<Label> (String(), iconText (IconGlyph::gear) + iconText (IconGlyph::globe) + iconText (IconGlyph::wrench)
                                                     + iconText (IconGlyph::tick) + iconText (IconGlyph::cross)),
                  page.symbol, 48, 32, "long label");
        auto& disabled = page.add (std::make_unique<Label> (String(), iconText (IconGlyph::gear)), page.symbol, 48, 32, "label disabled");
        disabled.setEnabled (false);

        // Three styles of six states each, six toggles, the clear-on toggle and three labels make
        // 28 cells, so six columns put one style per row.
        writePage ("product-symbol-buttons", s, page.sheet (6));
    }
}

TEST (ProductControlsGallery, PlainControls)
{
    for (float s : hvntest::galleryScales)
    {
        ProductPage page (s);

        // The same "Legend" button appears in normal, hover, pressed, on and disabled states, all
        // drawn by page.custom.
        page.addButtonState (std::make_unique<TextButton> ("Legend"), page.custom, 100, 30, false, false, "button");
        page.addButtonState (std::make_unique<TextButton> ("Legend"), page.custom, 100, 30, true, false, "button over");
        page.addButtonState (std::make_unique<TextButton> ("Legend"), page.custom, 100, 30, true, true, "button down");
        auto on = std::make_unique<TextButton> ("Legend");
        on->setToggleState (true, dontSendNotification);
        page.addButtonState (std::move (on), page.custom, 100, 30, false, false, "button on");
        auto off = std::make_unique<TextButton> ("Legend");
        off->setEnabled (false);
        page.addButtonState (std::move (off), page.custom, 100, 30, false, false, "button disabled");

        auto tick = std::make_unique<ToggleButton> ("Visible");
        tick->setToggleState (true, dontSendNotification);
        page.addButtonState (std::move (tick), page.custom, 140, 30, false, false, "toggle on");
        page.addButtonState (std::make_unique<ToggleButton> ("Visible"), page.custom, 140, 30, false, false, "toggle off");
        auto radio = std::make_unique<ToggleButton> ("Radio");
        // The radio group ID only changes how the toggle may be drawn; it has no parent, so there
        // are no siblings in its group to turn off.
        radio->setRadioGroupId (1);
        radio->setToggleState (true, dontSendNotification);
        page.addButtonState (std::move (radio), page.custom, 140, 30, false, false, "radio on");

        page.add (std::make_unique<Label> (String(), "Plain label"), page.custom, 140, 30, "label");
        auto& editable = page.add (std::make_unique<Label> (String(), "Editable"), page.custom, 140, 30, "editable label");
        // Editing starts on a double click rather than a single click.
        editable.setEditable (false, true);

        auto& combo = page.add (std::make_unique<ComboBox>(), page.custom, 140, 30, "combo box");
        combo.addItemList ({ "A-weighting", "Flat" }, 1);
        combo.setSelectedId (1, dontSendNotification);

        // The range runs from -30 to 30 in 0.1 steps, and the value 6 sits in the right-hand text
        // box.
        auto& linear = page.add (std::make_unique<Slider> (Slider::LinearHorizontal, Slider::TextBoxRight), page.custom, 200, 30, "linear");
        linear.setRange (-30.0, 30.0, 0.1);
        linear.setValue (6.0, dontSendNotification);
        linear.setTextBoxStyle (Slider::TextBoxRight, false, 64, 24);
        // The bar spans 0 to 100 in whole steps and shows 40.
        auto& bar = page.add (std::make_unique<Slider> (Slider::LinearBar, Slider::TextBoxBelow), page.custom, 100, 30, "bar (text only)");
        bar.setRange (0.0, 100.0, 1.0);
        bar.setValue (40.0, dontSendNotification);

        page.add (std::make_unique<Label> (String(), "Naked label"), page.naked, 140, 30, "naked label");
        page.addButtonState (std::make_unique<TextButton> ("Naked text"), page.naked, 100, 30, false, false, "naked button");

        // The small look-and-feel's toggles and radios are drawn in place with add, not through
        // painted state cells.
        auto& smallToggle = page.add (std::make_unique<ToggleButton> ("Auditory Masking"), page.small, 170, 24, "small toggle on");
        smallToggle.setToggleState (true, dontSendNotification);
        page.add (std::make_unique<ToggleButton> ("Invert Masking"), page.small, 170, 24, "small toggle off");
        auto& smallRadio = page.add (std::make_unique<ToggleButton> ("System Bandwidth"), page.small, 170, 24, "small radio on");
        smallRadio.setRadioGroupId (1);
        smallRadio.setToggleState (true, dontSendNotification);
        auto& smallDisabled = page.add (std::make_unique<ToggleButton> ("Auditory Bandwidth"), page.small, 170, 24, "small radio disabled");
        smallDisabled.setRadioGroupId (1);
        smallDisabled.setEnabled (false);

        // Nineteen cells in four columns.
        writePage ("product-controls", s, page.sheet (4));
    }
}

TEST (ProductControlsGallery, PopupMenu)
{
    for (float s : hvntest::galleryScales)
    {
        ProductPage page (s);

        // A popup menu's background and items, drawn as the menu draws them.
        auto* lf = &page.custom;
        // The item height is 1.5 times the scaled 17-pixel row, rounded, e.g. 38 at scale 1.5.
        const int itemH = roundToInt (17.0f * s * 1.5f);
        // The cell has room for five item heights plus 8 pixels. The items use four full rows and
        // one half-height separator, starting 4 pixels down, e.g. ending at 175 of 198 when itemH
        // is 38.
        page.cells.push_back (std::make_unique<PaintedCell> (page.px (200), itemH * 5 + 8, [lf, itemH] (Graphics& g)
        {
            // The width is taken from the clip bounds, which here is the cell's own width.
            const int w = g.getClipBounds().getWidth();
            lf->drawPopupMenuBackground (g, w, itemH * 5 + 8);
            int y = 4;
            // In JUCE's argument order these flags are separator, active, highlighted, ticked and
            // sub-menu, so this item is active and ticked.
            lf->drawPopupMenuItem (g, { 0, y, w, itemH }, false, true, false, true, false, "Ticked item", {}, nullptr, nullptr);
            y += itemH;
            lf->drawPopupMenuItem (g, { 0, y, w, itemH }, false, true, true, false, false, "Highlighted", "Ctrl+C", nullptr, nullptr);
            y += itemH;
            // The separator row is half an item high, and `y` advances by the same half.
            lf->drawPopupMenuItem (g, { 0, y, w, itemH / 2 }, true, false, false, false, false, {}, {}, nullptr, nullptr);
            y += itemH / 2;
            lf->drawPopupMenuItem (g, { 0, y, w, itemH }, false, false, false, false, false, "Disabled", {}, nullptr, nullptr);
            y += itemH;
            lf->drawPopupMenuItem (g, { 0, y, w, itemH }, false, true, false, false, true, "Sub-menu", {}, nullptr, nullptr);
        }));
        // The cell was pushed directly rather than through add, so its caption is added by hand to
        // keep captions and cells paired.
        page.captions.add ("popup menu");

        writePage ("product-popup-menu", s, page.sheet (1));
    }
}

} // namespace
