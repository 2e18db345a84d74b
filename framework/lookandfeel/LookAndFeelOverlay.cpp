/*
 * Implements a light, scalable style: buttons and panels look raised, separators are shaded, and
 * texts are embossed. The constructor loads a colour table and then fixes a few file-browser
 * colours. isStockComponent decides, for buttons, combo boxes, labels and title bars, whether to
 * draw at JUCE's own unscaled sizes or at this style's scale. paintPanel and drawTickBox build
 * raised panels and round knobs from stacked fills: shadow, white rim, then a gradient face. Texts
 * are drawn twice, one pixel apart, first in the rim colour and then in their real colour, which
 * gives the embossed look.
 */
#include "framework/lookandfeel/LookAndFeelOverlay.h"

#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/PopupMenuDrawing.h"

#include <cmath>

using namespace juce;

// Pairs of a JUCE colour id and an ARGB value, handed to applyColourTable by the constructor. The
// array has a fixed size, so entries not written out are zero-initialised.
const ColourTableEntry overlayColours[98] = {
    { 0x1000100, 0xff111111 }, // TextButton::buttonColourId
    { 0x1000101, 0xff111111 }, // TextButton::buttonOnColourId
    { 0x1000103, 0xff111111 }, // TextButton::textColourOnId
    { 0x1000102, 0xff111111 }, // TextButton::textColourOffId
    { 0x1006501, 0xff000000 }, // ToggleButton::textColourId
    { 0x1000200, 0xfff2f2f2 }, // TextEditor::backgroundColourId
    { 0x1000201, 0xff222222 }, // TextEditor::textColourId
    { 0x1000202, 0x20000000 }, // TextEditor::highlightColourId
    { 0x1000203, 0xff000000 }, // TextEditor::highlightedTextColourId
    { 0x1000205, 0x00000000 }, // TextEditor::outlineColourId
    { 0x1000206, 0x00000000 }, // TextEditor::focusedOutlineColourId
    { 0x1000207, 0x30000000 }, // TextEditor::shadowColourId
    { 0x1000204, 0xff000000 }, // CaretComponent::caretColourId
    { 0x1000280, 0x00000000 }, // Label::backgroundColourId
    { 0x1000281, 0xff000000 }, // Label::textColourId
    { 0x1000282, 0x00000000 }, // Label::outlineColourId
    { 0x1000300, 0x00000000 }, // ScrollBar::backgroundColourId
    { 0x1000400, 0xaa222222 }, // ScrollBar::thumbColourId
    { 0x1000501, 0x4c000000 }, // TreeView::linesColourId
    { 0x1000500, 0x00000000 }, // TreeView::backgroundColourId
    { 0x1000502, 0x80ff0000 }, // TreeView::dragAndDropIndicatorColourId
    { 0x1000700, 0xff383838 }, // PopupMenu::backgroundColourId
    { 0x1000600, 0xffffffff }, // PopupMenu::textColourId
    { 0x1000601, 0x66ffffff }, // PopupMenu::headerTextColourId
    { 0x1000800, 0xffffffff }, // PopupMenu::highlightedTextColourId
    { 0x1000900, 0x99222222 }, // PopupMenu::highlightedBackgroundColourId
    { 0x1000d00, 0xffbbbbff }, // ComboBox::buttonColourId
    { 0x1000c00, 0x00000000 }, // ComboBox::outlineColourId
    { 0x1000a00, 0xff111111 }, // ComboBox::textColourId
    { 0x1000b00, 0xff000000 }, // ComboBox::backgroundColourId
    { 0x1000e00, 0x99000000 }, // ComboBox::arrowColourId
    { 0x100e401, 0xffffffff }, // TextPropertyComponent::backgroundColourId
    { 0x100e402, 0xff000000 }, // TextPropertyComponent::textColourId
    { 0x100e403, 0x00000000 }, // TextPropertyComponent::outlineColourId
    { 0x1002800, 0xffffffff }, // ListBox::backgroundColourId
    { 0x1002810, 0x00000000 }, // ListBox::outlineColourId
    { 0x1002820, 0xff000000 }, // ListBox::textColourId
    { 0x1001200, 0x00000000 }, // Slider::backgroundColourId
    { 0x1001300, 0x00000000 }, // Slider::thumbColourId
    { 0x1001310, 0x00ffffff }, // Slider::trackColourId
    { 0x1001311, 0x7f0000ff }, // Slider::rotarySliderFillColourId
    { 0x1001312, 0x00000000 }, // Slider::rotarySliderOutlineColourId
    { 0x1001400, 0xff000000 }, // Slider::textBoxTextColourId
    { 0x1001500, 0xffffffff }, // Slider::textBoxBackgroundColourId
    { 0x1001600, 0x00000000 }, // Slider::textBoxHighlightColourId
    { 0x1001700, 0x00000000 }, // Slider::textBoxOutlineColourId
    { 0x1005700, 0xffededed }, // ResizableWindow::backgroundColourId
    { 0x1001800, 0xffededed }, // AlertWindow::backgroundColourId
    { 0x1001810, 0xff111111 }, // AlertWindow::textColourId
    { 0x1001820, 0xffffffff }, // AlertWindow::outlineColourId
    { 0x1001900, 0xffeeeeee }, // ProgressBar::backgroundColourId
    { 0x1001a00, 0xffaaaaee }, // ProgressBar::foregroundColourId
    { 0x1001b00, 0xffffffff }, // TooltipWindow::backgroundColourId
    { 0x1001c00, 0xff000000 }, // TooltipWindow::textColourId
    { 0x1001c10, 0x4c000000 }, // TooltipWindow::outlineColourId
    { 0x1005800, 0x00000000 }, // TabbedComponent::backgroundColourId
    { 0x1005801, 0xff777777 }, // TabbedComponent::outlineColourId
    { 0x1005812, 0x80000000 }, // TabbedButtonBar::tabOutlineColourId
    { 0x1005814, 0x90000000 }, // TabbedButtonBar::frontOutlineColourId
    { 0x1003200, 0xfff6f8f9 }, // Toolbar::backgroundColourId
    { 0x1003210, 0x4c000000 }, // Toolbar::separatorColourId
    { 0x1003220, 0x4c0000ff }, // Toolbar::buttonMouseOverBackgroundColourId
    { 0x1003230, 0x800000ff }, // Toolbar::buttonMouseDownBackgroundColourId
    { 0x1003240, 0xff000000 }, // Toolbar::labelTextColourId
    { 0x1003250, 0xffff0000 }, // Toolbar::editingModeOutlineColourId
    { 0x1004010, 0xff000000 }, // DrawableButton::textColourId
    { 0x1004013, 0xff000000 }, // DrawableButton::textColourOnId
    { 0x1004011, 0x00000000 }, // DrawableButton::backgroundColourId
    { 0x1004012, 0xaabbbbff }, // DrawableButton::backgroundOnColourId
    { 0x1001f00, 0xcc1111ee }, // HyperlinkButton::textColourId
    { 0x1005400, 0x66000000 }, // GroupComponent::outlineColourId
    { 0x1005410, 0xff000000 }, // GroupComponent::textColourId
    { 0x1000af0, 0xeeeeeebb }, // BubbleComponent::backgroundColourId
    { 0x1000af1, 0x77000000 }, // BubbleComponent::outlineColourId
    { 0x1000540, 0x20000000 }, // DirectoryContentsDisplayComponent::highlightColourId
    { 0x1000541, 0xff000000 }, // DirectoryContentsDisplayComponent::textColourId
    { 0x1000284, 0xff000000 }, // Label::textWhenEditingColourId
    { 0x1000440, 0x66dddddd }, // LassoComponent::lassoFillColourId
    { 0x1000441, 0x99111111 }, // LassoComponent::lassoOutlineColourId
    { 0x1005000, 0xffffffff }, // MidiKeyboardComponent::whiteNoteColourId
    { 0x1005001, 0xff000000 }, // MidiKeyboardComponent::blackNoteColourId
    { 0x1005002, 0x66000000 }, // MidiKeyboardComponent::keySeparatorLineColourId
    { 0x1005003, 0x80ffff00 }, // MidiKeyboardComponent::mouseOverKeyOverlayColourId
    { 0x1005004, 0xffb6b600 }, // MidiKeyboardComponent::keyDownOverlayColourId
    { 0x1005005, 0xff000000 }, // MidiKeyboardComponent::textLabelColourId
    { 0x1005006, 0xffd3d3d3 }, // MidiKeyboardComponent::upDownButtonBackgroundColourId
    { 0x1005007, 0xff000000 }, // MidiKeyboardComponent::upDownButtonArrowColourId
    { 0x1004500, 0xffffffff }, // CodeEditorComponent::backgroundColourId
    { 0x1004502, 0x20000000 }, // CodeEditorComponent::highlightColourId
    { 0x1004503, 0xff000000 }, // CodeEditorComponent::defaultTextColourId
    { 0x1004504, 0x44999999 }, // CodeEditorComponent::lineNumberBackgroundId
    { 0x1004505, 0x44000000 }, // CodeEditorComponent::lineNumberTextId
    { 0x1007000, 0xffe5e5e5 }, // ColourSelector::backgroundColourId
    { 0x1007001, 0xffffffff }, // ColourSelector::labelTextColourId
    { 0x100ad00, 0x00000000 }, // KeyMappingEditorComponent::backgroundColourId
    { 0x100ad01, 0xff000000 }, // KeyMappingEditorComponent::textColourId
    { 0x1004100, 0xffffffff }, // FileSearchPathListComponent::backgroundColourId
    { 0x1000850, 0xff000000 }, // FileChooserDialogBox::titleTextColourId
};

