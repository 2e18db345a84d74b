/*
 * Tests the combo-style and naked look-and-feel classes by painting into images with the probe
 * helpers and checking pixels, ink bounds and alphas. It tests layoutTailKeepingText directly by
 * reading back the characters and boxes of the glyph arrangement it returns. TailCase turns one
 * scale and one of two styles into the font, origin and widths that the layout takes, so each tail
 * test covers both styles at every probe scale. A test that attaches a look-and-feel to a
 * component detaches it again before the look-and-feel is destroyed.
 */
#include "DrawingProbe.h"

#include "framework/core/TypefaceCache.h"
#include "product/lookandfeel/LookAndFeelComboButton.h"
#include "product/lookandfeel/LookAndFeelComboButtonRightSmall.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{

// Reads the characters back in arrangement order, which is layout order; the tail tests depend on
// this to see the tail placed first.
String glyphText (GlyphArrangement glyphs)
{
    String text;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        text << String::charToString (glyphs.getGlyph (i).getCharacter());
    return text;
}

// Width of text on one unbounded line; the true flag counts whitespace in the box.
float naturalWidth (const Font& font, const String& text)
{
    GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

// The two parameterisations in use: the row's combo button (16 x s) and the legend's small one (14 x s).
struct Style
{
    // fontHeight, x, y and inset are unscaled and go through the scale in TailCase.
    const char* name;
    float fontHeight;
    int x, y, inset;
};
const Style styles[] = { { "combo", 16.0f, 7, -2, 23 }, { "small", 14.0f, 8, 0, 24 } };

struct TailCase
{
    float scale;
    const Style* style;
    Font font;
    float x, y;

    // Precomputes the scaled font and origin once per scale and style.
    TailCase (float s, const Style& st)
        : scale (s), style (&st), font (getSemiBoldFont (st.fontHeight * s)),
          x ((float) scaledPixels (st.x, s)), y ((float) scaledPixels (st.y, s)) {}

    // Text area width is the button width less the scaled inset. For example, the small style at
    // scale 1 with a 150 button gives an area 126 wide and 24 high.
    GlyphArrangement layout (const String& text, float buttonWidth) const
    {
        return layoutTailKeepingText (text, font, x, y, buttonWidth - (float) scaledPixels (style->inset, scale), 24.0f * scale,
                                      (float) scaledPixels (1000, scale), buttonWidth);
    }
};

TEST (TailKeepingText, ShortTextIsDrawnWhole)
{
    for (const auto& st : styles)
        for (float s : probe::scales)
        {
            const TailCase c (s, st);
            const auto glyphs = c.layout ("Left", 150.0f * s);
            EXPECT_EQ (glyphText (glyphs), "Left") << st.name << s;
            EXPECT_NEAR (glyphs.getBoundingBox (0, -1, true).getX(), c.x, 1.5f) << st.name << s;
            // Empty text yields no glyphs at all.
            EXPECT_EQ (c.layout ({}, 150.0f).getNumGlyphs(), 0);
        }
}

TEST (TailKeepingText, TextWiderThanTheAreaButNotTheButtonIsCutAtTheEnd)
{
    for (const auto& st : styles)
        for (float s : probe::scales)
        {
            const TailCase c (s, st);
            const String text ("Sidechain Input 3");
            // One to two pixels wider than the text, so the text fits the button but not the area,
            // which is at least 23 narrower. For example, a natural width of 120.3 gives a 123
            // button and a 100 area.
            const auto buttonWidth = std::ceil (naturalWidth (c.font, text)) + 2.0f; // > area, <= button
            const auto shown = glyphText (c.layout (text, buttonWidth));
            EXPECT_TRUE (shown.startsWith ("Side")) << st.name << s << " " << shown;
            EXPECT_TRUE (shown.endsWith ("...")) << st.name << s << " " << shown;
            // The cut removes the end, so the text's tail is not kept in this case.
            EXPECT_FALSE (shown.contains ("put 3")) << st.name << s << " " << shown;
        }
}

TEST (TailKeepingText, TextWiderThanTheButtonKeepsItsLastSixCharacters)
{
    for (const auto& st : styles)
        for (float s : probe::scales)
        {
            const TailCase c (s, st);
            // The test expects a 100 × s button to be narrower than this text, so the tail-keeping
            // layout is used.
            const String text ("Reference file AB-123"); // 21 characters
            const float buttonWidth = 100.0f * s;
            const auto glyphs = c.layout (text, buttonWidth);
            const auto shown = glyphText (glyphs);

            // The tail is laid out first, right-aligned at the end of the text area.
            EXPECT_TRUE (shown.startsWith ("AB-123")) << st.name << s << " [" << shown << "]";
            // Glyphs 0 to 5 are the six tail characters, because the tail is laid out first.
            const auto tailBox = glyphs.getBoundingBox (0, 6, true);
            // For example, the small style at scale 1 gives 8 + 100 - 24 = 84.
            const auto areaRight = c.x + buttonWidth - (float) scaledPixels (st.inset, s);
            EXPECT_NEAR (tailBox.getRight(), areaRight, 1.5f) << st.name << s;

            // The head starts at the left and ends in an ellipsis before the tail.
            const auto head = shown.substring (6);
            EXPECT_TRUE (head.startsWith ("Ref")) << head;
            EXPECT_TRUE (head.endsWith ("...")) << head;
            const auto headBox = glyphs.getBoundingBox (6, -1, true);
            EXPECT_NEAR (headBox.getX(), c.x, 1.5f);
            // The head must end before the tail begins, within one pixel.
            EXPECT_LE (headBox.getRight(), tailBox.getX() + 1.0f);
        }
}

TEST (TailKeepingText, SixCharactersOrFewerShowOnlyTheTrimmedTail)
{
    for (const auto& st : styles)
    {
        const TailCase c (1.0f, st);
        for (const auto& text : { String ("WWWWWW"), String ("  MMMMM") })
        {
            // "  MMMMM" has seven characters but five after trimming, and it is still expected to
            // show only the tail, so trimming comes before the count. The button is 20 pixels
            // narrower than the trimmed text, so it cannot fit whole.
            const float buttonWidth = std::floor (naturalWidth (c.font, text.trim())) - 20.0f;
            const auto glyphs = c.layout (text, buttonWidth);

            GlyphArrangement tailOnly;
            // Reference layout: one right-justified line with no horizontal squash. The test runs
            // at scale 1 and uses the unscaled inset and height.
            tailOnly.addFittedText (c.font, text.trim(), c.x, c.y, buttonWidth - (float) st.inset, 24.0f,
                                    Justification::centredRight, 1, 1.0f);
            EXPECT_EQ (glyphText (glyphs), glyphText (tailOnly)) << st.name << " " << text;
            EXPECT_EQ (glyphs.getBoundingBox (0, -1, true), tailOnly.getBoundingBox (0, -1, true));
        }
    }
}

TEST (ComboButtons, LookTheSameInEveryButtonState)
{
    // Both classes are held through their LookAndFeelCustom base, so one loop draws either.
    std::vector<std::pair<const char*, std::unique_ptr<LookAndFeelCustom>>> classes;
    classes.emplace_back ("ComboButton", std::make_unique<LookAndFeelComboButton>());
    classes.emplace_back ("ComboButtonRightSmall", std::make_unique<LookAndFeelComboButtonRightSmall>());

    for (auto& [name, lf] : classes)
    {
        TextButton button ("Reference file AB-123");
        button.setSize (130, 24);
        button.setLookAndFeel (lf.get());

        auto draw = [&] (bool highlighted, bool down)
        {
            return probe::paint (130, 24, [&] (Graphics& g)
            {
                lf->drawButtonBackground (g, button, Colours::red, highlighted, down);
                lf->drawButtonText (g, button, highlighted, down);
            });
        };

        // The reference must have ink, so the comparisons below are not between two empty images.
        const auto reference = draw (false, false);
        EXPECT_FALSE (probe::isBlank (reference));
        EXPECT_TRUE (probe::sameImage (reference, draw (true, false))) << name;
        EXPECT_TRUE (probe::sameImage (reference, draw (false, true))) << name;
        // A toggled-on button must still draw exactly like the reference.
        button.setToggleState (true, dontSendNotification);
        EXPECT_TRUE (probe::sameImage (reference, draw (false, false))) << name;
        button.setLookAndFeel (nullptr);
    }
}

TEST (ComboButtonRight, NoTextWhenTheTextAreaIsEmpty)
{
    struct Case { float scale; int w, h; bool blank; };
    // The cases bracket the limit: at scale 1 a width of 26 draws nothing but 27 draws, and a
    // height of 6 draws nothing but 12 draws.
    const Case cases[] = {
        { 1.0f, 26, 30, true }, { 1.0f, 27, 30, false }, { 1.5f, 39, 30, true },
        { 1.0f, 80, 6, true }, { 1.5f, 80, 9, true }, { 1.0f, 80, 12, false },
    };
    for (const auto& c : cases)
    {
        LookAndFeelComboButtonRight lf;
        lf.scale = c.scale;
        TextButton button ("I");
        button.setSize (c.w, c.h);
        // Only the text is painted, so any ink at all is text.
        const auto image = probe::paint (c.w, c.h, [&] (Graphics& g) { lf.drawButtonText (g, button, false, false); });
        EXPECT_EQ (probe::isBlank (image), c.blank) << c.scale << " " << c.w << "x" << c.h;
    }
}

TEST (NakedButton, NoPlateAndAnUnscaledCaption)
{
    LookAndFeelNakedButton lf;
    TextButton button ("Naked");
    button.setLookAndFeel (&lf);
    button.setSize (90, 24);

    // Even highlighted and pressed, the background draws nothing.
    const auto plate = probe::paint (90, 24, [&] (Graphics& g) { lf.drawButtonBackground (g, button, Colours::red, true, true); });
    EXPECT_TRUE (probe::isBlank (plate));

    auto caption = [&] (float s)
    {
        lf.scale = s;
        return probe::paint (90, 24, [&] (Graphics& g) { lf.drawButtonText (g, button, false, false); });
    };
    const auto atOne = caption (1.0f);
    EXPECT_FALSE (probe::isBlank (atOne));
    // Ink reaching 86 of 90 pixels shows right justification.
    EXPECT_GE (probe::inkBounds (atOne).getRight(), 86); // right-justified
    // Identical pixels at 1.25 and 1.5 show that the caption ignores scale.
    EXPECT_TRUE (probe::sameImage (atOne, caption (1.25f)));
    EXPECT_TRUE (probe::sameImage (atOne, caption (1.5f)));
    button.setLookAndFeel (nullptr);
}

TEST (NakedButton, ComboBoxIsABareArrow)
{
    LookAndFeelNakedButton lf;
    ComboBox box;
    box.setLookAndFeel (&lf);
    box.setSize (100, 24);
    const auto image = probe::paint (100, 24, [&] (Graphics& g) { lf.drawComboBox (g, 100, 24, false, 0, 0, 0, 0, box); });
    // The arrow's ink starts 12 pixels from the right edge, and the box's body is left
    // transparent.
    EXPECT_EQ (probe::inkBounds (image).getX(), 100 - 12);
    EXPECT_EQ (image.getPixelAt (20, 12).getAlpha(), 0);
    box.setLookAndFeel (nullptr);
}

TEST (NakedButton, LabelShadowAlphaFollowsEnablement)
{
    struct Case { bool enabled; int shadowAlpha; int maxTextAlpha; };
    // Blackish pixels are the shadow and whitish ones the text; disabling lowers the shadow to
    // 0x26 and caps the text at 0x4d.
    const Case cases[] = { { true, 0x80, 0xff }, { false, 0x26, 0x4d } };
    for (const auto& c : cases)
    {
        LookAndFeelNakedButton lf;
        Label label ({}, "HHHH");
        label.setLookAndFeel (&lf);
        label.setSize (80, 24);
        label.setEnabled (c.enabled);
        const auto image = probe::paint (80, 24, [&] (Graphics& g) { lf.drawLabel (g, label); });
        EXPECT_EQ (probe::maxAlpha (image, probe::isBlackish), c.shadowAlpha) << c.enabled;
        EXPECT_LE (probe::maxAlpha (image, probe::isWhitish), c.maxTextAlpha) << c.enabled;
        label.setLookAndFeel (nullptr);
    }
}

TEST (NakedButton, SliderTextBoxTreatsOnlyLinearBarAsABar)
{
    struct Case { Slider::SliderStyle style; float scale; uint32 labelBackground, editorBackground; int w, h; };
    // Only LinearBar gets a clear label background and a translucent editor background. Sizes
    // scale from 50 × 20 with rounding, for example 50 × 1.25 = 62.5 gives 63 and 20 × 1.25 gives
    // 25.
    const Case cases[] = {
        { Slider::LinearBar, 1.0f, 0x00000000, 0xb2ffffff, 50, 20 },
        { Slider::LinearBarVertical, 1.25f, 0xffffffff, 0xffffffff, 63, 25 },
        { Slider::LinearHorizontal, 1.5f, 0xffffffff, 0xffffffff, 75, 30 },
    };
    for (const auto& c : cases)
    {
        LookAndFeelNakedButton lf;
        lf.scale = c.scale;
        Slider slider (c.style, Slider::TextBoxLeft);
        slider.setLookAndFeel (&lf);
        // The returned label is owned here, so the test frees it.
        std::unique_ptr<Label> box (lf.createSliderTextBox (slider));
        slider.setLookAndFeel (nullptr);

        EXPECT_EQ (box->getWidth(), c.w);
        EXPECT_EQ (box->getHeight(), c.h);
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), 14.0f * c.scale);
        EXPECT_EQ (box->getJustificationType(), Justification::left);
        EXPECT_EQ (box->findColour (Label::backgroundColourId).getARGB(), c.labelBackground) << c.style;
        EXPECT_EQ (box->findColour (TextEditor::backgroundColourId).getARGB(), c.editorBackground) << c.style;
        EXPECT_EQ (box->findColour (TextEditor::textColourId).getARGB(), 0xff000000u);
    }
}

