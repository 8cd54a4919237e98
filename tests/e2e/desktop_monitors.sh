#!/usr/bin/env bash
# Two monitors side by side under a real window manager (the second
# argument: openbox or kwin), the right one primary and the pointer on it:
# the error report at start-up, before the main window, and then the main
# window stand centred on the primary monitor; dialogs and later reports
# stand on the main window, also after the player has moved it to the other
# monitor. The program runs in a folder it may not write to, so that its
# start-up reports the missing highscores.dat and the list reports it again.
source "$(dirname "$0")/faults_common.sh"
source "$here/driver_x11.sh"
manager=${2:?usage: $0 PATH-TO-quaderkaskade MANAGER}
trap 'stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

chmod 755 "$program_dir"   # readable by the unprivileged user, writable by root only
start_xvfb 2560x1024
# The screen as two 1280 x 1024 monitors, L at the left, R at the right and primary.
xrandr --setmonitor L 1280/338x1024/270+0+0 none
xrandr --setmonitor R 1280/338x1024/270+1280+0 screen
xrandr --output screen --primary
xrandr --listmonitors
xdotool mousemove 1900 500
start_session_bus
start_manager "$manager"
watch_places
start_game_as_nobody

on_right() { centred_in "$(outer_rect "$1")" 1280 1024 1280 0; }   # centred on monitor R
# on_main WINDOW: its outer rectangle is centred on the main window's.
on_main() {
    local x y w h
    read -r x y w h <<<"$(outer_rect "$main_window")"
    centred_in "$(outer_rect "$1")" "$w" "$h" "$x" "$y"
}

box_shown() { box_window >/dev/null; }
check "a message box appears before the main window" poll box_shown
box=$(box_window)
check "start-up: the report is centred on the primary monitor" poll on_right "$box"
echo "start-up report: outer $(outer_rect "$box")"
dismiss_box
main_window=$(wait_for_window Quaderkaskade)
check "the main window is centred on the primary monitor" poll on_right "$main_window"
sleep 0.5   # a move still to come would come now
echo "main window: outer $(outer_rect "$main_window"), shown at $(places_of "$main_window" | paste -s -d ';')"

# report_and_dialog WHERE: the list's report and the "Info" dialog stand on the main window.
report_and_dialog() {
    read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"
    press_menu Highscores
    check "$1: the list's report appears" poll box_shown
    box=$(box_window)
    check "$1: the report is centred on the main window" poll on_main "$box"
    echo "$1: report at $(outer_rect "$box"), main window at $(outer_rect "$main_window")"
    dismiss_box
    list=$(wait_for_dialog "$main_window")
    press_key Escape
    check "$1: the list closes" poll gone "$list"
    press_menu Info
    dialog=$(wait_for_dialog "$main_window")
    check "$1: the Info dialog is centred on the main window" poll on_main "$dialog"
    echo "$1: Info dialog at $(client_rect "$dialog")"
    screen "$manager-$1" >/dev/null
    click_at $((main_x + 300)) $((main_y + 220))   # the middle of the dialog closes it
    check "$1: the Info dialog closes" poll gone "$dialog"
}
report_and_dialog "on the primary monitor"
xdotool windowmove "$main_window" 200 300
on_left() {   # the main window's client area lies wholly on monitor L
    local x
    read -r x _ _ _ <<<"$(client_rect "$main_window")"
    ((x >= 0 && x + 600 <= 1280))
}
check "the player moves the main window to the left monitor" poll on_left
sleep 0.5
report_and_dialog "moved to the left monitor"
finish