namespace
{
// Colours shared by the painting code below; rim is the white used both for panel edges and for
// the embossed copy of each text.
const Colour panelShadow (0x33000000);
const Colour rim (0xffffffff);
const Colour softShadow (0x22000000);
const Colour alertBody (0xffeeeeee);
const Colour titleBandBottom (0xffd1d1d1);
const Colour textEditorBackground (0xffe0e0e0);
const Colour dialogTitleText (0xff111111);
const Colour closeCross (0xff050505);

// The two ends of a vertical gradient. Panels pick one of three pairs by state: pressed first,
// then highlighted, else normal.
struct GradientPair { Colour top, bottom; };
const GradientPair normalPanel { Colour (0xffeaeaea), Colour (0xffdddddd) };
const GradientPair highlightedPanel { Colour (0xfff9f9f9), Colour (0xffebebeb) };
const GradientPair pressedPanel { Colour (0xffe7e7e7), Colour (0xffd9d9d9) };

// The gradient runs straight down from y1 to y2 in the context's coordinates and is not offset by
// the shape's position. Beyond those two rows the end colours continue flat.
void setVerticalGradient (Graphics& g, const GradientPair& colours, float y1, float y2)
{
    g.setGradientFill (ColourGradient (colours.top, 0.0f, y1, colours.bottom, 0.0f, y2, false));
}

// Halves the alpha of a disabled component's colour; an enabled component gets the colour
// unchanged.
Colour dimmedWhenDisabled (Colour colour, const Component& component)
{
    return component.isEnabled() ? colour : colour.withMultipliedAlpha (0.5f);
}
} // namespace

