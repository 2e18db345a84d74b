/*
 * Runs each plot's source menu in the legend: live input, sidechain, another plug-in instance, the
 * calibration offset, loading a reference, a recent reference, or saving plot data.
 * handleSourceMenuResult finds the row's editor and plot index by walking up the component tree.
 * It then sets the plot's source parameter and the per-plot preset strings that name the chosen
 * file or instance. A reference is either a decoded plot-data record or an audio file given to a
 * new AnalyzerThread. rememberReferenceFile keeps records in four recent slots mirrored into the
 * UI state and pushes them into every File plot that names them; savePlotData writes through a
 * temporary file.
 */
#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "framework/overlays/PlatformServices.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include <cmath>

using namespace hvn::zenthra;

namespace
{
// Menu item IDs of the source menu, decoded by range in handleSourceMenuResult: fixed IDs for
// input, sidechain and calibration, a block starting at 10 for other instances up to 9999, 10000
// for Load, the recent references from 10001, and 20000 for Save.
constexpr int resultInput = 1;
constexpr int resultSidechain = 2;
constexpr int resultCalibration = 9;
constexpr int resultFirstInstance = 10;
constexpr int resultLoad = 10000;
constexpr int resultFirstRecent = 10001;
constexpr int resultSave = 20000;
// Number of recent-reference slots; it also bounds the menu range from resultFirstRecent and the
// per-slot UI-state attribute suffixes 0 to 3.
constexpr int recentSlots = 4;

// The largest record the analyser makes is a few megabytes of text; anything far beyond that is
// not plot data and is not read into memory.
constexpr juce::int64 maxPlotDataFileBytes = 64 * 1024 * 1024;

// Holds the leading dot because File::getFileExtension returns the extension with it;
// loadReferenceFile compares against it to choose the plot-data decoder over an audio reader.
const juce::String plotDataExtension (".quillo");

// Preset-string key holding the file name that plot n shows; for example, n = 2 gives
// "plotSourceFile_2". The Loop file builds the same key inline, so both spellings must stay equal.
juce::String sourceFileKey (int n)
{
    return "plotSourceFile_" + juce::String (n);
}

// Preset-string key holding the instance name that plot n listens to; it must match the key
// collectInstanceFrame and applyPlotHandlers build inline.
juce::String sourceInstanceKey (int n)
{
    return "plotSourceInstance_" + juce::String (n);
}

void setCaption (PlotConfigPanelRow& row, const juce::String& text)
{
    if (row.sourceButton.getButtonText() != text)
        row.sourceButton.setButtonText (text);
}

// The editor that holds `row` (row, legend, plot, display panel, editor) and the row's plot.
HvnZenthraAudioProcessorEditor* editorOfRow (PlotConfigPanelRow* row, int& plot)
{
    // Reset first so every failure path leaves plot at -1 rather than a stale index.
    plot = -1;
    if (row == nullptr)
        return nullptr;

    // Exactly four parent steps are taken. If the hierarchy gains or loses a level, the cast below
    // fails and the menu silently does nothing.
    juce::Component* ancestor = row;
    for (int i = 0; i < 4 && ancestor != nullptr; ++i)
        ancestor = ancestor->getParentComponent();

    auto* editor = dynamic_cast<HvnZenthraAudioProcessorEditor*> (ancestor);
    if (editor == nullptr)
        return nullptr;

    // The row must be one of the editor's own legend rows; a row not found leaves plot at -1 and
    // yields null.
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
        if (editor->getLegendRow (n) == row)
            plot = n;
    return plot >= 0 ? editor : nullptr;
}

// The analyser settings of live analysis: window None, Hann, BH4, BH7 and precision Low, Medium, High.
constexpr std::int32_t windowKindForType[] = { 0, 3, 1, 2 };
// Indexed by the precision parameter clamped to 0..2, so Low gives 10.0 and High gives 2.5.
constexpr double resolutionForPrecision[] = { 10.0, 5.0, 2.5 };
} // namespace

