# The desktop tests' driver for X11: a private Xvfb with a real window
# manager, the program's windows found and measured, input sent, the screen
# grabbed. Sourced after common.sh; stop_desktop, called from the test's exit
# trap, ends every process that start_desktop started.

source "$here/../../scripts/lib/desktop.sh"

# The managers that players run; each starts with a home of its own, so that
# nothing is read from or written to the user's, in a process group of its
# own, and in the test's session bus. kwin (KDE), xfwm4 (Xfce) and mutter
# (GNOME on X11) also get a private 0700 runtime folder.
start_manager() {
    local name=$1 home
    MANAGER_DIR=$(mktemp -d)
    home=$MANAGER_DIR/home
    mkdir -p "$home" && mkdir -m 700 "$MANAGER_DIR/runtime"
    case $name in
    openbox) HOME=$home setsid openbox --sm-disable >"$MANAGER_DIR/log" 2>&1 & ;;
    icewm) HOME=$home setsid icewm >"$MANAGER_DIR/log" 2>&1 & ;;
    fluxbox)
        # Without a style that sets no background fluxbox pops up a message window.
        mkdir "$home/.fluxbox"
        echo 'background: none' >"$home/.fluxbox/overlay"
        echo "session.styleOverlay: $home/.fluxbox/overlay" >"$home/.fluxbox/init"
        HOME=$home setsid fluxbox -rc "$home/.fluxbox/init" >"$MANAGER_DIR/log" 2>&1 &
        ;;
    kwin | xfwm4 | mutter)
        local command=(kwin_x11 --replace)
        [[ $name == xfwm4 ]] && command=(xfwm4 --compositor=off --sm-client-disable)
        [[ $name == mutter ]] && command=(mutter --x11 --replace --sm-disable)
        HOME=$home XDG_RUNTIME_DIR=$MANAGER_DIR/runtime QT_QPA_PLATFORM=xcb \
            setsid "${command[@]}" >"$MANAGER_DIR/log" 2>&1 &
        ;;
    *) echo "unknown window manager $name" >&2; return 1 ;;
    esac
    MANAGER_PID=$!
    # A manager announces itself through a check window named on the root window.
    for _ in $(seq 3000); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$MANAGER_PID" 2>/dev/null || break
        sleep 0.01
    done
    echo "the window manager $name did not start:" >&2
    cat "$MANAGER_DIR/log" >&2
    return 1
}

# end_group LEADER: ends a process group started with setsid, all of it.
end_group() {
    kill -- -"$1" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 -- -"$1" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL -- -"$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

stop_manager() {
    [[ -n "${MANAGER_PID:-}" ]] && end_group "$MANAGER_PID"
    [[ -n "${MANAGER_DIR:-}" ]] && rm -rf "$MANAGER_DIR"
    MANAGER_PID=
    MANAGER_DIR=
}

# A session bus for the manager and the program, as every desktop has, in a
# process group that also holds the services it starts (kwin's kglobalaccel).
# Without it the program's Qt would start a bus through dbus-launch, which
# outlives the test. DBUS_SESSION_BUS_ADDRESS exported.
start_session_bus() {
    local address
    address=$(mktemp)
    setsid dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" >/dev/null 2>&1 &
    BUS_PID=$!
    for _ in $(seq 500); do
        [[ -s "$address" ]] && break
        sleep 0.01
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
    rm -f "$address"
    [[ -n "$DBUS_SESSION_BUS_ADDRESS" ]] || { echo "the session bus did not start" >&2; return 1; }
    export DBUS_SESSION_BUS_ADDRESS
}
stop_session_bus() {
    [[ -n "${BUS_PID:-}" ]] && end_group "$BUS_PID"
    BUS_PID=
}

# start_desktop MANAGER: a 1280 x 1024 Xvfb with a session bus and that
# manager; DISPLAY and DBUS_SESSION_BUS_ADDRESS exported.
start_desktop() {
    start_xvfb 1280x1024
    start_session_bus
    start_manager "$1"
}
# start_centred_game MANAGER: the game under the manager on a 1280 x 1024
# screen, its main window checked to stand centred; sets main_window, main_x
# and main_y (its client area) and outer_x, outer_y, outer_w, outer_h.
start_centred_game() {
    start_desktop "$1"
    start_game "$game" "$work_dir"
    main_window=$(wait_for_window Quaderkaskade)
    check "the main window is centred" poll centred_in "$(outer_rect "$main_window")" 1280 1024
    read -r main_x main_y _ _ <<<"$(client_rect "$main_window")"
    read -r outer_x outer_y outer_w outer_h <<<"$(outer_rect "$main_window")"
}

# The program first, then its manager and the bus, then the X server.
stop_desktop() {
    stop_places
    if [[ -n "${GAME_PID:-}" ]]; then
        kill "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=
    fi
    stop_manager
    stop_session_bus
    stop_x11
}

# --- Where the windows stand ---------------------------------------------------

# Prints "LEFT RIGHT TOP BOTTOM" of the frame the manager put around a window.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p'
}

