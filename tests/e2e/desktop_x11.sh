#!/usr/bin/env bash
# The program under a real X11 window manager (the second argument: openbox,
# icewm, fluxbox or kwin): its outer rectangle, frame included, stands
# centred on the screen from its first showing on, or moves there once
# where the manager tells its frame only then; maximise, full-screen and
# resize requests leave every window at its own size and place; dialogs stand
# frameless and modal on the main window's centre, off the taskbar, stay in
# front after a click on the main window and keep the keyboard; a close
# request is refused while a dialog is open and ends the program otherwise.
source "$(dirname "$0")/common.sh"
source "$here/driver_x11.sh"
manager=${2:?usage: $0 PATH-TO-quaderkaskade MANAGER}
trap 'stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

write_results_below_zero "$program_dir/highscores.dat"

start_desktop "$manager"
watch_places
start_game "$game" "$work_dir" 2>"$work_dir/stderr"
main_window=$(wait_for_window Quaderkaskade)

centred() {   # the outer rectangle, frame and all, is centred on the screen
    local w h
    read -r _ _ w h <<<"$(outer_rect "$main_window")"
    ((w * h > 600 * 440)) && centred_in "$(outer_rect "$main_window")" 1280 1024
}
check "the outer rectangle of the main window is centred on the screen" poll centred
sleep 0.5   # a move still to come would come now
echo "main window: outer $(outer_rect "$main_window"), client $(client_rect "$main_window")"
echo "shown at: $(places_of "$main_window" | paste -s -d ';')"
read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"
read -r outer_x outer_y outer_w outer_h <<<"$(outer_rect "$main_window")"
# Title bar and taskbar show the program's icon: the window carries the
# installed 64 x 64 picture pixel for pixel, among the sizes it offers.
installed_icon=$(dirname "$exe")/../packaging/icons/64x64/apps/invalid.quaderkaskade.Quaderkaskade.png
xprop -id "$main_window" -notype 32c _NET_WM_ICON >"$work_dir/icon"
carries_icon() {
    python3 - "$work_dir/icon" "$installed_icon" <<'PY'
import subprocess, sys
numbers = [int(n) for n in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
rgba = subprocess.check_output(["/usr/bin/convert", sys.argv[2], "-depth", "8", "rgba:-"])
installed = [a << 24 | r << 16 | g << 8 | b for r, g, b, a in zip(*[iter(rgba)] * 4)]
sizes = []
while numbers:
    w, h = numbers[:2]
    sizes.append(w)
    if (w, h) == (64, 64) and numbers[2:2 + w * h] == installed:
        sys.exit(0)
    numbers = numbers[2 + w * h:]
print("icon sizes offered:", sizes)
sys.exit(1)
PY
}
check "the main window carries the installed icon" carries_icon
case $manager in
fluxbox | kwin)
    # They tell the frame only once the window shows (fluxbox also shifts it
    # by a pixel on its own first): the program moves it there then.
    check "the main window's last place is where it stays" \
        test "$(places_of "$main_window" | tail -n 1)" = "$main_x $main_y 600 440" ;;
*)   # the frame is known before the window shows
    check "the main window is first shown where it stays" \
        test "$(places_of "$main_window")" = "$main_x $main_y 600 440" ;;
esac

# as_placed WINDOW "X Y W H": at that client rectangle, neither maximised nor full screen.
as_placed() {
    [[ $(client_rect "$1") == "$2" ]] && ! net_wm_state "$1" | grep -q -E 'FULLSCREEN|MAXIMIZED'
}
# The manager's steps take their time: each request is given a moment
# before the window is checked. fluxbox maximises in two steps, and where
# its window ends depended on their timing: ten requests of each.
repeats=3
[[ $manager == fluxbox ]] && repeats=10
for request in fullscreen maximized_vert,maximized_horz; do
    back=0
    for _ in $(seq "$repeats"); do
        wmctrl -i -r "$main_window" -b "add,$request"
        sleep 0.5
        # A window that does not come back ends the rounds: each further one
        # would only wait out the poll's limit again.
        if ! poll as_placed "$main_window" "$main_x $main_y 600 440"; then
            echo "  waited for the main window at $main_x $main_y 600 440, found $(client_rect "$main_window")" \
                 "$(net_wm_state "$main_window" | tr '\n' ' ')" >&2
            break
        fi
        back=$((back + 1))
    done
    check "after each $request request the main window is 600 x 440 at its place ($back of $repeats)" \
        test "$back" -eq "$repeats"
