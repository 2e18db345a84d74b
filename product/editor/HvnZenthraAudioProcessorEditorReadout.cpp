/*
 * Builds the per-frame cursor readout for the frequency display: the rulers' cursor markers, the
 * tooltip's text and colours, and the note name under the mouse. readCursorInput takes one
 * snapshot of mouse position, buttons, shift and focus, and the three update methods share that
 * snapshot so every part of a tick agrees. updateZoomFadeRepaint repaints the ruler and tooltip
 * while the plot's zoom fades. updateCursorMarkers maps the mouse to a frequency and level for the
 * rulers. updateCursorReadout then reads those marker values back, fills one tooltip line per
 * plot, tints each line with spectrumColourAt and places and fades the tooltip.
 */
#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "display/ProductPalette.h"
#include "product/processor/ZenthraParameters.h"

using namespace hvn::zenthra;

#include <cmath>

namespace
{
// A masking curve this far down marks a band hidden by the others.
constexpr float maskedBelowDb = -30.0f;

// Half-open test: a point on the right or bottom edge counts as outside.
bool insideArea (juce::Point<float> p, float width, float height) noexcept
{
    return p.x >= 0.0f && p.x < width && p.y >= 0.0f && p.y < height;
}

float clampUnit (float v) noexcept
{
    // NaN lands on 0, so no NaN ever reaches an integer conversion.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Quantises v to a byte, returns it to the unit range, adds lift, clamps and quantises again. An
// input of zero or below, or NaN, falls through both branches and gives just lift: with lift
// 0.0353 that is byte 9.
juce::uint8 liftedByte (float v, float lift) noexcept
{
    int q = 0;
    float p = lift;
    if (v >= 1.0f)
    {
        q = 255;
        p = 1.0f + lift;
    }
    else if (v > 0.0f)
    {
        // 255.996 lets v just under 1 reach 255 without spilling to 256.
        q = (int) (v * 255.996f) & 0xff;
        p = (float) q / 255.0f + lift;
    }
    if (p <= 0.0f)
        return 0;
    if (p >= 1.0f)
        return 255;
    return (juce::uint8) ((int) (p * 255.996f) & 0xff);
}
} // namespace

//==============================================================================
juce::uint32 HvnZenthraAudioProcessorEditor::spectrumColourAt (juce::uint32 code, float x)
{
    enum { cold, warm, full } mode;
    if (code == ProductPalette::coldSpectrumColourCode.getARGB())
        mode = cold;
    else if (code == ProductPalette::warmSpectrumColourCode.getARGB())
        mode = warm;
    else if (code == ProductPalette::spectrumColourCode.getARGB())
        mode = full;
    else
        return code;

    // A negative x asks for the fixed colour of each mode instead of a point on the spectrum.
    if (x < 0.0f)
        return mode == cold ? 0xff00abb4u : mode == warm ? 0xffde0000u : ProductPalette::white.getARGB();

    // Wavelength in nm, then the same fit of the visible spectrum the line shader uses.
    const float lambda = mode == cold ? 440.0f + 120.0f * (1.0f - x)
                       : mode == warm ? 570.0f + 100.0f * (1.0f - x)
                                      : 440.0f + 240.0f * (1.0f - x);
    const float w = clampUnit ((lambda - 400.0f) / 300.0f);

    // Each channel is an inverted parabola around its centre c with width k and offset d, clamped
    // to 0..1 and raised to 1/2.2.
    const auto channel = [w] (float c, float k, float d)
    {
        const float t = k * (w - c);
        return std::pow (clampUnit (1.0f - t * t - d), 0.45454544f);
    };
    const float red = channel (0.69548917f, 3.5454173f, 0.02320775f);
    const float green = channel (0.49416935f, 2.8667006f, 0.15936245f);
    const float blue = channel (0.28269708f, 2.29422f, 0.53520024f);

    const float lift = mode == cold ? 0.2509804f : mode == warm ? 0.043137256f : 0.03529412f;
    const juce::uint32 argb = 0xff000000u | ((juce::uint32) liftedByte (red, lift) << 16)
                              | ((juce::uint32) liftedByte (green, lift) << 8) | liftedByte (blue, lift);

    const float saturation = mode == cold ? 0.8f : 0.9f;
    const float brightness = mode == cold ? 1.1764705f : 1.0638298f;
    return juce::Colour (argb).withMultipliedSaturation (saturation).withMultipliedBrightness (brightness).getARGB();
}

// Returns e.g. "A4 0" for 440 Hz with a4 = 440, or "-" for non-positive, non-finite or
// out-of-range input.
juce::String HvnZenthraAudioProcessorEditor::noteNameFor (double frequency, double a4)
{
    if (! (frequency > 0.0) || ! (a4 > 0.0) || ! std::isfinite (frequency) || ! std::isfinite (a4))
        return "-";

    // n counts octaves with A4 at 5; its fraction times 12 is the distance above A in semitones.
    const double n = 5.0 - std::log2 (a4 / frequency);
    double whole = 0.0;
    // For 261.63 Hz with a4 = 440, n = 4.25; the fraction 0.25 gives 3 semitones above A, and
    // index (3 - 3) = 0 names C.
    const double semitones = std::modf (n, &whole) * 12.0;
    double wholeSemitones = 0.0;
    const double centsFraction = std::modf (semitones, &wholeSemitones);

    // Octaves are numbered from C, a quarter octave below A, and the half-semitone (1/24 octave)
    // added before truncation lets a note just under C round into the next octave. Only octaves 0
    // to 8 are named.
    const double o = n - 0.25;
    if (! (o >= 0.0) || o + 1.0 / 24.0 >= 9.0)
        return "-";
    const int octave = (int) (o + 1.0 / 24.0);

    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Rounding to the nearest semitone can reach 12, which wraps back to A; the modulo is negative
    // for semitones below 3, hence the correction.
    int index = ((int) std::lround (semitones) - 3) % 12;
    if (index < 0)
        index += 12;

    double cents = centsFraction * 100.0;
    // Cents above 50 are shown as a negative distance to the next note up: 2.7 semitones reads as
    // D# -30.
    if (cents - 50.0 > 0.0)
        cents -= 100.0;

    return juce::String (names[index]) + juce::String (octave) + " " + juce::String ((int) cents);
}

// Turns the stored pixel height under x back into a value in the layer's range; returns false when
// the layer has no columns or x is not finite.
bool HvnZenthraAudioProcessorEditor::layerValueAt (const PlotLayer& layer, float x, float& value)
{
    // The conversion of PlotLayer::getValueTextAt, kept numeric.
    const auto& columns = layer.pixelValues;
    if (columns.empty() || ! std::isfinite (x))
        return false;

    const int count = (int) columns.size();
    const int width = layer.getWidth();
    // With fewer columns than pixels the pixel x is scaled to a column: 512 columns over 1024
    // pixels puts x = 300 on column 150. The index is then clamped to the column range.
    const float position = count < width ? x * (float) count / (float) width : x;
    const int index = position <= 0.0f ? 0 : position >= (float) (count - 1) ? count - 1 : (int) position;

    const float height = (float) layer.getHeight();
    float y = columns[(size_t) index];
    if (layer.inverted)
        y = -y;
    if (layer.centred)
        y -= height * 0.5f;
    // Pixel height divided by pixels-per-unit, less the display offset.
    value = y / (height / (layer.maxValue - layer.minValue)) - layer.displayOffset;
    return true;
}

//==============================================================================
HvnZenthraAudioProcessorEditor::CursorInput HvnZenthraAudioProcessorEditor::readCursorInput() const
{
    // One reading of all inputs, so every update in a tick sees the same mouse and keys.
    CursorInput input;
    input.mouse = display.getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition());
    const auto mods = juce::ModifierKeys::currentModifiers;
    input.buttonHeld = mods.isAnyMouseButtonDown();
    input.shiftHeld = mods.isShiftDown();
    input.editorFocused = hasKeyboardFocus (true);
    return input;
}

