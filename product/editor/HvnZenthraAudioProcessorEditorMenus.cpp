// The editor's buttons, combo boxes and wheel steps, the plot and analyser menus, and the
// context menu with its commands.
#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "display/ProductPalette.h"
#include "framework/editor/StateClipboard.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include <cmath>
#include <cstdio>

using namespace hvn::zenthra;

namespace
{
// Popup menus of the legend open beside their button, asynchronously, with the current value
// scrolled into view.
template <typename ComponentType>
void showMenuAt (juce::PopupMenu& menu, juce::Component& button, int visibleId, int itemHeight,
                 void (*callback) (int, ComponentType*), ComponentType* target)
{
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&button)
                            .withItemThatMustBeVisible (visibleId)
                            .withStandardItemHeight (itemHeight),
                        juce::ModalCallbackFunction::forComponent (callback, target));
}

// The sub-menus of the weighting menu: name, first and last weighting index, the part of the
// choice text left out.
struct WeightingGroup
{
    // Shown as the sub-menu's title, with "> " in front when the current weighting falls in this
    // group.
    const char* name;
    // Inclusive bounds. The groups cover 1 to 27 in turn, and weighting 0 is a top-level item of
    // its own.
    int first, last;
    // Removed from each choice text without regard to case, so the sub-menu title is not repeated.
    // An empty string means the text is used as it is.
    const char* removed;
};

constexpr WeightingGroup weightingGroups[] = {
    { "Slope", 1, 16, "slope " },
    { "Cinema Weighting", 17, 18, " weighting" },
    { "SPL Weighting", 19, 22, "-weighting" },
    { "Loudness Weighting", 23, 25, " weighting" },
    { "Groove Geometry", 26, 27, "" },
};

// Frequencies offered under A4 Tuning. Each one becomes item id 32000 + f, for example 440 gives
// 32440, which falls inside the 32001–32999 range that handleMenuResult decodes.
constexpr int a4Choices[] = { 415, 427, 428, 429, 430, 431, 432, 433, 434, 435, 436,
                              437, 438, 439, 440, 441, 442, 443, 444, 445, 466 };

void appendFormatted (juce::String& text, const char* format, double value)
{
    char buffer[64];
    // snprintf returns the length it would have written. Output that is cut short is clamped to
    // the 63 characters the buffer holds. A negative return (an encoding error) appends nothing.
    const int length = std::snprintf (buffer, sizeof (buffer), format, value);
    if (length > 0)
        text += juce::String (buffer, (size_t) juce::jmin (length, (int) sizeof (buffer) - 1));
}
} // namespace

