#!/usr/bin/env bash
# A close request from the window manager (openbox) on a dialog is that
# dialog's cancel: Alt+F4 on "Wie möchten Sie spielen?" starts no game, and a
# title bar's close request on the name entry keeps the typed name as OK does.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"
trap 'stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

write_results_below_zero "$program_dir/highscores.dat"
start_desktop openbox
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)
check "the main window is centred" poll centred_in "$(outer_rect "$main_window")" 1280 1024
read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"
read -r outer_x outer_y outer_w outer_h <<<"$(outer_rect "$main_window")"
# openbox's Alt+F4 closes the focused window: the dialog, once it has the
# keyboard, which comes a moment after it is mapped.
focused() { [[ $(xdotool getwindowfocus) == "$dialog" ]]; }

press_menu Start
dialog=$(wait_for_dialog "$main_window")
check "the start-game dialog has the keyboard" poll focused
press_key alt+F4   # to the focused dialog, through openbox's own binding
check "Alt+F4 closes the start-game dialog" poll gone "$dialog"
# A game would show itself within two ticks of the clock: a piece falls, and
# ZEIT counts on.
before=$(shot after-close)
sleep 2.5
check "no game started: the main window shows the same picture 2.5 s later" \
    test "$(compare -metric AE "$before" "$(shot later)" null: 2>&1)" = 0

# A game ended at once has a result above the table's: the name entry.
press_menu Start
dialog=$(wait_for_dialog "$main_window")
dialog_click 300 150 220 125   # its OK
check "OK closes the start-game dialog" poll gone "$dialog"
press_menu Start   # ends the game
dialog=$(wait_for_dialog "$main_window")
check "the name entry has the keyboard" poll focused
type_text Ab
wmctrl -i -c "$dialog"   # what the title bar's close button sends
check "the close request closes the name entry" poll gone "$dialog"
check "the typed name is saved at rank 1, as with OK" poll entered Ab
dialog=$(wait_for_dialog "$main_window")   # "Start" goes on to ask how to play
check "the start-game dialog that follows has the keyboard" poll focused
press_key alt+F4
check "Alt+F4 closes the start-game dialog that follows" poll gone "$dialog"
check "the program runs on" kill -0 "$GAME_PID"
finish
