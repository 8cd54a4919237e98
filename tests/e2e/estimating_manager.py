#!/usr/bin/env python3
"""A window manager reduced to what a test of the centring needs.

Usage: estimating_manager.py ESTIMATE FRAME

Each is "LEFT RIGHT TOP BOTTOM", as _NET_FRAME_EXTENTS holds a frame. Asked
for a window's frame before the window shows, the manager tells ESTIMATE;
when it maps the window it frames it with FRAME and says so only after the
mapping, as fluxbox 1.3.7 does with a fixed-size window, which it frames
with a thinner bottom edge than it said. No frame is drawn: the client
area stands where the window asks, and every move and resize is granted.

Prints "ready" once it manages the screen.
"""
import sys

from Xlib import X, Xatom, display

from scripted_manager import become_manager

estimate, frame = ([int(side) for side in argument.split()] for argument in sys.argv[1:3])
screen_display = display.Display()
root = screen_display.screen().root
atom = screen_display.intern_atom
FRAME_EXTENTS = atom("_NET_FRAME_EXTENTS")
REQUEST_FRAME_EXTENTS = atom("_NET_REQUEST_FRAME_EXTENTS")

become_manager(screen_display, [FRAME_EXTENTS, REQUEST_FRAME_EXTENTS])
print("ready", flush=True)

while True:
    e = screen_display.next_event()
    if e.type == X.MapRequest:
        e.window.map()
        e.window.change_property(FRAME_EXTENTS, Xatom.CARDINAL, 32, frame)
    elif e.type == X.ConfigureRequest:
        e.window.configure(**{name: getattr(e, name) for name, bit in
                              (("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth), ("height", X.CWHeight))
                              if e.value_mask & bit})
    elif e.type == X.ClientMessage and e.client_type == REQUEST_FRAME_EXTENTS:
        e.window.change_property(FRAME_EXTENTS, Xatom.CARDINAL, 32, estimate)
    screen_display.flush()
