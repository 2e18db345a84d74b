/*
 * Implements the logo mark, the corner resize grip, the full-screen placeholder, and the editor's
 * construction, teardown and small helpers. The constructor registers the editor as listener on
 * every legend row and legend control, fills each combo box from its parameter's integer range,
 * repairs the stored A4 reference, and applies the appearance settings before the scale and the
 * 100 fps frame rate. The destructor undoes this in order: it leaves full screen, hands running
 * analyses to the processor, stops the tick thread, unhooks the row sliders and detaches the
 * look-and-feels. Settings are read as text through paramController, with an empty default.
 */
#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "display/LogoPath.h"
#include "framework/core/TypefaceCache.h"
#include "framework/editor/BetterSlider.h"
#include "product/processor/EmbeddedResources.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

using namespace hvn::zenthra;

#include <cmath>

//==============================================================================
Logo::Logo()
{
    // The logo never takes the mouse, so presses over it reach the plot beneath; buffering keeps
    // the path from being redrawn whenever the plot repaints.
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void Logo::setScale (float newScale)
{
    // An unchanged scale does nothing.
    if (newScale != scale)
    {
        scale = newScale;
        resized();
    }
}

void Logo::paint (juce::Graphics& g)
{
    // Rounds a length in design units to whole pixels at the current scale: at scale 1.5, q (25)
    // is (int) (37.5 + 0.5) = 38.
    auto q = [this] (int n) { return (float) (int) ((float) n * scale + 0.5f); };

    juce::Path path = getLogoPath();
    // Fits the mark into a 20 by 20 square at (10, 9), keeping its proportions.
    path.applyTransform (path.getTransformToScaleToFit (q (10), q (9), q (20), q (20), true));

    // A vertical gradient from y 7 to y 20 between two translucent greys.
    const juce::ColourGradient gradient (juce::Colour (0x50bbbbbb), q (10), q (7),
                                         juce::Colour (0x50aaaaaa), q (10), q (20), false);
    g.setGradientFill (gradient);
    // Nothing is filled for an empty path or when no part of the component needs drawing.
    if (! path.isEmpty() && ! g.getClipBounds().isEmpty())
        g.fillPath (path);

    // The 24-point default stands only when the cache has no regular typeface; the height set next
    // applies in both cases.
    juce::Font font (24.0f);
    if (auto* cache = TypefaceCache::getInstance())
        if (auto typeface = cache->getRegularTypeface())
            font = juce::Font (typeface);
    font.setHeight (q (25));
    g.setFont (font);
    g.drawSingleLineText ("QUILLO", (int) q (35), (int) q (26), juce::Justification::left);
}

//==============================================================================
ResizeHandle::ResizeHandle() : juce::Button ({})
{
    // A press here is a press on the plot: the keyboard focus goes where that one sends it.
    setWantsKeyboardFocus (false);
    // Neither a press nor a click on the grip takes the keyboard focus.
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
}

// Not the button's own handling: the grip draws the same in every state and triggers nothing.
void ResizeHandle::forward (void (juce::Component::*handler) (const juce::MouseEvent&), const juce::MouseEvent& e)
{
    // Without a target the events are dropped; the event is converted into the target's
    // coordinates before the handler runs.
    if (pressTarget != nullptr)
        (pressTarget->*handler) (e.getEventRelativeTo (pressTarget));
}

void ResizeHandle::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::Path triangle;
    // The triangle covers the lower right half: bottom left, bottom right and top right corners.
    triangle.addTriangle (0.0f, h, w, h, w, 0.0f);
    g.setColour (juce::Colour (0x2bffffff));
    g.fillPath (triangle);
}

//==============================================================================
FullScreenHelper::~FullScreenHelper()
{
    // A helper already detached from its editor has nothing to undo.
    if (editor == nullptr)
        return;

    // The link is cut both ways first, so the editor no longer points to a helper being deleted.
    auto* e = editor;
    editor = nullptr;
    e->fullScreenHelper = nullptr;

    auto& processor = e->processor;
    // The processor is told only while this editor is still its active one.
    if (processor.getActiveEditor() == e)
        processor.editorBeingDeleted (e);

    // The parent is a SafePointer: when the host has destroyed it, the editor is not re-added
    // anywhere.
    if (auto* parent = e->savedParent.getComponent())
        parent->addAndMakeVisible (e);
    juce::Desktop::getInstance().setKioskModeComponent (nullptr);
    e->fullScreen = false;
}

//==============================================================================
namespace
{
// Shared by the legend and pause buttons through styleToolbarButton.
const juce::Colour buttonColour (0xff505050), buttonOnColour (0xff707070), textOffColour (0xffa0a0a0),
    textOnColour (0xfff0f0f0);

void styleToolbarButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, buttonColour);
    button.setColour (juce::TextButton::buttonOnColourId, buttonOnColour);
    button.setColour (juce::TextButton::textColourOffId, textOffColour);
    button.setColour (juce::TextButton::textColourOnId, textOnColour);
}
} // namespace

