#!/usr/bin/env bash
# The program as a native Wayland client of KDE's compositor (headless
# kwin_wayland 5 or 6, no X server for the program): the main window has
# kwin's title bar, a dialog stands centred on it, a close request on the
# start-game dialog is its "Abbruch", a full-screen request leaves the main
# window at its size and place, a game waits paused while it is minimised,
# a close request on the name entry brings the start-game dialog ten games
# in a row, a minimised error report is back in front once the player is
# back on the main window (kwin's handing of the keyboard to the main window
# brings it back already), and a close request without a dialog ends the
# program. On a screen scaled by 2 the program draws its picture in sharp
# 2 x 2 blocks. Where the main window first appears is kwin's choice and not
# checked.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
source "$here/driver_kwin_wayland.sh"
trap 'stop_x11; desktop_stop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

desktop_start "${2:?usage: $0 PATH-TO-quaderkaskade PATH-TO-kwin_input}"
unset QT_QPA_PLATFORM
start_game "$game" "$work_dir" 2>"$work_dir/stderr"

window() {   # window SIZE: the program's window of that size, as JSON
    kwin_windows | jq -c --arg size "$1" 'select(.size == $size)' | tail -n 1
}
has_window() { [[ -n $(window "$1") ]]; }
no_window() { [[ -z $(window "$1") ]]; }
field() { window "$1" | jq -r "$2"; }
top_is() {   # top_is SIZE: that window has the keyboard and stands above the program's others
    [[ $(kwin_windows | jq -s -r 'max_by(.stack) | select(.active and (.minimized | not)) | .size') == "$1" ]]
}
click_at() {   # click_at SIZE X Y: a click at (X, Y) of that window's client area
    local at
    at=$(field "$1" '.client[0:2] | join(" ")')
    desktop_click $((${at% *} + $2)) $((${at#* } + $3))
}

check "the main window appears" poll has_window 600x440
# kwin's screen is shown on an X server, which the program is never told of.
no_display() { ! grep -qz '^DISPLAY=' "/proc/$GAME_PID/environ"; }
check "the program runs without any X server" no_display
main_frame=$(field 600x440 '.frame | join(" ")')
# kwin's title bar: the frame reaches at least 20 points above the client
# area, as wide as the frame, with only an even border on the other three
# sides (none in kwin 5's Breeze, 1 px in kwin 6's); and kwin draws there,
# caption and buttons, not the empty screen.
title_bar() {
    local band
    field 600x440 '(.client[0] - .frame[0]) as $left | (.frame[0] + .frame[2] - .client[0] - .client[2]) as $right
                   | (.frame[1] + .frame[3] - .client[1] - .client[3]) as $bottom | (.client[1] - .frame[1]) as $top
                   | $left >= 0 and $left == $right and $left == $bottom and $top - $bottom >= 20' | grep -qx true || return 1
    # shellcheck disable=SC2046
    band=$(desktop_shot title_bar $(field 600x440 '"\(.frame[0]) \(.frame[1]) \(.frame[2]) \(.client[1] - .frame[1])"'))
    (($("$X11_CONVERT" "$band" -format %k info:) > 2))
}
check "the main window has kwin's title bar" poll title_bar

# kwin puts a full-screen window at the screen's corner; the program drops
# the state at once, and its window goes back where it stood.
in_place() {   # the main window at its own size, not full screen, where it stood before
    [[ $(field 600x440 '"\(.fullScreen) \(.frame | join(" "))"') == "false $main_frame" ]]
}
for round in 1 2; do
    kwin_request 600x440 fullscreen
    check "a full-screen request, round $round, leaves the main window at 600 x 440 in its place" poll in_place
done

# "Start" asks how to play, over the middle of the main window.
click_at 600x440 90 165
check "\"Start\" opens the start-game dialog" poll has_window 300x150
centred() {   # centred SIZE: that window's middle within 2 px of the main window's
    kwin_windows | jq -s -e --arg size "$1" '
        (.[] | select(.size == "600x440") | .frame) as $m | (.[] | select(.size == $size) | .frame) as $d
        | ((($d[0] + $d[2] / 2) - ($m[0] + $m[2] / 2)) | fabs) <= 2
          and ((($d[1] + $d[3] / 2) - ($m[1] + $m[3] / 2)) | fabs) <= 2' >/dev/null
}
check "the start-game dialog stands centred on the main window" centred 300x150
check "the start-game dialog is in front with the keyboard" poll top_is 300x150

# Its close request, as kwin's close button sends, is its "Abbruch": no game
# starts, and the main window's picture stays as it is, clock and well.
main_shot() { desktop_shot "$1" $(field 600x440 '.client | join(" ")'); }
kwin_request 300x150 close
check "a close request closes the start-game dialog" poll no_window 300x150
before=$(main_shot before)
sleep 3   # four ticks of the game's clock at its start
check "no game starts after a close request on the start-game dialog" cmp -s "$before" "$(main_shot after)"

# A game waits while its player is away: minimised, the main window loses
# the keyboard (a Wayland program is told of no minimised state), and back
# from the task bar the game stands paused, PAUSE over an empty well.
click_at 600x440 90 165
poll has_window 300x150
click_at 300x150 220 125   # OK: a game without levels
poll no_window 300x150
white_in() {   # white_in PPM X Y W H: the white pixels of that rectangle
    "$X11_CONVERT" "$1" -crop "${4}x${5}+${2}+${3}" -format %c histogram:info:- |
        awk '/#FFFFFF/ { n += $1 } END { print n + 0 }'
}
blocks_in() {   # blocks_in PPM X Y W H: the pixels neither black nor the grid's grey
    "$X11_CONVERT" "$1" -crop "${4}x${5}+${2}+${3}" -format %c histogram:info:- |
        awk '!/#000000/ && !/#353535/ { n += $1 } END { print n + 0 }'
}
paused() {
    local picture
    picture=$(main_shot paused) && (($(white_in "$picture" 270 195 140 30) > 20)) &&
        (($(blocks_in "$picture" 194 27 231 168) == 0))
}
game_runs() { local picture; picture=$(main_shot running) && (($(blocks_in "$picture" 194 27 231 168) > 100)); }
check "OK starts a game" poll game_runs
kwin_request 600x440 minimise
minimised() { [[ $(field 600x440 .minimized) == true ]]; }
check "kwin minimises the main window" poll minimised
sleep 3   # four steps of the game's first pace
kwin_request 600x440 activate
check "back from the task bar, the game waits: PAUSE over an empty well" poll paused

# Game after game ended by "Start" with a result that ranks: kwin's close
# request on the name entry brings the start-game dialog, in front with the
# keyboard, every time; its OK starts the next game, and the last round's
# close request on it leaves the game over.
click_at 600x440 90 165   # "Start" over the paused game
poll has_window 300x150
click_at 300x150 220 125   # OK
poll no_window 300x150
rounds=10 followed=0
for round in $(seq "$rounds"); do
    write_results_below_zero "$program_dir/highscores.dat"   # the game's result ranks first
    click_at 600x440 90 165   # ends the game
    poll top_is 350x154 || { echo "  round $round: no name entry in front" >&2; break; }
    kwin_request 350x154 close
    poll no_window 350x154 || { echo "  round $round: the close request left the name entry open" >&2; break; }
    poll top_is 300x150 || { echo "  round $round: no start-game dialog in front after the name entry" >&2; break; }
    followed=$((followed + 1))
    if ((round < rounds)); then click_at 300x150 220 125; else kwin_request 300x150 close; fi
    poll no_window 300x150 || break
done
check "a close request on the name entry brought the start-game dialog in each of $rounds rounds ($followed)" \
    test "$followed" -eq "$rounds"

# Without level.dat a game with levels cannot start: Qt's message box
# reports it, and kwin offers to minimise it.
rm "$program_dir/level.dat"
click_at 600x440 90 165
poll has_window 300x150
click_at 300x150 100 58    # "mit Levels"
click_at 300x150 220 125   # OK
report_open() {   # the report is there; sets report, its size
    report=$(kwin_windows | jq -r 'select(.size != "600x440" and .size != "300x150") | .size' | head -n 1)
    [[ -n $report ]]
}
check "the report of the missing level opens" poll report_open
check "the report is in front with the keyboard" poll top_is "$report"
kwin_request "$report" minimise
# kwin 5 minimises the report alone, and the hatched main window stays: a
# click on it is the way back. kwin 6 is told the report is modal, and
# minimises the main window with it: the task bar's activation of the main
# window is the way back.
if [[ $(field 600x440 .minimized) == true ]]; then
    kwin_request 600x440 activate
else
    click_at 600x440 300 435   # the hatched window, below where the report stood
fi
check "back on the main window (a click, or the task bar where kwin minimised it too), the report is in front with the keyboard" \
    poll top_is "$report"
desktop_key Return
check "Return closes the report" poll no_window "$report"
desktop_key Escape
check "the main window answers again: Escape opens the exit dialog" poll has_window 370x120
desktop_key Escape
check "Escape closes the exit dialog" poll no_window 370x120

close_ends() { kwin_request 600x440 close && poll ended; }
check "a close request without a dialog ends the program" close_ends
ended || kill -9 "$GAME_PID" 2>/dev/null || true
status=0
wait "$GAME_PID" || status=$?
check "the program ends without an error" test "$status" -eq 0
[[ $status -eq 0 ]] || sed 's/^/  program: /' "$work_dir/stderr" >&2
GAME_PID=

# On a screen scaled by 2 the window keeps its size in points, and its
# picture is the one at scale 1 with each pixel a sharp 2 x 2 block of the
# screen's: nothing smeared by a filter, nothing drawn at another size.
desktop_stop
desktop_start "$2" 2
cp "$(dirname "$1")/level.dat" "$program_dir/"
start_game "$game" "$work_dir" 2>"$work_dir/stderr"
check "at scale 2 the main window appears at 600 x 440 points" poll has_window 600x440
# The picture of scale 1 was taken after "Start" and a close request on the
# start-game dialog, with the pointer over "Start": the same steps here.
click_at 600x440 90 165
poll has_window 300x150
kwin_request 300x150 close
poll no_window 300x150
doubled() {   # doubled PPM: every aligned 2 x 2 block of one colour, one pixel of each block the picture at scale 1
    python3 - "$1" "$before" <<'PY'
import re, sys
def picture(path):
    data = open(path, "rb").read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    return int(header[1]), int(header[2]), data[header.end():]
w, h, rgb = picture(sys.argv[1])
at = lambda x, y: rgb[3 * (y * w + x):3 * (y * w + x) + 3]
sharp = all(at(x, y) == at(x + 1, y) == at(x, y + 1) == at(x + 1, y + 1) for y in range(0, h, 2) for x in range(0, w, 2))
half = b"".join(at(x, y) for y in range(0, h, 2) for x in range(0, w, 2))
sys.exit(0 if (w, h) == (1200, 880) and sharp and (w // 2, h // 2, half) == picture(sys.argv[2]) else 1)
PY
}
main_doubled() { doubled "$(main_shot scaled)"; }
check "at scale 2 the main window's picture is the one at scale 1 in 2 x 2 blocks" poll main_doubled
check "at scale 2 a close request ends the program" close_ends
ended || kill -9 "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=
finish