//==============================================================================
void HvnZenthraAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // The base handler runs first for every button. The checks below are independent ifs, so a
    // button matching none of them simply falls through.
    HalvornEditor::buttonClicked (button);
    if (button == nullptr)
        return;

    // Converts the clicked button's toggle state to the 0/1 value passed to boolean parameters.
    const auto toggle = [button] { return button->getToggleState() ? 1.0f : 0.0f; };

    if (button == &fullScreenButton)
    {
        if (fullScreen)
            exitFullScreen();
        else
            enterFullScreen();
    }
    if (button == &legendButton)
    {
        // Stored as an attribute of the processor's UI state XML rather than as a parameter.
        const int hide = legendButton.getToggleState() ? 1 : 0;
        halvornProcessor.uiState.with ([hide] (juce::XmlElement& state) { state.setAttribute ("hide_legend", hide); });
    }
    // pauseButton's toggle reads "running": toggled on means not paused.
    if (button == &pauseButton)
        paused = ! pauseButton.getToggleState();

    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        auto& row = legendPanel.rows[n];
        if (button == &row.visibleToggle)
            setParameterFromEditor (plotParamIndex (n, plotParamVisible), toggle());
        if (button == &row.colourButton)
        {
            auto menu = makeColourMenu (n);
            // The colour menu's ids are colour index + 1, so colourIndex + 1 scrolls the current
            // colour into view. The result goes to the row's own handler with the row as its
            // target.
            showMenuAt (menu, row.colourButton, row.colourIndex + 1, r (26), &PlotConfigPanelRow::handlePlotColourMenuResult, &row);
        }
        if (button == &row.sourceButton)
        {
            auto menu = makeSourceMenu (n);
            showMenuAt (menu, row.sourceButton, row.sourceIndex + 1, r (26), &HvnZenthraAudioProcessorEditor::handleSourceMenuResult, &row);
        }
    }

    if (button == &legendPanel.invertMaskingToggle)
        setParameterFromEditor (paramFftInvertMasking, toggle());
    if (button == &legendPanel.maskingToggle)
        setParameterFromEditor (paramFftMasking, toggle());
    // The bandwidth value 0 is "System", 1 "Auditory".
    if (button == &legendPanel.systemBandwidthToggle)
        setParameterFromEditor (paramFftBandwidth, 1.0f - toggle());
    if (button == &legendPanel.auditoryBandwidthToggle)
        setParameterFromEditor (paramFftBandwidth, toggle());

    if (button == &legendPanel.weightingButton)
    {
        auto menu = makeWeightingMenu();
        showMenuAt (menu, legendPanel.weightingButton, legendPanel.weightingIndex + 1, r (26),
                    &HvnZenthraAudioProcessorEditor::handleWeightingMenuResult, &legendPanel.weightingButton);
    }
    if (button == &legendPanel.analyserButton)
    {
        // Holding Alt at the moment of the click adds the window-type sub-menu to the analyser
        // menu.
        auto menu = makeAnalyzerMenu (juce::ModifierKeys::getCurrentModifiers().isAltDown());
        // Precision ids are value + 1, so the current precision is the item scrolled into view.
        showMenuAt (menu, legendPanel.analyserButton, parameter (paramFftPrecision).getIntValue() + 1, r (26),
                    &HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult, this);
    }
}

void HvnZenthraAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr)
        return;

    if (box == &presetBox)
    {
        const int id = presetBox.getSelectedId();
        // Id 0 means no item is selected. Preset ids are list position + 1, so id 3 selects preset
        // 2.
        if (id != 0)
        {
            halvornProcessor.controller.selectPreset (id - 1);
            // Parameter changes are published before listeners are told the processor changed, so
            // anything they refresh reads the new preset's values.
            halvornProcessor.publishParameterChanges();
            halvornProcessor.notifyProcessorChanged();
        }
        return;
    }

    int32_t index = -1;
    // The loop stops at the first matching row, because index is no longer negative.
    for (int n = 0; n < PlotLegendPanel::rowCount && index < 0; ++n)
    {
        auto& row = legendPanel.rows[n];
        if (box == &row.styleBox)
            index = plotParamIndex (n, plotParamStyle);
        else if (box == &row.decodeBox)
            index = plotParamIndex (n, plotParamDecode);
        else if (box == &row.detectionBox)
            index = plotParamIndex (n, plotParamDetection);
        else if (box == &row.timingBox)
            index = plotParamIndex (n, plotParamTiming);
        else if (box == &row.smoothingBox)
            index = plotParamIndex (n, plotParamSmoothing);
    }
    if (box == &legendPanel.rangeBox)
        index = paramFftRange;
    if (box == &legendPanel.maxBox)
        index = paramFftMax;

    // A box without a selection (only while it is being refilled) is no choice.
    const int value = box->getSelectedItemIndex();
    if (index < 0 || value < 0)
        return;
    // The item's position is taken as the parameter's integer value. Item order must therefore
    // follow the parameter's values from 0: the third item, index 2, becomes valueToNormalised(2).
    setParameterFromEditor (index, parameter (index).valueToNormalised ((double) value));
}

