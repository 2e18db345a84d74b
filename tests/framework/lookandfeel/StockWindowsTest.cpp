// JUCE's own windows drawn with the overlay style that the editor installs as the default
// look-and-feel: the non-native file chooser, the Standalone's audio settings and a window with
// a button at the left of its title bar. Read from their pixels at UI scales 1.0 and 1.5.

#include "framework/lookandfeel/LookAndFeelOverlay.h"

#include "support/ContrastProbe.h"
#include "support/StockTexts.h"
#include "support/StockWindows.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

// Every text reads (contrast 4.5 or more), carries no frame and is drawn whole inside its place.
void expectReadable (juce::Component& root, const std::vector<stocktexts::Item>& items, const juce::String& where)
{
    const auto image = contrastprobe::snapshot (root);
    for (const auto& item : items)
    {
        SCOPED_TRACE ((where + ", " + item.kind + " \"" + item.text + "\" at " + item.area.toString()).toStdString());
        const auto inner = item.area.reduced (2);
        const auto reading = contrastprobe::read (image, inner);
        EXPECT_GT (reading.inkPixels, 10) << "no text seen";
        EXPECT_GE (reading.ratio, 4.5) << "ink against " << reading.background.toDisplayString (true);
        EXPECT_LT (contrastprobe::frameShare (image, item.area), 0.5) << "a frame around it";
        if (item.kind != "list row")
        {
            EXPECT_EQ (stocktexts::glyphsOutside (*item.component, item.text), juce::String());
        }
    }
}

juce::ListBox* findList (juce::Component& root, const std::function<bool (juce::ListBox&)>& which)
{
    for (auto* child : root.getChildren())
    {
        if (auto* list = dynamic_cast<juce::ListBox*> (child); list != nullptr && which (*list))
            return list;
        if (auto* found = findList (*child, which))
            return found;
    }
    return nullptr;
}

const float scales[] = { 1.0f, 1.5f };

TEST (StockWindows, FileChooserTextsReadAtEveryScale)
{
    stockwindows::ChooserFolder folder;
    for (auto s : scales)
    {
        stockwindows::DefaultOverlay overlay (s);
        stockwindows::FileChooserWindow chooser (folder.folder);
        ASSERT_GE (chooser.listRows(), 3);

        auto items = stocktexts::collect (chooser);
        const auto has = [&items] (const juce::String& text)
        {
            return std::any_of (items.begin(), items.end(), [&] (auto& i) { return i.text == text; });
        };
        ASSERT_TRUE (has ("file:"));
        ASSERT_TRUE (has ("spectrum.quillo"));
        ASSERT_TRUE (has ("Save"));
        ASSERT_TRUE (has ("Cancel"));
        ASSERT_TRUE (has (folder.folder.getFullPathName()));

        auto* list = findList (chooser, [] (juce::ListBox&) { return true; });
        ASSERT_NE (list, nullptr);
        const auto rows = stocktexts::listRows (*list, chooser, list->getRowHeight() * 2);
        ASSERT_EQ (rows.size(), 3u);
        items.insert (items.end(), rows.begin(), rows.end());
        expectReadable (chooser, items, "scale " + juce::String (s));
    }
}

TEST (StockWindows, AudioSettingsTextsReadAtEveryScale)
{
    for (auto s : scales)
    {
        stockwindows::DefaultOverlay overlay (s);
        stockwindows::DeviceSettingsWindow window;

        auto items = stocktexts::collect (window);
        for (auto text : { "Mute audio input", "Feedback Loop:", "default", "44100 Hz", "512 samples" })
            ASSERT_TRUE (std::any_of (items.begin(), items.end(), [&] (auto& i) { return i.text.startsWith (text); })) << text;

        // The input pairs: the first on, the second off.
        auto* inputs = findList (window, [] (juce::ListBox& l) { return l.getModel() != nullptr
                                                                        && l.getModel()->getNumRows() == 2; });
        ASSERT_NE (inputs, nullptr);
        const auto rows = stocktexts::listRows (*inputs, window, inputs->getRowHeight() + 5);
        ASSERT_EQ (rows.size(), 2u);
        items.push_back (rows[0]);
        expectReadable (window, items, "scale " + juce::String (s));

        // JUCE draws a row that is off in the list's text colour at 60 % opacity, in strokes too
        // thin to reach that colour in pixels; the colour itself reads against the list.
        const auto glyphs = textprobe::record (*inputs);
        const auto off = textprobe::find (glyphs, "In 3 + 4");
        ASSERT_FALSE (off.empty()) << textprobe::text (glyphs);
        const auto listColour = inputs->findColour (juce::ListBox::backgroundColourId);
        EXPECT_GE (contrastprobe::contrast (listColour.overlaidWith (off.front().colour), listColour), 4.5);
    }
}

// The UI scale is the plug-in's: JUCE's own windows look the same at every scale.
TEST (StockWindows, AudioSettingsDoNotChangeWithTheScale)
{
    juce::Image pictures[2];
    for (int i = 0; i < 2; ++i)
    {
        stockwindows::DefaultOverlay overlay (scales[i]);
        stockwindows::DeviceSettingsWindow window;
        pictures[i] = contrastprobe::snapshot (window.settings);
    }
    ASSERT_EQ (pictures[0].getBounds(), pictures[1].getBounds());
    int differing = 0;
    for (int y = 0; y < pictures[0].getHeight(); ++y)
        for (int x = 0; x < pictures[0].getWidth(); ++x)
            differing += pictures[0].getPixelAt (x, y) != pictures[1].getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

// The title of a window with a button at the left of its title bar (the Standalone's "Options")
// is drawn whole, centred, clear of the button and of the close button, and reads.
TEST (StockWindows, CentredTitleClearsALeftHandButtonAtEveryScale)
{
    for (auto s : { 1.0f, 1.25f, 1.5f })
    {
        for (int width : { 680, 400 })
        {
            SCOPED_TRACE ("scale " + std::to_string (s) + ", width " + std::to_string (width));
            stockwindows::DefaultOverlay overlay (s);
            stockwindows::TitleBarWindow window ("HVN Quillo", width);
            const int bar = window.getTitleBarHeight();

            const auto glyphs = textprobe::record (window);
            const auto title = textprobe::find (glyphs, "HVN Quillo");
            ASSERT_FALSE (title.empty()) << textprobe::text (glyphs);
            const auto& last = title.back();
            const float left = title.front().position.x;
            const float right = last.position.x + last.font.getStringWidthFloat (juce::String::charToString (last.character));
            EXPECT_GE (left, (float) window.optionsButton.getRight() + 2.0f);
            EXPECT_LE (right, (float) width - 40.0f);
            // Centred in the window, within a pixel or two.
            EXPECT_NEAR (0.5f * (left + right), 0.5f * (float) width, 2.0f);
            EXPECT_GE (title.front().position.y - title.front().font.getAscent(), 0.0f);
            EXPECT_LE (title.front().position.y + title.front().font.getDescent(), (float) bar + 1.0f);

            const auto image = contrastprobe::snapshot (window);
            const auto reading = contrastprobe::read (image, { (int) left, 0, (int) (right - left) + 1, bar });
            EXPECT_GE (reading.ratio, 4.5);
        }
    }
}

} // namespace
