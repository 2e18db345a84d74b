/*
 * Advances the help overlay's hover state by one tick. Losing focus resets everything. Otherwise a
 * moved mouse picks the first area containing it, and moving to another area while a tip is shown
 * switches the tip at once. Entering an area with no tip shown starts a wait counted in
 * hoverTicks.
 */
#include "framework/overlays/HelpTick.h"

namespace hvn
{
void helpTick (HelpTickState& state, const HelpTickInput& input, const juce::Array<HelpArea>& areas,
               HelpTickActions& actions)
{
    if (! input.focused)
    {
        actions.hideTip();
        state.currentArea = -1;
        state.shownArea = -1;
        state.hoverTicks = 0;
        return;
    }

    // The counters only grow, so a larger value than last tick means a click or wheel turn
    // happened in between.
    const bool activity = input.clickCount > state.lastClickCount || input.wheelCount > state.lastWheelCount;
    state.lastClickCount = input.clickCount;
    state.lastWheelCount = input.wheelCount;

    actions.followEditor();

    // A click or a wheel turn hides the tip; the indices stay, so it does not come back while
    // the mouse stays in the same area.
    if (activity)
        actions.hideTip();

    if (input.mouse != state.lastMousePosition)
    {
        state.lastMousePosition = input.mouse;

        int candidate = -1;

        for (int i = 0; i < areas.size(); ++i)
        {
            if (areas.getReference (i).bounds.contains (input.mouse))
            {
                candidate = i;
                break;
            }
        }

        if (candidate != state.currentArea)
        {
            if (candidate == -1 || input.buttonDown)
            {
                actions.hideTip();
                state.currentArea = -1;
                state.shownArea = -1;
                actions.resetTipShift();
            }
            else
            {
                state.currentArea = candidate;

                if (state.shownArea == -1)
                {
                    state.hoverTicks = 0;
                }
                else
                {
                    state.shownArea = candidate;
                    actions.showHelpForCurrentArea();
                }
            }
        }
    }

    if (state.currentArea != -1 && state.shownArea != state.currentArea && ! actions.isTipVisible())
    {
        // After entry, hoverTicks counts up from 0 and the tip appears once it exceeds 5, on
        // roughly the seventh tick. If the tip has been hidden for at most 2 ticks, it returns at
        // once instead.
        if (state.hoverTicks > 5 || state.hiddenTicks <= 2)
        {
            state.hoverTicks = 0;
            state.hiddenTicks = 0;
            state.shownArea = state.currentArea;
            actions.showHelpForCurrentArea();
        }
        else
        {
            ++state.hoverTicks;
        }
    }
    else if (! actions.isTipVisible())
    {
        ++state.hiddenTicks;
    }
}
} // namespace hvn
