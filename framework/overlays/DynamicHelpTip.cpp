/*
 * The help tip bubble. computeBounds feeds the editor size, the target area, the owner's top-level
 * bounds and the display areas into placeBubble. It keeps the resulting shift, which paint then
 * uses to aim the arrow. paint draws layered shadow copies of the bubble path, the white body and
 * the bold title.
 */
#include "framework/overlays/DynamicHelpTip.h"

#include "framework/core/TypefaceCache.h"

#include <cmath>

juce::Array<juce::Rectangle<int>> desktopDisplayAreas()
{
    juce::Array<juce::Rectangle<int>> areas;

    // Only the user areas of displays are collected, and empty rectangles are dropped.
    for (const auto& r : juce::Desktop::getInstance().getDisplays().getRectangleList (true))
        if (! r.isEmpty())
            areas.add (r);

    return areas;
}

DynamicHelpTip::DynamicHelpTip()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);

    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setLookAndFeel (&bubbleLookAndFeel);
    addAndMakeVisible (descriptionEditor);

    // A replaceable source of display areas; by default it queries the desktop at each layout.
    displayAreas = [] { return desktopDisplayAreas(); };
}

DynamicHelpTip::~DynamicHelpTip()
{
    // Detaches the bubble style so the editor holds no pointer to it while the members are
    // destroyed.
    descriptionEditor.setLookAndFeel (nullptr);
}

juce::Point<int> DynamicHelpTip::ownerToScreen() const
{
    // With no owner, positions are taken as already on screen (origin 0,0).
    return owner != nullptr ? owner->localPointToGlobal (juce::Point<int>()) : juce::Point<int>();
}

juce::Rectangle<int> DynamicHelpTip::ownerTopLevel() const
{
    if (owner == nullptr)
        return {};

    // getTopLevelComponent returns the owner itself when it has no parent, so top is never null
    // here.
    auto* top = owner->getTopLevelComponent();
    return top->getBounds();
}

juce::Rectangle<int> DynamicHelpTip::computeBounds()
{
    // Indents are reset and the editor moved before its bounds are read into the layout.
    descriptionEditor.setIndents (0, 0);
    descriptionEditor.setTopLeftPosition (hvn::descriptionPosition (scale));

    hvn::BubbleLayout layout;
    layout.maxWidth = maxWidth;
    layout.scale = scale;
    layout.editorSize = descriptionEditor.getLocalBounds();
    layout.area = areaBounds;
    layout.placement = placement;
    layout.topLevel = ownerTopLevel();
    layout.ownerToScreen = ownerToScreen();
    // With no display provider the list stays empty.
    layout.displays = displayAreas ? displayAreas() : juce::Array<juce::Rectangle<int>>();

    const auto placed = hvn::placeBubble (layout);
    // The shifts are kept so paint can aim the arrow at the area after the bubble was moved.
    shiftX = placed.shiftX;
    shiftY = placed.shiftY;
    return placed.bounds;
}

void DynamicHelpTip::paint (juce::Graphics& g)
{
    const auto s = scale;
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    juce::Path path;
    const auto areaOnScreen = areaBounds + ownerToScreen();

    if (const auto arrow = hvn::tipArrow (areaOnScreen, getScreenBounds(), s, shiftX, shiftY))
        path.addTriangle (arrow->base0, arrow->base1, arrow->apex);

    const auto corner = (float) hvn::tipRound (4.0f, s);
    // The body is inset 14 on every side, leaving room for the arrow and shadows; jmax stops
    // negative sizes on tiny tips.
    path.addRoundedRectangle (14.0f, 14.0f, juce::jmax (0.0f, W - 28.0f), juce::jmax (0.0f, H - 28.0f), corner);

    // At scales 1, 1.25 and 1.5: f1 is -1 each time, f2 is 1, 1 and 2, and f3 is 2, 3 and 3.
    const auto f1 = std::floor (0.5f - s);
    const auto f2 = std::floor (s + 0.5f);
    const auto f3 = std::floor (2.0f * s + 0.5f);

    const auto fillShifted = [&] (float dx, float dy)
    {
        g.fillPath (path, juce::AffineTransform::translation (dx, dy));
    };

    // The darker copies are offset up, left and right, and the lighter ones down and diagonally;
    // the white body drawn last covers their centres.
    g.setColour (juce::Colour (0x30000000u));
    fillShifted (0.0f, f1);
    fillShifted (f1, 0.0f);
    fillShifted (f2, 0.0f);
    g.setColour (juce::Colour (0x15000000u));
    fillShifted (0.0f, f2);
    fillShifted (f2, f2);
    fillShifted (f3, f3);

    g.setColour (juce::Colour (0xffffffffu));
    g.fillPath (path);

    g.setColour (juce::Colour (0xff000000u));
    // Title size 16, 20 or 24 at scales 1, 1.25 and 1.5; a title that does not fit ends in an
    // ellipsis.
    g.setFont (getBoldFont (std::floor (16.0f * s + 0.5f)));
    g.drawText (title,
                juce::Rectangle<int> (hvn::tipRound (24.0f, s), hvn::tipRound (22.0f, s),
                                      getWidth() - 2 * hvn::tipRound (23.0f, s), hvn::tipRound (20.0f, s)),
                juce::Justification::centredLeft, true);
}
