#!/usr/bin/env bash
# The program ends at a close request under a Wayland compositor (sway), every
# time. Qt's own teardown of its Wayland connection can hang at exit and
# leave a process without a window; without the program's way round it one
# start in ten or twenty hung here. A hang that rare passes a test that
# closes the program once, also when the test is repeated, so the program is
# started and closed a hundred times over (a few seconds in all).
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
trap 'stop_x11; stop_sway; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT
starts=100

start_sway
main_window() {   # prints the main window's id once sway shows it
    local id
    id=$(swaymsg -t get_tree | jq -e --argjson pid "$GAME_PID" \
        '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid? == $pid and .geometry.width == 600)][0].id') &&
        echo "$id"
}
ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }
closed=0
for start in $(seq "$starts"); do
    start_game "$game" "$work_dir" 2>"$work_dir/stderr"
    if ! id=$(poll main_window); then
        echo "  start $start: no main window" >&2
        break
    fi
    swaymsg -q "[con_id=$id] kill"
    if poll ended; then
        status=0
        wait "$GAME_PID" || status=$?
        [[ $status -eq 0 ]] || { echo "  start $start: ended with status $status" >&2; break; }
        closed=$((closed + 1))
    else
        echo "  start $start: still running 10 s after the close request, its window $(main_window >/dev/null && echo there || echo gone)" >&2
        kill -9 "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null || true
        break
    fi
    GAME_PID=
done
GAME_PID=
check "each of $starts starts ends at a close request, without an error ($closed did)" test "$closed" -eq "$starts"
finish
