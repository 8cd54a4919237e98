#!/usr/bin/env bash
# On a screen scaled by 2 every window is twice its size, each of the
# program's pixels a 2 x 2 block of one colour, and the pointer's hot zones
# are where the player sees the buttons.
source "$(dirname "$0")/common.sh"

start_xvfb 2560x1600
export QT_SCALE_FACTOR=2
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)

geometry() {   # geometry WINDOW: "WIDTHxHEIGHT+LEFT+TOP" of its client area
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { printf "%dx%d+%d+%d\n", w, h, x, y }'
}
main_is_doubled() { [[ $(geometry "$main_window") == "1200x880+680+360" ]]; }
eventually "the main window is 1200 x 880, centred" main_is_doubled

blocks_of_one_colour() {   # blocks_of_one_colour PNG: every aligned 2 x 2 block has one colour
    python3 - "$1" <<'PY'
import subprocess, sys
png = sys.argv[1]
w, h = map(int, subprocess.check_output(["/usr/bin/convert", png, "-format", "%w %h", "info:"]).split())
rgb = subprocess.check_output(["/usr/bin/convert", png, "-depth", "8", "rgb:-"])
at = lambda x, y: rgb[3 * (y * w + x):3 * (y * w + x) + 3]
bad = [(x, y) for y in range(0, h, 2) for x in range(0, w, 2)
       if not at(x, y) == at(x + 1, y) == at(x, y + 1) == at(x + 1, y + 1)]
sys.exit(1 if bad else 0)
PY
}
main_in_blocks() { blocks_of_one_colour "$(shot main)"; }
eventually "the main window's picture is made of 2 x 2 blocks" main_in_blocks

# The centre of "Start" (90, 165) is at device (180, 330) in the window.
xdotool mousemove $((680 + 180)) $((360 + 330)) click 1
dialog=
for _ in $(seq 300); do
    dialog=$(xwininfo -root -children | awk '/ 600x300\+/ { print $1; exit }')
    [[ -n "$dialog" ]] && xwininfo -id "$dialog" | grep -q IsViewable && break
    dialog=
    sleep 0.05
done
check "a click at the device centre of Start opens the start-game dialog" test -n "$dialog"
if [[ -n "$dialog" ]]; then
    dialog_geometry=$(geometry "$dialog")
    check "the dialog is 600 x 300, centred on the main window ($dialog_geometry)" \
        test "$dialog_geometry" = "600x300+980+650"
    dialog_in_blocks() {
        sleep 0.3
        import -window "$dialog" "$shots_dir/dialog.png"
        blocks_of_one_colour "$shots_dir/dialog.png"
    }
    eventually "the dialog's picture is made of 2 x 2 blocks" dialog_in_blocks
fi
finish
