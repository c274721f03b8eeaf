#!/usr/bin/env bash
# Plays the sample game in full screen on private Xvfb displays of 1920x1080, 3440x1440 and
# 1280x1024, as a player does: names a player, ticks "Full screen" in Options, and checks what
# the display shows. The picture must cover the display centred, with black bars beside it on
# the two screens wider than 3:2 and none on the 5:4 one; the game's cursor must be drawn; a
# click on Play must open the harbour's map; unticked again, the window must come back at its
# place and size; and a new start of the same player must open in full screen. A new player's
# Play is answered as a player does: "Casual", then the story's Skip.
#
#   bash scripts/fullscreen_check.sh [game folder] [--wm COMMAND] [--display N]
#
# The game folder defaults to build/release/game (scripts/play.sh builds it). With --wm the
# runs happen under that window manager too (for example "twm" or "openbox"); without it no
# window manager runs, as on a bare X server. With --display the X servers take the display
# N (on a shared machine, a number of one's own); else the first free one. Needs Xvfb, xdotool and ImageMagick's import
# and convert. Exit status 0 when every check passed; each check prints one line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$root/build/release/game
[[ $# -gt 0 && $1 != --* ]] && { game=$1; shift; }
wm=""
display_number=""
while [[ $# -gt 0 ]]; do
    [[ $1 == --wm ]] && { wm=$2; shift; }
    [[ $1 == --display ]] && { display_number=$2; shift; }
    shift
done
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[[ -x $game/kelmora ]] || { echo "no game in $game" >&2; exit 2; }

work=$(mktemp -d)
failures=0
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
    for pid in $game_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

check() {  # check "what" condition...
    local what=$1
    shift
    if "$@"; then
        echo "ok    $what"
    else
        echo "FAIL  $what"
        failures=$((failures + 1))
    fi
}

# The pixel of a screenshot as "R G B".
pixel() {
    convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)] %[fx:int(255*p{'"$2,$3"'}.g)] %[fx:int(255*p{'"$2,$3"'}.b)]' info:
}
is_black() { [[ $(pixel "$@") == "0 0 0" ]]; }
not_black() { ! is_black "$@"; }
# Some pixel of the box differs between two screenshots (the cursor drawn in one of them).
differs_in() {  # differs_in a.png b.png x y w h
    [[ $(convert "$1" "$2" -crop "$5x$6+$3+$4" +repage -compose difference -composite \
        -format '%[fx:maxima.r+maxima.g+maxima.b > 0.1]' info:) == 1 ]]
}
window() { xdotool search --name '^Kelmora$' 2>/dev/null | head -1; }
geometry() {  # "x y w h" of the game's window
    local id
    id=$(window)
    [[ -n $id ]] || return 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
}
shot() { import -window root "$work/$1.png"; }

# Logical screen point (1024x768) to the window's pixels, by the window's size: each axis
# scaled alone up to an aspect of 1.5, else one scale with bars beside the picture.
to_window() {  # to_window lx ly -> "x y"
    local g w h
    g=$(geometry) || return 1
    read -r _ _ w h <<<"$g"
    awk -v lx="$1" -v ly="$2" -v w="$w" -v h="$h" 'BEGIN {
        if (w / h <= 1.5) { printf "%d %d\n", lx * w / 1024, ly * h / 768 }
        else { s = h / 768; printf "%d %d\n", (w - 1024 * s) / 2 + lx * s, ly * s } }'
}
click() {  # click at a logical point
    local id xy
    id=$(window)
    xy=$(to_window "$1" "$2") || return 1
    xdotool windowfocus "$id" 2>/dev/null
    # shellcheck disable=SC2086
    xdotool mousemove --window "$id" $xy
    sleep 0.4
    xdotool click 1
    sleep "${3:-1.5}"
}
move() {
    local id xy
    id=$(window)
    xy=$(to_window "$1" "$2") || return 1
    # shellcheck disable=SC2086
    xdotool mousemove --window "$id" $xy
    sleep 0.5
}

start_game() {
    (cd "$work/game" && XDG_DATA_HOME="$work/home" ASAN_OPTIONS=detect_leaks=0 exec ./kelmora \
        >>"$work/game.out" 2>&1) &
    game_pid=$!
    for _ in $(seq 60); do
        [[ -n $(window) ]] && break
        sleep 0.5
    done
    sleep 8
}
stop_game() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}
# The harbour's map is sand coloured at the top, where the menu's and the story's sky is blue.
map_rgb() {
    local cx cy
    shot map
    read -r cx cy <<<"$(to_window 512 120)"
    pixel "$work/map.png" "$cx" "$cy"
}
map_shown() {
    local r g b
    read -r r g b <<<"$(map_rgb)"
    [[ -n $b ]] && ((r > b + 30))
}
# The menu's dialogs (the name, the difficulty) have a dark inside (27 34 51) at (600, 300).
dialog_shown() {
    local cx cy r g b
    shot dialog
    read -r cx cy <<<"$(to_window 600 300)"
    read -r r g b <<<"$(pixel "$work/dialog.png" "$cx" "$cy")"
    [[ -n $b ]] && ((r < 40 && g < 48 && b > 38 && b < 64))
}
# Clicks the point until the dialog is shown (or gone), at most ten times.
click_until() {  # click_until shown|gone x y
    local _
    for _ in $(seq 10); do
        click "$2" "$3" 1
        for _ in 1 2 3; do
            if dialog_shown; then [[ $1 == shown ]] && return 0; else [[ $1 == gone ]] && return 0; fi
            sleep 1
        done
    done
    return 1
}
full_screen_toggle() {  # the main menu's Options: the box, then OK, until the window changes
    local before
    before=$(geometry)
    # On a busy machine a click can come before its dialog: the whole toggle is tried again.
    for _ in 1 2 3; do
        click 512 366 2
        click 348 377 1
        click 432 472 1
        for _ in $(seq 30); do
            [[ $(geometry) != "$before" ]] && { sleep 3; return; }
            sleep 0.5
        done
    done
}

