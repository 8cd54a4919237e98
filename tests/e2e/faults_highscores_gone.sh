#!/usr/bin/env bash
# highscores.dat deleted while a game runs, before the game ends with points:
# the end of the game makes the file anew, and it holds just the new entry.
# Then a whole file again takes the next result above the old ones. The
# program runs as an unprivileged user, as the player does.
source "$(dirname "$0")/faults_common.sh"

write_levels 4 </dev/null
hs="$program_dir/highscores.dat"
table "$shots_dir/table.dat"
# The file holds only the new entry at rank 1, above nine empty ones.
only_new_entry() {   # only_new_entry NAME
    local rows name score level
    rows=$(highscores rows --as-made --slots "$hs") || return 1
    IFS=$'\t' read -r name score level _ <<<"$rows"
    [[ $name == "$1" ]] && ((score > 0 && level == 1)) || { echo "  rank 1: $(head -n 1 <<<"$rows")" >&2; return 1; }
    # Ranks 2 to 10: empty name slots, no points, level 0.
    tail -n +2 <<<"$rows" | awk -F'\t' '$6 != "0000000000000000000000" || $2 != 0 || $3 != 0 { bad = 1 } END { exit bad }' ||
        { echo "  ranks 2 to 10 are not empty" >&2; return 1; }
}

give_folder_to_nobody
start_xvfb
start_game_as_nobody
main_window=$(wait_for_window Quaderkaskade)
eventually "the program made its initial highscores.dat" test -s "$hs"

echo "--- deleted: the end of the game makes the file anew"
play_first_landing
rm "$hs"
end_game_by_start
eventually "the name entry asks for a name" dialog_open 350 154
enter_name "Dora"
eventually "the start-game question follows" dialog_open 300 150
cancel_start
check "a new highscores.dat holds just the new entry" only_new_entry Dora
check "no message box" test -z "$(box_window || true)"
menu_answers

echo "--- afterwards a plain file takes the next result"
rm "$hs"
cp "$shots_dir/table.dat" "$hs"
chown "$nobody" "$hs"
play_first_landing
end_game_by_start
eventually "the name entry asks for a name" dialog_open 350 154
enter_name "Emil"
eventually "the start-game question follows" dialog_open 300 150
cancel_start
rank_one_over_old() {
    local name
    IFS=$'\t' read -r name _ < <(entered_above "$shots_dir/table.dat" "$hs") && [[ $name == Emil ]]
}
check "the new entry stands at rank 1 above the old ones" rank_one_over_old
check "the program is alive" kill -0 "$GAME_PID"
finish
