#!/usr/bin/env python3
"""A window manager reduced to what a test of the fixed-size guard needs.

Usage: held_manager.py hold MS | held_manager.py keep

It frames nothing (every frame is 0 px, and it says so), maps what asks to
be mapped and grants every move and resize, but for one thing: a window it
has made full screen or maximised, also in one direction only, stays at the
screen's corner and at the screen's size in that direction, and requests to
move or resize it are refused (answered with the window's unchanged
geometry, as the ICCCM has it).

hold MS: requests to drop the state are refused for MS after the change;
then the manager drops it itself, gives the window its size from before and
leaves it at the corner, as managers that are slow to let go of a full
screen do.

keep: the state stays until the window asks for each part of it to go,
and then the window gets its size and place from before.

Prints "ready" once it manages the screen.
"""
import select
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

from scripted_manager import become_manager

mode = sys.argv[1]
hold = int(sys.argv[2]) / 1000 if mode == "hold" else None
screen_display = display.Display()
screen = screen_display.screen()
root = screen.root
atom = screen_display.intern_atom
NET_WM_STATE = atom("_NET_WM_STATE")
FULLSCREEN = atom("_NET_WM_STATE_FULLSCREEN")
MAXIMIZED_VERT = atom("_NET_WM_STATE_MAXIMIZED_VERT")
MAXIMIZED_HORZ = atom("_NET_WM_STATE_MAXIMIZED_HORZ")
LARGE = {FULLSCREEN, MAXIMIZED_VERT, MAXIMIZED_HORZ}
FRAME_EXTENTS = atom("_NET_FRAME_EXTENTS")
REQUEST_FRAME_EXTENTS = atom("_NET_REQUEST_FRAME_EXTENTS")

become_manager(screen_display, [NET_WM_STATE, FRAME_EXTENTS, REQUEST_FRAME_EXTENTS, *LARGE])
print("ready", flush=True)

held = {}  # window id -> (its geometry before, the time the hold ends or None)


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
        g = window.get_geometry()
        held[window.id] = ((g.x, g.y, g.width, g.height), None if hold is None else time.monotonic() + hold)
    states = states_of(window) | added
    window.change_property(NET_WM_STATE, Xatom.ATOM, 32, sorted(states))
    (x, y, width, height), _ = held[window.id]
    if states & {FULLSCREEN, MAXIMIZED_HORZ}:
        x, width = 0, screen.width_in_pixels
    if states & {FULLSCREEN, MAXIMIZED_VERT}:
        y, height = 0, screen.height_in_pixels
    window.configure(x=x, y=y, width=width, height=height)


def let_go(window_id, dropped=LARGE):
    window = screen_display.create_resource_object("window", window_id)
    states = states_of(window) - dropped
    window.change_property(NET_WM_STATE, Xatom.ATOM, 32, sorted(states))
    if states & LARGE:
        return
    (x, y, width, height), _ = held.pop(window_id)
    if hold is None:
        window.configure(x=x, y=y, width=width, height=height)
    else:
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
        named = {first, second} & LARGE
        if action == 2:   # toggles
            action = 0 if named <= states_of(e.window) else 1
        if named and action == 1:
            make_large(e.window, named)
        elif named and action == 0 and hold is None and e.window.id in held:
            let_go(e.window.id, named)


while True:
    now = time.monotonic()
    for window_id, (_, until) in list(held.items()):
        if until is not None and until <= now:
            let_go(window_id)
    screen_display.flush()
    wait = min((until for _, until in held.values() if until is not None), default=now + 1) - now
    while screen_display.pending_events() == 0:
        if not select.select([screen_display], [], [], max(wait, 0))[0]:
            break
    while screen_display.pending_events() > 0:
        handle(screen_display.next_event())
