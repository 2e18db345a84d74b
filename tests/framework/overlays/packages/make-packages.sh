#!/usr/bin/env bash
# Rebuilds the packages that other tools made, which the import tests read. Each holds
# "global.conf" (mode 640) and "presets/user/one.xml" (mode 644), with folder entries.
#   zip-r.zip           zip -r of the folder
#   zip-r-stream.zip    zip -r written into a pipe: sizes in data descriptors after each entry
#   make-archive.zip    Python's shutil.make_archive (zipfile)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/src/presets/user"
printf '<global/>\n' > "$work/src/global.conf"
for i in $(seq 40); do printf 'preset one\n'; done > "$work/src/presets/user/one.xml"
chmod 640 "$work/src/global.conf"
chmod 644 "$work/src/presets/user/one.xml"

rm -f "$here"/zip-r.zip "$here"/zip-r-stream.zip "$here"/make-archive.zip
(cd "$work/src" && zip -q -r -X "$here/zip-r.zip" . && zip -q -r -X - . | cat > "$here/zip-r-stream.zip")
python3 -c 'import shutil, sys; shutil.make_archive(sys.argv[1], "zip", root_dir=sys.argv[2])' \
    "$here/make-archive" "$work/src"
