#!/usr/bin/env bash
# The program ends at a close request under a Wayland compositor (sway), every
# time. Qt's own teardown of its Wayland connection can hang at exit and
# leave a process without a window, a race that a busy machine loses more
# often: without the program's way round it, one start in ten or twenty hung
# on a busy machine, and hardly any on an idle one, which passes a test that
# closes the program once, also when the test is repeated. Here each copy of
# the program shares one processor with a busy loop, and is started and
# closed a hundred times over (some ten seconds in all), or as many times as
# a busy machine allows in a minute: without the way round, nearly every
# start hung. And so that the fault shows every time it is there, a few
# starts run with the teardown's last step made to hang for certain
# (HangAtDisconnect.c): the program must end before it gets there.
# Usage: desktop_wayland_exit.sh PATH-TO-quaderkaskade PATH-TO-hang_at_disconnect
hang_at_disconnect=$(realpath "${2:?usage: $0 PATH-TO-quaderkaskade PATH-TO-hang_at_disconnect}")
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
# start_and_close [ENVIRONMENT...]: starts the program, closes its window by
# sway's kill and counts it in closed if it ends with status 0 within 10 s.
start_and_close() {
    (cd "$work_dir" && exec env "$@" taskset -c "$cpu" "$game") 2>"$work_dir/stderr" &
    GAME_PID=$!
    local id status=0
    if ! id=$(poll main_window); then
        echo "  no main window" >&2
        kill -9 "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=
        return 1
    fi
    swaymsg -q "[con_id=$id] kill"
    if poll ended; then
        wait "$GAME_PID" || status=$?
        GAME_PID=
        [[ $status -eq 0 ]] || { echo "  ended with status $status" >&2; return 1; }
        closed=$((closed + 1))
    else
        echo "  still running 10 s after the close request, its window $(main_window >/dev/null && echo there || echo gone)" >&2
        kill -9 "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=
        return 1
    fi
}
# A start that takes its time on a busy machine is no fault, only fewer of
# them fit in the minute: a tenth of the hundred is still proof, as nearly
# every start hangs without the way round.
closed=0 made=0 round_end=$((SECONDS + 60))
while ((made < starts && SECONDS < round_end)); do
    made=$((made + 1))
    start_and_close || { echo "  start $made failed" >&2; break; }
done
check "each of the $made starts made in a minute ($starts at the most) ends at a close request, without an error ($closed did)" \
    test "$closed" -eq "$made"
check "at least a tenth of the $starts starts were made" test "$made" -ge $((starts / 10))
closed=0
for start in 1 2 3; do
    start_and_close LD_PRELOAD="$hang_at_disconnect" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" ||
        echo "  start $start with the hanging teardown failed" >&2
done
check "with Qt's teardown of its Wayland connection made to hang, each of 3 starts still ends ($closed did)" \
    test "$closed" -eq 3
kill "$hog"
finish