// True for a label whose parent is an AlertWindow and whose text colour is transparent.
// drawFramedLabel paints nothing for it, and drawLabel keeps it off the V2 path.
bool isAlertScreenReaderLabel (const Label& label)
{
    return dynamic_cast<const AlertWindow*> (label.getParentComponent()) != nullptr
        && label.findColour (Label::textColourId).isTransparent();
}

// The table goes in first, so the setColour calls after it win for any id the table also holds.
LookAndFeelOverlay::LookAndFeelOverlay()
{
    applyColourTable (overlayColours);

    // JUCE's file chooser colours its folder box, its file name box and its selected row with
    // ids of its own (light on dark in JUCE's scheme); on this style's light faces they are dark.
    setColour (FileBrowserComponent::currentPathBoxBackgroundColourId, Colour (0xfff2f2f2));
    setColour (FileBrowserComponent::currentPathBoxTextColourId, Colour (0xff111111));
    setColour (FileBrowserComponent::currentPathBoxArrowColourId, Colour (0x99000000));
    setColour (FileBrowserComponent::filenameBoxBackgroundColourId, Colour (0xfff2f2f2));
    setColour (FileBrowserComponent::filenameBoxTextColourId, Colour (0xff222222));
    setColour (DirectoryContentsDisplayComponent::highlightedTextColourId, Colours::black);
}

// True only when this object is JUCE's default look-and-feel, the component draws with it, and the
// component is neither an AlertWindow nor inside one. Callers then draw at scale 1 instead of this
// style's scale.
bool LookAndFeelOverlay::isStockComponent (const Component& c) const
{
    // The plug-in points its components at style objects of their own, so what reaches the
    // default is JUCE's, except the alert windows that this style builds.
    return this == &LookAndFeel::getDefaultLookAndFeel()
        && &c.getLookAndFeel() == this
        && dynamic_cast<const AlertWindow*> (&c) == nullptr
        && c.findParentComponentOfClass<AlertWindow>() == nullptr;
}

Font LookAndFeelOverlay::getDefaultFont()
{
    // Scaled body text: at scale 1.5 this is 21 points.
    return getRegularFont (14.0f * scale);
}

// While a TypefaceCache instance exists, every font maps to its regular typeface and the requested
// font is not consulted; otherwise V4's lookup is used.
Typeface::Ptr LookAndFeelOverlay::getTypefaceForFont (const Font& font)
{
    if (auto* cache = TypefaceCache::getInstance())
        return cache->getRegularTypeface();

    return LookAndFeel_V4::getTypefaceForFont (font);
}

std::unique_ptr<DropShadower> LookAndFeelOverlay::createDropShadowerForComponent (Component&)
{
    // Black shadow with a radius of one scaled pixel and no offset.
    return std::make_unique<DropShadower> (DropShadow (Colours::black, scaled (1), {}));
}

void LookAndFeelOverlay::drawOverlayPanel (Graphics& g, bool isHighlighted, bool isDown, bool, Rectangle<float> area)
{
    // Disabled panels look like enabled ones; only the texts on them are dimmed.
    paintPanel (g, isHighlighted, isDown, area, scale);
}

// Four layers in order. First a dark shadow, plus a second one offset by half a pixel unless
// pressed. Then a white rim inset by 1, then the gradient face inset by 2. A pressed panel uses
// the full height instead of h − 1, so it reaches one pixel lower. Example, 100×24 not pressed:
// shadow 100×23, rim 98×21, face 96×19. Pressed: 100×24, 98×22, 96×20. nonNegative stops tiny
// areas from giving negative sizes; for example w = 3 makes the face 0 wide.
void LookAndFeelOverlay::paintPanel (Graphics& g, bool isHighlighted, bool isDown, Rectangle<float> area, float s)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto panelHeight = isDown ? h : h - 1.0f;
    const auto nonNegative = [] (float v) { return jmax (0.0f, v); };

    g.setColour (panelShadow);
    g.fillRoundedRectangle (x, y, nonNegative (w), nonNegative (panelHeight), 3.0f * s);
    if (! isDown)
        g.fillRoundedRectangle (x + 0.5f, y + 0.5f, nonNegative (w), nonNegative (panelHeight), 4.0f * s);

    g.setColour (rim);
    g.fillRoundedRectangle (x + 1.0f, y + 1.0f, nonNegative (w - 2.0f), nonNegative (panelHeight - 2.0f), 3.0f * s);

    setVerticalGradient (g, isDown ? pressedPanel : (isHighlighted ? highlightedPanel : normalPanel), 2.0f, h - 4.0f);
    g.fillRoundedRectangle (x + 2.0f, y + 2.0f, nonNegative (w - 4.0f), nonNegative (panelHeight - 4.0f), 3.0f * s);
}

