#include "desktop/DesktopWindow.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// xcb hands out replies allocated with malloc.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The connection to the X server, or none when the program runs elsewhere.
xcb_connection_t* X11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// An atom is asked for and its answer read apart, so that several can be
// asked for before the first answer is waited for.
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, std::string_view name)
{
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

xcb_atom_t AnswerAtom(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, asked, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    return AnswerAtom(connection, AskAtom(connection, name));
}

xcb_window_t RootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The 32-bit items of a window property of the given type; empty if it is not set.
template <class Item>
std::vector<Item> ReadList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* items = static_cast<const Item*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / sizeof(Item)};
}

// A running manager names a window of its own on the root window, and names
// it again on that window; a name left behind by a manager that has ended
// leads nowhere.
bool ManagerRuns(xcb_connection_t* connection, xcb_atom_t check)
{
    const auto named = ReadList<xcb_window_t>(connection, RootOf(connection), check, XCB_ATOM_WINDOW);
    if (named.size() != 1) return false;
    const auto again = ReadList<xcb_window_t>(connection, named.front(), check, XCB_ATOM_WINDOW);
    return again.size() == 1 && again.front() == named.front();
}

bool ManagerSupports(xcb_connection_t* connection, xcb_atom_t supportedList, xcb_atom_t hint)
{
    const auto supported = ReadList<xcb_atom_t>(connection, RootOf(connection), supportedList, XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

// _NET_FRAME_EXTENTS holds left, right, top, bottom.
std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto sides = ReadList<std::uint32_t>(connection, window, extents, XCB_ATOM_CARDINAL);
    if (sides.size() != 4) return std::nullopt;
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
}

void SendToManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t message,
                   std::array<std::uint32_t, 3> data = {})
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = message;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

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

// Whether a window manager runs, which may put a frame around the window.
bool ManagerFrames(xcb_connection_t* connection, const ManagerAnswers& answers)
{
    return connection != nullptr && answers.RootNamesManager && ManagerRuns(connection, answers.Check);
}

// The frame that the running manager estimates it will put around the
// window, asked for before the window is first shown; none when the manager
// does not tell it in time or cannot be asked.
std::optional<QMargins> FrameBeforeFirstShow(QWidget& window, xcb_connection_t* connection,
                                             const ManagerAnswers& answers)
{
    if (!ManagerSupports(connection, answers.Supported, answers.RequestFrame)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    SendToManager(connection, id, answers.RequestFrame);
    // Managers answer within a few milliseconds (openbox ~20 ms, icewm at
    // once); one that has not answered after a quarter second is not waited
    // for, and the window is centred again once its frame shows.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 250ms;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto frame = ReadFrameExtents(connection, id, answers.FrameExtents)) return frame;
        QThread::msleep(5);
    }
    return std::nullopt;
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

// Calls `known` once with the frame that the manager has put around the
// window, as soon as it is told, unless it is the `estimate` the window was
// centred with: on the window system's event that tells it, or at the first
// exposure, when the frame is there already, whichever Qt handles first.
// Without an estimate either comes before the window's first picture: the
// window moves before anything of the program is drawn in it. A frame told
// before the window shows is only what the manager expects; it may frame
// the window otherwise and say so just after the first exposure (fluxbox
// 1.3.7 expects the 4 px bottom edge of a resizable window, and then frames
// the fixed-size one with 1 px), so an estimate is watched a moment longer.
// Lives as a child of the window.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget& window, xcb_atom_t extents, std::optional<QMargins> estimate,
               std::function<void(QMargins)> known)
        : QObject(&window), Window(window), Extents(extents), Estimate(estimate), Known(std::move(known))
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
        if (Done || event->type() != QEvent::Expose) return false;
        TakeFrameIfKnown();
        // Long enough for the rest of the manager's steps at the mapping,
        // also on a busy machine; short against a player's first request,
        // which may change the frame (a full-screen window has none).
        constexpr int EstimateWatchedMs = 200;
        if (!Done && Estimate && !Exposed) QTimer::singleShot(EstimateWatchedMs, this, &FrameWatch::End);
        Exposed = true;
        return false;
    }

    void TakeFrameIfKnown()
    {
        const std::optional<QMargins> frame = FrameAround(Window);
        if (!frame || frame == Estimate) return;
        Known(*frame);
        End();
    }

private:
    void End()
    {
        Done = true;
        deleteLater();
    }

    QWidget& Window;
    xcb_atom_t Extents;
    std::optional<QMargins> Estimate;
    std::function<void(QMargins)> Known;
    bool Exposed = false;
    bool Done = false;
};

}  // namespace

QPoint CentredIn(const QRect& area, QSize size)
{
    return {area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2};
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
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
    xcb_connection_t* connection = X11Connection();
    if (!ManagerFrames(connection, answers)) {
        CentreOuterRectangle(window, area(), QMargins());
        return;
    }
    const std::optional<QMargins> estimate = FrameBeforeFirstShow(window, connection, answers);
    CentreOuterRectangle(window, area(), estimate.value_or(QMargins()));
    auto* watch = new FrameWatch(window, answers.FrameExtents, estimate,
                                 [&window, area](QMargins known) { CentreOuterRectangle(window, area(), known); });
    watch->TakeFrameIfKnown();
}

std::optional<QMargins> FrameAround(const QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return std::nullopt;
    return ReadFrameExtents(connection, static_cast<xcb_window_t>(window.winId()),
                            Atom(connection, "_NET_FRAME_EXTENTS"));
}

QRect OuterRectangle(const QWidget& window)
{
    if (const std::optional<QMargins> frame = FrameAround(window)) return window.geometry().marginsAdded(*frame);
    return window.frameGeometry();
}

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
    // As for the main window's own frame: a manager that has not answered
    // after a quarter second is not waited for.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 250ms;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto frame = ReadFrameExtents(X11Connection(), Probe, FrameExtents)) return *frame;
        QThread::msleep(5);
    }
    return {};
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
