/*
 * Tests scaledPixels against a table of rounding cases, then tests ScalableLookAndFeel through two
 * small subclasses that apply colour tables in their constructors. SubLook's constructor runs
 * after BaseLook's, so its table is applied last and wins for any id that both tables share. Each
 * instance carries its own scale field, which scaled() reads.
 */
#include "framework/lookandfeel/ScalableLookAndFeel.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// The cases follow rounding of n x scale with halves going up: 5 x 1.5 = 7.5 gives 8, 5 x 1.25 =
// 6.25 gives 6, and 4 x 1.25 = 5 exactly. A NaN, an infinite or a huge scale gives 0.
TEST (ScaledPixels, FollowsTheHalfPixelRuleAtEachScale)
{
    struct Case { int n; float scale; int expected; };
    const Case cases[] = {
        { 4, 1.0f, 4 },  { 4, 1.25f, 5 },  { 4, 1.5f, 6 },
        { 5, 1.0f, 5 },  { 5, 1.25f, 6 },  { 5, 1.5f, 8 },
        { 8, 1.0f, 8 },  { 8, 1.25f, 10 }, { 8, 1.5f, 12 },
        { 0, 1.0f, 0 },  { 0, 1.5f, 0 },
        // A scale that is no number or too large for a length gives no length.
        { 14, std::numeric_limits<float>::quiet_NaN(), 0 },
        { 14, std::numeric_limits<float>::infinity(), 0 },
        { 14, 1.0e30f, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scaledPixels (c.n, c.scale), c.expected) << c.n << " at " << c.scale;
}

const ColourTableEntry baseTable[] = {
    { juce::TextButton::buttonColourId, 0xff112233 },
    { juce::Label::textColourId, 0xff445566 },
};
const ColourTableEntry subTable[] = {
    { juce::Label::textColourId, 0xffaabbcc },
};

struct BaseLook : juce::ScalableLookAndFeel
{
    BaseLook() { applyColourTable (baseTable); }
    // Exposes the protected scaled() so that the tests can call it with the instance's current
    // scale.
    int lengthOf (int n) const { return scaled (n); }
};

struct SubLook : BaseLook
{
    // Applied after baseTable, so Label::textColourId becomes 0xffaabbcc while the button colour
    // from baseTable stays.
    SubLook() { applyColourTable (subTable); }
};

TEST (ScalableLookAndFeel, SubclassTableWinsAndUnnamedIdsKeepV4Colours)
{
    SubLook sub;
    juce::LookAndFeel_V4 v4;
    EXPECT_EQ (sub.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff112233u);
    EXPECT_EQ (sub.findColour (juce::Label::textColourId).getARGB(), 0xffaabbccu);
    EXPECT_EQ (sub.findColour (juce::Slider::thumbColourId), v4.findColour (juce::Slider::thumbColourId));
    // An id that neither table nor LookAndFeel_V4 sets comes back as opaque black.
    EXPECT_EQ (sub.findColour (0x7abcdef).getARGB(), 0xff000000u); // an id nobody holds
}

// Changing one instance's scale leaves another instance at 1.0.
TEST (ScalableLookAndFeel, StartsAtScaleOneAndInstancesScaleIndependently)
{
    BaseLook a, b;
    EXPECT_EQ (a.scale, 1.0f);
    EXPECT_EQ (a.lengthOf (4), 4);
    a.scale = 1.5f;
    EXPECT_EQ (a.lengthOf (4), 6);
    EXPECT_EQ (b.scale, 1.0f);
    EXPECT_EQ (b.lengthOf (5), 5);
}

} // namespace
