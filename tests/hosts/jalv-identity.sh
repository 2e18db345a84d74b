#!/usr/bin/env bash
# jalv-identity.sh BUNDLE URI COMPARE_PROGRAM
# Runs the LV2 in jalv on a private JACK server (dummy driver), plays a 4-channel file into it
# (main L/R, sidechain L/R) and records its output: the output must be the main input, sample
# for sample. Every process started here is stopped again, also when a step fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/jack-session.sh"

bundle="$1" uri="$2" compare="$3"
jack_session "$bundle"

# Different signals on every channel, with silence around them. -R: repeatable noise; -D: no
# dither, which would put noise into the silence.
sox -R -D -n -r 48000 -b 16 -c 4 "$work/in.wav" \
    synth 1 sine 440 sine 1234 whitenoise square 50 remix 1v0.45 2v0.3 3v0.4 4v0.25 pad 0.25 0.25

# --sync: each cycle waits for every client, so a busy machine slows the run down instead of
# dropping blocks; the longer client timeout keeps a slow client from being thrown out.
start_jackd 256 --sync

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

play_into_quillo "$work/in.wav" 4
wait "$play_pid" || fail "sndfile-jackplay failed"
play_pid=
poll "the end of the recording" finished "$rec_pid"
wait "$rec_pid" || fail "jack_rec failed"
rec_pid=
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv quit while playing"

"$compare" "$work/in.wav" "$work/out.wav" 0 1 || fail "the output is not the main input"
