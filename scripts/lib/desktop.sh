# Helpers for running the real program where players run it: under an X11
# window manager on a private Xvfb, or under a headless Wayland compositor
# (sway) without any X server. Sourced after scripts/lib/x11.sh; every start_*
# has its stop_*, which a test calls from its exit trap.

# --- X11 window managers -----------------------------------------------------

# Starts a window manager (openbox, icewm or fluxbox) on $DISPLAY and waits
# until it has taken the screen. Stopped by stop_manager.
start_manager() {
    local name=$1
    MANAGER_DIR=$(mktemp -d)
    case $name in
    openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
    icewm) HOME=$MANAGER_DIR icewm >/dev/null 2>&1 & ;;
    fluxbox)
        # Without a style that sets no background fluxbox pops up a message window.
        mkdir "$MANAGER_DIR/.fluxbox"
        echo 'background: none' >"$MANAGER_DIR/.fluxbox/overlay"
        echo "session.styleOverlay: $MANAGER_DIR/.fluxbox/overlay" >"$MANAGER_DIR/.fluxbox/init"
        HOME=$MANAGER_DIR fluxbox -rc "$MANAGER_DIR/.fluxbox/init" >/dev/null 2>&1 &
        ;;
    *) echo "unknown window manager $name" >&2; return 1 ;;
    esac
    MANAGER_PID=$!
    # A manager announces itself through a check window named on the root window.
    for _ in $(seq 1000); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$MANAGER_PID" 2>/dev/null || break
        sleep 0.01
    done
    echo "the window manager $name did not start" >&2
    return 1
}

stop_manager() {
    if [[ -n "${MANAGER_PID:-}" ]]; then
        kill "$MANAGER_PID" 2>/dev/null || true
        wait "$MANAGER_PID" 2>/dev/null || true
    fi
    [[ -n "${MANAGER_DIR:-}" ]] && rm -rf "$MANAGER_DIR"
    MANAGER_PID=
    MANAGER_DIR=
}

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

# Succeeds once COMMAND... succeeds, trying every 20 ms for up to 10 s.
poll() {
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.02
    done
    "$@"
}

# --- Wayland: headless sway ----------------------------------------------------

# sway refuses to run as root: when root, the compositor runs as this plain
# user, made here if missing. The program and the tools that drive it may
# stay root, which may open the user's sockets.
SWAY_USER=qk-desktop

# Starts sway headless on one 1280 x 800 output, with a virtual pointer and
# keyboard in its seat (wayvnc), and exports WAYLAND_DISPLAY, SWAYSOCK and
# XDG_RUNTIME_DIR for the program and for swaymsg, wtype and grim. Unsets
# DISPLAY: no X server is part of the session. Stopped by stop_sway.
start_sway() {
    local as_user=() socket
    SWAY_DIR=$(mktemp -d)
    chmod 0700 "$SWAY_DIR"
    printf 'output HEADLESS-1 resolution 1280x800 scale 1\nxwayland disable\n' >"$SWAY_DIR/config"
    if [[ $(id -u) -eq 0 ]]; then
        id "$SWAY_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$SWAY_USER"
        chown -R "$SWAY_USER:" "$SWAY_DIR"
        as_user=(setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --init-groups)
    fi
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
    export XDG_RUNTIME_DIR=$SWAY_DIR
    "${as_user[@]}" env -i PATH="$PATH" HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
        sway -c "$SWAY_DIR/config" >"$SWAY_DIR/sway.log" 2>&1 &
    SWAY_PID=$!
    for _ in $(seq 1000); do
        socket=$(find "$SWAY_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
        if [[ -n "$socket" ]] && SWAYSOCK=$socket swaymsg -t get_outputs >/dev/null 2>&1; then
            export SWAYSOCK=$socket
            WAYLAND_DISPLAY=$(find "$SWAY_DIR" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' -quit)
            export WAYLAND_DISPLAY
            break
        fi
        kill -0 "$SWAY_PID" 2>/dev/null || break
        sleep 0.01
    done
    [[ -n "${WAYLAND_DISPLAY:-}" ]] || { echo "sway did not start:" >&2; cat "$SWAY_DIR/sway.log" >&2; return 1; }
    # Without a pointer and a keyboard in the seat, no click or key reaches a client.
    wayvnc -u -k us "$SWAY_DIR/vnc.sock" >"$SWAY_DIR/wayvnc.log" 2>&1 &
    WAYVNC_PID=$!
    for _ in $(seq 1000); do
        swaymsg -t get_seats | jq -e '.[0].capabilities >= 3' >/dev/null 2>&1 && return 0
        sleep 0.01
    done
    echo "the seat got no pointer and keyboard" >&2
    return 1
}

stop_sway() {
    local pid
    for pid in ${WAYVNC_PID:-} ${SWAY_PID:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [[ -n "${SWAY_DIR:-}" ]] && rm -rf "$SWAY_DIR"
    WAYVNC_PID=
    SWAY_PID=
    SWAY_DIR=
}

# The program's windows as sway sees them, one JSON object a line, from the
# bottom of the stack to the top: id, focused, fullscreen, size (the
# window's own) and x, y (where its content stands on the output).
sway_windows() {
    swaymsg -t get_tree | jq -c --argjson pid "$GAME_PID" \
        '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid? == $pid)][]
         | {id, focused, fullscreen: .fullscreen_mode, size: "\(.geometry.width)x\(.geometry.height)",
            x: (.rect.x + .window_rect.x), y: (.rect.y + .window_rect.y)}'
}

# A click of the left button at (X, Y) of the output.
sway_click() {
    swaymsg -q seat seat0 cursor set "$1" "$2"
    swaymsg -q seat seat0 cursor press button1
    swaymsg -q seat seat0 cursor release button1
}
