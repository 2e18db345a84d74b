#!/usr/bin/env bash
# reference-editor.sh REFERENCE_STATE_TOOL HOST_EDITOR VST3_BUNDLE PNG
# A session restored from a host's state shows its reference plot at once: the tool analyses a
# generated reference mix and writes a state whose plot 1 shows that file (an orange line); our
# host program restores the state into the VST3 before opening its editor, with a 1 kHz sine
# playing. The live plot must still peak at the 1 kHz column (the host program checks that) and
# the reference line must cross the plot right of the legend.
set -euo pipefail

tool="$1" host="$2" vst3="$3" png="$4"
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no X display (run under xvfb-run)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-reference-XXXXXX")
trap 'rm -rf "$work"' EXIT

"$tool" --wav "$work/Reference Mix.wav" --state "$work/reference.state" --seconds 5
mkdir -p "$(dirname "$png")"
"$host" --vst3 "$vst3" --state "$work/reference.state" --png "$png"

# Plot 1's colour Orange draws its line in #FFCC99; the legend sits at the left.
pixels=$(/usr/bin/convert "$png" -crop 340x440+330+40 +repage -alpha set -fuzz 12% \
    -transparent '#FFCC99' -alpha extract -negate -format '%[fx:round(mean*w*h)]' info:)
echo "reference line pixels right of the legend: $pixels"
if (( pixels < 40 )); then
    echo "FAIL: the restored reference plot is not drawn" >&2
    exit 1
fi
