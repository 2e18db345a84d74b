/*
 * Tests for the overlay look-and-feel: scaled metrics, the document-window close button and title
 * bar, overlay panels, disabled text, and labels, editors, combo and slider text boxes. It also
 * covers the linear slider, tooltips, the toggle knob and typeface lookup. Most tests paint into a
 * lafprobe::Canvas, an image filled with a chosen background together with a Graphics on it, and
 * then sample single pixels or ink bounds. The background is often a colour the look-and-feel must
 * cover or ignore. Tests that attach the look-and-feel to a component detach it again before the
 * look-and-feel goes out of scope.
 */
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/core/TypefaceCache.h"

#include "PixelProbe.h"

#include <gtest/gtest.h>

namespace
{

using lafprobe::Canvas;

TEST (OverlayLookAndFeel, ScaledSizes)
{
    LookAndFeelOverlay lf;
    struct Case { float scale; int buttonHeight; int separatorWidth; float font; };
    // The button height is 22 × scale rounded (27.5 → 28, 33) and the separator width is 50 ×
    // scale rounded (62.5 → 63, 75). Fonts are 14 × scale.
    for (auto c : { Case { 1.0f, 22, 50, 14.0f }, Case { 1.25f, 28, 63, 17.5f }, Case { 1.5f, 33, 75, 21.0f } })
    {
        lf.scale = c.scale;
        EXPECT_EQ (lf.getAlertWindowButtonHeight(), c.buttonHeight) << c.scale;

        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize ({}, true, 0, w, h);
        EXPECT_EQ (w, c.separatorWidth) << c.scale;
        // Separator heights are not scaled: 10 by default, and 12 when a standard height of 24 is
        // given.
        EXPECT_EQ (h, 10);
        lf.getIdealPopupMenuItemSize ({}, true, 24, w, h);
        EXPECT_EQ (h, 12);

        lf.getIdealPopupMenuItemSize ("Item", false, 0, w, h);
        // The item height is 1.3 × font rounded: 18.2 → 18, 22.75 → 23, 27.3 → 27. A standard
        // height of 24 replaces it.
        EXPECT_EQ (h, juce::roundToInt (1.3f * c.font)) << c.scale;
        lf.getIdealPopupMenuItemSize ("Item", false, 24, w, h);
        EXPECT_EQ (h, 24);

        EXPECT_FLOAT_EQ (lf.getDefaultFont().getHeight(), c.font);
        EXPECT_FLOAT_EQ (lf.getAlertWindowMessageFont().getHeight(), c.font);
        EXPECT_FLOAT_EQ (lf.getAlertWindowFont().getHeight(), c.font);
        EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), c.font);
    }
    EXPECT_EQ (lf.getAlertBoxWindowFlags(), 0);
}

TEST (OverlayLookAndFeel, DialogCloseButtonFollowsTitleHeightAndScale)
{
    LookAndFeelOverlay lf;
    juce::DocumentWindow window ("Dialog", juce::Colours::grey, juce::DocumentWindow::closeButton, false);

    // Only the close button is created, and it is named "close"; minimise and maximise give null.
    // The caller takes ownership, hence the unique_ptr.
    std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getName(), "close");
    EXPECT_EQ (std::unique_ptr<juce::Button> (lf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton)), nullptr);
    EXPECT_EQ (std::unique_ptr<juce::Button> (lf.createDocumentWindowButton (juce::DocumentWindow::maximiseButton)), nullptr);

    struct Case { float scale; int titleHeight; juce::Rectangle<int> expected; };
    const int x = 7, y = 3, w = 400;
    // Traced from the expected rectangles, the gap between the button's right edge and x + w is 8,
    // 9, 12 and 15 pixels for these four cases.
    const Case cases[] = {
        { 1.0f,  26, { x + w - 31, y + 9,  23, 10 } },
        { 1.0f,  30, { x + w - 36, y + 10, 27, 11 } },
        { 1.25f, 38, { x + w - 46, y + 13, 34, 14 } },
        { 1.5f,  45, { x + w - 55, y + 16, 40, 17 } },
    };
    for (const auto& c : cases)
    {
        lf.scale = c.scale;
        lf.positionDocumentWindowButtons (window, x, y, w, c.titleHeight, nullptr, nullptr, close.get(), false);
        EXPECT_EQ (close->getBounds(), c.expected) << c.scale << " / " << c.titleHeight;
    }
    // With no close button the call must do nothing; the test only requires that it returns.
    lf.positionDocumentWindowButtons (window, x, y, w, 30, nullptr, nullptr, nullptr, false); // no close button: no-op
}

