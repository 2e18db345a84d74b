/*
 * Tests the share-preset overlay and the dynamic help overlay without showing any windows. The
 * share tests follow the editor shell's opening steps, then type into the name field and check the
 * rebuilt code, the layout at three scales, and the clipboard and mail routes through injected
 * sinks. The help tests build a DynamicHelpOverlay from headlessSetup. It reads help texts from
 * fakeHelp, uses no timer and does not put the tip on the desktop. HelpFixture drives it one tick
 * at a time at a chosen mouse point, and the tests check tip text, placement, scale, blind keys,
 * resizing and the alert for a user file that does not parse.
 */
#include "OverlayTestSupport.h"

#include "framework/overlays/DynamicHelpOverlay.h"
#include "framework/overlays/SharePresetOverlay.h"
#include "framework/overlays/ShareText.h"
#include "framework/core/TypefaceCache.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

const juce::String shellCode = R"(<HVNQuillo fftRange="120 dB" plotVisible_0="On"/>)";

// The editor shell's steps after constructing the overlay.
void openWithCode (SharePresetOverlay& overlay, float scale)
{
    // Scale first, so the layout exists before the texts go in.
    overlay.setScale (scale);
    overlay.codeText = shellCode;
    // With no name yet, applySharePresetName leaves the code as it is; the test below expects the
    // editor to show shellCode unchanged.
    overlay.codeEditor.setText (overlay.applySharePresetName(), true);
    // false sends no change message, so clearing the name does not start a rebuild of the code.
    overlay.nameEditor.setText ({}, false);
}

TEST (SharePresetOverlay, SizeLayoutAndFontAtTheThreeScales)
{
    // Every size scales from the 1.0 row and is rounded. For example, at 1.25 the height 370
    // becomes 462.5, shown as 463. The code font is 13 s and the name font is 14 s.
    const struct { float s; R size, name, copy, email, code; float font; } cases[] = {
        { 1.0f,  R (0, 0, 440, 370), R (15, 75, 410, 20), R (15, 329, 197, 26), R (227, 329, 197, 26), R (12, 104, 416, 215), 13.0f },
        { 1.25f, R (0, 0, 550, 463), R (19, 94, 512, 25), R (19, 412, 247, 33), R (285, 412, 247, 33), R (15, 130, 520, 269), 16.25f },
        { 1.5f,  R (0, 0, 660, 555), R (23, 113, 615, 30), R (23, 493, 296, 39), R (342, 493, 296, 39), R (18, 156, 624, 323), 19.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.s);
        SharePresetOverlay overlay;
        EXPECT_EQ (overlay.getTitle(), "SHARE PRESET");
        overlay.setScale (c.s);
        EXPECT_EQ (overlay.getLocalBounds(), c.size);
        EXPECT_EQ (overlay.nameEditor.getBounds(), c.name);
        EXPECT_EQ (overlay.copyButton.getBounds(), c.copy);
        EXPECT_EQ (overlay.emailButton.getBounds(), c.email);
        EXPECT_EQ (overlay.codeEditor.getBounds(), c.code);
        EXPECT_FLOAT_EQ (overlay.codeEditor.getFont().getHeight(), c.font);
        EXPECT_FLOAT_EQ (overlay.nameEditor.getFont().getHeight(), 14.0f * c.s);
    }
}

TEST (SharePresetOverlay, TypingANameRebuildsTheCodeAndDeletingItRestoresIt)
{
    SharePresetOverlay overlay;
    openWithCode (overlay, 1.0f);
    EXPECT_TRUE (overlay.codeEditor.isReadOnly());
    EXPECT_EQ (overlay.codeEditor.getText(), shellCode);

    const juce::String name ("Night Mix");
    // One character at a time, with the message loop pumped after each, so any change handling
    // that is posted rather than run at once has happened before the next character.
    for (int i = 1; i <= name.length(); ++i)
    {
        overlay.nameEditor.insertTextAtCaret (name.substring (i - 1, i));
        MessageRecorder::pump();
    }

    // The name goes in as the first attribute, right after the tag name, and the other attributes
    // keep their order.
    const juce::String named = R"(<HVNQuillo _preset_name="Night Mix" fftRange="120 dB" plotVisible_0="On"/>)";
    EXPECT_EQ (overlay.codeText, named);
    EXPECT_EQ (overlay.codeEditor.getText(), named);

    // A name of only spaces is kept exactly and written into the code; it is not trimmed away.
    typeInto (overlay.nameEditor, "  ");
    EXPECT_EQ (overlay.codeText, R"(<HVNQuillo _preset_name="  " fftRange="120 dB" plotVisible_0="On"/>)");

    // Characters a quote or markup would need are refused as typed.
    typeInto (overlay.nameEditor, "a\"b<c>&d");
    EXPECT_EQ (overlay.nameEditor.getText(), "abcd");

    // Deleting the last character must give back the code without any _preset_name attribute.
    while (overlay.nameEditor.getText().isNotEmpty())
    {
        overlay.nameEditor.moveCaretToEnd();
        overlay.nameEditor.deleteBackwards (false);
        MessageRecorder::pump();
    }

    EXPECT_EQ (overlay.codeText, shellCode);
    EXPECT_EQ (overlay.codeEditor.getText(), shellCode);
}

