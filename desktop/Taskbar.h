#pragma once
// One taskbar entry for the program, the main window's: its other windows
// ask an X11 window manager to leave them out. Off X11 nothing is asked.

class QWidget;

// Asks the window manager to leave the window out of its taskbar. For a
// window that is about to be shown: the request is part of the window's
// state at the moment it is mapped.
void StayOffTaskbar(QWidget& window);
