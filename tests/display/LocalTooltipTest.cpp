/*
 * Tests LocalTooltip: splitting note text into name, octave and cents, the text runs laid out for
 * its lines at two scales with and without a note row, the border and face colours it paints, and
 * that it takes no clicks. fillTooltip sizes the box at 160 by 130 times the scale and fills lines
 * and lineColours in step, with indices 0 to 4 as levels and index 5 as the frequency header.
 */
#include "display/LocalTooltip.h"

#include <gtest/gtest.h>

namespace
{

TEST (LocalTooltip, NoteTextSplitsIntoNameOctaveAndCents)
{
    // Cents get a sign and two digits when not negative: 5 becomes "+05c" and a missing value
    // "+00c", while -7 stays "-7c".
    const struct { const char* note; const char* name; const char* octave; const char* cents; } cases[] = {
        { "C#4 5", "C#", "4", "+05c" },
        { "A3 -12", "A", "3", "-12c" },
        { "G2", "G", "2", "+00c" },
        { "A4 0", "A", "4", "+00c" },
        { "F#0 49", "F#", "0", "+49c" },
        { "D5 -7", "D", "5", "-7c" },
    };

    for (const auto& c : cases)
    {
        const auto parts = LocalTooltip::parseNoteText (c.note);
        EXPECT_EQ (parts.name, c.name) << c.note;
        EXPECT_EQ (parts.octave, c.octave) << c.note;
        EXPECT_EQ (parts.cents, c.cents) << c.note;
    }
}

// numLines may be 0 to 6; the header text at index 5 exists only when all six lines are added.
void fillTooltip (LocalTooltip& tooltip, float scale, int numLines)
{
    tooltip.scale = scale;
    tooltip.setSize ((int) (160 * scale), (int) (130 * scale));
    const char* texts[] = { "-23.4 dB", "-30.1 dB", "-35.0 dB", "-41.7 dB", "-50.2 dB", "1.23 kHz" };
    const juce::uint32 colours[] = { 0xffffffff, 0xffff7c8e, 0xffffcc99, 0xff99ffc1, 0xff99ccff, 0xffb0b0b0 };
    for (int i = 0; i < numLines; ++i)
    {
        tooltip.lines.add (texts[i]);
        tooltip.lineColours.add (juce::Colour (colours[i]));
    }
}

TEST (LocalTooltip, FourLinesDrawLineZeroInBoldThenLinesOneAndTwoAndNoHeader)
{
    LocalTooltip tooltip;
    fillTooltip (tooltip, 1.0f, 4);
    const auto runs = tooltip.getTextRuns();

    ASSERT_EQ (runs.size(), 3u);
    EXPECT_EQ (runs[0].text, "-23.4 dB");
    EXPECT_TRUE (runs[0].bold);
    EXPECT_EQ (runs[1].text, "-30.1 dB");
    EXPECT_FALSE (runs[1].bold);
    EXPECT_EQ (runs[2].text, "-35.0 dB");
    EXPECT_FALSE (runs[2].bold);

    // y = 6 - 2 = 4; line 0 one line below, the first value line two lines below.
    EXPECT_EQ (runs[0].area, juce::Rectangle<int> (6, 22, 142, 18));
    EXPECT_EQ (runs[1].area.getY(), 40);
    EXPECT_EQ (runs[2].area.getY(), 58);
    // A run takes the colour of its own line.
    EXPECT_EQ (runs[1].colour.getARGB(), 0xffff7c8eu);
}

TEST (LocalTooltip, SixLinesDrawTheHeaderAndSkipEmptyLinesWithoutAGap)
{
    LocalTooltip tooltip;
    fillTooltip (tooltip, 1.5f, 6);
    tooltip.lines.set (2, {}); // a hidden plot

    const auto runs = tooltip.getTextRuns();
    ASSERT_EQ (runs.size(), 5u);
    EXPECT_EQ (runs[0].text, "1.23 kHz");
    EXPECT_TRUE (runs[0].bold);
    EXPECT_FLOAT_EQ (runs[0].fontHeight, 24.0f);
    EXPECT_EQ (runs[0].colour.getARGB(), 0xffb0b0b0u);

    const float lineHeight = 27.0f;
    const int y = (int) (9.0f - 3.0f);
    EXPECT_EQ (runs[1].area.getY(), (int) (lineHeight + y));
    EXPECT_EQ (runs[2].text, "-30.1 dB");
    EXPECT_EQ (runs[2].area.getY(), (int) (2 * lineHeight + y));
    EXPECT_EQ (runs[3].text, "-41.7 dB");
    EXPECT_EQ (runs[3].area.getY(), (int) (3 * lineHeight + y));
    EXPECT_EQ (runs[4].text, "-50.2 dB");
}

TEST (LocalTooltip, NoteRowMovesTheTextDownAndUsesLineZerosColour)
{
    LocalTooltip tooltip;
    fillTooltip (tooltip, 1.0f, 6);
    tooltip.showNote = true;
    tooltip.noteText = "C#4 5";

    const auto runs = tooltip.getTextRuns();
    ASSERT_GE (runs.size(), 4u);
    EXPECT_EQ (runs[0].text, "C#");
    EXPECT_FLOAT_EQ (runs[0].fontHeight, 18.0f);
    EXPECT_EQ (runs[1].text, "4");
    EXPECT_EQ (runs[2].text, "+05c");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (runs[(size_t) i].colour.getARGB(), 0xffffffffu);

    // Header at 4 + 3 + 18.
    EXPECT_EQ (runs[3].text, "1.23 kHz");
    EXPECT_EQ (runs[3].area.getY(), 25);

    // "-" stands for no note: no note row.
    tooltip.noteText = "-";
    EXPECT_EQ (tooltip.getTextRuns().front().text, "1.23 kHz");
    EXPECT_EQ (tooltip.getTextRuns().front().area.getY(), 4);
}

// At scale 1 with no lines the tooltip is painted into a transparent image and sampled on the top
// border, inside the face and on the left border.
TEST (LocalTooltip, BoxHasItsBorderAndFaceColours)
{
    LocalTooltip tooltip;
    fillTooltip (tooltip, 1.0f, 0);
    juce::Image image (juce::Image::ARGB, tooltip.getWidth(), tooltip.getHeight(), true);
    {
        juce::Graphics g (image);
        tooltip.paintEntireComponent (g, true);
    }

    // Border ring at 2 (one pixel), face inside it.
    EXPECT_EQ (image.getPixelAt (80, 2).getARGB(), 0xff6c6f74u);
    EXPECT_EQ (image.getPixelAt (80, 60).getARGB(), 0xff40444bu);
    EXPECT_EQ (image.getPixelAt (2, 65).getARGB(), 0xff6c6f74u);

    // An empty box draws no text and does not fail on missing lines or colours.
    EXPECT_TRUE (tooltip.getTextRuns().empty());
}

// Both flags come back false: neither the tooltip nor any child takes clicks.
TEST (LocalTooltip, TakesNoMouseClicks)
{
    LocalTooltip tooltip;
    bool self = true, children = true;
    tooltip.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

} // namespace
