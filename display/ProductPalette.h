#pragma once

#include <juce_graphics/juce_graphics.h>

// The analyser's shared colours. Constant for the life of the process and read from any thread
// without locks. The derived colours are stored as the values JUCE's HSB operations give:
// plotOrange and plotMagenta are plotBlue with its hue rotated by 0.5 and 0.25, paleWhite is
// white with its saturation multiplied by 0.7.
struct ProductPalette
{
    static inline const juce::Colour white          { (juce::uint32) 0xffffffff };
    static inline const juce::Colour nearBlack      { (juce::uint32) 0xff141414 };
    static inline const juce::Colour rulerGrey      { (juce::uint32) 0xffb0b0b0 };
    static inline const juce::Colour paleWhite      { (juce::uint32) 0xffffffff };

    static inline const juce::Colour plotRed        { (juce::uint32) 0xffff7c8e };
    static inline const juce::Colour plotOrange     { (juce::uint32) 0xffffcc99 };
    static inline const juce::Colour plotYellow     { (juce::uint32) 0xffffff99 };
    static inline const juce::Colour plotOlive      { (juce::uint32) 0xffcde399 };
    static inline const juce::Colour plotGreen      { (juce::uint32) 0xff99ffc1 };
    static inline const juce::Colour plotBlue       { (juce::uint32) 0xff99ccff };
    static inline const juce::Colour plotAzure      { (juce::uint32) 0xff7583ff };
    static inline const juce::Colour plotViolet     { (juce::uint32) 0xffa980ff };
    static inline const juce::Colour plotMagenta    { (juce::uint32) 0xffff99ff };
    static inline const juce::Colour plotBrightGrey { (juce::uint32) 0xffa8a8b7 };
    static inline const juce::Colour plotDarkGrey   { (juce::uint32) 0xff646473 };

    // Fully transparent codes for the spectrum colour modes. They are never painted as fills;
    // the shaders and swatches recognise them by exact equality of the whole 32-bit value.
    static inline const juce::Colour spectrumColourCode     { (juce::uint32) 0x00ffffff };
    static inline const juce::Colour warmSpectrumColourCode { (juce::uint32) 0x00ff0000 };
    static inline const juce::Colour coldSpectrumColourCode { (juce::uint32) 0x000000ff };

    // Number of choices of a plot's colour parameter.
    static constexpr int numPlotColourChoices = 15;

    ProductPalette() = delete;
};

// The colour of a plot colour choice (0 Red ... 11 DarkGrey, 12..14 the spectrum codes); any
// other choice, negative ones included, gives opaque white.
juce::Colour plotColourForIndex (int choice) noexcept;

// True for the three spectrum codes, compared by their whole ARGB value.
bool isSpectrumColourCode (juce::Colour colour) noexcept;
