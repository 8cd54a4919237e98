#!/usr/bin/env bash
# The pointer over the menu: the button under it turns red, borders and gaps do not count.
source "$(dirname "$0")/common.sh"

start_xvfb
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)

red_in_button() {   # red_in_button PNG I: red pixels inside the outline area of button I
    count_colour "$1" 29 $((149 + 36 * $2)) 122 32 FF0000
}
# A first movement into the window, so that the pointer has entered it before the checks.
xdotool mousemove --window "$main_window" 300 300
sleep 0.2
for i in 0 1 2 3 4 5; do
    xdotool mousemove --window "$main_window" 90 $((165 + 36 * i))
    png=$(shot "hover-$i")
    check "button $i turns red under the pointer" test "$(red_in_button "$png" "$i")" -gt 100
    check "only button $i is red" test "$(count_colour "$png" 28 148 124 225 FF0000)" -eq "$(red_in_button "$png" "$i")"
done

for point in "30 165" "150 165" "90 150" "90 180" "90 183" "90 186"; do
    read -r x y <<<"$point"
    xdotool mousemove --window "$main_window" "$x" "$y"
    png=$(shot "edge-$x-$y")
    check "no button is red with the pointer at ($x, $y)" test "$(count_colour "$png" 28 148 124 225 FF0000)" -eq 0
done
finish
