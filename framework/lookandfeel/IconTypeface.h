#pragma once

#include <juce_graphics/juce_graphics.h>

// Code points of the icon font's glyphs that the interface shows. A button that shows a glyph
// carries it as its one-character text (see iconText).
namespace IconGlyph
{
constexpr juce::juce_wchar tick          = 0xf00c;
constexpr juce::juce_wchar cross         = 0xf00d;
constexpr juce::juce_wchar gear          = 0xf013;
constexpr juce::juce_wchar heart         = 0xf004;
constexpr juce::juce_wchar pause         = 0xf04c;
constexpr juce::juce_wchar arrowLeft     = 0xf060;
constexpr juce::juce_wchar arrowRight    = 0xf061;
constexpr juce::juce_wchar arrowUp       = 0xf062;
constexpr juce::juce_wchar arrowDown     = 0xf063;
constexpr juce::juce_wchar openFolder    = 0xf07c;
constexpr juce::juce_wchar twitter       = 0xf099;
constexpr juce::juce_wchar facebook      = 0xf09a;
constexpr juce::juce_wchar wrench        = 0xf0ad;
constexpr juce::juce_wchar globe         = 0xf0ac;
constexpr juce::juce_wchar caretDown     = 0xf0d7;
constexpr juce::juce_wchar caretUp       = 0xf0d8;
constexpr juce::juce_wchar desktop       = 0xf108;
constexpr juce::juce_wchar filledCircle  = 0xf111;
constexpr juce::juce_wchar question      = 0xf128;
constexpr juce::juce_wchar exclamation   = 0xf12a;
constexpr juce::juce_wchar wasteBin      = 0xf1f8;
constexpr juce::juce_wchar unnamedLogo   = 0xf27e;
} // namespace IconGlyph

// The one process-wide typeface of the embedded icon font, made on the first call and kept
// until the module unloads. Message thread only (the first call is guarded anyway).
juce::Typeface::Ptr getIconTypeface();

// A one-character text holding the code point (UTF-8 inside juce::String).
juce::String iconText (juce::juce_wchar codePoint);

// Draws one glyph in g's current colour, the font height limited to 0.1..10000, centred in
// `area` as Graphics::drawText centres a line. Leaves the icon font selected in g.
void drawIconGlyph (juce::Graphics& g, juce::juce_wchar codePoint, float height, juce::Rectangle<float> area);
