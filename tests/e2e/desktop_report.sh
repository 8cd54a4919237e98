#!/usr/bin/env bash
# The common error report (Qt's message box) under a real window manager
# (openbox), started in a program folder the player may not write to: at
# start-up, before the main window, it stands centred on the screen; later,
# from the high-score list, centred on the main window, as its modal
# transient child. It offers no maximise, its title shows whole, and it
# first shows where it stays.
source "$(dirname "$0")/faults_common.sh"
source "$here/driver_x11.sh"
trap 'stop_desktop; rm -rf "$program_dir" "$work_dir" "$shots_dir"' EXIT

chmod 755 "$program_dir"   # readable by the unprivileged user, writable by root only
start_desktop openbox
watch_places
start_game_as_nobody

no_maximise() {   # the manager offers the box neither a maximise button nor the action
    ! xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE
}
# A title bar's text: pixels of openbox's light title text in a grab of it.
grab_title() {   # grab_title WINDOW PNG-NAME
    local x y w t
    read -r x y w _ <<<"$(outer_rect "$1")"
    read -r _ _ t _ <<<"$(frame_extents "$1")"
    import -window root -crop "${w}x${t}+${x}+${y}" +repage "$shots_dir/$2-title.png"
}
title_ink() {   # from the count of each colour, not a listing of every pixel
    "$X11_CONVERT" "$shots_dir/$1-title.png" -depth 8 -format %c histogram:info:- |
        awk -F'[()]' '{ split($2, c, ","); if (c[1] > 200 && c[2] > 200 && c[3] > 200) n += $1 } END { print n + 0 }'
}
# The report's title shows "Quaderkaskade" as whole as the main window's
# does; a cut one ("Q… de") has far less ink.
title_whole() { (($(title_ink "$1") * 10 >= $(title_ink main) * 9)); }
report_checks() {   # report_checks WHEN AREA-W AREA-H [AREA-X AREA-Y]
    local box when=$1
    shift
    box=$(box_window)
    check "$when: its outer rectangle is centred" centred_in "$(outer_rect "$box")" "$@"
    echo "$when: the report at $(outer_rect "$box") (outer), shown at $(places_of "$box" | paste -s -d ';')"
    check "$when: it offers no maximise" no_maximise "$box"
    check "$when: it is modal" bash -c "xprop -id $box _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL"
    check "$when: it first shows where it stays" test "$(places_of "$box")" = "$(client_rect "$box")"
    grab_title "$box" "$when"
}

check "a message box appears before the main window" poll box_window >/dev/null
sleep 0.5   # a move still to come would come now
report_checks start-up 1280 1024
dismiss_box
main_window=$(wait_for_window Quaderkaskade)
sleep 0.5
grab_title "$main_window" main
check "start-up: its title shows whole" title_whole start-up
read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"

# The high-score list tries the same file and reports it over the main window.
press_menu Highscores
check "the list's report appears" poll box_window >/dev/null
sleep 0.5
read -r -a outer <<<"$(outer_rect "$main_window")"
report_checks list "${outer[2]}" "${outer[3]}" "${outer[0]}" "${outer[1]}"
check "list: its title shows whole" title_whole list
check "list: it is a transient child of the main window" \
    bash -c "xprop -id $(box_window) WM_TRANSIENT_FOR | grep -q -i '$(printf '0x%x' "$main_window")\$'"
dismiss_box
press_key Escape
eventually "the list closes" dialog_closed 535 265
finish
