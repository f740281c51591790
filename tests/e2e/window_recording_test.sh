#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real window under Xvfb with X input while it records (--record), then replays each recording
# headless: the replay must end on the same dump, byte for byte, with the verdict "same", and its picture
# of the last frame must match the window's own within a small tolerance (the window draws through
# OpenGL, the replay off-screen). The kick session goes through consent, a scoring hold, a miss, the shop,
# a purchase, a mode change and a resize, then quits with Esc; a runner and a bottle session follow. The
# kick recording is then replayed against a changed copy of the content, which must report where the
# state first differs.
# Usage: window_recording_test.sh TINBOUNCE [KEEP_DIR]  (KEEP_DIR: where to copy the recordings and pictures)
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's compare is missing.
set -euo pipefail
game=$1
keep=${2:-}
src=$(cd "$(dirname "$0")/../.." && pwd)

for tool in Xvfb xdotool compare convert identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/deps.sh installs xvfb, xdotool and imagemagick)"
        exit 77
    fi
done

work=$(mktemp -d /tmp/tinbounce-window-XXXXXX)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ -n "$keep" ]; then
        mkdir -p "$keep"
        cp "$work"/*.tbs "$work"/*.png "$work"/*.replay "$work"/*.log "$keep"/ 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The centre of a UI element, in window pixels, as the headless game lays it out on the same screen after
# the steps given (the layout is the same in both).
declare -A at
locate() { # SCENE_OPTIONS STEPS NAME...
    local options=$1 steps=$2 line name x y w h
    shift 2
    local script=$steps
    for name in "$@"; do script+=$'\n'"where $name"; done
    while read -r line; do
        [[ $line == *'"found":true'* ]] || continue
        name=$(sed -E 's/.*"where":"([^"]*)".*/\1/' <<<"$line")
        read -r x y w h < <(sed -E 's/.*"x":([-0-9.]+),"y":([-0-9.]+),"w":([-0-9.]+),"h":([-0-9.]+).*/\1 \2 \3 \4/' <<<"$line")
        at[$name]="$(awk -v x="$x" -v w="$w" 'BEGIN{printf "%d", x + w / 2}') $(awk -v y="$y" -v h="$h" 'BEGIN{printf "%d", y + h / 2}')"
    done < <(SDL_VIDEODRIVER=dummy "$game" --headless --privacy --screen 540x960 $options --script - <<<"$script")
    for name in "$@"; do [ -n "${at[$name]:-}" ] || fail "cannot find $name in the headless layout"; done
}

wid=
open_window() { # DATA RECORDING OPTIONS...
    local data=$1 recording=$2
    shift 2
    "$game" --data-dir "$data" --record "$recording" "$@" >"$recording.log" 2>&1 &
    game_pid=$!
    wid=$(xdotool search --sync --onlyvisible --name '^Tinbounce' | head -1)
    [ -n "$wid" ] || fail "no window"
}
click() { # NAME
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" ${at[$1]} click 1
    sleep 0.6
}
hold() { # X Y SECONDS
    xdotool mousemove --window "$wid" "$1" "$2" mousedown 1
    sleep "$3"
    xdotool mouseup 1
}
quit_window() {
    # Esc is the back key: it closes what is open, then quits.
    for _ in 1 2 3 4; do
        kill -0 "$game_pid" 2>/dev/null || break
        xdotool key --window "$wid" Escape 2>/dev/null || true
        sleep 1.5
    done
    local status=0
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "the window exited with $status: $(tail -5 "$1.log")"
    [ -s "$1" ] || fail "no recording at $1"
    [ -s "${1%.tbs}.png" ] || fail "no picture beside $1"
}
consent() {
    click privacy_accept
    click privacy_ok
    sleep 1
}

# The dump the window recorded: its `expect` lines, one key each, put back together as one JSON line.
recorded_dump() {
    awk 'BEGIN { printf "{" } /^expect / { key = $2; sub(/^expect [^ ]+ /, ""); printf "%s\"%s\":%s", n++ ? "," : "", key, $0 }
         END { print "}" }' "$1"
}

