#!/usr/bin/env bash
# A window manager that tells the window's frame only after the window has
# shown and drawn its first pictures, and then only by setting the frame's
# property: the main window is centred anew with its frame at that moment.
# The manager is played by hand on a bare X server: the root names a manager
# (itself, as the manager's own window names itself) that cannot be asked for
# the frame before the window shows.
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"   # poll

start_xvfb 1280x1024
set_property() { /usr/bin/python3 "$here/set_property.py" "$@"; }
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
set_property "$root" _NET_SUPPORTING_WM_CHECK WINDOW "$root"
set_property "$root" _NET_SUPPORTED ATOM _NET_SUPPORTING_WM_CHECK _NET_FRAME_EXTENTS
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)
at() {   # at "X Y": the main window's client area stands there
    [[ $(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                                            END {print x, y}') == "$1" ]]
}
check "without a frame the main window stands centred" poll at "340 292"
sleep 0.5   # its first pictures are drawn, and nothing else is coming
# The frame told, and at once, before the window's size guard has seen it
# settle there, a resize from outside: the window returns to its size at the
# place the program centred it at, not where it stood before.
set_property "$main_window" _NET_FRAME_EXTENTS CARDINAL 0 0 40 0   # left, right, top, bottom
xdotool windowsize "$main_window" 700 500
check "told its 40 px title bar late, the main window stands centred with it" poll at "340 312"
sized() { [[ $(xwininfo -id "$main_window" | awk '/^  Width/ {w = $2} /^  Height/ {h = $2} END {print w "x" h}') == 600x440 ]]; }
check "resized from outside at once, it is back at its size" poll sized
sleep 0.5   # the guard has settled
check "and stays at the place the program centred it at" at "340 312"
finish