# Prints "X Y W H" of a window's client area in screen pixels.
client_rect() {
    xwininfo -id "$1" 2>/dev/null | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /Width/ { w = $2 } /Height/ { h = $2 }
        END { printf "%d %d %d %d\n", x, y, w, h }'
}

# Prints "X Y W H" of a window's outer rectangle: client area and frame.
outer_rect() {
    local x y w h l r t b
    read -r x y w h <<<"$(client_rect "$1")"
    read -r l r t b <<<"$(frame_extents "$1")"
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# centred_in "X Y W H" AREA-W AREA-H [AREA-X AREA-Y]: the rectangle's corner
# is within 1 px of the truncating centre of the area.
centred_in() {
    local x y w h
    read -r x y w h <<<"$1"
    local dx=$((x - (${4:-0} + $2 / 2 - w / 2))) dy=$((y - (${5:-0} + $3 / 2 - h / 2)))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}

# The atoms of a window's _NET_WM_STATE, one a line.
net_wm_state() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ' | tr ',' '\n'
}

# Prints the id of a viewable window of the program that is not the main
# window (a dialog), polling for up to 10 s.
wait_for_dialog() {
    local main=$1 id
    for _ in $(seq 1000); do
        for id in $(xdotool search --pid "$GAME_PID" 2>/dev/null); do
            [[ $id == "$main" ]] && continue
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
            # Qt's own helper windows are 1 x 1 or unmapped; a dialog is larger.
            [[ $(client_rect "$id" | cut -d' ' -f3) -gt 1 ]] && { echo "$id"; return 0; }
        done
        sleep 0.01
    done
    echo "no dialog appeared" >&2
    return 1
}

# watch_places: from now on, every client rectangle in which a window titled
# "Quaderkaskade" shows is noted (tests/e2e/WindowPlaces.cpp), from its first
# mapping on. Started before the program; stopped by stop_desktop.
watch_places() {
    PLACES_LOG=$(mktemp)
    "$(dirname "$exe")/window_places" Quaderkaskade >"$PLACES_LOG" &
    PLACES_PID=$!
    for _ in $(seq 500); do
        grep -q '^ready$' "$PLACES_LOG" && return 0
        sleep 0.01
    done
    echo "window_places did not start" >&2
    return 1
}
stop_places() {
    [[ -n "${PLACES_PID:-}" ]] && { kill "$PLACES_PID" 2>/dev/null || true; wait "$PLACES_PID" 2>/dev/null || true; }
    [[ -n "${PLACES_LOG:-}" ]] && rm -f "$PLACES_LOG"
    PLACES_PID=
    PLACES_LOG=
}
# places_of WINDOW: its client rectangles "X Y W H" so far, the first first,
# and "hidden" where it was no longer shown.
places_of() {
    awk -v id="$1" '$1 == id { $1 = ""; sub(/^ /, ""); print }' "$PLACES_LOG"
}

# --- Input ---------------------------------------------------------------------

click_at() { xdotool mousemove "$1" "$2" click 1; }   # click_at X Y: the left button
# dialog_click W H X Y: a click at (X, Y) of the W x H dialog centred on the
# main window, whose outer rectangle the test keeps in outer_x, outer_y,
# outer_w and outer_h.
dialog_click() {
    click_at $((outer_x + outer_w / 2 - $1 / 2 + $3)) $((outer_y + outer_h / 2 - $2 / 2 + $4))
}
# Keys go to the focused window: a key sent to a given window can stay held
# down in Xvfb when that window closes on the press.
press_key() { xdotool key "$1"; }
type_text() { xdotool type --delay 30 "$1"; }
