#!/usr/bin/env bash
# A scaled screen under a window manager with a frame (openbox): the main
# window is shown at the whole-number factor nearest the screen's unless its
# outer rectangle, frame included, would not fit on the screen at it; then
# at the next smaller one; what it must fit in is the area the panels leave.
# The factor comes from QT_SCALE_FACTOR, rounded to the nearest whole one, or,
# as a desktop scaled to 150 % sets it, from Xft.dpi in the X resources.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"
trap 'stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

# on_screen W H: the main window's outer rectangle lies wholly on a W x H screen.
on_screen() {
    local x y w h
    read -r x y w h <<<"$(outer_rect "$main_window")"
    ((x >= 0 && y >= 0 && x + w <= $1 && y + h <= $2))
}
# work_area_is HEIGHT: the area the manager leaves windows is HEIGHT high.
work_area_is() {
    [[ $(xprop -root _NET_WORKAREA | sed -n 's/.*= *[0-9]*, *[0-9]*, *[0-9]*, *\([0-9]*\).*/\1/p') == "$1" ]]
}
# shown_at SCREEN SOURCE FACTOR SIZE [PANEL]: the main window's client size
# with the factor given by SOURCE ("QT_SCALE_FACTOR" or "Xft.dpi") on a
# screen of SCREEN, with a panel of PANEL pixels along its bottom if given.
shown_at() {
    local screen=$1 source=$2 factor=$3 size=$4 panel=${5:-0}
    start_xvfb "$screen"
    start_session_bus
    start_manager openbox
    local panel_pid=
    if ((panel > 0)); then
        # Debian's own Python, which has its Xlib.
        /usr/bin/python3 "$here/panel.py" "$panel" >"$work_dir/panel.out" &
        panel_pid=$!
        check "a panel of $panel px leaves windows $((${screen#*x} - panel)) px" poll work_area_is $((${screen#*x} - panel))
    fi
    if [[ $source == Xft.dpi ]]; then
        echo "Xft.dpi: $(awk -v f="$factor" 'BEGIN { print 96 * f }')" | xrdb -merge
        start_game "$game" "$work_dir"
    else
        QT_SCALE_FACTOR=$factor start_game "$game" "$work_dir"
    fi
    main_window=$(wait_for_window Quaderkaskade)
    local case="$source $factor on $screen"
    ((panel > 0)) && case+=" above a panel of $panel px"
    check "$case: the main window is $size" poll bash -c "[[ \$(xwininfo -id $main_window | awk '/^  Width/ { w = \$NF } /^  Height/ { h = \$NF } END { print w \"x\" h }') == $size ]]"
    check "$case: its outer rectangle lies on the screen" poll on_screen ${screen/x/ }
    ((panel > 0)) && check "$case: its outer rectangle stays above the panel" \
        poll on_screen "${screen%x*}" $((${screen#*x} - panel))
    echo "$case: outer $(outer_rect "$main_window")"
    if [[ -n $panel_pid ]]; then
        kill "$panel_pid"
        wait "$panel_pid" 2>/dev/null || true
    fi
    stop_desktop
}
shown_at 1600x900 QT_SCALE_FACTOR 1.5 600x440
shown_at 1600x900 Xft.dpi 1.5 600x440
shown_at 1280x1024 QT_SCALE_FACTOR 2 1200x880
shown_at 1280x1024 Xft.dpi 2 1200x880
# A factor given by hand goes to the nearest whole one, where it fits.
shown_at 1280x1024 QT_SCALE_FACTOR 1.5 1200x880
shown_at 1280x1024 QT_SCALE_FACTOR 1.4 600x440
# A program that asked for Wayland and fell back to X11 (here no compositor
# answers) keeps the whole factor of X11: Qt 6.5 and later pass the factor
# through unrounded where Wayland is asked for.
QT_QPA_PLATFORM="wayland;xcb" WAYLAND_DISPLAY=nowhere shown_at 1280x1024 Xft.dpi 1.5 1200x880
# What fits is what the panels leave, not the whole screen.
shown_at 1280x1024 QT_SCALE_FACTOR 2 600x440 200
finish
