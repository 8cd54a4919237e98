#!/usr/bin/env bash
# The first start in a program folder that the player may not write to, so
# that no highscores.dat can be made: the start-up reports the error, the
# main window opens all the same, and the game can be played.
source "$(dirname "$0")/faults_common.sh"

chmod 755 "$program_dir"   # readable by the unprivileged user, writable by root only
start_xvfb
start_game_as_nobody
check "a message box appears before the main window" box_appears start-up
check "it is the error report, with the error icon" has_error_icon start-up
first=$(box_window)
check "it is not the main window" bash -c "! xwininfo -id $first | grep -q 'Width: 600'"
dismiss_box
main_window=$(wait_for_window Quaderkaskade)
check "then the main window opens" bash -c "xwininfo -id $main_window | grep -q 'Width: 600'"
check "no highscores.dat was made" test ! -e "$program_dir/highscores.dat"
check "nothing was written to the current directory instead" test "$(ls -A "$work_dir")" = runtime

# The list tries the same file and tells the same: E/A-Fehler 103.
press_menu Highscores
check "the list's report appears" box_appears list
check "the start-up told the same as the list" same_picture start-up list
dismiss_box
xdotool key Escape
eventually "the list closes" dialog_closed 535 265
menu_answers

# A game runs: "Start", "OK" without levels, blocks fall in the well.
press_menu Start
eventually "the start-game dialog is open" dialog_open 300 150
click_in_dialog 300 150 100 83    # "ohne Levels"
click_in_dialog 300 150 220 125   # "OK"
eventually "a game runs: blocks in the well" well_has_blocks
xdotool key Left Right Up
check "the game runs on" kill -0 "$GAME_PID"
finish