TEST (OverlayLookAndFeel, TitleBarPaintsGradientBoldTitleAndCross)
{
    LookAndFeelOverlay lf;
    juce::DocumentWindow window ("Settings", juce::Colours::grey, juce::DocumentWindow::closeButton, false);
    // A red canvas shows any pixel the title bar leaves unpainted. The bar spans the full 300
    // pixels, with no icon, and is drawn active.
    Canvas c (300, 30, juce::Colours::red);
    lf.drawDocumentWindowTitleBar (window, c.g, 300, 30, 0, 300, nullptr, true);

    EXPECT_EQ (c.at (299, 0).getARGB(), 0xffffffffu);            // above the gradient start
    EXPECT_LT (c.at (299, 29).getRed(), c.at (299, 8).getRed());  // darker lower down
    EXPECT_EQ (c.at (299, 29).getRed(), c.at (299, 29).getBlue()); // grey, no red left
    // The title starts at int(10.5) = 10 and is dark.
    const auto text = lafprobe::inkBounds (c.image, [] (juce::Colour p) { return p.getRed() < 100; });
    ASSERT_FALSE (text.isEmpty());
    EXPECT_GE (text.getX(), 10);
    EXPECT_LE (text.getX(), 13);
}

TEST (OverlayLookAndFeel, PanelShadowsAndPressedHeight)
{
    LookAndFeelOverlay lf;
    const auto panel = [&lf] (bool down)
    {
        // Each panel gets its own transparent canvas, so its alpha shows the panel and its shadow
        // alone.
        auto c = std::make_unique<Canvas> (60, 30, juce::Colours::transparentBlack);
        lf.drawOverlayPanel (c->g, false, down, true, { 0.0f, 0.0f, 60.0f, 30.0f });
        return c;
    };
    const auto up = panel (false);
    const auto down = panel (true);

    // Pressed: the shadow reaches the last row; unpressed it stops a row earlier except for the
    // half-pixel second layer, which makes row 29 faint.
    EXPECT_GT (down->at (30, 29).getAlpha(), 0x28);
    EXPECT_LT (up->at (30, 29).getAlpha(), down->at (30, 29).getAlpha());
    EXPECT_GT (up->at (30, 29).getAlpha(), 0);
    EXPECT_EQ (up->at (30, 15).getARGB() != down->at (30, 15).getARGB(), true); // normal vs pressed gradient

    // Highlighted is lighter than normal, normal lighter than pressed, at the panel's middle.
    Canvas hi (60, 30, juce::Colours::transparentBlack);
    // Same panel, highlighted and not pressed, so the three states can be compared at the middle
    // pixel.
    lf.drawOverlayPanel (hi.g, true, false, true, { 0.0f, 0.0f, 60.0f, 30.0f });
    EXPECT_GT (hi.at (30, 15).getRed(), up->at (30, 15).getRed());
    EXPECT_GT (up->at (30, 15).getRed(), down->at (30, 15).getRed());
    EXPECT_EQ (up->at (30, 1).getARGB(), 0xffffffffu); // white rim
}

