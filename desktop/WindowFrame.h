#pragma once
// The frame that an X11 window manager has put around a shown window, and
// the outer rectangle it makes with the client area: what the program's
// windows are centred on. Without a manager, and off X11, the frame is the
// one Qt knows.

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

// The frame that the X11 window manager has put around the window, if it
// has said so.
[[nodiscard]] std::optional<QMargins> FrameAround(const QWidget& window);

// The window's outer rectangle, frame included, in screen pixels. Under X11
// the frame is read from the manager each time: Qt keeps the frame it saw
// last, which can be the empty one of a full-screen moment.
[[nodiscard]] QRect OuterRectangle(const QWidget& window);