TEST (SharePresetOverlay, CopyAndMailUseTheWholeCode)
{
    juce::StringArray copied;
    juce::Array<juce::URL> opened;
    // The clipboard and link opener are replaced with recorders so that nothing reaches the real
    // system.
    hvn::setClipboardSink ([&] (const juce::String& t) { copied.add (t); });
    hvn::setLinkOpener ([&] (const juce::URL& u) { opened.add (u); });

    {
        SharePresetOverlay overlay;
        MessageRecorder recorder (overlay);
        openWithCode (overlay, 1.0f);
        typeInto (overlay.nameEditor, "Mix");

        overlay.buttonClicked (&overlay.copyButton);
        ASSERT_EQ (copied.size(), 1);
        EXPECT_EQ (copied[0], overlay.codeEditor.getText());
        // Copying also selects the whole code in the editor, from 0 to its length.
        EXPECT_EQ (overlay.codeEditor.getHighlightedRegion(), juce::Range<int> (0, overlay.codeText.length()));

        overlay.buttonClicked (&overlay.emailButton);
        ASSERT_EQ (opened.size(), 1);
        // The mail link is built from the product's display name and the full code, including the
        // name attribute.
        EXPECT_EQ (opened[0].toString (true), hvn::makeShareMailLink ("HVN Quillo", overlay.codeText).toString (true));

        // Neither closes the overlay nor reports anything.
        EXPECT_TRUE (recorder.take().isEmpty());
    }

    // Reset only after the block, so the overlay is gone first; the recorders capture locals of
    // this test and must not stay installed after it ends.
    hvn::setClipboardSink (nullptr);
    hvn::setLinkOpener (nullptr);
}

//==============================================================================
const char* fakeHelp (const char* name, std::int32_t& size)
{
    // These are static so the returned pointer stays valid after the call. The "*BLIND*" title
    // marks a key whose tip is placed but drawn fully transparent.
    static const std::string product = R"({"help": {
        "display": { "title": "Filter Magnitude Display", "description": "Plotting area. Holding SHIFT magnifies the view." },
        "legendDetailPanel": { "title": "*BLIND*", "description": "" } }})";
    static const std::string framework = R"({"help": {
        "settings": { "title": "Preferences", "description": "The preferences dialog." } }})";

    // Only the two resource names are known; any other name gives a null pointer and size 0.
    const std::string* text = juce::String (name) == "help_json" ? &product
                            : juce::String (name) == "defaultHelp_json" ? &framework : nullptr;
    size = text != nullptr ? (std::int32_t) text->size() : 0;
    return text != nullptr ? text->c_str() : nullptr;
}

// No user file, tip kept off the desktop, no timer. Alerts become "title: message" entries when a
// list is given, and are dropped otherwise.
DynamicHelpOverlay::Setup headlessSetup (juce::StringArray* alerts = nullptr)
{
    DynamicHelpOverlay::Setup setup;
    setup.sources = {};
    setup.sources.findResource = fakeHelp;
    setup.sources.userFile = juce::File();
    setup.tipOnDesktop = false;
    setup.startTimer = false;
    setup.alert = [alerts] (const juce::String& title, const juce::String& message)
    {
        if (alerts != nullptr)
            alerts->add (title + ": " + message);
    };
    return setup;
}

// An editor-sized parent for the overlay, on a large pretend screen.
struct HelpFixture
{
    // The editor member is declared before the overlay, so the overlay is destroyed first while
    // its parent still exists.
    explicit HelpFixture (int width = 720, float scale = 1.0f, DynamicHelpOverlay::Setup setup = headlessSetup())
        : overlay (std::move (setup))
    {
        editor.setBounds (0, 0, width, 400);
        editor.addAndMakeVisible (overlay);
        overlay.setBounds (editor.getLocalBounds());
        overlay.setScale (scale);
        // One huge display area, so placing the tip is never limited by a screen edge.
        overlay.tip.displayAreas = [] { return juce::Array<R> { R (-5000, -5000, 10000, 10000) }; };
    }

