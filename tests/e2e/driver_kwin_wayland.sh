# A headless KDE compositor (kwin_wayland 5.27 or 6) for the end-to-end
# tests, with the program as a native Wayland client and no X server of its
# own. Sourced after common.sh; gives the names every desktop driver gives,
# and kwin's own:
#   desktop_start KWIN_INPUT [SCALE] / desktop_stop
#                                      the compositor with its session bus, its one
#                                      screen 1280 x 1024 points at SCALE (a whole
#                                      number, 1 unless told);
#                                      KWIN_INPUT is the built kwin_input, which
#                                      clicks and types
#   desktop_click X Y                  a left click at (X, Y) of the screen
#   desktop_key NAME                   a key (Escape, Return, alt+F4 ...)
#   desktop_shot NAME [X Y W H]        a PPM of the screen or of that rectangle of
#                                      it, at the screen's own pixels; prints its path
#   kwin_windows                       the program's windows as kwin sees them, one
#                                      JSON object a line: caption, size (of the
#                                      client area), frame and client ([x, y, w, h]),
#                                      fullScreen, minimized, active
#   kwin_request SIZE REQUEST          asks, as kwin's title bar and its menu do, the
#                                      program's window of that size to close,
#                                      go full screen or be minimised, or
#                                      activates it as the task bar does
#                                      (REQUEST: close, fullscreen, minimise,
#                                      activate)
# Places and states come from KWin scripts on the session bus
# (driver_kwin_wayland.py). A variable that kwin reads for its own tests opens
# the scripts' interface, and the fake-input protocol, to any client.
#
# kwin shows its screen in a window of a private Xvfb (its nested backend),
# where the test reads the pictures: its virtual screen (--virtual) draws with
# QPainter on a machine without a GPU's render node, and kwin 6 then offers no
# screenshot interface, which needs OpenGL. The X server is kwin's screen
# only; the program is never told of it.

# kwin runs as this plain user when the test runs as root, like the other
# compositors. The program may stay root: root may open the user's socket.
DESKTOP_USER=qk-desktop
DESKTOP_WIDTH=1280
DESKTOP_HEIGHT=1024

desktop_user_prefix() {
    [[ $(id -u) -eq 0 ]] && echo setpriv --reuid="$DESKTOP_USER" --regid="$(id -g "$DESKTOP_USER")" --init-groups
    return 0
}

# Runs driver_kwin_wayland.py as the compositor's user, on its bus.
kwin_bus() {
    # shellcheck disable=SC2046
    $(desktop_user_prefix) env -i PATH=/usr/bin:/bin HOME="$DESKTOP_DIR" XDG_RUNTIME_DIR="$DESKTOP_DIR" \
        DBUS_SESSION_BUS_ADDRESS="$(cat "$DESKTOP_DIR/bus")" /usr/bin/python3 "$DESKTOP_DIR/driver.py" "$@"
}

# What differs between kwin 5 and 6 follows from kwin's version, asked here
# once: where kwin puts a script loaded over D-Bus, and the names the
# scripts have for the list of windows and for the active one.
kwin_version() {
    local version
    version=$("$DESKTOP_DIR/kwin_wayland" --version 2>/dev/null)
    KWIN_MAJOR=${version#kwin }
    KWIN_MAJOR=${KWIN_MAJOR%%.*}
    case $KWIN_MAJOR in
    5) KWIN_SCRIPT_OBJECT=/%d KWIN_WINDOW_LIST=clientList KWIN_ACTIVE_WINDOW=activeClient ;;
    6) KWIN_SCRIPT_OBJECT=/Scripting/Script%d KWIN_WINDOW_LIST=windowList KWIN_ACTIVE_WINDOW=activeWindow ;;
    *) echo "unknown kwin: $version" >&2; return 1 ;;
    esac
}

