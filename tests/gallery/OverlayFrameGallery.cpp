/*
 * Renders the framework's overlay pieces (info banners, a name-dialog panel with and without its
 * text, the dialog window frame, and parameter-bound widgets) at each gallery scale into captioned
 * sheets. Each sheet is written as a PNG and checked for drawn content. In each loop pass an
 * OverlayDefaults object installs a scaled LookAndFeelOverlay as the JUCE default for that pass.
 * Components are built, sized and scaled, then handed to hvntest::gallerySheet as raw pointers.
 * Any look-and-feel set on a component is cleared before the style objects of that pass are
 * destroyed.
 */
#include "framework/core/Parameter.h"
#include "framework/editor/BetterSlider.h"
#include "framework/editor/BetterTextEditor.h"
#include "framework/editor/ComboSlider.h"
#include "framework/editor/SubMenuComboButton.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/overlays/AbstractOverlay.h"
#include "framework/overlays/HVNDialog.h"
#include "framework/overlays/InfoBanner.h"

#include "support/Gallery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

// The editor installs its overlay style as the default look-and-feel; the dialog window and
// the plain controls draw with it.
struct OverlayDefaults
{
    explicit OverlayDefaults (float scale)
    {
        look.scale = scale;
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
    }
    // The default is reset before `look` is destroyed, so JUCE falls back to its built-in style
    // and does not keep pointing at a dead object from one scale pass to the next.
    ~OverlayDefaults() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    LookAndFeelOverlay look;
};

// The toolbar height of the framework editor at a scale.
int toolbarHeight (float scale)
{
    // The comparisons are exact, so only scales equal to 1.25f or 1.5f get the taller strips.
    // Every other scale, 1.0 included, gets 28. The values are 28 scaled: 28 × 1.25 = 35 and 28 ×
    // 1.5 = 42.
    return scale == 1.25f ? 35 : (scale == 1.5f ? 42 : 28);
}

// A dialog panel of the size the name dialogs use, with a heading and body text painted by the
// base painters.
struct SamplePanel : WindowOverlay
{
    // With withText false, only the frame and heading from paintPanel are drawn; the dialog window
    // test uses that bare panel as its content.
    explicit SamplePanel (bool withText) : WindowOverlay ("CREATE USER PRESET"), showText (withText) {}

    void setScale (float s) override
    {
        WindowOverlay::setScale (s);
        // The size is set after the base class has taken the scale, so the 360 by 140 panel is
        // recomputed on every scale change rather than once at construction.
        setSize (scaledPixels (360, s), scaledPixels (140, s));
    }

    void paint (juce::Graphics& g) override
    {
        paintPanel (g);
        // The panel frame is always painted; the three text lines below are drawn only for the
        // text-showing variant.
        if (! showText)
            return;
        drawShadowedText (g, "Preset name", contentX, scaledPixels (10, scale), contentWidth, scaledPixels (20, scale),
                          14.0f * scale, true, juce::Justification::centredLeft, true, juce::Colour (0xff333333u));
        // The body text spans the panel width minus a margin on each side, so the wrapped sentence
        // fills the content column.
        drawBodyText (g,
                      "Names are at most 32 characters. A name already used by another preset, factory or user, "
                      "cannot be taken again.",
                      contentX, scaledPixels (52, scale), getWidth() - 2 * margin, juce::Colour (0xff444444u));
        // The hint is given a 200-pixel column that is far narrower than its string, so the sheet
        // shows how the shadowed-text painter handles text that cannot fit.
        drawShadowedText (g, "Disabled hint that is far too long to fit in the narrow column it is given",
                          contentX, scaledPixels (108, scale), scaledPixels (200, scale), scaledPixels (20, scale),
                          13.0f * scale, false, juce::Justification::centredLeft, false, juce::Colours::red);
    }

    bool showText;
};

TEST (OverlayFrameGallery, Banners)
{
    for (const float scale : hvntest::galleryScales)
    {
        OverlayDefaults defaults (scale);
        // The vector owns the banners for the whole pass, while the sheet only receives raw
        // pointers to them.
        std::vector<std::unique_ptr<InfoBanner>> banners;
        banners.push_back (std::make_unique<InfoBanner> (juce::Colour (0xffff9900u),
                                                         "Plugin latency changed to 512 samples.", "", 1000));
        banners.push_back (std::make_unique<InfoBanner> (
            juce::Colour (0xff3399ffu), "A new version is available. Click here to download it.",
            "updateNotificationBanner_download", 0));
        banners.push_back (std::make_unique<InfoBanner> (
            juce::Colour (0xff000000u),
            "A banner whose text runs on far beyond the width of the strip, so that it has to end in an ellipsis "
            "well before it could reach the close button at the right end of the strip",
            "", 0));

        juce::Array<juce::Component*> cells;
        for (auto& banner : banners)
        {
            // Each banner is given the editor's toolbar height for this scale and a width of 680
            // scaled pixels, rounded.
            banner->setBounds (0, 0, juce::roundToInt (680 * scale), toolbarHeight (scale));
            banner->setScale (scale);
            // setBounds already triggered a layout before setScale ran, so resized is called again
            // to lay the banner out at the new scale.
            banner->resized();
            cells.add (banner.get());
        }
        // A single column stacks the three strips vertically under their captions.
        const auto sheet = hvntest::gallerySheet (cells, { "latency notice", "update notice (action)", "black, long text" },
                                                  1, juce::Colour (0xff202020u));
        hvntest::writeGalleryPng ("overlay-banner", scale, sheet);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        for (auto& banner : banners)
            banner->setLookAndFeel (nullptr);
    }
}

