# GNOME Shell headless (43 to 48), the real GNOME session on Wayland, for the
# end-to-end tests: the mutter driver (driver_mutter.sh, sourced here) with
# GNOME Shell as the compositor and GNOME's session settings in force, among
# them Debian's attach-modal-dialogs. Input and pictures as for mutter; the
# windows and their places come from the shell itself:
#   desktop_eval CODE          runs JavaScript in the shell, prints its value
#   desktop_game_windows       the program's windows that the shell shows, one a
#                              line, from the bottom of the stack: "X Y W H ATTACHED
#                              MAXIMISED FULLSCREEN WAYLAND TITLE" (frame rectangle; 0 or 1)
#   desktop_app_of_game        "ID|NAME" of the application the shell gives the main window
#   desktop_focused_app_name   the name of the focused application, as the shell shows it
#                              (DESKTOP_FOCUSED_APP_SHOWN says where)
#   desktop_count_maximising   from now on counts each time the shell maximises the
#                              program's top window; desktop_maximisings prints the count
# The shell finds desktop entries also in $DESKTOP_DIR/share/applications,
# which is empty at the start. DESKTOP_MUTTER_FEATURES, set before
# desktop_start, turns on mutter's experimental features, a list as gsettings
# writes it ("'scale-monitor-framebuffer'" for fractional scales).
source "$here/driver_mutter.sh"

DESKTOP_SOCKET=wl-gs
DESKTOP_MUTTER_FEATURES=
# The shell's major version, asked once. From 45 on, the shell loads only
# extensions written as ES modules, and only for the versions their
# metadata names; and its top bar has no application menu any more.
GNOME_SHELL_VERSION=$(gnome-shell --version | sed -En 's/^GNOME Shell ([0-9]+).*/\1/p')
# The shell's Eval answers only in unsafe mode, which this extension sets.
EVAL_EXTENSION=eval@quaderkaskade.invalid

desktop_session() {
    # gnome-shell 43 ends at start without a system bus (in its login
    # manager's code) where /run/systemd/seats exists: a stand-in.
    echo 'dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/system_bus" --nofork --nopidfile &
        export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus"
        '"$(desktop_pipewire)"'
        export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=gnome GSETTINGS_BACKEND=keyfile \
            XDG_DATA_DIRS="$XDG_RUNTIME_DIR/share:/usr/local/share:/usr/share"
        exec gnome-shell --wayland --headless --no-x11 --virtual-monitor '"${DESKTOP_WIDTH}x${DESKTOP_HEIGHT}"' \
            --wayland-display='"$DESKTOP_SOCKET"
}

desktop_prepare() {
    local settings=$DESKTOP_DIR/.config/glib-2.0/settings extension=$DESKTOP_DIR/.local/share/gnome-shell/extensions/$EVAL_EXTENSION
    mkdir -p "$settings" "$extension" "$DESKTOP_DIR/share/applications"
    # No welcome tour, no hot corner at (0, 0), where the pointer starts, and
    # no notice in front of the windows.
    cat >"$settings/keyfile" <<EOF
[org/gnome/shell]
welcome-dialog-last-shown-version='99'
enabled-extensions=['$EVAL_EXTENSION']
[org/gnome/desktop/interface]
enable-hot-corners=false
[org/gnome/desktop/notifications]
show-banners=false
EOF
    [[ -z $DESKTOP_MUTTER_FEATURES ]] ||
        printf '[org/gnome/mutter]\nexperimental-features=[%s]\n' "$DESKTOP_MUTTER_FEATURES" >>"$settings/keyfile"
    cat >"$extension/metadata.json" <<EOF
{"uuid": "$EVAL_EXTENSION", "name": "Eval for tests", "description": "Unsafe mode", "shell-version": ["$GNOME_SHELL_VERSION"]}
EOF
    # The shell starts with its overview, over every window.
    local enable='global.context.unsafe_mode = true;
        if (Main.layoutManager._startingUp)
            Main.layoutManager.connect("startup-complete", () => Main.overview.hide());
        else
            Main.overview.hide();'
    if ((GNOME_SHELL_VERSION >= 45)); then
        cat >"$extension/extension.js" <<EOF
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
export default class EvalForTests extends Extension {
    enable() { $enable }
    disable() {}
}
EOF
    else
        cat >"$extension/extension.js" <<EOF
const Main = imports.ui.main;
function init() {}
function enable() { $enable }
function disable() {}
EOF
    fi
}

# A command to the driver is one line.
desktop_eval() { desktop_send eval "${1//$'\n'/ }"; }

# The shell has started, with its overview hidden.
desktop_ready() {
    [[ $(desktop_eval '!Main.layoutManager._startingUp && !Main.overview.visible' 2>/dev/null) == true ]]
}

# A window not shown yet stands where the shell has not placed it: GNOME 48
# has it at the work area's corner until it places and shows it.
desktop_game_windows() {
    desktop_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_pid() === $GAME_PID && !w.is_hidden()).map(w => {
            const r = w.get_frame_rect();
            return [r.x, r.y, r.width, r.height, w.is_attached_dialog(), w.get_maximized() !== 0,
                    w.is_fullscreen(), w.get_client_type() === 0, w.get_title()]
                .map(v => v === true ? 1 : v === false ? 0 : v).join(' ');
        }).join('\n')"
}

desktop_app_of_game() {
    desktop_eval "const w = global.get_window_actors().map(a => a.meta_window)
        .find(w => w.get_pid() === $GAME_PID && w.get_transient_for() === null);
        const app = Shell.WindowTracker.get_default().get_window_app(w);
        app.get_id() + '|' + app.get_name()"
}

# The top bar of GNOME Shell 43 names the focused application in its
# application menu. Later shells have no such menu; what it showed, the
# application the shell's window tracker gives the focus, is what they name
# in the app switcher and the dash.
if ((GNOME_SHELL_VERSION >= 45)); then
    DESKTOP_FOCUSED_APP_SHOWN="by the shell's window tracker"
    desktop_focused_app_name() { desktop_eval 'Shell.WindowTracker.get_default().focus_app?.get_name() ?? ""'; }
else
    DESKTOP_FOCUSED_APP_SHOWN="in the top bar"
    desktop_focused_app_name() { desktop_eval 'Main.panel.statusArea.appMenu._label.get_text()'; }
fi

desktop_count_maximising() {
    desktop_eval "const w = global.get_window_actors().map(a => a.meta_window)
            .filter(w => w.get_pid() === $GAME_PID).pop();
        globalThis.qkMaximisings = 0;
        if (globalThis.qkCounted !== w) {
            globalThis.qkCounted = w;
            w.connect('notify::maximized-vertically', () => { if (w.get_maximized()) globalThis.qkMaximisings++; });
        }" >/dev/null
}

desktop_maximisings() { desktop_eval 'globalThis.qkMaximisings'; }
