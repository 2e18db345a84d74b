/*
 * Context-help overlay. A 100 ms timer samples focus, the mouse and the desktop click and wheel
 * counters, and passes them to helpTick. helpTick calls back through the HelpTickActions overrides
 * here to show, hide or move the tip. The tip is a separate desktop window whose bounds follow
 * from the current help area and the overlay's screen position.
 */
#include "framework/overlays/DynamicHelpOverlay.h"

#include "framework/core/TypefaceCache.h"

#include <cmath>

DynamicHelpOverlay::DynamicHelpOverlay() : DynamicHelpOverlay (Setup())
{
}

DynamicHelpOverlay::DynamicHelpOverlay (Setup setup)
{
    // Click-through, so the editor beneath still gets every mouse event; buffering is off since
    // nothing is painted.
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (false);

    auto alert = setup.alert;

    if (! alert)
    {
        // If the overlay is deleted before the alert shows, the SafePointer yields null and the
        // box has no associated component.
        juce::Component::SafePointer<juce::Component> self (this);
        alert = [self] (const juce::String& title, const juce::String& message)
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, "Ok",
                                                    self.getComponent());
        };
    }

    help.load (setup.sources, alert);

    tip.owner = this;

    if (setup.tipOnDesktop)
    {
        // A temporary window that ignores mouse and keys, so showing the tip does not take focus
        // from the editor.
        tip.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks
                              | juce::ComponentPeer::windowIgnoresKeyPresses,
                          nullptr);
        tip.setAlwaysOnTop (true);
    }

    if (setup.startTimer)
        startTimer (100);
}

DynamicHelpOverlay::~DynamicHelpOverlay()
{
    // Stops ticks before the tip and help members are destroyed.
    stopTimer();
}

void DynamicHelpOverlay::resized()
{
    tip.maxWidth = hvn::helpTipMaxWidth (getWidth());
    repaint();
    // Both area indices go back to -1, so the next tick finds the area under the mouse again
    // against the new layout.
    state.currentArea = -1;
    state.shownArea = -1;
}

void DynamicHelpOverlay::setScale (float s)
{
    if (! (s == scale))
    {
        scale = s;
        resized();
        repaint();
    }

    overlayLookAndFeel.scale = s;
    tip.scale = s;
    // Font height 15, 19 or 23 at scales 1, 1.25 and 1.5; applied even when the scale is
    // unchanged.
    tip.descriptionEditor.applyFontToAllText (getRegularFont (std::floor (15.0f * s + 0.5f)), true);
    tip.repaint();
}

void DynamicHelpOverlay::addHelpArea (juce::Rectangle<int> bounds, const juce::String& helpKey, int placement)
{
    helpAreas.add ({ bounds, {}, helpKey, placement, -1 });
}

void DynamicHelpOverlay::clearHelpAreas()
{
    helpAreas.clear();
    helpAreas.minimiseStorageOverheads();
}

bool DynamicHelpOverlay::editorWindowFocused() const
{
    // The focus test in one place: X11 window managers and hosts differ in which window holds
    // the focus while the plug-in's editor is in front.
    auto* peer = getPeer();
    // A peer that is missing (not on the desktop) counts as unfocused.
    return peer != nullptr && peer->isFocused();
}

void DynamicHelpOverlay::timerCallback()
{
    auto& desktop = juce::Desktop::getInstance();

    hvn::HelpTickInput input;
    input.focused = editorWindowFocused();
    input.clickCount = desktop.getMouseButtonClickCounter();
    input.wheelCount = desktop.getMouseWheelMoveCounter();
    // The screen mouse position is converted into overlay coordinates, the same space as the help
    // areas.
    input.mouse = getLocalPoint (nullptr, desktop.getMainMouseSource().getScreenPosition().roundToInt());
    input.buttonDown = desktop.getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown();

    tick (input);
}

void DynamicHelpOverlay::tick (const hvn::HelpTickInput& input)
{
    // This overlay is the action sink that helpTick calls back into.
    hvn::helpTick (state, input, helpAreas, *this);
}

bool DynamicHelpOverlay::isTipVisible()
{
    return tip.isVisible();
}

void DynamicHelpOverlay::hideTip()
{
    tip.setVisible (false);
}

void DynamicHelpOverlay::resetTipShift()
{
    tip.shiftX = 0;
    tip.shiftY = 0;
}

juce::Rectangle<int> DynamicHelpOverlay::tipWindowOnScreen()
{
    const auto bubble = hvn::tipWindowBounds (tip.computeBounds(), scale);
    // The bubble bounds are offset by the overlay's screen origin to give the tip window's screen
    // rectangle.
    return bubble + localPointToGlobal (juce::Point<int>());
}

void DynamicHelpOverlay::followEditor()
{
    tip.setBounds (tipWindowOnScreen());
}

void DynamicHelpOverlay::showHelpForCurrentArea()
{
    const auto index = state.currentArea;
    // An index out of range (such as -1) falls back to a default HelpArea; if its key is unknown
    // the tip is left as it was.
    const bool inList = juce::isPositiveAndBelow (index, helpAreas.size());
    const auto area = inList ? helpAreas.getReference (index) : HelpArea();

    const auto entry = help.lookup (area.helpKey);

    if (! entry)
        return;

    tip.placement = area.placement;
    tip.areaBounds = area.bounds;
    tip.title = entry->title;

    auto& editor = tip.descriptionEditor;
    editor.setText (entry->description, true);
    // The width must be set first, since the text height depends on wrapping; the height is then
    // shrunk to the text plus 2.
    editor.setBounds (0, 0, hvn::descriptionWrapWidth (tip.maxWidth, scale), (int) (200.5f * scale));
    editor.setSize (editor.getWidth(), editor.getTextHeight() + 2);
    editor.setScrollbarsShown (false);

    // Placed only after the editor is sized, because computeBounds reads the editor's bounds.
    tip.setBounds (tipWindowOnScreen());
    // A "*BLIND*" entry makes the tip visible but fully transparent.
    tip.setAlpha (entry->title == "*BLIND*" ? 0.0f : 1.0f);
    tip.setVisible (true);
    editor.setVisible (true);
    tip.repaint();
}
