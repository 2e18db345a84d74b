#include "framework/lookandfeel/IconTypeface.h"

// The generated resource table of the build; reached directly so that the framework does not
// depend on the product's resource lookup.
#include <QuilloBinaryData.h>

juce::Typeface::Ptr getIconTypeface()
{
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
        QuilloBinaryData::fontawesomewebfont_ttf, (size_t) QuilloBinaryData::fontawesomewebfont_ttfSize);
    return typeface;
}

juce::String iconText (juce::juce_wchar codePoint)
{
    return juce::String::charToString (codePoint);
}

void drawIconGlyph (juce::Graphics& g, juce::juce_wchar codePoint, float height, juce::Rectangle<float> area)
{
    juce::Font font (getIconTypeface());
    font.setHeight (height);
    g.setFont (font);
    g.drawText (iconText (codePoint), area, juce::Justification::centred, false);
}