TEST (ComboButtonRightSmall, TogglesByGroupAndState)
{
    LookAndFeelComboButtonRightSmall lf;
    ToggleButton toggle ("Auditory Masking");
    toggle.setLookAndFeel (&lf);
    toggle.setSize (160, 24);
    auto draw = [&] { return probe::paint (160, 24, [&] (Graphics& g) { lf.drawToggleButton (g, toggle, false, false); }); };

    // Box 16 x 16 at (0, 4): a 4-pixel corner covers the pixel one in from the corner, a circle does not.
    const auto plain = draw();
    // Pixel (1, 5) is one in from the corner of the 16 × 16 box at (0, 4). It is inked here, and
    // in the radio case below it is nearly clear.
    EXPECT_GE (plain.getPixelAt (1, 5).getAlpha(), 0x60);
    const auto glyphArea = Rectangle<int> (0, 4, 16, 16);
    auto whiteInBox = [&] (const Image& image)
    {
        // Highest alpha among whitish pixels inside the box, that is, the glyph.
        return probe::maxAlpha (image.getClippedImage (glyphArea), probe::isWhitish);
    };
    EXPECT_EQ (whiteInBox (plain), 0);

    toggle.setToggleState (true, dontSendNotification);
    const auto on = draw();
    EXPECT_GT (whiteInBox (on), 0xc0);

    // Disabled: same boxes, glyph faded.
    toggle.setEnabled (false);
    const auto disabled = draw();
    // Pixel (8, 6) lies on the box's frame, which disabling leaves unchanged.
    EXPECT_EQ (disabled.getPixelAt (8, 6), on.getPixelAt (8, 6));
    EXPECT_LE (whiteInBox (disabled), 0x4d);

    toggle.setEnabled (true);
    toggle.setRadioGroupId (1);
    EXPECT_LT (draw().getPixelAt (1, 5).getAlpha(), 0x20);
    toggle.setLookAndFeel (nullptr);
}

