#!/usr/bin/env bash
# A dialog goes along with its main window under openbox, on two monitors:
# while "Optionen" is open, each move of the main window, by the manager at
# a program's request (as xdotool and wmctrl ask it) or by the player's drag
# of its title bar, within a monitor and onto the other, leaves the dialog
# centred on the main window's outer rectangle, as when it opened.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"
trap 'stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

start_xvfb 2560x1024
# The screen as two 1280 x 1024 monitors, L at the left and primary, R at the right.
xrandr --setmonitor L 1280/338x1024/270+0+0 screen
xrandr --setmonitor R 1280/338x1024/270+1280+0 none
xrandr --output screen --primary
start_session_bus
start_manager openbox
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)
check "the main window is centred on the left monitor" poll centred_in "$(outer_rect "$main_window")" 1280 1024
sleep 0.5   # a move still to come would come now

# on_main WINDOW: its outer rectangle is centred on the main window's.
on_main() {
    local x y w h
    read -r x y w h <<<"$(outer_rect "$main_window")"
    centred_in "$(outer_rect "$1")" "$w" "$h" "$x" "$y"
}
read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"
press_menu Optionen
dialog=$(wait_for_dialog "$main_window")
check "\"Optionen\" opens centred on the main window" poll on_main "$dialog"

# moved_from "X Y": the main window's client area stands elsewhere now.
moved_from() { [[ $(client_rect "$main_window" | cut -d' ' -f1-2) != "$1" ]]; }
# goes_along HOW: after the move the main window stands elsewhere, and the
# dialog centred on it.
goes_along() {
    check "$1: the main window moves" poll moved_from "$before"
    check "$1: the options dialog goes along, centred on the main window" poll on_main "$dialog"
    echo "$1: main window at $(outer_rect "$main_window"), dialog at $(outer_rect "$dialog")"
}
before=$(client_rect "$main_window" | cut -d' ' -f1-2)
xdotool windowmove "$main_window" 60 60
goes_along "moved by the manager to 60, 60"
before=$(client_rect "$main_window" | cut -d' ' -f1-2)
wmctrl -i -r "$main_window" -e 0,1500,300,-1,-1
goes_along "moved by the manager onto the right monitor"
# The player drags the title bar back onto the left monitor, in steps.
before=$(client_rect "$main_window" | cut -d' ' -f1-2)
read -r outer_x outer_y _ _ <<<"$(outer_rect "$main_window")"
read -r left _ top _ <<<"$(frame_extents "$main_window")"
grab_x=$((outer_x + 150)) grab_y=$((outer_y + top / 2))
xdotool mousemove "$grab_x" "$grab_y" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((grab_x - 150 * step)) $((grab_y + 20 * step))
    sleep 0.05
done
xdotool mouseup 1
goes_along "dragged by the player onto the left monitor"

press_key Escape
check "Escape closes the options dialog" poll gone "$dialog"
check "the program runs on" running
finish
