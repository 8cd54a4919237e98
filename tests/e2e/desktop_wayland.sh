#!/usr/bin/env bash
# The program as a native Wayland client of a headless sway, without any X
# server: it starts, keeps its windows at their own sizes under full-screen
# requests, refuses a close request while a dialog is open, brings the
# dialog back in front with the keyboard after a click on the main window,
# takes a typed name, and ends on a close request without a dialog. Where
# its windows appear is the compositor's choice and not checked.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
trap 'stop_x11; stop_sway; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

write_results_below_zero "$program_dir/highscores.dat"

start_sway
# With the protocol's log: every window the program makes is a line there.
WAYLAND_DEBUG=client start_game "$game" "$work_dir" 2>"$work_dir/stderr"

window() {   # window SIZE: the program's window of that size, as JSON
    sway_windows | jq -c --arg size "$1" 'select(.size == $size)' | tail -n 1
}
has_window() { [[ -n $(window "$1") ]]; }
no_window() { [[ -z $(window "$1") ]]; }
field() { window "$1" | jq -r ".$2"; }
top_is() {   # top_is SIZE: that window stands on top of the program's windows and has the keyboard
    [[ $(sway_windows | tail -n 1 | jq -r 'select(.focused) | .size') == "$1" ]]
}
click_at() {   # click_at SIZE X Y: a click at (X, Y) in that window
    sway_click $(($(field "$1" x) + $2)) $(($(field "$1" y) + $3))
}
kill_request() { swaymsg -q "[con_id=$(field "$1" id)] kill"; }
request_fullscreen() { swaymsg -q "[con_id=$(field "$1" id)] fullscreen enable"; }
own_size() {   # own_size SIZE: that window is not full screen and has its size
    [[ $(field "$1" fullscreen) == 0 ]]
}

check "the main window appears" poll has_window 600x440
check "the program runs without any X server" test -z "${DISPLAY:-}"
check "the main window is a native Wayland window" \
    test "$(swaymsg -t get_tree | jq -r --argjson pid "$GAME_PID" '.. | objects | select(.pid? == $pid) | .shell' | head -n 1)" = xdg_shell

request_fullscreen 600x440
check "a full-screen request leaves the main window at 600 x 440" poll own_size 600x440

# "Start" asks how to play; OK starts a game; "Start" again ends it, and its
# points rank first: the name entry opens.
click_at 600x440 90 165
check "\"Start\" opens the start-game dialog" poll has_window 300x150
check "the start-game dialog is in front with the keyboard" poll top_is 300x150
click_at 300x150 220 125
check "OK closes the start-game dialog" poll no_window 300x150
sleep 1   # a moment of play
click_at 600x440 90 165
check "the end of the game opens the name entry" poll has_window 350x154
check "the name entry is in front with the keyboard" poll top_is 350x154
wtype Ab

kill_request 600x440
sleep 0.5   # time for the request to do what it would
check "a close request for the main window while the dialog is open is refused" has_window 350x154
check "the program still runs after the refused close" running
check "the main window is still there" has_window 600x440

request_fullscreen 350x154
check "a full-screen request leaves the name entry at 350 x 154" poll own_size 350x154

# The click raises the main window, and the program shows the dialog anew: a
# new window in front, which must stand before the test types into it.
before=$(field 350x154 id)
back_in_front() { top_is 350x154 && [[ $(field 350x154 id) != "$before" ]]; }
click_at 600x440 300 420   # the hatched window, below the dialog
check "after a click on the main window the dialog is back in front with the keyboard" poll back_in_front
wtype cd
click_at 350x154 175 127   # OK
check "OK closes the name entry" poll no_window 350x154
# "Start" goes on to ask how to play: "Abbruch".
check "\"Start\" goes on with the start-game dialog" poll has_window 300x150
check "the start-game dialog is in front with the keyboard" poll top_is 300x150
# The compositor hands the keyboard from the closed entry to the main window
# on its way to the new dialog: that is no click on the main window and must
# not show the dialog again. Five windows: the main window, the start-game
# dialog, the name entry twice and the start-game dialog again.
windows_made() { grep -c 'get_toplevel(' "$work_dir/stderr"; }
check "each dialog is shown anew only after a click on the main window" test "$(windows_made)" -eq 5
click_at 300x150 80 125
check "the name typed before and after the click is saved at rank 1" poll entered Abcd
check "nothing was painted on released images" \
    bash -c "! grep -q -E 'Painter not active|Paint device returned engine' '$work_dir/stderr'"

check "\"Abbruch\" closes the start-game dialog" poll no_window 300x150
# The dialog's window goes a moment before its modal loop ends, and a request
# within that moment is refused: a player would press again, and so does the test.
close_ends() { kill_request 600x440 2>/dev/null; sleep 0.2; ended; }
check "a close request without a dialog ends the program" poll close_ends
# A program that did not end is stopped here, so the test ends with its report.
ended || kill -9 "$GAME_PID" 2>/dev/null || true
status=0
wait "$GAME_PID" || status=$?
check "the program ends without an error" test "$status" -eq 0
# The program's own messages, without the protocol's log.
[[ $status -eq 0 ]] || grep -v '^\[ *[0-9]' "$work_dir/stderr" | sed 's/^/  program: /' >&2
GAME_PID=
finish
