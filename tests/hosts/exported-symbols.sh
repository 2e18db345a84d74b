#!/usr/bin/env bash
# exported-symbols.sh LIBRARY SYMBOL...: the library's defined dynamic symbols are exactly the
# given ones. Any other would let a host's definition of the same name take its place.
set -euo pipefail
library=$1; shift
actual=$(nm -D --defined-only "$library" | awk '{ print $NF }' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [[ "$actual" != "$expected" ]]; then
    echo "$library: defined dynamic symbols differ from the entry points (< expected, > found):"
    diff <(echo "$expected") <(echo "$actual") | head -40 || true
    echo "$(echo "$actual" | grep -c .) symbols in all"
    exit 1
fi
echo "$library exports only: $*"