void HvnZenthraAudioProcessorEditor::subMenuComboButtonStepped (SubMenuComboButton* button, int delta)
{
    int32_t index = -1;
    int value = 0;
    // The loop does not break early. Each row has its own colour button, so at most one row can
    // match.
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        if (button == &legendPanel.rows[n].colourButton)
        {
            index = plotParamIndex (n, plotParamColour);
            value = legendPanel.rows[n].colourIndex;
        }
    }
    if (button == &legendPanel.weightingButton)
    {
        index = paramFftWeighting;
        value = legendPanel.weightingIndex;
    }
    if (button == &legendPanel.analyserButton)
    {
        index = paramFftPrecision;
        value = parameter (paramFftPrecision).getIntValue();
    }
    if (index < 0)
        return;

    auto& p = parameter (index);
    // Clamped to 0 below and to the parameter's maximum above. For example, value 0 with delta -1
    // gives 0. A value already at the maximum stays there when stepped up.
    const int stepped = value + delta < 0 ? 0 : juce::jmin (value + delta, p.getMaximumInt());
    setParameterFromEditor (index, p.valueToNormalised ((double) stepped));
}

//==============================================================================
juce::PopupMenu HvnZenthraAudioProcessorEditor::makeColourMenu (int plot)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&customLookAndFeel);
    // An out-of-range plot gets an empty menu, which still carries the look and feel.
    if (plot < 0 || plot >= PlotLegendPanel::rowCount)
        return menu;

    auto& p = parameter (plotParamIndex (plot, plotParamColour));
    const int current = legendPanel.rows[plot].colourIndex;
    // One item per parameter value, from minimum to maximum inclusive. Each id is v + 1, and the
    // current colour is ticked.
    for (int v = p.getMinimumInt(); v <= p.getMaximumInt(); ++v)
    {
        // The spectrum choices are fully transparent codes: as text colours they would hide their
        // items, so those items keep the menu's own text colour.
        const auto colour = plotColourForIndex (v);
        menu.addColouredItem (v + 1, p.valueToText ((double) v), colour.getAlpha() != 0 ? colour : juce::Colour(), true,
                              v == current, nullptr);
    }
    return menu;
}

juce::PopupMenu HvnZenthraAudioProcessorEditor::makeSourceMenu (int plot)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&customLookAndFeel);
    if (plot < 0 || plot >= PlotLegendPanel::rowCount)
        return menu;

    // Source item ids are: 1 input, 2 sidechain, 10 + k instances, 10000 load, 10001–10004 recent
    // files, 20000 save, and 9 calibration.
    const int current = legendPanel.rows[plot].sourceIndex;
    auto& source = parameter (plotParamIndex (plot, plotParamSource));
    auto& presets = *paramController->paramManager;
    const juce::String suffix (plot);

    menu.addItem (1, source.valueToText (sourceInput), true, current == sourceInput);
    // Sidechain is listed but greyed out while no sidechain is active.
    menu.addItem (2, source.valueToText (sourceSidechain), sidechainActive, current == sourceSidechain);

    // Other instances only: every entry carrying this instance's own name is left out.
    auto names = halvornProcessor.listInstanceNames();
    const auto ownName = halvornProcessor.getInstanceName();
    // Iterating backwards keeps the indices still to be visited valid while entries are removed.
    for (int i = names.size(); --i >= 0;)
        if (names[i] == ownName)
            names.remove (i);

    juce::PopupMenu instances;
    instances.setLookAndFeel (&customLookAndFeel);
    const auto& instanceKey = presets.getPresetString ("plotSourceInstance_" + suffix);
    for (int k = 0; k < names.size(); ++k)
        instances.addItem (10 + k, names[k], true, current == sourcePlugin && names[k] == instanceKey);
    menu.addSubMenu ("Plugin Instances", instances);

    juce::PopupMenu file;
    file.setLookAndFeel (&customLookAndFeel);
    // While this plot's analyser thread is running, the Load item is disabled and reads
    // "Loading...".
    const bool loading = analyzerThreads[plot] != nullptr && analyzerThreads[plot]->isThreadRunning();
    file.addItem (10000, loading ? "Loading..." : "Load...", ! loading, false);
    const auto& fileKey = presets.getPresetString ("plotSourceFile_" + suffix);
    for (int k = 0; k < 4; ++k)
    {
        const auto& name = recentReferences[k].name;
        // Empty recent slots are skipped, so the file ids can have gaps. Slot k always keeps id
        // 10001 + k.
        if (name.isNotEmpty())
            file.addItem (10001 + k, name, true, current == sourceFile && name == fileKey);
    }
    file.addSeparator();
    file.addItem (20000, "Save Plot...", true, false);
    menu.addSubMenu ("File", file);

    menu.addSeparator();
    // Ticked from the plot's offset-active parameter.
    menu.addItem (9, "Show Calibration Slider", true, parameter (plotParamIndex (plot, plotParamOffsetActive)).getBoolValue());
    return menu;
}

