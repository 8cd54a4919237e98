#!/usr/bin/env bash
# SIGKILL while the high-score table is being saved: afterwards highscores.dat
# always reads, and holds either the table from before or the new one.
#
# A hundred whole games would take most of an hour, and a kill at a random
# moment of a game almost never falls into the save. So the hundred kills go
# to highscore_saver, which saves two tables in turn the way the game stores
# a result and does nothing else: every kill falls into a save or
# between two. A few kills of the real program, at random moments around
# the press of the name entry's OK, show the same for the whole path of a
# game end.
source "$(dirname "$0")/faults_common.sh"

saver="$(dirname "$exe")/highscore_saver"
hs="$program_dir/highscores.dat"

# The two files the saver can leave: record 0 zero, record 1 one of its tables.
tables=$("$saver" /nonexistent/folder 2>/dev/null | head -n 2 || true)
[[ $(wc -l <<<"$tables") -eq 2 ]] || { echo "highscore_saver printed no tables"; exit 1; }
i=0
while read -r hex; do
    i=$((i + 1))
    highscores write --record "$hex" "$shots_dir/table$i.dat"
done <<<"$tables"
holds_a_whole_table() {
    cmp -s "$hs" "$shots_dir/table1.dat" || cmp -s "$hs" "$shots_dir/table2.dat"
}
# Runs highscore_saver with the arguments given and kills it 0 to 9 ms after
# it began saving: it prints its tables just before its first save. A kill
# timed from the start instead would fall before the first save whenever the
# start is slow, as it is in a sanitizer build.
# The looks at its output read it in the shell itself, and so come soon
# after each other.
kill_saver_while_saving() {
    local out="$shots_dir/saver.out" pid look text
    : >"$out"
    "$saver" "$program_dir" "$@" >"$out" &
    pid=$!
    for ((look = 0; look < 1000; look++)); do
        IFS= read -r -d '' text <"$out" || true
        text=${text//[!$'\n']/}   # the ends of its lines
        ((${#text} >= 2)) && break
        sleep 0.005
    done
    sleep "0.00$((RANDOM % 10))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
}

# Each kill waits for a start of the saver, which a busy machine makes slow:
# the kills of each round stop when their share of the test's time is spent,
# and the round reports how many it made. Fewer than a fifth of them is no
# proof, and fails.
# kills_made ROUND MADE WANTED: the round made enough kills.
kills_made() {
    echo "$1: $2 of $3 kills made"
    (($2 * 5 >= $3))
}

echo "--- 100 kills of highscore_saver, for up to 50 s"
cp "$shots_dir/table1.dat" "$hs"
torn=0
made=0
round_end=$((SECONDS + 50))
for kill in $(seq 100); do
    ((SECONDS < round_end)) || break
    made=$kill
    kill_saver_while_saving
    if ! holds_a_whole_table; then
        torn=$((torn + 1))
        echo "kill $kill left a file that is neither table:"
        od -A d -t x1 "$hs" | head -n 5
        cp "$shots_dir/table1.dat" "$hs"
    fi
done
check "the kills while the file is saved are enough" kills_made "saving" "$made" 100
check "after each of $made kills the file holds one whole table" test "$torn" -eq 0

echo "--- 50 kills of highscore_saver while it makes the file anew, for up to 25 s"
# A kill before the saver's first removal leaves the file as it was.
cp "$shots_dir/table1.dat" "$hs"
short=0
made=0
round_end=$((SECONDS + 25))
for kill in $(seq 50); do
    ((SECONDS < round_end)) || break
    made=$kill
    kill_saver_while_saving create
    # A new file appears only whole: absent, or the whole first table.
    if [[ -e "$hs" ]] && ! cmp -s "$hs" "$shots_dir/table1.dat"; then
        short=$((short + 1))
        echo "kill $kill left a file of $(stat -c %s "$hs") bytes"
    fi
done
check "the kills while the file is made are enough" kills_made "making" "$made" 50
check "after each of $made kills while the file is made it is missing or whole" test "$short" -eq 0
rm -f "$program_dir"/highscores.dat.new-*

echo "--- kills of the real program right after the name entry's OK"
write_levels 4 </dev/null
table "$shots_dir/old.dat"
# Either the old table, or "Kim" at rank 1 over the old ranks 1 to 9.
old_or_new() {
    local name
    if cmp -s "$hs" "$shots_dir/old.dat"; then
        echo "the old table"
        return 0
    fi
    IFS=$'\t' read -r name _ < <(entered_above "$shots_dir/old.dat" "$hs") || return 1
    [[ $name == Kim ]] || { echo "  rank 1 holds \"$name\"" >&2; return 1; }
    echo "the new table"
}
start_xvfb
for run in $(seq 4); do
    cp "$shots_dir/old.dat" "$hs"
    start_game "$game" "$work_dir"
    main_window=$(wait_for_window Quaderkaskade)
    play_first_landing
    end_game_by_start
    eventually "the name entry asks for a name" dialog_open 350 154
    xdotool mousemove $((main_x + 300)) $((main_y + 220 - 77 + 85)) type --delay 30 "Kim"
    xdotool mousemove $((main_x + 300)) $((main_y + 220 - 77 + 127))
    # The press of OK closes the entry and saves within a millisecond or
    # two, so the kill is sent on its way just before the press, to land a
    # little before, during or after the save.
    delay=$(printf "0.%03d" $((RANDOM % 8)))
    (sleep "$delay"; kill -KILL "$GAME_PID") &
    killer=$!
    xdotool mousedown 1
    wait "$killer" || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
    # The server outlives the program and would keep the button held.
    xdotool mouseup 1
    check "run $run, kill due ${delay} s after the press of OK began: the file holds a whole table" old_or_new
done
finish
