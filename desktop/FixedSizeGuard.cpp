#include "desktop/FixedSizeGuard.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "desktop/Platform.h"
#include "desktop/WindowFrame.h"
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

// What the X server said about the window manager: the atoms of its hints,
// and whether the root window names a manager at all.
struct ManagerAnswers {
    xcb_atom_t Check = XCB_ATOM_NONE;
    xcb_atom_t Supported = XCB_ATOM_NONE;
    xcb_atom_t RequestFrame = XCB_ATOM_NONE;
    xcb_atom_t FrameExtents = XCB_ATOM_NONE;
    bool RootNamesManager = false;
};

// The frame that the manager will put around the window, asked for before
// the window is first shown; none when a manager runs but does not tell it
// in time or cannot be asked.
std::optional<QMargins> FrameBeforeFirstShow(QWidget& window, const ManagerAnswers& answers)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || !answers.RootNamesManager || !ManagerRuns(connection, answers.Check))
        return QMargins();
    if (!ManagerSupports(connection, answers.Supported, answers.RequestFrame)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    SendToManager(connection, id, answers.RequestFrame);
    // A manager that does not answer in time gets the window centred again
    // once its frame shows.
    return AwaitFrameExtents(connection, id, answers.FrameExtents);
}

// Moves the window so that its outer rectangle, the client area with this
// frame around it, stands centred in the area.
void CentreOuterRectangle(QWidget& window, const QRect& area, QMargins frame)
{
    const QPoint outerTopLeft = CentredIn(area, window.size().grownBy(frame));
    // The client area's place, which means the same to Qt before and after
    // the window exists and whether Qt knows the frame or not.
    const QPoint clientTopLeft = outerTopLeft + QPoint(frame.left(), frame.top());
    window.setGeometry(QRect(clientTopLeft, window.size()));
    // A window centred as it is shown, or again once its frame is told, is
    // there by the program's wish: a guard that put it back to where it
    // stood before would undo the centring.
    if (auto* guard = window.findChild<FixedSizeGuard*>(QString(), Qt::FindDirectChildrenOnly))
        guard->TakePlace(clientTopLeft);
}

// Calls `known` once with the frame as soon as the manager has put it around
// the window: on the window system's event that tells it, or at the first
// exposure, when the frame is there already, whichever Qt handles first.
// Either comes before the window's first picture: the window moves before
// anything of the program is drawn in it. Lives as a child of the window.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget& window, xcb_atom_t extents, std::function<void(QMargins)> known)
        : QObject(&window), Window(window), Extents(extents), Known(std::move(known))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        window.createWinId();
        window.windowHandle()->installEventFilter(this);
    }
    ~FrameWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (Done || eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == static_cast<xcb_window_t>(Window.internalWinId()) && change->atom == Extents)
            TakeFrameIfKnown();
        return false;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!Done && event->type() == QEvent::Expose) TakeFrameIfKnown();
        return false;
    }

    void TakeFrameIfKnown()
    {
        const std::optional<QMargins> frame = FrameAround(Window);
        if (!frame) return;
        Done = true;
        Known(*frame);
        deleteLater();
    }

private:
    QWidget& Window;
    xcb_atom_t Extents;
    std::function<void(QMargins)> Known;
    bool Done = false;
};

}  // namespace

QPoint CentredIn(const QRect& area, QSize size)
{
    return {area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2};
}

struct ManagerQuestions::Asked {
    explicit Asked(xcb_connection_t* connection)
        : Connection(connection), Check(AskAtom(connection, "_NET_SUPPORTING_WM_CHECK")),
          Supported(AskAtom(connection, "_NET_SUPPORTED")),
          RequestFrame(AskAtom(connection, "_NET_REQUEST_FRAME_EXTENTS")),
          FrameExtents(AskAtom(connection, "_NET_FRAME_EXTENTS")),
          RootProperties(xcb_list_properties(connection, RootOf(connection)))
    {
        xcb_flush(Connection);
    }
    Asked(const Asked&) = delete;
    Asked& operator=(const Asked&) = delete;
    // Answers never read are dropped as they come.
    ~Asked()
    {
        if (Read) return;
        for (const xcb_intern_atom_cookie_t atom : {Check, Supported, RequestFrame, FrameExtents})
            xcb_discard_reply(Connection, atom.sequence);
        xcb_discard_reply(Connection, RootProperties.sequence);
    }

    ManagerAnswers Answers()
    {
        Read = true;
        ManagerAnswers answers{AnswerAtom(Connection, Check), AnswerAtom(Connection, Supported),
                               AnswerAtom(Connection, RequestFrame), AnswerAtom(Connection, FrameExtents), false};
        const ReplyPtr<xcb_list_properties_reply_t> root(
            xcb_list_properties_reply(Connection, RootProperties, nullptr));
        if (root && answers.Check != XCB_ATOM_NONE) {
            const xcb_atom_t* first = xcb_list_properties_atoms(root.get());
            const xcb_atom_t* last = first + xcb_list_properties_atoms_length(root.get());
            answers.RootNamesManager = std::find(first, last, answers.Check) != last;
        }
        return answers;
    }

    xcb_connection_t* Connection;
    xcb_intern_atom_cookie_t Check, Supported, RequestFrame, FrameExtents;
    xcb_list_properties_cookie_t RootProperties;
    bool Read = false;
};

ManagerQuestions::ManagerQuestions()
{
    if (xcb_connection_t* connection = X11Connection()) Pending = std::make_unique<Asked>(connection);
}

ManagerQuestions::ManagerQuestions(ManagerQuestions&& other) noexcept = default;
ManagerQuestions::~ManagerQuestions() = default;

void CentreBeforeFirstShow(QWidget& window, ManagerQuestions asked, const std::function<QRect()>& area)
{
    const ManagerAnswers answers = asked.Pending ? asked.Pending->Answers() : ManagerAnswers{};
    const std::optional<QMargins> frame = FrameBeforeFirstShow(window, answers);
    CentreOuterRectangle(window, area(), frame.value_or(QMargins()));
    if (frame) return;
    auto* watch = new FrameWatch(window, answers.FrameExtents,
                                 [&window, area](QMargins known) { CentreOuterRectangle(window, area(), known); });
    watch->TakeFrameIfKnown();
}

FixedSizeGuard::FixedSizeGuard(QWidget& window) : QObject(&window), Window(window)
{
    // Long enough for the steps of one change to come in, also on a busy
    // machine; short against a player's next request.
    constexpr int QuietMs = 200;
    Quiet.setSingleShot(true);
    Quiet.setInterval(QuietMs);
    connect(&Quiet, &QTimer::timeout, this, &FixedSizeGuard::Settled);
    window.installEventFilter(this);
}

bool FixedSizeGuard::eventFilter(QObject* watched, QEvent* event)
{
    // A Wayland compositor moves a window to the place of a change it asked
    // for only with the first picture after the program has acknowledged it,
    // and sway shows a window that has just taken the keyboard only then,
    // dropping clicks on it until it does. Qt 6.4 sends no picture when the
    // size stays: after a refused full screen kwin would leave the window at
    // the screen's corner, and a new dialog would stand unseen for sway's
    // fifth of a second. Qt reports every acknowledged change of the window's
    // states to its QWindow, even one that changes nothing for the widget; a
    // paint then sends the picture.
    if (watched == Window.windowHandle()) {
        if (event->type() == QEvent::WindowStateChange && OnWayland()) Window.update();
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
    const qreal global = QHighDpiScaling::factor(static_cast<QScreen*>(nullptr));
    if (fitting != nearest) QHighDpiScaling::setGlobalFactor(global * fitting / nearest);
}
