/*
 * Handles the editor window itself: UI scale, size limits and their storage, legend placement,
 * full screen, and mouse and key handling. Editor width, height and legend position are kept as
 * attributes in the processor's guarded uiState, and the default size and scale go to the settings
 * store through paramController. setEditorSize, resized, enterFullScreen and exitFullScreen all
 * end up in setLegendPosition, which writes uiState only outside full screen. That keeps the
 * stored windowed layout intact while the editor is full screen. The mouse handlers start and
 * track edge and corner resizing, the plot's inspection cross, wheel steps of the FFT range
 * parameters and the context menu.
 */
#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "framework/core/NumberText.h"
#include "framework/editor/BetterSlider.h"
#include "framework/overlays/AbstractOverlay.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

using namespace hvn::zenthra;

#include <cmath>

namespace
{
// Upper bound for every stored coordinate and editor side, in pixels.
constexpr int maximumEditorSide = 8192;

int attributeInt (const juce::XmlElement& element, const char* name)
{
    return HvnZenthraAudioProcessorEditor::coordinateFromText (element.getStringAttribute (name));
}

// Both coordinates from one reading, so that a state restored meanwhile cannot mix them.
juce::Point<int> storedLegendPosition (const hvn::Guarded<juce::XmlElement>& uiState)
{
    return uiState.with ([] (const juce::XmlElement& state)
    {
        return juce::Point<int> (attributeInt (state, "legendLeft"), attributeInt (state, "legendBottom"));
    });
}
} // namespace

