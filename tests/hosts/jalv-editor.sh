#!/usr/bin/env bash
# jalv-editor.sh BUNDLE URI SCREEN_PEAK_PROGRAM PNG [SCREEN_PNG]
# Opens the LV2's own UI in jalv.gtk3 (suil's X11-in-GTK3 wrapper) on the X display of the run,
# with jalv on a private JACK server (dummy driver) and a 1 kHz sine played into it; the screen
# program then finds the editor's window, keeps its picture as PNG and checks that the curve
# peaks at the 1 kHz column. Every process started here is stopped again, also on failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/jack-session.sh"

bundle="$1" uri="$2" screen_peak="$3" png="$4" screen_png="${5:-}"
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no X display (run under xvfb-run)" >&2; exit 1; }
jack_session "$bundle"

# Long enough for any wait below; the player is stopped at the end.
sox -R -D -n -r 48000 -b 16 -c 2 "$work/sine.wav" synth 120 sine 1000 vol 0.5

start_jackd 512

jalv.gtk3 -n quillo "$uri" </dev/null >"$work/jalv.log" 2>&1 9>&- &
jalv_pid=$!
poll "jalv's ports" jack jack_lsp quillo:audio_in_2
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv.gtk3 quit"

play_into_quillo "$work/sine.wav" 2

"$screen_peak" --size 680x539 --rate 48000 --seconds 60 --png "$png" \
    ${screen_png:+--screen-png "$screen_png"} 9>&- || fail "the editor's picture failed its check"
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv.gtk3 quit while playing"