    // Runs one tick with the window focused and the mouse at p, which is in editor coordinates,
    // and reports whether the tip is showing.
    bool tickAt (juce::Point<int> p)
    {
        hvn::HelpTickInput input;
        input.focused = true;
        input.mouse = p;
        overlay.tick (input);
        return overlay.tip.isVisible();
    }

    juce::Component editor;
    DynamicHelpOverlay overlay;
};

TEST (DynamicHelpOverlay, ConstructionLeavesAClickThroughUnbufferedOverlay)
{
    HelpFixture f;
    bool self = true, children = true;
    f.overlay.getInterceptsMouseClicks (self, children);
    // Neither the overlay nor its children take mouse clicks, so clicks pass through to the editor
    // below.
    EXPECT_FALSE (self || children);
    EXPECT_EQ (f.overlay.getCachedComponentImage(), nullptr);
    EXPECT_EQ (f.overlay.state.currentArea, -1);
    EXPECT_EQ (f.overlay.state.hoverTicks, 5);
    EXPECT_EQ (f.overlay.tip.owner, &f.overlay);
    EXPECT_FALSE (f.overlay.tip.isVisible());
    f.overlay.tip.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    EXPECT_FALSE (f.overlay.isTimerRunning());

    // Asked to, it ticks every 100 ms.
    auto setup = headlessSetup();
    setup.startTimer = true;
    DynamicHelpOverlay ticking (std::move (setup));
    EXPECT_EQ (ticking.getTimerInterval(), 100);
}

TEST (DynamicHelpOverlay, MaxWidthFollowsTheEditorWidth)
{
    // The expected widths are the tip's maxWidth for each editor width at scale 1.
    for (const auto& c : { std::pair { 400, 166 }, std::pair { 600, 249 }, std::pair { 720, 300 }, std::pair { 1000, 360 } })
    {
        HelpFixture f (c.first);
        EXPECT_EQ (f.overlay.tip.maxWidth, c.second) << c.first;
    }
}

TEST (DynamicHelpOverlay, AreasAreKeptInOrderAndCleared)
{
    HelpFixture f;
    // Equal areas are both kept, in the order they were added; a newly added area has spare set to
    // -1.
    f.overlay.addHelpArea ({ 10, 10, 50, 20 }, "settings", 0);
    f.overlay.addHelpArea ({ 10, 10, 50, 20 }, "settings", 0);
    ASSERT_EQ (f.overlay.getHelpAreas().size(), 2);
    EXPECT_EQ (f.overlay.getHelpAreas()[1].spare, -1);
    f.overlay.clearHelpAreas();
    EXPECT_TRUE (f.overlay.getHelpAreas().isEmpty());
}

TEST (DynamicHelpOverlay, ShowsTheLookedUpTextBesideTheArea)
{
    HelpFixture f;
    f.overlay.addHelpArea ({ 300, 100, 60, 20 }, "settings", HelpTipPlacement::below);
    ASSERT_TRUE (f.tickAt ({ 310, 105 }));

    auto& tip = f.overlay.tip;
    EXPECT_EQ (tip.title, "Preferences");
    EXPECT_EQ (tip.descriptionEditor.getText(), "The preferences dialog.");
    EXPECT_EQ (tip.getAlpha(), 1.0f);

    // The bubble is maxWidth wide whatever the text; the window adds a 14-pixel margin.
    const auto bubble = tip.computeBounds();
    // 300 is maxWidth at editor width 720. The bubble's top is the area's bottom (100 + 20) plus
    // the 14-pixel margin.
    EXPECT_EQ (bubble.getWidth(), 300);
    EXPECT_EQ (bubble.getY(), 100 + 20 + 14);
    EXPECT_EQ (tip.getBounds(), bubble.expanded (14));
    EXPECT_EQ (tip.descriptionEditor.getWidth(), 282);
    // The description editor's place is in tip-window coordinates, so it includes the 14-pixel
    // margin.
    EXPECT_EQ (tip.descriptionEditor.getPosition(), juce::Point<int> (23, 52));
}

TEST (DynamicHelpOverlay, NarrowEditorGivesTheMinimumBubble)
{
    HelpFixture f (400);
    f.overlay.addHelpArea ({ 100, 100, 60, 20 }, "display", HelpTipPlacement::below);
    ASSERT_TRUE (f.tickAt ({ 110, 105 }));
    EXPECT_EQ (f.overlay.tip.descriptionEditor.getWidth(), 148);
    // At width 400 maxWidth is 166, but the bubble is still 180 wide, so a minimum wins over
    // maxWidth.
    EXPECT_EQ (f.overlay.tip.computeBounds().getWidth(), 180);
}

