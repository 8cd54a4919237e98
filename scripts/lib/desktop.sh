# Helpers for running the real program where players run it: under a headless
# Wayland compositor (sway) without any X server (the X11 window managers are
# in tests/e2e/driver_x11.sh). Sourced after scripts/lib/x11.sh; every start_*
# has its stop_*, which a test calls from its exit trap.

# Succeeds once COMMAND... succeeds, trying every 20 ms for up to 10 s.
poll() {
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.02
    done
    "$@"
}

# stop_session LEADER: ends every process of the session that LEADER leads
# (a compositor started with setsid, and all it started), asked first, then
# killed if still there after five seconds.
stop_session() {
    local leader=$1 pid
    kill -TERM -- "-$leader" 2>/dev/null || true
    for _ in $(seq 100); do
        [[ -z $(ps -o pid= -s "$leader") ]] && break
        sleep 0.05
    done
    for pid in $(ps -o pid= -s "$leader"); do kill -KILL "$pid" 2>/dev/null || true; done
    wait "$leader" 2>/dev/null || true
}

# --- Wayland: headless sway ----------------------------------------------------

# sway refuses to run as root: when root, the compositor runs as this plain
# user, made here if missing. The program and the tools that drive it may
# stay root, which may open the user's sockets.
SWAY_USER=qk-desktop

# Starts sway headless on one 1280 x 800 output, with a virtual pointer and
# keyboard in its seat (wayvnc, with a VNC client of its own that holds a
# session open), and exports WAYLAND_DISPLAY, SWAYSOCK and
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
    # Without a pointer and a keyboard in the seat, no click or key reaches a
    # client. wayvnc 0.5 adds its own at its start, wayvnc 0.9 only while a
    # VNC client is connected: one is, from here to stop_sway.
    wayvnc -u -k us "$SWAY_DIR/vnc.sock" >"$SWAY_DIR/wayvnc.log" 2>&1 &
    WAYVNC_PID=$!
    hold_vnc_session "$SWAY_DIR/vnc.sock" 2>"$SWAY_DIR/vnc-client.log" &
    VNC_CLIENT_PID=$!
    for _ in $(seq 1000); do
        swaymsg -t get_seats | jq -e '.[0].capabilities >= 3' >/dev/null 2>&1 && return 0
        sleep 0.01
    done
    echo "the seat got no pointer and keyboard" >&2
    cat "$SWAY_DIR/wayvnc.log" "$SWAY_DIR/vnc-client.log" >&2
    return 1
}

# hold_vnc_session SOCKET: a VNC client on wayvnc's Unix socket, which it
# waits for up to 10 s, that opens a session without a password, as wayvnc
# offers it unconfigured, asks for no picture and keeps the session until
# the server goes.
hold_vnc_session() {
    python3 - "$1" <<'PY'
import socket, sys, time

connection = socket.socket(socket.AF_UNIX)
deadline = time.monotonic() + 10
while True:
    try:
        connection.connect(sys.argv[1])
        break
    except (FileNotFoundError, ConnectionRefusedError):
        if time.monotonic() > deadline:
            raise
        time.sleep(0.01)

def read(count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            sys.exit("wayvnc closed the connection during the handshake")
        data += chunk
    return data

read(12)                                    # the server's protocol version
connection.sendall(b"RFB 003.008\n")
offered = read(read(1)[0])
if 1 not in offered:                        # 1: no authentication
    sys.exit(f"wayvnc offers only the security types {list(offered)}")
connection.sendall(bytes([1]))
if read(4) != bytes(4):
    sys.exit("wayvnc refused the session")
connection.sendall(bytes([1]))              # share the desktop with other clients
read(20)                                    # size and pixel format
read(int.from_bytes(read(4), "big"))        # the desktop's name
while connection.recv(4096):
    pass
PY
}

stop_sway() {
    local pid
    # The VNC client is not stopped: it ends when wayvnc closes its connection.
    for pid in ${WAYVNC_PID:-} ${SWAY_PID:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        [[ -z "${VNC_CLIENT_PID:-}" ]] || wait "$VNC_CLIENT_PID" 2>/dev/null || true
    done
    [[ -n "${SWAY_DIR:-}" ]] && rm -rf "$SWAY_DIR"
    VNC_CLIENT_PID=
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
