#!/usr/bin/env bash
# The program in GNOME's session on Wayland (GNOME Shell headless) on a
# screen at the fractional scales 1.25 and 1.5, mutter's experimental
# scale-monitor-framebuffer: the main window keeps its 600 x 440 logical
# pixels, a click on a menu button opens its dialog, attached and centred,
# and a click on the dialog's "Abbruch" closes it. With Qt 6.5 and later the
# program draws at the screen's own scale: the main window and the start
# dialog show their pictures at scale 1, taken here first, each of their
# pixels one or two of the screen's, in their own colours alone. Qt 6.4
# knows no fractional scale on Wayland: it draws at 2 and the shell shrinks
# the picture with its filter, which the test says and checks.
# Usage: desktop_fractional_scale.sh PATH-TO-quaderkaskade QT-VERSION
source "$(dirname "$0")/common.sh"
source "$here/../../scripts/lib/desktop.sh"
source "$here/driver_gnome_shell.sh"
trap 'stop_x11; desktop_stop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

qt_version=${2:?usage: $0 PATH-TO-quaderkaskade QT-VERSION}
IFS=. read -r qt_major qt_minor _ <<<"$qt_version"
qt_draws_fractions=$((qt_major > 6 || (qt_major == 6 && qt_minor >= 5)))
if ((!qt_draws_fractions)); then
    echo "Qt $qt_version knows no fractional scale on Wayland: at 1.25 and 1.5 the program draws at 2 and the shell" \
        "shrinks its pictures, in blends of their colours; checked as such"
fi

# mutter offers 1.25 and 1.5 exactly on a screen of 1920 x 1080. On one of
# 1280 x 1024 it offers 1.2488 and 1.4971, at which a window's logical size
# is no whole number of the screen's pixels: there it resamples every
# window's picture, the sharpest too.
DESKTOP_WIDTH=1920
DESKTOP_HEIGHT=1080
DESKTOP_MUTTER_FEATURES="'scale-monitor-framebuffer'"
desktop_start
unset QT_QPA_PLATFORM

# The program's windows, from the bottom of the stack (1 the main window, 2
# the dialog over it), in the shell's logical pixels: sets x, y, w, h, attached.
window() {
    local line
    line=$(desktop_game_windows | sed -n "$1p")
    [[ -n $line ]] || return 1
    read -r x y w h attached _ <<<"$line"
}
# The main window with Qt's title bar and border around its 600 x 440; sets
# main_x and main_y, the place of its client area, and main_frame.
main_window() {
    window 1 && [[ "$w $h" == "$((600 + DESKTOP_FRAME[0] + DESKTOP_FRAME[2])) $((440 + DESKTOP_FRAME[1] + DESKTOP_FRAME[3]))" ]] ||
        return 1
    main_frame="$x $y $w $h"
    main_x=$((x + DESKTOP_FRAME[0])) main_y=$((y + DESKTOP_FRAME[1]))
}
# The shell places a new window a moment after it has shown it: the main
# window's place is the one it keeps.
main_settled() {
    main_window || return 1
    local first=$main_frame
    sleep 0.2
    main_window && [[ $main_frame == "$first" ]]
}
start_dialog_over_main() {   # the 300 x 150 start dialog, attached and centred on the main window within a pixel
    window 2 || return 1
    local mx my mw mh
    read -r mx my mw mh <<<"$main_frame"
    local dx=$((2 * x + w - 2 * mx - mw)) dy=$((2 * y + h - 2 * my - mh))
    ((w == 300 && h == 150 && attached == 1 && dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
no_dialog() { ! window 2; }
# A click at a logical point of the screen, where the pointer takes its pixels.
click_logical() {
    desktop_click "$(python3 -c "print(round($1 * $scale))")" "$(python3 -c "print(round($2 * $scale))")"
}
picture_tool() { python3 "$here/screen_picture.py" "$@"; }
# At scale 1: the picture of a window (main or dialog) at (X, Y), kept in
# NAME-1.ppm for the scales that follow once two screenshots in a row show
# the same. The shell dims the main window while a dialog is attached to it:
# the main window's picture is taken before.
take_picture() {   # take_picture NAME X Y W H
    local shot
    shot=$(desktop_shot "$1") || return 1
    picture_tool crop "$shot" "$2" "$3" "$4" "$5" "$shots_dir/$1-new.ppm" || return 1
    cmp -s "$shots_dir/$1-new.ppm" "$shots_dir/$1-1.ppm" && return 0
    mv "$shots_dir/$1-new.ppm" "$shots_dir/$1-1.ppm"
    return 1
}
# How the screen shows a window's picture of scale 1 at (X, Y) now: sets
# blends and misplaced (screen_picture.py scaled) and seen, which tells both.
shown() {   # shown NAME X Y
    local shot
    seen="no picture"
    shot=$(desktop_shot "$1-$scale") || return 1
    read -r blends misplaced <<<"$(picture_tool scaled "$shot" "$2" "$3" "$scale" "$shots_dir/$1-1.ppm")" || return 1
    seen="$blends pixels in blends of its colours, $misplaced of its pixels not at their places"
}
sharp() { shown "$@" && ((blends == 0 && misplaced == 0)); }
blended() { shown "$@" && ((blends > 0)); }
# check_picture NAME X Y DESCRIPTION W H: the window's picture of scale 1, as
# Qt draws it: at the screen's scale from 6.5 on, before at 2, shrunk by the shell.
check_picture() {
    if [[ $scale == 1 ]]; then
        check "at scale 1 $4 shows its picture" poll take_picture "$1" "$2" "$3" "$5" "$6"
    elif ((qt_draws_fractions)); then
        check_seen "at scale $scale $4 shows its picture of scale 1 without a blend: every pixel in its colours, its own at their places" \
            poll sharp "$1" "$2" "$3"
    else
        check_seen "at scale $scale the shell shrinks the picture of $4 that Qt $qt_version drew at 2, with pixels in blends of its colours" \
            poll blended "$1" "$2" "$3"
        echo "  $seen"
    fi
}
# check_seen DESCRIPTION COMMAND...: like check; a failure also tells what the
# command saw last, which it left in "seen".
check_seen() {
    local before=$failures
    seen=
    check "$@"
    ((failures == before)) || echo "  seen: $seen"
}

# The checks at the screen's scale now.
at_scale() {
    local given
    given=$(desktop_scale "$scale")
    check "the screen's scale is $scale (given $given)" python3 -c "import sys; sys.exit($given != $scale)"
    start_game "$game" "$work_dir" 2>"$work_dir/stderr-$scale"
    local before=$failures
    check "at scale $scale the main window is 600 x 440 logical pixels within Qt's title bar and border" poll main_settled
    ((failures == before)) || return 0
    check_picture main "$main_x" "$main_y" "the main window" 600 440
    click_logical $((main_x + 90)) $((main_y + 165))   # "Start"
    before=$failures
    check "at scale $scale a click on \"Start\" opens the start dialog, attached and centred on the main window" \
        poll start_dialog_over_main
    ((failures == before)) || return 0
    dialog_x=$x dialog_y=$y
    check_picture dialog "$dialog_x" "$dialog_y" "the dialog" 300 150
    click_logical $((dialog_x + 80)) $((dialog_y + 125))   # "Abbruch"
    check "at scale $scale a click on the dialog's \"Abbruch\" closes it" poll no_dialog
}

for scale in 1 1.25 1.5; do
    at_scale
    stop_x11
done
finish
