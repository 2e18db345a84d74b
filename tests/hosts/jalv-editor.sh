#!/usr/bin/env bash
# jalv-editor.sh BUNDLE URI SCREEN_PEAK_PROGRAM PNG [SCREEN_PNG]
# Opens the LV2's own UI in jalv.gtk3 (suil's X11-in-GTK3 wrapper) on the X display of the run,
# with jalv on a private JACK server (dummy driver) and a 1 kHz sine played into it; the screen
# program then finds the editor's window, keeps its picture as PNG and checks that the curve
# peaks at the 1 kHz column. Every process started here is stopped again, also on failure.
set -euo pipefail

# A fresh /dev/shm where the system allows it, as in jalv-identity.sh.
if [[ -z "${QUILLO_SHM_DONE:-}" ]]; then
    export QUILLO_SHM_DONE=1
    for unshare in "unshare --mount --propagation private" \
                   "unshare --map-root-user --mount --propagation private"; do
        if $unshare true 2>/dev/null; then
            exec $unshare bash -c 'mount -t tmpfs -o mode=1777 quillo-shm /dev/shm 2>/dev/null; exec "$0" "$@"' "$0" "$@"
        fi
    done
fi

bundle="$1" uri="$2" screen_peak="$3" png="$4" screen_png="${5:-}"
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no X display (run under xvfb-run)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-host-XXXXXX")
mkdir "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME=
export LV2_PATH
LV2_PATH=$(cd "$(dirname "$bundle")" && pwd)
export JACK_DEFAULT_SERVER="quillo-test" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1

jackd_pid= jalv_pid= play_pid= watchdog_pid=

stop() { # stop PID: asks first, insists when asking is not enough
    local pid="$1" i
    [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    exec 4>&- 2>/dev/null || true
    stop "$watchdog_pid"; stop "$play_pid"; stop "$jalv_pid"; stop "$jackd_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$work"/*.log; do
        [[ -s "$log" ]] && { echo "--- $(basename "$log")" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

poll() {
    local what="$1" i; shift
    for i in $(seq 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "gave up waiting for $what"
}
jack() { timeout 20 "$@" 9>&-; }
connected() { jack jack_lsp -c "$1" | grep -Fxq "   $2"; }
connect() { jack jack_connect "$1" "$2" || connected "$1" "$2"; }

# JACK clients' sockets are named after the client alone: runs take turns (see jalv-identity.sh).
exec 9>/dev/shm/quillo-host-jack.lock
flock -w 540 9 || fail "another run kept the JACK lock"
( for i in $(seq 3000); do sleep 0.1; done; kill -TERM $$ ) 9>&- &
watchdog_pid=$!

# Long enough for any wait below; the player is stopped at the end.
sox -R -D -n -r 48000 -b 16 -c 2 "$work/sine.wav" synth 120 sine 1000 vol 0.5

jackd --no-realtime --timeout 10000 -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 9>&- &
jackd_pid=$!
jack jack_wait -w -t 15 >/dev/null 2>&1 || fail "the JACK server did not start"

jalv.gtk3 -n quillo "$uri" </dev/null >"$work/jalv.log" 2>&1 9>&- &
jalv_pid=$!
poll "jalv's ports" jack jack_lsp quillo:audio_in_2
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv.gtk3 quit"

mkfifo "$work/start"
sndfile-jackplay --wait "$work/sine.wav" <"$work/start" >"$work/play.log" 2>&1 9>&- &
play_pid=$!
exec 4>"$work/start"
for i in 1 2; do
    poll "jackplay:out_$i connected" connect "jackplay:out_$i" "quillo:audio_in_$i"
done
echo >&4
exec 4>&-

"$screen_peak" --size 680x539 --rate 48000 --seconds 60 --png "$png" \
    ${screen_png:+--screen-png "$screen_png"} 9>&- || fail "the editor's picture failed its check"
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv.gtk3 quit while playing"
