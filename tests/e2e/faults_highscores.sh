#!/usr/bin/env bash
# highscores.dat cut to 100 bytes, made read-only or replaced by a link to
# /dev/full while a game runs, before the game ends with points enough for
# rank 1. The program runs as an unprivileged user, so that the read-only file
# really is one. Each case ends in the error report with its own text, the
# menu still answers, and the file holds nothing the fault itself did not do;
# the list shows a read-only table all the same, as it needs only to read it.
source "$(dirname "$0")/faults_common.sh"

write_levels 4 </dev/null
hs="$program_dir/highscores.dat"
table "$shots_dir/table.dat"
differs() {   # differs GRAB OTHER...: the grab equals none of the others
    local other
    for other in "${@:2}"; do
        ! same_picture "$1" "$other" || return 1
    done
}

give_folder_to_nobody
start_xvfb
start_game_as_nobody
main_window=$(wait_for_window Quaderkaskade)
eventually "the program made its initial highscores.dat" test -s "$hs"

echo "--- cut to 100 bytes: the end of the game cannot read the table"
head -c 100 "$shots_dir/table.dat" >"$hs"
cp "$hs" "$shots_dir/cut.dat"
play_first_landing
end_game_by_start
check "a message box appears" box_appears cut-game-end
check "it is the error report, with the error icon" has_error_icon cut-game-end
check "no name is asked for" dialog_closed 350 154
dismiss_box
check "the cut file is left as it was" cmp "$hs" "$shots_dir/cut.dat"
# The list reports the same short file too, with the text its own tests know.
press_menu Highscores
check "the list's report appears" box_appears cut-list
check "the game end told the same as the list: Versuch hinter dem Dateiende zu lesen" same_picture cut-game-end cut-list
dismiss_box
xdotool key Escape
eventually "the list closes" dialog_closed 535 265
menu_answers
check "the cut file is still as it was" cmp "$hs" "$shots_dir/cut.dat"

echo "--- read-only: the game end cannot store the result, the list shows the table"
cp "$shots_dir/table.dat" "$hs"
# The screen at the list's place.
grab_list() {   # grab_list NAME
    sleep "${grab_settle:-0.3}"   # as in screen
    import -window root -crop "535x265+$((main_x + 300 - 267))+$((main_y + 220 - 132))" +repage "$shots_dir/$1.png"
}
# The gold pixels of the ten rows of the table.
row_pixels() {   # row_pixels NAME
    count_colour "$shots_dir/$1.png" 15 75 506 170 FEC007
}
no_box() { ! box_window >/dev/null; }
press_menu Highscores
eventually "the list of the writable table opens" dialog_open 535 265
grab_list writable-list
xdotool key Escape
eventually "the list closes" dialog_closed 535 265
chmod 444 "$hs"
play_first_landing
end_game_by_start
check "a message box appears" box_appears readonly-game-end
check "it is the error report, with the error icon" has_error_icon readonly-game-end
check "it is not the short file's report" differs readonly-game-end cut-list
check "no name is asked for" dialog_closed 350 154
dismiss_box
press_menu Highscores
eventually "the list opens" dialog_open 535 265
grab_list readonly-list
check "the list reports nothing" no_box
check "the list shows the read-only table as it showed it writable" same_picture writable-list readonly-list
check "the list shows its ten rows" test "$(row_pixels readonly-list)" -gt 500
xdotool key Escape
eventually "the list closes" dialog_closed 535 265
menu_answers
check "the read-only file keeps every result" cmp "$hs" "$shots_dir/table.dat"

echo "--- a link to /dev/full: the table reads as zeros, the save finds no room"
rm -f "$hs"
ln -s /dev/full "$hs"
play_first_landing
end_game_by_start
eventually "the name entry asks for a name" dialog_open 350 154
enter_name "Voll"
check "a message box appears" box_appears full-game-end
check "it is the error report, with the error icon" has_error_icon full-game-end
check "it is neither the short file's nor the read-only file's report" \
    differs full-game-end cut-list readonly-game-end
dismiss_box
check "no start-game question follows the failed save" dialog_closed 300 150
check "the link still points to /dev/full" test "$(readlink "$hs")" = /dev/full
menu_answers

check "the program is alive" kill -0 "$GAME_PID"
finish