TEST (DynamicHelpOverlay, BlindAndUnknownKeys)
{
    HelpFixture f;
    f.overlay.addHelpArea ({ 0, 0, 50, 50 }, "legendDetailPanel", 0);
    f.overlay.addHelpArea ({ 100, 0, 50, 50 }, "resizeHandle", 0);

    // "*BLIND*": placed and visible for the hover logic, but fully transparent.
    EXPECT_TRUE (f.tickAt ({ 10, 10 }));
    EXPECT_EQ (f.overlay.tip.getAlpha(), 0.0f);
    EXPECT_EQ (f.overlay.tip.areaBounds, R (0, 0, 50, 50));

    // No text anywhere: a visible tip keeps its old text and area.
    EXPECT_TRUE (f.tickAt ({ 110, 10 }));
    EXPECT_EQ (f.overlay.tip.title, "*BLIND*");
    EXPECT_EQ (f.overlay.tip.areaBounds, R (0, 0, 50, 50));
    // The shown index moves to the hovered area even though its key has no text and the tip keeps
    // the previous title.
    EXPECT_EQ (f.overlay.state.shownArea, 1);

    // An index past the end of a rebuilt list changes nothing.
    f.overlay.state.currentArea = 7;
    // An out-of-range index is ignored instead of being read.
    f.overlay.showHelpForCurrentArea();
    EXPECT_EQ (f.overlay.tip.title, "*BLIND*");
}

TEST (DynamicHelpOverlay, ScaleReachesTheTipAndItsDescriptionFont)
{
    // The description font rounds 15 s half up: 18.75 becomes 19 and 22.5 becomes 23.
    const struct { float s; float font; } cases[] = { { 1.0f, 15.0f }, { 1.25f, 19.0f }, { 1.5f, 23.0f } };

    for (const auto& c : cases)
    {
        HelpFixture f (720, c.s);
        EXPECT_EQ (f.overlay.tip.scale, c.s);
        // The scale goes to the tip but not to the bubble's look-and-feel, which stays at 1.
        EXPECT_EQ (f.overlay.tip.bubbleLookAndFeel.scale, 1.0f);

        f.overlay.addHelpArea ({ 300, 100, 60, 20 }, "settings", 0);
        ASSERT_TRUE (f.tickAt ({ 310, 105 }));
        EXPECT_FLOAT_EQ (f.overlay.tip.descriptionEditor.getFont().getHeight(), c.font) << c.s;
        // The window adds (int) (14.5 s) on each side: 14 at 1.0 and 21 at 1.5.
        EXPECT_EQ (f.overlay.tip.getWidth(), hvn::bubbleWidth (300, c.s, hvn::descriptionWrapWidth (300, c.s))
                                                 + 2 * (int) (14.5f * c.s));
    }
}

TEST (DynamicHelpOverlay, ResizingForgetsTheAreasButKeepsAShownTip)
{
    HelpFixture f;
    f.overlay.addHelpArea ({ 300, 100, 60, 20 }, "settings", 0);
    ASSERT_TRUE (f.tickAt ({ 310, 105 }));
    f.overlay.setBounds (0, 0, 600, 400);
    // Resizing clears both indices and recomputes maxWidth, 249 at width 600, but leaves a visible
    // tip in place.
    EXPECT_EQ (f.overlay.state.currentArea, -1);
    EXPECT_EQ (f.overlay.state.shownArea, -1);
    EXPECT_EQ (f.overlay.tip.maxWidth, 249);
    EXPECT_TRUE (f.overlay.tip.isVisible());
}

TEST (DynamicHelpOverlay, UserFileThatDoesNotParseRaisesTheAlert)
{
    const auto file = juce::File::createTempFile ("_help.json");
    // A truncated document, so parsing fails.
    file.replaceWithText ("{ \"help\": ");

    juce::StringArray alerts;
    auto setup = headlessSetup (&alerts);
    setup.sources.userFile = file;
    HelpFixture f (720, 1.0f, setup);
    // The file is deleted once the fixture exists, so it must be read while the overlay is being
    // constructed.
    file.deleteFile();

    ASSERT_EQ (alerts.size(), 1);
    // There is exactly one alert, and its title is "Help.json Error".
    EXPECT_TRUE (alerts[0].startsWith ("Help.json Error: "));

    // Help goes on with the other sources.
    f.overlay.addHelpArea ({ 300, 100, 60, 20 }, "settings", 0);
    // The framework resource still supplies "settings" after the user file fails.
    EXPECT_TRUE (f.tickAt ({ 310, 105 }));
}

