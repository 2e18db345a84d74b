/*
 * Implements the parameter value model. Each parameter keeps a value in its own units and the
 * matching 0..1 position, and each setter updates both together. Reads go through getValue, which
 * clamps the stored value to the display range. Text goes both ways: numbers are formatted with
 * the parameter's decimals, and the optional minimum, centre and maximum texts replace exact end
 * or centre values. Every change raises bits in an atomic word, which other threads test and
 * clear. Snap points come from a comma list or a ":low:high:step" range form, and
 * makeDefaultSnapPoints builds a comma list that it feeds back through setSnapPoints.
 */
#include "framework/core/Parameter.h"

#include "framework/core/NumberText.h"

#include <cmath>

namespace
{
// Clamp that sends NaN to the low end instead of letting it through.
double clampTo (double lo, double hi, double x)
{
    // Any comparison with NaN is false, so NaN lands here as well as every x at or below lo:
    // clampTo (0, 1, NaN) gives 0.
    if (! (x > lo))
        return lo;
    return x > hi ? hi : x;
}

// The "nice" tick length for a span r: 10^p times the nearest of 1, 2, 5, 10 to r / a, where a
// is 10^decimals * r halved until it is at most limit. 0 when r gives no usable step (r <= 0
// or out of range), so that no caller loops on it.
double niceStep (double r, int decimals, double limit)
{
    // Worked example with r = 1, decimals = 2 and limit 90: a = 100 is halved to 50, e = 1 / 50 =
    // 0.02 becomes 2 with p = -2, and the result is 0.02.
    double a = std::pow (10.0, decimals) * r;
    // Rejects NaN, infinity, zero and negative spans before the halving loop, which would never
    // end on infinity.
    if (! (std::isfinite (a) && a > 0.0))
        return 0.0;
    while (a > limit)
        a *= 0.5;

    double e = std::abs (r) / a;
    if (! (std::isfinite (e) && e > 0.0))
        return 0.0;
    // Brings e into [1, 10) and keeps the power of ten in p.
    int p = 0;
    while (e >= 10.0)
    {
        e /= 10.0;
        ++p;
    }
    while (e < 1.0)
    {
        e *= 10.0;
        --p;
    }

    // Ties keep the earlier candidate because the test is strict: e = 1.5 is as close to 1 as to
    // 2, so m stays 1.
    double m = 1.0;
    for (const double candidate : { 2.0, 5.0, 10.0 })
        if (std::abs (e - candidate) < std::abs (e - m))
            m = candidate;

    return std::pow (10.0, p) * m;
}
} // namespace

// Minimum and maximum also become the display range, so a new parameter shows its whole range.
Parameter::Parameter (const juce::String& idSpec, const juce::String& nameIn, const juce::String& unitIn,
                      int decimalsIn, const juce::String& specialTextArgument, double minimumIn,
                      double maximumIn, double defaultIn, int flagsIn)
{
    minimum = displayMinimum = minimumIn;
    maximum = displayMaximum = maximumIn;
    centre = (minimumIn + maximumIn) / 2.0;
    typeName = "Parameter";

    // Only the first '|' splits the spec: "gain|vol" gives id "gain" and alternative id "vol".
    if (idSpec.containsChar ('|'))
    {
        id = idSpec.upToFirstOccurrenceOf ("|", false, false);
        alternativeId = idSpec.fromFirstOccurrenceOf ("|", false, false);
    }
    else
    {
        id = idSpec;
    }

    // The fallback name is the whole spec, alternative id included.
    name = nameIn.isEmpty() ? idSpec : nameIn;
    unit = unitIn;

    defaultValue = initialDefault = defaultIn;
    decimals = decimalsIn;
    flags = flagsIn;
    // The starting value is the default limited to the range, and NaN becomes the minimum.
    value = clampTo (minimum, maximum, defaultIn);

    if (specialTextArgument.isNotEmpty())
    {
        specialTexts.addTokens (specialTextArgument, "|", "\"");
        // Texts are mapped by count: with "Off|Max", "Off" names the minimum and "Max" the
        // maximum. Four or more texts stay in specialTexts but name no value.
        switch (specialTexts.size())
        {
            case 1:
                minimumText = specialTexts[0];
                break;
            case 2:
                minimumText = specialTexts[0];
                maximumText = specialTexts[1];
                break;
            case 3:
                minimumText = specialTexts[0];
                centreText = specialTexts[1];
                maximumText = specialTexts[2];
                break;
            default:
                break;
        }
    }

    // Set last, once the range and flags are known, because the mapping depends on both.
    normalisedValue = valueToNormalised (getValue());
}

