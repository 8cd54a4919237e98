# Shared set-up of the end-to-end tests: a fresh program folder holding a copy
# of the game and level.dat, a private Xvfb and clean-up on every exit; and
# the checks and moves of the program that the tests share. debian/tests/play,
# which plays the installed game, sources this file with --functions-only for
# the checks and moves alone.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$here/../../scripts/lib/x11.sh"
# The checks' snippets of Python need only its standard library: the
# system's own, as with ImageMagick, not a wrapper earlier in PATH (a version
# manager's shim), whose start alone can take longer than the snippet.
python3() { /usr/bin/python3 "$@"; }

# highscores rows|write ...: reads or writes a highscores.dat through
# highscores.py, where the tests keep the file's layout.
highscores_py=$here/highscores.py
highscores() { python3 "$highscores_py" "$@"; }
# write_results_below_zero FILE: a highscores.dat of ten results below zero,
# so that even a game without a row enters at rank 1 (names P0 to P9, levels
# 1 to 10, rows 11 to 20, times 21 to 30).
write_results_below_zero() {
    local r
    for r in {0..9}; do
        printf 'P%d\t%d\t%d\t%d\t%d\n' "$r" $((-10 * (r + 1))) $((r + 1)) $((r + 11)) $((r + 21))
    done | highscores write "$1"
}
# entered NAME: rank 1 of the program folder's highscores.dat holds NAME.
entered() { [[ $(highscores rows "$program_dir/highscores.dat" | head -n 1 | cut -f 1) == "$1" ]]; }
# entered_above OLD NEW: NEW, a highscores.dat as the game makes it, holds
# the table of OLD with one result entered at rank 1: OLD's ranks 1 to 9, their
# name slots as they were, one rank lower, and the last dropped. Prints the
# row of rank 1 with its slot (highscores.py rows --slots).
entered_above() {
    local old new
    old=$(highscores rows --slots "$1") && new=$(highscores rows --as-made --slots "$2") || return 1
    if [[ $(tail -n +2 <<<"$new") != "$(head -n 9 <<<"$old")" ]]; then
        echo "  ranks 2 to 10 of $2 are not ranks 1 to 9 of $1:" >&2
        diff <(head -n 9 <<<"$old") <(tail -n +2 <<<"$new") | sed 's/^/  /' >&2
        return 1
    fi
    head -n 1 <<<"$new"
}

# The program, and a window of it.
running() { kill -0 "$GAME_PID" 2>/dev/null; }
ended() { ! running; }
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }   # gone WINDOW: no longer shown

