#!/usr/bin/python3
"""Questions and requests to a headless kwin_wayland over its session bus.

  driver_kwin_wayland.py wait
      waits until kwin answers on the bus
  driver_kwin_wayland.py script LOG OBJECT CODE
      runs CODE (JavaScript) as a KWin script; kwin writes what it print()s
      into its log LOG, and those lines are printed here, once the script
      has run. OBJECT is the path of the script's object, with %d for the
      number kwin gives the script

Runs in the session bus of the compositor's own user (DBUS_SESSION_BUS_ADDRESS).
"""

import os
import sys
import tempfile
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
            return
        except dbus.DBusException:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def script(log, path, code):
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
        interface(path % number, "org.kde.kwin.Script").run()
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


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "wait":
        wait()
    elif command == "script":
        script(*arguments)
    else:
        sys.exit("unknown command " + command)