//==============================================================================
void HvnZenthraAudioProcessorEditor::handleSourceMenuResult (int result, PlotConfigPanelRow* row)
{
    // A result of zero is what a dismissed popup menu returns.
    if (row == nullptr || result <= 0)
        return;

    int n = -1;
    auto* editor = editorOfRow (row, n);
    if (editor == nullptr)
        return;

    auto& controller = *editor->paramController;
    // Goes through parameterValueToNormalised so the enum value is stored as a normal parameter
    // change.
    auto setSource = [editor, n] (int source)
    {
        const int32_t index = plotParamIndex (n, plotParamSource);
        editor->setParameterFromEditor (index, editor->parameterValueToNormalised (index, source));
    };

    if (result == resultInput || result == resultSidechain)
    {
        setSource (result == resultInput ? sourceInput : sourceSidechain);
        // Both names are cleared so a live source leaves no stale file or instance caption behind.
        controller.setPresetStrings (sourceFileKey (n), {});
        controller.setPresetStrings (sourceInstanceKey (n), {});
        return;
    }

    if (result == resultCalibration)
    {
        // Toggles from the row's current state: an active offset becomes 0, an inactive one
        // becomes 1.
        editor->setParameterFromEditor (plotParamIndex (n, plotParamOffsetActive), row->offsetActive ? 0.0f : 1.0f);
        return;
    }

    if (result >= resultFirstInstance && result < resultLoad)
    {
        setSource (sourcePlugin);
        // The list is filtered the same way the menu's entries must be, without this instance's
        // own name. For example, {A, Self, B} becomes {A, B}, and result 11 picks B.
        auto names = editor->halvornProcessor.listInstanceNames();
        names.removeString (editor->halvornProcessor.getInstanceName());
        const int i = result - resultFirstInstance;
        // If the instances changed after the menu opened and i now lies past the end, an empty
        // name is stored and shown.
        const auto name = i < names.size() ? names[i] : juce::String();
        controller.setPresetStrings (sourceInstanceKey (n), name);
        setCaption (*row, name);
        return;
    }

    // Both dialogs remember the chosen folder; the row may be gone by the time one answers.
    const auto choose = [row, editor] (bool saving)
    {
        // The SafePointer becomes null if the row is deleted before the dialog answers.
        // editorOfRow then returns null and the callback does nothing.
        juce::Component::SafePointer<PlotConfigPanelRow> safeRow (row);
        editor->chooseFile (saving,
                            [safeRow, saving] (const juce::File& file)
                            {
                                int plot = -1;
                                auto* e = editorOfRow (safeRow.getComponent(), plot);
                                if (e == nullptr)
                                    return;
                                // Stores the chosen file's folder so initialFileFolder opens the
                                // next dialog there.
                                e->halvornProcessor.globalParamList.writeFileAttribute (
                                    "file_selection", "lastDirectory", file.getParentDirectory().getFullPathName());
                                if (saving)
                                    e->savePlotData (plot, file);
                                else
                                    e->loadReferenceFile (plot, file);
                            });
    };

    if (result == resultLoad)
    {
        choose (false);
        return;
    }

    // Results 10001 to 10004 map to slots 0 to 3.
    if (result >= resultFirstRecent && result < resultFirstRecent + recentSlots)
    {
        editor->useRecentReference (n, result - resultFirstRecent);
        return;
    }

    if (result == resultSave)
        choose (true);
}