void HvnZenthraAudioProcessorEditor::updateZoomFadeRepaint (const CursorInput& input)
{
    auto& plot = display.plot;
    // While shift is held over the focused editor the ruler and tooltip are repainted every tick.
    if (input.editorFocused && input.shiftHeld)
    {
        display.horizontalRuler.repaint();
        display.tooltip.repaint();
    }
    else
    {
        // Moving, or come to rest in the last frame: the ruler's labels follow the zoom.
        const bool settledNow = plot.zoomSettled.exchange (false);
        if (plot.zoomMoving.load() || settledNow)
        {
            display.horizontalRuler.repaint();
            display.tooltip.repaint();
        }
    }

    // An unfocused editor cannot keep a zoom request alive.
    if (! input.editorFocused)
        plot.zoomRequested = false;
}

void HvnZenthraAudioProcessorEditor::updateCursorMarkers (const CursorInput& input)
{
    auto& plot = display.plot;
    const float width = (float) display.getWidth(), height = (float) display.getHeight();
    const auto mouse = input.mouse;
    // Markers use the whole display area; the plot's cross below uses the plot's own size.
    const bool inside = insideArea (mouse, width, height);

    // The plot draws its cross and zooms around the mouse it is told.
    plot.setMousePosition (mouse, insideArea (mouse, (float) plot.getWidth(), (float) plot.getHeight()));

    const float t = width > 0.0f ? mouse.x / width : 0.0f;
    // u counts from the bottom edge, so the top of the display maps to maxDb.
    const float u = height > 0.0f ? (height - mouse.y) / height : 0.0f;
    const float fMin = plot.minFrequency, fMax = plot.maxFrequency;
    float frequency = fMin;
    if (t >= 1.0f)
        frequency = fMax;
    else if (t > 0.0f)
        frequency = std::exp (std::log (fMin) + t * (std::log (fMax) - std::log (fMin)));
    float level = plot.minDb;
    if (u >= 1.0f)
        level = plot.maxDb;
    else if (u > 0.0f)
        level = plot.minDb + u * (plot.maxDb - plot.minDb);

    const bool shown = plot.inspecting.load() && inside;

    const auto move = [shown] (Ruler& ruler, float value)
    {
        const bool wasShown = ruler.markerShown;
        if (ruler.markerValue != value || ruler.markerShown != shown)
        {
            ruler.markerValue = value;
            ruler.markerShown = shown;
        }
        // A marker that has just been hidden is repainted once more so it is erased.
        if (shown || wasShown)
            ruler.repaint();
    };
    move (display.horizontalRuler, frequency);
    move (display.verticalRuler, level);
    // The ruler's zoom amount follows the plot's zoom fade earlier in the tick.
}

