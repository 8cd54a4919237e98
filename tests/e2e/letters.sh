#!/usr/bin/env bash
# The game draws its own texts from its built-in faces: through the menu,
# every dialog and a running game, fontconfig is never started. The name
# entry, a Qt text field, is the one place that starts it, and it takes
# "Jürgen" typed on a German keyboard.
source "$(dirname "$0")/common.sh"

# A font set of the test's own with a cache folder of its own: fontconfig,
# once started, maps the caches of that folder into the process.
fonts=$work_dir/fonts
mkdir -p "$fonts/cache"
cat >"$fonts/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$fonts/cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE=$fonts/fonts.conf
fc-cache
fontconfig_started() { grep -q -F "$fonts/cache/" "/proc/$GAME_PID/maps"; }
fontconfig_unstarted() { ! fontconfig_started; }

write_results_below_zero "$program_dir/highscores.dat"
start_xvfb
setxkbmap -layout de
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)
menu_drawn() { [[ $(count_colour "$(shot menu)" 30 150 120 221 FEC007) -gt 600 ]]; }
eventually "the menu is drawn" menu_drawn

for page in "Hilfe 540 380" "Highscores 535 265" "Info 460 250" "Optionen 300 190"; do
    read -r name w h <<<"$page"
    press_menu "$name"
    eventually "\"$name\" opens" dialog_open "$w" "$h"
    xdotool key Escape
    eventually "\"$name\" closes" dialog_closed "$w" "$h"
done
press_menu Start
eventually "the start-game dialog is open" dialog_open 300 150
click_in_dialog 300 150 220 125   # "OK"
xdotool mousemove $((main_x + 300)) $((main_y + 420))   # over the window, on no button
xdotool key Escape
eventually "the exit dialog is open over the game" dialog_open 370 120
xdotool key Escape
eventually "the exit dialog closes" dialog_closed 370 120
check "menu, dialogs, pages, list and status panel leave fontconfig unstarted" fontconfig_unstarted

play_to_name_entry
# With the German layout the ü is a key of its own.
xdotool type --delay 50 "Jürgen"
click_in_dialog 350 154 175 127   # "OK"
eventually "the name entry closes" dialog_closed 350 154
eventually "rank 1 holds \"Jürgen\"" entered Jürgen
check "the name field, Qt's own, has started fontconfig" fontconfig_started
finish