Parameter::~Parameter() = default;

juce::String Parameter::getTypeName() const { return typeName; }
juce::String Parameter::getId() const { return id; }
bool Parameter::hasAlternativeId() const { return alternativeId.isNotEmpty(); }
juce::String Parameter::getAlternativeId() const { return alternativeId; }
juce::String Parameter::getName() const { return name; }
juce::String Parameter::getUnit() const { return unit; }
int Parameter::getFlags() const { return flags; }

// Limits the stored position to the positions of the display range. For a range of 0..10 with
// display range 2..8, a stored 0.9 reads as 0.8. Inversion reverses the mapping, so the two bounds
// swap first.
float Parameter::getNormalisedValue() const
{
    float lo = valueToNormalised (displayMinimum);
    float hi = valueToNormalised (displayMaximum);
    if ((flags & inverted) != 0)
        std::swap (lo, hi);
    return std::min (hi, std::max (lo, normalisedValue.load()));
}

void Parameter::setNormalisedValue (bool force, int mask, float n)
{
    // The value is recomputed from n, so value and position never disagree after this call.
    const double v = normalisedToValue (n);
    if (! force)
    {
        // An unforced call with the same position and value changes nothing and raises no bits.
        if (n == normalisedValue && v == value)
            return;
        // A stepped parameter moved within one step keeps its integer value: nothing to report.
        if (getNumSteps() != 0 && getIntValue() == hvn::roundToIntClamped (v))
            mask = 0;
    }
    // The new position is still stored when the mask was cleared above, because setChanged (0)
    // raises nothing.
    normalisedValue = n;
    value = v;
    setChanged (mask);
}

float Parameter::getRulerStep (bool overDisplayRange) const
{
    // Ruler step worked example: for a span of 0..100 with 0 decimals, a = 100 is halved to 50, e
    // = 2 and the step is 2, giving 0.02 of the range per tick.
    const double r = overDisplayRange ? displayMaximum - displayMinimum : maximum - minimum;
    const double step = niceStep (r, decimals, 90.0);
    if (step <= 0.0)
        return 0.0f;
    double result = step / r;
    // The step comes from the display span, and this scales it back to a fraction of the full
    // range, so the result is step / (maximum - minimum) in both modes.
    if (overDisplayRange)
        result *= (displayMaximum - displayMinimum) / (maximum - minimum);
    return static_cast<float> (result);
}

double Parameter::roundValue (double x) const
{
    return roundValueTo (decimals, x);
}

double Parameter::roundValueTo (int d, double x) const
{
    if ((flags & noRounding) != 0)
        return x;
    // Rounds halves toward plus infinity: with d = 0, 2.5 gives 3 and -2.5 gives -2.
    const double scale = std::pow (10.0, d);
    return std::floor (x * scale + 0.5) / scale;
}

int Parameter::getNumSteps() const { return 0; }

double Parameter::nearestStep (double v) const
{
    // The base class reports no steps, so only subclasses that override getNumSteps get rounding
    // here. With minimum 0, a v of 1.4 is stored as 1.
    return getNumSteps() != 0 ? minimum + std::floor (v - minimum + 0.5) : v;
}

void Parameter::setRangeAndDefault (int decimalsIn, bool keepValue, double minimumIn, double maximumIn,
                                    double defaultIn)
{
    // Returns early when nothing differs, so neither rangeChanged nor the value bits are raised.
    if (minimumIn == minimum && maximumIn == maximum && defaultIn == initialDefault && decimalsIn == decimals)
        return;

    // keepValue keeps the stored number: only the position is recomputed, and getValue clamps
    // against the new range. The other branch keeps the slider position instead: a value of 5 in
    // 0..10 becomes 50 in 0..100.
    if (keepValue)
    {
        setRange (minimumIn, maximumIn);
        decimals = decimalsIn;
        normalisedValue = valueToNormalised (getValue());
        setChanged (allValueChanges);
    }
    else
    {
        // Read before setRange, because setRange resets the display range that this read clamps
        // against.
        const float n = getNormalisedValue();
        setRange (minimumIn, maximumIn);
        decimals = decimalsIn;
        setNormalisedValue (true, allValueChanges, n);
    }

    // Both defaults follow the new range, and rangeChanged is raised after the value bits.
    defaultValue = initialDefault = defaultIn;
    setChanged (rangeChanged);
}