void HvnZenthraAudioProcessorEditor::updateCursorReadout (const CursorInput& input)
{
    auto& tip = display.tooltip;
    auto& plot = display.plot;
    const auto mouse = input.mouse;
    // The tooltip shows only while a mouse button is held over the plot.
    const bool shown = input.buttonHeld && insideArea (mouse, (float) plot.getWidth(), (float) plot.getHeight());
    const int o = r (30.0f);

    if (shown)
    {
        tip.lines.clearQuick();
        // Lines are ordered level text, one line per plot, then frequency text, and lineColours
        // below is filled in the same order so the two lists stay aligned.
        tip.lines.add (display.verticalRuler.getMarkerText (true));
        for (int n = 0; n < FrequencyMagnitudeDisplay::numPlots; ++n)
        {
            if (! parameter (plotParamIndex (n, plotParamVisible)).getBoolValue())
            {
                // A hidden plot keeps its slot as an empty line so the later lines keep their
                // colours.
                tip.lines.add ({});
                continue;
            }
            const auto text = display.layers[(size_t) n]->getValueTextAt (mouse.x);
            float mask = 0.0f;
            // The masking curve of plot n is read from the layer numPlots further on, at index n +
            // 4.
            const bool masked = layerValueAt (*display.layers[(size_t) (n + 4)], mouse.x, mask) && mask < maskedBelowDb;
            // A plot without columns says nothing, masked or not.
            tip.lines.add (masked && text.isNotEmpty() ? "M " + text : text);
        }
        tip.lines.add (display.horizontalRuler.getMarkerText (true));

        if (settingInt ("tooltip", "show_note") == 1)
        {
            tip.noteText = noteNameFor ((double) display.horizontalRuler.markerValue, (double) a4Frequency);
            tip.showNote = true;
        }
        else
        {
            tip.showNote = false;
        }
        tip.repaint();

        const float editorX = mouse.x + (float) display.getX();
        const float across = getWidth() > 0 ? editorX / (float) getWidth() : 0.0f;
        tip.lineColours.clearQuick();
        tip.lineColours.add (ProductPalette::paleWhite);
        for (int n = 0; n < FrequencyMagnitudeDisplay::numPlots; ++n)
            tip.lineColours.add (juce::Colour (spectrumColourAt (display.layers[(size_t) n]->lineColour.get().getARGB(), across)));
        tip.lineColours.add (ProductPalette::paleWhite.withMultipliedBrightness (0.7f));

        // Only non-empty lines, plus a note that exists, count toward the height: four lines give
        // 4 x 18 + 12 = 84 before r.
        int k = 0;
        for (const auto& line : tip.lines)
            if (line.isNotEmpty())
                ++k;
        if (tip.showNote && tip.noteText != "-")
            ++k;
        const int width = r (76.0f);
        const int height = r ((float) (k * 18 + 12));

        const int mx = (int) std::floor (mouse.x), my = (int) std::floor (mouse.y);
        // The tooltip sits below-right of the mouse by o and flips above or left when it would
        // leave the plot.
        int x = mx + o, y = my + o;
        if (y + height > plot.getHeight())
            y = my - o - height;
        if (x + width > plot.getWidth())
            x = mx - o - width;
        tip.setBounds (x, y, width, height);

        const float h = plot.crossShown.load();
        // The cross fade is raised to the fourth power: h = 0.5 gives 0.0625, alpha byte 16.
        const float h4 = h * h * h * h;
        const int a = h4 > 0.0f ? juce::jlimit (0, 255, (int) std::lround (juce::jmin (h4, 2.0f) * 255.0f)) : 0;
        const float alpha = (float) a / 255.0f;
        if (tip.getAlpha() != alpha)
            tip.setAlpha (alpha); // sends the alpha-changed notification itself

        if (! mouseFreeze)
            tip.repaint();
    }

    // Runs on both paths, so the tooltip also hides when the button is released or the mouse
    // leaves the plot.
    tip.setVisible (shown);
}
