#!/usr/bin/env bash
# The program in the real GNOME session on Wayland (GNOME Shell headless,
# with GNOME's settings: modal dialogs attached to their main window), as a
# native Wayland client: the main window keeps its size, the start dialog
# stands attached and centred on it, closing that dialog from outside starts
# no game, the error report's maximise moves nothing, and the shell names
# the focused program (in the top bar, where it has an application menu),
# whether its desktop entry is installed or not. Without level.dat, a game
# with levels starts with the error report. The name entry after a game
# shows its caret.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
source "$here/driver_gnome_shell.sh"
trap 'stop_x11; desktop_stop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

write_results_below_zero "$program_dir/highscores.dat"
# The desktop entries the program and the shell see: none at first.
mkdir -p "$work_dir/data-home"
export XDG_DATA_HOME=$work_dir/data-home
export XDG_DATA_DIRS=/usr/local/share:/usr/share
desktop_start
unset QT_QPA_PLATFORM
start_game "$game" "$work_dir" 2>"$work_dir/stderr"

# check_seen DESCRIPTION COMMAND...: like check; a failure also tells what the
# command saw last, which it left in "seen".
check_seen() {
    local before=$failures
    seen=
    check "$@"
    ((failures == before)) || echo "  seen: $seen"
}
# A window of the program, by its place in the stack (1 the bottom, the main
# window; 2 the dialog over it): sets x, y, w, h, attached, maximised, fullscreen, wayland.
window() {
    local line
    line=$(desktop_game_windows | sed -n "$1p")
    seen="window $1: ${line:-none}"
    [[ -n $line ]] || return 1
    read -r x y w h attached maximised fullscreen wayland _ <<<"$line"
}
# The main window's frame: the 600 x 440 client area with Qt's title bar and border.
outer_size="$((600 + DESKTOP_FRAME[0] + DESKTOP_FRAME[2])) $((440 + DESKTOP_FRAME[1] + DESKTOP_FRAME[3]))"
main_window() {   # sets main_x, main_y (the client area) and main_frame
    window 1 && [[ "$w $h" == "$outer_size" ]] || return 1
    main_frame="$x $y $w $h"
    main_x=$((x + DESKTOP_FRAME[0])) main_y=$((y + DESKTOP_FRAME[1]))
}
# GNOME 43 places a new window a moment after it has shown it: the main
# window's place is the one it keeps.
main_settled() {
    main_window || return 1
    local first=$main_frame
    sleep 0.2
    main_window && [[ $main_frame == "$first" ]]
}
native_at_size() { window 1 && [[ "$w $h $wayland $maximised $fullscreen" == "$outer_size 1 0 0" ]]; }
dialog() { window 2; }
no_dialog() { ! dialog; }
attached_centred() {   # the dialog is attached and centred on the main window's frame within a pixel
    dialog || return 1
    local mx my mw mh
    read -r mx my mw mh <<<"$main_frame"
    local dx=$((2 * x + w - 2 * mx - mw)) dy=$((2 * y + h - 2 * my - mh))
    seen+=", the main window: $main_frame"
    ((attached == 1 && dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
attached_over_main() {   # the dialog is attached and lies inside the main window's frame
    dialog || return 1
    local mx my mw mh
    read -r mx my mw mh <<<"$main_frame"
    seen+=", the main window: $main_frame"
    ((attached == 1 && x >= mx && y >= my && x + w <= mx + mw && y + h <= my + mh))
}
click_main() { desktop_click $((main_x + $1)) $((main_y + $2)); }
click_dialog() { dialog && desktop_click $((x + $1)) $((y + $2)); }
# The main window's picture: its client area cut from a picture of the screen.
main_picture() {   # main_picture NAME: prints the path of the raw pixels
    "$X11_CONVERT" "$(desktop_shot "$1")" -crop "600x440+$main_x+$main_y" -depth 8 "rgb:$shots_dir/$1.rgb" &&
        echo "$shots_dir/$1.rgb"
}
app_is() {   # app_is PATTERN: "ID|NAME" of the main window's application
    seen=$(desktop_app_of_game) || return 1
    # shellcheck disable=SC2053
    [[ $seen == $1 ]]
}
focused_app_is() {
    seen=$(desktop_focused_app_name) || return 1
    [[ $seen == "$1" ]]
}

check_seen "the main window appears at 600 x 440 as a native Wayland client" poll native_at_size
check_seen "the main window keeps the place the shell gives it" poll main_settled
check_seen "run uninstalled, the shell names the program Quaderkaskade" poll app_is "window:*|Quaderkaskade"
check_seen "run uninstalled, the focused program is named Quaderkaskade $DESKTOP_FOCUSED_APP_SHOWN" poll focused_app_is Quaderkaskade

click_main 90 165   # "Start"
check_seen "\"Start\" opens a dialog attached and centred on the main window" poll attached_centred
desktop_key alt+F4
check_seen "Alt+F4 closes the start dialog" poll no_dialog
before=$(main_picture before-ticks)
sleep 2.5   # more than three ticks of a game's first pace, 700 ms
after=$(main_picture after-ticks)
check "Alt+F4 on the start dialog starts no game: no piece falls, the clock stands" cmp -s "$before" "$after"

rm "$program_dir/level.dat"
click_main 90 165
check_seen "\"Start\" opens the start dialog again, attached and centred as at its first showing" poll attached_centred
click_dialog 97 56    # "mit Levels"
click_dialog 220 125  # OK
report_is() { dialog && [[ "$w" -gt 300 && "$h" -lt 150 ]]; }
check_seen "without level.dat a game with levels brings the error report" poll report_is
check_seen "the error report stands attached over the main window" attached_over_main
report="$x $y $w $h"
report_in_place() { dialog && [[ "$x $y $w $h $maximised" == "$report 0" ]]; }
# The shell does maximise the report, and then it must come back at once.
maximised_once() { seen="maximised $(desktop_maximisings) times"; [[ $seen != "maximised 0 times" ]]; }
desktop_count_maximising
desktop_click $((x + w - 40)) $((y + DESKTOP_FRAME[1] / 2))   # the maximise button of Qt's title bar
check_seen "the error report's maximise button maximises it" poll maximised_once
check_seen "the error report's maximise button moves nothing" poll report_in_place
# mutter offers no maximise by key to a window of a fixed size: Super+Up
# leaves no trace to wait for.
desktop_key super+Up
sleep 1   # time for the compositor to do what it would
check_seen "Super+Up on the error report moves nothing" report_in_place
click_dialog $((w - 55)) $((h - 26))   # OK
check_seen "OK closes the error report" poll no_dialog

# With level.dat back, a game ended at once ranks first: the name entry,
# whose caret shows in the empty field within 3 s, in the yellow of the text.
# (Qt's own caret, the field's grey inverted, is there but seen by no one.)
cp "$(dirname "$exe")/level.dat" "$program_dir/"
click_main 90 165
check_seen "\"Start\" opens the start dialog once more" poll attached_centred
click_dialog 220 125  # OK
check_seen "OK closes the start dialog" poll no_dialog
sleep 1   # a moment of play
click_main 90 165     # "Start" ends the game
entry_is() { dialog && [[ "$w $h" == "350 154" ]]; }
check_seen "the end of the game brings the name entry" poll entry_is
caret_shown() {   # yellow in the name field, 310 x 31 at (20, 70) of the entry
    seen="no yellow in the name field"
    (($(count_colour "$(desktop_shot caret)" $((x + 20)) $((y + 70)) 310 31 FFFF00) > 0))
}
within() {   # within SECONDS COMMAND...: COMMAND succeeds before that time is up
    local deadline=$((${EPOCHREALTIME/[.,]/} + $1 * 1000000))
    shift
    while ((${EPOCHREALTIME/[.,]/} < deadline)); do
        "$@" && return 0
    done
    return 1
}
check_seen "the caret shows in the empty name field within 3 s" within 3 caret_shown

# The desktop entry installed in a folder of XDG_DATA_DIRS, as a package puts
# it, naming the program copy: the window is matched to the entry. The shell
# takes the entry only if its user may run the program it names (TryExec).
stop_x11
chmod 755 "$program_dir"
mkdir -p "$DESKTOP_DIR/share/applications"
sed -e "s|^Exec=.*|Exec=$game|" -e "s|^TryExec=.*|TryExec=$game|" \
    "$here/../../packaging/invalid.quaderkaskade.Quaderkaskade.desktop" \
    >"$DESKTOP_DIR/share/applications/invalid.quaderkaskade.Quaderkaskade.desktop"
export XDG_DATA_DIRS=$DESKTOP_DIR/share:$XDG_DATA_DIRS
start_game "$game" "$work_dir" 2>"$work_dir/stderr"
check_seen "the main window appears again" poll native_at_size
check_seen "installed, the shell matches the window to the desktop entry" \
    poll app_is "invalid.quaderkaskade.Quaderkaskade.desktop|Quaderkaskade"
check_seen "installed, the focused program is named Quaderkaskade $DESKTOP_FOCUSED_APP_SHOWN" poll focused_app_is Quaderkaskade
finish