HvnZenthraAudioProcessorEditor::HvnZenthraAudioProcessorEditor (HvnZenthraAudioProcessor& p)
    : HalvornEditor (p), zenthraProcessor (p)
{
    // The plot builds its programs from the embedded shader texts on the render thread.
    OpenGLPlot::setDefaultShaderLookup (&findEmbeddedResource);
    legendPanel.setEditor (this);
    // The masking timing starts from construction.
    lastMaskingTime = juce::Time::getMillisecondCounterHiRes();

    // The grip passes its mouse events on to the editor.
    resizeHandle.pressTarget = this;
    legendPanel.backgroundColour = display.plot.backgroundColour;

    // The reader formats for reference files come from this manager.
    formatManager.registerBasicFormats();

    display.setRange (true, false, -180.0f, 20.0f, 4.0f, 198000.0f);

    display.plot.addAndMakeVisible (legendPanel);
    // Above the legend: a legend moved over the corner must leave the grip reachable.
    display.plot.addAndMakeVisible (resizeHandle);
    display.plot.addAndMakeVisible (logo);

    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
        wireRow (n);

    // Registered twice: as a Button listener for clicks and, through the cast that picks the other
    // overload, as a SubMenuComboButton listener for steps; the same holds for the weighting
    // button.
    legendPanel.analyserButton.juce::Button::addListener (this);
    legendPanel.analyserButton.addListener (static_cast<SubMenuComboButton::Listener*> (this));
    legendPanel.maskingToggle.addListener (this);
    legendPanel.invertMaskingToggle.addListener (this);
    legendPanel.weightingButton.juce::Button::addListener (this);
    legendPanel.weightingButton.addListener (static_cast<SubMenuComboButton::Listener*> (this));
    fillComboBox (legendPanel.rangeBox, paramFftRange);
    fillComboBox (legendPanel.maxBox, paramFftMax);
    legendPanel.systemBandwidthToggle.addListener (this);
    legendPanel.auditoryBandwidthToggle.addListener (this);

    legendButton.setLookAndFeel (&customLookAndFeel);
    legendButton.addListener (this);
    legendButton.setButtonText ("Legend");
    styleToolbarButton (legendButton);
    addAndMakeVisible (legendButton);

    pauseButton.setLookAndFeel (&symbolLookAndFeel);
    pauseButton.addListener (this);
    pauseButton.setButtonText (juce::String::fromUTF8 ("\xef\x81\x8c"));
    styleToolbarButton (pauseButton);
    addAndMakeVisible (pauseButton);

    // The read-out is the display's child already; it must lie above the legend and the logo.
    display.plot.addAndMakeVisible (display.tooltip);
    display.tooltip.toFront (false); // adding an existing child keeps its place

    // The note names' reference: a missing or unusable entry is repaired to 440 Hz.
    {
        juce::String text;
        paramController->getSetting ("tooltip", "a4_freq", {}, text);
        const auto trimmed = text.trim();
        const double value = trimmed.getDoubleValue();
        // Accepts only digits, a point, signs and exponent letters, starting with a digit, point
        // or sign: "abc" fails here, "-5" passes but fails the positive check, and "1e999" parses
        // to infinity and fails the finite check.
        const bool numeric = trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789.+-eE")
                             && (juce::CharacterFunctions::isDigit (trimmed[0]) || trimmed[0] == '.'
                                 || trimmed[0] == '+' || trimmed[0] == '-');
        // The negated comparison also rejects NaN.
        if (! numeric || ! (value > 0.0) || ! std::isfinite (value))
        {
            // The stored setting is rewritten as well, so the repair lasts.
            paramController->setSetting ("tooltip", "a4_freq", "440");
            a4Frequency = 440.0f;
        }
        else
        {
            a4Frequency = (float) value;
        }
    }

    // The cast selects the shell's look-and-feel, which this class's own symbolLookAndFeel member
    // hides.
    fullScreenButton.setLookAndFeel (&static_cast<HalvornEditor&> (*this).symbolLookAndFeel);
    fullScreenButton.setWantsKeyboardFocus (false);
    // Each click flips the toggle state before the click reaches buttonClicked.
    fullScreenButton.setClickingTogglesState (true);
    fullScreenButton.setBufferedToImage (false);
    fullScreenButton.setRepaintsOnMouseActivity (true);
    fullScreenButton.addListener (this);
    fullScreenButton.setButtonText (juce::String::fromUTF8 ("\xef\x84\x88"));
    addAndMakeVisible (fullScreenButton);

    addAndMakeVisible (display);

    // Forced, so the background is set even when the stored high-contrast flag already matches.
    applyAppearanceSettings (true);

    baseWidth = 0;
    baseHeight = 0;

    setUIScale (uiScale);
    // 100 frames per second gives the 10 ms display tick.
    setFrameRate (100);
}

