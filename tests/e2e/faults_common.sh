# Shared by the tests of file faults while the program runs: the menu by name,
# a level file that scores at the first landing, the
# message box, and the program run as an unprivileged user, for whom file
# permissions count (root passes every one of them).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

nobody=65534

# level.dat whose layout 1 has N full rows at the bottom, so that the first
# landing clears them, followed by whatever else is given on standard input.
write_levels() {   # write_levels N
    local row
    {
        for row in $(seq 0 17); do
            if ((row >= 18 - $1)); then echo "1#11111111111"; else echo "1#CCCCCCCCCCC"; fi
        done
        cat
    } >"$program_dir/level.dat"
}

# The blocks in the well's bottom four rows.
bottom_block_pixels() { block_pixels 194 321 231 84; }
bottom_rows_cleared() { [[ $(bottom_block_pixels) -lt 6000 ]]; }
full_rows_shown() { [[ $(bottom_block_pixels) -gt 15000 ]]; }

# Ten results of 200 down to 20 points: any landing that clears rows beats them all.
# Names P1 to P9 and P0, levels 1 to 10, rows 11 to 20, times 21 to 30.
table() {   # table FILE: writes such a highscores.dat
    local r
    for r in {0..9}; do
        printf 'P%d\t%d\t%d\t%d\t%d\n' $(((r + 1) % 10)) $((200 - 20 * r)) $((r + 1)) $((r + 11)) $((r + 21))
    done | highscores write "$1"
}

# Starts a game "mit Levels" and drops the first piece onto the full rows of
# layout 1; the clock lands it and the rows go. The board is drawn only while
# the clock runs, so the rows are first seen full, and only then gone.
play_first_landing() {
    start_with_levels
    eventually "layout 1 is shown" full_rows_shown
    drop_piece
    eventually "the first landing clears the full rows" bottom_rows_cleared
}
start_with_levels() {
    press_menu Start
    eventually "the start-game dialog is open" dialog_open 300 150
    click_in_dialog 300 150 100 58    # "mit Levels"
    click_in_dialog 300 150 220 125   # "OK"
}
# To the left wall, then down as far as it goes; the clock lands the piece at
# its next tick. Above many full rows a piece landed in the middle columns
# could take the next piece's place, and the game would end before the rows go.
drop_piece() {
    xdotool key --repeat 4 --delay 4 Left
    xdotool key --repeat 18 --delay 4 Down
}
# A game with points ends when "Start" is pressed while it runs.
end_game_by_start() { press_menu Start; }
enter_name() {   # enter_name NAME: types into the name entry and presses its OK
    xdotool mousemove $((main_x + 300)) $((main_y + 220 - 77 + 85))
    xdotool type --delay 30 "$1"
    click_in_dialog 350 154 175 127
}
cancel_start() { click_in_dialog 300 150 80 125; }

# The message box: a second viewable window titled "Quaderkaskade".
box_window() {
    local id
    for id in $(xdotool search --name '^Quaderkaskade$' 2>/dev/null); do
        [[ $id == "${main_window:-}" ]] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
    done
    return 1
}
box_appears() {   # box_appears PNG-NAME: waits up to 10 s, grabs the box into the shots folder
    local id
    for _ in $(seq 200); do
        if id=$(box_window); then
            sleep 0.3
            xdotool mousemove 1 1   # the pointer off the box, so that every grab shows it alike
            sleep 0.2
            import -window "$id" "$shots_dir/$1.png"
            return 0
        fi
        sleep 0.05
    done
    return 1
}
# Return on the box presses its OK; the pointer over it gives it the keys.
dismiss_box() {
    local id x y
    id=$(box_window) || return 1
    x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool mousemove $((x + 10)) $((y + 10)) key Return
    for _ in $(seq 200); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.05
    done
    return 1
}
# The error report carries the red error icon; the program's own messages none.
red_pixels() {   # from the count of each colour, not a listing of every pixel
    "$X11_CONVERT" "$shots_dir/$1.png" -depth 8 -format %c histogram:info:- |
        awk -F'[()]' '{ split($2, c, ","); if (c[1] > 180 && c[2] < 90 && c[3] < 90) n += $1 } END { print n + 0 }'
}
has_error_icon() { [[ $(red_pixels "$1") -gt 50 ]]; }
has_no_icon() { [[ $(red_pixels "$1") -eq 0 ]]; }
same_picture() {   # same_picture A B: two grabs in the shots folder are equal pixel for pixel
    [[ $(compare -metric AE "$shots_dir/$1.png" "$shots_dir/$2.png" null: 2>&1) == 0 ]]
}
# The menu still answers: "Info" opens its dialog and a click closes it.
menu_answers() {
    press_menu Info
    eventually "the menu answers: Info opens" dialog_open 460 250
    click_in_dialog 460 250 230 125
    eventually "Info closes again" dialog_closed 460 250
}

# The program folder and everything in it for the unprivileged user.
give_folder_to_nobody() {
    chmod 755 "$program_dir"
    chown -R "$nobody" "$program_dir"
}
# The program as the unprivileged user, in its own working folder.
start_game_as_nobody() {
    local runtime="$work_dir/runtime"
    mkdir -p -m 700 "$runtime"
    chown "$nobody" "$runtime" "$work_dir"
    (cd "$work_dir" && exec setpriv --reuid="$nobody" --regid="$nobody" --clear-groups \
        env HOME="$runtime" XDG_RUNTIME_DIR="$runtime" "$game") &
    GAME_PID=$!
}