done
xdotool windowsize "$main_window" 900 700
sleep 0.5
check "after a resize request the main window is 600 x 440 at its place" \
    poll as_placed "$main_window" "$main_x $main_y 600 440"
# A move and a resize in one request: the move belongs to the resize and is
# undone with it, where the manager grants the resize (icewm); a manager
# that keeps the window's fixed size only moves it, as the player may.
wmctrl -i -r "$main_window" -e 0,100,100,900,700
sleep 0.5
if [[ $manager == icewm ]]; then
    check "after a move and resize in one request the main window is 600 x 440 at its place" \
        poll as_placed "$main_window" "$main_x $main_y 600 440"
else
    xdotool windowmove "$main_window" "$main_x" "$main_y"   # back where the checks below expect it
    sleep 0.5
fi
read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"
read -r outer_x outer_y outer_w outer_h <<<"$(outer_rect "$main_window")"

# "Optionen": a 300 x 190 dialog centred on the outer rectangle, frameless,
# modal, off the taskbar.
click_at $((main_x + 90)) $((main_y + 201))
dialog=$(wait_for_dialog "$main_window")
dialog_rect="$((outer_x + outer_w / 2 - 150)) $((outer_y + outer_h / 2 - 95)) 300 190"
check "the options dialog is centred on the main window's outer rectangle" poll as_placed "$dialog" "$dialog_rect"
echo "options dialog: at $(client_rect "$dialog"), centred would be $dialog_rect"
check "the options dialog has no frame" test "$(outer_rect "$dialog")" = "$(client_rect "$dialog")"
check "the options dialog is modal" bash -c "grep -q _NET_WM_STATE_MODAL <<<'$(net_wm_state "$dialog")'"
check "the options dialog is off the taskbar" bash -c "grep -q _NET_WM_STATE_SKIP_TASKBAR <<<'$(net_wm_state "$dialog")'"
wmctrl -i -r "$dialog" -b add,fullscreen
sleep 0.5
check "after a full-screen request the dialog is 300 x 190 at its place" poll as_placed "$dialog" "$dialog_rect"

click_at $((main_x + 300)) $((main_y + 420))   # the hatched window, below the dialog
sleep 0.3
read -r dialog_x dialog_y _ _ <<<"$(client_rect "$dialog")"
check "after a click on the main window the dialog is still in front" gold_at "$dialog_x" $((dialog_y + 95))
shown_throughout() { [[ -n $(places_of "$dialog") ]] && ! places_of "$dialog" | grep -q hidden; }
check "the dialog was not hidden and shown anew for that, as on Wayland" shown_throughout
wmctrl -i -c "$main_window"
sleep 0.5   # time for the request to do what it would
check "a close request while the dialog is open is refused" kill -0 "$GAME_PID"
press_key Escape
check "the dialog has the keyboard: Escape closes it" poll bash -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable"
screen "$manager-options" >/dev/null

# The name entry takes typed text, also after a click on the main window.
click_at $((main_x + 90)) $((main_y + 165))   # "Start"
dialog=$(wait_for_dialog "$main_window")
dialog_click 300 150 220 125   # its OK
check "OK closes the start-game dialog" poll gone "$dialog"
sleep 0.5
click_at $((main_x + 90)) $((main_y + 165))   # "Start" ends the game
dialog=$(wait_for_dialog "$main_window")
check "the name entry is 350 x 154 on the main window's centre" poll as_placed "$dialog" \
    "$((outer_x + outer_w / 2 - 175)) $((outer_y + outer_h / 2 - 77)) 350 154"
type_text Ab
click_at $((main_x + 300)) $((main_y + 420))
sleep 0.3
type_text cd
cp "$(screen "$manager-name")" "$work_dir/"
dialog_click 350 154 175 127   # its OK
check "the name typed before and after the click is saved at rank 1" poll entered Abcd
dialog=$(wait_for_dialog "$main_window")   # "Start" goes on to ask how to play
press_key Escape   # ignored by this dialog
dialog_click 300 150 80 125   # "Abbruch"
check "\"Abbruch\" closes the start-game dialog" poll gone "$dialog"

wmctrl -i -c "$main_window"
check "a close request without a dialog ends the program" poll ended
# A program that did not end is stopped here, so the test ends with its
# report instead of waiting out its time limit.
ended || kill -9 "$GAME_PID" 2>/dev/null || true
status=0
wait "$GAME_PID" || status=$?
check "the program ends without an error" test "$status" -eq 0
GAME_PID=
check "nothing was painted on released images" \
    bash -c "! grep -q -E 'Painter not active|Paint device returned engine' '$work_dir/stderr'"
finish