juce::PopupMenu HvnZenthraAudioProcessorEditor::makeWeightingMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&customLookAndFeel);

    auto& p = parameter (paramFftWeighting);
    const int current = legendPanel.weightingIndex;

    // Weighting ids are value + 1. Value 0 is the only weighting outside the groups.
    menu.addItem (1, p.valueToText (0.0), true, current == 0);
    for (const auto& group : weightingGroups)
    {
        juce::PopupMenu sub;
        sub.setLookAndFeel (&customLookAndFeel);
        for (int v = group.first; v <= group.last; ++v)
        {
            auto text = p.valueToText ((double) v);
            if (*group.removed != 0)
                text = text.replace (group.removed, "", true);
            sub.addItem (v + 1, text, true, v == current);
        }
        const bool holdsCurrent = current >= group.first && current <= group.last;
        // The "> " prefix marks the sub-menu that holds the current choice, since the tick inside
        // it is hidden until it opens.
        menu.addSubMenu ((holdsCurrent ? "> " : "") + juce::String (group.name), sub);
    }
    return menu;
}

juce::PopupMenu HvnZenthraAudioProcessorEditor::makeAnalyzerMenu (bool optionDown)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&customLookAndFeel);

    auto& precision = parameter (paramFftPrecision);
    const int currentPrecision = precision.getIntValue();
    // Precision values 0–2 get ids 1–3.
    for (int v = 0; v <= 2; ++v)
        menu.addItem (v + 1, precision.valueToText ((double) v), true, v == currentPrecision);
    menu.addSeparator();

    if (optionDown)
    {
        auto& window = parameter (paramFftWindowType);
        const int currentWindow = window.getIntValue();
        juce::PopupMenu sub;
        sub.setLookAndFeel (&customLookAndFeel);
        // Window values 0–3 get ids 100–103, which keeps them apart from the precision ids in the
        // result handler.
        for (int v = 0; v <= 3; ++v)
            sub.addItem (v + 100, window.valueToText ((double) v), true, v == currentWindow);
        menu.addSubMenu (window.getName(), sub);
    }
    return menu;
}

void HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (int result, SubMenuComboButton* button)
{
    if (button == nullptr || result <= 0)
        return;

    // This callback is static and receives only the button. It reaches the editor by climbing
    // exactly four parents, so the button must sit four levels below the editor. Otherwise the
    // cast fails and the choice is dropped.
    juce::Component* ancestor = button;
    for (int i = 0; i < 4 && ancestor != nullptr; ++i)
        ancestor = ancestor->getParentComponent();

    auto* editor = dynamic_cast<HvnZenthraAudioProcessorEditor*> (ancestor);
    // Also confirms that the button really is this editor's weighting button before writing
    // anything.
    if (editor == nullptr || PlotLegendPanel::rowCount < 1 || button != &editor->legendPanel.weightingButton)
        return;

    editor->setParameterFromEditor (paramFftWeighting, editor->parameterValueToNormalised (paramFftWeighting, result - 1));
}

void HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (int result, HvnZenthraAudioProcessorEditor* editor)
{
    if (editor == nullptr || result <= 0)
        return;

    // Ids of 100 and above encode window type + 100, for example 102 selects window 2. Smaller ids
    // are precision + 1, so 3 selects precision 2.
    if (result >= 100)
        editor->setParameterFromEditor (paramFftWindowType, editor->parameterValueToNormalised (paramFftWindowType, result - 100));
    else
        editor->setParameterFromEditor (paramFftPrecision, editor->parameterValueToNormalised (paramFftPrecision, result - 1));
}

//==============================================================================
juce::PopupMenu HvnZenthraAudioProcessorEditor::makeProductContextMenu (const juce::PopupMenu& given, bool optionDown)
{
    // Starts from a copy of the menu handed in and appends the product's sections after its items.
    juce::PopupMenu menu (given);

    const auto reads = [this] (const char* section, const char* key) { return settingInt (section, key); };

    menu.addSectionHeader ("Analyser");
    menu.addItem (50000, "Reset Hold", true, false);
    menu.addItem (50002, "Reset Hold On Playback Start", true, reads ("plots", "resetOnPlaybackStart") == 1);
    // Copy Data appears only when Alt is held as the menu opens.
    if (optionDown)
        menu.addItem (20000, "Copy Data", true, false);

    {
        juce::PopupMenu inspection;
        inspection.addItem (30000, "Hide Legend", true, reads ("legend", "auto_hide") == 1);
        inspection.addItem (30002, "Freeze Plots", true, reads ("plot", "freeze") == 0);
        inspection.addItem (30001, "Play Tone with Command Key", true, reads ("plot", "no_tone") == 0);

        auto& mode = parameter (paramToneGeneratorMode);
        const int currentMode = mode.getIntValue();
        juce::PopupMenu tone;
        // Mode ids start at 300010, clear of every other range handled by handleMenuResult.
        for (int m = 0; m <= 3; ++m)
            tone.addItem (300010 + m, mode.valueToText ((double) m), true, m == currentMode);
        inspection.addSubMenu ("Tone Generator Mode", tone);
        menu.addSubMenu ("Inspection (Mouse Down)", inspection);
    }

    {
        const bool showNote = reads ("tooltip", "show_note") == 1;
        // The stored frequency is read as a double and compared as a float. Only an exact match
        // with one of the listed values gets a tick.
        const float a4 = (float) readSetting ("tooltip", "a4_freq").getDoubleValue();

        juce::PopupMenu tooltip;
        tooltip.addItem (31000, "Show Note", true, showNote);
        juce::PopupMenu tuning;
        for (int f : a4Choices)
            tuning.addItem (32000 + f, juce::String (f) + " Hz", true, a4 == (float) f);
        // The tuning sub-menu is disabled while notes are hidden in the tooltip.
        tooltip.addSubMenu ("A4 Tuning", tuning, showNote);
        menu.addSubMenu ("Tooltip", tooltip);
    }
    menu.addSeparator();

    {
        const int quality = reads ("graphics", "quality");
        juce::PopupMenu graphics;
        graphics.addItem (40000, "Efficient", true, quality == 0);
        graphics.addItem (40001, "High Quality", true, quality == 1);
        menu.addSubMenu ("Graphics", graphics);
    }
    menu.addItem (61000, "Fast Animations", true, reads ("animations", "fast") != 0);
    menu.addItem (62000, "High Contrast", true, reads ("highcontrast", "active") != 0);
    menu.addSeparator();

    menu.addSectionHeader ("Plugin Size");
    if (fullScreen)
        menu.addItem (10001, "Exit Fullscreen", true, false);
    else
        menu.addItem (10000, "Fullscreen", true, false);
    menu.addItem (60000, "Reset Plugin Size To Default", ! fullScreen, false);
    {
        juce::PopupMenu defaults;
        defaults.addItem (60001, "Use This Plugin's Size As New Default", ! fullScreen, false);
        // Reverting is offered only once a custom default size exists, and not in full screen.
        defaults.addItem (60002, "Revert To Factory Settings", ! isCustomDefaultSizeUnset() && ! fullScreen, false);
        menu.addSubMenu ("Defaults", defaults, ! fullScreen);
    }
    menu.addSeparator();

    // Building the menu also records whether UI scale choices are allowed, which is false in full
    // screen.
    uiScaleMenuEnabled = ! fullScreen;
    return menu;
}

