#!/usr/bin/env bash
# Two window managers of the test's own (tests/e2e/held_manager.py): one
# keeps a full-screen or maximised state for a second and a half, refusing
# the program's requests meanwhile, and then lets go of it at the screen's
# corner; the other keeps each part of a state until the window asks for
# it to go. Under both the main window comes back to its place and keeps
# no state, also from a maximise in one direction, which Qt does not count
# as maximised and so never asks to drop by itself.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"   # poll, client_rect, net_wm_state
trap 'stop_scripted_manager; stop_x11; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

start_scripted_manager() {   # start_scripted_manager MODE...: in that mode, once it manages the screen
    local ready=
    coproc SCRIPTED { exec /usr/bin/python3 "$here/held_manager.py" "$@"; }
    read -r -t 10 ready <&"${SCRIPTED[0]}" || true
    check "the scripted manager runs ($*)" test "$ready" = ready
}
stop_scripted_manager() {
    [[ -n ${SCRIPTED_PID:-} ]] || return 0
    kill "$SCRIPTED_PID" 2>/dev/null || true
    wait "$SCRIPTED_PID" 2>/dev/null || true
    SCRIPTED_PID=
}
large() { net_wm_state "$main_window" | grep -q -E 'FULLSCREEN|MAXIMIZED'; }
as_placed() { [[ $(client_rect "$main_window") == "340 292 600 440" ]] && ! large; }
request() {   # request STATE WHAT: asks the manager for the state and checks the window after it
    wmctrl -i -r "$main_window" -b "add,$1"
    sleep "$pause"
    check "$2 the main window is 600 x 440 at its place" poll as_placed
    as_placed || echo "  found $(client_rect "$main_window") $(net_wm_state "$main_window" | tr '\n' ' ')" >&2
}

start_xvfb 1280x1024
start_scripted_manager hold 1500
start_game "$game" "$work_dir" 2>"$work_dir/stderr"
main_window=$(wait_for_window Quaderkaskade)
check "the main window stands centred" poll as_placed
pause=2   # the hold and the manager's letting go
for state in fullscreen maximized_vert,maximized_horz; do
    request "$state" "after a $state state held for 1.5 s"
done

stop_scripted_manager
start_scripted_manager keep
pause=0.5
for state in fullscreen maximized_vert,maximized_horz maximized_vert maximized_horz; do
    request "$state" "after a $state state kept until asked to go"
done
finish
