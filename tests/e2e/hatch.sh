#!/usr/bin/env bash
# Escape opens the exit question over the main window, which is drawn hatched
# until the question is answered with "Nein".
source "$(dirname "$0")/common.sh"

start_xvfb
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)

black_rows() {   # black_rows PNG PARITY: how many rows of that parity are black in the stone at x 0..9
    "$X11_CONVERT" "$1" -crop 10x440+0+0 +repage -depth 8 txt:- |
        awk -F'[,:]' -v parity="$2" '/^[0-9]/ { if ($0 ~ /#000000/) black[$2]++ }
            END { n = 0; for (y = parity; y < 440; y += 2) if (black[y] == 10) n++; print n }'
}

xdotool key --window "$main_window" Escape
png=$(shot hatched)
check "every even row is black while the question is open" test "$(black_rows "$png" 0)" -eq 220
check "odd rows keep the picture" test "$(black_rows "$png" 1)" -eq 0

xdotool key Escape   # "Nein": the question closes and the window is drawn plain again
png=$(shot plain)
check "the hatch is gone after the question closed" test "$(black_rows "$png" 0)" -eq 0
check "the game is still running" kill -0 "$GAME_PID"
finish
