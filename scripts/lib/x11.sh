# Helpers for driving the real program under a private Xvfb server.
# Sourced by scripts/screenshot and the end-to-end tests.

X11_CONVERT=/usr/bin/convert   # ImageMagick's own, not any wrapper earlier in PATH

# Without a session bus, libdbus in the program starts one of its own for the
# X display (dbus-launch --autolaunch), which outlives the program. Qt needs
# no bus here: an address that leads nowhere keeps every program started from
# these helpers, and anything they start, from launching one.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# Starts Xvfb on a free display and exports DISPLAY. Stopped by stop_x11.
# The screen is 1024 x 768 unless a size like 2560x1600 is given.
start_xvfb() {
    local dpyfile size=${1:-1024x768}
    dpyfile=$(mktemp)
    # -noreset: by default the server resets when its last client leaves, and
    # a program started during the reset cannot connect. A test that kills
    # the game and starts it again would meet that now and then.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dpyfile" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 1000); do
        [[ -s "$dpyfile" ]] && break
        sleep 0.01
    done
    [[ -s "$dpyfile" ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$dpyfile")"
    rm -f "$dpyfile"
    # The number can be known before the server takes connections: wait until it answers.
    for _ in $(seq 500); do
        xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.01
    done
    echo "Xvfb on $DISPLAY does not answer" >&2
    return 1
}

# Starts the program (path given) in the background with its own working directory.
start_game() {
    local exe=$1 cwd=${2:-/}
    if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR
    fi
    (cd "$cwd" && exec "$exe") &
    GAME_PID=$!
}

stop_x11() {
    local pid
    for pid in ${GAME_PID:-} ${XVFB_PID:-}; do
        kill "$pid" 2>/dev/null || true
        # A process that has not ended after 5 s is killed outright: the end
        # of a test must not wait for it.
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    GAME_PID=
    XVFB_PID=
}

# Prints the id of the first viewable top-level window with exactly this
# title, polling every 10 ms for up to 10 s.
wait_for_window() {
    local title=$1 id
    for _ in $(seq 1000); do
        if [[ -n "${GAME_PID:-}" ]] && ! kill -0 "$GAME_PID" 2>/dev/null; then
            echo "the program ended before its window appeared" >&2
            return 1
        fi
        for id in $(xdotool search --name "^${title}\$" 2>/dev/null); do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.01
    done
    echo "no window titled '$title' appeared" >&2
    return 1
}

# Saves the client area of a window as PNG.
grab_window() {
    import -window "$1" "$2"
}

# Loads a PNG for pixel_at: its raw RGB bytes, written beside it, and its width.
load_pixels() {
    PIXELS_RAW=$1.rgb
    PIXELS_WIDTH=$("$X11_CONVERT" "$1" -depth 8 -write "rgb:$PIXELS_RAW" -format '%w' info:)
}

# Prints "r,g,b" of the pixel (x, y) of the image loaded last.
pixel_at() {
    local offset=$(( ($2 * PIXELS_WIDTH + $1) * 3 ))
    od -An -tu1 -j "$offset" -N 3 "$PIXELS_RAW" | awk '{ printf "%s,%s,%s\n", $1, $2, $3 }'
}

# Prints "r,g,b" of the screen's pixel (X, Y) as it shows now. Only that
# pixel is grabbed: a check that waits for a picture looks many times.
screen_pixel() {   # screen_pixel X Y
    import -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | awk '{ printf "%s,%s,%s\n", $1, $2, $3 }'
}

# Prints "COUNT RRGGBB" for each colour in the rectangle W x H at (X, Y) of
# SOURCE: a picture file, or a window ("root" for the screen) as it shows
# now, of which only the rectangle is grabbed. ImageMagick counts the colours
# itself, in a fraction of the time a listing of every pixel takes.
colour_counts() {   # colour_counts SOURCE X Y W H
    local geometry="${4}x${5}+${2}+${3}"
    if [[ $1 == root || $1 =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]]; then
        import -window "$1" -crop "$geometry" -depth 8 -format %c histogram:info:-
    else
        "$X11_CONVERT" "$1" -crop "$geometry" +repage -depth 8 -format %c histogram:info:-
    fi | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^#/) { print $1 + 0, toupper(substr($i, 2, 6)); next } }'
}

# Counts the pixels of colour HEX (like FEC007) in the rectangle W x H at (X, Y)
# of a PNG, or of a window as it shows now (colour_counts).
count_colour() {   # count_colour SOURCE X Y W H HEX
    colour_counts "$1" "$2" "$3" "$4" "$5" | awk -v hex="$6" '$2 == toupper(hex) { n += $1 } END { print n + 0 }' || true
}