void Parameter::setDisplayRange (int decimalsIn, double low, double high, double defaultIn)
{
    // Both readings are taken first so that value bits are raised only when the narrower display
    // range actually moves what readers see. A value of 9 with a new display maximum of 8 reads 8
    // afterwards.
    const double oldValue = getValue();
    const float oldNormalised = getNormalisedValue();

    // The display range is kept inside the full range. low <= high is not checked here.
    displayMinimum = std::max (minimum, low);
    displayMaximum = std::min (maximum, high);
    // Only the initial default changes: the live default and its defaultChanged bit stay as they
    // are.
    initialDefault = defaultIn;
    decimals = decimalsIn;
    setChanged (displayRangeChanged);

    if (getValue() != oldValue || getNormalisedValue() != oldNormalised)
        setChanged (allValueChanges);
}

// Also resets the display range. It raises no change bits and leaves value and position to the
// caller.
void Parameter::setRange (double minimumIn, double maximumIn)
{
    minimum = displayMinimum = minimumIn;
    maximum = displayMaximum = maximumIn;
}

void Parameter::setValue (bool force, double v)
{
    // The position comes from the value clamped to the range, while v itself is stored as given.
    // getValue clamps it on every read.
    const float n = valueToNormalised (v);
    if (! force && v == value && n == normalisedValue)
        return;
    value = v;
    normalisedValue = n;
    setChanged (allValueChanges);
}

double Parameter::getProcessingValue() const { return roundValue (getValue()); }
int Parameter::getIntValue() const { return hvn::roundToIntClamped (getValue()); }
// Any value from 0.5 up counts as on.
bool Parameter::getBoolValue() const { return getValue() >= 0.5; }
double Parameter::getValue() const { return clampTo (displayMinimum, displayMaximum, value); }
// Compares against the full range, not the display range.
bool Parameter::isAtMinimum() const { return getValue() <= minimum; }
bool Parameter::isAtMaximum() const { return getValue() >= maximum; }
bool Parameter::isValueAtMinimum (double x) const { return x <= minimum; }
bool Parameter::isValueAtMaximum (double x) const { return x >= maximum; }
double Parameter::getMinimum() const { return minimum; }
double Parameter::getMaximum() const { return maximum; }
double Parameter::getDefault() const { return defaultValue; }

void Parameter::setDefaultNormalised (float n)
{
    setDefault (normalisedToValue (n));
}

void Parameter::setDefault (double d)
{
    // Setting the same default again raises no defaultChanged bit.
    if (d == defaultValue)
        return;
    defaultValue = d;
    setChanged (defaultChanged);
}

int Parameter::getMinimumInt() const { return hvn::roundToIntClamped (minimum); }
int Parameter::getMaximumInt() const { return hvn::roundToIntClamped (maximum); }
int Parameter::getDefaultInt() const { return hvn::roundToIntClamped (defaultValue); }

juce::String Parameter::getValueText() const { return valueToText (getValue()); }
juce::String Parameter::getValueTextWithUnit() const { return valueToTextWithUnit (getValue()); }

bool Parameter::setValueFromText (const juce::String& text)
{
    float n = 0.0f;
    const bool ok = textToNormalised (text, n);
    // The write is forced, so text matching the current value still raises the value bits. Text
    // that fails to parse changes nothing.
    if (ok)
        setNormalisedValue (true, allValueChanges, n);
    return ok;
}

double Parameter::normalisedToValue (float n) const
{
    double d = n;
    if ((flags & inverted) != 0)
        d = 1.0 - d;
    // Positions at or beyond the ends give the exact minimum or maximum, so n outside 0..1 is
    // clamped and the ends carry no arithmetic error.
    if (d <= 0.0)
        return minimum;
    if (d >= 1.0)
        return maximum;
    return minimum + d * (maximum - minimum);
}

float Parameter::valueToNormalised (double v) const
{
    double f = (clampTo (minimum, maximum, v) - minimum) / (maximum - minimum);
    if ((flags & inverted) != 0)
        f = 1.0 - f;
    return static_cast<float> (f);
}

juce::String Parameter::getTextForNormalised (float n) const
{
    return valueToText (normalisedToValue (n));
}

juce::String Parameter::getTextWithUnitForNormalised (float n) const
{
    return valueToTextWithUnit (normalisedToValue (n));
}

