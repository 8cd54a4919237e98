# A headless GNOME compositor (mutter 43) for the end-to-end tests, with the
# program as a native Wayland client and no X server. Sourced after common.sh;
# gives the names every desktop driver gives:
#   desktop_start / desktop_stop       the compositor with its session bus and PipeWire
#   desktop_click X Y                  a left click at (X, Y) of the screen, in its
#                                      pixels also at a fractional scale
#   desktop_key NAME                   a key (Escape, Return, alt+F4 ...)
#   desktop_type TEXT                  Latin-1 text, key by key
#   desktop_shot NAME                  a PPM of the whole screen; prints its path
#   desktop_windows NAME               "X Y W H" around everything on the screen but
#                                      the empty desktop, from a fresh screenshot
#   desktop_scale FACTOR               gives the screen the scale mutter offers nearest
#                                      FACTOR and prints it; before the program starts
#                                      (fractions need an experimental feature of
#                                      mutter's, DESKTOP_MUTTER_FEATURES of driver_gnome_shell.sh)
# Input and pictures go through mutter's own remote-desktop and screen-cast
# interfaces on the session bus (driver_mutter.py).

# mutter refuses to run as root: as root the session runs as this plain user,
# made here if missing. The program may stay root: root may open the user's socket.
DESKTOP_USER=qk-desktop
DESKTOP_WIDTH=1280
DESKTOP_HEIGHT=1024
# Qt draws its own title bar and border around a window under mutter
# (left, top, right, bottom).
DESKTOP_FRAME=(3 30 3 3)
DESKTOP_SOCKET=wl-qk

# PipeWire, and WirePlumber, which links a screen cast to the program that
# reads it, as shell commands for the session. WirePlumber ends at once when
# it starts before PipeWire listens ("Failed to connect to PipeWire"), and
# then no screen cast ever brings a picture: on a busy machine that was three
# starts of thirteen with PipeWire 1.4. So it starts once PipeWire's socket is there.
desktop_pipewire() {
    echo 'pipewire &
        for _ in $(seq 1000); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.01; done
        wireplumber &'
}
# What runs inside the session's own bus, as the compositor's user: PipeWire
# and WirePlumber for the screen casts, then the compositor. A driver for a
# desktop built on mutter gives its own.
desktop_session() {
    echo "$(desktop_pipewire)
        exec mutter --wayland --headless --no-x11 --virtual-monitor ${DESKTOP_WIDTH}x${DESKTOP_HEIGHT} \
            --wayland-display=$DESKTOP_SOCKET"
}
# Puts what the session reads at its start into its home; nothing for mutter.
desktop_prepare() { :; }
# Succeeds once the desktop shows its empty screen; mutter does at once.
desktop_ready() { :; }

# The command that runs the rest of a command line as the compositor's user.
desktop_user_prefix() {
    [[ $(id -u) -eq 0 ]] && echo setpriv --reuid="$DESKTOP_USER" --regid="$(id -g "$DESKTOP_USER")" --init-groups
    return 0
}

desktop_start() {
    DESKTOP_DIR=$(mktemp -d)
    chmod 0700 "$DESKTOP_DIR"
    if [[ $(id -u) -eq 0 ]]; then
        id "$DESKTOP_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$DESKTOP_USER"
    fi
    desktop_prepare
    [[ $(id -u) -eq 0 ]] && chown -R "$DESKTOP_USER:" "$DESKTOP_DIR"
    unset DISPLAY WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR=$DESKTOP_DIR
    # The compositor's user writes the screenshots.
    chmod 0777 "$shots_dir"
    local socket=$DESKTOP_SOCKET
    # A session of its own (setsid, whose id is the process's): the bus,
    # PipeWire, WirePlumber and mutter all end with it at desktop_stop.
    # shellcheck disable=SC2046
    setsid $(desktop_user_prefix) env -i PATH=/usr/bin:/bin HOME="$DESKTOP_DIR" XDG_RUNTIME_DIR="$DESKTOP_DIR" \
        dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"
            '"$(desktop_session)" >"$DESKTOP_DIR/mutter.log" 2>&1 &
    DESKTOP_PID=$!
    for _ in $(seq 1000); do
        [[ -S "$DESKTOP_DIR/$socket" && -s "$DESKTOP_DIR/bus" ]] && break
        kill -0 "$DESKTOP_PID" 2>/dev/null || break
        sleep 0.02
    done
    [[ -S "$DESKTOP_DIR/$socket" ]] || { echo "mutter did not start:" >&2; cat "$DESKTOP_DIR/mutter.log" >&2; return 1; }
    export WAYLAND_DISPLAY=$socket
    # The compositor's user may not read the source tree (a clone in root's
    # home, say): it runs its own copy of the driver.
    install -m 0644 "$here/driver_mutter.py" "$DESKTOP_DIR/driver_mutter.py"
    # shellcheck disable=SC2046
    $(desktop_user_prefix) env -i PATH=/usr/bin:/bin HOME="$DESKTOP_DIR" XDG_RUNTIME_DIR="$DESKTOP_DIR" \
        DBUS_SESSION_BUS_ADDRESS="$(cat "$DESKTOP_DIR/bus")" \
        /usr/bin/python3 "$DESKTOP_DIR/driver_mutter.py" serve "$DESKTOP_DIR/driver.sock" >"$DESKTOP_DIR/driver.log" 2>&1 &
    DESKTOP_DRIVER_PID=$!
    for _ in $(seq 1500); do
        [[ -S "$DESKTOP_DIR/driver.sock" ]] && break
        kill -0 "$DESKTOP_DRIVER_PID" 2>/dev/null || break
        sleep 0.02
    done
    [[ -S "$DESKTOP_DIR/driver.sock" ]] || { echo "no input from mutter:" >&2; cat "$DESKTOP_DIR/driver.log" >&2; return 1; }
    poll desktop_ready || { echo "the desktop did not get ready" >&2; return 1; }
    # The screen before any window: what desktop_windows compares with.
    DESKTOP_EMPTY=$(desktop_shot empty) ||
        { echo "no picture from the screen cast:" >&2; cat "$DESKTOP_DIR/mutter.log" >&2; return 1; }
}

desktop_stop() {
    if [[ -n "${DESKTOP_DRIVER_PID:-}" ]]; then
        kill "$DESKTOP_DRIVER_PID" 2>/dev/null || true
        wait "$DESKTOP_DRIVER_PID" 2>/dev/null || true
    fi
    [[ -n "${DESKTOP_PID:-}" ]] && stop_session "$DESKTOP_PID"
    [[ -n "${DESKTOP_DIR:-}" ]] && rm -rf "$DESKTOP_DIR"
    DESKTOP_PID=
    DESKTOP_DRIVER_PID=
    DESKTOP_DIR=
}

desktop_send() { /usr/bin/python3 "$here/driver_mutter.py" send "$DESKTOP_DIR/driver.sock" "$@"; }
desktop_click() { desktop_send click "$1" "$2"; }
desktop_scale() { desktop_send scale "$1"; }
desktop_key() { desktop_send key "$1"; }
desktop_type() { desktop_send type "$1"; }
desktop_shot() {
    local ppm="$shots_dir/$1.ppm"
    rm -f "$ppm"
    desktop_send shot "$ppm" && echo "$ppm"
}
desktop_windows() {
    local box
    # The desktop's gradient is dithered anew wherever a window was drawn:
    # differences below 5 % are the desktop's own.
    box=$("$X11_CONVERT" "$DESKTOP_EMPTY" "$(desktop_shot "$1")" -compose difference -composite \
        -colorspace gray -threshold 5% -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}
