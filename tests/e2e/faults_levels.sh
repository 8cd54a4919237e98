#!/usr/bin/env bash
# A level change in a game with levels when level.dat has gone since the game
# started, and when the file is damaged after layout 1. Layout 1 has twelve
# full rows, so the first landing brings the tenth row and the next tick the
# change to level 2 (a bomb as the first piece spares at most two of them).
# Each ends in "Fehler beim laden von Level 2", without a high-score entry,
# and the menu answers.
source "$(dirname "$0")/faults_common.sh"

start_xvfb
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)
hs="$program_dir/highscores.dat"
eventually "the program made its initial highscores.dat" test -s "$hs"
cp "$hs" "$shots_dir/highscores.dat"

echo "--- level.dat removed while the game runs"
write_levels 12 </dev/null
start_with_levels
eventually "layout 1 is shown" full_rows_shown
rm "$program_dir/level.dat"
drop_piece
check "a message box appears" box_appears missing
check "it is the program's own message, without the error icon" has_no_icon missing
dismiss_box
check "no name is asked for" dialog_closed 350 154
check "highscores.dat is untouched" cmp "$hs" "$shots_dir/highscores.dat"
menu_answers

echo "--- level.dat cut short in layout 2 and followed by junk"
{
    for _ in $(seq 7); do echo "2#CCCCCCCCCCC"; done
    head -c 3000 /dev/urandom | tr -d '\n'
} | write_levels 12
start_with_levels
eventually "layout 1 is shown" full_rows_shown
drop_piece
check "a message box appears" box_appears damaged
check "it tells the same as for the missing file" same_picture missing damaged
dismiss_box
check "no name is asked for" dialog_closed 350 154
check "highscores.dat is untouched" cmp "$hs" "$shots_dir/highscores.dat"
menu_answers

echo "--- a whole level.dat again: the next game starts"
write_levels 0 </dev/null
press_menu Start
eventually "the start-game dialog is open" dialog_open 300 150
click_in_dialog 300 150 220 125
no_box_after_a_while() { sleep 1.5; ! box_window >/dev/null; }
check "no message box" no_box_after_a_while
check "the program is alive" kill -0 "$GAME_PID"
finish
