#pragma once
// How the program's fixed-size windows live among a desktop's windows: a
// window manager draws a frame around the main window, may grant it
// maximised or full-screen states that a fixed-size window should never
// have, and lists every top-level window in its taskbar unless asked not to.
// Without a window manager (or off X11) the functions here change nothing.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// The top-left corner that centres a rectangle of `size` in `area`. C++
// division truncates toward zero, also for an area left of the screen; the
// main window on the screen and every dialog on the main window use it.
[[nodiscard]] QPoint CentredIn(const QRect& area, QSize size);

// Whether the program runs as a native Wayland client.
[[nodiscard]] bool OnWayland();

// The frame that the X11 window manager will put around the window, asked
// for before the window is first shown. None when the manager does not tell
// it in time; no frame without a manager that can tell it, and off X11,
// where the program places no window.
[[nodiscard]] std::optional<QMargins> FrameBeforeFirstShow(QWidget& window);

// The frame that the X11 window manager has put around the window, if it
// has said so.
[[nodiscard]] std::optional<QMargins> FrameAround(const QWidget& window);

// The window's outer rectangle, frame included, in screen pixels. Under X11
// the frame is read from the manager each time: Qt keeps the frame it saw
// last, which can be the empty one of a full-screen moment.
[[nodiscard]] QRect OuterRectangle(const QWidget& window);

// Asks the window manager to leave the window out of its taskbar. For a
// window that is about to be shown: the request is part of the window's
// state at the moment it is mapped.
void StayOffTaskbar(QWidget& window);

// Returns a window to its fixed size (minimum = maximum) and its place
// whenever a window manager or compositor makes it larger: a maximised or
// full-screen state is dropped at once, and a resize from outside is undone.
// A minimised window stays minimised; the player may still move the window.
// Lives as a child of the window it guards.
class FixedSizeGuard : public QObject {
    Q_OBJECT

public:
    explicit FixedSizeGuard(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool AsItShouldBe() const;
    void Restore();

    QWidget& Window;
    // Where the client area stood when the window last had its own size.
    std::optional<QPoint> Place;
};
