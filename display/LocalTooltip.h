#pragma once

#include "display/ScalableComponent.h"

#include <vector>

// The cursor read-out box over the plot. The display loop fills the lines, their colours, the
// note text, the bounds and the alpha before each repaint. Line 0 is the level at the cursor,
// 1-4 the plots' values (empty for a hidden plot), and 5 the frequency, drawn as the header.
class LocalTooltip : public ScalableComponent
{
public:
    LocalTooltip();
    ~LocalTooltip() override;

    void paint (juce::Graphics&) override;
    void resized() override {}

    // The note row's three texts from a note text such as "C#4 5": the name, the octave digit
    // and the cents, signed, two digits at least and ending in "c".
    struct NoteParts
    {
        juce::String name, octave, cents;
    };
    static NoteParts parseNoteText (const juce::String& note);

    // One text as the box draws it.
    struct TextRun
    {
        juce::String text;
        bool bold;
        float fontHeight;
        juce::Rectangle<int> area;
        juce::Justification justification;
        juce::Colour colour;
    };

    // The texts of the note row, the header and the lines, in drawing order; empty texts are
    // left out.
    std::vector<TextRun> getTextRuns() const;

    juce::StringArray lines;
    juce::Array<juce::Colour> lineColours;
    juce::String noteText;
    bool showNote = false;

private:
    juce::Colour colourOfLine (int index) const;
};