// Reads the leading integer of text and clamps it to plus or minus maximumEditorSide.
int HvnZenthraAudioProcessorEditor::coordinateFromText (const juce::String& text)
{
    return juce::jlimit (-maximumEditorSide, maximumEditorSide, hvn::leadingInt (text));
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::setUIScale (float scale)
{
    // Only 1.25 and 1.5 are recognised, by exact comparison; any other scale falls back to 1.0.
    if (scale == 1.25f)
    {
        uiScale = 1.25f;
        toolbarHeight = 36;
    }
    else if (scale == 1.5f)
    {
        uiScale = 1.5f;
        toolbarHeight = 43;
    }
    else
    {
        uiScale = 1.0f;
        toolbarHeight = 29;
    }

    // Runs before the size lookup, because getDefaultEditorSize depends on the new toolbarHeight.
    applyUIScale();

    const auto defaults = getDefaultEditorSize();
    const auto size = halvornProcessor.uiState.with ([&defaults] (const juce::XmlElement& state)
    {
        return juce::Point<int> (state.hasAttribute ("width") ? attributeInt (state, "width") : defaults.x,
                                 state.hasAttribute ("height") ? attributeInt (state, "height") : defaults.y);
    });
    setEditorSize (size.x, size.y, false);
    resized();

    // Stored with two decimals, e.g. "1.25".
    paramController->setSetting ("ui_scale", "scale", juce::String (uiScale, 2));

    rescaleOverlays();
    repaint();
}

void HvnZenthraAudioProcessorEditor::applyUIScale()
{
    HalvornEditor::applyUIScale();

    const float s = uiScale;
    for (juce::ScalableLookAndFeel* style : std::initializer_list<juce::ScalableLookAndFeel*> {
             &customLookAndFeel, &grSliderLookAndFeel, &symbolLookAndFeel, &arbiterLookAndFeel })
        style->scale = s;

    display.scale = s;
    display.repaint();
    display.plot.uiScale = s;
    display.plot.repaint();
    display.horizontalRuler.scale = display.scale;
    display.verticalRuler.scale = display.scale;
    display.horizontalRuler.repaint();
    display.verticalRuler.repaint();
    display.resized();

    logo.setScale (s);

    // The panel is laid out again only when its scale actually changes.
    if (legendPanel.scale != s)
    {
        legendPanel.scale = s;
        legendPanel.resized();
    }
    legendPanel.setScale (legendPanel.scale);

    display.tooltip.scale = s;
    display.tooltip.repaint();
}

// The requested rate is ignored: the timer thread always runs at 100 frames per second with a 10
// ms period. The thread is stopped, waiting up to 5 s, before its fields change, then restarted.
void HvnZenthraAudioProcessorEditor::setFrameRate (int)
{
    framesPerSecond = 100;
    timerThread.stopThread (5000);
    timerThread.editor = this;
    timerThread.periodMs = 10;
    timerThread.startThread();
}

//==============================================================================
juce::Point<int> HvnZenthraAudioProcessorEditor::getDefaultEditorSize() const
{
    int w = coordinateFromText (readSetting ("custom_default_editor_size", "w"));
    int h = coordinateFromText (readSetting ("custom_default_editor_size", "h"));
    // Values of 100 or less, unparsable text included, fall back to 680 x 510. The toolbar height
    // is added after r.
    w = w > 100 ? w : 680;
    h = h > 100 ? h : 510;
    return { r ((float) w), r ((float) h) + toolbarHeight };
}

// Clamps to the minimum size and to maximumEditorSide. Only a real resize, from a non-zero size,
// is stored in uiState and may move the legend.
void HvnZenthraAudioProcessorEditor::setEditorSize (int width, int height, bool moveLegend)
{
    // In full screen the screen dictates the size.
    if (fullScreen)
        return;

    const auto minimum = getMinimumEditorSize();
    const int newW = juce::jmax (0, juce::jmin (maximumEditorSide, juce::jmax (width, minimum.x)));
    const int newH = juce::jmax (0, juce::jmin (maximumEditorSide, juce::jmax (height, minimum.y)));
    const int oldW = getWidth(), oldH = getHeight();
    if (newW == oldW && newH == oldH)
        return;

    // The first sizing of a zero-sized editor only sets bounds, so it neither overwrites the
    // stored size nor shifts the legend.
    if (oldW <= 0 || oldH <= 0)
    {
        setBounds (getX(), getY(), newW, newH);
        return;
    }

    setBounds (getX(), getY(), newW, newH);
    halvornProcessor.uiState.with ([newW, newH] (juce::XmlElement& state)
    {
        state.setAttribute ("width", newW);
        state.setAttribute ("height", newH);
    });

    if (moveLegend)
    {
        // Measured where the panel is seen, moved from where it was asked to be.
        const auto legend = legendPanel.getBounds();
        const auto wanted = legendPanel.getWantedPosition();
        // A legend nearer the left or top edge stays put. One nearer the right or bottom follows
        // that edge: 800 to 900 wide, with the legend at x 600 and 150 wide, gives 600 >= 150, so
        // dx = 100.
        const int dx = legend.getX() < newW - legend.getX() - legend.getWidth() ? 0 : newW - oldW;
        const int dy = legend.getY() < newH - legend.getY() - legend.getHeight() ? 0 : newH - oldH;
        if (dx != 0 || dy != 0)
            setLegendPosition (wanted.x + dx, wanted.y + dy);
    }
}

void HvnZenthraAudioProcessorEditor::saveSizeAsDefault (int width, int height)
{
    paramController->setSetting ("custom_default_editor_size", "w", juce::String (width));
    paramController->setSetting ("custom_default_editor_size", "h", juce::String (height));
    const auto legend = legendPanel.getWantedPosition();
    // The legend position is divided by uiScale, so the default is kept unscaled.
    paramController->setSetting ("custom_default_legend_pos", "x", juce::String ((float) legend.x / uiScale));
    paramController->setSetting ("custom_default_legend_pos", "y", juce::String ((float) legend.y / uiScale));
}

bool HvnZenthraAudioProcessorEditor::isCustomDefaultSizeUnset() const
{
    const int w = coordinateFromText (readSetting ("custom_default_editor_size", "w"));
    const int h = coordinateFromText (readSetting ("custom_default_editor_size", "h"));
    const auto minimum = getMinimumEditorSize();
    // Counts as unset only when both stored sides are below the minimum.
    return w < minimum.x && h < minimum.y;
}

juce::Point<int> HvnZenthraAudioProcessorEditor::getMinimumEditorSize() const
{
    return { r (590), r (400) + toolbarHeight };
}

void HvnZenthraAudioProcessorEditor::setLegendPosition (int x, int y)
{
    // A size below the minimum is a host's passing state (GTK hands an embedded view 1x1 while
    // it opens): clamped against it, the stored position would be lost for good.
    const auto minimum = getMinimumEditorSize();
    const bool passingSize = getWidth() < minimum.x || getHeight() < minimum.y;
    if (! fullScreen && ! passingSize)
    {
        // x is kept between r(2) and r(200) short of the right edge, and y at least 0 and at most
        // r(100) short of the bottom. The panel itself still gets the unclamped x and y.
        const int storedX = juce::jmax (r (2), juce::jmin (x, getWidth() - r (200)));
        const int storedY = y < 0 ? 0 : juce::jmin (y, getHeight() - r (100));
        halvornProcessor.uiState.with ([storedX, storedY] (juce::XmlElement& state)
        {
            state.setAttribute ("legendLeft", (double) storedX);
            state.setAttribute ("legendBottom", (double) storedY);
        });
    }
    legendPanel.updateLayout (x, y);
}

void HvnZenthraAudioProcessorEditor::resized()
{
    HalvornEditor::resized();

    const int W = getWidth(), H = getHeight(), T = toolbarHeight;
    display.setBounds (0, T, W, juce::jmax (0, H - T));

    fullScreenButton.setBounds (helpButton.getX() - r (25), r (3), r (24), r (22));

    const auto stored = storedLegendPosition (halvornProcessor.uiState);
    // An x of 0 is read as no stored position, and the default r(90), r(300) is used.
    if (stored.x != 0)
        setLegendPosition (stored.x, stored.y);
    else
        setLegendPosition (r (90), r (300));
    legendPanel.updateLayoutInPlace();

    // Toolbar buttons are laid out right to left, each placed from the previous one's x, starting
    // at helpButton.
    legendButton.setBounds (fullScreenButton.getX() - r (68), r (4), r (60), r (23));
    pauseButton.setBounds (legendButton.getX() - r (33), r (4), r (30), r (23));
    logo.setBounds (r (64), H - r (112), r (100), r (50));

    const int a = r (30), e = r (10);
    // Hit areas: a 30-pixel square at the corner, and 10-pixel strips along the right, left and
    // bottom edges.
    cornerResizeArea = { W - a, H - a, a, a };
    rightResizeArea = { W - e, 0, e, H };
    dcIndicatorArea = { 0, 0, e, H };
    bottomResizeArea = { 0, H - e, W, e };

    const int g = r (16);
    resizeHandle.setBounds (W - g, display.getHeight() - g, g, g);
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::enterFullScreen()
{
    if (fullScreen)
        return;

    const auto* screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    if (screen == nullptr)
        return;
    // The full-screen size is the whole area of the display the editor is on.
    const int DW = screen->totalArea.getWidth(), DH = screen->totalArea.getHeight();

    const auto legend = legendPanel.getBounds();
    const auto wanted = legendPanel.getWantedPosition();
    // Same edge rule as setEditorSize: the legend follows a right or bottom edge only if it is
    // nearer that edge.
    int dx = DW - getWidth(), dy = DH - getHeight();
    if (legend.getX() < getWidth() - legend.getX() - legend.getWidth())
        dx = 0;
    if (legend.getY() < getHeight() - legend.getY() - legend.getHeight())
        dy = 0;

    // Parent and bounds are kept so exitFullScreen can put the editor back.
    savedParent = getParentComponent();
    savedBounds = getBounds();

    {
        // The move to its own desktop window happens inside the plot's ScopedWindowMove.
        const OpenGLPlot::ScopedWindowMove move (display.plot);
        addToDesktop (0);
    }

    const auto wrapper = processor.wrapperType;
    // Only the VST and Audio Unit wrappers get a FullScreenHelper, added to the old parent.
    if (wrapper == juce::AudioProcessor::wrapperType_VST || wrapper == juce::AudioProcessor::wrapperType_AudioUnit)
    {
        fullScreenHelper = new FullScreenHelper (this);
        if (auto* parent = savedParent.getComponent())
            parent->addAndMakeVisible (fullScreenHelper);
    }

    if (getPeer() != nullptr)
        juce::Desktop::getInstance().setKioskModeComponent (this, true);

    // Set before setBounds, so the resized and setLegendPosition calls that follow leave the
    // stored windowed legend position alone.
    fullScreen = true;
    setBounds (getX(), getY(), DW, DH);
    resizeHandle.setVisible (false);
    if (dx != 0 || dy != 0)
        setLegendPosition (wanted.x + dx, wanted.y + dy);

    setAlwaysOnTop (true);
    grabKeyboardFocus();
}

void HvnZenthraAudioProcessorEditor::exitFullScreen()
{
    if (! fullScreen)
        return;

    setAlwaysOnTop (false);
    if (getPeer() != nullptr)
        juce::Desktop::getInstance().setKioskModeComponent (nullptr);

    if (fullScreenHelper != nullptr)
    {
        // The helper is detached from the editor before it is deleted.
        fullScreenHelper->editor = nullptr;
        delete fullScreenHelper;
        fullScreenHelper = nullptr;
    }

    // The host may have destroyed the old parent meanwhile; then the editor stays on its own.
    if (auto* parent = savedParent.getComponent())
    {
        const OpenGLPlot::ScopedWindowMove move (display.plot);
        parent->addAndMakeVisible (this);
    }

    // The size is restored first, then the full bounds with the saved position.
    setBounds (getX(), getY(), savedBounds.getWidth(), savedBounds.getHeight());
    setBounds (savedBounds);
    resized();
    resizeHandle.setVisible (true);

    const auto stored = storedLegendPosition (halvornProcessor.uiState);
    // fullScreen is still true here, so the stored position is applied to the panel without being
    // written back.
    setLegendPosition (stored.x, stored.y);
    fullScreen = false;
}

//==============================================================================
namespace
{
bool isInside (juce::Point<int> p, int w, int h)
{
    return p.x >= 0 && p.x < w && p.y >= 0 && p.y < h;
}
} // namespace

void HvnZenthraAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    if (isInside (e.getPosition(), getWidth(), getHeight()))
        display.plot.requestFrame();

    const auto p = e.position.roundToInt();
    // The corner is tested first because it overlaps both edge strips. No resize cursor is shown
    // in full screen.
    if (! fullScreen && cornerResizeArea.contains (p))
        setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    else if (! fullScreen && rightResizeArea.contains (p))
        setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor);
    else if (! fullScreen && bottomResizeArea.contains (p))
        setMouseCursor (juce::MouseCursor::BottomEdgeResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void HvnZenthraAudioProcessorEditor::mouseEnter (const juce::MouseEvent&) { display.plot.requestFrame(); }
void HvnZenthraAudioProcessorEditor::mouseExit (const juce::MouseEvent&) { display.plot.requestFrame(); }

void HvnZenthraAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    dragStartPosition = e.getPosition();
    const auto p = e.position.roundToInt();
    const bool inCorner = cornerResizeArea.contains (p), inRight = rightResizeArea.contains (p),
               inBottom = bottomResizeArea.contains (p);
    const bool popup = e.mods.isPopupMenu();

    resizing = (inCorner || inRight || inBottom) && ! fullScreen && ! e.mods.isRightButtonDown();
    // 0 is the corner, 1 the right edge and 2 the bottom edge; the corner wins where the areas
    // overlap.
    resizeMode = inCorner ? 0 : inBottom ? 2 : inRight ? 1 : 0;

    if (isEnabled() && popup)
    {
        juce::PopupMenu menu;
        showContextMenu (e, menu);
    }

    const auto pos = e.getPosition();
    const auto d = display.getBounds();
    const bool inDisplay = pos.x >= d.getX() && pos.x < d.getRight() && pos.y >= d.getY() && pos.y < d.getY() + getHeight();
    // The inspection cross needs the left button alone, no popup and no resize in progress.
    display.plot.inspecting = inDisplay && e.mods.isLeftButtonDown() && ! e.mods.isRightButtonDown()
                              && ! e.mods.isMiddleButtonDown() && ! popup && ! resizing;
    display.plot.requestFrame();

    mouseFreeze = settingInt ("plot", "freeze") == 0 && ! e.mods.isRightButtonDown() && ! popup;
}

void HvnZenthraAudioProcessorEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! resizing)
        return;
    // Deltas are taken from the previous drag event, and dragStartPosition is moved after each
    // resize, so each step applies only the new movement.
    const int dx = e.getPosition().x - dragStartPosition.x, dy = e.getPosition().y - dragStartPosition.y;
    const int W = getWidth(), H = getHeight();
    if (resizeMode == 0)
        setEditorSize (W + dx, H + dy, true);
    else if (resizeMode == 1)
        setEditorSize (W + dx, H, true);
    else
        setEditorSize (W, H + dy, true);
    if (resizing)
        dragStartPosition = e.getPosition();
}

void HvnZenthraAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    display.plot.inspecting = false;
    resizing = false;
    display.plot.requestFrame();
    mouseFreeze = false;
    // Releasing any button also sends the processor controlToneStop.
    halvornProcessor.sendControl (HvnZenthraAudioProcessor::controlToneStop, {});
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void HvnZenthraAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click on the display resets every post-processor.
    if (display.getBounds().contains (e.getPosition()))
        for (auto& post : postProcessors)
            post.reset();
}

void HvnZenthraAudioProcessorEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel does nothing when the editor or any ancestor is disabled, and only acts in the
    // strip within r(50) of the left edge.
    for (juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return;
    if (wheel.deltaY == 0.0f)
        return;
    if (e.getPosition().x >= r (50))
        return;

    int d = wheel.deltaY > 0.0f ? 1 : -1;
    // The direction is flipped unless the device reports a reversed wheel.
    if (! wheel.isReversed)
        d = -d;

    // Alt selects paramFftMax; otherwise the wheel steps paramFftRange.
    const int32_t index = e.mods.isAltDown() ? paramFftMax : paramFftRange;
    auto& p = parameter (index);
    const int v = p.getIntValue(), m = p.getMaximumInt();
    int next = 0;
    if (d < 0)
        next = v < -1 ? 0 : juce::jmin (v + 1, m);
    else
        next = v <= 0 ? 0 : juce::jmin (v - 1, m);
    halvornProcessor.setParameterFromEditor (index, p.valueToNormalised ((double) next));
}

void HvnZenthraAudioProcessorEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    commandKeyDown = modifiers.isCommandDown();
    shiftKeyDown = modifiers.isShiftDown();
    altKeyDown = modifiers.isAltDown();
    // Shift drives the plot's zoom request directly.
    display.plot.zoomRequested = shiftKeyDown;
    display.plot.requestFrame();
}

bool HvnZenthraAudioProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        // Escape is consumed only in full screen; otherwise it is left for the host.
        if (! fullScreen)
            return false;
        exitFullScreen();
        return true;
    }
    // Command+V pastes and Command+C copies the state, in either letter case.
    if (key.getModifiers().isCommandDown() && (key.getKeyCode() == 'V' || key.getKeyCode() == 'v'))
    {
        pasteStateFromClipboard();
        return true;
    }
    if (key.getModifiers().isCommandDown() && (key.getKeyCode() == 'C' || key.getKeyCode() == 'c'))
    {
        copyStateToClipboard();
        return true;
    }
    return false;
}
