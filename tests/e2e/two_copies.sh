#!/usr/bin/env bash
# Two copies of the game started from one program folder, each on an X
# server of its own, as a player has them side by side. The name entry of
# one stays open while the other ends its game and saves: both results end
# up in highscores.dat, in rank order, with different points and with the
# same points (the result saved first keeps the better rank). Then a copy is
# killed while it holds the file's lock to save: another copy meanwhile
# waits and reports the file as busy, and after the kill no lock is left and
# the other copy saves as usual.
# Usage: two_copies.sh PATH-TO-quaderkaskade PATH-TO-hold_in_flush
source "$(dirname "$0")/faults_common.sh"
hold_in_flush=$(realpath "${2:?usage: $0 PATH-TO-quaderkaskade PATH-TO-hold_in_flush}")
hs="$program_dir/highscores.dat"

# The first server is stopped here, the second by stop_x11.
first_xvfb=
pid_a= pid_b=
stop_copies() {
    local pid
    for pid in $pid_a $pid_b $first_xvfb; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap 'stop_copies; stop_x11; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

mkdir -m 700 "$work_dir/runtime"
export XDG_RUNTIME_DIR=$work_dir/runtime
start_xvfb
display_a=$DISPLAY
first_xvfb=$XVFB_PID
start_xvfb
display_b=$DISPLAY

# use_copy a|b: the helpers act on that copy, its server and its window.
use_copy() {
    if [[ $1 == a ]]; then
        DISPLAY=$display_a GAME_PID=$pid_a main_window=$window_a
    else
        DISPLAY=$display_b GAME_PID=$pid_b main_window=$window_b
    fi
    export DISPLAY
}
# start_copy a|b [ENVIRONMENT...]: starts the game on that copy's server.
start_copy() {
    local which=$1
    shift
    [[ $which == a ]] && DISPLAY=$display_a || DISPLAY=$display_b
    export DISPLAY
    (cd "$work_dir" && exec env "$@" "$game") 2>"$shots_dir/copy-$which.err" &
    GAME_PID=$!
    main_window=$(wait_for_window Quaderkaskade)
    if [[ $which == a ]]; then pid_a=$GAME_PID window_a=$main_window; else pid_b=$GAME_PID window_b=$main_window; fi
}
rows_shown() { [[ $(bottom_block_pixels) -gt $(($1 * 3500)) ]]; }   # rows_shown ROWS
# starts_game a|b ROWS: that copy starts a game "mit Levels" on a level.dat
# of ROWS full rows. The copies' games can run side by side, and the game's
# clock, which the checks wait for most of the time, runs for both at once.
# A copy reads level.dat as its game starts: a level.dat of other rows is
# written only once the copies started before show their layout.
level_rows=
starts_game() {
    use_copy "$1"
    if [[ $2 != "$level_rows" ]]; then
        write_levels "$2" </dev/null
        level_rows=$2
    fi
    start_with_levels
}
# ends_with_name_entry a|b ROWS: that copy's game, started on ROWS full rows,
# shows them, lands its first piece on them, ends by "Start", and its name
# entry opens. Without a bomb the points are those of ROWS rows.
ends_with_name_entry() {
    use_copy "$1"
    eventually "layout 1 is shown" rows_shown "$2"
    drop_piece
    eventually "the first landing clears the full rows" bottom_rows_cleared
    end_game_by_start
    eventually "copy $1 asks for a name" dialog_open 350 154
}

# soon COMMAND...: the command succeeds within about 10 s. For checks of the
# file, which unlike a picture need no grab to pace the tries.
soon() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
# The file holds NAME (at any rank).
holds() {
    local names
    names=$(highscores rows "$hs" | cut -f 1) && grep -qxF -- "$1" <<<"$names"
}
# ranked_as_stored OLD NAME...: the file is OLD with the named results
# entered one after the other, in the order given, each at the first rank
# whose points are lower than its own (each result's numbers as the file
# holds them); record 0 zero and nothing after the table.
ranked_as_stored() {
    local now old
    now=$(highscores rows --as-made "$hs") && old=$(highscores rows --as-made "$1") || return 1
    python3 - "$now" "$old" "${@:2}" <<'PY'
import sys
def entries(rows):
    return [(name, *map(int, numbers)) for name, *numbers in (row.split("\t") for row in rows.split("\n"))]
now, table = entries(sys.argv[1]), entries(sys.argv[2])
for name in sys.argv[3:]:
    entry = next(e for e in now if e[0] == name)
    rank = next((r for r, e in enumerate(table) if e[1] < entry[1]), None)
    if rank is not None:
        table = table[:rank] + [entry] + table[rank:9]
for rank, (got, want) in enumerate(zip(now, table), 1):
    print(rank, got, "" if got == want else "  expected %s" % (want,))
sys.exit(0 if now == table else 1)
PY
}
lacks() { ! holds "$1"; }
not() { ! "$@" >/dev/null; }
points_of() {   # points_of NAME: the points of the first rank that holds NAME
    local rows
    rows=$(highscores rows "$hs") && awk -F'\t' -v name="$1" '$1 == name { print $2; exit }' <<<"$rows"
}

table "$shots_dir/old.dat"
cp "$shots_dir/old.dat" "$hs"
start_copy a
start_copy b

echo "--- copy a asks for the name while copy b ends with fewer points and saves"
starts_game a 4   # 1000 points
use_copy a
eventually "layout 1 is shown" rows_shown 4   # copy a has read level.dat, which now changes
starts_game b 2   # 300 points
ends_with_name_entry a 4
ends_with_name_entry b 2
enter_name "Bernd"
check "copy b saved its result" soon holds Bernd
check "copy a's result is not in the file yet" lacks Anna
use_copy a
enter_name "Anna"
check "copy a saved its result" soon holds Anna
check "both results are in the file, in rank order" ranked_as_stored "$shots_dir/old.dat" Bernd Anna
check "copy a's result, saved last, ranks above copy b's" test "$(points_of Anna)" -gt "$(points_of Bernd)"

echo "--- the same points: the result saved first keeps the better rank"
# A bomb as the first piece scores differently; then both play again.
for attempt in 1 2 3; do
    cp "$shots_dir/old.dat" "$hs"
    starts_game a 4
    starts_game b 4
    ends_with_name_entry a 4
    ends_with_name_entry b 4
    enter_name "Bernd"
    check "copy b saved its result" soon holds Bernd
    use_copy a
    enter_name "Anna"
    check "copy a saved its result" soon holds Anna
    [[ $(points_of Bernd) -eq $(points_of Anna) ]] && break
    echo "attempt $attempt: $(points_of Bernd) and $(points_of Anna) points, once more"
done
check "both games ended with the same points" test "$(points_of Bernd)" -eq "$(points_of Anna)"
check "both results are in the file, copy b's, saved first, above copy a's" \
    ranked_as_stored "$shots_dir/old.dat" Bernd Anna

echo "--- a copy killed while it holds the lock leaves no lock behind"
cp "$shots_dir/old.dat" "$hs"
inode=$(stat -c %i "$hs")
# An open file's lock of the file, as the kernel lists it.
file_locked() { grep -qE "OFDLCK +ADVISORY +WRITE +-?[0-9]+ +[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks; }
kill "$pid_a"
wait "$pid_a" 2>/dev/null || true
# The preloaded flush keeps it inside the store, where it holds the lock;
# a sanitized program would refuse a library loaded before its runtime.
start_copy a LD_PRELOAD="$hold_in_flush" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
starts_game a 4
starts_game b 4
ends_with_name_entry a 4
ends_with_name_entry b 4
use_copy a
enter_name "Carl"
check "copy a is in the flush of its store" soon grep -q "holding the lock" "$shots_dir/copy-a.err"
check "the file is locked while copy a stores" file_locked

use_copy b
enter_name "Bernd"
# Copy b waits for the lock a bounded time and then reports the file as busy.
check "copy b reports that it could not store" box_appears busy
check "it is the error report, with the error icon" has_error_icon busy
dismiss_box
check "copy b's result is not in the file" lacks Bernd

kill -KILL "$pid_a"
wait "$pid_a" 2>/dev/null || true
pid_a=
check "after the kill no lock of the file is left" not file_locked

starts_game b 4
ends_with_name_entry b 4
enter_name "Bernd"
check "copy b saved its result" soon holds Bernd
check "no report this time" not box_window
check "the killed copy's result, written before its flush, and copy b's are in the file, in rank order" \
    ranked_as_stored "$shots_dir/old.dat" Carl Bernd
check "copy b is alive" kill -0 "$pid_b"
finish