void HvnZenthraAudioProcessorEditor::showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& given)
{
    // The Alt state is taken from the mouse event that opened the menu.
    auto menu = makeProductContextMenu (given, event.mods.isAltDown());
    HalvornEditor::showContextMenu (event, menu);
}

void HvnZenthraAudioProcessorEditor::handleMenuResult (int result, juce::Component* source)
{
    // Two toggle rules: most keys flip on "reads 1", the appearance keys on "reads 0".
    const auto toggleOnOne = [this] (const char* section, const char* key)
    { paramController->setSetting (section, key, settingInt (section, key) == 1 ? "0" : "1"); };
    const auto toggleOnZero = [this] (const char* section, const char* key)
    { paramController->setSetting (section, key, settingInt (section, key) == 0 ? "1" : "0"); };

    // The range 300010–300020 is wider than the four modes. The offset from 300010 is the mode
    // value.
    if (result >= 300010 && result <= 300020)
    {
        setParameterFromEditor (paramToneGeneratorMode,
                                parameter (paramToneGeneratorMode).valueToNormalised ((double) (result - 300010)));
        return;
    }
    if (result >= 32001 && result <= 32999)
    {
        // For example, result 32440 stores "440" in the tooltip section and sets the editor's A4
        // reference to 440.
        const int f = result - 32000;
        paramController->setSetting ("tooltip", "a4_freq", juce::String (f));
        a4Frequency = (float) f;
        // The result is also passed to the base handler before returning.
        HalvornEditor::handleMenuResult (result, source);
        return;
    }

    switch (result)
    {
        case 10000: enterFullScreen(); break;
        case 10001: exitFullScreen(); break;
        case 20000: copyPlotData(); break;
        case 30000: toggleOnOne ("legend", "auto_hide"); break;
        case 30001: toggleOnOne ("plot", "no_tone"); break;
        case 30002: toggleOnOne ("plot", "freeze"); break;
        case 31000: toggleOnOne ("tooltip", "show_note"); break;
        case 40000: paramController->setSetting ("graphics", "quality", "0"); break;
        case 40001: paramController->setSetting ("graphics", "quality", "1"); break;
        case 50000:
            // Resets every post-processor, which clears the held analyser values.
            for (auto& post : postProcessors)
                post.reset();
            break;
        case 50002: toggleOnOne ("plots", "resetOnPlaybackStart"); break;
        case 60000: resetSizeToDefault(); break;
        case 60001:
            // Saved in unscaled units without the toolbar. For example, width 1200 at scale 1.5
            // gives 800, and height 930 with a 30-pixel toolbar gives 900 / 1.5 = 600, each
            // rounded to nearest.
            saveSizeAsDefault ((int) std::nearbyint ((double) getWidth() / (double) uiScale),
                               (int) std::nearbyint ((double) (getHeight() - toolbarHeight) / (double) uiScale));
            break;
        // A size of 0 × 0 is what the factory-settings item saves.
        case 60002: saveSizeAsDefault (0, 0); break;
        case 61000: toggleOnZero ("animations", "fast"); break;
        case 62000: toggleOnZero ("highcontrast", "active"); break;
        default: HalvornEditor::handleMenuResult (result, source); break;
    }
}

