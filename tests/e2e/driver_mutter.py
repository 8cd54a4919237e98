#!/usr/bin/python3
"""Input and screenshots for a headless mutter, through its own D-Bus
interfaces (those of GNOME's remote desktop): a virtual pointer and keyboard
from a RemoteDesktop session, pictures of the monitor from ScreenCast
streams, which PipeWire carries to gst-launch.

  driver_mutter.py serve SOCKET   keeps one input session open and answers
                                  the commands sent to the Unix socket
  driver_mutter.py send SOCKET COMMAND...
                                  sends one command, prints the answer and
                                  fails when the command failed

Commands: "click X Y" (left button at the pixel (X, Y) of the monitor), "key NAME"
(Escape, Return, F4 ...; "alt+F4" holds Alt), "type TEXT" (Latin-1
characters), "shot FILE" (a PPM of the whole monitor), "eval CODE" (runs
JavaScript in GNOME Shell, which must be in unsafe mode, and prints its value:
a string as it is, anything else as JSON), "scale FACTOR" (gives the monitor
the scale it offers nearest FACTOR, and prints that scale; before the program
starts, since the virtual pointer and keyboard are made anew).
Runs in the session bus of the compositor's own user (DBUS_SESSION_BUS_ADDRESS).
"""

import json
import os
import re
import socket
import subprocess
import sys
import time

BUTTON_LEFT = 272  # BTN_LEFT of linux/input-event-codes.h
KEYSYMS = {"Escape": 0xFF1B, "Return": 0xFF0D, "Tab": 0xFF09, "F4": 0xFFC1, "F11": 0xFFC8, "alt": 0xFFE9,
           "super": 0xFFEB, "shift": 0xFFE1, "Up": 0xFF52, "Down": 0xFF54, "BackSpace": 0xFF08}


