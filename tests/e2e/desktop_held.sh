#!/usr/bin/env bash
# A window manager that keeps a full-screen or maximised state for a second
# and a half before it lets go, refusing the program's requests meanwhile,
# and then leaves the window at the screen's corner (tests/e2e/held_manager.py):
# the main window comes back to its place, not to where the state held it,
# and keeps neither state.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"   # poll

trap 'kill "${MANAGER_PID:-}" 2>/dev/null || true; stop_x11; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

start_xvfb 1280x1024
coproc MANAGER { exec /usr/bin/python3 "$here/held_manager.py" 1500; }
read -r -t 10 ready <&"${MANAGER[0]}" || true
check "the scripted manager runs" test "${ready:-}" = ready
start_game "$game" "$work_dir" 2>"$work_dir/stderr"
main_window=$(wait_for_window Quaderkaskade)
client_rect() {
    xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                                       /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
large() { xprop -id "$main_window" _NET_WM_STATE | grep -q -E 'FULLSCREEN|MAXIMIZED'; }
as_placed() { [[ $(client_rect) == "340 292 600 440" ]] && ! large; }
check "the main window stands centred" poll as_placed
for request in fullscreen maximized_vert,maximized_horz; do
    wmctrl -i -r "$main_window" -b "add,$request"
    check "the manager holds the $request state" poll large
    sleep 2   # the hold and the manager's letting go
    check "after a $request state held for 1.5 s the main window is 600 x 440 at its place" poll as_placed
    as_placed || echo "  found $(client_rect) $(xprop -id "$main_window" _NET_WM_STATE)" >&2
done
finish
