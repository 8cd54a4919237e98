#!/usr/bin/env bash
# The program as a native Wayland client of KDE's compositor (headless
# kwin_wayland, no X server): the main window has kwin's title bar, a dialog
# stands centred on it, a close request on the start-game dialog is its
# "Abbruch", a full-screen request leaves the main window at its size and
# place, an error report minimised alone is back in front once the main
# window is clicked (kwin's handing of the keyboard to the main window
# brings it back already), and a close request without a dialog ends the
# program. Where the
# main window first appears is kwin's choice and not checked.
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
check "the program runs without any X server" test -z "${DISPLAY:-}"
main_frame=$(field 600x440 '.frame | join(" ")')
title_bar() {   # kwin's title bar stands above the client area, as wide as it
    field 600x440 '.frame[2] == .client[2] and .client[1] - .frame[1] == .frame[3] - .client[3]
                   and .frame[3] - .client[3] >= 20' | grep -qx true
}
check "the main window has kwin's title bar" title_bar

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
click_at 600x440 300 435   # the hatched window, below where the report stood
check "after a click on the main window the report is back in front with the keyboard" poll top_is "$report"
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
finish
