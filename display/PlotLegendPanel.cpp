/*
 * A floating, draggable legend panel with a header holding a logo and an expand toggle, one row
 * per plot, and footer controls for analyser, weighting, masking, bandwidth, range and maximum.
 * Collapsed, its width fits the visible plots' captions and only the weighting button shows among
 * the footer controls. Expanded, it has a fixed width and shows every row and control.
 * updateLayout picks the size and clamps the position into the parent. resized places the
 * children. A drag goes through the editor's setLegendPosition when an editor is set, and
 * otherwise calls updateLayout directly.
 */
#include "display/PlotLegendPanel.h"

#include "display/DisplayEditorInterface.h"
#include "display/LogoPath.h"
#include "framework/core/TypefaceCache.h"
#include "framework/lookandfeel/IconTypeface.h"

#include <cmath>

namespace
{
// The expand button shows expandGlyph while collapsed and collapseGlyph while expanded.
constexpr juce::juce_wchar expandGlyph = 0xf0ad;
constexpr juce::juce_wchar collapseGlyph = 0xf00d;
const juce::Colour controlTextColour (0xffb4b4b8);
const juce::Colour edgeColour (0x6694979b);

// Lays the text out on at most one line without horizontal squashing and returns its glyph
// bounding width, or 0 for no glyphs. Callers pass a wide box so the width is the text's own.
float singleLineWidth (const juce::Font& font, const juce::String& text, float boxWidth, float boxHeight)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, 0.0f, 0.0f, boxWidth, boxHeight, juce::Justification::centredLeft, 1, 1.0f);
    return glyphs.getNumGlyphs() > 0 ? glyphs.getBoundingBox (0, -1, true).getWidth() : 0.0f;
}
} // namespace

PlotLegendPanel::PlotLegendPanel()
{
    expandButton.setLookAndFeel (&glyphLookAndFeel);
    // With toggling on, buttonClicked reads the new state to decide between expanded and
    // collapsed.
    expandButton.setClickingTogglesState (true);
    expandButton.setButtonText (iconText (expandGlyph));
    addAndMakeVisible (expandButton);
    expandButton.addListener (this);

    for (auto& row : rows)
        addAndMakeVisible (row);

    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &maxLabel, &analyserButton, &weightingButton, &maskingToggle, &invertMaskingToggle,
             &systemBandwidthToggle, &auditoryBandwidthToggle, &rangeLabel, &rangeBox, &maxBox })
    {
        addAndMakeVisible (control);
        control->setLookAndFeel (&controlLookAndFeel);
    }

    for (juce::Component* control : std::initializer_list<juce::Component*> { &analyserButton, &weightingButton, &rangeBox, &maxBox })
    {
        control->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
        control->setColour (juce::ComboBox::textColourId, controlTextColour);
    }

    maxLabel.setColour (juce::Label::textColourId, controlTextColour);
    rangeLabel.setColour (juce::Label::textColourId, controlTextColour);

    for (auto* toggle : { &maskingToggle, &invertMaskingToggle, &systemBandwidthToggle, &auditoryBandwidthToggle })
    {
        toggle->setColour (juce::ToggleButton::textColourId, controlTextColour);
        toggle->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff303034));
    }

    // Sharing radio group 1 makes the two bandwidth toggles mutually exclusive.
    systemBandwidthToggle.setRadioGroupId (1);
    auditoryBandwidthToggle.setRadioGroupId (1);

    for (auto* box : { &rangeBox, &maxBox })
    {
        box->dragStepping = false;
        box->setJustificationType (juce::Justification::left);
    }

    setBufferedToImage (true);
    // Starting collapsed hides the expanded-only controls and sets the expand glyph.
    setExpanded (false);
}

// Each child's look-and-feel is cleared here, so none still points at a look-and-feel member when
// those members are destroyed.
PlotLegendPanel::~PlotLegendPanel()
{
    expandButton.removeListener (this);
    expandButton.setLookAndFeel (nullptr);
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &maxLabel, &analyserButton, &weightingButton, &maskingToggle, &invertMaskingToggle,
             &systemBandwidthToggle, &auditoryBandwidthToggle, &rangeLabel, &rangeBox, &maxBox })
        control->setLookAndFeel (nullptr);
}

