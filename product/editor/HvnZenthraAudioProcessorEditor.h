#pragma once

#include "analysis/PlotDataRecord.h"
#include "analysis/SpectrumPostProcessor.h"
#include "display/DisplayEditorInterface.h"
#include "display/FrequencyMagnitudeDisplay.h"
#include "display/PlotLegendPanel.h"
#include "display/ScalableComp.h"
#include "framework/editor/HalvornEditor.h"
#include "framework/editor/SubMenuComboButton.h"
#include "product/lookandfeel/LookAndFeelCustom.h"
#include "product/lookandfeel/LookAndFeelSymbol.h"
#include "product/editor/AnalyzerThread.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class HvnZenthraAudioProcessor;
class HvnZenthraAudioProcessorEditor;

// The product mark in the plot's lower left corner.
class Logo : public ScalableComp
{
public:
    Logo();
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void setScale (float newScale) override;
};

// The grip drawn in the plot's lower right corner; the resize itself is the editor's. It lies
// above the legend and takes the mouse itself, so that a legend moved into the corner never
// covers it: each event goes on to `pressTarget` (the editor) in that component's coordinates,
// as a press on the plot would reach it.
class ResizeHandle : public juce::Button
{
public:
    ResizeHandle();
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override {}

    void mouseMove (const juce::MouseEvent& e) override { forward (&juce::Component::mouseMove, e); }
    void mouseEnter (const juce::MouseEvent& e) override { forward (&juce::Component::mouseEnter, e); }
    void mouseExit (const juce::MouseEvent& e) override { forward (&juce::Component::mouseExit, e); }
    void mouseDown (const juce::MouseEvent& e) override { forward (&juce::Component::mouseDown, e); }
    void mouseDrag (const juce::MouseEvent& e) override { forward (&juce::Component::mouseDrag, e); }
    void mouseUp (const juce::MouseEvent& e) override { forward (&juce::Component::mouseUp, e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { forward (&juce::Component::mouseDoubleClick, e); }

    float scale = 1.0f;
    bool flag = false;
    juce::Component* pressTarget = nullptr;

private:
    void forward (void (juce::Component::*handler) (const juce::MouseEvent&), const juce::MouseEvent& e);
};

// The placeholder left in the host's window while the editor is full screen. Only made under
// wrappers that need one; none of this plug-in's formats do.
class FullScreenHelper : public juce::Component
{
public:
    explicit FullScreenHelper (HvnZenthraAudioProcessorEditor* e) : editor (e) {}
    ~FullScreenHelper() override;

    HvnZenthraAudioProcessorEditor* editor = nullptr;
};

// The analyser window: toolbar, display panel with the eight curve layers, the legend, and the
// display loop that moves spectra from the sources into the layers every 10 ms.
class HvnZenthraAudioProcessorEditor : public HalvornEditor,
                                       public SubMenuComboButton::Listener,
                                       public DisplayEditorInterface
{
public:
    explicit HvnZenthraAudioProcessorEditor (HvnZenthraAudioProcessor& processor);
    ~HvnZenthraAudioProcessorEditor() override;

    // --- window ---
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void resized() override;
    void frameTick() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    bool keyPressed (const juce::KeyPress& key) override { return keyPressed (key, this); }
    void showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& menu) override;
    void setUIScale (float scale) override;
    void applyUIScale() override;
    void onFrameTick() override;
    void handleMenuResult (int result, juce::Component* source) override;
    void addHelpAreas (DynamicHelpOverlay* overlay) override;
    void setFrameRate (int framesPerSecond) override;
    void subMenuComboButtonStepped (SubMenuComboButton* button, int delta) override;

    // --- plot and analyser menus, context menu ---
    // Each menu as a click would show it now.
    juce::PopupMenu makeColourMenu (int plot);
    juce::PopupMenu makeSourceMenu (int plot);
    juce::PopupMenu makeWeightingMenu();
    juce::PopupMenu makeAnalyzerMenu (bool optionDown);
    // `menu` with the product's items appended; also tells the shell whether to offer its scale
    // items (not in full screen). The shell adds its own items when it shows the menu.
    juce::PopupMenu makeProductContextMenu (const juce::PopupMenu& menu, bool optionDown);
    static void handleWeightingMenuResult (int result, SubMenuComboButton* button);
    static void handleAnalyzerMenuResult (int result, HvnZenthraAudioProcessorEditor* editor);

    // Copy Data: one column per visible plot, one line per band up to the last one that any
    // column shows above -200 dB (every band when none does).
    struct DataColumn
    {
        juce::String name;
        const std::vector<double>* values = nullptr;
    };
    static juce::String formatPlotData (const std::vector<double>& frequencies, const std::vector<DataColumn>& columns);
    juce::String makePlotDataText() const;
    void copyPlotData();
    void resetSizeToDefault();
    // A stored size or position (the state's or a setting's): the leading integer, limited to
    // the largest editor side either way, so that no hostile number overflows the layout.
    static int coordinateFromText (const juce::String& text);

    // --- reference files ---
    static void handleSourceMenuResult (int result, PlotConfigPanelRow* row);
    // Stores a finished reference in the recent list and the UI state, and shows it in every File
    // plot that names it. Message thread, or an analysis thread holding the message-manager lock.
    static void rememberReferenceFile (HvnZenthraAudioProcessorEditor& editor, const juce::String& name,
                                       const PlotDataRecord& record);
    // The chosen file of "Load...": a ".quillo" plot-data file or an audio file analysed offline.
    // False when nothing changed (no format opens it, or its plot data does not decode).
    bool loadReferenceFile (int plot, const juce::File& file);
    // Writes plot n's data as a ".quillo" file through a temporary file; on failure the old file
    // stays and the user is told.
    bool savePlotData (int plot, const juce::File& file);
    PlotDataRecord plotDataForSaving (int plot) const;
    void useRecentReference (int plot, int slot);
    void showReferenceInPlot (int plot, const PlotDataRecord& record);
    // Raises the masking parameter's editor bit, so the next tick recomputes the masking.
    void markMaskingChanged();
    bool isAnalysingReference (int plot) const;
    juce::File initialFileFolder() const;
    // Shows the file dialog asynchronously; `chosen` gets the file, or nothing on cancel. Tests
    // replace the dialog through fileChooserHook.
    void chooseFile (bool saving, std::function<void (const juce::File&)> chosen);
    std::function<void (bool saving, const juce::String& title, const juce::File& folder, const juce::String& patterns,
                        std::function<void (const juce::File&)> chosen)> fileChooserHook;
    std::unique_ptr<juce::FileChooser> fileChooser;

    // DisplayEditorInterface
    void setLegendPosition (int x, int y) override;
    PlotConfigPanelRow* getLegendRow (int plot) override;
    float parameterValueToNormalised (int32_t index, double value) override;
    void setParameterFromEditor (int32_t index, float normalisedValue) override;

    // --- cursor read-out and help areas ---
    // The mouse as one tick sees it: position in the display's coordinates, a button held,
    // shift held and whether the editor or one of its children has the keyboard focus.
    struct CursorInput
    {
        juce::Point<float> mouse;
        bool buttonHeld = false, shiftHeld = false, editorFocused = false;
    };
    CursorInput readCursorInput() const;
    // Tick steps: zoom-fade repaint, ruler markers, the read-out box with its note name.
    void updateZoomFadeRepaint (const CursorInput& input);
    void updateCursorMarkers (const CursorInput& input);
    void updateCursorReadout (const CursorInput& input);
    // "A4 0", "C#5 -12": note, octave and cents of a frequency against the A4 reference;
    // "-" outside octaves 0 to 8.
    static juce::String noteNameFor (double frequency, double a4);
    // The colour a plot line has at x (0 left edge, 1 right edge): the three spectrum codes map
    // to a fit of the visible spectrum, any other colour is returned as it is.
    static juce::uint32 spectrumColourAt (juce::uint32 code, float x);
    // The value a layer shows at column x of the display; false when it has no columns.
    static bool layerValueAt (const PlotLayer& layer, float x, float& value);

    juce::Point<int> getDefaultEditorSize() const;
    void setEditorSize (int width, int height, bool moveLegend);
    juce::Point<int> getMinimumEditorSize() const;
    void saveSizeAsDefault (int width, int height);
    bool isCustomDefaultSizeUnset() const;
    void enterFullScreen();
    void exitFullScreen();

    // Copies the cached exchange value of `id` into `out`, one double per array element; any
    // other value leaves `out` empty.
    static void fetchSpectrum (DataInterface& exchange, int32_t id, std::vector<double>& out);
    static void copySpectrum (const juce::Array<juce::var>& spectrum, std::vector<double>& out);

    // The level and frequency range from "Analyzer Max", "Analyzer Range" and "Analyzer Bandwidth".
    void updateDisplayRange (bool force);

    // The shown dB range for a range and maximum choice; false for an unknown range choice.
    static bool displayLevels (int rangeIndex, int maxIndex, float& bottom, float& top) noexcept;

    // r(n) = floor (n s + 0.5) at the editor's scale.
    int r (float n) const noexcept;

    HvnZenthraAudioProcessor& zenthraProcessor;

    bool commandKeyDown = false, shiftKeyDown = false, altKeyDown = false;
    // A stop for the test tone went out after the last target: the next is not sent, so the
    // audio thread does not take a stop at every block while no tone is wanted.
    bool toneStopSent = false;
    LookAndFeelCustom customLookAndFeel;
    LookAndFeelGRSlider grSliderLookAndFeel;
    LookAndFeelCustomSymbol symbolLookAndFeel;
    LookAndFeelArbiter arbiterLookAndFeel;
    juce::TextButton fullScreenButton;
    Logo logo;
    PlotLegendPanel legendPanel;
    juce::TextButton legendButton;
    juce::TextButton pauseButton;
    juce::Rectangle<int> cornerResizeArea, rightResizeArea, dcIndicatorArea, bottomResizeArea;
    ResizeHandle resizeHandle;
    FrequencyMagnitudeDisplay display;
    bool paused = false;
    float a4Frequency = 440.0f;
    bool monoInput = false, sidechainActive = false;
    double lastSampleRate = 0.0;
    bool mouseFreeze = false;
    SpectrumPostProcessor postProcessors[4];
    std::vector<double> curves[4];
    int lastInstanceFrame[4] = { -1, -1, -1, -1 };
    double binWidth = 0.0;
    std::vector<double> inputFrame, sidechainFrame, instanceFrame;
    juce::AudioFormatManager formatManager;
    std::unique_ptr<AnalyzerThread> analyzerThreads[4];
    PlotDataRecord recentReferences[4];
    KernelBank maskingKernels;
    std::vector<double> quietThreshold, maskingSum, maskingThreshold;
    std::vector<double> maskingCurves[4];
    double lastMaskingTime = 0.0;
    juce::Point<int> dragStartPosition;
    bool resizing = false;
    int resizeMode = 0;
    bool fullScreen = false, fullScreenSuspended = false;
    // Whether the host application is the active one; full screen is suspended while it is not.
    bool (*hostIsActive)() = &juce::Process::isForegroundProcess;
    // A host may destroy the parent while the editor is full screen.
    juce::Component::SafePointer<juce::Component> savedParent;
    juce::Rectangle<int> savedBounds;
    FullScreenHelper* fullScreenHelper = nullptr;

    // Display-loop bookkeeping kept between ticks.
    bool legendAutoHidden = false;
    float logoAlpha = 1.0f;

private:
    void wireRow (int n);
    void fillComboBox (juce::ComboBox& box, int32_t index);
    Parameter& parameter (int32_t index) const;
    juce::String readSetting (const char* section, const char* key) const;
    int settingInt (const char* section, const char* key) const;
    void applyAppearanceSettings (bool force);
    void rebuildBandGrids();
    void applyPlotHandlers (int n, bool monoChanged, bool& rangeForce, bool& rangeUpdate);
    void applyTiming (int n);
    void applyWeighting();
    void resampleReference (int n);
    void collectFrames (bool& maskingDirty);
    void collectInstanceFrame (int n);
    void feedPlot (int n, const double* frame, size_t size);
public:
    // The masking threshold and curves from the contributing plots' band powers.
    void computeMasking();

private:
    void renderCurves (float dcLevels[4]);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvnZenthraAudioProcessorEditor)
};