run_display() {  # run_display W H
    local w=$1 h=$2 display
    if [[ -n $display_number ]]; then
        Xvfb ":$display_number" -screen 0 "${w}x${h}x24" -nolisten tcp 2>/dev/null &
        echo "$display_number" >"$work/display"
    else
        Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    fi
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    display=":$(head -1 "$work/display")"
    export DISPLAY=$display
    # A game started before the server answers takes the desktop for a small one (1024x768)
    # and opens in full screen.
    for _ in $(seq 100); do
        [[ $(xdotool getdisplaygeometry 2>/dev/null) == "$w $h" ]] && break
        sleep 0.1
    done
    if [[ -n $wm ]]; then
        $wm >/dev/null 2>&1 &
        wm_pid=$!
        sleep 1
    fi
    rm -rf "$work/home" "$work/game"
    cp -r "$game" "$work/game"
    echo "== ${w}x${h}${wm:+ under $wm}"

    start_game
    for _ in 1 2 3; do click 10 10 2.5; done
    sleep 1
    move 432 378
    xdotool type --delay 150 Anna
    click 432 472 3
    local windowed
    windowed=$(geometry)
    # A window, not the whole display: the game took the desktop for a larger one than 1024x768.
    check "a window at first ($windowed)" test -n "$windowed" -a "$windowed" != "0 0 $w $h"

    full_screen_toggle
    check "full screen covers the display ($(geometry))" test "$(geometry)" = "0 0 $w $h"
    move 900 700
    shot away
    move 700 150
    shot cursor
    local cx cy
    read -r cx cy <<<"$(to_window 700 150)"
    check "the game's cursor is drawn" differs_in "$work/away.png" "$work/cursor.png" "$cx" "$cy" 24 24
    read -r cx cy <<<"$(to_window 512 384)"
    check "the picture's middle is drawn" not_black "$work/cursor.png" "$cx" "$cy"
    if awk -v w="$w" -v h="$h" 'BEGIN { exit !(w / h > 1.5) }'; then
        check "a black bar at the left" is_black "$work/cursor.png" 4 $((h / 2))
        check "a black bar at the right" is_black "$work/cursor.png" $((w - 5)) $((h / 2))
    else
        check "no bar at the left" not_black "$work/cursor.png" 2 $((h / 2))
        check "no bar at the right" not_black "$work/cursor.png" $((w - 3)) $((h / 2))
    fi

    full_screen_toggle
    check "windowed again where it was ($(geometry), was $windowed)" test "$(geometry)" = "$windowed"
    full_screen_toggle
    check "full screen again" test "$(geometry)" = "0 0 $w $h"
    # A new player's Play asks how hard the game shall be ("Casual" stands where the name's OK
    # was), then plays the story, whose Skip (bottom right) shows a few seconds in; the map
    # follows once the harbour has loaded.
    click_until shown 512 316
    click_until gone 432 464
    for _ in $(seq 60); do
        map_shown && break
        click 944 736 1
    done
    check "Play opens the harbour's map (rgb $(map_rgb))" map_shown
    stop_game

    start_game
    check "the full-screen player starts in full screen ($(geometry))" test "$(geometry)" = "0 0 $w $h"
    stop_game
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    wm_pid=""
    xvfb_pid=""
    rm -f "$work/display"
}

for size in "1920 1080" "3440 1440" "1280 1024"; do
    # shellcheck disable=SC2086
    run_display $size
done
echo "$failures check(s) failed"
[[ $failures -eq 0 ]]