// Stock buttons are drawn at scale 1 so they match JUCE's own layouts; all other buttons use this
// style's scale.
void LookAndFeelOverlay::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isHighlighted, bool isDown)
{
    const auto area = Rectangle<int> (0, 0, button.getWidth(), button.getHeight()).toFloat();
    if (isStockComponent (button))
        paintPanel (g, isHighlighted, isDown, area, 1.0f);
    else
        drawOverlayPanel (g, isHighlighted, isDown, button.isEnabled(), area);
}

// Stock buttons get the unscaled 14-point font, others the scaled default font.
void LookAndFeelOverlay::drawButtonText (Graphics& g, TextButton& button, bool, bool isDown)
{
    g.setFont (isStockComponent (button) ? getRegularFont (14.0f) : getDefaultFont());

    const int w = button.getWidth(), h = button.getHeight();
    // Vertical inset of 30 % of the height, capped at 4. For h = 10 it is round(3.0) = 3; for h =
    // 24 it is round(7.2) = 7, capped to 4.
    const int yIndent = jmin (4, roundToInt (0.3f * (float) h));
    // Pressing shifts both text copies down by one pixel.
    const int d = isDown ? 1 : 0;

    // White copy one pixel below the real text, giving the embossed edge. Each copy wraps to at
    // most two lines.
    g.setColour (rim);
    g.drawFittedText (button.getButtonText(), 1, yIndent + d - 1, w - 2, h - 2 * yIndent, Justification::centred, 2);

    const auto colour = button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId);
    g.setColour (dimmedWhenDisabled (colour, button));
    g.drawFittedText (button.getButtonText(), 1, yIndent + d - 2, w - 2, h - 2 * yIndent, Justification::centred, 2);
}

void LookAndFeelOverlay::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool isDown)
{
    // t is the knob's size: 15 pixels at scale 1.
    const auto s = scaleFor (button);
    const auto t = 15.0f * s;
    // The knob always shows the lighter gradient unless pressed.
    drawTickBox (g, button, 0.0f, 2.0f, t, t, button.getToggleState(), button.isEnabled(), true, isDown);

    g.setFont (getRegularFont (14.0f * s));
    // Text starts after the knob plus 3 and 4 scaled pixels. At scale 1 that is 15 + 3 + 4 = 22.
    const int left = (int) t + scaledPixels (3, s) + scaledPixels (4, s);
    const int width = button.getWidth() - (int) t - scaledPixels (3, s);
    const int h = button.getHeight();

    // The white copy sits one pixel above the coloured text here, the reverse of drawButtonText.
    g.setColour (rim);
    g.drawFittedText (button.getButtonText(), left, 0, width, h, Justification::centredLeft, 10);
    g.setColour (button.findColour (ToggleButton::textColourId));
    g.drawFittedText (button.getButtonText(), left, 1, width, h, Justification::centredLeft, 10);
}

void LookAndFeelOverlay::changeToggleButtonWidthToFitText (ToggleButton& button)
{
    const int h = button.getHeight();
    const auto s = scaleFor (button);
    // The text is measured with min(13, 0.6 × h), not with the 14 × s font that drawToggleButton
    // draws.
    const Font font (jmin (13.0f, 0.6f * (float) h));
    // Text width plus s × (min(h, 24) + 0.5) for the knob, plus 8 scaled pixels. For h = 20 and s
    // = 1: 12-point text width + 20 + 8.
    const int width = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()))
                      + (int) (s * ((float) jmin (h, 24) + 0.5f)) + scaledPixels (8, s);
    button.setBounds (button.getX(), button.getY(), width, h);
}