// Metrics are recomputed at every layout and size query, so a new scale takes effect there.
void PlotLegendPanel::updateMetrics() noexcept
{
    headerHeight = S (34);
    collapsedFooterHeight = S (24);
    expandedFooterHeight = S (44);
    rowHeight = S (26);
    collapsedRowStep = S (22);
    gap = S (4);
}

// Only rows whose visible toggle is on get room in the collapsed layout.
int PlotLegendPanel::countVisiblePlots() const
{
    int count = 0;
    for (auto& row : rows)
        if (row.visibleToggle.getToggleState())
            ++count;
    return count;
}

// resized always runs at least once here, after the look-and-feels and rows have the new scale.
void PlotLegendPanel::setScale (float newScale)
{
    if (newScale != scale)
    {
        scale = newScale;
        resized();
    }

    controlLookAndFeel.scale = newScale;
    glyphLookAndFeel.scale = newScale;
    for (auto& row : rows)
        row.setScale (newScale);

    resized();
}

// The weighting button stays visible in both states. Its look-and-feel is set again here.
void PlotLegendPanel::setExpanded (bool shouldBeExpanded)
{
    expanded = shouldBeExpanded;

    for (auto& row : rows)
    {
        row.expanded = shouldBeExpanded;
        for (auto* control : row.getControls())
            control->setVisible (shouldBeExpanded);
        row.repaint();
    }

    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &maxLabel, &analyserButton, &rangeLabel, &rangeBox, &maxBox,
             &maskingToggle, &invertMaskingToggle, &systemBandwidthToggle, &auditoryBandwidthToggle })
        control->setVisible (shouldBeExpanded);

    weightingButton.setVisible (true);
    weightingButton.setLookAndFeel (&controlLookAndFeel);

    const auto glyph = iconText (shouldBeExpanded ? collapseGlyph : expandGlyph);
    // The text is replaced, and the button repainted, only when the glyph actually changes.
    if (expandButton.getButtonText() != glyph)
    {
        expandButton.setButtonText (glyph);
        expandButton.repaint();
    }

    updateLayoutInPlace();
}

juce::Rectangle<int> PlotLegendPanel::getCollapsedSize()
{
    updateMetrics();

    // Width starts at S(220), grows to fit 70 plus caption plus legend for the widest visible row,
    // and is capped at S(340).
    int width = S (220);
    for (auto& row : rows)
    {
        if (! row.visibleToggle.getToggleState())
            continue;

        const float caption = singleLineWidth (getSemiBoldFont ((float) S (16)), row.sourceButton.getButtonText(),
                                               (float) S (1000), (float) rowHeight);
        const float legend = singleLineWidth (getSemiBoldFont ((float) S (14)), row.getLegendText(),
                                              (float) S (1000), (float) rowHeight);
        width = juce::jmax (width, (int) ((float) S (70) + caption + legend));
    }
    width = juce::jmin (width, S (340));

    // Example: with metrics 34, 4, 22 and 24 px and two visible rows, the content is 34 + 4 + 2 +
    // 2 × 26 + 4 = 96. The floor is 50, so the height is 96 + 24 = 120.
    const int content = headerHeight + gap + 2 + countVisiblePlots() * (collapsedRowStep + gap) + gap;
    const int height = juce::jmax (content, headerHeight + gap + 12) + collapsedFooterHeight;
    return { width, height };
}

void PlotLegendPanel::updateLayout (int x, int y)
{
    updateMetrics();

    juce::Rectangle<int> size;
    if (expanded)
        size = { S (564), headerHeight + expandedFooterHeight + S (18) + gap + rowCount * (rowHeight + gap) };
    else
        size = getCollapsedSize();

    // The requested position is kept even when the panel is clamped to a different one.
    wantedPosition = { x, y };
    int left = juce::jmax (x, S (2)), top = y;
    if (const auto* parent = getParentComponent())
    {
        // A panel larger than the plot keeps its header (and so its close button) in view.
        left = juce::jmax (juce::jmin (left, parent->getWidth() - size.getWidth()), S (2));
        // Example: parent height 300, panel height 400 and y = 50 give max(-100, min(50, S(2))),
        // so the top lands at S(2) when S(2) is below 50.
        top = juce::jmax (juce::jmin (top, parent->getHeight() - size.getHeight()), juce::jmin (y, S (2)));
    }
    setBounds (left, top, size.getWidth(), size.getHeight());
}

