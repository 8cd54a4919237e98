#!/usr/bin/env python3
"""A panel along the bottom of the screen, as a desktop's taskbar is: a dock
window that reserves its height for itself, so that the window manager
leaves it out of the area it gives windows. Stays until it is killed.

Usage: panel.py HEIGHT
"""
import signal
import sys

from Xlib import X, Xatom, display


def main():
    height = int(sys.argv[1])
    screen_display = display.Display()
    screen = screen_display.screen()
    width, total = screen.width_in_pixels, screen.height_in_pixels
    panel = screen.root.create_window(0, total - height, width, height, 0, screen.root_depth,
                                      X.InputOutput, X.CopyFromParent, background_pixel=screen.black_pixel)
    atom = screen_display.intern_atom
    panel.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom, then the start and end of each along its edge
    panel.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                          [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
    panel.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])
    panel.map()
    screen_display.sync()
    print("panel shown", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        screen_display.next_event()


if __name__ == "__main__":
    main()
