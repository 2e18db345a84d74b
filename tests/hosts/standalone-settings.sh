#!/usr/bin/env bash
# standalone-settings.sh STANDALONE OUT_DIR SCALE...
# Starts the real Standalone once per plug-in UI scale (from its settings file, as chosen in an
# earlier session) with a fresh HOME on ALSA's null device, and reads JUCE's own parts of its
# window from screenshots that it keeps in OUT_DIR:
#  - the title: centred on the window, clear of the "Options" button at the left of the title
#    bar and of the close button;
#  - the notice "Audio input is muted to avoid feedback loop": one line in JUCE's own label
#    font, the same pixels at every scale;
#  - Options > Audio/MIDI Settings...: a dialog on a light face with no label framed in black.
set -euo pipefail

standalone="$1" out="$2"; shift 2
scales=("$@")
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no X display (run under xvfb-run)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing (scripts/packages.txt)" >&2; exit 1; }
magick=/usr/bin/convert
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-settings-XXXXXX")
app_pid=
failures=0

stop_app() {
    if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill -TERM "$app_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    app_pid=
}
cleanup() { stop_app; rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() { echo "FAIL (scale $scale): $*" >&2; failures=$((failures + 1)); }

# The Standalone's own visible window of that name. Other tests' windows may come and go on the
# same display meanwhile: one that vanishes during a search ends xdotool with an X error, so a
# search that found nothing is simply made again.
find_window() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | head -n 1 || true; }
# Waits up to $2 tries, 0.2 s apart.
wait_window() {
    local found=
    for _ in $(seq "$2"); do
        found=$(find_window "$1")
        [[ -n "$found" ]] && break
        sleep 0.2
    done
    echo "$found"
}

