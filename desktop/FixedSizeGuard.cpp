#include "desktop/FixedSizeGuard.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdint>

#include "desktop/PictureAtStateChange.h"
#include "desktop/Platform.h"
#include "desktop/X11.h"

namespace {

// Asks the manager to drop the maximised and full-screen states of a shown
// window. Qt does not always ask: it compares with the state it asked for
// itself last, which a state granted to an outside request leaves unchanged
// (seen under fluxbox: the second full-screen request stayed).
void DropLargeStates(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr std::uint32_t Remove = 0;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    SendToManager(connection, window, state, {Remove, Atom(connection, "_NET_WM_STATE_FULLSCREEN"), 0});
    SendToManager(connection, window, state,
                  {Remove, Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                   Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ")});
}

}  // namespace

FixedSizeGuard::FixedSizeGuard(QWidget& window) : QObject(&window), Window(window)
{
    // Long enough for the steps of one change to come in, also on a busy
    // machine; short against a player's next request.
    constexpr int QuietMs = 200;
    Quiet.setSingleShot(true);
    Quiet.setInterval(QuietMs);
    connect(&Quiet, &QTimer::timeout, this, &FixedSizeGuard::Settled);
    window.installEventFilter(this);
    // A state that a Wayland compositor asks for and the guard drops again
    // takes effect only with a picture.
    new PictureAtStateChange(window);
}

bool FixedSizeGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Window.windowHandle()) {
        // Every step the window system reports, also one the widget is not
        // told of (see Reported), puts off the taking of the place.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) Quiet.start();
        return false;
    }
    if (watched != &Window) return false;
    switch (event->type()) {
    case QEvent::Show:
        // Where the program put the window before showing it.
        Place = Window.geometry().topLeft();
        if (Window.windowHandle() != nullptr) Window.windowHandle()->installEventFilter(this);
        break;
    case QEvent::Move:
        Quiet.start();
        break;
    case QEvent::WindowStateChange:
    case QEvent::Resize:
        if (!AsItShouldBe()) Restore();
        Quiet.start();
        break;
    default:
        break;
    }
    return false;
}

QRect FixedSizeGuard::Reported() const
{
    // A widget takes the rectangle it is asked for at once, and is told of
    // the window system's answer only where that differs from it. A manager
    // that refuses the request and later changes the window on its own, to
    // what the widget already holds in one respect, leaves the widget with
    // the rectangle it asked for; its window has the one the system reported.
    const QWindow* window = Window.windowHandle();
    return window != nullptr && Window.isVisible() ? window->geometry() : Window.geometry();
}

bool FixedSizeGuard::AsItShouldBe() const
{
    const bool fixed = Window.minimumSize() == Window.maximumSize();
    return !(Window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
           (!fixed || (Window.size() == Window.minimumSize() && Reported().size() == Window.minimumSize()));
}

void FixedSizeGuard::SendTo(QPoint place)
{
    // Past the widget, whose rectangle may already be the one asked for.
    if (QWindow* window = Window.windowHandle(); window != nullptr && Window.isVisible())
        window->setGeometry(QRect(place, Window.size()));
    else
        Window.setGeometry(QRect(place, Window.size()));
    // Where the window arrives is looked at once the answer has come.
    Quiet.start();
}

void FixedSizeGuard::Restore()
{
    // A Wayland compositor applies the place of a state it asked for with
    // the first picture after the acknowledgement, which Qt sends before the
    // state reaches the window. kwin puts a window whose state is dropped
    // back where it was at once, when its size already is its own, and the
    // full-screen place that a later picture brings stays. The picture goes
    // first, so the drop finds the window at the corner and brings it back.
    if (OnWayland() && Window.isVisible()) Window.repaint();
    Window.setWindowState(Window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    if (xcb_connection_t* connection = X11Connection(); connection != nullptr && Window.isVisible())
        DropLargeStates(connection, static_cast<xcb_window_t>(Window.winId()));
    const QSize fixed = Window.minimumSize();
    if (Window.maximumSize() != fixed) return;
    // Managers put a full-screen window at the screen's corner and do not
    // always move it back when the state goes.
    Window.setGeometry(QRect(Place.value_or(Window.geometry().topLeft()), fixed));
    constexpr int Returns = 3;
    ReturnsLeft = Returns;
}

void FixedSizeGuard::Settled()
{
    if (!AsItShouldBe()) return;
    const QPoint at = Reported().topLeft();
    if (ReturnsLeft > 0 && Place && at != *Place) {
        // fluxbox puts a window back a pixel up and left of where it was
        // asked to, and a manager that held a state for a while lets go of
        // it at the screen's corner.
        --ReturnsLeft;
        SendTo(*Place);
        return;
    }
    ReturnsLeft = 0;
    Place = at;
}
