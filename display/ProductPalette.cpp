/*
 * Maps a plot colour parameter's choice index to a palette colour and recognises the three
 * spectrum codes, which mark a spectrum colouring mode in the colour slot instead of a fill
 * colour.
 */
#include "display/ProductPalette.h"

juce::Colour plotColourForIndex (int choice) noexcept
{
    switch (choice)
    {
        case 0:  return ProductPalette::plotRed;
        case 1:  return ProductPalette::plotOrange;
        case 2:  return ProductPalette::plotYellow;
        case 3:  return ProductPalette::plotOlive;
        case 4:  return ProductPalette::plotGreen;
        case 5:  return ProductPalette::plotBlue;
        case 6:  return ProductPalette::plotAzure;
        case 7:  return ProductPalette::plotViolet;
        case 8:  return ProductPalette::plotMagenta;
        case 9:  return ProductPalette::white;
        case 10: return ProductPalette::plotBrightGrey;
        case 11: return ProductPalette::plotDarkGrey;
        case 12: return ProductPalette::spectrumColourCode;
        case 13: return ProductPalette::warmSpectrumColourCode;
        case 14: return ProductPalette::coldSpectrumColourCode;
        default: return juce::Colour ((juce::uint32) 0xffffffff);
    }
}

bool isSpectrumColourCode (juce::Colour colour) noexcept
{
    // The whole ARGB value is compared, alpha included, so opaque white, which differs from
    // spectrumColourCode only in alpha, is not a code.
    const auto argb = colour.getARGB();
    return argb == ProductPalette::spectrumColourCode.getARGB()
        || argb == ProductPalette::warmSpectrumColourCode.getARGB()
        || argb == ProductPalette::coldSpectrumColourCode.getARGB();
}
