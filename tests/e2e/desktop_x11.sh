#!/usr/bin/env bash
# The program under a real X11 window manager (the second argument: openbox,
# icewm or fluxbox): its outer rectangle, frame included, stands centred on
# the screen; maximise, full-screen and resize requests leave every window at
# its own size and place; dialogs stand frameless and modal on the main
# window's centre, off the taskbar, stay in front after a click on the main
# window and keep the keyboard; a close request is refused while a dialog is
# open and ends the program otherwise.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
manager=${2:?usage: $0 PATH-TO-quaderkaskade MANAGER}
trap 'stop_x11; stop_manager; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

write_results_below_zero "$program_dir/highscores.dat"

start_xvfb 1280x1024
start_manager "$manager"
start_game "$game" "$work_dir" 2>"$work_dir/stderr"
main_window=$(wait_for_window Quaderkaskade)

centred() {   # the outer rectangle's corner is within 1 px of the screen's centre minus half its size
    local x y w h
    read -r x y w h <<<"$(outer_rect "$main_window")"
    [[ $w -gt 600 && $h -gt 440 ]] || return 1   # the frame is there
    local dx=$((x - (640 - w / 2))) dy=$((y - (512 - h / 2)))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}
check "the outer rectangle of the main window is centred on the screen" poll centred
echo "main window: outer $(outer_rect "$main_window"), client $(client_rect "$main_window")"
read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"
read -r outer_x outer_y outer_w outer_h <<<"$(outer_rect "$main_window")"

dialog_click() {   # dialog_click W H X Y: a click at (X, Y) of the W x H dialog centred on the main window
    xdotool mousemove $((outer_x + outer_w / 2 - $1 / 2 + $3)) $((outer_y + outer_h / 2 - $2 / 2 + $4)) click 1
}
# as_placed WINDOW "X Y W H": at that client rectangle (its corner within
# 1 px: fluxbox puts a window back one pixel off after a full-screen state),
# neither maximised nor full screen.
as_placed() {
    local x y w h want_x want_y want_w want_h
    read -r x y w h <<<"$(client_rect "$1")"
    read -r want_x want_y want_w want_h <<<"$2"
    ((w == want_w && h == want_h && x - want_x <= 1 && want_x - x <= 1 && y - want_y <= 1 && want_y - y <= 1)) &&
        ! net_wm_state "$1" | grep -q -E 'FULLSCREEN|MAXIMIZED'
}
# Each request is given a moment to take effect before the window is checked.
for request in fullscreen maximized_vert,maximized_horz resize; do
    if [[ $request == resize ]]; then
        xdotool windowsize "$main_window" 900 700
    else
        wmctrl -i -r "$main_window" -b "add,$request"
    fi
    sleep 0.3
    check "after a $request request the main window is 600 x 440 at its place" \
        poll as_placed "$main_window" "$main_x $main_y 600 440"
done

# "Optionen": a 300 x 190 dialog centred on the outer rectangle, frameless,
# modal, off the taskbar.
xdotool mousemove $((main_x + 90)) $((main_y + 201)) click 1
dialog=$(wait_for_dialog "$main_window")
dialog_rect="$((outer_x + outer_w / 2 - 150)) $((outer_y + outer_h / 2 - 95)) 300 190"
check "the options dialog is centred on the main window's outer rectangle" poll as_placed "$dialog" "$dialog_rect"
echo "options dialog: at $(client_rect "$dialog"), centred would be $dialog_rect"
check "the options dialog has no frame" test "$(outer_rect "$dialog")" = "$(client_rect "$dialog")"
check "the options dialog is modal" bash -c "grep -q _NET_WM_STATE_MODAL <<<'$(net_wm_state "$dialog")'"
check "the options dialog is off the taskbar" bash -c "grep -q _NET_WM_STATE_SKIP_TASKBAR <<<'$(net_wm_state "$dialog")'"
wmctrl -i -r "$dialog" -b add,fullscreen
sleep 0.3
check "after a full-screen request the dialog is 300 x 190 at its place" poll as_placed "$dialog" "$dialog_rect"

xdotool mousemove $((main_x + 300)) $((main_y + 420)) click 1   # the hatched window, below the dialog
sleep 0.3
read -r dialog_x dialog_y _ _ <<<"$(client_rect "$dialog")"
check "after a click on the main window the dialog is still in front" gold_at "$dialog_x" $((dialog_y + 95))
wmctrl -i -c "$main_window"
sleep 0.5   # time for the request to do what it would
check "a close request while the dialog is open is refused" kill -0 "$GAME_PID"
gone() { ! xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable; }
xdotool key Escape
check "the dialog has the keyboard: Escape closes it" poll gone
screen "$manager-options" >/dev/null

# The name entry takes typed text, also after a click on the main window.
xdotool mousemove $((main_x + 90)) $((main_y + 165)) click 1   # "Start"
dialog=$(wait_for_dialog "$main_window")
dialog_click 300 150 220 125   # its OK
check "OK closes the start-game dialog" poll gone
sleep 0.5
xdotool mousemove $((main_x + 90)) $((main_y + 165)) click 1   # "Start" ends the game
dialog=$(wait_for_dialog "$main_window")
check "the name entry is 350 x 154 on the main window's centre" poll as_placed "$dialog" \
    "$((outer_x + outer_w / 2 - 175)) $((outer_y + outer_h / 2 - 77)) 350 154"
xdotool type --delay 30 Ab
xdotool mousemove $((main_x + 300)) $((main_y + 420)) click 1
sleep 0.3
xdotool type --delay 30 cd
cp "$(screen "$manager-name")" "$work_dir/"
dialog_click 350 154 175 127   # its OK
entered() {
    python3 - "$program_dir/highscores.dat" <<'PY'
import sys
sys.exit(open(sys.argv[1], "rb").read()[272:277] != b"\x04Abcd")
PY
}
check "the name typed before and after the click is saved at rank 1" poll entered
dialog=$(wait_for_dialog "$main_window")   # "Start" goes on to ask how to play
xdotool key Escape   # ignored by this dialog
dialog_click 300 150 80 125   # "Abbruch"
check "\"Abbruch\" closes the start-game dialog" poll gone

wmctrl -i -c "$main_window"
ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }
check "a close request without a dialog ends the program" poll ended
status=0
wait "$GAME_PID" || status=$?
check "the program ends without an error" test "$status" -eq 0
GAME_PID=
check "nothing was painted on released images" \
    bash -c "! grep -q -E 'Painter not active|Paint device returned engine' '$work_dir/stderr'"
finish
