/*
 * Paints the frequency and level rulers over the plot: grey tick labels computed from the stored
 * range and, while markerShown is set, a badge with a pointer and the marker's value. The owner
 * sets the range through setRange, which repaints only on a change, and writes scale, zoomAmount,
 * markerValue and nyquistFrequency directly. Every length goes through truncated, so labels and
 * badges grow with the UI scale.
 */
#include "display/Ruler.h"

#include "display/ProductPalette.h"
#include "framework/core/TypefaceCache.h"

#include <cmath>

void drawRulerText (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h,
                    float fontHeight, juce::Justification justification, juce::Colour colour)
{
    g.setFont (getSemiBoldFont (fontHeight));
    g.setColour (colour);
    g.drawText (text, juce::Rectangle<float> ((float) x, (float) y, (float) w, (float) h), justification, true);
}

//==============================================================================
Ruler::Ruler()
{
    // Painted only after a repaint request, not with every frame of the plot beneath.
    setBufferedToImage (true);
    // Clicks and drags pass through to the plot below, for the ruler and for any children.
    setInterceptsMouseClicks (false, false);
}

Ruler::~Ruler() = default;

juce::String Ruler::getMarkerText (bool) const
{
    return {};
}

// Exact float comparison, so any change, however small, counts as a new range.
bool Ruler::hasRange (float dbLow, float dbHigh, float frequencyLow, float frequencyHigh) const noexcept
{
    return minDb == dbLow && maxDb == dbHigh && minFrequency == frequencyLow && maxFrequency == frequencyHigh;
}

bool Ruler::setRange (float newMinDb, float newMaxDb, float newMinFrequency, float newMaxFrequency)
{
    // An unchanged range causes no repaint, and the false result tells the caller that nothing
    // moved.
    if (hasRange (newMinDb, newMaxDb, newMinFrequency, newMaxFrequency))
        return false;

    minDb = newMinDb;
    maxDb = newMaxDb;
    minFrequency = newMinFrequency;
    maxFrequency = newMaxFrequency;
    repaint();
    return true;
}

juce::Colour Ruler::badgeColour()
{
    return ProductPalette::plotBlue.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.3f);
}

bool Ruler::frequencyRangeIsDrawable() const noexcept
{
    // Both ends must be positive because positions on this axis are taken from logarithms.
    return std::isfinite (minFrequency) && std::isfinite (maxFrequency)
        && minFrequency > 0.0f && maxFrequency > 0.0f && minFrequency != maxFrequency;
}

bool Ruler::levelRangeIsDrawable() const noexcept
{
    return std::isfinite (minDb) && std::isfinite (maxDb) && minDb != maxDb;
}

//==============================================================================
HorizontalRuler::~HorizontalRuler() = default;

juce::String HorizontalRuler::getMarkerText (bool withUnit) const
{
    const juce::String unit (withUnit ? "Hz" : "");

    if (! markerShown)
        return {};

    // Values up to 4.4 show as "DC"; below 1000 Hz with one decimal, e.g. 440 gives "440.0 Hz";
    // above, in kilohertz with two decimals when zoomAmount is over 0.5, e.g. 2500 gives "2.50
    // kHz", otherwise with one.
    if ((double) markerValue <= 4.4)
        return "DC";

    if (markerValue < 1000.0f)
        return juce::String (markerValue, 1) + " " + unit;

    return juce::String (markerValue / 1000.0f, zoomAmount > 0.5f ? 2 : 1) + " k" + unit;
}

int HorizontalRuler::getMouseColumn() const
{
    return getMouseXYRelative().x;
}