juce::String Parameter::valueToText (double x) const
{
    // The texts are checked in order: minimum, then maximum, then centre. The centre text needs an
    // exact match with the midpoint. With "Off|Max" on 0..10, 0 gives "Off", 10 gives "Max" and 5
    // gives "5".
    if (x <= minimum && minimumText.isNotEmpty())
        return minimumText;
    if (x >= maximum && maximumText.isNotEmpty())
        return maximumText;
    if (x == centre && centreText.isNotEmpty())
        return centreText;
    if (decimals != 0)
        return hvn::formatFixed (roundValue (x), decimals);
    return hvn::formatRoundedInt (x);
}

juce::String Parameter::valueToTextWithUnit (double x) const
{
    if (unit.isEmpty())
        return valueToText (x);
    // The end texts stand alone; the centre text takes the unit.
    if ((x <= minimum && minimumText.isNotEmpty()) || (x >= maximum && maximumText.isNotEmpty()))
        return valueToText (x);
    return valueToText (x) + " " + unit;
}

bool Parameter::textToValue (const juce::String& text, double& out) const
{
    const double current = getValue();

    double parsed = 0.0;
    // A comma is read as a decimal point, so "1,5" gives 1.5. Numbers are tried before the special
    // texts and are not clamped here.
    if (hvn::scanDouble (text.replaceCharacter (',', '.'), parsed))
    {
        out = nearestStep (parsed);
        return true;
    }

    // The special texts match regardless of case.
    if (minimumText.isNotEmpty() && text.equalsIgnoreCase (minimumText))
    {
        out = minimum;
        return true;
    }
    if (maximumText.isNotEmpty() && text.equalsIgnoreCase (maximumText))
    {
        out = maximum;
        return true;
    }
    if (centreText.isNotEmpty() && text.equalsIgnoreCase (centreText))
    {
        out = centre;
        return true;
    }

    // On failure, out holds the current value rather than being left untouched, and callers that
    // read it anyway see that value.
    out = current;
    return false;
}

bool Parameter::textWithUnitToValue (const juce::String& text, double& out) const
{
    return textToValue (text, out);
}

bool Parameter::textToNormalised (const juce::String& text, float& out) const
{
    double v = 0.0;
    const bool ok = textToValue (text, v);
    // Written even on failure, where it is the position of the current value.
    out = valueToNormalised (v);
    return ok;
}

bool Parameter::textWithUnitToNormalised (const juce::String& text, float& out) const
{
    double v = 0.0;
    const bool ok = textWithUnitToValue (text, v);
    out = valueToNormalised (v);
    return ok;
}

bool Parameter::isChanged (int mask) const
{
    return (changeBits.load() & static_cast<uint32_t> (mask)) != 0;
}

bool Parameter::testAndClearChanged (int mask)
{
    const auto bits = static_cast<uint32_t> (mask);
    // A plain load first skips the read-modify-write when none of the bits are set.
    if ((changeBits.load() & bits) == 0)
        return false;
    // fetch_and returns the previous bits, so when threads race, only the call that clears a
    // raised bit reports true for it.
    return (changeBits.fetch_and (~bits) & bits) != 0;
}

void Parameter::setChanged (int mask)
{
    changeBits.fetch_or (static_cast<uint32_t> (mask));
}