HvnZenthraAudioProcessorEditor::~HvnZenthraAudioProcessorEditor()
{
    // Full screen ends first, returning the editor to the host's parent before anything is torn
    // down.
    if (fullScreen)
        exitFullScreen();

    // The analyses are told to stop and handed to the processor: one inside a slow read ends
    // when the read returns, and the window closes without waiting for it.
    for (auto& thread : analyzerThreads)
        if (thread != nullptr)
            zenthraProcessor.retiredAnalyses.retire (std::move (thread));

    // The tick must not run into members that are going.
    timerThread.stopThread (5000);

    // The shell's sliders list outlives the legend rows, which go with this class's members, so
    // its pointers to them are removed here.
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        auto& row = legendPanel.rows[n];
        sliders.removeAllInstancesOf (&row.offsetSlider);
        row.offsetSlider.removeListener (this);
    }

    // Each button is detached from its look-and-feel, since JUCE must not delete a look-and-feel
    // still in use.
    legendButton.setLookAndFeel (nullptr);
    pauseButton.setLookAndFeel (nullptr);
    fullScreenButton.setLookAndFeel (nullptr);
}

//==============================================================================
Parameter& HvnZenthraAudioProcessorEditor::parameter (int32_t index) const
{
    return paramController->paramManager->getParameter (index);
}

void HvnZenthraAudioProcessorEditor::fillComboBox (juce::ComboBox& box, int32_t index)
{
    auto& p = parameter (index);
    box.clear (juce::dontSendNotification);
    // Item IDs are value + 1, since a ComboBox ID must be nonzero: values 0 to 3 become IDs 1 to
    // 4.
    for (int v = p.getMinimumInt(); v <= p.getMaximumInt(); ++v)
        box.addItem (p.valueToText ((double) v), v + 1);
    // ID 1 is value 0; the listener is added only after this, so filling never reaches
    // comboBoxChanged.
    box.setSelectedId (1, juce::dontSendNotification);
    box.addListener (this);
}

void HvnZenthraAudioProcessorEditor::wireRow (int n)
{
    auto& row = legendPanel.rows[n];
    row.colourButton.juce::Button::addListener (this);
    row.colourButton.addListener (static_cast<SubMenuComboButton::Listener*> (this));
    row.sourceButton.addListener (this);
    fillComboBox (row.styleBox, plotParamIndex (n, plotParamStyle));
    row.styleBox.ignoreOwnWheelEvents = false;
    fillComboBox (row.decodeBox, plotParamIndex (n, plotParamDecode));
    fillComboBox (row.smoothingBox, plotParamIndex (n, plotParamSmoothing));
    fillComboBox (row.detectionBox, plotParamIndex (n, plotParamDetection));
    fillComboBox (row.timingBox, plotParamIndex (n, plotParamTiming));
    row.visibleToggle.addListener (this);

    const int32_t offsetIndex = plotParamIndex (n, plotParamOffset);
    row.offsetSlider.addListener (this);
    // The slider takes the parameter's current state; addIfNotAlreadyThere keeps a single entry
    // for each slider.
    row.offsetSlider.updateFromParameter (&parameter (offsetIndex), offsetIndex);
    sliders.addIfNotAlreadyThere (&row.offsetSlider);
}

juce::String HvnZenthraAudioProcessorEditor::readSetting (const char* section, const char* key) const
{
    juce::String text;
    // A missing entry leaves the empty default, which settingInt turns into 0.
    paramController->getSetting (section, key, {}, text);
    return text;
}

int HvnZenthraAudioProcessorEditor::settingInt (const char* section, const char* key) const
{
    return readSetting (section, key).getIntValue();
}

void HvnZenthraAudioProcessorEditor::applyAppearanceSettings (bool force)
{
    auto& plot = display.plot;
    const bool fast = settingInt ("animations", "fast") != 0;
    // Animation rates are reset only when the setting differs from the plot's flag.
    if (fast != plot.fastAnimations.load())
    {
        plot.fastAnimations = fast;
        plot.setAnimationRates (fast);
    }

    const bool contrast = settingInt ("highcontrast", "active") != 0;
    if (force || contrast != plot.highContrast.load())
    {
        plot.highContrast = contrast;
        // The base colour is brightened by 1.2 when high contrast is off and used as it is when
        // on, so high contrast gives the darker background.
        plot.setBackgroundColour (juce::Colour (0xff232527).withMultipliedBrightness (contrast ? 1.0f : 1.2f));
    }
    // The legend follows the plot's background on every call, changed or not.
    legendPanel.backgroundColour = plot.backgroundColour;
}

void HvnZenthraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

int HvnZenthraAudioProcessorEditor::r (float n) const noexcept
{
    // At scale 1.25, r (10) is floor (12.5 + 0.5) = 13.
    return (int) std::floor (n * uiScale + 0.5f);
}

PlotConfigPanelRow* HvnZenthraAudioProcessorEditor::getLegendRow (int plot)
{
    // Any index outside the legend's rows gives null, which callers must check.
    return plot >= 0 && plot < PlotLegendPanel::rowCount ? &legendPanel.rows[plot] : nullptr;
}

float HvnZenthraAudioProcessorEditor::parameterValueToNormalised (int32_t index, double value)
{
    return parameter (index).valueToNormalised (value);
}

void HvnZenthraAudioProcessorEditor::setParameterFromEditor (int32_t index, float normalisedValue)
{
    halvornProcessor.setParameterFromEditor (index, normalisedValue);
}

