#!/usr/bin/env bash
# The pointer over the menu: the button under it turns red, borders and gaps do not count.
source "$(dirname "$0")/common.sh"

start_xvfb
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)

# menu_picture NAME: the rectangle of the main window that holds the menu
# (124 x 225 at (28, 148)) as a PPM, which is quick to write and to read;
# prints the path.
menu_picture() {
    local ppm="$shots_dir/$1.ppm"
    sleep "${grab_settle:-0.3}"   # as in shot
    import -window "$main_window" -crop 124x225+28+148 +repage "$ppm"
    echo "$ppm"
}
red_in_button() {   # red_in_button PICTURE I: red pixels inside the outline area of button I
    count_colour "$1" 1 $((1 + 36 * $2)) 122 32 FF0000
}
red_in_menu() {
    count_colour "$1" 0 0 124 225 FF0000
}
only_button_red() {   # only_button_red I: a fresh picture shows button I red and no other
    local picture red
    picture=$(menu_picture "hover-$1")
    red=$(red_in_button "$picture" "$1")
    [[ $red -gt 100 && $(red_in_menu "$picture") -eq $red ]]
}
no_button_red() {
    [[ $(red_in_menu "$(menu_picture plain)") -eq 0 ]]
}

# A first movement into the window, so that the pointer has entered it before the checks.
xdotool mousemove --window "$main_window" 300 300
for i in 0 1 2 3 4 5; do
    xdotool mousemove --window "$main_window" 90 $((165 + 36 * i))
    eventually "button $i alone turns red under the pointer" only_button_red "$i"
done

# Each point is reached from inside "Start", so a red button that stays red is seen.
for point in "30 165" "150 165" "90 150" "90 180" "90 183" "90 186"; do
    read -r x y <<<"$point"
    xdotool mousemove --window "$main_window" 90 165
    eventually "button 0 is red before the move to ($x, $y)" only_button_red 0
    xdotool mousemove --window "$main_window" "$x" "$y"
    eventually "no button is red with the pointer at ($x, $y)" no_button_red
done
finish