void Parameter::setSnapPoints (const juce::String& description)
{
    snapPoints.clearQuick();

    // Comma form: tokens go through textToValue, so numbers and special texts both work, and
    // tokens that fail are skipped. For a range of 0..10, "2,5" gives 0, 2, 5, 10.
    if (! description.startsWithChar (':'))
    {
        juce::StringArray tokens;
        tokens.addTokens (description, ",", "\"");
        for (int i = 0; i < tokens.size(); ++i)
        {
            double v = 0.0;
            if (! textToValue (tokens[i], v))
                continue;
            // The minimum is added only when the first token parses to something else. A first
            // token that fails to parse adds nothing here.
            if (i == 0 && v != minimum)
                snapPoints.add (minimum);
            snapPoints.add (v);
        }
        if (snapPoints.isEmpty() || snapPoints.getLast() != maximum)
            snapPoints.add (maximum);
        return;
    }

    // Range form ":low:high:step". Every loop below refuses a step that does not move it
    // forward, so a bad description leaves the list empty instead of hanging.
    juce::StringArray fields;
    fields.addTokens (description.substring (1), ":", "\"");

    // A missing or unparsable bound falls back to the display range. StringArray returns an empty
    // string for an index past its end.
    double low = displayMinimum;
    double high = displayMaximum;
    double parsed = 0.0;
    if (fields[0].isNotEmpty() && textToValue (fields[0], parsed))
        low = parsed;
    if (fields[1].isNotEmpty() && textToValue (fields[1], parsed))
        high = parsed;

    enum class Mode { none, steps, linear };
    Mode mode = Mode::none;
    double step = 1.0;
    int count = 10;

    const juce::String stepField = fields[2];
    // A step field ending in "S" is a count of equal slider divisions, and 0 or an unparsed count
    // means 10. Otherwise the field is a step in value units, and a trailing "L" walks values even
    // for a parameter whose scale is not linear.
    if (stepField.endsWith ("S"))
    {
        int c = 0;
        hvn::scanInt (stepField, c);
        count = c == 0 ? 10 : c;
        mode = Mode::steps;
    }
    else if (stepField.isNotEmpty())
    {
        double s = 0.0;
        hvn::scanDouble (stepField, s);
        if (s != 0.0)
            step = s;
        if (stepField.endsWith ("L"))
            mode = Mode::linear;
    }

    // Walks x from first while x <= last, appending toValue (x); false when d cannot advance x.
    auto walk = [this] (auto first, auto last, auto d, auto toValue)
    {
        // The first point is always added. A step that is zero, negative, NaN or too small to
        // change x, for example in float precision, empties the list.
        auto x = first;
        do
        {
            snapPoints.add (toValue (x));
            const auto next = static_cast<decltype (x)> (x + d);
            if (! (next > x))
            {
                snapPoints.clearQuick();
                return;
            }
            x = next;
        } while (x <= last);
    };
    auto fromNormalised = [this] (float x) { return normalisedToValue (x); };

    if (mode == Mode::steps)
    {
        const float nLo = valueToNormalised (low);
        const float nHi = valueToNormalised (high);
        // A negative count such as "-3S" or reversed bounds add nothing.
        if (nHi >= nLo && count > 0)
            walk (nLo, nHi, (nHi - nLo) / static_cast<float> (count), fromNormalised);
    }
    else if (mode == Mode::linear || isLinearScale())
    {
        // ":0:10:2" on a linear parameter gives 0, 2, 4, 6, 8, 10.
        if (high >= low)
            walk (low, high, step, [] (double x) { return x; });
    }
    else
    {
        const float nLo = valueToNormalised (low);
        const float nHi = valueToNormalised (high);
        // One value step measured at low, as a distance in position. If low + step lies beyond the
        // range, this can be 0, and walk then empties the list.
        const float nStep = valueToNormalised (low + step) - nLo;
        if (nHi >= nLo)
            walk (nLo, nHi, nStep, fromNormalised);
    }
}

juce::String Parameter::getSnapPointsText() const
{
    juce::StringArray texts;
    // End values may come out as special texts, which setSnapPoints reads back through
    // textToValue.
    for (const double v : snapPoints)
        texts.add (valueToText (v));
    return texts.joinIntoString (",");
}

void Parameter::makeDefaultSnapPoints()
{
    const double r = maximum - minimum;
    // For a range of 0..1 with 2 decimals, the limit of 15 halves a = 100 down to 12.5, e = 0.08
    // becomes 8, the nearest candidate is 10 and the step is 0.1, so this gives about 11 points.
    const double stepN = niceStep (r, decimals, 15.0) / r;
    if (! (std::isfinite (stepN) && stepN > 0.0))
    {
        snapPoints.clearQuick();
        return;
    }

    // x is accumulated, so the last position may overshoot 1 and be skipped; the comma form
    // then appends the maximum.
    juce::String text;
    double x = 0.0;
    do
    {
        // Points pass through text, so each one is rounded to the parameter's decimals when parsed
        // back.
        text << getTextForNormalised (static_cast<float> (x)) << ",";
        x += stepN;
    } while (x <= 1.0);

    setSnapPoints (text.dropLastCharacters (1));
}

bool Parameter::isLinearScale() const { return true; }

Parameter& invalidParameter()
{
    // Deliberately leaked: lists may hand it out during static destruction.
    static Parameter* const instance = new Parameter ("invalid", {}, {}, 0, {}, 0.0, 1.0, 0.0, 0);
    // A single instance with range 0..1 and id "invalid" is shared by every caller of this
    // function, so anything written to it is seen by all of them.
    return *instance;
}
