#!/usr/bin/env bash
# A window manager that, asked for the main window's frame before it shows,
# tells one it expects, and then frames the window with another and says
# so just after the mapping (tests/e2e/estimating_manager.py): the main
# window is shown centred with the expected frame and then stands centred
# with the frame it got.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"   # poll, client_rect, watch_places, places_of
trap 'stop_estimating_manager; stop_places; stop_x11; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

stop_estimating_manager() {
    [[ -n ${MANAGER_PID:-} ]] || return 0
    kill "$MANAGER_PID" 2>/dev/null || true
    wait "$MANAGER_PID" 2>/dev/null || true
    MANAGER_PID=
}

start_xvfb 1280x1024
# A 40 px title bar both times, and a bottom edge of 6 px expected that the
# window does not get: centred on 1280 x 1024 with each, the 600 x 440
# client area stands at (340, 309), then at (340, 312); without a frame at
# (340, 292).
coproc MANAGER { exec /usr/bin/python3 "$here/estimating_manager.py" "0 0 40 6" "0 0 40 0"; }
read -r -t 10 ready <&"${MANAGER[0]}" || true
check "the estimating manager runs" test "${ready:-}" = ready
watch_places
start_game "$game" "$work_dir" 2>"$work_dir/stderr"
main_window=$(wait_for_window Quaderkaskade)
at() { [[ $(client_rect "$main_window") == "$1 600 440" ]]; }
check "the main window stands centred with the frame it got" poll at "340 312"
# First shown centred with the expected frame, or already with the frame it
# got where the manager's news of it came before the window was seen (as
# with Qt 6.8), or without a frame where the manager's answer missed the
# quarter second it is given, as on a busy machine: never anywhere else.
first=$(places_of "$main_window" | head -n 1)
echo "first shown at $first"
check "it was first shown centred with the expected frame, the frame it got, or none" \
    test "$first" = "340 309 600 440" -o "$first" = "340 312 600 440" -o "$first" = "340 292 600 440"
sleep 0.5   # a move still to come would come now
check "it stays there" at "340 312"
finish
