#!/usr/bin/env bash
# The first start in a new program folder: window, first frame and files.
source "$(dirname "$0")/common.sh"

start_xvfb
start_game "$game" "$work_dir"   # a different current directory on purpose
main_window=$(wait_for_window Quaderkaskade)

geometry=$(xwininfo -id "$main_window")
check "client area is 600 x 440" grep -q 'Width: 600' <<<"$geometry"
check "client area is 600 x 440 (height)" grep -q 'Height: 440' <<<"$geometry"
check "window is centred on the 1024 x 768 screen" \
    bash -c 'grep -q "Absolute upper-left X:  212" <<<"$1" && grep -q "Absolute upper-left Y:  164" <<<"$1"' _ "$geometry"
check "title is exactly Quaderkaskade" \
    bash -c 'xprop -id "$1" _NET_WM_NAME | grep -q "= \"Quaderkaskade\"$"' _ "$main_window"
check "window cannot be resized" \
    bash -c 'xprop -id "$1" WM_NORMAL_HINTS | grep -q "program specified minimum size: 600 by 440" &&
             xprop -id "$1" WM_NORMAL_HINTS | grep -q "program specified maximum size: 600 by 440"' _ "$main_window"

eventually "the first frame is on screen" first_frame_drawn
check "the well is black with the grid on" test $(( $(count_colour "$png" 200 30 220 370 000000) + $(count_colour "$png" 200 30 220 370 353535) )) -eq $((220 * 370))
check "the grid lines are drawn" test "$(count_colour "$png" 193 26 232 379 353535)" -gt 5000
for top in 178 242 308 375; do
    check "a gold 0 stands in the panel at y $top" test "$(count_colour "$png" 510 "$top" 20 11 FEC007)" -gt 0
done
check "no button is red" test "$(count_colour "$png" 30 150 120 221 FF0000)" -eq 0

check "highscores.dat is created beside the program" test -f "$program_dir/highscores.dat"
check "highscores.dat holds 544 zero bytes" cmp -s "$program_dir/highscores.dat" <(highscores write - </dev/null)
check "nothing is written to the current directory" test -z "$(ls -A "$work_dir")"
check "Options.ini is not created at start-up" test ! -e "$program_dir/Options.ini"
stop_x11

# A second start leaves an existing high-score file exactly as it is.
head -c 600 /dev/urandom >"$shots_dir/keep.dat"
cp "$shots_dir/keep.dat" "$program_dir/highscores.dat"
start_xvfb
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)
sleep 0.3
check "an existing highscores.dat is left untouched" cmp -s "$program_dir/highscores.dat" "$shots_dir/keep.dat"
finish