// The enabled flag is ignored. Example, w = h = 15 at s = 1: the ellipse grows to 17, the face
// inset 3.5 is 10 wide, and the tick dot is 17 − 12 = 5 wide.
void LookAndFeelOverlay::drawTickBox (Graphics& g, Component& component, float x, float y, float w, float h,
                                      bool ticked, bool, bool isHighlighted, bool isDown)
{
    const auto s = scaleFor (component);
    // Moves the knob down by s and grows it by 2s in each dimension before the insets below are
    // taken.
    const auto y1 = y + s, w1 = w + 2.0f * s, h1 = h + 2.0f * s;
    const auto nonNegative = [] (float v) { return jmax (0.0f, v); };

    g.setColour (softShadow);
    g.fillEllipse (x + 1.5f, y1 + 2.0f, nonNegative (w1 - 2.0f), nonNegative (h1 - 2.0f));
    g.fillEllipse (x + 2.5f, y1 + 3.0f, nonNegative (w1 - 4.0f), nonNegative (h1 - 4.0f));

    g.setColour (rim);
    g.fillEllipse (x + 2.0f, y1 + 2.0f, nonNegative (w1 - 4.0f), nonNegative (h1 - 4.0f));

    // The lighter gradient only when highlighted and not pressed; every other case uses the
    // pressed colours.
    setVerticalGradient (g, isHighlighted && ! isDown ? highlightedPanel : pressedPanel, 2.0f, h - 4.0f);
    g.fillEllipse (x + 3.5f, y1 + 3.5f, nonNegative (w1 - 7.0f), nonNegative (h1 - 7.0f));

    if (ticked)
    {
        // The dot is inset 6s on each side and gets a shadow copy offset by one pixel.
        const auto dotSize = nonNegative (w1 - 12.0f * s), dotHeight = nonNegative (h1 - 12.0f * s);
        g.setColour (softShadow);
        g.fillEllipse (x + 6.0f * s + 1.0f, y1 + 6.0f * s + 1.0f, dotSize, dotHeight);
        g.setColour (Colours::black);
        g.fillEllipse (x + 6.0f * s, y1 + 6.0f * s, dotSize, dotHeight);
    }
}

AlertWindow* LookAndFeelOverlay::createAlertWindow (const String& title, const String& message,
                                                    const String& button1, const String& button2, const String& button3,
                                                    MessageBoxIconType iconType, int numButtons,
                                                    Component* associatedComponent)
{
    // V2's buttons and keys, without V4's enlargement; non-opaque so the rounded corners stay clear.
    auto* window = LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3,
                                                      iconType, numButtons, associatedComponent);
    // Without this the area outside the rounded corners would be filled rather than left clear.
    window->setOpaque (false);
    return window;
}

void LookAndFeelOverlay::drawAlertBox (Graphics& g, AlertWindow& alert, const Rectangle<int>& textArea, TextLayout& textLayout)
{
    const auto s = scale;
    const auto w = (float) alert.getWidth(), h = (float) alert.getHeight();
    const auto nonNegative = [] (float v) { return jmax (0.0f, v); };

    // Three nested rounded rectangles, each corner radius one scaled pixel smaller than the last:
    // shadow, white rim, then the body.
    g.setColour (softShadow);
    g.fillRoundedRectangle (1.0f, 2.0f, nonNegative (w - 2.0f), nonNegative (h - 2.0f), 6.0f * s);
    g.setColour (rim);
    g.fillRoundedRectangle (2.0f, 2.0f, nonNegative (w - 4.0f), nonNegative (h - 4.0f), 5.0f * s);
    g.setColour (alertBody);
    g.fillRoundedRectangle (3.0f, 3.0f, nonNegative (w - 6.0f), nonNegative (h - 6.0f), 4.0f * s);

    // Title band: a gradient from the body colour to titleBandBottom between scaled rows 6 and 32,
    // filled over the top 40 scaled pixels.
    g.setGradientFill (ColourGradient (alertBody, 0.0f, (float) (scaled (6) + 2),
                                       titleBandBottom, 0.0f, (float) (scaled (32) + 2), false));
    g.fillRoundedRectangle (3.0f, 3.0f, nonNegative (w - 6.0f), (float) scaled (40), 4.0f * s);

    // Square off the band's lower edge.
    g.setColour (alertBody);
    // Starts at 33 × s + 2, just below the gradient's end, and repaints the band's rounded lower
    // corners in body colour.
    g.fillRect (3.5f, 33.0f * s + 2.0f, nonNegative (w - 6.0f), 40.0f * s);

    // y0 lies just under the band. Dark lines fade out below it: three lines at scale 1, four at
    // other scales, each weaker than the one before. A white line is drawn on y0 itself.
    const auto y0 = 32.0f * s + 2.5f;
    const auto shade = [&] (float dy, uint32 argb)
    {
        g.setColour (Colour (argb));
        g.drawLine (3.0f, y0 + dy, w - 3.5f, y0 + dy);
    };
    shade (1.0f, 0x55000000);
    shade (2.0f, 0x22000000);
    if (s == 1.0f)
    {
        shade (3.0f, 0x11000000);
    }
    else
    {
        shade (3.0f, 0x15000000);
        shade (4.0f, 0x10000000);
    }
    g.setColour (rim);
    g.drawLine (2.5f, y0, w - 2.5f, y0);

    // No icon is drawn for any icon type.
    g.setColour (alert.findColour (AlertWindow::textColourId));
    // The message is drawn from the ready-made layout into textArea in the alert's text colour.
    textLayout.draw (g, textArea.translated (0, scaled (0)).toFloat());
}

int LookAndFeelOverlay::getAlertWindowButtonHeight()
{
    // 22 pixels at scale 1, 33 at scale 1.5.
    return scaled (22);
}

Font LookAndFeelOverlay::getAlertWindowMessageFont()
{
    return getRegularFont (14.0f * scale);
}