// A selected radio toggle shows a filled circle, a ticked check toggle a tick: the circle fills
// most of its ink's bounds, the tick's strokes leave most of them empty.
TEST (ComboButtonRightSmall, RadioShowsADotAndCheckATick)
{
    LookAndFeelComboButtonRightSmall lf;
    for (const int group : { 0, 1 })
    {
        SCOPED_TRACE (group == 0 ? "check" : "radio");
        ToggleButton toggle ("Auditory Masking");
        toggle.setSize (160, 24);
        toggle.setRadioGroupId (group);
        toggle.setToggleState (true, dontSendNotification);
        const auto glyph = probe::paint (160, 24, [&] (Graphics& g) { lf.drawToggleButton (g, toggle, false, false); })
                               .getClippedImage ({ 0, 4, 16, 16 });
        // Ink bounds of the whitish glyph pixels above alpha 0x80.
        const auto ink = probe::inkBounds (glyph, 0x80, probe::isWhitish);
        ASSERT_FALSE (ink.isEmpty());
        int filled = 0;
        for (int y = ink.getY(); y < ink.getBottom(); ++y)
            for (int x = ink.getX(); x < ink.getRight(); ++x)
                filled += probe::isWhitish (glyph.getPixelAt (x, y)) && glyph.getPixelAt (x, y).getAlpha() > 0x80 ? 1 : 0;
        // For example, 70 filled pixels in 10 × 10 bounds give 0.7, which passes as a dot, while a
        // tick stays under 0.5.
        const float coverage = (float) filled / (float) (ink.getWidth() * ink.getHeight());
        if (group == 0)
            EXPECT_LT (coverage, 0.5f) << ink.toString();
        else
            EXPECT_GT (coverage, 0.6f) << ink.toString();
    }
}

TEST (ComboButtonRightSmall, ComboTextAndLabels)
{
    for (float s : probe::scales)
    {
        LookAndFeelComboButtonRightSmall lf;
        lf.scale = s;
        ComboBox box;
        box.setSize (120, 22);
        Label label;
        lf.positionComboBoxText (box, label);
        // At scale 1 the label is (3, 1, 104, 20).
        EXPECT_EQ (label.getBounds(), Rectangle<int> (scaledPixels (3, s), scaledPixels (1, s),
                                                      120 - scaledPixels (16, s), 22 - scaledPixels (2, s)));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f * s);
        EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 14.0f * s);
    }

    LookAndFeelComboButtonRightSmall lf;
    Label label ({}, "Range");
    label.setLookAndFeel (&lf);
    label.setSize (80, 22);
    auto draw = [&] { return probe::paint (80, 22, [&] (Graphics& g) { lf.drawLabel (g, label); }); };
    // Enabled, the label draws at full alpha; disabled, it draws at 0x4c at most.
    EXPECT_EQ (probe::maxAlpha (draw()), 0xff);
    label.setEnabled (false);
    EXPECT_EQ (probe::maxAlpha (draw()), 0x4c);
    label.setLookAndFeel (nullptr);
}

} // namespace
