"""What each window manager of the tests' own does first: it takes the
root's substructure, names itself on the root and on a window of its own, as
the window system's check for a running manager asks, and says which
properties and states it supports."""
from Xlib import X, Xatom


def become_manager(screen_display, supported):
    root = screen_display.screen().root
    atom = screen_display.intern_atom
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    check = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
    for window in (root, check):
        window.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, supported)
    screen_display.sync()