std::vector<HorizontalRuler::Label> HorizontalRuler::getLabels (int mouseX) const
{
    std::vector<Label> labels;

    // Candidates are 1, 2 and 5 times each power of ten from 10 up; the first candidate above
    // maxFrequency ends the search.
    if (maxFrequency < 10.0f || ! frequencyRangeIsDrawable())
        return labels;

    const auto width = (float) getWidth();
    const float z = 3.0f * zoomAmount;
    const float logMin = std::log (minFrequency);
    const float logSpan = std::log (maxFrequency) - logMin;
    const int left = truncated (40.5f);
    const int right = getWidth() - truncated (15.5f);
    static constexpr float steps[] = { 1.0f, 2.0f, 5.0f };

    for (double decade = 10.0; decade <= (double) maxFrequency; decade *= 10.0)
    {
        for (auto step : steps)
        {
            const auto f = (float) (decade * step);

            if (f > maxFrequency)
                return labels;

            const float t = (std::log (f) - logMin) / logSpan;
            // This is x + z(x − mouseX): the column under the mouse stays put and the others
            // spread from it by 1 + z; e.g. z 3, mouse 500 and x 510 give 540. The pixel is
            // floored and moved half a pixel left first.
            const float x = ((float) (int) (t * width) - 0.5f) * (1.0f + z) - (float) mouseX * z;

            // Only labels strictly inside the margins are kept, so those zoomed off either side
            // are dropped; the text is rounded, e.g. 20 gives "20", 2000 gives "2k", 20000 gives
            // "20k".
            if ((float) left < x && x < (float) right)
                labels.push_back ({ f, x, f < 1000.0f ? juce::String ((int) (f + 0.5f))
                                                      : juce::String ((int) (f / 1000.0f + 0.5f)) + "k" });
        }
    }

    return labels;
}

float HorizontalRuler::getMarkerX() const
{
    const float t = (std::log (markerValue) - std::log (minFrequency))
                  / (std::log (maxFrequency) - std::log (minFrequency));
    // At least 34 × scale, so the 46-wide badge centred here keeps 11 pixels from the left edge at
    // scale 1.
    return std::max (t * (float) getWidth(), 34.0f * scale);
}

juce::Colour HorizontalRuler::getMarkerTextColour() const
{
    const auto white = ProductPalette::white;

    // The negated comparison also gives white when markerValue is NaN; with nyquistFrequency at
    // its default 0, every positive value is dimmed.
    if (! (markerValue > nyquistFrequency))
        return white;

    // Above the Nyquist frequency the value is not measured: the text is dimmed, alpha kept.
    const auto dim = [] (juce::uint8 channel) { return (juce::uint8) ((float) channel * 0.45454544f); };
    // Each colour channel is scaled and truncated, e.g. 255 × 0.45454544 gives 115.
    return juce::Colour (dim (white.getRed()), dim (white.getGreen()), dim (white.getBlue()), white.getAlpha());
}

void HorizontalRuler::paint (juce::Graphics& g)
{
    const float s = scale;
    const int c = truncated (0.5f);

    // Each label's text sits in a 40-wide box centred on its column, starting 20 pixels to its
    // left at scale 1.
    for (const auto& label : getLabels (getMouseColumn()))
        drawRulerText (g, label.text, (int) label.x + c - truncated (20.5f), c + truncated (4.5f),
                       truncated (40.5f), truncated (20.5f), 15.0f * s, juce::Justification::centred,
                       ProductPalette::rulerGrey);

    // The badge needs a positive, finite marker because getMarkerX takes its logarithm.
    if (! markerShown || ! frequencyRangeIsDrawable() || ! (markerValue > 0.0f) || ! std::isfinite (markerValue))
        return;

    const float xp = getMarkerX();
    const float xm = xp + (float) c;
    const float cf = (float) c;
    const auto colour = badgeColour();

    g.setColour (colour);
    g.fillRoundedRectangle (xm - 23.0f * s, 4.0f * s + cf, 46.0f * s, 20.0f * s, 2.0f * s);

    juce::Path pointer;
    // For DC the pointer sits at the badge's left and points left; otherwise it points up from the
    // badge's top edge at the marker column.
    if ((double) markerValue <= 4.4)
        pointer.addTriangle (xm - 20.0f * s, 7.0f * s + cf, xm - 25.0f * s, 12.0f * s + cf, xm - 20.0f * s, 17.0f * s + cf);
    else
        pointer.addTriangle (xm, cf, xm - 5.0f * s, 5.0f * s, xm + 5.0f * s, 5.0f * s);
    g.fillPath (pointer);

    drawRulerText (g, getMarkerText (false), (int) xp + c - truncated (20.5f), truncated (3.5f) + c,
                   truncated (40.5f), truncated (22.5f), 15.0f * s, juce::Justification::centred,
                   getMarkerTextColour());
}