# geometry WID -> "X Y W H"
geometry() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# grab WID PNG: the window's pixels as the screen shows them.
grab() {
    local x y w h
    read -r x y w h < <(geometry "$1")
    import -window root "$work/screen.png"
    "$magick" "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

# ink PNG WxH+X+Y -> "X Y W H" of the dark pixels (darker than 40 % grey) in that part of the
# picture, relative to the part, or "none".
ink() {
    local part="$work/part.png"
    "$magick" "$1" -crop "$2" +repage -colorspace gray -threshold 40% -negate "$part"
    if [[ $("$magick" "$part" -format '%[fx:maxima.r>0?1:0]' info:) == 0 ]]; then
        echo none
        return
    fi
    "$magick" "$part" -format '%@' info: 2>/dev/null | awk -F'[x+]' '{print $3, $4, $1, $2}'
}

# title_ok PNG WIDTH: the title's ink lies between the Options button (its right edge is 68)
# and the close button, touching neither end of that space, centred within 4 pixels.
title_ok() {
    local from=72 to=$(($2 - 45))
    local found x iw
    found=$(ink "$1" "$((to - from))x22+${from}+2")
    [[ "$found" != none ]] || return 1
    read -r x _ iw _ <<<"$found"
    ((x > 0 && x + iw < to - from)) || return 1
    local twiceCentre=$((2 * from + 2 * x + iw))
    ((twiceCentre - $2 <= 8 && $2 - twiceCentre <= 8))
}

for scale in "${scales[@]}"; do
    rm -rf "$work/home"
    mkdir -p "$work/home/.config/Halvorn"
    export HOME="$work/home" XDG_CONFIG_HOME=
    # Every PCM goes to ALSA's null device: the Standalone gets inputs and outputs, so it mutes
    # its input and shows the notice.
    printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<Halvorn><ui_scale scale="%s"/></Halvorn>\n' "$scale" \
        >"$HOME/.config/Halvorn/HVN Quillo.conf"

    "$standalone" >"$work/standalone.log" 2>&1 &
    app_pid=$!

    wid=$(wait_window '^HVN Quillo$' 150)
    if [[ -z "$wid" ]]; then
        fail "no Standalone window"
        tail -n 20 "$work/standalone.log" >&2 || true
        stop_app
        continue
    fi

    # The window follows the editor, 680 x scale wide plus its frame; then its title is painted.
    want=$(awk -v s="$scale" 'BEGIN { printf "%d", 680 * s + 0.5 }')
    png="$out/standalone-window@$scale.png"
    read -r _ _ w _ < <(geometry "$wid")
    for _ in $(seq 100); do
        read -r _ _ w _ < <(geometry "$wid")
        if ((w >= want)); then
            grab "$wid" "$png"
            title_ok "$png" "$w" && break
        fi
        sleep 0.2
    done
    ((w >= want)) || fail "the window is $w wide, not the editor's $want"
    title_ok "$png" "$w" || fail "the title is not centred clear of the Options and close buttons (see $png)"

    # The notice sits in the 30-pixel band under the 26-pixel title bar, 5 pixels in.
    notice="$out/standalone-notice@$scale.png"
    "$magick" "$png" -crop "400x20+6+32" +repage "$notice"
    found=$(ink "$notice" "400x20+0+0")
    if [[ "$found" == none ]]; then
        fail "no muted-input notice (see $png)"
    else
        read -r _ _ _ ih <<<"$found"
        ((ih <= 16)) || fail "the notice's text is $ih pixels tall: scaled, or drawn over itself (see $notice)"
    fi
    first="$out/standalone-notice@${scales[0]}.png"
    if [[ "$notice" != "$first" ]]; then
        differing=$(compare -metric AE "$first" "$notice" null: 2>&1 || true)
        [[ "$differing" == 0 ]] || fail "the notice differs from scale ${scales[0]} in $differing pixels"
    fi

    # Options (a press opens its menu) > Audio/MIDI Settings..., the menu's first item. A menu
    # ignores clicks for a moment after it opens: the item is clicked until the dialog is there.
    # A slow build may open the dialog only after a round has given up: each round looks first.
    settings=
    settings_title='^Audio/MIDI Settings$'
    find_settings() { find_window "$settings_title"; }
    for _ in $(seq 5); do
        settings=$(find_settings)
        [[ -n "$settings" ]] && break
        menu=$(find_window '^menu$')
        if [[ -z "$menu" ]]; then
            xdotool mousemove --sync --window "$wid" 38 13 click 1
            menu=$(wait_window '^menu$' 25)
        fi
        [[ -n "$menu" ]] || continue
        for _ in $(seq 50); do
            xdotool mousemove --sync --window "$menu" 60 15 click 1 2>/dev/null || true
            settings=$(find_settings)
            [[ -n "$settings" ]] && break 2
            sleep 0.1
        done
    done
    [[ -n "$settings" ]] || settings=$(wait_window "$settings_title" 50)
    if [[ -z "$settings" ]]; then
        fail "Options > Audio/MIDI Settings... opened no settings window"
        import -window root "$out/standalone-screen@$scale.png"
        stop_app
        continue
    fi

    dialog="$out/standalone-settings@$scale.png"
    # Painted: a light face with its list boxes' dark channel rows on it. A slow build maps the
    # window a while before it paints it (the plot then shows through), so it waits up to 30 s.
    for _ in $(seq 150); do
        grab "$settings" "$dialog"
        [[ $("$magick" "$dialog" -colorspace gray -format '%[fx:mean>0.8 && minima.r<0.2 ? 1 : 0]' info:) == 1 ]] && break
        sleep 0.2
    done
    import -window root "$out/standalone-screen@$scale.png"
    [[ $("$magick" "$dialog" -colorspace gray -format '%[fx:mean>0.8?1:0]' info:) == 1 ]] ||
        fail "the settings dialog's face is not light (see $dialog)"
    # A label framed in black leaves a dark line 40 pixels long or longer; text leaves none.
    lines=$("$magick" "$dialog" -colorspace gray -threshold 25% -negate -morphology Erode Rectangle:40x1 \
                -format '%[fx:round(mean*w*h)]' info:)
    [[ "$lines" == 0 ]] || fail "dark frame lines in the settings dialog ($lines pixels, see $dialog)"
    stop_app
done

((failures == 0)) || exit 1
echo "standalone settings: read right at scales ${scales[*]}"
