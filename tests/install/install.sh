#!/usr/bin/env bash
# scripts/install for a fresh user whose home and data folder have spaces and
# shell characters in their names: the install is complete and its desktop
# entry valid, the installed game starts and writes beside itself, a second
# install keeps the player's results, an uninstall removes exactly what was
# installed and keeps them, and --purge leaves the folders as they were found.
# Usage: install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
id=invalid.quaderkaskade.Quaderkaskade
sizes=(16 24 32 48 64 128 256)

top=$(mktemp -d "${TMPDIR:-/tmp}/install test.XXXXXX")
game_pid=
cleanup() {
    [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null
    rm -rf "$top"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$top/home of player"
export XDG_DATA_HOME="$HOME/my data \$dir 100%"
data=$XDG_DATA_HOME
folder=$data/quaderkaskade

# What the user already has: another program's entry and icon must survive.
mkdir -p "$data/applications" "$data/icons/hicolor/48x48/apps"
echo "[Desktop Entry]" >"$data/applications/other.desktop"
echo "icon" >"$data/icons/hicolor/48x48/apps/other.png"

# Every folder and file below the test's top, with the bytes of each file.
snapshot() {
    (cd "$top" && find . -printf '%y %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum)
}
install_game() { "$source_dir/scripts/install" --from "$build" "$@" >/dev/null; }
checksum() { md5sum <"$1"; }

before=$(snapshot)

# --- a first install
install_game
[[ -x "$folder/quaderkaskade" ]] || fail "no program in $folder"
cmp -s "$folder/level.dat" "$source_dir/data/level.dat" || fail "level.dat is not the game's"
grep -q "SIL OPEN FONT LICENSE Version 1.1" "$folder/licenses/LiberationSans.txt" ||
    fail "the licence of the built-in Liberation Sans is not beside the program"
grep -q "Apache License" "$folder/licenses/Apache-2.0.txt" ||
    fail "the licence of the built-in Roboto Condensed is not beside the program"
# The info dialog sends the player to the README: it lies beside the program.
cmp -s "$folder/README.md" "$source_dir/README.md" || fail "the program folder holds no README.md"
grep -qxF "F $folder/README.md" "$folder/.install-manifest" || fail "the manifest does not list README.md"
entry=$data/applications/$id.desktop
desktop-file-validate "$entry" || fail "the installed desktop entry does not validate"
grep -qxF "TryExec=$folder/quaderkaskade" "$entry" || fail "TryExec does not name the installed program"
# Exec quotes the path, escapes its $ for the quotes and that backslash again
# for the string, and doubles its %.
exec_line="Exec=\"$HOME/my data \\\\\$dir 100%%/quaderkaskade/quaderkaskade\""
grep -qxF "$exec_line" "$entry" || fail "Exec does not start the installed program: $(grep '^Exec=' "$entry")"
for size in "${sizes[@]}"; do
    icon=$data/icons/hicolor/${size}x${size}/apps/$id.png
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "no ${size}x${size} icon"
done
grep -q '<svg' "$data/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

# --- the installed game starts and makes its high-score file beside itself
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$top "$folder/quaderkaskade" &
game_pid=$!
for _ in $(seq 1000); do
    [[ -s "$folder/highscores.dat" ]] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the installed game ended at start-up"
    sleep 0.01
done
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
[[ -s "$folder/highscores.dat" ]] || fail "the installed game wrote no highscores.dat beside itself"
printf '[Game]\nGrid=1\nBlockType=2\n' >"$folder/Options.ini"
results=$(checksum "$folder/highscores.dat")
options=$(checksum "$folder/Options.ini")
keeps_player_files() {
    [[ $(checksum "$folder/highscores.dat") == "$results" ]] || fail "highscores.dat changed $1"
    [[ $(checksum "$folder/Options.ini") == "$options" ]] || fail "Options.ini changed $1"
}

# --- a second install over the first renews the game and keeps the results
echo "damaged" >"$folder/level.dat"
install_game
cmp -s "$folder/level.dat" "$source_dir/data/level.dat" || fail "the second install did not renew level.dat"
keeps_player_files "by a second install"

# --- uninstall: the player's files stay, nothing else of the game does
install_game --uninstall
keeps_player_files "by an uninstall"
left=$(cd "$folder" && find . -mindepth 1 -not -name .install-manifest -printf '%P\n' | sort)
[[ "$left" == $'Options.ini\nhighscores.dat' ]] || fail "the uninstall left in the program folder: $left"
[[ ! -e "$entry" ]] || fail "the uninstall left the desktop entry"
[[ -z $(find "$data/icons" -name "$id.*") ]] || fail "the uninstall left icons"
[[ -f "$data/applications/other.desktop" && -f "$data/icons/hicolor/48x48/apps/other.png" ]] ||
    fail "the uninstall removed another program's files"

# --- a reinstall finds the results where the player left them
install_game
keeps_player_files "by a reinstall"
[[ -x "$folder/quaderkaskade" ]] || fail "the reinstall did not install the program"

# --- purge: everything as before the first install
install_game --uninstall --purge
after=$(snapshot)
[[ "$after" == "$before" ]] || fail "uninstall --purge did not restore the folders: $(diff <(echo "$before") <(echo "$after"))"
echo "ok"