TEST (OverlayLookAndFeel, DisabledButtonTextIsHalfAlpha)
{
    LookAndFeelOverlay lf;
    juce::TextButton button ("X");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 40, 24);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);

    // Black text on white: the darkest channel is near 0 when enabled and about 127 when disabled,
    // which matches black at half alpha.
    const auto darkestText = [&] (bool enabled)
    {
        button.setEnabled (enabled);
        Canvas c (40, 24, juce::Colours::white);
        lf.drawButtonText (c.g, button, false, false);
        return lafprobe::darkest (c.image);
    };
    EXPECT_LT (darkestText (true), 30);
    EXPECT_NEAR (darkestText (false), 127, 12);
    button.setLookAndFeel (nullptr);
}

TEST (OverlayLookAndFeel, LabelFrameIsBlackWhateverItsOutline)
{
    LookAndFeelOverlay lf;
    juce::Label label ("l", "Text");
    label.setLookAndFeel (&lf);
    label.setBounds (0, 0, 80, 20);
    label.setColour (juce::Label::outlineColourId, juce::Colours::red);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::blue);

    Canvas c (80, 20, juce::Colours::white);
    // Red outline and blue background are set. The corners must still be solid black, while the
    // inside shows the blue background.
    lf.drawLabel (c.g, label);
    EXPECT_EQ (c.at (0, 0).getARGB(), 0xff000000u);
    EXPECT_EQ (c.at (79, 19).getARGB(), 0xff000000u);
    EXPECT_EQ (c.at (70, 2).getARGB(), 0xff0000ffu);
    label.setLookAndFeel (nullptr);
}

TEST (OverlayLookAndFeel, TextEditorShowsOnlyTheBevelAndItsOwnBackground)
{
    LookAndFeelOverlay lf;
    juce::TextEditor editor;
    editor.setLookAndFeel (&lf);
    editor.setBounds (0, 0, 50, 20);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);

    Canvas c (50, 20, juce::Colours::blue);
    // The editor's red background is ignored. The fill is 0xffe0e0e0 over the blue canvas.
    lf.fillTextEditorBackground (c.g, 50, 20, editor);
    EXPECT_EQ (c.at (25, 10).getARGB(), 0xffe0e0e0u);

    lf.drawTextEditorOutline (c.g, 50, 20, editor);
    EXPECT_LT (c.at (0, 10).getRed(), 0xe0);   // bevel darkens the edge
    EXPECT_EQ (c.at (25, 10).getARGB(), 0xffe0e0e0u);

    Canvas disabled (50, 20, juce::Colours::white);
    editor.setEnabled (false);
    // Disabled, the outline draws no bevel, so the white edge stays untouched.
    lf.drawTextEditorOutline (disabled.g, 50, 20, editor);
    EXPECT_EQ (disabled.at (0, 10).getARGB(), 0xffffffffu);
    editor.setLookAndFeel (nullptr);
}

TEST (OverlayLookAndFeel, ComboTextBoxAndSliderTextBox)
{
    LookAndFeelOverlay lf;
    lf.scale = 1.25f;
    juce::ComboBox box;
    box.setSize (120, 24);
    juce::Label text;
    lf.positionComboBoxText (box, text);
    // A 120 × 24 box gives (1, 1, 117, 21). The font is min(15, 0.85 × 24 = 20.4) = 15, and the
    // 1.25 scale is not applied.
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (1, 1, 117, 21));
    EXPECT_FLOAT_EQ (text.getFont().getHeight(), 15.0f); // min(15, 0.85 x 24), not scaled

    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
    bar.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::green);
    std::unique_ptr<juce::Label> barText (lf.createSliderTextBox (bar));
    // A linear bar's text box is 50 × 20 with an unscaled 14-point font. It has a transparent
    // label background, and its editor background is the slider's colour at 0.7 alpha.
    EXPECT_EQ (barText->getWidth(), 50);
    EXPECT_EQ (barText->getHeight(), 20);
    EXPECT_EQ (barText->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (barText->findColour (juce::TextEditor::backgroundColourId), juce::Colours::green.withAlpha (0.7f));
    EXPECT_FLOAT_EQ (barText->getFont().getHeight(), 14.0f);

    juce::Slider knob (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::green);
    std::unique_ptr<juce::Label> knobText (lf.createSliderTextBox (knob));
    // Other slider styles keep the label background at the slider's text-box colour.
    EXPECT_EQ (knobText->findColour (juce::Label::backgroundColourId), juce::Colours::green);
}