TEST (OverlayFrameGallery, PanelsAndEmptyDialogFrame)
{
    // The DISPLAY variable is taken as the sign of an X display; without one, no HVNDialog is
    // created.
    const bool haveDisplay = std::getenv ("DISPLAY") != nullptr;
    for (const float scale : hvntest::galleryScales)
    {
        OverlayDefaults defaults (scale);

        SamplePanel panel (true);
        panel.setScale (scale);
        panel.resized();

        // The window shows an empty panel as its owned content, laid out as the shell shows it.
        std::unique_ptr<juce::DocumentWindow> window;
        // The raw pointer is handed over with setContentOwned further down; from then on the
        // window owns and deletes the panel.
        auto* content = new SamplePanel (false);
        if (haveDisplay)
        {
            auto dialog = std::make_unique<HVNDialog> (content->getTitle());
            dialog->setScale (scale);
            window = std::move (dialog);
        }
        else
        {
            // Without a display: the same window kind kept off the desktop.
            window = std::make_unique<juce::DocumentWindow> (content->getTitle(), juce::Colour (0xffeeeeeeu),
                                                             juce::DocumentWindow::closeButton, false);
            window->setResizable (false, false);
            window->setTitleBarHeight (scaledPixels (30, scale));
        }
        // The content is scaled before it is attached, so the window is sized to fit the
        // already-scaled panel.
        content->setScale (scale);
        window->setTitleBarTextCentred (false);
        window->setUsingNativeTitleBar (false);
        window->setContentOwned (content, true);

        // The window is declared after the panel and `defaults`, so it and its content are
        // destroyed first, while the default look-and-feel is still installed.
        juce::Array<juce::Component*> cells { &panel, window.get() };
        const auto sheet = hvntest::gallerySheet (cells, { "panel with its text painters", "empty dialog frame" }, 2,
                                                  juce::Colour (0xff606060u));
        hvntest::writeGalleryPng ("overlay-dialog-frame", scale, sheet);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
    }
}

TEST (OverlayFrameGallery, ParameterWidgets)
{
    for (const float scale : hvntest::galleryScales)
    {
        OverlayDefaults defaults (scale);
        const auto px = [scale] (int n) { return scaledPixels (n, scale); };

        // The parameter spans -30 to +30 with 0 as its default. It is then set to 12, which the
        // rotary caption shows as +12.0 dB.
        Parameter level ("level", "Level", "dB", 1, "", -30.0, 30.0, 0.0, 0);
        level.setValue (true, 12.0);

        BetterSlider rotary;
        rotary.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        rotary.setTextBoxStyle (juce::Slider::TextBoxBelow, false, px (70), px (18));
        rotary.setSize (px (90), px (90));
        // Both sliders read the same parameter, so the rotary and the bar show one value in two
        // styles.
        rotary.updateFromParameter (&level, 0);
        rotary.setUIScale (scale);

        BetterSlider linear;
        linear.setSliderStyle (juce::Slider::LinearBar);
        linear.setSize (px (220), px (30));
        linear.updateFromParameter (&level, 0);
        linear.setUIScale (scale);

        ComboSlider combo;
        combo.addItemList ({ "1/3 octave", "1/6 octave", "1/12 octave" }, 1);
        // Index 1 picks the second entry, "1/6 octave", even though the item IDs start at 1.
        combo.setSelectedItemIndex (1, juce::dontSendNotification);
        combo.setSize (px (160), px (24));

        SubMenuComboButton subMenu;
        subMenu.setButtonText ("Sidechain");
        subMenu.setSize (px (120), px (24));

        BetterTextEditor name ("name");
        name.setFont (juce::Font (14.0f * scale));
        name.setText ("Bright mix", false);
        name.setSize (px (200), px (26));

        juce::Array<juce::Component*> cells { &rotary, &linear, &combo, &subMenu, &name };
        // Widgets of the plug-in get a style object of their own, as the overlays give theirs;
        // what draws through the default one is drawn as JUCE's own windows are.
        LookAndFeelOverlay widgetStyle;
        // widgetStyle is declared after the widgets, so it is destroyed before them. JUCE asserts
        // when a look-and-feel dies while still in use, hence the detach loop at the end of the
        // pass.
        widgetStyle.scale = scale;
        for (auto* cell : cells)
            cell->setLookAndFeel (&widgetStyle);
        const auto sheet = hvntest::gallerySheet (
            cells, { "rotary slider (+12.0 dB)", "bar slider", "combo slider", "sub-menu button", "name field" }, 3,
            juce::Colour (0xff808080u));
        hvntest::writeGalleryPng ("parameter-widgets", scale, sheet);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        for (auto* cell : cells)
            cell->setLookAndFeel (nullptr);
    }
}

} // namespace