//==============================================================================
juce::File HvnZenthraAudioProcessorEditor::initialFileFolder() const
{
    // Falls back to the home folder when the attribute is missing or holds a relative path.
    juce::String path;
    if (halvornProcessor.globalParamList.readFileAttribute ("file_selection", "lastDirectory", path)
        && juce::File::isAbsolutePath (path))
        return juce::File (path);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void HvnZenthraAudioProcessorEditor::chooseFile (bool saving, std::function<void (const juce::File&)> chosen)
{
    const auto folder = initialFileFolder();
    const juce::String title (saving ? "Save Plot Data as File" : "Load Reference from File");
    // Saving offers only plot-data files; loading accepts every registered audio format plus plot
    // data, joined with ';'.
    const juce::String patterns = saving ? "*" + plotDataExtension
                                         : formatManager.getWildcardForAllFormats() + ";*" + plotDataExtension;

    // When a hook is installed it replaces the native dialog and receives the same title, folder,
    // patterns and callback.
    if (fileChooserHook)
    {
        fileChooserHook (saving, title, folder, patterns, std::move (chosen));
        return;
    }

    // Asynchronous: a plug-in must not run a modal loop inside its host.
    fileChooser = std::make_unique<juce::FileChooser> (title, folder, patterns, true);
    // Overwrite warnings are requested only when saving.
    const int flags = saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                   | juce::FileBrowserComponent::warnAboutOverwriting
                             : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // The chooser lives in a member so it outlasts this call until it answers; a new request
    // replaces and destroys the previous one.
    fileChooser->launchAsync (flags,
                              [chosen = std::move (chosen)] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();
                                  // A cancelled dialog yields a default File, so the callback
                                  // never runs with an empty file.
                                  if (file != juce::File() && chosen)
                                      chosen (file);
                              });
}

//==============================================================================
bool HvnZenthraAudioProcessorEditor::loadReferenceFile (int n, const juce::File& file)
{
    // An out-of-range plot index refuses without an alert.
    if (n < 0 || n >= PlotLegendPanel::rowCount)
        return false;

    auto& row = legendPanel.rows[n];
    // The stored name keeps its extension; the caption uses the name without it.
    const auto name = file.getFileName();
    // The plot keeps what it showed; the user is told which file was refused.
    const auto refuse = [this, &file]
    {
        hvnplatform::hooks().alert (hvnplatform::AlertIcon::warning, "Load Reference",
                                    "The reference could not be read from\n" + file.getFullPathName(), {}, this);
        return false;
    };

    if (file.getFileExtension() == plotDataExtension)
    {
        // The size is checked before loadFileAsString, so an oversized file is never read into
        // memory.
        if (file.getSize() > maxPlotDataFileBytes)
            return refuse();
        PlotDataRecord record;
        if (! decodePlotData (record, file.loadFileAsString()))
            return refuse();

        // The name is stored before the source changes, because the next tick reads it for the
        // caption once the source's change bit is seen.
        paramController->setPresetStrings (sourceFileKey (n), name);
        setCaption (row, file.getFileNameWithoutExtension());
        const int32_t index = plotParamIndex (n, plotParamSource);
        setParameterFromEditor (index, parameterValueToNormalised (index, sourceFile));
        // Stores the record in a recent slot and shows it in each File plot whose stored name
        // matches.
        rememberReferenceFile (*this, name, record);
        return true;
    }

    // Any other extension is treated as audio, and the reader decides whether the file can be
    // opened.
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));
    // A header with no channels or no usable rate is a file that no format can open.
    if (reader == nullptr || ! AnalyzerThread::isUsable (*reader))
        return refuse();

    paramController->setPresetStrings (sourceFileKey (n), name);
    setCaption (row, file.getFileNameWithoutExtension());
    const int32_t index = plotParamIndex (n, plotParamSource);
    setParameterFromEditor (index, parameterValueToNormalised (index, sourceFile));

    // Clamping keeps the lookups into windowKindForType and resolutionForPrecision in range even
    // for unexpected parameter values.
    const int window = juce::jlimit (0, 3, parameter (paramFftWindowType).getIntValue());
    const int precision = juce::jlimit (0, 2, parameter (paramFftPrecision).getIntValue());
    // The plot's previous analysis stops on its own; its result, if any, is never handed over.
    if (analyzerThreads[n] != nullptr)
        zenthraProcessor.retiredAnalyses.retire (std::move (analyzerThreads[n]));
    // The new thread takes ownership of the reader.
    analyzerThreads[n] = std::make_unique<AnalyzerThread> (this, std::move (reader), n, name,
                                                           windowKindForType[window], resolutionForPrecision[precision]);
    analyzerThreads[n]->startThread();
    return true;
}