TEST (OverlayLookAndFeel, SliderShowsOnlyFrameAndBevelWhateverItsValue)
{
    LookAndFeelOverlay lf;
    juce::Slider slider;
    slider.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
    const auto paint = [&] (float pos)
    {
        Canvas c (80, 20, juce::Colours::white);
        // The focused-outline colour is red, so the frame shows as red at the corner.
        lf.drawLinearSlider (c.g, 0, 0, 80, 20, pos, 0.0f, 80.0f, juce::Slider::LinearHorizontal, slider);
        return c.image;
    };
    const auto a = paint (10.0f), b = paint (70.0f);
    EXPECT_GT (a.getPixelAt (0, 0).getRed(), a.getPixelAt (0, 0).getGreen() + 100);
    EXPECT_EQ (a.getPixelAt (40, 10).getARGB(), 0xffffffffu);
    // Row 10 is identical for positions 10 and 70, so no thumb or track depends on the value.
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ (a.getPixelAt (x, 10), b.getPixelAt (x, 10)) << x;
}

TEST (OverlayLookAndFeel, TooltipBesideThePointerAtTheLayoutSize)
{
    LookAndFeelOverlay lf;
    const juce::String tip ("Some help about this control, long enough to be balanced over two lines or more");
    struct Case { float scale; int offset; };
    for (auto c : { Case { 1.0f, 10 }, Case { 1.25f, 13 }, Case { 1.5f, 15 } })
    {
        lf.scale = c.scale;
        // The layout width never exceeds scaledPixels(300, scale).
        const auto layout = lf.layoutScaledTooltip (tip, juce::Colours::black);
        EXPECT_LE (layout.getWidth(), (float) scaledPixels (300, c.scale));
        const auto r = lf.getTooltipBounds (tip, { 40, 50 }, {});
        // Bounds sit at the pointer plus 10 × scale rounded (12.5 → 13, 15) on both axes. Width
        // and height are the layout size truncated to int, and the empty parent area does not clip
        // them.
        EXPECT_EQ (r, juce::Rectangle<int> (40 + c.offset, 50 + c.offset, (int) layout.getWidth(), (int) layout.getHeight())) << c.scale;
    }
}

TEST (OverlayLookAndFeel, ToggleKnobAlwaysLooksHighlightedUnlessPressed)
{
    LookAndFeelOverlay lf;
    juce::ToggleButton button ("Option");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 120, 20);

    const auto knobCentre = [&] (bool highlighted, bool down)
    {
        Canvas c (120, 20, juce::Colours::transparentBlack);
        lf.drawToggleButton (c.g, button, highlighted, down);
        // (8, 10) is the knob's centre on this 120 × 20 button.
        return c.at (8, 10);
    };
    // Highlight changes nothing unpressed, so the knob always looks highlighted. Pressing darkens
    // it, and toggled on shows a black dot.
    EXPECT_EQ (knobCentre (false, false), knobCentre (true, false));
    EXPECT_LT (knobCentre (false, true).getRed(), knobCentre (false, false).getRed());

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_LT (knobCentre (false, false).getRed(), 40); // the black dot
    button.setLookAndFeel (nullptr);
}

TEST (OverlayLookAndFeel, UsesOpenSansRegularForEveryFont)
{
    LookAndFeelOverlay lf;
    auto* cache = TypefaceCache::getInstance();
    ASSERT_NE (cache, nullptr);
    // A monospace italic request still maps to the cache's regular typeface, the same object and
    // not a copy.
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font ("Monospace", 12.0f, juce::Font::italic)).get(),
               cache->getRegularTypeface().get());
    // The temporary component lives until the end of the full expression, so the shadower is
    // created while it exists.
    EXPECT_NE (lf.createDropShadowerForComponent (*std::make_unique<juce::Component>()), nullptr);
}

} // namespace