failures=0
check() {   # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
# eventually DESCRIPTION COMMAND...: like check, but looks again and again, for
# checks of a picture that the program may not have drawn yet. A look too
# early only fails and comes again, so the looks follow each other closely
# instead of each waiting the moment that screen and shot grant a single
# check; they go on for at least 15 looks and 10 s.
eventually() {
    local what=$1 looks=0 start=${EPOCHREALTIME/[.,]/}
    shift
    local grab_settle=0
    while :; do
        if "$@"; then
            echo "ok: $what"
            return
        fi
        looks=$((looks + 1))
        ((looks >= 15 && ${EPOCHREALTIME/[.,]/} - start >= 10000000)) && break
        sleep 0.1
    done
    echo "FAILED: $what"
    failures=$((failures + 1))
}
# Without a window manager the main window's client area stands at (212, 164)
# on the 1024 x 768 screen, and every dialog is centred on it.
main_x=212
main_y=164
screen() {   # screen NAME: grabs the whole screen, prints the path
    local png="$shots_dir/$1.png"
    sleep "${grab_settle:-0.3}"   # the program's drawing of what was done last
    import -window root "$png"
    echo "$png"
}
gold=254,192,7   # the dialogs' frame and text
gold_at() {   # gold_at X Y: the screen pixel is the dialogs' gold
    sleep "${grab_settle:-0.3}"   # as in screen
    [[ $(screen_pixel "$1" "$2") == "$gold" ]]
}
dialog_open() {   # dialog_open W H: the gold frame of a W x H dialog stands at its centred place
    gold_at $((main_x + 300 - $1 / 2)) $((main_y + 220 - $2 / 2))
}
dialog_closed() { ! dialog_open "$@"; }
declare -A menu=([Start]=165 [Optionen]=201 [Hilfe]=237 [Highscores]=273 [Info]=309 [Ende]=345)
press_menu() {   # press_menu NAME [BUTTON]: a click on that menu button, the left one unless told
    xdotool mousemove $((main_x + 90)) $((main_y + ${menu[$1]})) click "${2:-1}"
}
# Counts the pixels of a rectangle of the main window (X Y W H) that are
# neither black nor the grid's grey: in the well, the blocks.
block_pixels() {   # block_pixels X Y W H
    sleep "${grab_settle:-0.3}"   # as in screen
    colour_counts root $((main_x + $1)) $((main_y + $2)) "$3" "$4" |
        awk '$2 != "000000" && $2 != "353535" { n += $1 } END { print n + 0 }' || true
}
click_in_dialog() {   # click_in_dialog W H X Y: a click at (X, Y) of the centred W x H dialog
    xdotool mousemove $((main_x + 300 - $1 / 2 + $3)) $((main_y + 220 - $2 / 2 + $4)) click 1
}
finish() {
    [[ $failures -eq 0 ]] || { echo "$failures check(s) failed"; exit 1; }
}
play_to_name_entry() {   # drops piece after piece until the game ends, then points at the name field
    # Down moves the piece; the game's clock lands it, and brings the next
    # one. Drops that follow each other faster than the clock's ticks land a
    # piece at each tick; one that comes while the piece waits for its tick
    # does nothing. A look for the name entry that comes before its drawing
    # only means another drop.
    local deadline=$((SECONDS + 90))
    while ((SECONDS < deadline)); do
        xdotool key --repeat 18 --delay 4 Down
        sleep 0.3
        if grab_settle=0 dialog_open 350 154; then break; fi
    done
    check "the end of the game asks for a name" dialog_open 350 154
    xdotool mousemove $((main_x + 300)) $((main_y + 220 - 77 + 85))
}

shot() {   # shot NAME: grabs the main window into the work folder and prints the path
    local png="$shots_dir/$1.png"
    sleep "${grab_settle:-0.3}"
    grab_window "$main_window" "$png"
    echo "$png"
}
first_frame_drawn() {   # keeps the picture in png for the checks that follow
    png=$(shot first-frame)
    [[ $(count_colour "$png" 30 150 120 221 FEC007) -gt 600 ]]
}
well_has_blocks() { [[ $(block_pixels 194 27 231 378) -gt 100 ]]; }

# The set-up of a test of the program built here, which the installed game's
# test does without.
[[ ${1:-} == --functions-only ]] && return 0
# A test leaves nothing running. It runs as a child of this first start,
# with a mark of its own in its environment that every process it starts
# inherits; once it has ended and stopped what it started, any process still
# carrying the mark is reported, stopped, and fails the test.
if [[ -z ${QK_E2E_TEST:-} ]]; then
    mark=$$.$(date +%s%N)
    status=0
    QK_E2E_TEST=$mark bash "$0" "$@" || status=$?
    # What the test stopped it has waited for; a child of one of those may
    # take a moment longer to go.
    marked() { grep -lzx "QK_E2E_TEST=$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true; }
    [[ -z $(marked) ]] && exit "$status"
    sleep 0.2
    left=$(marked)
    [[ -z $left ]] && exit "$status"
    echo "FAILED: the test left processes running:"
    for pid in $left; do
        echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        kill -KILL "$pid" 2>/dev/null || true
    done
    exit 1
fi
exe=${1:?usage: $0 PATH-TO-quaderkaskade}
program_dir=$(mktemp -d)
work_dir=$(mktemp -d)
shots_dir=$(mktemp -d)
cp "$exe" "$(dirname "$exe")/level.dat" "$program_dir/"
game="$program_dir/$(basename "$exe")"
trap 'stop_x11; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT
