#!/usr/bin/env bash
# A session that names a Wayland display where no compositor listens (a
# compositor that has ended, a name left over in the environment) and has an
# X server: the program falls back to X11 and its window shows.
source "$(dirname "$0")/common.sh"

start_xvfb
export XDG_RUNTIME_DIR=$work_dir
export WAYLAND_DISPLAY=wayland-nowhere XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
check "no compositor listens on the named display" test ! -e "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
start_game "$game" "$program_dir"
main_window=$(wait_for_window Quaderkaskade) || true
check "the main window shows on the X server" test -n "$main_window"
[[ -n "$main_window" ]] && eventually "its first frame is drawn" first_frame_drawn
finish
