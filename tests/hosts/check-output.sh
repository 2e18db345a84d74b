#!/usr/bin/env bash
# check-output.sh EXPECTED PROGRAM [ARG...]
# Runs PROGRAM with a HOME of its own; passes when it exits with 0 and every line of EXPECTED
# (blank lines and "#" comments aside) appears as a whole line of its output.
set -euo pipefail

expected="$1"; shift
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-host-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

status=0
HOME="$work/home" XDG_CONFIG_HOME= "$@" >"$work/out" 2>"$work/err" || status=$?
cat "$work/out"
if [[ $status -ne 0 ]]; then
    echo "FAIL: $(basename "$1") exited with $status" >&2
    cat "$work/err" >&2
    exit 1
fi

missing=0
while IFS= read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    if ! grep -Fxq -- "$line" "$work/out"; then
        echo "FAIL: missing line: $line" >&2
        missing=1
    fi
done <"$expected"
exit $missing
