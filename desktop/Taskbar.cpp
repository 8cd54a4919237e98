#include "desktop/Taskbar.h"

#include <QWidget>

#include <algorithm>

#include "desktop/X11.h"

void StayOffTaskbar(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const auto states = ReadList<xcb_atom_t>(connection, id, state, XCB_ATOM_ATOM);
    if (std::find(states.begin(), states.end(), skip) != states.end()) return;
    // On a window that is not mapped the state is a plain property, which
    // Qt keeps when it adds its own states at the mapping.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}
