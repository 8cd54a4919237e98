#!/usr/bin/python3
"""Questions and requests to a headless kwin_wayland over its session bus.

  driver_kwin_wayland.py wait
      waits until kwin answers on the bus
  driver_kwin_wayland.py script LOG CODE
      runs CODE (JavaScript) as a KWin script; kwin writes what it print()s
      into its log LOG, and those lines are printed here, once the script
      has run
  driver_kwin_wayland.py shot FILE X Y W H
      a PPM of that rectangle of the screen, at the screen's own pixels

Runs in the session bus of the compositor's own user (DBUS_SESSION_BUS_ADDRESS).
"""

import os
import sys
import tempfile
import threading
import time

import dbus

KWIN = "org.kde.KWin"


def interface(path, name):
    return dbus.Interface(dbus.SessionBus().get_object(KWIN, path, introspect=False), name)


def wait():
    deadline = time.monotonic() + 20
    while True:
        try:
            interface("/Scripting", "org.kde.kwin.Scripting").isScriptLoaded("none")
            interface("/org/kde/KWin/ScreenShot2", "org.freedesktop.DBus.Peer").Ping()
            return
        except dbus.DBusException:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def script(log, code):
    # Every run prints behind a mark of its own, and says when it is done:
    # kwin loads and runs a script after the call has returned.
    mark = "qk-%d-%d" % (os.getpid(), time.monotonic_ns())
    body = ("var say = function (line) { print('%s ' + line); };\n"
            "try {\n%s\n} catch (error) { say('error ' + error); }\nsay('end');\n" % (mark, code))
    with tempfile.NamedTemporaryFile("w", suffix=".js", dir=os.path.dirname(log), delete=False) as file:
        file.write(body)
    os.chmod(file.name, 0o644)
    scripting = interface("/Scripting", "org.kde.kwin.Scripting")
    try:
        number = scripting.loadScript(file.name, mark, signature="ss")
        interface("/%d" % number, "org.kde.kwin.Script").run()
        deadline = time.monotonic() + 10
        prefix = "js: %s " % mark
        while True:
            with open(log, errors="replace") as lines:
                said = [line[len(prefix):].rstrip("\n") for line in lines if line.startswith(prefix)]
            if said and said[-1] == "end":
                break
            if time.monotonic() > deadline:
                sys.exit("the script did not end: " + repr(said))
            time.sleep(0.02)
        for line in said[:-1]:
            print(line)
        if any(line.startswith("error ") for line in said):
            sys.exit("the script failed")
    finally:
        scripting.unloadScript(mark)
        os.unlink(file.name)


def shot(path, x, y, width, height):
    read_end, write_end = os.pipe()
    data = []
    # kwin writes into the pipe after its answer, or before: read as it comes.
    reader = threading.Thread(target=lambda: data.append(os.fdopen(read_end, "rb").read()))
    reader.start()
    try:
        answer = interface("/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2").CaptureArea(
            dbus.Int32(x), dbus.Int32(y), dbus.UInt32(width), dbus.UInt32(height),
            dbus.Dictionary({"native-resolution": True}, signature="sv"), dbus.types.UnixFd(write_end))
    finally:
        os.close(write_end)
        reader.join(20)
    width, height, stride = int(answer["width"]), int(answer["height"]), int(answer["stride"])
    raw = data[0] if data else b""
    if len(raw) < stride * height:
        sys.exit("the picture of %d x %d pixels has %d bytes" % (width, height, len(raw)))
    # Rows of 32-bit pixels, blue, green, red, alpha in memory.
    rgb = bytearray()
    for row in range(height):
        line = raw[row * stride:row * stride + 4 * width]
        pixels = bytearray(3 * width)
        pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]
        rgb += pixels
    with open(path, "wb") as picture:
        picture.write(b"P6\n%d %d\n255\n" % (width, height) + rgb)


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "wait":
        wait()
    elif command == "script":
        script(*arguments)
    elif command == "shot":
        shot(arguments[0], *(int(n) for n in arguments[1:]))
    else:
        sys.exit("unknown command " + command)
