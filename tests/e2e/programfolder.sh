#!/usr/bin/env bash
# A program folder whose name is not valid UTF-8 (a Latin-1 "ä", byte 0xE4),
# started from another directory: the program still finds its own files there.
source "$(dirname "$0")/common.sh"

folder="$program_dir/spiel"$'\xe4'
mkdir "$folder"
mv "$game" "$program_dir/level.dat" "$folder/"
game="$folder/$(basename "$game")"
# Its own options turn the grid off; a decoy in the current directory turns it on.
printf '[Game]\r\nGrid=0\r\nBlockType=0\r\n' >"$folder/Options.ini"
printf '[Game]\r\nGrid=1\r\nBlockType=0\r\n' >"$work_dir/Options.ini"

start_xvfb
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)

eventually "the first frame is on screen" first_frame_drawn
check "its own Options.ini is read: no grid lines" test "$(count_colour "$png" 193 26 232 379 353535)" -eq 0
check "highscores.dat is created beside the program" test -f "$folder/highscores.dat"
check "highscores.dat holds 544 zero bytes" cmp -s "$folder/highscores.dat" <(highscores write - </dev/null)
check "nothing is written to the current directory" test "$(ls -A "$work_dir")" = Options.ini
finish
