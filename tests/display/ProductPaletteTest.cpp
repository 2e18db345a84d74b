/*
 * Checks the product palette: plotColourForIndex maps choices 0–11 to opaque colours, 12–14 to
 * transparent spectrum codes, and every other int to opaque white. It also checks the named
 * colours, checks that the stored derived colours still match JUCE's hue and saturation
 * operations, and checks that isSpectrumColourCode accepts only the three exact code values.
 */
#include "display/ProductPalette.h"

#include <gtest/gtest.h>

namespace
{

TEST (ProductPalette, PlotColourChoicesMapToTheirPaletteValues)
{
    struct Case { int choice; juce::uint32 argb; };
    // The out-of-range cases include both int extremes, so the lookup must reject them without
    // overflow or indexing.
    const Case cases[] = {
        { 0, 0xffff7c8e }, { 1, 0xffffcc99 }, { 2, 0xffffff99 }, { 3, 0xffcde399 },
        { 4, 0xff99ffc1 }, { 5, 0xff99ccff }, { 6, 0xff7583ff }, { 7, 0xffa980ff },
        { 8, 0xffff99ff }, { 9, 0xffffffff }, { 10, 0xffa8a8b7 }, { 11, 0xff646473 },
        // the spectrum modes are transparent codes, not colours
        { 12, 0x00ffffff }, { 13, 0x00ff0000 }, { 14, 0x000000ff },
        // anything outside the choice list falls back to opaque white
        { 15, 0xffffffff }, { -1, 0xffffffff }, { 1000, 0xffffffff },
        { std::numeric_limits<int>::min(), 0xffffffff }, { std::numeric_limits<int>::max(), 0xffffffff },
    };

    for (const auto& c : cases)
        EXPECT_EQ (plotColourForIndex (c.choice).getARGB(), c.argb) << "choice " << c.choice;
}

TEST (ProductPalette, NamedColoursHaveTheirValues)
{
    struct Case { const char* name; juce::Colour colour; juce::uint32 argb; };
    const Case cases[] = {
        { "white", ProductPalette::white, 0xffffffff },
        { "nearBlack", ProductPalette::nearBlack, 0xff141414 },
        { "rulerGrey", ProductPalette::rulerGrey, 0xffb0b0b0 },
        { "paleWhite", ProductPalette::paleWhite, 0xffffffff },
        { "plotBlue", ProductPalette::plotBlue, 0xff99ccff },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;
}

TEST (ProductPalette, StoredDerivedColoursEqualJuceHsbDerivation)
{
    // The literals must stay what JUCE's own colour operations give from their sources.
    EXPECT_EQ (ProductPalette::plotOrange.getARGB(), ProductPalette::plotBlue.withRotatedHue (0.5f).getARGB());
    // Rotating by 0.5 and 0.25 of the hue circle turns plotBlue into orange and magenta.
    EXPECT_EQ (ProductPalette::plotMagenta.getARGB(), ProductPalette::plotBlue.withRotatedHue (0.25f).getARGB());
    EXPECT_EQ (ProductPalette::paleWhite.getARGB(), ProductPalette::white.withMultipliedSaturation (0.7f).getARGB());

    // For 0xff99ccff, max 255 gives brightness 1 and min 153 gives saturation (255 - 153) / 255 =
    // 0.4. Blue is the largest channel, so hue = (4 + (153 - 204) / 102) / 6 = 3.5 / 6 = 0.58333.
    EXPECT_NEAR (ProductPalette::plotBlue.getHue(), 0.58333f, 1.0e-4f);
    EXPECT_NEAR (ProductPalette::plotBlue.getSaturation(), 0.4f, 1.0e-4f);
    EXPECT_NEAR (ProductPalette::plotBlue.getBrightness(), 1.0f, 1.0e-4f);
}

TEST (ProductPalette, SpectrumCodesAreRecognisedOnlyByTheirExactValue)
{
    struct Case { juce::uint32 argb; bool isCode; };
    // A one-step change in alpha or in the low blue bit, or the opaque version of a code, must not
    // count as a code.
    const Case cases[] = {
        { 0x00ffffff, true }, { 0x00ff0000, true }, { 0x000000ff, true },
        { 0xffffffff, false }, { 0xffff0000, false }, { 0xff0000ff, false },
        { 0x01ffffff, false }, { 0x00000000, false }, { 0x00fffffe, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isSpectrumColourCode (juce::Colour (c.argb)), c.isCode) << std::hex << c.argb;

    // Choices 12 to 14 must produce exactly these codes, with zero alpha.
    for (int choice = 12; choice <= 14; ++choice)
        EXPECT_EQ (plotColourForIndex (choice).getAlpha(), 0) << choice;
}

} // namespace
