#!/usr/bin/env bash
# A whole game in the real program, played with real input: "Start" and its
# question, moves and turns, pause, Escape and "Nein", the end of the game
# with a name typed into the name entry, the bytes that land in
# highscores.dat, and "Ende" with "Ja" ending the program.
source "$(dirname "$0")/common.sh"

write_results_below_zero "$program_dir/highscores.dat"
cp "$program_dir/highscores.dat" "$work_dir/before.dat"

start_xvfb
# A German keyboard has the "ö" of the name typed below. On a map without it,
# xdotool would map it onto a spare key for that one press and take it back
# at once, and a busy program that reads the map late would see no letter.
setxkbmap -layout de
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)
# No window manager: keys go to the window under the pointer.

message_shown() {   # white text of "PAUSE" or "GAME OVER" over the well
    [[ $(count_colour "$(shot message)" 270 195 140 30 FFFFFF) -gt 20 ]]
}
blocks_in_well() { block_pixels 194 27 231 168; }   # the well above the messages
well_empty() { [[ $(blocks_in_well) -eq 0 ]]; }
blocks_above_messages() { [[ $(blocks_in_well) -gt 100 ]]; }
paused() { message_shown && well_empty; }
well_picture() {
    "$X11_CONVERT" "$(shot well)" -crop 231x378+194+27 +repage -depth 8 rgb:- | md5sum
}

# "Start": the question, without the hatch; "OK" starts a game without levels.
press_menu Start
eventually "the start-game dialog is open" dialog_open 300 150
click_in_dialog 300 150 220 125   # "OK"
eventually "the game runs: blocks in the well" blocks_above_messages

xdotool mousemove $((main_x + 300)) $((main_y + 420))   # over the window, on no button
xdotool key P
eventually "P pauses: the well shows no blocks and PAUSE" paused
xdotool key Left   # resumes without moving
eventually "any key resumes" blocks_above_messages

before=$(well_picture)
xdotool key Left Left Up Right
check "the piece moves and turns" test "$(well_picture)" != "$before"

xdotool key Escape
eventually "Escape opens the exit dialog" dialog_open 370 120
xdotool key Escape
eventually "Escape in the dialog is Nein" dialog_closed 370 120
check "the game goes on" kill -0 "$GAME_PID"

play_to_name_entry
xdotool type --delay 50 "Jörg"
xdotool key Return Escape   # neither closes the dialog
check "Enter and Escape leave the name entry open" dialog_open 350 154
click_in_dialog 350 154 175 127   # "OK"
eventually "GAME OVER after the name was saved" message_shown

# Rank 1 holds "Jörg" in Windows-1252, the game's points (a bomb may have
# scored), level 0 and its fall steps; the old entries moved down one rank,
# the last dropped.
entered_over_before() {
    local name score level lines ticks
    IFS=$'\t' read -r name score level lines ticks _ \
        < <(entered_above "$work_dir/before.dat" "$program_dir/highscores.dat") &&
        [[ $name == Jörg ]] && ((score >= 0 && level == 0 && lines >= 0 && ticks > 0))
}
check "highscores.dat holds the new entry and the moved table" entered_over_before

press_menu Ende 3   # the right button
eventually "Ende opens the exit dialog" dialog_open 370 120
click_in_dialog 370 120 250 85   # "Ja"
status=1
for _ in $(seq 100); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
        wait "$GAME_PID"
        status=$?
        break
    fi
    sleep 0.05
done
GAME_PID=
check "Ja ends the program with status 0" test "$status" -eq 0
finish
