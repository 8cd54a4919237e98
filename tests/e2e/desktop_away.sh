#!/usr/bin/env bash
# A game waits while its player is away, under openbox: minimised (as the
# title bar's button does it) and restored, and while the window of another
# program has the keyboard, the game stands paused where it was, PAUSE over an
# empty well, its piece no lower; any key goes on. A dialog of its own pauses
# nothing.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"
trap 'stop_other; stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

start_centred_game openbox

# Away for longer than five steps of a game's first pace, 700 ms.
away_s=4
message_shown() { [[ $(count_colour "$(shot message)" 270 195 140 30 FFFFFF) -gt 20 ]]; }   # "PAUSE"
well_empty() { [[ $(block_pixels 194 27 231 168) -eq 0 ]]; }   # above the message
paused() { message_shown && well_empty; }
running_game() { ! message_shown && ! well_empty; }
# The topmost row of the well with a block in it: the falling piece's, in
# the empty well of a game's first moments.
piece_row() {
    "$X11_CONVERT" "$(shot "$1")" -crop 231x378+194+27 +repage -depth 8 rgb:- | python3 -c '
import sys
rgb = sys.stdin.buffer.read()
empty = (bytes(3), bytes((0x35,) * 3))   # black, and the grid grey
for row in range(18):
    for column in range(11):
        at = 3 * ((21 * row + 10) * 231 + 21 * column + 10)   # the middle of a cell
        if rgb[at:at + 3] not in empty:
            sys.exit(print(row))
print(18)'
}
# A new game without levels; a game that runs already ends first, without
# a result that ranks.
new_game() {
    press_menu Start
    dialog=$(wait_for_dialog "$main_window")
    dialog_click 300 150 220 125   # OK
    check "$1: OK closes the start-game dialog" poll gone "$dialog"
    eventually "$1: the game runs" running_game
}
# back_at_game WHAT ROW: the game is paused, PAUSE over an empty well; any key
# goes on, and the piece has fallen a row or two at most (one step before the
# pause, one after the key) since it stood at ROW.
back_at_game() {
    eventually "$1: the game waits, PAUSE over an empty well" paused
    xdotool mousemove $((main_x + 300)) $((main_y + 420))   # over the window, on no button
    press_key Left
    eventually "$1: any key goes on" running_game
    local row
    row=$(piece_row "$1-after")
    check "$1: the piece has not fallen while the player was away (row $2, then $row)" test $((row - $2)) -le 2
}

minimised() { net_wm_state "$main_window" | grep -q _NET_WM_STATE_HIDDEN; }
new_game "minimised"
row=$(piece_row minimised-before)
xdotool windowminimize "$main_window"
check "minimised: the manager hides the main window" poll minimised
sleep "$away_s"
wmctrl -i -a "$main_window"   # back, as from the taskbar
check "minimised: the main window is back" poll bash -c "xwininfo -id $main_window | grep -q IsViewable"
back_at_game "minimised" "$row"

# Another program's window opens and takes the keyboard (openbox gives it to
# a new window), beside the game's, which stays in view.
stop_other() { [[ -n ${OTHER_PID:-} ]] && { kill "$OTHER_PID" 2>/dev/null || true; wait "$OTHER_PID" 2>/dev/null || true; }; }
new_game "another program"
row=$(piece_row other-before)
xlogo -geometry 100x100+0+0 2>/dev/null &
OTHER_PID=$!
other_has_keyboard() {
    local focused
    focused=$(xdotool getwindowfocus) && [[ $(xdotool getwindowname "$focused" 2>/dev/null) == xlogo ]]
}
check "another program: its window has the keyboard" poll other_has_keyboard
eventually "another program: while it has the keyboard, the game waits, PAUSE over an empty well" paused
sleep "$away_s"
xdotool windowactivate --sync "$main_window"
back_at_game "another program" "$row"

# A dialog of the game's own is no leaving: the keyboard goes to it and
# back, and the game goes on as it was.
press_menu Optionen
dialog=$(wait_for_dialog "$main_window")
press_key Escape
check "Escape closes the options dialog over the game" poll gone "$dialog"
sleep 1   # the keyboard's way back to the main window is over by now
check "after a dialog of its own the game runs on, not paused" running_game
finish
