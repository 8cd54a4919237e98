#!/usr/bin/env bash
# "Optionen", "Hilfe", "Highscores" and "Info" each open their dialog over the
# hatched main window, and each dialog closes every way the player has; OK in
# the options saves Options.ini and the window shows the chosen block style.
source "$(dirname "$0")/common.sh"

start_xvfb
start_game "$game" "$work_dir"
main_window=$(wait_for_window Quaderkaskade)

# window_picture NAME: the screen at the main window's place, dialogs
# included, as a PPM, which is quick to write and to read; prints the path.
window_picture() {
    local ppm="$shots_dir/$1.ppm"
    sleep "${grab_settle:-0.3}"   # as in screen
    import -window root -crop "600x440+$main_x+$main_y" +repage "$ppm"
    echo "$ppm"
}
black_rows() {   # black_rows PICTURE: "EVEN ODD", the even and the odd rows that are black in the stone at x 0..9
    "$X11_CONVERT" "$1" -crop 10x440+0+0 +repage -depth 8 txt:- |
        awk -F'[,:]' '/^[0-9]/ { if ($0 ~ /#000000/) black[$2]++ }
            END { for (y = 0; y < 440; y++) if (black[y] == 10) n[y % 2]++; print n[0] + 0, n[1] + 0 }'
}
# open_over_hatch NAME W H: a fresh picture shows the gold frame of a W x H
# dialog centred on the main window, and the main window hatched.
open_over_hatch() {
    local picture left top
    picture=$(window_picture "$1-open")
    left=$((300 - $2 / 2))
    top=$((220 - $3 / 2))
    load_pixels "$picture"
    [[ $(pixel_at "$left" $((top + $3 / 2))) == "$gold" &&
       $(pixel_at $((left + $2 - 1)) $((top + $3 / 2))) == "$gold" &&
       $(pixel_at $((left + $2 / 2)) "$top") == "$gold" &&
       $(pixel_at $((left + $2 / 2)) $((top + $3 - 1))) == "$gold" &&
       $(black_rows "$picture") == "220 0" ]]
}
closed() {   # the main window is plain again
    local even
    read -r even _ <<<"$(black_rows "$(window_picture closed)")"
    ((even == 0))
}
# Counts the pixels of the grey tile's commonest colour in the well and the preview.
grey_tile_pixels() {
    local png
    png=$(shot style)
    echo $(($(count_colour "$png" 194 27 231 378 666668) + $(count_colour "$png" 475 18 96 96 666668)))
}

# The pages without buttons: Escape, or a left click anywhere on them.
for page in "Hilfe 540 380" "Highscores 535 265" "Info 460 250"; do
    read -r name w h <<<"$page"
    for way in Escape click; do
        press_menu "$name"
        eventually "\"$name\" opens its dialog over the hatched window (to close by $way)" \
            open_over_hatch "$name-$way" "$w" "$h"
        if [[ $way == Escape ]]; then
            xdotool key Escape
        else
            click_in_dialog "$w" "$h" $((w / 2)) $((h / 2))
        fi
        eventually "\"$name\" closes by $way and the window is plain again" closed
    done
done

# The options: Escape and "Abbruch" cancel, and save nothing.
for way in Escape Abbruch; do
    press_menu Optionen
    eventually "\"Optionen\" opens its dialog over the hatched window (to close by $way)" \
        open_over_hatch "Optionen-$way" 300 190
    if [[ $way == Escape ]]; then
        xdotool key Escape
    else
        click_in_dialog 300 190 80 165
    fi
    eventually "\"Optionen\" closes by $way and the window is plain again" closed
done
check "a cancelled options dialog writes no Options.ini" test ! -e "$program_dir/Options.ini"

# A game runs, so that the well shows blocks in the style in force.
press_menu Start
eventually "the start-game dialog is open" dialog_open 300 150
click_in_dialog 300 150 220 125   # "OK" of the start-game question
eventually "the game shows its falling piece" well_has_blocks
check "the blocks are in the flat style, no grey tile" test "$(grey_tile_pixels)" -eq 0

press_menu Optionen
eventually "\"Optionen\" opens its dialog over the running game" open_over_hatch Optionen-OK 300 190
click_in_dialog 300 190 245 112   # the grey style's tile
click_in_dialog 300 190 220 165   # "OK"
eventually "\"Optionen\" closes by OK and the window is plain again" closed
check "OK wrote both options to Options.ini" \
    cmp -s "$program_dir/Options.ini" <(printf '[Game]\r\nGrid=1\r\nBlockType=3\r\n')
grey_style_shown() { [[ $(grey_tile_pixels) -ge 34 ]]; }
# The dialog may still stand over the well a moment after the hatch is gone.
eventually "the window shows the blocks in the grey style" grey_style_shown
check "the game is still running" kill -0 "$GAME_PID"
finish
