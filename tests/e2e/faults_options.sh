#!/usr/bin/env bash
# The options dialog closed with OK when Options.ini is read-only, when its
# folder is read-only and the file writable, and when the folder is read-only
# and there is no file yet. The program runs as an unprivileged user, for whom
# the permissions count. A save that cannot be made is told in a message box
# and leaves the file as it was; the menu answers afterwards.
source "$(dirname "$0")/faults_common.sh"

ini="$program_dir/Options.ini"
# The player's own lines around the keys stay wherever the file is written.
printf '; mine\r\n[Game]\r\nGrid=0\r\nBlockType=1\r\n[Player]\r\nName=Ute\r\n' >"$shots_dir/old.ini"
printf '; mine\r\n[Game]\r\nGrid=0\r\nBlockType=3\r\n[Player]\r\nName=Ute\r\n' >"$shots_dir/new.ini"
cp "$shots_dir/old.ini" "$ini"

# "Optionen", the grey style, then OK.
save_grey_style() {
    press_menu Optionen
    eventually "the options dialog is open" dialog_open 300 190
    click_in_dialog 300 190 245 112
    click_in_dialog 300 190 220 165
}

give_folder_to_nobody
start_xvfb
start_game_as_nobody
main_window=$(wait_for_window Quaderkaskade)

echo "--- Options.ini read-only"
chmod 444 "$ini"
save_grey_style
check "a message box appears" box_appears readonly-file
check "it is the program's own message, without the error icon" has_no_icon readonly-file
dismiss_box
eventually "the options dialog has closed" dialog_closed 300 190
check "the read-only file is unchanged" cmp "$ini" "$shots_dir/old.ini"
check "no new file was left beside it" test "$(ls "$program_dir" | grep -c Options)" -eq 1
menu_answers

echo "--- the folder read-only, the file writable: written where it stands"
chmod 644 "$ini"
chmod 555 "$program_dir"
save_grey_style
eventually "the options dialog has closed" dialog_closed 300 190
check "no message box" test -z "$(box_window || true)"
check "the file holds the new style and the player's lines" cmp "$ini" "$shots_dir/new.ini"
menu_answers

echo "--- the folder read-only and no file: nothing can be made"
chmod 755 "$program_dir"
rm "$ini"
chmod 555 "$program_dir"
save_grey_style
check "a message box appears" box_appears readonly-folder
check "it is the program's own message, without the error icon" has_no_icon readonly-folder
check "it tells the same as for the read-only file: access denied" same_picture readonly-file readonly-folder
dismiss_box
eventually "the options dialog has closed" dialog_closed 300 190
check "no file was made" test -z "$(ls "$program_dir" | grep Options || true)"
menu_answers
check "the program is alive" kill -0 "$GAME_PID"
finish
