#include "desktop/ScaleToFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <algorithm>

#include "desktop/X11.h"

int LargestFittingFactor(int nearest, QSize size, QMargins frame, QSize available)
{
    int factor = std::max(nearest, 1);
    while (factor > 1) {
        const QSize outer = (size * factor).grownBy(frame);
        if (outer.width() <= available.width() && outer.height() <= available.height()) break;
        --factor;
    }
    return factor;
}

ScaleToFit::ScaleToFit()
{
    xcb_connection_t* connection = X11Connection();
    Scaled = connection != nullptr && QHighDpiScaling::factor(QGuiApplication::primaryScreen()) > 1;
    if (!Scaled || !ManagerRuns(connection, Atom(connection, "_NET_SUPPORTING_WM_CHECK"))) return;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!ManagerSupports(connection, Atom(connection, "_NET_SUPPORTED"), request)) return;
    FrameExtents = Atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    Probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, Probe, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    SendToManager(connection, Probe, request);
}

ScaleToFit::~ScaleToFit()
{
    if (Probe == 0) return;
    xcb_destroy_window(X11Connection(), Probe);
    xcb_flush(X11Connection());
}

QMargins ScaleToFit::Frame()
{
    if (Probe == 0) return {};
    return AwaitFrameExtents(X11Connection(), Probe, FrameExtents).value_or(QMargins());
}

void ScaleToFit::Fit(QSize size)
{
    if (!Scaled) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal factor = QHighDpiScaling::factor(screen);
    const int nearest = qRound(factor);
    const int fitting = LargestFittingFactor(nearest, size, Frame(), screen->handle()->availableGeometry().size());
    // Qt multiplies the screen's factor (from its dots per inch) by a global
    // one (QT_SCALE_FACTOR), which it allows to change while no window exists;
    // the global factor is what Qt scales by without a screen.
    // The screen's factor is whole as Qt rounds it, except where the program
    // asked for Wayland with factors passed through and Qt fell back to X11
    // (no Wayland plugin, or no compositor answered): the window is brought
    // to the whole factor all the same.
    const qreal global = QHighDpiScaling::factor(static_cast<QScreen*>(nullptr));
    if (fitting != factor) QHighDpiScaling::setGlobalFactor(global * fitting / factor);
}
