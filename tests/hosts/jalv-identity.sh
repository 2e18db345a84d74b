#!/usr/bin/env bash
# jalv-identity.sh BUNDLE URI COMPARE_PROGRAM
# Runs the LV2 in jalv on a private JACK server (dummy driver), plays a 4-channel file into it
# (main L/R, sidechain L/R) and records its output: the output must be the main input, sample
# for sample. Every process started here is stopped again, also when a step fails.
set -euo pipefail

# JACK keeps its servers, clients and semaphores in /dev/shm, shared by every run on the machine
# and left behind by runs that were killed. Where the system allows it, the test runs in a mount
# namespace of its own with a fresh /dev/shm; elsewhere it shares /dev/shm and takes turns.
if [[ -z "${QUILLO_SHM_DONE:-}" ]]; then
    export QUILLO_SHM_DONE=1
    for unshare in "unshare --mount --propagation private" \
                   "unshare --map-root-user --mount --propagation private"; do
        if $unshare true 2>/dev/null; then
            exec $unshare bash -c 'mount -t tmpfs -o mode=1777 quillo-shm /dev/shm 2>/dev/null; exec "$0" "$@"' "$0" "$@"
        fi
    done
fi

bundle="$1" uri="$2" compare="$3"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-host-XXXXXX")
mkdir "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME=
export LV2_PATH
LV2_PATH=$(cd "$(dirname "$bundle")" && pwd)
# A server of our own, never the user's; clients must not start one behind our back. Runs take
# turns (below), so one fixed name serves them all: a run killed before its clean-up leaves an
# entry that the next run's server takes over, instead of filling JACK's table of servers.
export JACK_DEFAULT_SERVER="quillo-test" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1

jackd_pid= jalv_pid= rec_pid= play_pid= watchdog_pid=

stop() { # stop PID: asks first, insists when asking is not enough
    local pid="$1" i
    [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    exec 3>&- 4>&- 2>/dev/null || true
    stop "$watchdog_pid"; stop "$play_pid"; stop "$rec_pid"; stop "$jalv_pid"; stop "$jackd_pid"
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

# poll DESCRIPTION COMMAND...: retries COMMAND until it succeeds, for a bounded number of tries.
poll() {
    local what="$1" i; shift
    for i in $(seq 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "gave up waiting for $what"
}
# A JACK tool waits for its server without end when the server hangs; a run must not.
jack() { timeout 20 "$@" 9>&-; }
connected() { jack jack_lsp -c "$1" | grep -Fxq "   $2"; }
finished() { ! kill -0 "$1" 2>/dev/null; }
# Ports of a client can be connected only once it is active, a little after they appear.
connect() { jack jack_connect "$1" "$2" || connected "$1" "$2"; }

# A JACK client's socket in /dev/shm is named after the client alone, not after its server: two
# runs of this test at once (other build folders included) would take each other's sockets.
# Children must not inherit the lock (9>&-): one left behind would hold it for good.
exec 9>/dev/shm/quillo-host-jack.lock
flock -w 540 9 || fail "another run kept the JACK lock"

# A hung JACK server would keep the lock from every later run: give up after a while instead.
( for i in $(seq 3000); do sleep 0.1; done; kill -TERM $$ ) 9>&- &
watchdog_pid=$!

# Different signals on every channel, with silence around them. -R: repeatable noise; -D: no
# dither, which would put noise into the silence.
sox -R -D -n -r 48000 -b 16 -c 4 "$work/in.wav" \
    synth 1 sine 440 sine 1234 whitenoise square 50 remix 1v0.45 2v0.3 3v0.4 4v0.25 pad 0.25 0.25

# --sync: each cycle waits for every client, so a busy machine slows the run down instead of
# dropping blocks; the longer client timeout keeps a slow client from being thrown out.
jackd --no-realtime --sync --timeout 10000 -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 9>&- &
jackd_pid=$!
jack jack_wait -w -t 15 >/dev/null 2>&1 || fail "the JACK server did not start"

# jalv reads commands from its console; keep that open so that it does not quit.
mkfifo "$work/console"
jalv -x -n quillo "$uri" <"$work/console" >"$work/jalv.log" 2>&1 9>&- &
jalv_pid=$!
exec 3>"$work/console"
poll "jalv's ports" jack jack_lsp quillo:audio_out_2
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv quit"
# Its ports exist a little before the client is active; the recorder connects only once.
poll "jalv to become active" connect quillo:audio_out_2 system:playback_2
jack jack_disconnect quillo:audio_out_2 system:playback_2 || fail "could not disconnect the probe"

jack_rec -f "$work/out.wav" -d 5 -b 32 quillo:audio_out_1 quillo:audio_out_2 >"$work/rec.log" 2>&1 9>&- &
rec_pid=$!
poll "the recorder's connections" connected quillo:audio_out_2 jackrec:input2

# The player waits for a line on its input before it starts: connect it first.
mkfifo "$work/start"
sndfile-jackplay --wait "$work/in.wav" <"$work/start" >"$work/play.log" 2>&1 9>&- &
play_pid=$!
exec 4>"$work/start"
for i in 1 2 3 4; do
    poll "jackplay:out_$i connected" connect "jackplay:out_$i" "quillo:audio_in_$i"
done
echo >&4
exec 4>&-
wait "$play_pid" || fail "sndfile-jackplay failed"
play_pid=
poll "the end of the recording" finished "$rec_pid"
wait "$rec_pid" || fail "jack_rec failed"
rec_pid=
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv quit while playing"

"$compare" "$work/in.wav" "$work/out.wav" 0 1 || fail "the output is not the main input"
