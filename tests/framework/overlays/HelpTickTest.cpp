#include "framework/overlays/HelpTick.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Plays the overlay: showing an area makes the tip visible when its key is known.
struct FakeTip : hvn::HelpTickActions
{
    explicit FakeTip (hvn::HelpTickState& s) : state (s) {}

    bool isTipVisible() override { return visible; }
    void hideTip() override { visible = false; }
    void resetTipShift() override { ++shiftResets; }
    void followEditor() override { ++follows; }
    void showHelpForCurrentArea() override
    {
        shows.push_back (state.currentArea);

        if (unknownAreas.count (state.currentArea) == 0)
            visible = true;
    }

    hvn::HelpTickState& state;
    bool visible = false;
    int shiftResets = 0, follows = 0;
    std::vector<int> shows;
    std::set<int> unknownAreas;
};

const juce::Point<int> inA { 15, 15 }, inA2 { 16, 15 }, inB { 115, 15 }, inB2 { 116, 16 }, outside { 300, 300 };

class HelpTickTest : public ::testing::Test
{
protected:
    HelpTickTest()
    {
        areas.add ({ { 10, 10, 50, 20 }, {}, "a", 0, -1 });
        areas.add ({ { 110, 10, 50, 20 }, {}, "b", 0, -1 });
    }

    // One tick with the mouse at p; returns whether the tip is visible afterwards.
    bool tick (juce::Point<int> p, bool buttonDown = false)
    {
        input.mouse = p;
        input.buttonDown = buttonDown;
        hvn::helpTick (state, input, areas, tip);
        return tip.visible;
    }

    // Ticks with the mouse at p until the tip shows; the number of ticks, or -1.
    int ticksUntilShown (juce::Point<int> p, int limit = 20)
    {
        for (int i = 1; i <= limit; ++i)
            if (tick (p))
                return i;

        return -1;
    }

    hvn::HelpTickState state;
    hvn::HelpTickInput input;
    juce::Array<HelpArea> areas;
    FakeTip tip { state };
};

TEST_F (HelpTickTest, MouseAlreadyOnAnAreaWhenHelpOpensShowsOnTheFirstTick)
{
    EXPECT_EQ (ticksUntilShown (inA), 1);
    EXPECT_EQ (tip.shows, std::vector<int> { 0 });
    EXPECT_EQ (state.shownArea, 0);
}

TEST_F (HelpTickTest, AfterLongWithoutATipTheSeventhTickShowsIt)
{
    // Three ticks outside every area make the tip "long hidden".
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (tick (i == 1 ? outside + juce::Point<int> (1, 0) : outside));

    EXPECT_EQ (ticksUntilShown (inA), 7);
}

TEST_F (HelpTickTest, GapsBetweenAreasDecideWhetherTheNextTipShowsAtOnce)
{
    const struct { int ticksOutside; int ticksToShow; } cases[] = { { 1, 1 }, { 2, 1 }, { 3, 7 }, { 5, 7 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ticksOutside);
        state = {};
        tip.visible = false;
        ASSERT_EQ (ticksUntilShown (inA), 1);

        for (int i = 0; i < c.ticksOutside; ++i)
            EXPECT_FALSE (tick (outside + juce::Point<int> (i, 0)));

        EXPECT_EQ (ticksUntilShown (inB), c.ticksToShow);
        EXPECT_EQ (state.shownArea, 1);
    }
}

TEST_F (HelpTickTest, MovingStraightFromAShownTipIntoAnotherAreaShowsItAtOnce)
{
    ASSERT_EQ (ticksUntilShown (inA), 1);
    EXPECT_TRUE (tick (inB));
    EXPECT_EQ (tip.shows, (std::vector<int> { 0, 1 }));
}

TEST_F (HelpTickTest, AClickHidesTheTipUntilTheMouseReachesAnotherArea)
{
    ASSERT_EQ (ticksUntilShown (inA), 1);

    ++input.clickCount;
    EXPECT_FALSE (tick (inA));

    // Still hidden while the mouse stays, or moves, inside the same area.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE (tick (i % 2 == 0 ? inA2 : inA));

    EXPECT_TRUE (tick (inB));
    EXPECT_EQ (tip.shows, (std::vector<int> { 0, 1 }));

    // A wheel turn counts the same.
    ++input.wheelCount;
    EXPECT_FALSE (tick (inB));
    EXPECT_FALSE (tick (inB2));
}

TEST_F (HelpTickTest, EnteringWithAButtonHeldCountsAsLeavingAllAreas)
{
    EXPECT_FALSE (tick (inA, true));
    EXPECT_FALSE (tick (inA, false));       // released, but the mouse has not moved
    EXPECT_EQ (state.currentArea, -1);
    EXPECT_EQ (tip.shiftResets, 1);

    EXPECT_TRUE (tick (inA2, false));       // moved: hidden for at most two ticks, so at once
}

TEST_F (HelpTickTest, LosingFocusHidesTheTipAndItComesBackOnlyAfterAMove)
{
    ASSERT_EQ (ticksUntilShown (inA), 1);
    const auto followsBefore = tip.follows;

    input.focused = false;
    EXPECT_FALSE (tick (inA));
    EXPECT_FALSE (tick (inA));
    EXPECT_EQ (state.currentArea, -1);
    EXPECT_EQ (state.shownArea, -1);
    EXPECT_EQ (state.hoverTicks, 0);
    EXPECT_EQ (tip.follows, followsBefore);  // the tip does not follow an unfocused editor

    input.focused = true;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (tick (inA));           // no move, no tip

    // Three hidden ticks behind it: the hover count starts over.
    EXPECT_EQ (ticksUntilShown (inA2), 7);
}

TEST_F (HelpTickTest, OverlappingAreasTheFirstRegisteredWins)
{
    areas.insert (0, { { 0, 0, 200, 100 }, {}, "big", 0, -1 });
    ASSERT_EQ (ticksUntilShown (inB), 1);
    EXPECT_EQ (state.currentArea, 0);
}

TEST_F (HelpTickTest, AnUnknownKeyCountsAsShownAndIsNotRetried)
{
    tip.unknownAreas = { 0 };
    EXPECT_FALSE (tick (inA));
    EXPECT_EQ (state.shownArea, 0);

    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE (tick (i % 2 == 0 ? inA2 : inA));

    EXPECT_EQ (tip.shows, std::vector<int> { 0 });

    // Straight on into a known area: shown at once, since a tip "was shown" for the last one.
    EXPECT_TRUE (tick (inB));
}

TEST_F (HelpTickTest, EveryFocusedTickMovesTheTipWithTheEditor)
{
    for (int i = 0; i < 4; ++i)
        tick (outside);

    EXPECT_EQ (tip.follows, 4);
}
} // namespace
