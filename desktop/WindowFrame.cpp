/*
 * Reads the manager's frame anew on each call, with Qt's own frame as the fallback.
 */
#include "desktop/WindowFrame.h"

#include <QWidget>

#include "desktop/X11.h"

std::optional<QMargins> FrameAround(const QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return std::nullopt;
    return ReadFrameExtents(connection, static_cast<xcb_window_t>(window.winId()),
                            Atom(connection, "_NET_FRAME_EXTENTS"));
}

QRect OuterRectangle(const QWidget& window)
{
    // A client area of 400x300 at (100, 100) with margins 4, 24, 4, 4 gives 408x328 at (96, 76).
    if (const std::optional<QMargins> frame = FrameAround(window)) return window.geometry().marginsAdded(*frame);
    return window.frameGeometry();
}
