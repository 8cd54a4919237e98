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
    python3 - "$hs" "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert len(data) == 544 and data[:272] == bytes(272), len(data)
t = data[272:]
name = sys.argv[2].encode("cp1252")
assert t[0:1 + len(name)] == bytes([len(name)]) + name, t[:11]
assert t[11:110] == bytes(99), "ranks 2 to 10 are not empty"
score, level = struct.unpack("<i", t[112:116])[0], struct.unpack("<i", t[152:156])[0]
assert score > 0 and level == 1, (score, level)
assert t[116:152] == bytes(36) and t[156:192] == bytes(36)
PY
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
    python3 - "$shots_dir/table.dat" "$hs" <<'PY'
import sys
old, new = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
assert len(new) == 544 and new[:272] == bytes(272)
o, n = old[272:], new[272:]
assert n[:5] == bytes([4]) + b"Emil" and n[11:110] == o[:99]
for off in (112, 152, 192, 232):
    assert n[off + 4:off + 40] == o[off:off + 36], off
PY
}
check "the new entry stands at rank 1 above the old ones" rank_one_over_old
check "the program is alive" kill -0 "$GAME_PID"
finish
