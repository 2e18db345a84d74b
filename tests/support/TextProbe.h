#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

// Paints into an image while noting every glyph drawn: its character, font, place and colour. Tells
// which text a component draws, in which font and where, without comparing pictures.
namespace textprobe
{

struct Glyph
{
    juce::juce_wchar character;
    juce::Font font;
    juce::Point<float> position; // the glyph's origin on its baseline, in image pixels
    juce::Colour colour;         // the fill colour (its opacity included)
};

class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RecordingContext (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto& font = getFont();
        const auto where = stack->transform.getTransformWith (t);
        glyphs.push_back ({ characterOf (font, glyphNumber), font, { where.getTranslationX(), where.getTranslationY() },
                            stack->fillType.colour });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    std::vector<Glyph> glyphs;

private:
    // Printable ASCII by glyph number, per typeface; 0 for anything else.
    juce::juce_wchar characterOf (const juce::Font& font, int glyphNumber)
    {
        auto typeface = font.getTypefacePtr();
        if (typeface == nullptr)
            return 0;
        auto& map = maps[typeface.get()];
        if (map.empty())
            for (juce::juce_wchar c = 33; c < 127; ++c)
            {
                juce::Array<int> numbers;
                juce::Array<float> offsets;
                typeface->getGlyphPositions (juce::String::charToString (c), numbers, offsets);
                if (numbers.size() == 1 && map.count (numbers[0]) == 0)
                    map[numbers[0]] = c;
            }
        const auto found = map.find (glyphNumber);
        return found != map.end() ? found->second : 0;
    }

    std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> maps;
};

// What `draw` painted, glyph by glyph.
inline std::vector<Glyph> record (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    RecordingContext context (image);
    juce::Graphics g (context);
    draw (g);
    return context.glyphs;
}

inline std::vector<Glyph> record (juce::Component& component)
{
    return record (component.getWidth(), component.getHeight(),
                   [&component] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
}

// The characters drawn, in drawing order; white space draws nothing and so is absent.
inline juce::String text (const std::vector<Glyph>& glyphs)
{
    juce::String s;
    for (const auto& g : glyphs)
        s << juce::String::charToString (g.character == 0 ? (juce::juce_wchar) '?' : g.character);
    return s;
}

// `expected` as text() would give it.
inline juce::String withoutSpaces (const juce::String& expected)
{
    return expected.removeCharacters (" \n\t");
}

// The glyphs of the first run that spells `expected` (spaces ignored); empty when none does.
inline std::vector<Glyph> find (const std::vector<Glyph>& glyphs, const juce::String& expected)
{
    const auto wanted = withoutSpaces (expected);
    const auto all = text (glyphs);
    const int at = all.indexOf (wanted);
    if (at < 0 || wanted.isEmpty())
        return {};
    return { glyphs.begin() + at, glyphs.begin() + at + wanted.length() };
}

// The first glyph drawn in `colour`, or null.
inline const Glyph* firstIn (const std::vector<Glyph>& glyphs, juce::Colour colour)
{
    for (const auto& g : glyphs)
        if (g.colour == colour)
            return &g;
    return nullptr;
}

} // namespace textprobe
