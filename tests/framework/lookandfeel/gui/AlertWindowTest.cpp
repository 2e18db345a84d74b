/*
 * Tests the alert windows that LookAndFeelOverlay::createAlertWindow builds while the overlay is
 * installed as the process-wide default. DefaultOverlay holds the look-and-feel for the length of
 * one test, and buttonsOf lists a window's text buttons from left to right. The tests cover button
 * results, keyboard shortcuts and heights, the shade rows under the title band, and the font
 * heights that textprobe records. They also check that a label keeps its frame and that a text
 * field keeps its face colour, read through contrastprobe.
 */
#include "framework/lookandfeel/LookAndFeelOverlay.h"

#include "support/ContrastProbe.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Installs an overlay look-and-feel as the default for one test, as the editor does.
struct DefaultOverlay
{
    // The lf member is constructed before this body runs, so the default never points at an
    // unbuilt object.
    DefaultOverlay() { juce::LookAndFeel::setDefaultLookAndFeel (&lf); }
    // This body runs before lf is destroyed, so the default is cleared while the object still
    // exists.
    ~DefaultOverlay() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    LookAndFeelOverlay lf;
};

std::vector<juce::TextButton*> buttonsOf (juce::AlertWindow& window)
{
    std::vector<juce::TextButton*> result;
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            result.push_back (b);
    // Left to right, as they appear.
    std::sort (result.begin(), result.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return result;
}

using juce::KeyPress;

TEST (AlertWindowGui, ButtonsResultsAndKeysForOneTwoAndThreeButtons)
{
    DefaultOverlay overlay;
    auto& lf = overlay.lf;

    struct Expected { const char* text; int result; std::vector<KeyPress> keys; std::vector<KeyPress> notKeys; };
    struct Case { int numButtons; const char* b1; const char* b2; const char* b3; std::vector<Expected> buttons; };

    const KeyPress esc (KeyPress::escapeKey), ret (KeyPress::returnKey);
    // The expected results are 0 for a single button; 1 then 0 for two buttons; and 1, 2, then 0
    // for three. Escape always goes to the last button, while Return goes to the first button only
    // when there are one or two. A count of 0 must create no buttons, even though three texts are
    // passed.
    const Case cases[] = {
        { 1, "OK", "", "", { { "OK", 0, { esc, ret }, {} } } },
        { 2, "Yes", "No", "", { { "Yes", 1, { ret, KeyPress ('y') }, { esc } },
                                { "No", 0, { esc, KeyPress ('n') }, { ret } } } },
        // Same first letter: only the first button gets it.
        { 2, "Save", "Skip", "", { { "Save", 1, { ret, KeyPress ('s') }, {} },
                                   { "Skip", 0, { esc }, { KeyPress ('s') } } } },
        { 3, "Yes", "No", "Cancel", { { "Yes", 1, { KeyPress ('y') }, { ret, esc } },
                                      { "No", 2, { KeyPress ('n') }, { esc } },
                                      { "Cancel", 0, { esc }, { KeyPress ('c') } } } },
        { 0, "A", "B", "C", {} },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AlertWindow> window (lf.createAlertWindow ("Title", "Message", c.b1, c.b2, c.b3,
                                                                         juce::MessageBoxIconType::NoIcon,
                                                                         c.numButtons, nullptr));
        ASSERT_NE (window, nullptr);
        // A non-opaque window lets the corners outside the rounded body stay transparent.
        EXPECT_FALSE (window->isOpaque());
        EXPECT_EQ (window->getNumButtons(), (int) c.buttons.size()) << c.numButtons;

        const auto buttons = buttonsOf (*window);
        ASSERT_EQ (buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            const auto& e = c.buttons[i];
            EXPECT_EQ (buttons[i]->getButtonText(), e.text);
            EXPECT_EQ (buttons[i]->getCommandID(), e.result) << e.text;
            // 22 px is the button height at scale 1.
            EXPECT_EQ (buttons[i]->getHeight(), 22) << e.text;
            for (const auto& k : e.keys)
                EXPECT_TRUE (buttons[i]->isRegisteredForShortcut (k)) << e.text << " " << k.getTextDescription();
            for (const auto& k : e.notKeys)
                EXPECT_FALSE (buttons[i]->isRegisteredForShortcut (k)) << e.text << " " << k.getTextDescription();
        }
    }
}

TEST (AlertWindowGui, ButtonHeightFollowsTheScale)
{
    DefaultOverlay overlay;
    // 22 x 1.25 = 27.5 rounds up to 28, and 22 x 1.5 = 33.
    for (auto [scale, height] : { std::pair { 1.25f, 28 }, { 1.5f, 33 } })
    {
        overlay.lf.scale = scale;
        std::unique_ptr<juce::AlertWindow> window (overlay.lf.createAlertWindow ("T", "M", "OK", {}, {},
                                                                                juce::MessageBoxIconType::NoIcon, 1, nullptr));
        const auto buttons = buttonsOf (*window);
        ASSERT_EQ (buttons.size(), 1u);
        EXPECT_EQ (buttons[0]->getHeight(), height) << scale;
    }
}

TEST (AlertWindowGui, ShadeLinesUnderTheTitleBand)
{
    DefaultOverlay overlay;
    // Rows below the white line at y0 = 32 s + 2.5, with the body colour 0xee under them.
    struct Case { float scale; int whiteRow; std::vector<int> alphas; };
    // The white row is 32 s + 2.5 rounded down: 34.5 gives 34, 42.5 gives 42, and 50.5 gives 50.
    // Each alpha is a dark line laid over the 0xee body, one row after another below the white
    // row.
    const Case cases[] = {
        { 1.0f,  34, { 0x55, 0x22, 0x11 } },
        { 1.25f, 42, { 0x55, 0x22, 0x15, 0x10 } },
        { 1.5f,  50, { 0x55, 0x22, 0x15, 0x10 } },
    };
    for (const auto& c : cases)
    {
        overlay.lf.scale = c.scale;
        std::unique_ptr<juce::AlertWindow> window (overlay.lf.createAlertWindow ("Title", "A message", "OK", {}, {},
                                                                                juce::MessageBoxIconType::WarningIcon, 1, nullptr));
        juce::Image image (juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
        {
            juce::Graphics g (image);
            // Painting the whole component into a transparent ARGB image keeps the corner alpha
            // readable.
            window->paintEntireComponent (g, true);
        }
        // The right edge stays clear of text; corners outside the rounded body stay transparent.
        const int x = window->getWidth() - 8;
        EXPECT_EQ (image.getPixelAt (x, c.whiteRow).getARGB(), 0xffffffffu) << c.scale;
        for (std::size_t i = 0; i < c.alphas.size(); ++i)
        {
            // The first line may lie over the band's last, partly covered row (0xd1 to 0xee).
            const auto keep = 1.0f - (float) c.alphas[i] / 255.0f;
            const int high = juce::roundToInt (0xee * keep) + 2;
            // For the rows after the first, the window is 4 wide, from high - 4 to high.
            const int low = i == 0 ? juce::roundToInt (0xd1 * keep) - 2 : high - 4;
            const int red = image.getPixelAt (x, c.whiteRow + 1 + (int) i).getRed();
            EXPECT_GE (red, low) << c.scale << " line " << i;
            EXPECT_LE (red, high) << c.scale << " line " << i;
        }
        // The row just past the last shade line must be the plain body colour again.
        EXPECT_EQ (image.getPixelAt (x, c.whiteRow + 1 + (int) c.alphas.size()).getARGB(), 0xffeeeeeeu) << c.scale;
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 0x40);

        // Nothing is framed in black: the screen-reader label over the text stays invisible.
        int darkest = 255;
        // Only fully opaque pixels are scanned, so antialiased and shadow pixels do not count. The
        // darkest red among them must be at least 0x11.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int px = 0; px < image.getWidth(); ++px)
                if (image.getPixelAt (px, y).getAlpha() == 255)
                    darkest = std::min (darkest, (int) image.getPixelAt (px, y).getRed());
        EXPECT_GE (darkest, 0x11) << c.scale;
        // The top-centre pixel, above the drop shadow, must be fully transparent.
        EXPECT_EQ (image.getPixelAt (window->getWidth() / 2, 1).getAlpha(), 0u); // above the shadow
    }
}

TEST (AlertWindowGui, ItsPartsKeepTheScaledFontAndTheLabelFrame)
{
    // The overlay style, as the process-wide default, draws JUCE's own windows in their own sizes;
    // an alert window is the style's own: the texts of its buttons, labels and text fields are in
    // 14 x scale and a label keeps its frame, at every scale.
    for (const auto scale : { 1.0f, 1.25f, 1.5f })
    {
        SCOPED_TRACE (scale);
        DefaultOverlay overlay;
        overlay.lf.scale = scale;

        juce::Label label ("note", "Stored for this user");
        // The label is sized with scaledPixels, so its bounds follow the same rounding as the
        // style.
        label.setSize (scaledPixels (180, scale), scaledPixels (24, scale));
        std::unique_ptr<juce::AlertWindow> window (overlay.lf.createAlertWindow ("Rename", "Give the preset a new name.",
                                                                                "OK", "Cancel", {},
                                                                                juce::MessageBoxIconType::NoIcon, 2, nullptr));
        window->addTextEditor ("name", "Bass cut", "Name");
        // The label is declared before the window, so the window is destroyed first while the
        // label still exists.
        window->addCustomComponent (&label);

        const auto glyphs = textprobe::record (*window);
        for (const char* text : { "OK", "Cancel", "Bass cut", "Stored for this user" })
        {
            const auto found = textprobe::find (glyphs, text);
            ASSERT_FALSE (found.empty()) << "\"" << text << "\" not drawn; the window drew " << textprobe::text (glyphs);
            // A glyph counts as correct when its height is within 0.01 of 14 x scale. The break
            // reports at most one failure per text.
            for (const auto& glyph : found)
                if (std::abs (glyph.font.getHeight() - 14.0f * scale) > 0.01f)
                {
                    ADD_FAILURE() << "\"" << text << "\" is drawn " << glyph.font.getHeight() << " px high";
                    break;
                }
        }

        const auto image = contrastprobe::snapshot (*window);
        // More than 90 % of the label's outline must read as frame.
        EXPECT_GT (contrastprobe::frameShare (image, label.getBoundsInParent()), 0.9) << "the label lost its frame";
        const auto* field = window->getTextEditor ("name");
        ASSERT_NE (field, nullptr);
        // The text field's face is read from its area reduced by 2 px, which keeps its border out
        // of the reading.
        EXPECT_EQ (contrastprobe::read (image, field->getBoundsInParent().reduced (2)).background.getARGB(), 0xffe0e0e0u)
            << "the text field's face";
    }
}

} // namespace