class Mutter:
    def __init__(self):
        import dbus
        import dbus.mainloop.glib
        from gi.repository import GLib

        self.dbus = dbus
        self.glib = GLib
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        self.bus = dbus.SessionBus()
        self.start_input()

    def start_input(self):
        self.input_session, self.input_stream = self.start_session(with_input=True)
        # mutter makes the virtual pointer and keyboard at their first use, and
        # a client learns of them only then: a click that makes the pointer
        # loses its press. Both are made here, before any client starts.
        self.input_session.NotifyPointerMotionAbsolute(self.input_stream[0], 0.0, 0.0)
        self.key("shift")

    def interface(self, path, name, service="org.gnome.Mutter.ScreenCast"):
        return self.dbus.Interface(self.bus.get_object(service, path), name)

    def wait_for(self, done, seconds=10):
        deadline = time.monotonic() + seconds
        context = self.glib.MainContext.default()
        while not done() and time.monotonic() < deadline:
            context.iteration(False) or time.sleep(0.005)
        if not done():
            raise RuntimeError("mutter did not answer in time")

    def start_session(self, with_input):
        """A screen cast of the monitor, tied to a remote-desktop session for
        input or alone; returns the session and its stream (path, node)."""
        remote = None
        options = {}
        if with_input:
            desktop = self.interface("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                                     "org.gnome.Mutter.RemoteDesktop")
            remote_path = desktop.CreateSession()
            remote = self.interface(remote_path, "org.gnome.Mutter.RemoteDesktop.Session",
                                    "org.gnome.Mutter.RemoteDesktop")
            properties = self.interface(remote_path, "org.freedesktop.DBus.Properties",
                                        "org.gnome.Mutter.RemoteDesktop")
            session_id = properties.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")
            options = {"remote-desktop-session-id": session_id}
        cast = self.interface("/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast")
        cast_path = cast.CreateSession(self.dbus.Dictionary(options, signature="sv"))
        cast_session = self.interface(cast_path, "org.gnome.Mutter.ScreenCast.Session")
        stream_path = cast_session.RecordMonitor("", self.dbus.Dictionary({"cursor-mode": self.dbus.UInt32(0)},
                                                                          signature="sv"))
        stream = self.interface(stream_path, "org.gnome.Mutter.ScreenCast.Stream")
        nodes = []
        stream.connect_to_signal("PipeWireStreamAdded", nodes.append)
        (remote or cast_session).Start()
        self.wait_for(lambda: nodes)
        return (remote or cast_session), (stream_path, int(nodes[0]))

    def click(self, x, y):
        session = self.input_session
        session.NotifyPointerMotionAbsolute(self.input_stream[0], float(x), float(y))
        session.NotifyPointerButton(BUTTON_LEFT, True)
        session.NotifyPointerButton(BUTTON_LEFT, False)

    def keysym(self, keysym, pressed):
        self.input_session.NotifyKeyboardKeysym(self.dbus.UInt32(keysym), pressed)

    def key(self, name):
        keys = [KEYSYMS.get(part, ord(part) if len(part) == 1 else None) for part in name.split("+")]
        if None in keys:
            raise ValueError("unknown key " + name)
        for keysym in keys:
            self.keysym(keysym, True)
        for keysym in reversed(keys):
            self.keysym(keysym, False)

    def type(self, text):
        for character in text:
            self.key(character)

    def eval(self, code):
        shell = self.interface("/org/gnome/Shell", "org.gnome.Shell", "org.gnome.Shell")
        success, value = shell.Eval(code)
        if not success:
            raise RuntimeError(str(value))
        value = json.loads(value) if value else ""
        return value if isinstance(value, str) else json.dumps(value)

    def scale(self, wanted):
        """The scale mutter offers for the monitor's mode nearest `wanted`, set
        for the session: only those whose logical size is whole can be set,
        and fractions only with the experimental scale-monitor-framebuffer."""
        config = self.interface("/org/gnome/Mutter/DisplayConfig", "org.gnome.Mutter.DisplayConfig",
                                "org.gnome.Mutter.DisplayConfig")
        serial, monitors, _, _ = config.GetCurrentState()
        (connector, *_), modes, _ = monitors[0]
        mode = next(mode for mode in modes if mode[6].get("is-current"))
        scale = min(mode[5], key=lambda offered: abs(offered - float(wanted)))
        temporary = self.dbus.UInt32(1)
        config.ApplyMonitorsConfig(serial, temporary, [(0, 0, scale, self.dbus.UInt32(0), True,
                                                        [(connector, mode[0], self.dbus.Dictionary(signature="sv"))])],
                                   self.dbus.Dictionary(signature="sv"))
        # The pointer moves on the stream of the monitor as it was, which ends
        # with the change (mutter 43 ends the whole session with it): input
        # goes on through a session of the new one.
        try:
            self.input_session.Stop()
        except self.dbus.DBusException:  # ended already
            pass
        self.start_input()
        return repr(float(scale))

    def shot(self, path):
        # A stream of its own for every picture: one buffer per stream comes reliably.
        session, (_, node) = self.start_session(with_input=False)
        pixels = path + ".rgb"
        try:
            # The pixels as they come, behind a PPM's header: a PNG's
            # compression took longer than all the rest of a picture.
            negotiated = subprocess.run(["gst-launch-1.0", "-v", "pipewiresrc", f"path={node}", "num-buffers=1", "!",
                                         "videoconvert", "!", "video/x-raw,format=RGB", "!",
                                         "filesink", f"location={pixels}"],
                                        check=True, timeout=20, stdout=subprocess.PIPE, text=True).stdout
        finally:
            session.Stop()
        # The size of the buffer as PipeWire hands it over, from the caps the
        # file sink took: at a fractional scale the stream's own "size"
        # parameter is the monitor's logical size, the buffer its pixels.
        sink_caps = [line for line in negotiated.splitlines() if "GstFileSink" in line and " caps = " in line]
        if not sink_caps:
            raise RuntimeError("gst-launch told no size of the picture")
        width, height = (int(re.search(rf"\b{name}=\(int\)(\d+)", sink_caps[-1])[1]) for name in ("width", "height"))
        with open(pixels, "rb") as raw:
            data = raw.read()
        os.remove(pixels)
        # Rows padded to a multiple of four bytes would not be a PPM's.
        if len(data) != 3 * width * height:
            raise RuntimeError(f"the picture of {width} x {height} pixels has {len(data)} bytes")
        with open(path, "wb") as picture:
            picture.write(b"P6\n%d %d\n255\n" % (width, height) + data)


def serve(path):
    # The compositor's interfaces appear on the bus a moment after its socket.
    for _ in range(200):
        try:
            mutter = Mutter()
            break
        except Exception:  # not there yet
            time.sleep(0.1)
    else:
        mutter = Mutter()
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    os.chmod(path, 0o666)
    server.listen()
    while True:
        connection, _ = server.accept()
        with connection:
            command = connection.makefile().readline().rstrip("\n").split(" ", 1)
            try:
                name, argument = command[0], command[1] if len(command) > 1 else ""
                output = ""
                if name == "click":
                    mutter.click(*argument.split())
                elif name == "key":
                    mutter.key(argument)
                elif name == "type":
                    mutter.type(argument)
                elif name == "shot":
                    mutter.shot(argument)
                elif name == "eval":
                    output = mutter.eval(argument)
                elif name == "scale":
                    output = mutter.scale(argument)
                else:
                    raise ValueError("unknown command " + name)
                # The status line, then what the command printed.
                connection.sendall(f"ok\n{output}".encode())
            except Exception as error:  # the answer tells the test what went wrong
                connection.sendall(f"error: {error}\n".encode())


def send(path, words):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.connect(path)
        connection.sendall((" ".join(words) + "\n").encode())
        answer, _, output = connection.makefile().read().partition("\n")
    if answer != "ok":
        sys.exit(answer or "no answer")
    if output:
        print(output)


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(sys.argv[2])
    else:
        send(sys.argv[2], sys.argv[3:])