void PlotLegendPanel::resized()
{
    updateMetrics();
    const int w = getWidth();
    const int h = getHeight();

    expandButton.setBounds (w - S (28), S (11), S (18), S (16));

    // A hidden plot's row takes no room while collapsed, its full place while expanded.
    int y = headerHeight + gap + (expanded ? gap : 0);
    for (auto& row : rows)
    {
        // A hidden row in collapsed mode still gets bounds at the current y, but y does not
        // advance, so the next row is placed over it.
        row.setBounds (0, y, w, rowHeight);
        if (expanded)
            y += rowHeight + gap;
        else if (row.visibleToggle.getToggleState())
            y += collapsedRowStep + gap;
    }

    // Footer controls sit below the last row, visible or not. g is the first control line and h2
    // the second.
    const int g = rows[rowCount - 1].getBottom() + S (19);
    const int h2 = g + S (18) + 1;

    analyserButton.setBounds (w - S (114), h2, S (110), S (18));
    if (expanded)
        weightingButton.setBounds (w - S (114), g, S (110), S (18));
    else
        weightingButton.setBounds (w - S (114), h - S (25), S (110), S (22));

    const int toggleHeight = weightingButton.getHeight();
    systemBandwidthToggle.setBounds (S (136), g, S (128), toggleHeight);
    auditoryBandwidthToggle.setBounds (S (136), systemBandwidthToggle.getBottom() + 1, S (128), toggleHeight);
    maskingToggle.setBounds (systemBandwidthToggle.getRight() + S (48), g, S (128), toggleHeight);
    invertMaskingToggle.setBounds (maskingToggle.getX(), maskingToggle.getBottom() + 1, S (128), toggleHeight);

    maxLabel.setBounds (S (6), g, S (44), S (18));
    maxBox.setBounds (maxLabel.getRight(), g, S (60), S (18));
    rangeLabel.setBounds (S (6), h2, S (44), S (18));
    rangeBox.setBounds (rangeLabel.getRight(), h2, S (60), S (18));
}

juce::Colour PlotLegendPanel::getHeaderColour() const
{
    // The base header colour is blended 40 % toward backgroundColour, then drawn at 85 % alpha.
    return juce::Colour (0xff3a3d44).interpolatedWith (backgroundColour, 0.4f).withMultipliedAlpha (0.85f);
}

void PlotLegendPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float w2 = juce::jmax (w - 2.0f, 0.0f);
    const float h2 = juce::jmax (h - 2.0f, 0.0f);
    const auto footer = (float) (expanded ? expandedFooterHeight : collapsedFooterHeight);
    const auto header = (float) headerHeight;
    const auto headerColour = getHeaderColour();
    const float s = scale;

    const auto fillEvenOdd = [&g] (juce::Path& path, juce::Colour colour)
    {
        path.setUsingNonZeroWinding (false);
        g.setColour (colour);
        g.fillPath (path);
    };

    // Each outline is drawn by filling two nested shapes with even-odd winding, which leaves only
    // the ring between them.
    juce::Path frame;
    frame.addRoundedRectangle (0.0f, 0.0f, w, h, 6.0f * s);
    frame.addRoundedRectangle (1.0f, 1.0f, w2, h2, 5.0f * s);
    fillEvenOdd (frame, juce::Colour (0x59101010));

    juce::Path top;
    // The header rounds only its top corners and the footer only its bottom ones. The body between
    // them is a plain rectangle.
    top.addRoundedRectangle (1.0f, 1.0f, w2, header, 5.0f * s, 5.0f * s, true, true, false, false);
    g.setColour (headerColour);
    g.fillPath (top);
    top.addRoundedRectangle (2.5f, 2.5f, w2 - 3.0f, header, 4.0f * s, 4.0f * s, true, true, false, false);
    fillEvenOdd (top, edgeColour);

    const auto body = juce::Rectangle<float>::leftTopRightBottom (1.0f, header + 1.0f, w2 + 1.0f, h2 + 1.0f - footer);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf043464b), 0.0f, body.getY(),
                                             juce::Colour (0xf03a3d42), 0.0f, body.getBottom(), false));
    g.fillRect (body);
    juce::Path bodyEdge;
    bodyEdge.addRectangle (body);
    bodyEdge.addRectangle (juce::Rectangle<float>::leftTopRightBottom (2.5f, header + 2.0f, w2 - 0.5f, h2 - footer));
    fillEvenOdd (bodyEdge, edgeColour);

    juce::Path bottom;
    bottom.addRoundedRectangle (1.0f, h2 + 1.0f - footer, w2, footer, 5.0f * s, 5.0f * s, false, false, true, true);
    g.setColour (headerColour);
    g.fillPath (bottom);
    bottom.addRoundedRectangle (2.5f, h2 + 1.0f - footer, w2 - 3.0f, footer - 1.5f, 4.0f * s, 4.0f * s, false, false, true, true);
    fillEvenOdd (bottom, edgeColour);

    const juce::ColourGradient white (juce::Colour (0xffffffff), (float) S (10), (float) S (7),
                                      juce::Colour (0xccffffff), (float) S (10), (float) S (20), false);
    auto logo = getLogoPath();
    logo.applyTransform (logo.getTransformToScaleToFit (juce::Rectangle<int> (S (10), S (9), S (20), S (20)).toFloat(), true));
    g.setGradientFill (white);
    g.fillPath (logo);

    g.setFont (getRegularFont ((float) S (25)));
    g.drawSingleLineText ("QUILLO", S (35), S (26));
}

void PlotLegendPanel::buttonClicked (juce::Button* button)
{
    // Only the expand button is listened to.
    if (button == &expandButton)
        setExpanded (expandButton.getToggleState());
}

void PlotLegendPanel::mouseDown (const juce::MouseEvent&)
{
    // The panel's position at press time is the base that drag offsets are added to.
    dragStartX = getX();
    dragStartY = getY();
    dragMoved = false;
}

juce::Point<int> PlotLegendPanel::dragTarget (int dx, int dy) const
{
    // Lower bound first: a parent narrower than the margins still leaves the panel at S(2).
    const auto clamp = [this] (int value, int parentExtent)
    {
        if (value < S (2))
            return S (2);
        // The upper bound keeps the panel's top-left at least S(100) inside the parent's far edge.
        return juce::jmin (value, parentExtent - S (100));
    };

    const auto* parent = getParentComponent();
    const int x = dragStartX + dx;
    const int y = dragStartY + dy;
    if (parent == nullptr)
        return { juce::jmax (x, S (2)), juce::jmax (y, S (2)) };
    return { clamp (x, parent->getWidth()), clamp (y, parent->getHeight()) };
}

void PlotLegendPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Starts from where the panel is seen. Until the drag has moved it, the wanted position
    // stays, which an open panel pushed inside the plot differs from.
    const int dx = (int) std::nearbyint (e.position.x - e.mouseDownPosition.x);
    const int dy = (int) std::nearbyint (e.position.y - e.mouseDownPosition.y);
    if (! dragMoved && dx == 0 && dy == 0)
        return;
    dragMoved = true;
    const auto target = dragTarget (dx, dy);

    if (editor != nullptr)
        editor->setLegendPosition (target.x, target.y);
    else
        updateLayout (target.x, target.y);
}

void PlotLegendPanel::mouseDoubleClick (const juce::MouseEvent&)
{
    // A synchronous notification means buttonClicked, and so setExpanded, has run by the time this
    // returns.
    expandButton.setToggleState (! expandButton.getToggleState(), juce::sendNotificationSync);
}
