#pragma once

#include <juce_core/juce_core.h>

// Number text that does not depend on the process locale: a host may run with a locale whose
// decimal separator is a comma, and stored files must read the same everywhere.
namespace hvn
{

// Reads a leading number the way C's sscanf("%lf") does: leading blanks, an optional sign, a
// decimal or hexadecimal number; the rest of the text is ignored ("12 dB" gives 12). Non-finite
// results ("nan", "inf", overflow) are refused. Returns false and leaves out alone on failure.
bool scanDouble (const juce::String& text, double& out);

// Reads a leading integer the way sscanf("%d") does. Out-of-range values are refused.
bool scanInt (const juce::String& text, int& out);

// JUCE's String::getIntValue reading (leading blanks, an optional '-', the leading decimal
// digits; a text without them reads 0), except that values beyond the int range stop at its
// ends: JUCE's wraps around, so "2147483648" would read as the most negative int.
int leadingInt (const juce::String& text);

// printf("%.*f", decimals, x), independent of the locale.
juce::String formatFixed (double x, int decimals);

// floor(x + 0.5) clamped into the int range (NaN gives 0), so that "%d" of any double is defined.
int roundToIntClamped (double x);

// printf("%d", roundToIntClamped (x)).
juce::String formatRoundedInt (double x);

// Shortest text that reads back to exactly the same double.
juce::String exactDoubleText (double x);

// Reads a whole text written by exactDoubleText (or any plain decimal number). Surrounding
// blanks are allowed; anything else, and non-finite values, are refused.
bool parseExactDouble (const juce::String& text, double& out);

} // namespace hvn