# Whether two pictures show the same frame. The window's renderer and the off-screen one place edges a
# fraction of a pixel apart and smooth them differently, so both are scaled to a quarter (which averages
# the edges away) and at most 5% of those pixels may be more than 10% apart; `alike` says how many were.
alike=
pictures_alike() { # A B
    convert "$1" -scale 25% "$work/alike-a.png" && convert "$2" -scale 25% "$work/alike-b.png" || return 1
    local differ total
    differ=$(compare -metric AE -fuzz 10% "$work/alike-a.png" "$work/alike-b.png" null: 2>&1 || true)
    total=$(identify -format '%[fx:w*h]' "$work/alike-b.png")
    alike="$differ of $total pixels (a quarter of the size) more than 10% apart"
    awk -v d="$differ" -v t="$total" 'BEGIN { exit !(d + 0 == d && d <= t / 20) }'
}

# Replays the recording headless and checks its last frame against the window's.
replay_matches() { # RECORDING
    local recording=$1 out="$work/$(basename "$1" .tbs).replay"
    { cat "$recording"; echo "screenshot $out.png"; } >"$out.tbs"
    SDL_VIDEODRIVER=dummy "$game" --headless --script "$out.tbs" >"$out" 2>"$out.err" || fail "replay of $recording: exit $?: $(cat "$out.err")"
    local verdict dump
    verdict=$(grep '"verdict"' "$out" || true)
    [[ $verdict == '{"verdict":"same"'* ]] || fail "replay of $recording: $verdict"
    dump=$(grep '^{"frame"' "$out" | tail -1)
    [ "$dump" = "$(recorded_dump "$recording")" ] || fail "replay of $recording ends on another dump:
window: $(recorded_dump "$recording")
replay: $dump"
    grep -q '"ok":true' <<<"$(tail -1 "$out")" || fail "no headless picture: $(tail -1 "$out")"
    pictures_alike "${recording%.tbs}.png" "$out.png" || fail "the replay's picture differs from the window's: $alike"
    echo "ok: $(basename "$recording") replays to the same frame: $verdict; pictures: $alike"
}

expect_key() { # RECORDING KEY VALUE
    grep -qxF "expect $2 $3" "$1" || fail "$(basename "$1"): expected $2 $3, recorded $(grep "^expect $2 " "$1")"
}

# ---- the kick game: consent, a scoring hold, a miss, the shop and a purchase, a mode change, a resize
kick="$work/kick.tbs"
locate "--splash" "wait 5" privacy_accept privacy_ok
locate "--splash" $'wait 5\nclick privacy_accept\nclick privacy_ok\nwait 1' btn_shop btn_mode
locate "--splash" $'wait 5\nclick privacy_accept\nclick privacy_ok\nwait 1\nclick btn_shop\nwait 1' shop_char_1 btn_back
# The scoring hold is 3.2 s of the clock; a machine too busy to draw 60 frames a second makes it fewer
# frames (the window counts each as 1/60 s), so a session whose hold came out short or long is played again.
kick_session() {
    rm -rf "$work/kick-data" && mkdir "$work/kick-data"
    # A saved game with coins enough for the first kicker (the consent stays unanswered, so the window asks).
    SDL_VIDEODRIVER=dummy "$game" --headless --privacy --data-dir "$work/kick-data" --script - <<<'pref Hit 100' >/dev/null
    open_window "$work/kick-data" "$kick"
    sleep 6 # the splash
    consent
    hold 270 700 3.2 # scores: the first level takes holds of 2.8 to 3.5 s
    sleep 8          # the flight, the score and the pole's move to the next level (about 5 s of play)
    hold 270 700 0.4 # falls short
    sleep 5
    click btn_shop
    click shop_char_1 # buys the second kicker
    click btn_back
    click btn_mode
    xdotool windowsize "$wid" 600 900
    sleep 1.5
    quit_window "$kick"
}
# Frames between the first press and release at the play point.
hold_frames() {
    awk '/^at / { at = $2 } /^pointer down 270 700$/ && !down { down = at } /^pointer up 270 700$/ && down && !up { up = at }
         END { print up - down }' "$1"
}
for try in 1 2 3; do
    kick_session
    frames=$(hold_frames "$kick")
    [ "$frames" -ge 170 ] && [ "$frames" -le 208 ] && break
    echo "the scoring hold lasted $frames frames (the machine is busy); playing the session again"
    [ "$try" -lt 3 ] || fail "the window never held for 2.8 to 3.5 s of its frames"