Font LookAndFeelOverlay::getAlertWindowFont()
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelOverlay::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor&)
{
    // A flat fill with a fixed colour; the editor's own background colour id is not read.
    g.setColour (textEditorBackground);
    g.fillRect (0, 0, width, height);
}

void LookAndFeelOverlay::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    // Disabled editors get neither outline nor bevel.
    if (! editor.isEnabled())
        return;

    // The focused colour is used only for an editor that has focus and can be edited; otherwise
    // the normal outline is drawn at 75 % alpha.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (focused ? editor.findColour (TextEditor::focusedOutlineColourId)
                         : editor.findColour (TextEditor::outlineColourId).withMultipliedAlpha (0.75f));
    g.drawRect (0, 0, width, height);

    const auto shadow = editor.findColour (TextEditor::shadowColourId);
    // A two-pixel inner shadow. Passing height + 1 pushes the bottom edge of the bevel past the
    // editor.
    LookAndFeel_V2::drawBevel (g, 0, 0, width, height + 1, 2, shadow, shadow);
}

void LookAndFeelOverlay::drawPopupMenuBackground (Graphics& g, int, int)
{
    // Fills the whole context; the width and height arguments are not needed.
    g.fillAll (findColour (PopupMenu::backgroundColourId));
}

Font LookAndFeelOverlay::getPopupMenuFont()
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelOverlay::drawPopupMenuUpDownArrow (Graphics& g, int width, int height, bool isScrollUpArrow)
{
    PopupMenuDrawing::drawUpDownArrow (g, width, height, isScrollUpArrow,
                                       findColour (PopupMenu::backgroundColourId), findColour (PopupMenu::textColourId));
}

