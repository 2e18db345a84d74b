/*
 * Runs the editor's per-frame loop. Each tick reads the processor's replies, keeps the band grids
 * in step with sample rate and bin spacing, and mirrors changed parameters into the legend and
 * display. It feeds spectra from input, sidechain or another instance into the four
 * post-processors, computes masking and passes curves to the display layers. It then posts
 * requests for the next tick. Parameter changes are found through the guiChanged bit, which
 * changed() clears, so each parameter is tested once per tick. Masking is recomputed only when a
 * grid rebuild, new frames or a masking change marks it dirty. onFrameTick dims each row's
 * controls.
 */
#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "display/ProductPalette.h"
#include "framework/core/InstanceRegistry.h"
#include "framework/editor/BetterSlider.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

using namespace hvn::zenthra;

#include <cmath>

namespace
{
constexpr int changeBit = Parameter::guiChanged; // the editors' change bit, raised when an editor opens
// Floor for DC levels; renderCurves reports anything quieter as this value.
constexpr double silentDb = -210.0;

bool changed (Parameter& p)
{
    // Consumes the bit: a second test in the same tick returns false.
    return p.testAndClearChanged (changeBit);
}

void selectItemAt (juce::ComboBox& box, int index)
{
    box.setSelectedId (box.getItemId (index), juce::dontSendNotification);
}

void setTextIfDifferent (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}

void setTransparency (juce::Component& c, int transparency)
{
    // Transparency 0 gives alpha 1.0 and 178 gives about 0.30.
    const float alpha = (float) (255 - transparency) / 255.0f;
    if (c.getAlpha() != alpha)
        c.setAlpha (alpha); // setAlpha sends the alpha-changed notification itself
}

int transparencyOf (const juce::Component& c)
{
    // Inverse of setTransparency, rounded back to 0..255.
    return 255 - juce::roundToInt (c.getAlpha() * 255.0f);
}

// Weighting kind and slope of an fftWeighting choice.
void weightingOf (int w, int& kind, double& slope)
{
    static const int kinds[] = { 5, 6, 7, 8, 9, 10, 11, 2, 1, 4, 3 };
    slope = 0.0;
    kind = 0;
    if (w >= 1 && w <= 16)
        slope = 1.0 + 0.5 * w;
    else if (w >= 17 && w <= 27)
        kind = kinds[w - 17];
}
} // namespace

//==============================================================================
void HvnZenthraAudioProcessorEditor::fetchSpectrum (DataInterface& exchange, int32_t id, std::vector<double>& out)
{
    // Cleared first so an invalid id yields an empty frame rather than the previous one.
    out.clear();
    if (id < 0 || (size_t) id >= exchange.cache.size())
        return;
    if (const auto* array = exchange.cache[(size_t) id].getArray())
        copySpectrum (*array, out);
}

void HvnZenthraAudioProcessorEditor::copySpectrum (const juce::Array<juce::var>& spectrum, std::vector<double>& out)
{
    // Room in the exchange's steps: a spectrum a little longer than the last does not regrow it.
    out.clear();
    out.reserve (HvnZenthraAudioProcessor::spectrumStorageFor ((size_t) spectrum.size()));
    for (const auto& v : spectrum)
        out.push_back ((double) v);
}

// For example, range 2 with max 1 gives bottom 0 - 66.55 = -66.55 and top 10. An out-of-range max
// falls back to 0; an out-of-range range returns false and leaves bottom and top untouched.
bool HvnZenthraAudioProcessorEditor::displayLevels (int rangeIndex, int maxIndex, float& bottom, float& top) noexcept
{
    static const float tops[] = { 10.0f, 0.0f, -10.0f, -20.0f, -30.0f };
    static const float spans[] = { 33.8f, 44.7f, 66.55f, 88.4f, 110.5f, 132.5f, 154.5f, 176.5f };
    const float t = maxIndex >= 0 && maxIndex < 5 ? tops[maxIndex] : 0.0f;
    if (rangeIndex < 0 || rangeIndex >= 8)
        return false;
    bottom = t - spans[rangeIndex];
    top = t + 10.0f;
    return true;
}

