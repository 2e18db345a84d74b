# jack-session.sh: sourced by the jalv tests, before they read their arguments. It gives the run
# a work folder with its own HOME, points LV2_PATH at the folder that holds BUNDLE, and brings
# the helpers that start, wait for and connect JACK clients and stop them all again at the end
# (also on failure): the pids the caller keeps in jackd_pid, jalv_pid, rec_pid, play_pid and
# watchdog_pid, and the fifos on descriptors 3 and 4.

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

jackd_pid= jalv_pid= rec_pid= play_pid= watchdog_pid= work=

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
    [[ -z "$work" ]] || rm -rf "$work"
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

# jack_session BUNDLE: the work folder, HOME and LV2_PATH; then waits for this run's turn.
jack_session() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-host-XXXXXX")
    mkdir "$work/home"
    export HOME="$work/home" XDG_CONFIG_HOME=
    export LV2_PATH
    LV2_PATH=$(cd "$(dirname "$1")" && pwd)
    # A server of our own, never the user's; clients must not start one behind our back. Runs
    # take turns (below), so one fixed name serves them all: a run killed before its clean-up
    # leaves an entry that the next run's server takes over, instead of filling JACK's table of
    # servers.
    export JACK_DEFAULT_SERVER="quillo-test" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1

    # A JACK client's socket in /dev/shm is named after the client alone, not after its server:
    # two jalv runs at once (other build folders included) would take each other's sockets.
    # Children must not inherit the lock (9>&-): one left behind would hold it for good.
    exec 9>/dev/shm/quillo-host-jack.lock
    flock -w 540 9 || fail "another run kept the JACK lock"

    # A hung JACK server would keep the lock from every later run: give up after a while instead.
    ( for i in $(seq 3000); do sleep 0.1; done; kill -TERM $$ ) 9>&- &
    watchdog_pid=$!
}

# start_jackd PERIOD [SERVER_OPTION...]: the dummy-driver server at 48 kHz.
start_jackd() {
    local period="$1"; shift
    jackd --no-realtime "$@" --timeout 10000 -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "$period" >"$work/jackd.log" 2>&1 9>&- &
    jackd_pid=$!
    jack jack_wait -w -t 15 >/dev/null 2>&1 || fail "the JACK server did not start"
}

# play_into_quillo FILE CHANNELS: plays FILE into jalv's first CHANNELS audio inputs. The player
# waits for a line on its input before it starts: it is connected first.
play_into_quillo() {
    local file="$1" channels="$2" i
    mkfifo "$work/start"
    sndfile-jackplay --wait "$file" <"$work/start" >"$work/play.log" 2>&1 9>&- &
    play_pid=$!
    exec 4>"$work/start"
    for i in $(seq "$channels"); do
        poll "jackplay:out_$i connected" connect "jackplay:out_$i" "quillo:audio_in_$i"
    done
    echo >&4
    exec 4>&-
}