desktop_start() {
    local input=$1 socket=wl-kw
    DESKTOP_SCALE=${2:-1}
    DESKTOP_DIR=$(mktemp -d)
    chmod 0700 "$DESKTOP_DIR"
    # The compositor's user may not read the source tree (a clone in root's home, say).
    install -m 0644 "$here/driver_kwin_wayland.py" "$DESKTOP_DIR/driver.py"
    # The installed program carries a file capability, which a plain user in
    # a container may not be granted at its start; a copy has none.
    install -m 0755 /usr/bin/kwin_wayland "$DESKTOP_DIR/kwin_wayland"
    install -m 0755 "$input" "$DESKTOP_DIR/kwin_input"
    kwin_version
    # kwin 6 takes a screen's scale from the configuration it keeps of its
    # screens, as a Plasma session sets it; its --scale only sizes the
    # window that shows the screen. kwin 5 takes both from --scale.
    mkdir "$DESKTOP_DIR/.config"
    cat >"$DESKTOP_DIR/.config/kwinoutputconfig.json" <<JSON
[{"name": "outputs", "data": [{"connectorName": "X11-0", "scale": $DESKTOP_SCALE,
   "mode": {"width": $((DESKTOP_WIDTH * DESKTOP_SCALE)), "height": $((DESKTOP_HEIGHT * DESKTOP_SCALE)), "refreshRate": 60000}}]},
 {"name": "setups", "data": [{"lidClosed": false,
   "outputs": [{"enabled": true, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]}]
JSON
    if [[ $(id -u) -eq 0 ]]; then
        id "$DESKTOP_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$DESKTOP_USER"
        chown -R "$DESKTOP_USER:" "$DESKTOP_DIR"
    fi
    # The X server that shows kwin's screen, its window filling it; the
    # program and the rest of the test see no DISPLAY.
    start_xvfb "$((DESKTOP_WIDTH * DESKTOP_SCALE))x$((DESKTOP_HEIGHT * DESKTOP_SCALE))"
    DESKTOP_XVFB_PID=$XVFB_PID DESKTOP_X_DISPLAY=$DISPLAY
    XVFB_PID=
    unset DISPLAY WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR=$DESKTOP_DIR
    # A session of its own (setsid, whose id is the process's): the bus and
    # kwin end with it at desktop_stop. kwin_scripting's debug lines carry
    # what the scripts print.
    # shellcheck disable=SC2046
    setsid $(desktop_user_prefix) env -i PATH=/usr/bin:/bin HOME="$DESKTOP_DIR" XDG_RUNTIME_DIR="$DESKTOP_DIR" \
        XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION="$KWIN_MAJOR" XDG_SESSION_TYPE=wayland \
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES=kwin_scripting.debug=true \
        dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"
            exec "$XDG_RUNTIME_DIR/kwin_wayland" --socket '"$socket"' --no-lockscreen --no-global-shortcuts \
                --x11-display '"$DESKTOP_X_DISPLAY"' --width '"$DESKTOP_WIDTH"' --height '"$DESKTOP_HEIGHT"' \
                --scale '"$DESKTOP_SCALE" >"$DESKTOP_DIR/kwin.log" 2>&1 &
    DESKTOP_PID=$!
    for _ in $(seq 1000); do
        [[ -S "$DESKTOP_DIR/$socket" && -s "$DESKTOP_DIR/bus" ]] && break
        kill -0 "$DESKTOP_PID" 2>/dev/null || break
        sleep 0.02
    done
    [[ -S "$DESKTOP_DIR/$socket" ]] && kwin_bus wait ||
        { echo "kwin did not start:" >&2; cat "$DESKTOP_DIR/kwin.log" >&2; return 1; }
    export WAYLAND_DISPLAY=$socket
    # One input client for the whole test, spoken to through two pipes that
    # stay open: each command is answered once kwin has handled it.
    mkfifo "$DESKTOP_DIR/input.in" "$DESKTOP_DIR/input.out"
    # As the compositor's user: kwin offers its restricted protocols only to
    # clients whose program it can read, and it cannot read root's.
    # shellcheck disable=SC2046
    $(desktop_user_prefix) env -i WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$DESKTOP_DIR" "$DESKTOP_DIR/kwin_input" \
        <"$DESKTOP_DIR/input.in" >"$DESKTOP_DIR/input.out" 2>"$DESKTOP_DIR/input.log" &
    DESKTOP_INPUT_PID=$!
    exec {DESKTOP_INPUT_TO}>"$DESKTOP_DIR/input.in" {DESKTOP_INPUT_FROM}<"$DESKTOP_DIR/input.out"
}

desktop_stop() {
    if [[ -n "${DESKTOP_INPUT_PID:-}" ]]; then
        exec {DESKTOP_INPUT_TO}>&- {DESKTOP_INPUT_FROM}<&-
        wait "$DESKTOP_INPUT_PID" 2>/dev/null || true
    fi
    [[ -n "${DESKTOP_PID:-}" ]] && stop_session "$DESKTOP_PID"
    if [[ -n "${DESKTOP_XVFB_PID:-}" ]]; then
        kill "$DESKTOP_XVFB_PID" 2>/dev/null || true
        wait "$DESKTOP_XVFB_PID" 2>/dev/null || true
    fi
    [[ -n "${DESKTOP_DIR:-}" ]] && rm -rf "$DESKTOP_DIR"
    DESKTOP_PID=
    DESKTOP_INPUT_PID=
    DESKTOP_XVFB_PID=
    DESKTOP_DIR=
}

kwin_input() {
    local answer
    echo "$*" >&"$DESKTOP_INPUT_TO"
    read -r -t 20 answer <&"$DESKTOP_INPUT_FROM" && [[ $answer == ok ]]
}
desktop_click() { kwin_input click "$1" "$2"; }
# Linux key codes (linux/input-event-codes.h).
declare -A KWIN_KEYS=([Escape]=1 [Return]=28 [Tab]=15 [alt]=56 [F4]=62 [Up]=103 [Down]=108 [space]=57)
desktop_key() {
    local codes=() part
    for part in ${1//+/ }; do codes+=("${KWIN_KEYS[$part]:?unknown key $part}"); done
    kwin_input key "${codes[@]}"
}
desktop_shot() {   # the rectangle in the screen's points, the picture in its pixels
    local ppm="$shots_dir/$1.ppm" scale=$DESKTOP_SCALE
    shift
    [[ $# -eq 4 ]] || set -- 0 0 "$DESKTOP_WIDTH" "$DESKTOP_HEIGHT"
    DISPLAY=$DESKTOP_X_DISPLAY import -window root -crop "$(($3 * scale))x$(($4 * scale))+$(($1 * scale))+$(($2 * scale))" \
        +repage -depth 8 "ppm:$ppm" && echo "$ppm"
}

kwin_script() { kwin_bus script "$DESKTOP_DIR/kwin.log" "$KWIN_SCRIPT_OBJECT" "$1"; }
kwin_windows() {
    kwin_script "workspace.$KWIN_WINDOW_LIST().forEach(function (w) {
        if (w.pid != $GAME_PID) return;
        var f = w.frameGeometry, c = w.bufferGeometry;
        say(JSON.stringify({caption: w.caption, size: c.width + 'x' + c.height,
            frame: [f.x, f.y, f.width, f.height], client: [c.x, c.y, c.width, c.height],
            fullScreen: w.fullScreen, minimized: w.minimized, active: w.active, stack: w.stackingOrder}));
    });"
}
kwin_request() {
    local -A change=([close]='w.closeWindow()' [fullscreen]='w.fullScreen = true' [minimise]='w.minimized = true'
        [activate]="workspace.$KWIN_ACTIVE_WINDOW = w")
    kwin_script "workspace.$KWIN_WINDOW_LIST().forEach(function (w) {
        var c = w.bufferGeometry;
        if (w.pid == $GAME_PID && c.width + 'x' + c.height == '$1') ${change[$2]:?unknown request $2};
    });"
}