void HvnZenthraAudioProcessorEditor::updateDisplayRange (bool force)
{
    float bottom = 0.0f, top = 0.0f;
    if (displayLevels (parameter (paramFftRange).getIntValue(), parameter (paramFftMax).getIntValue(), bottom, top))
    {
        const bool auditory = parameter (paramFftBandwidth).getBoolValue();
        // Auditory bandwidth uses a fixed 10 Hz to 25 kHz; system bandwidth runs from 4 Hz to 1.3
        // × Nyquist, for example 31.2 kHz at 48 kHz.
        const float minF = auditory ? 10.0f : 4.0f;
        const float maxF = auditory ? 25000.0f : (float) halvornProcessor.sampleRate * 0.5f * 1.3f;
        display.setRange (true, force, bottom, top, minF, maxF);
    }
    // Layout is refreshed even when the levels were rejected.
    display.resized();
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::frameTick()
{
    // Denormals off for the whole tick, the shell's included; restored on any way out.
    const juce::ScopedNoDenormals noDenormals;
    auto& exchange = static_cast<DataInterface&> (halvornProcessor);

    // Full-screen upkeep: follow the display area; suspend while the host is in the background.
    if (fullScreen)
    {
        // In full screen the editor follows the full area of whichever display it is on.
        if (const auto* screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
            if (getBounds() != screen->totalArea)
                setBounds (screen->totalArea);
    }
    const bool foreground = hostIsActive();
    // When the host returns to the foreground, leaving and re-entering full screen restores it.
    if (fullScreenSuspended && foreground)
    {
        fullScreenSuspended = false;
        exitFullScreen();
        enterFullScreen();
    }
    if (fullScreen && ! foreground)
        fullScreenSuspended = true;

    applyAppearanceSettings (false);

    // Replies are polled before any cache read so this tick sees the newest values.
    exchange.pollReplies();

    const bool monoBefore = monoInput;
    // Each value is taken only when valid; otherwise the previous state is kept.
    if (exchange.isValid (HvnZenthraAudioProcessor::idInputIsMono))
        monoInput = (bool) exchange.cache[HvnZenthraAudioProcessor::idInputIsMono];
    if (exchange.isValid (HvnZenthraAudioProcessor::idSidechainActive))
        sidechainActive = (bool) exchange.cache[HvnZenthraAudioProcessor::idSidechainActive];
    const bool monoChanged = monoInput != monoBefore;

    {
        const float half = (float) halvornProcessor.sampleRate * 0.5f;
        // Keeps the recorded top frequency but never above 1.3 × Nyquist of the current rate.
        display.setRange (false, false, display.minDb, display.maxDb, display.minFrequency,
                          juce::jmin (display.recordedMaxFrequency, 1.3f * half));
        if (display.horizontalRuler.nyquistFrequency != half)
        {
            display.horizontalRuler.nyquistFrequency = half;
            display.horizontalRuler.repaint();
        }

        // The frequency labels follow the plot's zoom fade as the last frame drew it.
        const float zoom = display.plot.zoomShown.load();
        if (display.horizontalRuler.zoomAmount != zoom)
        {
            display.horizontalRuler.zoomAmount = zoom;
            display.horizontalRuler.repaint();
        }
    }

    fullScreenButton.setToggleState (fullScreen, juce::dontSendNotification);

    // The mouse is read once per tick for the zoom repaint, the markers and the read-out.
    const auto cursor = readCursorInput();
    // A single cursor read is shared by the zoom repaint, the markers and the read-out below.
    updateZoomFadeRepaint (cursor);

    // Expand button: with no plot visible the rows stay open so one can be switched on.
    {
        bool anyVisible = false;
        for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
            anyVisible = anyVisible || parameter (plotParamIndex (n, plotParamVisible)).getBoolValue();
        if (anyVisible)
            legendPanel.expandButton.setVisible (true);
        else
        {
            if (! legendPanel.isExpanded())
                legendPanel.setExpanded (true);
            legendPanel.expandButton.setVisible (false);
        }
    }

    {
        // The plot's quality changes only when the setting differs from what it holds.
        const int quality = settingInt ("graphics", "quality");
        if (quality != display.plot.quality.load())
            display.plot.setQuality (quality);
    }

    // While no sample rate has been recorded, the recent-reference slots are read back from the UI
    // state. A slot is filled only when both attributes are present and the data decodes.
    if (lastSampleRate == 0.0)
    {
        for (int k = 0; k < 4; ++k)
        {
            juce::String name, data;
            halvornProcessor.uiState.with ([k, &name, &data] (const juce::XmlElement& state)
            {
                name = state.getStringAttribute ("plotSourceFileName_" + juce::String (k));
                data = state.getStringAttribute ("plotSourceFileData_" + juce::String (k));
            });
            if (name.isNotEmpty() && data.isNotEmpty() && decodePlotData (recentReferences[k], data))
                recentReferences[k].name = name;
        }
    }

    bool rebuild = false, rateChanged = false;
    // A new rate asks for bin spacing at once and forces a rebuild even if the cached spacing
    // looks unchanged.
    if (lastSampleRate != halvornProcessor.sampleRate)
    {
        lastSampleRate = halvornProcessor.sampleRate;
        rateChanged = true;
        exchange.requestValue (HvnZenthraAudioProcessor::idBinSpacing);
        rebuild = true;
        if (exchange.isValid (HvnZenthraAudioProcessor::idBinSpacing))
            binWidth = (double) exchange.cache[HvnZenthraAudioProcessor::idBinSpacing];
    }
    // A spacing change alone also rebuilds the grids.
    if (exchange.isValid (HvnZenthraAudioProcessor::idBinSpacing))
    {
        const double w = (double) exchange.cache[HvnZenthraAudioProcessor::idBinSpacing];
        if (w != binWidth)
        {
            binWidth = w;
            rebuild = true;
        }
    }
    const bool masking = parameter (paramFftMasking).getBoolValue();
    bool maskingDirty = false;
    if (rebuild)
    {
        rebuildBandGrids();
        // A rebuild resets the post-processors, so masking must be recomputed if it is on.
        maskingDirty = masking;
    }

    {
        // A missing or zero hide_legend attribute shows the legend.
        const int hide = halvornProcessor.uiState.with ([] (const juce::XmlElement& state)
                                                        { return state.getStringAttribute ("hide_legend").getIntValue(); });
        legendButton.setToggleState (hide == 0, juce::dontSendNotification);
        pauseButton.setToggleState (paused, juce::dontSendNotification);
        legendPanel.setVisible (hide == 0);
    }

    // "System" bandwidth follows the rate: its recorded top was worked out from the old one.
    bool rangeUpdate = rateChanged, rangeForce = false;
    // Each plot's handlers may set rangeForce, for instance when its offset changes.
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
        applyPlotHandlers (n, monoChanged, rangeForce, rangeUpdate);

    // Global controls.
    {
        auto& invert = parameter (paramFftInvertMasking);
        if (changed (invert))
        {
            legendPanel.invertMaskingToggle.setToggleState (invert.getBoolValue(), juce::dontSendNotification);
            display.plot.maskingInverted = invert.getBoolValue();
            display.plot.requestFrame();
        }
        auto& maskingParameter = parameter (paramFftMasking);
        if (changed (maskingParameter))
        {
            const bool on = maskingParameter.getBoolValue();
            legendPanel.maskingToggle.setToggleState (on, juce::dontSendNotification);
            display.plot.maskingOn = on;
            display.plot.requestFrame();
            legendPanel.invertMaskingToggle.setEnabled (on);
            if (on)
                maskingDirty = true;
        }
        auto& precision = parameter (paramFftPrecision);
        if (changed (precision))
            setTextIfDifferent (legendPanel.analyserButton,
                                "Precision " + precision.getValueText().replace ("Medium", "Med"));
        auto& weighting = parameter (paramFftWeighting);
        if (changed (weighting))
        {
            setTextIfDifferent (legendPanel.weightingButton, weighting.getValueTextWithUnit().replace (" weighting", ""));
            legendPanel.weightingIndex = weighting.getIntValue();
            applyWeighting();
        }
        auto& range = parameter (paramFftRange);
        if (changed (range))
        {
            selectItemAt (legendPanel.rangeBox, range.getIntValue());
            rangeUpdate = true;
        }
        auto& top = parameter (paramFftMax);
        if (changed (top))
        {
            selectItemAt (legendPanel.maxBox, top.getIntValue());
            rangeUpdate = true;
        }
        auto& bandwidth = parameter (paramFftBandwidth);
        if (changed (bandwidth))
        {
            legendPanel.systemBandwidthToggle.setToggleState (! bandwidth.getBoolValue(), juce::dontSendNotification);
            legendPanel.auditoryBandwidthToggle.setToggleState (bandwidth.getBoolValue(), juce::dontSendNotification);
            rangeUpdate = true;
        }
        // A rate change alone also refreshes the range, because the system top frequency depends
        // on the rate.
        if (rangeUpdate || rangeForce)
            updateDisplayRange (rangeForce);
    }

    updateCursorMarkers (cursor);

    // Legend auto-hide, and the logo where the legend is not.
    {
        if (settingInt ("legend", "auto_hide") == 1)
        {
            int transparency = 0;
            // Expanded, the legend is either fully hidden or opaque, depending on the cross
            // animation's target. Collapsed, it follows the current value: 0.25 gives 255 - 191 =
            // 64.
            if (legendPanel.isExpanded())
                transparency = display.plot.crossAnimation.target == 1.0 ? 255 : 0;
            else
                transparency = 255 - juce::jlimit (0, 255, juce::roundToInt ((1.0 - display.plot.crossAnimation.current) * 255.0));
            setTransparency (legendPanel, transparency);
        }
        // The logo takes the complementary transparency, so it fades in as the legend fades out.
        setTransparency (logo, 255 - transparencyOf (legendPanel));
        if (! legendPanel.isVisible() && logo.getAlpha() != 1.0f)
            logo.setAlpha (1.0f);
    }

    // The test tone follows the cursor while the command key is held on the plot.
    if (commandKeyDown && display.plot.inspecting.load())
    {
        if (settingInt ("plot", "no_tone") == 0)
        {
            juce::Array<juce::var> target;
            // Sends the marker frequency and the marker level, capped at -6, as the tone target.
            target.add ((double) display.horizontalRuler.markerValue);
            target.add (juce::jmin ((double) display.verticalRuler.markerValue, -6.0));
            halvornProcessor.sendControl (HvnZenthraAudioProcessor::controlToneTarget, target);
            // Cleared so the stop is sent exactly once after the key or inspection ends.
            toneStopSent = false;
        }
    }
    else if (! toneStopSent)
    {
        halvornProcessor.sendControl (HvnZenthraAudioProcessor::controlToneStop, {});
        toneStopSent = true;
    }

    // collectFrames marks masking dirty when a visible plot received a new frame.
    collectFrames (maskingDirty);

    if (masking)
    {
        if (maskingDirty)
            computeMasking();
    }
    else
    {
        // With masking off the masking curves are zeroed.
        for (auto& curve : maskingCurves)
            std::fill (curve.begin(), curve.end(), 0.0);
    }

    float dcLevels[4] = {};
    renderCurves (dcLevels);

    // Paused or frozen, the layers keep their last data.
    if (! paused && ! mouseFreeze)
    {
        const auto& x = postProcessors[0].bandCentres;
        const int c = (int) x.size();
        // A grid of fewer than two points draws nothing sensible; keep the last curves.
        if (c >= 2)
        {
            for (int n = 0; n < 4; ++n)
            {
                // Layers 0 to 3 take the plot curves and layers 4 to 7 their masking curves, all
                // on plot 0's band centres.
                if (curves[n].size() >= (size_t) c)
                    display.layers[(size_t) n]->setData (x.data(), curves[n].data(), c);
                display.layers[(size_t) n]->dcLevel = dcLevels[n];
                if (maskingCurves[n].size() >= (size_t) c)
                    display.layers[(size_t) (n + 4)]->setData (x.data(), maskingCurves[n].data(), c);
            }
        }
    }

    // Accumulated analysis is cleared on playback start only when the setting is nonzero.
    if ((bool) exchange.cache[HvnZenthraAudioProcessor::idPlaybackStarted]
        && settingInt ("plots", "resetOnPlaybackStart") != 0)
        for (auto& post : postProcessors)
            post.reset();

    updateCursorReadout (cursor);

    // Requests for the next tick.
    {
        // Spectra are requested only for sources that a visible plot uses; the status values are
        // requested on every tick.
        bool wantInput = false, wantSidechain = false;
        for (int n = 0; n < 4; ++n)
        {
            if (! parameter (plotParamIndex (n, plotParamVisible)).getBoolValue())
                continue;
            const int source = parameter (plotParamIndex (n, plotParamSource)).getIntValue();
            wantInput = wantInput || source == sourceInput;
            wantSidechain = wantSidechain || source == sourceSidechain;
        }
        exchange.postRequest (HvnZenthraAudioProcessor::idInputIsMono);
        exchange.postRequest (HvnZenthraAudioProcessor::idBypassed);
        exchange.postRequest (HvnZenthraAudioProcessor::idSidechainActive);
        if (wantInput)
            exchange.postRequest (HvnZenthraAudioProcessor::idInputSpectrum);
        if (wantSidechain)
            exchange.postRequest (HvnZenthraAudioProcessor::idSidechainSpectrum);
        exchange.postRequest (HvnZenthraAudioProcessor::idBinSpacing);
        exchange.postRequest (HvnZenthraAudioProcessor::idPlaybackStarted);
    }

    // The shell's own tick runs last, after all plot state is updated.
    HalvornEditor::frameTick();
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::rebuildBandGrids()
{
    const double rate = halvornProcessor.sampleRate;
    for (int n = 0; n < 4; ++n)
    {
        auto& post = postProcessors[n];
        // Every plot gets the same grid from the same spacing and rate.
        post.setBandGrid (binWidth, rate);
        if (post.referenceDataShown)
            resampleReference (n);
        post.reset();

        // File plots reload their reference from the recent slot with the same name, then resample
        // it to the new grid.
        if (parameter (plotParamIndex (n, plotParamSource)).getIntValue() == sourceFile)
        {
            const auto& name = paramController->paramManager->getPresetString ("plotSourceFile_" + juce::String (n));
            for (auto& reference : recentReferences)
            {
                if (reference.name.isNotEmpty() && reference.name == name)
                {
                    post.loadReferenceData (reference);
                    resampleReference (n);
                    break;
                }
            }
        }
    }

    const auto& centres = postProcessors[0].bandCentres;
    // The masking kernels and quiet thresholds are built on plot 0's centres, which all plots
    // share.
    if (hvn::buildBarkKernelBank (maskingKernels, centres))
    {
        static const double offsets[] = { 24.5, 24.5, 20, 20, 20, 18, 12, 6, 3, 3, 0 };
        quietThreshold.resize (centres.size());
        for (size_t j = 0; j < centres.size(); ++j)
        {
            // z is the Bark value floored and clamped to 0..10, indexing the table above.
            const int z = juce::jlimit (0, 10, (int) std::floor (hvn::barkValue (centres[j])));
            if (j < maskingKernels.kernels.size())
                maskingKernels.kernels[j].minimumOffset = offsets[z];
            // F is the centre in kHz, clamped to 5 Hz to 24 kHz.
            const double F = juce::jlimit (0.005, 24.0, centres[j] / 1000.0);
            const double A = 3.64 * std::pow (F, -0.8) - 6.8 * std::exp (-0.6 * (F - 3.4) * (F - 3.4))
                             + 6.0 * std::exp (-0.15 * (F - 8.7) * (F - 8.7)) + 0.0006 * std::pow (F, 4.0);
            // The curve's dB value is lowered by a fixed 137.427 dB and converted to power.
            quietThreshold[j] = std::pow (10.0, (A - 137.427) / 10.0);
        }
        maskingKernels.pointValues = quietThreshold;
    }
}

void HvnZenthraAudioProcessorEditor::resampleReference (int n)
{
    auto& post = postProcessors[n];
    const auto& record = post.referenceData;
    // The decode is clamped to 0..4. For example, d = 2 takes vector 8 through the mean path and
    // vector 3 into the peak hold.
    const int d = juce::jlimit (0, 4, (int) post.decode);
    SpectrumPostProcessor::resampleToBands (post, record, record.vectors[(size_t) (6 + d)], true);
    post.powerSums = post.bandPowers;
    // With one sum the mean equals the resampled powers.
    post.sumCount = 1;
    SpectrumPostProcessor::resampleToBands (post, record, record.vectors[(size_t) (1 + d)], false);
    post.peakHold = post.bandPowers;
}

void HvnZenthraAudioProcessorEditor::applyTiming (int n)
{
    auto& post = postProcessors[n];
    // Detection 0 means peak detection.
    const bool peak = parameter (plotParamIndex (n, plotParamDetection)).getIntValue() == 0;
    const int timing = parameter (plotParamIndex (n, plotParamTiming)).getIntValue();
    post.setTiming (peak, timing, (double) framesPerSecond);
}

void HvnZenthraAudioProcessorEditor::applyWeighting()
{
    const int w = parameter (paramFftWeighting).getIntValue();
    int kind = 0;
    double slope = 0.0;
    weightingOf (w, kind, slope);
    for (auto& post : postProcessors)
    {
        // A processor already holding this weighting is skipped, which avoids rebuilding its
        // curve.
        if (post.weightingKind == kind && post.slope == slope && post.referenceFrequency == 1000.0)
            continue;
        post.weightingKind = kind;
        post.slope = slope;
        post.referenceFrequency = 1000.0;
        // Table kinds are always on; slope weighting is on only for a nonzero slope.
        if (w > 16)
        {
            post.weightingOn = true;
            post.updateWeightingCurve();
        }
        else
        {
            post.weightingOn = slope != 0.0;
            if (slope != 0.0)
                post.updateWeightingCurve();
        }
    }
}

void HvnZenthraAudioProcessorEditor::applyPlotHandlers (int n, bool monoChanged, bool& rangeForce, bool&)
{
    auto& row = legendPanel.rows[n];
    auto& post = postProcessors[n];
    auto p = [this, n] (ZenthraPlotParam which) -> Parameter& { return parameter (plotParamIndex (n, which)); };

    auto& colour = p (plotParamColour);
    if (changed (colour))
    {
        const int value = colour.getIntValue();
        display.plotColours[n] = plotColourForIndex (value);
        display.applyLayerStyles();
        setTextIfDifferent (row.colourButton, colour.getValueTextWithUnit());
        row.colourIndex = value;
        row.colourButton.setColour (juce::TextButton::textColourOnId, plotColourForIndex (value));
        row.styleBox.setColour (juce::TextButton::textColourOnId, plotColourForIndex (value));
        row.repaint();
    }

    auto& style = p (plotParamStyle);
    if (changed (style))
    {
        const int value = style.getIntValue();
        // Any nonzero style draws the plot filled.
        display.plotFilled[n] = value != 0 ? 1 : 0;
        display.layers[(size_t) n]->lineStyle = value;
        display.applyLayerStyles();
        selectItemAt (row.styleBox, value);
        row.repaint();
    }

    auto& source = p (plotParamSource);
    if (changed (source))
    {
        const int value = source.getIntValue();
        juce::String text;
        if (value == sourcePlugin)
            text = paramController->paramManager->getPresetString ("plotSourceInstance_" + juce::String (n));
        else if (value == sourceFile)
        {
            text = paramController->paramManager->getPresetString ("plotSourceFile_" + juce::String (n));
            // Strips only the last extension; for example, "mix.v2.wav" becomes "mix.v2".
            if (text.containsChar ('.'))
                text = text.upToLastOccurrenceOf (".", false, false);
        }
        else
            text = source.getValueTextWithUnit();
        setTextIfDifferent (row.sourceButton, text);
        row.sourceIndex = value;
        row.repaint();
    }

    auto& decode = p (plotParamDecode);
    if (changed (decode) || monoChanged)
    {
        // A mono input forces decode 1 whatever the parameter says.
        post.setDecode (monoInput ? 1 : decode.getIntValue());
        if (post.referenceDataShown)
            resampleReference (n);
        if (monoInput)
        {
            // With mono input the box shows "Mono" with nothing selected and is disabled.
            row.decodeBox.setTextWhenNothingSelected ("Mono");
            row.decodeBox.setSelectedId (0, juce::dontSendNotification);
            row.decodeBox.setEnabled (false);
        }
        else
        {
            selectItemAt (row.decodeBox, decode.getIntValue());
            row.decodeBox.setEnabled (true);
        }
        row.repaint();
    }

    // Both bits are taken on every tick, so neither change is left over for the next one.
    auto& detection = p (plotParamDetection);
    auto& timing = p (plotParamTiming);
    const bool detectionChanged = changed (detection);
    const bool timingChanged = changed (timing);
    if (detectionChanged || timingChanged)
    {
        applyTiming (n);
        selectItemAt (row.detectionBox, detection.getIntValue());
        selectItemAt (row.timingBox, timing.getIntValue());
        row.repaint();
    }

    auto& visible = p (plotParamVisible);
    if (changed (visible))
    {
        display.layers[(size_t) n]->shown = visible.getBoolValue();
        row.visibleToggle.setToggleState (visible.getBoolValue(), juce::dontSendNotification);
        legendPanel.updateLayoutInPlace();
        row.repaint();
    }

    auto& smoothing = p (plotParamSmoothing);
    if (changed (smoothing))
    {
        post.setSmoothing (smoothing.getIntValue());
        selectItemAt (row.smoothingBox, smoothing.getIntValue());
        row.repaint();
    }

    auto& offset = p (plotParamOffset);
    auto& offsetActive = p (plotParamOffsetActive);
    const bool offsetChanged = changed (offset);
    const bool activeChanged = changed (offsetActive);
    if (offsetChanged || activeChanged)
    {
        // The offset applies only while active; rangeForce then makes updateDisplayRange run
        // forced.
        display.layers[(size_t) n]->setOffset (offsetActive.getBoolValue() ? (float) offset.getValue() : 0.0f);
        rangeForce = true;
    }
    if (offsetChanged)
    {
        row.offsetSlider.setValue (row.offsetSlider.snapValue (offset.getNormalisedValue(), juce::Slider::notDragging),
                                   juce::dontSendNotification);
        row.repaint();
    }
    if (activeChanged)
    {
        // The flag comes from the normalised value, so any nonzero value counts as active.
        row.offsetActive = offsetActive.getNormalisedValue() != 0.0f;
        row.resized();
        row.repaint();
    }
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::feedPlot (int n, const double* frame, size_t size)
{
    postProcessors[n].pushFrame (frame, size);
}

void HvnZenthraAudioProcessorEditor::collectFrames (bool& maskingDirty)
{
    auto& exchange = static_cast<DataInterface&> (halvornProcessor);
    const bool masking = parameter (paramFftMasking).getBoolValue();
    // Visibility and sources are read once so every feed below sees the same snapshot.
    int sources[4];
    bool visible[4];
    for (int n = 0; n < 4; ++n)
    {
        visible[n] = parameter (plotParamIndex (n, plotParamVisible)).getBoolValue();
        sources[n] = parameter (plotParamIndex (n, plotParamSource)).getIntValue();
    }

    // One frame can feed several plots that share a source.
    auto feedAll = [&] (int source, const std::vector<double>& frame)
    {
        for (int n = 0; n < 4; ++n)
        {
            if (visible[n] && sources[n] == source)
            {
                feedPlot (n, frame.data(), frame.size());
                if (masking)
                    maskingDirty = true;
            }
        }
    };

    if (exchange.isValid (HvnZenthraAudioProcessor::idInputSpectrum))
    {
        fetchSpectrum (exchange, HvnZenthraAudioProcessor::idInputSpectrum, inputFrame);
        feedAll (sourceInput, inputFrame);
    }
    if (exchange.isValid (HvnZenthraAudioProcessor::idSidechainSpectrum))
    {
        fetchSpectrum (exchange, HvnZenthraAudioProcessor::idSidechainSpectrum, sidechainFrame);
        feedAll (sourceSidechain, sidechainFrame);
    }
    for (int n = 0; n < 4; ++n)
    {
        if (visible[n] && sources[n] == sourcePlugin)
        {
            const int before = lastInstanceFrame[n];
            collectInstanceFrame (n);
            // Only a new frame number from the instance marks masking dirty.
            if (masking && lastInstanceFrame[n] != before)
                maskingDirty = true;
        }
    }
}

void HvnZenthraAudioProcessorEditor::collectInstanceFrame (int n)
{
    const auto name = paramController->paramManager->getPresetString ("plotSourceInstance_" + juce::String (n));
    auto& registry = InstanceRegistry::getInstance();

    auto find = [&]() -> HalvornAudioProcessor*
    {
        for (auto* instance : registry.getInstances())
            if (instance->instanceName == name)
                return instance;
        return nullptr;
    };

    {
        // The lock is taken anew for each step and the instance is looked up again by name each
        // time; any step finding it missing or failing ends the call.
        const juce::ScopedLock sl (registry.getLock());
        auto* instance = find();
        if (instance == nullptr || ! instance->requestValue (HvnZenthraAudioProcessor::idSharedSpectrum))
            return;
    }
    {
        const juce::ScopedLock sl (registry.getLock());
        auto* instance = find();
        if (instance == nullptr || ! instance->isValid (HvnZenthraAudioProcessor::idSharedSpectrum))
            return;
    }
    juce::var value;
    {
        const juce::ScopedLock sl (registry.getLock());
        if (auto* instance = find())
            value = instance->cache[HvnZenthraAudioProcessor::idSharedSpectrum];
    }

    const auto* pair = value.getArray();
    // The shared value must be a pair of frame number and spectrum; anything else is ignored.
    if (pair == nullptr || pair->size() != 2)
        return;
    const int frameNumber = (int) (*pair)[0];
    // A frame number already fed is skipped, so the same spectrum is never pushed twice.
    if (frameNumber == lastInstanceFrame[n])
        return;
    lastInstanceFrame[n] = frameNumber;
    if (const auto* spectrum = (*pair)[1].getArray())
    {
        copySpectrum (*spectrum, instanceFrame);
        feedPlot (n, instanceFrame.data(), instanceFrame.size());
    }
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::computeMasking()
{
    const size_t N = postProcessors[0].numBands();
    maskingSum.assign (N, 0.0);

    int sources[4], decodes[4];
    bool visible[4];
    for (int n = 0; n < 4; ++n)
    {
        visible[n] = parameter (plotParamIndex (n, plotParamVisible)).getBoolValue();
        sources[n] = parameter (plotParamIndex (n, plotParamSource)).getIntValue();
        decodes[n] = postProcessors[n].decode;
    }
    // A plot adds to the sum only if no earlier visible plot shares its source or its decode. For
    // example, if plots 0 and 1 are both Input, only plot 0 counts.
    for (int n = 0; n < 4; ++n)
    {
        if (! visible[n] || sources[n] == sourceFile)
            continue;
        bool excluded = false;
        for (int m = 0; m < n; ++m)
            excluded = excluded || (visible[m] && (sources[m] == sources[n] || decodes[m] == decodes[n]));
        if (excluded)
            continue;
        const auto& powers = postProcessors[n].bandPowers;
        for (size_t b = 0; b < N && b < powers.size(); ++b)
            maskingSum[b] += powers[b];
    }

    std::vector<double> raw (maskingSum);
    // raw is the kernel-spread sum of band powers.
    applyKernelBank (maskingKernels, raw);

    std::vector<double> spread (N, 0.0);
    if (N >= 7)
    {
        // For each band d, a and b end as the two smallest of the seven sums d-3..d+3, and spread
        // is their mean. The three edge bands at each end copy their nearest computed neighbour;
        // with fewer than seven bands spread stays zero.
        for (size_t d = 3; d + 3 < N; ++d)
        {
            double a = maskingSum[d - 3], b = maskingSum[d - 2];
            if (b < a)
                std::swap (a, b);
            for (size_t k = d - 1; k <= d + 3; ++k)
            {
                const double v = maskingSum[k];
                if (v < a)
                    b = a, a = v;
                else if (v < b)
                    b = v;
            }
            spread[d] = 0.5 * (a + b);
        }
        for (size_t d = 0; d < 3; ++d)
            spread[d] = spread[3];
        for (size_t d = N - 3; d < N; ++d)
            spread[d] = spread[N - 4];
    }
    applyKernelBank (maskingKernels, spread);

    maskingThreshold.resize (N);
    for (size_t b = 0; b < N; ++b)
    {
        double rr = 0.0;
        // The ratio is floored at 1e-6, so rr is at least -6; a zero raw leaves rr at 0.
        if (raw[b] != 0.0)
            rr = std::log10 (std::max (1.0e-6, spread[b] / raw[b]));
        const double t = juce::jlimit (0.0, 1.0, -0.433 * rr - 0.299);
        // A ratio of 1 (rr 0) gives t 0 and a 6 dB offset; a ratio of 0.001 (rr -3) gives t 1 and
        // 29 dB. The kernel's minimum offset can raise either.
        double o = 6.0 * (1.0 - t) + 29.0 * t;
        if (b < maskingKernels.kernels.size())
            o = std::max (o, maskingKernels.kernels[b].minimumOffset);
        // The threshold is raw lowered by o dB, never below the quiet threshold.
        double threshold = raw[b] * std::pow (10.0, -o / 10.0);
        if (b < quietThreshold.size())
            threshold = std::max (threshold, quietThreshold[b]);
        maskingThreshold[b] = threshold;
    }

    const double now = juce::Time::getMillisecondCounterHiRes();
    // The rise is 600 per second of elapsed time; for example, 16.7 ms between calls gives a rise
    // of about 10.
    const double rise = (double) ((float) (now - lastMaskingTime) / 1000.0f * 600.0f);
    lastMaskingTime = now;

    for (int n = 0; n < 4; ++n)
    {
        if (! visible[n])
            continue;
        auto& curve = maskingCurves[n];
        curve.resize (N, 0.0);
        const auto& powers = postProcessors[n].bandPowers;
        for (size_t b = 0; b < N && b < powers.size(); ++b)
        {
            const double target = powers[b] >= maskingThreshold[b] ? 0.0 : -200.0;
            const double c = curve[b];
            // Masked bands fall to -200 at once; audible bands climb back toward 0 by rise per
            // call.
            curve[b] = c >= target ? target : juce::jlimit (-200.0, 0.0, c + rise);
        }
    }
}

void HvnZenthraAudioProcessorEditor::renderCurves (float dcLevels[4])
{
    for (int n = 0; n < 4; ++n)
    {
        auto& post = postProcessors[n];
        if (parameter (plotParamIndex (n, plotParamVisible)).getBoolValue())
        {
            // Only visible plots advance and render; hidden plots get a flat -200 curve.
            post.tick();
            post.renderCurve (curves[n]);
            double level = silentDb;
            // Plots showing a reference report silentDb as their DC level.
            if (! post.referenceDataShown)
            {
                if (post.infiniteTiming)
                {
                    const double m = post.dcFrameCount == 0 ? 0.0 : std::abs (post.dcTotal / post.dcFrameCount);
                    // The mean DC over all frames is converted to dB: 0.01 gives -40 dB, and
                    // anything below the silentDb amplitude stays at silentDb.
                    level = m >= std::pow (10.0, silentDb / 20.0) ? 20.0 * std::log10 (m) : silentDb;
                }
                else
                {
                    level = post.dcLevelDb();
                }
            }
            dcLevels[n] = (float) level;
        }
        else
        {
            curves[n].assign (post.numBands(), -200.0);
            dcLevels[n] = -200.0f;
        }
    }
}

//==============================================================================
void HvnZenthraAudioProcessorEditor::onFrameTick()
{
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        auto& row = legendPanel.rows[n];
        const bool active = row.visibleToggle.getToggleState();
        const bool file = parameter (plotParamIndex (n, plotParamSource)).getIntValue() == sourceFile;
        const auto& post = postProcessors[n];
        const bool varies = post.referenceDataShown && post.referenceData.powersDiffer;

        auto apply = [active] (juce::Component& c, bool extra)
        { setTransparency (c, active && c.isEnabled() && extra ? 0 : 178); };

        apply (row.colourButton, true);
        apply (row.styleBox, true);
        apply (row.offsetSlider, true);
        apply (row.sourceButton, true);
        apply (row.smoothingBox, true);
        // For File plots, decode and detection matter only when the reference's powers differ;
        // timing never matters.
        apply (row.decodeBox, ! file || varies);
        apply (row.detectionBox, ! file || varies);
        apply (row.timingBox, ! file);
    }
}