TEST (DynamicHelpTip, PaintsBubbleArrowAndTitle)
{
    HelpFixture f;
    f.overlay.addHelpArea ({ 300, 100, 60, 20 }, "settings", HelpTipPlacement::below);
    ASSERT_TRUE (f.tickAt ({ 310, 105 }));

    auto& tip = f.overlay.tip;
    // The image starts transparent, so any alpha seen below was painted by the tip.
    juce::Image image (juce::Image::ARGB, tip.getWidth(), tip.getHeight(), true);
    {
        juce::Graphics g (image);
        tip.paintEntireComponent (g, false);
    }

    const auto W = tip.getWidth();
    // White body inside the 14-pixel inset, nothing in the corners.
    EXPECT_EQ (image.getPixelAt (W / 2 + 40, tip.getHeight() - 20).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    // The arrow points up at the area above the bubble: its apex column reaches the window top.
    EXPECT_GT (image.getPixelAt (W / 2, 3).getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (W / 2 + 12, 3).getAlpha(), 0);
    // The bold title is black, left in the title band.
    EXPECT_TRUE (hasDarkPixels (image, R (24, 22, 120, 20)));
}

TEST (DynamicHelpTip, TitleFontAndPlaceShadowsAndCornerFollowTheScale)
{
    for (const float s : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (s);
        HelpFixture f (720, s);
        f.overlay.addHelpArea ({ 300, 100, 60, 20 }, "settings", HelpTipPlacement::below);
        ASSERT_TRUE (f.tickAt ({ 310, 105 }));
        auto& tip = f.overlay.tip;
        const int W = tip.getWidth(), H = tip.getHeight();

        // The title: bold, floor(16 s + 0.5) high, left at round(24 s), centred in a band of
        // round(20 s) from round(22 s).
        const auto glyphs = textprobe::record (tip);
        const auto title = textprobe::find (glyphs, "Preferences");
        ASSERT_FALSE (title.empty()) << textprobe::text (glyphs);
        const auto font = title.front().font;
        // At s = 1.5 this gives a title height of floor(24.5) = 24, a left edge of 36, and a band
        // of 30 starting at 33.
        EXPECT_FLOAT_EQ (font.getHeight(), std::floor (16.0f * s + 0.5f));
        EXPECT_EQ (font.getTypefacePtr().get(), getBoldFont (font.getHeight()).getTypefacePtr().get());
        EXPECT_NEAR (title.front().position.x, std::round (24.0f * s), 1.0f);
        const float bandTop = std::round (22.0f * s), bandHeight = std::round (20.0f * s);
        EXPECT_NEAR (title.front().position.y, bandTop + (bandHeight + font.getAscent() - font.getDescent()) / 2.0f, 1.0f);

        juce::Image image (juce::Image::ARGB, W, H, true);
        {
            juce::Graphics g (image);
            tip.paintEntireComponent (g, false);
        }
        // Shadows: none above the body's top-left, two layers right of and below it. The body
        // ends at W - 14 and H - 14; the darker one reaches round(s) right, the lighter one
        // round(2 s) right and down.
        const int bodyRight = W - 14, bodyBottom = H - 14, midY = H / 2 + 10;
        // At s = 1.5, f2 = 2 and f3 = 3. The darker shadow then ends 2 pixels past the body and
        // the lighter one ends 3 pixels past it, with nothing at 4.
        const int f2 = (int) std::floor (s + 0.5f), f3 = (int) std::floor (2.0f * s + 0.5f);
        EXPECT_GT (image.getPixelAt (bodyRight + f2 - 1, midY).getAlpha(), 0x30);
        EXPECT_GT (image.getPixelAt (bodyRight + f3 - 1, midY).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (bodyRight + f3 + 1, midY).getAlpha(), 0);
        EXPECT_GT (image.getPixelAt (W / 2 + 40, bodyBottom + f3 - 1).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (W / 2 + 40, bodyBottom + f3 + 1).getAlpha(), 0);
        EXPECT_GT (image.getPixelAt (W / 2 + 40, bodyBottom + f2 - 1).getAlpha(), 0x15);

        // The body's corner is rounded by round(4 s): its very corner pixel is not white.
        EXPECT_NE (image.getPixelAt (bodyRight - 1, bodyBottom - 1).getARGB(), 0xffffffffu);
        const int r = (int) std::round (4.0f * s);
        // At s = 1.5 the radius is 6, so the pixel 6 inside the corner on both axes must already
        // be plain white.
        EXPECT_EQ (image.getPixelAt (bodyRight - 1 - r, bodyBottom - 1 - r).getARGB(), 0xffffffffu);
    }
}
} // namespace