//==============================================================================
VerticalRuler::~VerticalRuler() = default;

juce::String VerticalRuler::getMarkerText (bool withUnit) const
{
    if (! markerShown)
        return {};

    // Rounded to tenths, e.g. −12.34 gives "−12.3 dB".
    return juce::String (std::roundf (markerValue * 10.0f) / 10.0f, 1) + (withUnit ? " dB" : "");
}

std::vector<VerticalRuler::Label> VerticalRuler::getLabels() const
{
    std::vector<Label> labels;

    if (! levelRangeIsDrawable())
        return labels;

    // lo and hi are the range ends rounded inward to tens, and n counts the ten-steps between
    // them. E.g. −180..10: n 19 becomes 20, labels 0 down to −180; −60..0: n 6 stays, labels −10
    // to −50; −40..0: n 4 becomes 5, labels −10 to −40.
    const float lo = std::ceil (minDb * 0.1f) * 10.0f;
    const float hi = std::floor (maxDb * 0.1f) * 10.0f;
    int n = (int) ((hi - lo) / 10.0f);

    // Raising n gives the bottom value its label; the top value never gets one.
    if ((n > 0 && n % 2 == 1) || n == 4)
        ++n;

    const auto height = (float) getHeight();

    for (int m = 1; m < n; ++m)
    {
        const float level = hi - 10.0f * (float) m;
        // The top of the ruler is maxDb and the bottom is minDb, linear in between.
        const float y = height - (level - minDb) / (maxDb - minDb) * height;
        labels.push_back ({ level, y, juce::String (juce::roundToInt (level)) });  // whole tens
    }

    return labels;
}

float VerticalRuler::getMarkerY() const
{
    const auto height = (float) getHeight();
    return height - (markerValue - minDb) / (maxDb - minDb) * height;
}

void VerticalRuler::paint (juce::Graphics& g)
{
    const float s = scale;
    const int c = truncated (0.5f);

    for (const auto& label : getLabels())
        drawRulerText (g, label.text, c + truncated (8.5f), (int) label.y - truncated (10.5f),
                       truncated (26.5f), truncated (20.5f), 15.0f * s, juce::Justification::centredRight,
                       ProductPalette::rulerGrey);

    if (! markerShown || ! levelRangeIsDrawable() || ! std::isfinite (markerValue))
        return;

    const float y = getMarkerY();
    if (std::abs (y) > 1.0e6f)
        return; // far off the ruler: nothing to show, and no pixel position to convert
    const auto colour = badgeColour();

    g.setColour (colour);
    // The badge is 42 wide at 6 × scale from the left, and its pointer at 48 points right toward
    // the plot.
    g.fillRoundedRectangle (6.0f * s + (float) c, y + (float) c - (float) truncated (10.5f), 42.0f * s, 20.0f * s, 2.0f * s);

    const auto xa = (float) truncated (48.5f);
    juce::Path pointer;
    pointer.addTriangle (xa, y - 5.0f * s, xa + 5.0f * s, y, xa, y + 5.0f * s);
    g.fillPath (pointer);

    drawRulerText (g, getMarkerText (false), (int) (16.0f * s) + c - truncated (17.5f), (int) (y - (float) truncated (10.5f)),
                   truncated (44.5f), truncated (20.5f), 15.0f * s, juce::Justification::centredRight,
                   ProductPalette::white);
}
