#!/usr/bin/env python3
"""A window manager reduced to what a test of the fixed-size guard needs.

Usage: held_manager.py HOLD_MS

It frames nothing (every frame is 0 px, and it says so), maps what asks to
be mapped and grants every move and resize, but for one thing: a window it
has made full screen or maximised stays so, at the screen's corner and at
the screen's size, for HOLD_MS after that change. Requests to drop the state
or to move and resize the window meanwhile are refused (a refused
configure is answered with the window's unchanged geometry, as the ICCCM
has it). Once the time is up it drops the state itself, gives the window
its size from before, and leaves it at the corner, as managers that are
slow to let go of a full screen do. Prints "ready" once it manages the
screen.
"""
import select
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

hold = int(sys.argv[1]) / 1000
screen_display = display.Display()
screen = screen_display.screen()
root = screen.root
atom = screen_display.intern_atom
NET_WM_STATE = atom("_NET_WM_STATE")
LARGE = {atom("_NET_WM_STATE_FULLSCREEN"), atom("_NET_WM_STATE_MAXIMIZED_VERT"),
         atom("_NET_WM_STATE_MAXIMIZED_HORZ")}
FRAME_EXTENTS = atom("_NET_FRAME_EXTENTS")
REQUEST_FRAME_EXTENTS = atom("_NET_REQUEST_FRAME_EXTENTS")

root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
check = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
for window in (root, check):
    window.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                     [NET_WM_STATE, FRAME_EXTENTS, REQUEST_FRAME_EXTENTS, *LARGE])
screen_display.sync()
print("ready", flush=True)

held = {}  # window id -> (its size before, the time the hold ends)


def states_of(window):
    value = window.get_full_property(NET_WM_STATE, Xatom.ATOM)
    return set(value.value) if value else set()


def tell_geometry(window):
    """The synthetic ConfigureNotify that answers a refused request."""
    geometry = window.get_geometry()
    window.send_event(event.ConfigureNotify(window=window, event=window, above_sibling=X.NONE,
                                            x=geometry.x, y=geometry.y, width=geometry.width,
                                            height=geometry.height, border_width=0, override=0),
                      event_mask=X.StructureNotifyMask)


def make_large(window, added):
    if window.id not in held:
        geometry = window.get_geometry()
        held[window.id] = ((geometry.width, geometry.height), time.monotonic() + hold)
    window.change_property(NET_WM_STATE, Xatom.ATOM, 32, sorted(states_of(window) | added))
    window.configure(x=0, y=0, width=screen.width_in_pixels, height=screen.height_in_pixels)


def let_go(window_id):
    (width, height), _ = held.pop(window_id)
    window = screen_display.create_resource_object("window", window_id)
    window.change_property(NET_WM_STATE, Xatom.ATOM, 32, sorted(states_of(window) - LARGE))
    window.configure(width=width, height=height)


def handle(e):
    if e.type == X.MapRequest:
        e.window.change_property(FRAME_EXTENTS, Xatom.CARDINAL, 32, [0, 0, 0, 0])
        e.window.map()
    elif e.type == X.ConfigureRequest:
        if e.window.id in held:
            tell_geometry(e.window)
            return
        changes = {name: getattr(e, name) for name, bit in
                   (("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth), ("height", X.CWHeight))
                   if e.value_mask & bit}
        e.window.configure(**changes)
    elif e.type == X.ClientMessage and e.client_type == REQUEST_FRAME_EXTENTS:
        e.window.change_property(FRAME_EXTENTS, Xatom.CARDINAL, 32, [0, 0, 0, 0])
    elif e.type == X.ClientMessage and e.client_type == NET_WM_STATE:
        action, first, second = e.data[1][:3]
        added = {first, second} & LARGE
        # 1 adds, 2 toggles; a drop (0) of a held window waits for the hold's end.
        if added and action in (1, 2) and not (action == 2 and added <= states_of(e.window)):
            make_large(e.window, added)


while True:
    now = time.monotonic()
    for window_id, (_, until) in list(held.items()):
        if until <= now:
            let_go(window_id)
    screen_display.flush()
    wait = min((until for _, until in held.values()), default=now + 1) - now
    while screen_display.pending_events() == 0:
        if not select.select([screen_display], [], [], max(wait, 0))[0]:
            break
    while screen_display.pending_events() > 0:
        handle(screen_display.next_event())