done
grep -qx 'resize 600 900' "$kick" || fail "the resize is not in the recording"
expect_key "$kick" coins 71 # 100, one for the score, 30 for the kicker
expect_key "$kick" attempts 2 # the score and the miss
expect_key "$kick" mode 1
grep -q '^expect owned_chars \[1,1,' "$kick" || fail "the kicker was not bought: $(grep '^expect owned_chars' "$kick")"
replay_matches "$kick"

# ---- a runner session and a bottle session: the first start asks for consent there, in the style, and
# once it is given the play goes on; each goes back to the kick game with Esc (no second asking), then
# Esc again quits
for scene in runner bottle; do
    rec="$work/$scene.tbs"
    mkdir "$work/$scene-data"
    open_window "$work/$scene-data" "$rec" --scene "$scene"
    sleep 1.5
    consent
    if [ "$scene" = runner ]; then
        for _ in 1 2 3 4 5; do hold 270 600 0.1; sleep 0.7; done
        sleep 3
    else
        # F9 starts a recording into the data folder and F9 again saves it, from the game's start.
        xdotool key --window "$wid" F9
        hold 270 700 0.6 # the hold that lands the bottle on the first platform
        sleep 4
        hold 270 700 0.3
        sleep 4
        xdotool key --window "$wid" F9
        sleep 1
    fi
    xdotool key --window "$wid" Escape
    sleep 2
    quit_window "$rec"
    grep -qx "start $scene privacy" "$rec" || fail "$scene: the recording does not start in $scene"
    [ "$(grep -c '^pointer down' "$rec")" -ge 4 ] || fail "$scene: the presses are not in the recording"
    # The consent was asked in the style and stored (back in the kick game nothing asked again).
    SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$work/$scene-data" --script - <<<'prefs' | grep -q '"PrivacyOk":1' ||
        fail "$scene: the consent given in the style was not stored"
    replay_matches "$rec"
done
by_key=$(ls "$work/bottle-data/recordings/"session-*.tbs 2>/dev/null | head -1)
[ -n "$by_key" ] || fail "F9 saved no recording in the data folder: $(tail -3 "$work/bottle.tbs.log")"
grep -q '^# F9: the player started recording here' "$by_key" || fail "the F9 recording does not mark where F9 was pressed"
cp "$by_key" "$work/bottle-f9.tbs" && cp "${by_key%.tbs}.png" "$work/bottle-f9.png"
replay_matches "$work/bottle-f9.tbs"
# The comparison tells frames apart: the runner session's last frame is not the consent panel of a first start.
SDL_VIDEODRIVER=dummy "$game" --headless --privacy --screen 540x960 --script - <<<"screenshot $work/first.png" >/dev/null
! pictures_alike "$work/runner.png" "$work/first.png" || fail "another frame passes as the same picture: $alike"

# ---- the same kick session against a changed game: the can is heavier
content="$work/content"
cp -r "$src/assets/content" "$content"
sed -i 's/"mass": 4.3,/"mass": 5.2,/' "$content/playfield.json"
! cmp -s "$content/playfield.json" "$src/assets/content/playfield.json" || fail "the content was not changed"
changed=$(SDL_VIDEODRIVER=dummy "$game" --headless --content "$content" --script "$kick" | grep '"verdict"')
[[ $changed == '{"verdict":"differs"'*'"first_frame":'* ]] || fail "the changed game was not told apart: $changed"
# The can is the same until it is first kicked: the first difference comes after the scoring hold began.
held_at=$(awk '/^at / { at = $2 } /^pointer down 270 700$/ { print at; exit }' "$kick")
first=$(sed -E 's/.*"first_frame":([0-9]+).*/\1/' <<<"$changed")
[ "$first" -gt "$held_at" ] || fail "the changed game differs at frame $first, before the hold at frame $held_at"
echo "ok: against a changed game: $changed"