void HvnZenthraAudioProcessorEditor::resetSizeToDefault()
{
    // The scale is reset before the size and legend are applied, and the legend coordinates below
    // are scaled by the uiScale that results.
    setUIScale (1.0f);
    const auto size = getDefaultEditorSize();
    setEditorSize (size.x, size.y, false);

    // Rounds half up. For example, 90 at scale 1.25 gives floor(113.0) = 113.
    const auto scaled = [this] (int n) { return (int) std::floor ((float) n * uiScale + 0.5f); };
    // The legend goes to the position stored with the custom default size if one exists. Otherwise
    // it goes to 90, 300.
    if (! isCustomDefaultSizeUnset())
        setLegendPosition (scaled (coordinateFromText (readSetting ("custom_default_legend_pos", "x"))),
                           scaled (coordinateFromText (readSetting ("custom_default_legend_pos", "y"))));
    else
        setLegendPosition (scaled (90), scaled (300));
}

//==============================================================================
juce::String HvnZenthraAudioProcessorEditor::formatPlotData (const std::vector<double>& frequencies,
                                                             const std::vector<DataColumn>& columns)
{
    // The header is "Freq" followed by each column's name, separated by tabs.
    juce::String text ("Freq");
    for (const auto& column : columns)
        text << "\t" << column.name;
    text << "\n";

    // A column shorter than the band list (before the first tick) limits the lines: no value is
    // made up.
    size_t bands = frequencies.size();
    for (const auto& column : columns)
        bands = juce::jmin (bands, column.values != nullptr ? column.values->size() : (size_t) 0);

    size_t rows = bands;
    // Scans from the highest band down and trims trailing bands where every column is at or below
    // -200. For example, with 5 bands where only band 2 and lower exceed -200, 3 rows are written.
    // If no band exceeds -200, all bands are kept.
    for (size_t i = bands; i-- > 0;)
    {
        bool shown = false;
        for (const auto& column : columns)
            shown = shown || (*column.values)[i] > -200.0;
        if (shown)
        {
            rows = i + 1;
            break;
        }
    }

    for (size_t i = 0; i < rows; ++i)
    {
        // Frequencies are written with one decimal and values with six, separated by tabs.
        appendFormatted (text, "%.1f", frequencies[i]);
        for (const auto& column : columns)
        {
            text << "\t";
            appendFormatted (text, "%.6f", (*column.values)[i]);
        }
        text << "\n";
    }
    return text;
}

juce::String HvnZenthraAudioProcessorEditor::makePlotDataText() const
{
    auto& presets = *paramController->paramManager;
    std::vector<DataColumn> columns;
    for (int n = 0; n < numPlots; ++n)
    {
        // Hidden plots get no column.
        if (! parameter (plotParamIndex (n, plotParamVisible)).getBoolValue())
            continue;

        DataColumn column;
        const int source = parameter (plotParamIndex (n, plotParamSource)).getIntValue();
        // The column name follows the source: the stored file name, the stored instance name, or
        // "Plot n" with n counted from 1.
        if (source == sourceFile)
            column.name = presets.getPresetString ("plotSourceFile_" + juce::String (n));
        else if (source == sourcePlugin)
            column.name = presets.getPresetString ("plotSourceInstance_" + juce::String (n));
        else
            column.name = "Plot " + juce::String (n + 1);
        // The column points into curves rather than copying it, so it is valid only for the
        // duration of this call.
        column.values = &curves[n];
        columns.push_back (column);
    }
    // Every column is written against the first post-processor's band centres.
    return formatPlotData (postProcessors[0].bandCentres, columns);
}

void HvnZenthraAudioProcessorEditor::copyPlotData()
{
    // The copied text is the tab-separated table built above.
    hvn::clipboard().copyText (makePlotDataText());
}
