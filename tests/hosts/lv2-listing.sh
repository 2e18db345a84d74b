#!/usr/bin/env bash
# lv2-listing.sh BUNDLE URI EXPECTED_PORTS VST3_INFO
# lilv's command-line tools, looking only at the folder that holds BUNDLE, must list exactly our
# plug-in, show its name and its ports as EXPECTED_PORTS has them ("symbol kind direction group");
# the bundle's description must carry the version that VST3_INFO (what a VST3 host sees) has.
set -euo pipefail

bundle="$1" uri="$2" expected_ports="$3" vst3_info="$4"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-host-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
export HOME="$work/home"
export LV2_PATH
LV2_PATH=$(cd "$(dirname "$bundle")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

lv2ls >"$work/ls"
echo "lv2ls:"; cat "$work/ls"
[[ "$(cat "$work/ls")" == "$uri" ]] || fail "lv2ls should list exactly $uri"

lv2info "$uri" >"$work/info"
grep -Eq '^[[:space:]]*Name:[[:space:]]+HVN Quillo$' "$work/info" || { cat "$work/info"; fail "no plug-in name in lv2info"; }
grep -Fq "Bundle:            file://$(echo "$LV2_PATH" | sed 's/ /%20/g')/" "$work/info" \
    || { cat "$work/info"; fail "lv2info did not read the bundle from $LV2_PATH"; }

# One line per port: its symbol, what it carries and which way it goes.
awk '
    function flush() { if (symbol != "") print symbol, kind, direction, group; symbol = kind = direction = ""; group = "-" }
    BEGIN { group = "-" }
    /^\tPort [0-9]+:/ { flush(); inPort = 1; next }
    !inPort { next }
    /^\t\t[A-Z][A-Za-z ]*:/ { field = $1 }
    field == "Type:" {
        if ($0 ~ /#AudioPort/) kind = "audio"
        if ($0 ~ /#ControlPort/) kind = "control"
        if ($0 ~ /#AtomPort/) kind = "atom"
        if ($0 ~ /#CVPort/) kind = "cv"
        if ($0 ~ /#InputPort/) direction = "input"
        if ($0 ~ /#OutputPort/) direction = "output"
    }
    field == "Symbol:" && $1 == "Symbol:" { symbol = $2 }
    field == "Group:" && $1 == "Group:" { n = split($2, parts, ":"); group = parts[n] }
    END { flush() }
' "$work/info" >"$work/ports"
echo "ports:"; cat "$work/ports"
diff -u "$expected_ports" "$work/ports" || fail "the LV2 ports differ from $expected_ports"

# lilv-utils does not print LV2 parameters; the bundle's description must declare all 49.
parameters=$(grep -c 'a lv2:Parameter' "$bundle/dsp.ttl" || true)
[[ "$parameters" -eq 49 ]] || fail "the bundle declares $parameters parameters instead of 49"
echo "parameters: $parameters"

# The version as the VST3 carries it: the release's text and LV2's minor and micro version (the
# major version is the URI's). JUCE 7.0.5's LV2 host reads none of them (its plug-in descriptions
# leave the version empty), so only the bundle's text can show it.
version=$(sed -n 's/^version: //p' "$vst3_info")
[[ "$version" =~ ^[0-9]+\.([0-9]+)\.([0-9]+)$ ]] || fail "no version in $vst3_info"
minor="${BASH_REMATCH[1]}" micro="${BASH_REMATCH[2]}"
grep -Fq "doap:revision \"$version\"" "$bundle/dsp.ttl" || fail "the bundle's release is not $version"
grep -Eq "lv2:minorVersion $minor ;" "$bundle/dsp.ttl" || fail "the bundle's minor version is not $minor"
grep -Eq "lv2:microVersion $micro ;" "$bundle/dsp.ttl" || fail "the bundle's micro version is not $micro"
echo "version: $version"