void LookAndFeelOverlay::getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    // Separators are scaled(50) wide and half the standard height tall, or 10 when the standard
    // height is 0 or less.
    if (isSeparator)
    {
        idealWidth = scaled (50);
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();
    // The font may fill at most 1/1.3 of a given item height.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    // Example at scale 1 with no standard height: 14-point font, height round(18.2) = 18, width =
    // text + 36. With a standard height of 20, 14 < 15.4 keeps the font, height is 20 and width is
    // text + 40.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : roundToInt (1.3f * font.getHeight());
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

void LookAndFeelOverlay::drawComboBox (Graphics& g, int width, int height, bool isButtonDown,
                                       int, int, int, int, ComboBox& box)
{
    // One raised panel behind the whole box, so the text sits on it.
    const auto area = Rectangle<int> (0, 0, width, height).toFloat();
    if (isStockComponent (box))
        paintPanel (g, false, isButtonDown, area, 1.0f);
    else
        drawOverlayPanel (g, false, isButtonDown, box.isEnabled(), area);
}

Font LookAndFeelOverlay::getComboBoxFont (ComboBox& box)
{
    // Caps the font at 15 or 85 % of the box's height: a 20-pixel box gives 15, a 12-pixel box
    // gives 10.2.
    return getRegularFont (jmin (15.0f, 0.85f * (float) box.getHeight()));
}

Label* LookAndFeelOverlay::createComboBoxTextBox (ComboBox&)
{
    // An empty label with no name or text. positionComboBoxText sets its bounds and font.
    return new Label (String(), String());
}

void LookAndFeelOverlay::positionComboBoxText (ComboBox& box, Label& label)
{
    const auto s = scaleFor (box);
    // Inset one pixel from the box's top-left corner, two scaled pixels smaller than the box.
    label.setBounds (1, 1, box.getWidth() - scaledPixels (2, s), box.getHeight() - scaledPixels (2, s));
    label.setFont (getComboBoxFont (box));
}

void LookAndFeelOverlay::drawFramedLabel (Graphics& g, Label& label, float minimumHorizontalScale)
{
    // Such labels draw nothing at all, not even a background.
    if (isAlertScreenReaderLabel (label))
        return;

    const int w = label.getWidth(), h = label.getHeight();
    g.fillAll (label.findColour (Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        g.setFont (font);
        g.setColour (dimmedWhenDisabled (label.findColour (Label::textColourId), label));
        // Line count is how many font heights fit: h = 20 with a 14-point font gives 1, h = 30
        // gives 2, and the minimum is 1.
        g.drawFittedText (label.getText(), 0, 0, w, h, label.getJustificationType(),
                          jmax (1, (int) ((float) h / font.getHeight())), minimumHorizontalScale);
        // When not editing, the frame below is black.
        g.setColour (Colours::black);
    }
    else if (label.isEnabled())
    {
        // While editing an enabled label, the frame takes the outline colour. A disabled one keeps
        // the background colour set above.
        g.setColour (label.findColour (Label::outlineColourId));
    }

    g.drawRect (0, 0, w, h);
}

void LookAndFeelOverlay::drawLabel (Graphics& g, Label& label)
{
    // JUCE sizes its own labels from their fonts and borders; drawn in 14 x scale with a frame
    // they were cut, boxed and, repainted in parts after a scale change, drawn over themselves.
    if (isStockComponent (label) && ! isAlertScreenReaderLabel (label))
        LookAndFeel_V2::drawLabel (g, label);
    else
        drawFramedLabel (g, label, 1.0f);
}

Font LookAndFeelOverlay::getLabelFont (Label& label)
{
    // Stock labels keep their own font; all other labels get scaled 14-point text.
    return isStockComponent (label) ? label.getFont() : getRegularFont (14.0f * scale);
}

void LookAndFeelOverlay::drawLinearSlider (Graphics& g, int, int, int width, int height,
                                           float, float, float, Slider::SliderStyle, Slider& slider)
{
    // The slider's position, range and style are not used; only a two-pixel frame and a four-pixel
    // inner shadow are painted.
    g.setColour (slider.findColour (TextEditor::focusedOutlineColourId));
    g.drawRect (0, 0, width, height, 2);

    const auto shadow = slider.findColour (TextEditor::shadowColourId).withMultipliedAlpha (0.75f);
    // The shadow is 75 % as strong as the editor shadow; height + 2 keeps the bottom bevel out of
    // view.
    LookAndFeel_V2::drawBevel (g, 0, 0, width, height + 2, 4, shadow, shadow);
}

Label* LookAndFeelOverlay::createSliderTextBox (Slider& slider)
{
    auto* label = new Label (String(), String());
    // A LinearBar's text box is drawn over the bar, so its background is transparent and its
    // editor background is 70 % opaque.
    const bool isBar = slider.getSliderStyle() == Slider::LinearBar;

    // An unscaled font and a fixed 50 × 20 size; the slider may resize the box later.
    label->setFont (getRegularFont (14.0f));
    label->setJustificationType (Justification::centred);
    label->setColour (Label::textColourId, slider.findColour (Label::textColourId));
    label->setColour (Label::backgroundColourId,
                      isBar ? Colours::transparentBlack : slider.findColour (Slider::textBoxBackgroundColourId));
    label->setColour (Label::outlineColourId, Colours::transparentBlack);
    label->setColour (TextEditor::textColourId, slider.findColour (Slider::textBoxTextColourId));
    label->setColour (TextEditor::backgroundColourId,
                      slider.findColour (Slider::textBoxBackgroundColourId).withAlpha (isBar ? 0.7f : 1.0f));
    label->setColour (TextEditor::outlineColourId, Colours::transparentBlack);
    label->setSize (50, 20);
    return label;
}

TextLayout LookAndFeelOverlay::layoutScaledTooltip (const String& text, Colour colour) const
{
    AttributedString s;
    s.append (text, getRegularFont (14.0f * scale), colour);

    TextLayout layout;
    // Lines are balanced within scaled(300), so a long tip wraps into lines of similar length
    // instead of leaving a short last line.
    layout.createLayoutWithBalancedLineLengths (s, (float) scaled (300));
    return layout;
}

Rectangle<int> LookAndFeelOverlay::getTooltipBounds (const String& tipText, Point<int> screenPos, Rectangle<int>)
{
    // Placed beside the pointer like the toolbar's tips, not at the parent's origin.
    const auto layout = layoutScaledTooltip (tipText, Colours::black);
    // The box's size comes from the layout, so getTooltipBounds and drawTooltip must build the
    // same one. The unused parent area means the box is not kept inside it.
    return { screenPos.x + scaled (10), screenPos.y + scaled (10), (int) layout.getWidth(), (int) layout.getHeight() };
}

void LookAndFeelOverlay::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    g.fillAll (findColour (TooltipWindow::backgroundColourId));
    // The layout is rebuilt from the text, with the window's text colour in place of the black
    // used for measuring.
    layoutScaledTooltip (text, findColour (TooltipWindow::textColourId))
        .draw (g, Rectangle<int> (0, 0, width, height).toFloat());
}

void LookAndFeelOverlay::drawDocumentWindowTitleBar (DocumentWindow& window, Graphics& g, int w, int h,
                                                     int titleSpaceX, int titleSpaceW, const Image*,
                                                     bool drawTitleTextOnLeft)
{
    // The plug-in's dialog window asks for its title at the left; a centred title is JUCE's
    // default, which its own windows (the Standalone's) keep, drawn at their own size.
    const auto s = drawTitleTextOnLeft || ! isStockComponent (window) ? scale : 1.0f;

    // Gradient from white at row 6s to titleBandBottom at row 32s. The body colour from row 33s +
    // 0.5 down covers the rest of the bar.
    g.setGradientFill (ColourGradient (Colours::white, 0.0f, (float) scaledPixels (6, s),
                                       titleBandBottom, 0.0f, (float) scaledPixels (32, s), false));
    g.fillRect (0, 0, w, 2 * h);

    g.setColour (alertBody);
    g.fillRect (0.5f, 33.0f * s + 0.5f, (float) jmax (0, w - 2), (float) (2 * h));

    const auto font = getBoldFont (16.0f * s);
    g.setFont (font);
    const auto& title = window.getName();

    // A left-placed title starts 10 scaled pixels into the title space and may run the window's
    // full width.
    int textX = titleSpaceX + scaledPixels (10, s), textW = w;
    if (! drawTitleTextOnLeft)
    {
        // Centred on the whole bar: buttons that a window puts in its title bar itself (the
        // Standalone's "Options") are not part of the title space that JUCE passes.
        textW = jmin (titleSpaceW, (int) std::ceil (font.getStringWidthFloat (title)));
        // Example: w = 400, title space 10…310. A 120-pixel title sits at max(10, 140) = 140 and
        // ends at 260, which fits. A 280-pixel title starts at 60 but would end at 340, so it
        // moves to 310 − 280 = 30.
        textX = jmax (titleSpaceX, (w - textW) / 2);
        if (textX + textW > titleSpaceX + titleSpaceW)
            textX = titleSpaceX + titleSpaceW - textW;
    }

    // The white copy lies one pixel below the title, as on the buttons.
    g.setColour (rim);
    g.drawText (title, textX, 1, textW, h, Justification::centredLeft, true);
    g.setColour (dialogTitleText);
    g.drawText (title, textX, 0, textW, h, Justification::centredLeft, true);
}

Button* LookAndFeelOverlay::createDocumentWindowButton (int buttonType)
{
    // Only the close button is created; every other type gets nullptr.
    if (buttonType != DocumentWindow::closeButton)
        return nullptr;

    // Two diagonals across the unit square with a stroke of 0.1, resized to fit the button by
    // setShape while keeping their proportions and casting no shadow.
    Path cross;
    cross.addLineSegment ({ 0.25f, 0.25f, 0.75f, 0.75f }, 0.1f);
    cross.addLineSegment ({ 0.75f, 0.25f, 0.25f, 0.75f }, 0.1f);

    // The same colour for normal, hover and pressed, so the cross does not react to the mouse.
    auto* button = new ShapeButton ("close", closeCross, closeCross, closeCross);
    button->setShape (cross, true, true, false);
    return button;
}

void LookAndFeelOverlay::positionDocumentWindowButtons (DocumentWindow&, int x, int y, int w, int h,
                                                        Button*, Button*, Button* closeButton, bool)
{
    if (closeButton == nullptr)
        return;

    // Example with h = 26 at scale 1: the button is 23 × 10 (26 / 2.6). Its left edge is x + w −
    // 23 − 5 − 3 and its top is y + 9.
    const int buttonWidth = h - h / 8;
    const int buttonHeight = (int) ((double) h / 2.6);
    closeButton->setBounds (x + w - buttonWidth - buttonWidth / 4 - scaled (3), y + buttonHeight - 1,
                            buttonWidth, buttonHeight);
}

void LookAndFeelOverlay::drawPopupMenuItem (Graphics& g, int width, int height,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                            bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                            const Image* image, const Colour* textColour)
{
    const auto halfH = 0.5f * (float) height;

    // Two lines, dark then light one pixel lower, indented five pixels from each side.
    if (isSeparator)
    {
        g.setColour (Colour (0x55000000));
        g.drawLine (5.0f, halfH, (float) width - 5.0f, halfH);
        g.setColour (Colour (0x22ffffff));
        g.drawLine (5.0f, halfH + 1.0f, (float) width - 5.0f, halfH + 1.0f);
        return;
    }

    auto colour = textColour != nullptr ? *textColour : findColour (PopupMenu::textColourId);
    // Highlighting replaces any textColour passed in with the highlighted text colour.
    if (isHighlighted)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (1, 1, width - 2, height - 2);
        colour = findColour (PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);
    // Inactive items keep their colour at 30 % opacity.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // The font is shrunk so it fills at most 1/1.3 of the row; a 14-point font fits unchanged from
    // 18.2-pixel rows up.
    if (font.getHeight() > (float) height / 1.3f)
        font.setHeight ((float) height / 1.3f);
    g.setFont (font);

    // The left column holds an image or tick mark: 25 pixels for a 20-pixel row.
    const int leftBorder = 5 * height / 4;

    if (image != nullptr)
    {
        g.drawImageWithin (*image, 2, 1, leftBorder - 4, height - 2,
                           RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, false);
    }
    else if (isTicked)
    {
        const auto a = font.getAscent();
        const auto tick = getTickShape (1.0f);
        // The tick is scaled into the left column, as tall as the font's ascent and centred on the
        // row.
        g.fillPath (tick, tick.getTransformToScaleToFit (2.0f, halfH - a / 2.0f, (float) (leftBorder - 4), a, true));
    }

    g.drawFittedText (text, leftBorder, 0, width - leftBorder - 4, height, Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Shortcut text is 75 % of the item font's height and 95 % wide, right-aligned eight
        // pixels from the edge.
        auto small = font.withHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, leftBorder, 0, width - leftBorder - 8, height, Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // The sub-menu triangle is sized from the uncapped menu font's ascent, even when the item
        // text's font was shrunk. It points right from 0.6 × height in from the edge.
        const auto b = 0.6f * getPopupMenuFont().getAscent();
        const auto xa = (float) width - 0.6f * (float) height;
        Path arrow;
        arrow.addTriangle (xa, halfH - b / 2.0f, xa, halfH + b / 2.0f, xa + 0.6f * b, halfH);
        g.fillPath (arrow);
    }
}
