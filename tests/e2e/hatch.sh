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

hatched() {   # every even row black, every odd row as it was
    local png
    png=$(shot hatched)
    [[ $(black_rows "$png" 0) -eq 220 && $(black_rows "$png" 1) -eq 0 ]]
}
plain() {
    [[ $(black_rows "$(shot plain)" 0) -eq 0 ]]
}

xdotool key --window "$main_window" Escape
eventually "every even row, and no odd row, is black while the question is open" hatched

xdotool key Escape   # "Nein": the question closes and the window is drawn plain again
eventually "the hatch is gone after the question closed" plain
check "the game is still running" kill -0 "$GAME_PID"
finish
