/*
 * Builds and paints the cursor read-out: getTextRuns turns the lines, their colours and the note
 * text into positioned text runs, and paint draws a framed rounded box and then those runs in
 * order. The owner fills lines, lineColours, noteText and showNote before a repaint, and scale
 * sizes every margin, font and row.
 */
#include "display/LocalTooltip.h"

#include "framework/core/TypefaceCache.h"

LocalTooltip::LocalTooltip()
{
    // Reserves room for sixteen entries ahead of the refills made before each repaint.
    lines.ensureStorageAllocated (16);
    lineColours.ensureStorageAllocated (16);
    // Neither the box nor any child takes mouse clicks, so clicks reach whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

LocalTooltip::~LocalTooltip() = default;

LocalTooltip::NoteParts LocalTooltip::parseNoteText (const juce::String& note)
{
    NoteParts parts;
    // A sharp makes the name two characters. For "C#4 5" the name is "C#", the octave "4", and the
    // cents text "5" is padded to "05" and signed to "+05", giving "+05c". "D3 -12" gives "D", "3"
    // and "-12c", and a text with no space gives "+00c".
    const int nameLength = note.contains ("#") ? 2 : 1;
    parts.name = note.substring (0, nameLength);
    parts.octave = note.substring (nameLength, nameLength + 1);

    auto cents = note.fromFirstOccurrenceOf (" ", false, false);
    if (cents.isEmpty())
        cents = "00";
    else if (cents.length() == 1)
        cents = "0" + cents;
    if (! cents.contains ("-"))
        cents = "+" + cents;
    parts.cents = cents + "c";
    return parts;
}

juce::Colour LocalTooltip::colourOfLine (int index) const
{
    // An index with no colour yields transparent black, so that line's text is drawn invisible.
    return juce::isPositiveAndBelow (index, lineColours.size()) ? lineColours.getReference (index)
                                                                : juce::Colours::transparentBlack;
}

std::vector<LocalTooltip::TextRun> LocalTooltip::getTextRuns() const
{
    std::vector<TextRun> runs;
    const float s = scale;
    const float margin = 6.0f * s;
    // The width minus a margin on each side, held at zero for a box narrower than both margins.
    const float textWidth = juce::jmax ((float) getWidth() - 12.0f * s, 0.0f);
    const float lineHeight = 18.0f * s;
    const int m = (int) margin;
    const int lh = (int) lineHeight;

    const auto add = [&runs] (const juce::String& text, bool bold, float height, juce::Rectangle<int> area,
                              juce::Justification justification, juce::Colour colour)
    {
        // Empty texts produce no run, so hidden plots and a missing header leave nothing to draw.
        if (text.isNotEmpty())
            runs.push_back ({ text, bold, height, area, justification, colour });
    };

    int y = (int) (margin - (float) truncated (2.5f));

    // A note text of "-" hides the note row; when the row is shown, it pushes the header and the
    // lines down by one line height plus a small gap.
    if (showNote && noteText != "-")
    {
        const auto parts = parseNoteText (noteText);
        const auto colour = colourOfLine (0);
        const int step = truncated (2.5f);

        add (parts.name, true, 18.0f * s,
             { (int) (margin - (float) truncated (33.5f)), m, (int) (textWidth - margin), lh },
             juce::Justification::right, colour);
        add (parts.octave, true, 14.0f * s,
             { (int) (margin - (float) truncated (32.5f)), (int) ((float) step + margin), (int) textWidth, lh },
             juce::Justification::right, colour);
        add (parts.cents, true, 14.0f * s,
             { (int) (margin + textWidth - 29.0f * s), (int) ((float) step + margin), (int) textWidth, lh },
             juce::Justification::left, colour);

        y = (int) ((float) y + (float) truncated (3.5f) + lineHeight);
    }

    const int count = lines.size();

    add (count >= 6 ? lines[5] : juce::String(), true, 16.0f * s,
         { m, y, (int) (textWidth - margin), lh }, juce::Justification::centredRight, colourOfLine (5));

    add (lines[0], true, 14.0f * s, { m, (int) (lineHeight + (float) y), (int) (textWidth - margin), lh },
         juce::Justification::right, colourOfLine (0));

    // Empty lines (hidden plots) leave no gap; the last line is the header, not drawn here.
    int drawn = 2;
    for (int i = 1; i < count - 1; ++i)
    {
        if (lines[i].isEmpty())
            continue;

        add (lines[i], false, 14.0f * s,
             { m, (int) ((float) drawn * lineHeight + (float) y), (int) (textWidth - margin), lh },
             juce::Justification::right, colourOfLine (i));
        ++drawn;
    }

    return runs;
}

void LocalTooltip::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0x20101010));
    // A translucent backing inset by half a scaled unit, with its size held at zero for tiny
    // bounds.
    g.fillRoundedRectangle (0.5f * s, 0.5f * s, juce::jmax (w - s, 0.0f), juce::jmax (h - s, 0.0f), 4.0f * s);

    const float outerInset = 2.0f * s;
    const float innerInset = outerInset + 1.0f;
    juce::Path inner;
    inner.addRoundedRectangle (innerInset, innerInset, juce::jmax (w - 2.0f * innerInset, 0.0f),
                               juce::jmax (h - 2.0f * innerInset, 0.0f), 3.0f * s - 1.0f);

    juce::Path ring;
    ring.addRoundedRectangle (outerInset, outerInset, juce::jmax (w - 2.0f * outerInset, 0.0f),
                              juce::jmax (h - 2.0f * outerInset, 0.0f), 3.0f * s);
    // With even-odd filling, the outer and inner outlines fill only the band between them, which
    // forms the frame.
    ring.addPath (inner);
    ring.setUsingNonZeroWinding (false);
    g.setColour (juce::Colour (0xff6c6f74));
    g.fillPath (ring);

    g.setColour (juce::Colour (0xff40444b));
    // The inner face is painted over the frame's hole.
    g.fillPath (inner);

    for (const auto& run : getTextRuns())
    {
        g.setFont (run.bold ? getBoldFont (run.fontHeight) : getRegularFont (run.fontHeight));
        g.setColour (run.colour);
        // Each run is clipped to its area, and text that is too long is shortened with an
        // ellipsis.
        g.drawText (run.text, run.area, run.justification, true);
    }
}
