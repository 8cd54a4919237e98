#!/usr/bin/env bash
# A close request from the window manager (openbox) on a dialog is that
# dialog's cancel: Alt+F4 on "Wie möchten Sie spielen?" starts no game, and a
# title bar's close request on the name entry keeps the typed name as OK does
# and goes on to the start-game dialog, ten times in a row with Alt+F4.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"
trap 'stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

write_results_below_zero "$program_dir/highscores.dat"
start_centred_game openbox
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

# Game after game ended by "Start" with a result that ranks: Alt+F4 on the
# name entry brings the start-game dialog every time, whose OK starts the
# next game.
dialog_is() { [[ $(client_rect "$dialog" | cut -d' ' -f3-4) == "$1" ]]; }
press_menu Start
dialog=$(wait_for_dialog "$main_window")
dialog_click 300 150 220 125   # OK
poll gone "$dialog"
rounds=10 followed=0
for round in $(seq "$rounds"); do
    write_results_below_zero "$program_dir/highscores.dat"   # the game's result ranks first
    press_menu Start   # ends the game
    dialog=$(wait_for_dialog "$main_window")
    if ! dialog_is "350 154" || ! poll focused; then
        echo "  round $round: no name entry with the keyboard" >&2
        break
    fi
    press_key alt+F4
    poll gone "$dialog" || { echo "  round $round: Alt+F4 left the name entry open" >&2; break; }
    dialog=$(wait_for_dialog "$main_window") && dialog_is "300 150" ||
        { echo "  round $round: no start-game dialog after the name entry" >&2; break; }
    poll focused || { echo "  round $round: the start-game dialog has not the keyboard" >&2; break; }
    dialog_click 300 150 220 125   # OK
    poll gone "$dialog" || break
    followed=$((followed + 1))
done
check "Alt+F4 on the name entry brought the start-game dialog in each of $rounds rounds ($followed)" \
    test "$followed" -eq "$rounds"
finish
