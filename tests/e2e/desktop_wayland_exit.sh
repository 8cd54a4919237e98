#!/usr/bin/env bash
# The program ends at a close request under a Wayland compositor (sway), every
# time. Qt's own teardown of its Wayland connection can hang at exit and
# leave a process without a window, a race that a busy machine loses more
# often: without the program's way round it, one start in ten or twenty hung
# on a busy machine, and hardly any on an idle one, which passes a test that
# closes the program once, also when the test is repeated. Here each copy of
# the program shares one processor with a busy loop, and is started and
# closed a hundred times over (some ten seconds in all): without the way
# round, nearly every start hung.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
trap 'kill "${hog:-}" 2>/dev/null || true; stop_x11; stop_sway; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT
starts=100

start_sway
# One of the processors this test may use, shared by the busy loop and the program.
cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
taskset -c "$cpu" bash -c 'while :; do :; done' &
hog=$!
main_window() {   # prints the main window's id once sway shows it
    local id
    id=$(swaymsg -t get_tree | jq -e --argjson pid "$GAME_PID" \
        '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid? == $pid and .geometry.width == 600)][0].id') &&
        echo "$id"
}
closed=0
for start in $(seq "$starts"); do
    (cd "$work_dir" && exec taskset -c "$cpu" "$game") 2>"$work_dir/stderr" &
    GAME_PID=$!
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
kill "$hog"
check "each of $starts starts ends at a close request, without an error ($closed did)" test "$closed" -eq "$starts"
finish