bool HvnZenthraAudioProcessorEditor::isAnalysingReference (int n) const
{
    // A finished thread stays in the array but no longer counts as analysing.
    return n >= 0 && n < PlotLegendPanel::rowCount && analyzerThreads[n] != nullptr
           && analyzerThreads[n]->isThreadRunning();
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::showReferenceInPlot (int n, const PlotDataRecord& record)
{
    if (n < 0 || n >= PlotLegendPanel::rowCount)
        return;
    // Copies the record, marks the plot as showing reference data and resamples the record's
    // mean and peak vectors of the plot's decode onto its band grid.
    postProcessors[n].loadReferenceData (record);
}

void HvnZenthraAudioProcessorEditor::markMaskingChanged()
{
    // Raises the change bit only while masking is on. The next frameTick sees it, marks masking
    // dirty and recomputes masking with the new reference.
    auto& masking = parameter (paramFftMasking);
    if (masking.getBoolValue())
        masking.setChanged (Parameter::guiChanged);
}

void HvnZenthraAudioProcessorEditor::rememberReferenceFile (HvnZenthraAudioProcessorEditor& editor,
                                                            const juce::String& name, const PlotDataRecord& record)
{
    auto& manager = *editor.paramController->paramManager;
    auto isFilePlot = [&editor] (int n)
    { return editor.parameter (plotParamIndex (n, plotParamSource)).getIntValue() == sourceFile; };

    // Picks the lowest slot that is either empty or already holds this name, so reloading a file
    // replaces its own slot's data.
    int slot = -1;
    for (int k = 0; k < recentSlots && slot < 0; ++k)
        if (editor.recentReferences[k].name.isEmpty() || editor.recentReferences[k].name == name)
            slot = k;

    if (slot < 0)
    {
        // Every slot is taken: reuse one that no File plot shows.
        bool inUse[recentSlots] = {};
        // With all slots taken, each slot whose name a File plot currently shows is marked in use.
        for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
        {
            if (! isFilePlot (n))
                continue;
            const auto& shown = manager.getPresetString (sourceFileKey (n));
            for (int k = 0; k < recentSlots; ++k)
                inUse[k] = inUse[k] || editor.recentReferences[k].name == shown;
        }
        for (int k = 0; k < recentSlots && slot < 0; ++k)
            if (! inUse[k])
                slot = k;
    }

    // If no slot is free, the record is not remembered or stored in the UI state, but matching
    // plots below still show it.
    if (slot >= 0)
    {
        auto& reference = editor.recentReferences[slot];
        reference.assign (record);
        reference.name = name;

        // The encoded text and name go into per-slot UI-state attributes, which frameTick reads
        // back into recentReferences before the first sample rate is seen.
        const auto data = encodePlotData (record);
        editor.halvornProcessor.uiState.with ([slot, &data, &name] (juce::XmlElement& state)
        {
            state.setAttribute ("plotSourceFileData_" + juce::String (slot), data);
            state.setAttribute ("plotSourceFileName_" + juce::String (slot), name);
        });
        editor.halvornProcessor.notifyProcessorChanged();
    }

    // Every File plot naming this file gets the new data, not only the plot that loaded it.
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
        if (isFilePlot (n) && manager.getPresetString (sourceFileKey (n)) == name)
            editor.showReferenceInPlot (n, record);

    editor.markMaskingChanged();
}

void HvnZenthraAudioProcessorEditor::useRecentReference (int n, int slot)
{
    if (n < 0 || n >= PlotLegendPanel::rowCount || slot < 0 || slot >= recentSlots)
        return;
    const auto& reference = recentReferences[slot];
    // The menu lists only named slots.
    if (reference.name.isEmpty())
        return;

    // The data is shown before the name and source change, so the plot already holds the reference
    // when the next tick applies the new source.
    showReferenceInPlot (n, reference);
    paramController->setPresetStrings (sourceFileKey (n), reference.name);
    setCaption (legendPanel.rows[n], reference.name);
    const int32_t index = plotParamIndex (n, plotParamSource);
    setParameterFromEditor (index, parameterValueToNormalised (index, sourceFile));
    markMaskingChanged();
}

//==============================================================================
PlotDataRecord HvnZenthraAudioProcessorEditor::plotDataForSaving (int n) const
{
    PlotDataRecord record;
    // An out-of-range plot yields an empty record.
    if (n < 0 || n >= PlotLegendPanel::rowCount)
        return record;

    const auto& post = postProcessors[n];
    // A shown reference is saved unchanged with powersDiffer set, which onFrameTick later reads to
    // keep the decode and detection boxes opaque.
    if (post.referenceDataShown)
    {
        record.assign (post.referenceData);
        record.powersDiffer = true;
        return record;
    }

    // Live data is saved with powersDiffer false, because every peak and mean vector below gets
    // the same powers.
    record.powersDiffer = false;
    const size_t bands = post.bandCentres.size();
    record.vectors[PlotDataRecord::frequencyVector] = post.bandCentres;

    std::vector<double> powers (bands, 0.0);
    // Infinite timing saves either the peak hold or the mean of the power sums; with sumCount zero
    // the powers stay zero.
    if (post.infiniteTiming)
    {
        if (post.peakDetection)
        {
            for (size_t j = 0; j < bands && j < post.peakHold.size(); ++j)
                powers[j] = post.peakHold[j];
        }
        else if (post.sumCount != 0)
        {
            const double scale = 1.0 / (double) post.sumCount;
            for (size_t j = 0; j < bands && j < post.powerSums.size(); ++j)
                powers[j] = post.powerSums[j] * scale;
        }
    }
    else if (post.peakDetection)
    {
        for (size_t j = 0; j < bands && j < post.levelSections.size(); ++j)
        {
            // Levels are in dB and are turned into power, for example -30 dB becomes 0.001. Levels
            // at or below -210 dB count as silence and give 0.
            const double db = post.levelSections[j].y1;
            powers[j] = db > -210.0 ? std::pow (10.0, db / 10.0) : 0.0;
        }
    }
    else
    {
        // Power sections already hold power, so they are copied as they are.
        for (size_t j = 0; j < bands && j < post.powerSections.size(); ++j)
            powers[j] = post.powerSections[j].y1;
    }

    // The plot's current decode stands for every decode, peak and mean alike.
    for (int k = PlotDataRecord::firstPeakVector; k < PlotDataRecord::numVectors; ++k)
        record.vectors[(size_t) k] = powers;
    return record;
}

bool HvnZenthraAudioProcessorEditor::savePlotData (int n, const juce::File& file)
{
    if (n < 0 || n >= PlotLegendPanel::rowCount)
        return false;

    const auto text = encodePlotData (plotDataForSaving (n));

    // Written beside the target and moved over it only when complete, so a failed save keeps
    // the old file.
    bool ok = false;
    // createDirectory also succeeds when the folder already exists.
    if (file.getParentDirectory().createDirectory().wasOk())
    {
        juce::TemporaryFile temporary (file);
        {
            juce::FileOutputStream out (temporary.getFile(), 16384);
            // Written as non-UTF-16 text without a byte-order mark, with CRLF line endings.
            ok = out.openedOk() && out.writeText (text, false, false, "\r\n");
            // Flushed before the status check so errors from buffered writes are caught.
            out.flush();
            ok = ok && out.getStatus().wasOk();
        }
        ok = ok && temporary.overwriteTargetFileWithTemporary();
    }

    if (! ok)
        hvnplatform::hooks().alert (hvnplatform::AlertIcon::warning, "Save Plot Data",
                                    "The plot data could not be written to\n" + file.getFullPathName(), {}, this);
    return ok;
}
