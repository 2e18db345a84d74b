#!/usr/bin/env bash
# standalone-editor.sh STANDALONE SCREEN_PEAK_PROGRAM PNG SCREEN_PNG
# Starts the Standalone on the X display of the run with a fresh HOME and checks that the
# analyser window opens at 680x539 at scale 1.0: its OpenGL plot is an X window of 680x510
# below the 29-pixel toolbar. It runs without a sound card ("<< none >>"), so the curve is not
# checked: ALSA can feed it a file only through its null device, which has no clock, and the
# Standalone's audio thread then spins at full speed.
set -euo pipefail

standalone="$1" screen_peak="$2" png="$3" screen_png="$4"
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no X display (run under xvfb-run)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-host-XXXXXX")
mkdir -p "$work/home/.config"
export HOME="$work/home" XDG_CONFIG_HOME=
app_pid=

cleanup() {
    if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill -TERM "$app_pid" 2>/dev/null || true
        for i in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

"$standalone" >"$work/standalone.log" 2>&1 &
app_pid=$!

if ! "$screen_peak" --size 680x510 --above 29 --no-check --seconds 20 --png "$png" --screen-png "$screen_png"; then
    echo "FAIL: no analyser plot of 680x510 on the screen" >&2
    tail -n 30 "$work/standalone.log" >&2 || true
    exit 1
fi
kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the Standalone quit" >&2; exit 1; }
