/*
 * Rectangle arithmetic for the help tip. placeBubble sizes the bubble from the description editor
 * and picks a side of the explained area. An automatic placement is resolved from where the area
 * sits in the top-level component. The result is tested in screen coordinates against the display
 * areas. If it does not fit, the code records a shift, then flips or slides the bubble, and as a
 * last resort centres it on the area. tipWindowBounds adds the window margin, and tipArrow draws
 * the pointer inside that window, offset back by the shift.
 */
#include "framework/overlays/HelpTipGeometry.h"

#include <algorithm>
#include <cmath>

namespace hvn
{
namespace
{
using P = HelpTipPlacement;

// An empty display list covers nothing, so with no displays every candidate fails this test.
bool displaysContain (const juce::Array<juce::Rectangle<int>>& displays, juce::Rectangle<int> r)
{
    juce::RectangleList<int> list;

    for (const auto& d : displays)
        list.add (d);

    // RectangleList merges overlapping areas; containsRectangle asks whether they cover r.
    return ! list.isEmpty() && list.containsRectangle (r);
}

struct Anchor
{
    // D and C are the bubble width and height, and g is the gap. Because of the +1 in aboveY, a
    // bubble above the area ends g - 1 units above it.
    int ax, ay, aw, ah, D, C, g;

    int centredX() const noexcept { return ax + aw / 2 - D / 2; }
    int middleY() const noexcept { return ay + ah / 2 - C / 2; }
    int belowY() const noexcept { return ay + ah + g; }
    int aboveY() const noexcept { return ay - C - g + 1; }
    int leftX() const noexcept { return ax - D - g; }
    int rightX() const noexcept { return ax + aw + g; }
};

int resolveAutomatic (const BubbleLayout& layout)
{
    const auto& top = layout.topLevel;
    const auto W = top.getWidth();
    const auto H = top.getHeight();
    const auto ax = layout.area.getX();
    const auto ay = layout.area.getY();

    // Example for a 1000-wide top level: an area whose x is 180 to 820 goes above or below,
    // depending on whether its y is in the lower half. Outside that band it goes right or left,
    // depending on whether x is past the middle.
    if ((int) (0.18f * (float) W) <= ax && ax <= (int) (0.82f * (float) W))
        return ay >= top.getY() + H / 2 ? P::below : P::above;

    return ax >= top.getX() + W / 2 ? P::right : P::left;
}
} // namespace

int tipRound (float n, float scale) noexcept
{
    return (int) std::floor (n * scale + 0.5f);
}

int helpTipMaxWidth (int overlayWidth) noexcept
{
    // For example, 600 wide gives 250, and 1000 wide gives 416, which is capped to 360.
    return std::min ((int) ((float) overlayWidth / 2.4f), 360);
}

int bubbleWidth (int maxWidth, float scale, int editorWidth) noexcept
{
    const auto limit = (int) std::floor ((float) maxWidth * scale + 0.5f);
    // At scale 1 with maxWidth 300, a 100-wide editor gives min(300, 118) = 118, which is then
    // raised to the 180 minimum.
    return std::max (std::min (limit, editorWidth + 2 * tipRound (9.0f, scale)), tipRound (180.0f, scale));
}

int bubbleHeight (float scale, int editorHeight) noexcept
{
    return editorHeight + tipRound (20.0f, scale) + 3 * tipRound (9.0f, scale);
}

juce::Point<int> descriptionPosition (float scale) noexcept
{
    return { tipRound (9.0f, scale) + tipRound (14.0f, scale),
             tipRound (20.0f, scale) + tipRound (18.0f, scale) + tipRound (14.0f, scale) };
}

int descriptionWrapWidth (int maxWidth, float scale) noexcept
{
    // Scale applies after subtracting 18, so maxWidth 300 at scale 1 wraps at 282.
    return (int) (((float) maxWidth - 18.0f + 0.5f) * scale);
}

BubblePlacement placeBubble (const BubbleLayout& layout)
{
    const auto s = layout.scale;
    const Anchor a { layout.area.getX(), layout.area.getY(), layout.area.getWidth(), layout.area.getHeight(),
                     bubbleWidth (layout.maxWidth, s, layout.editorSize.getWidth()),
                     bubbleHeight (s, layout.editorSize.getHeight()),
                     tipRound (14.0f, s) };

    int placement = layout.placement == P::automatic ? resolveAutomatic (layout) : layout.placement;
    int x = 0, y = 0;

    switch (placement)
    {
        case P::below:       x = a.centredX(); y = a.belowY(); break;
        case P::left:        x = a.leftX();    y = a.middleY(); break;
        case P::above:       x = a.centredX(); y = a.aboveY(); break;
        case P::right:       x = a.rightX();   y = a.middleY(); break;
        case P::belowCentre: x = a.centredX(); y = a.ay + a.ah / 2 + a.g; break;
        default: break;
    }

    BubblePlacement result;
    const auto toScreen = [&] (int bx, int by) { return juce::Rectangle<int> (bx, by, a.D, a.C) + layout.ownerToScreen; };
    const auto R = toScreen (x, y);

    if (displaysContain (layout.displays, R))
    {
        result.bounds = { x, y, a.D, a.C };
        result.placement = placement;
        return result;
    }

    bool fitsHorizontally = true, fitsVertically = true;
    int dx = 0, dy = 0;

    // Fitting horizontally or vertically means R lies within that span of every display, not just
    // one.
    for (const auto& d : layout.displays)
    {
        fitsHorizontally = fitsHorizontally && d.getX() <= R.getX() && R.getRight() <= d.getRight();
        fitsVertically = fitsVertically && d.getY() <= R.getY() && R.getBottom() <= d.getBottom();
    }

    // Each display that R overlaps sets the push needed to bring R back inside it; a later
    // overlapping display overwrites an earlier value.
    for (const auto& d : layout.displays)
    {
        if (! d.intersects (R))
            continue;

        if (R.getY() < d.getY())            dy = d.getY() - R.getY();
        if (R.getBottom() > d.getBottom())  dy = d.getBottom() - R.getBottom();
        if (R.getX() < d.getX())            dx = d.getX() - R.getX();
        if (R.getRight() > d.getRight())    dx = d.getRight() - R.getRight();
    }

    result.shiftX = dx;
    result.shiftY = dy;

    if (! fitsHorizontally)
    {
        // When too wide, left and right swap sides, while above and below only slide by dx. The
        // vertical step below sees the possibly swapped placement, and belowCentre passes through
        // both steps unchanged.
        switch (placement)
        {
            case P::below: x = a.centredX() + dx; y = a.belowY(); break;
            case P::above: x = a.centredX() + dx; y = a.aboveY(); break;
            case P::left:  placement = P::right; x = a.rightX(); y = a.middleY() + dy; break;
            case P::right: placement = P::left;  x = a.leftX();  y = a.middleY() + dy; break;
            default: break;
        }
    }

    if (! fitsVertically)
    {
        switch (placement)
        {
            case P::below: placement = P::above; x = a.centredX() + dx; y = a.aboveY(); break;
            case P::above: placement = P::below; x = a.centredX() + dx; y = a.belowY(); break;
            case P::left:  x = a.leftX() + dx;  y = a.middleY() + dy; break;
            case P::right: x = a.rightX() + dx; y = a.middleY() + dy; break;
            default: break;
        }
    }

    // Centres the bubble on the area without another screen test; with no displays at all, every
    // bubble ends up here.
    if (! displaysContain (layout.displays, toScreen (x, y)))
    {
        x = a.ax + a.aw / 2 - a.D / 2;
        y = a.ay + a.ah / 2 - a.C / 2;
    }

    result.bounds = { x, y, a.D, a.C };
    result.placement = placement;
    return result;
}

juce::Rectangle<int> tipWindowBounds (juce::Rectangle<int> bubble, float scale) noexcept
{
    // At scale 1 the margin is 14, so bubble (100, 50, 200, 80) gives window (86, 36, 228, 108).
    const auto m = (int) (14.5f * scale);
    return { bubble.getX() - m, bubble.getY() - m,
             std::max (0, bubble.getWidth() + 2 * m), std::max (0, bubble.getHeight() + 2 * m) };
}

std::optional<TipArrow> tipArrow (juce::Rectangle<int> areaOnScreen, juce::Rectangle<int> tipOnScreen,
                                  float scale, int shiftX, int shiftY)
{
    const auto area = areaOnScreen.toFloat();
    const auto T = tipOnScreen.toFloat();

    if (area.contains (T))
        return std::nullopt;

    const auto W = T.getWidth();
    const auto H = T.getHeight();
    // Integer halving: at scale 1 tipRound gives 8 and half is 4; at 1.5 it gives 12 and half is
    // 6.
    const auto half = (float) (tipRound (8.0f, scale) / 2);
    const auto dx = (float) shiftX;
    const auto dy = (float) shiftY;
    const auto inset = 14.0f;

    const auto cx = area.getCentreX();

    // If the area's centre x lies within the window, the arrow points down or up, moved by -shiftX
    // so it still aims at the area after the bubble slid. Otherwise it points right or left, moved
    // by -shiftY.
    if (T.getX() <= cx && cx <= T.getRight())
    {
        if (area.getCentreY() >= T.getCentreY())
            return TipArrow { { W / 2 - half - dx, H - inset }, { W / 2 + half - dx, H - inset }, { W / 2 - dx, H } };

        return TipArrow { { W / 2 - half - dx, inset }, { W / 2 + half - dx, inset }, { W / 2 - dx, 0.0f } };
    }

    if (cx >= T.getCentreX())
        return TipArrow { { W - inset, H / 2 - half - dy }, { W - inset, H / 2 + half - dy }, { W, H / 2 - dy } };

    return TipArrow { { inset, H / 2 - half - dy }, { inset, H / 2 + half - dy }, { 0.0f, H / 2 - dy } };
}
} // namespace hvn
