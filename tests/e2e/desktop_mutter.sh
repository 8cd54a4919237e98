#!/usr/bin/env bash
# The program as a native Wayland client of GNOME's compositor (headless
# mutter, no X server, QT_QPA_PLATFORM unset, as on Debian's default desktop):
# a click on the maximise button of Qt's title bar changes nothing, every
# dialog stands over the main window and keeps the keyboard when the main
# window is clicked, a close request is refused while a dialog is open and
# ends the program without one, and a typed name is saved. Where the main
# window appears is mutter's choice and not checked.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
source "$here/driver_mutter.sh"
trap 'stop_x11; desktop_stop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

write_results_below_zero "$program_dir/highscores.dat"
desktop_start
unset QT_QPA_PLATFORM
start_game "$game" "$work_dir" 2>"$work_dir/stderr"

# The main window with Qt's title bar and border: 606 x 473 under mutter.
outer_size="$((600 + DESKTOP_FRAME[0] + DESKTOP_FRAME[2])) $((440 + DESKTOP_FRAME[1] + DESKTOP_FRAME[3]))"
main_alone() {   # the main window is all there is on the screen; sets main_x, main_y (its client area)
    local box x y w h
    box=$(desktop_windows main 2>/dev/null) || return 1
    read -r x y w h <<<"$box"
    [[ "$w $h" == "$outer_size" ]] || return 1
    outer_x=$x outer_y=$y
    main_x=$((x + DESKTOP_FRAME[0])) main_y=$((y + DESKTOP_FRAME[1]))
}
# The buttons of Qt's title bar, from the window's right edge.
title_button() {   # title_button OFFSET: a click on the button that far left of the right edge
    desktop_click $((outer_x + ${outer_size% *} - $1)) $((outer_y + DESKTOP_FRAME[1] / 2))
}
maximise() { title_button 40; }
close_request() { title_button 17; }
click_main() { desktop_click $((main_x + $1)) $((main_y + $2)); }
dialog_at() {   # dialog_at W H: the gold frame of a W x H dialog is on the screen; sets dialog_x, dialog_y
    local found
    found=$(/usr/bin/python3 "$here/screen_picture.py" frame "$(desktop_shot dialog)" "$1" "$2") || return 1
    read -r dialog_x dialog_y <<<"$(head -n 1 <<<"$found")"
}
no_dialog() { ! dialog_at "$@"; }
over_main() {   # over_main W H: the dialog lies inside the main window's client area
    ((dialog_x >= main_x && dialog_y >= main_y && dialog_x + $1 <= main_x + 600 && dialog_y + $2 <= main_y + 440))
}
click_dialog() { desktop_click $((dialog_x + $1)) $((dialog_y + $2)); }
same_place() {   # same_place "X Y": the main window alone on the screen, its outer rectangle at (X, Y)
    main_alone || { echo "  not the main window alone: $(desktop_windows now)" >&2; return 1; }
    [[ "$outer_x $outer_y" == "$1" ]] || { echo "  the main window at $outer_x $outer_y, not $1" >&2; return 1; }
}

check "the main window appears" poll main_alone
check "the program runs without any X server" test -z "${DISPLAY:-}"
place="$outer_x $outer_y"
# A fresh window is where mutter once moved to the screen's corner.
for round in 1 2 3; do
    maximise
    sleep 1   # time for the compositor to do what it would
    check "maximise, click $round, leaves the main window at 600 x 440 in its place" same_place "$place"
done

# Every dialog opened from the menu stands over the main window.
for entry in "Optionen 201 300 190" "Hilfe 237 540 380" "Highscores 273 535 265" "Info 309 460 250" "Ende 345 370 120"; do
    read -r name y w h <<<"$entry"
    click_main 90 "$y"
    check "\"$name\" opens its dialog over the main window" poll dialog_at "$w" "$h"
    check "the dialog of \"$name\" lies inside the main window" over_main "$w" "$h"
    click_main 300 435   # the hatched window, below every dialog
    desktop_key Escape
    check "after a click on the main window Escape closes the dialog of \"$name\"" poll no_dialog "$w" "$h"
done

click_main 90 237   # "Hilfe"
check "the help dialog opens again" poll dialog_at 540 380
close_request
sleep 1   # time for the request to do what it would
check "a close request for the main window while the dialog is open is refused" dialog_at 540 380
check "the program still runs after the refused close" running
desktop_key Escape
check "the dialog still has the keyboard" poll no_dialog 540 380

# "Start" asks how to play; OK starts a game; "Start" again ends it, and its
# points rank first: the name entry opens.
click_main 90 165
check "\"Start\" opens the start-game dialog over the main window" poll dialog_at 300 150
click_dialog 220 125
check "OK closes the start-game dialog" poll no_dialog 300 150
sleep 1   # a moment of play
click_main 90 165
check "the end of the game opens the name entry" poll dialog_at 350 154
check "the name entry lies inside the main window" over_main 350 154
desktop_type Ab
click_main 300 435
desktop_type cd
click_dialog 175 127   # OK
check "OK closes the name entry" poll no_dialog 350 154
check "\"Start\" goes on with the start-game dialog" poll dialog_at 300 150
click_dialog 80 125    # "Abbruch"
check "\"Abbruch\" closes the start-game dialog" poll no_dialog 300 150
check "the name typed before and after the click on the main window is saved at rank 1" poll entered Abcd

close_request
check "a close request without a dialog ends the program" poll ended
status=0
ended || kill -9 "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" || status=$?
check "the program ends without an error" test "$status" -eq 0
[[ $status -eq 0 ]] || sed 's/^/  program: /' "$work_dir/stderr" >&2
GAME_PID=
finish
