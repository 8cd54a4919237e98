/*
 * Talks to the X11 window manager over Qt's own xcb connection and holds a fixed-size window to
 * its size. The functions that need X11 fetch the connection first and give a neutral answer
 * without one. Their traffic is window properties, read with a wait for the server's reply, and
 * one client message to the root window. FrameBeforeFirstShow sends that message and polls the
 * property which FrameAround later reads just once. FixedSizeGuard needs no xcb: it learns a good
 * place from move events and goes back to it after a wrong resize or state change.
 */
#include "mainwindow/DesktopWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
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
    // The connection remains Qt's, so callers use it but must not disconnect it.
    return x11 != nullptr ? x11->connection() : nullptr;
}

// An unknown name is created on the server, so XCB_ATOM_NONE means that the request failed, not
// that no manager knows the name. Each call waits for one reply.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The 32-bit items of a window property of the given type; empty if it is not set.
template <class Item>
std::vector<Item> ReadList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length counts 32-bit units, so at most 1024 items are read.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    // A property that is not set comes back with format 0, and one of another type without its
    // value; both count as empty.
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* items = static_cast<const Item*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, hence the division. The vector copies the items before the
    // reply is freed.
    return {items, items + xcb_get_property_value_length(reply.get()) / sizeof(Item)};
}

// Without a manager the list is normally not set, so it reads as empty and the answer is false.
bool ManagerSupports(xcb_connection_t* connection, xcb_atom_t hint)
{
    const auto supported =
        ReadList<xcb_atom_t>(connection, RootOf(connection), Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

// _NET_FRAME_EXTENTS holds left, right, top, bottom.
std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto sides = ReadList<std::uint32_t>(connection, window, extents, XCB_ATOM_CARDINAL);
    if (sides.size() != 4) return std::nullopt;
    // QMargins takes left, top, right, bottom, so the middle two change places: 3, 4, 24, 5
    // becomes QMargins(3, 24, 4, 5).
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
}

void SendToManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t message)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = message;
    // The event goes to the root window, where the manager listens with these masks; the window it
    // concerns is named only inside the event.
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

}  // namespace

QPoint CentredIn(const QRect& area, QSize size)
{
    // Each half is truncated by itself: a width of 403 in an area 1920 wide from 0 gives 960 - 201
    // = 759, not 758.
    return {area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2};
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<QMargins> FrameBeforeFirstShow(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return QMargins();
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // A manager that does not know the request would otherwise cost the full wait below.
    if (!ManagerSupports(connection, request)) return QMargins();
    // winId creates the native window if there is none yet, so the manager has an id to answer
    // for.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    SendToManager(connection, id, request);
    // Managers answer within a few milliseconds (openbox ~20 ms, icewm at
    // once); one that has not answered after a quarter second is not waited
    // for, and the window is centred again once its frame shows.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 250ms;
    // Blocks the calling thread and handles no Qt events; the answer is read straight from the
    // property.
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto frame = ReadFrameExtents(connection, id, extents)) return frame;
        QThread::msleep(5);
    }
    return std::nullopt;
}

std::optional<QMargins> FrameAround(const QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    // None here, not empty margins, so that OuterRectangle falls back on Qt's own frame.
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
    // The atom is appended, so without this check a second call would list it twice.
    if (std::find(states.begin(), states.end(), skip) != states.end()) return;
    // On a window that is not mapped the state is a plain property, which
    // Qt keeps when it adds its own states at the mapping.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}

FixedSizeGuard::FixedSizeGuard(QWidget& window) : QObject(&window), Window(window)
{
    window.installEventFilter(this);
}

bool FixedSizeGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &Window) return false;
    switch (event->type()) {
    case QEvent::Move:
        // A move while maximised or wrongly sized is not recorded, or Restore would return the
        // window to that place.
        if (AsItShouldBe()) Place = Window.geometry().topLeft();
        break;
    case QEvent::WindowStateChange:
    case QEvent::Resize:
        // Restore can set off further events that come back here; they stop once state and size
        // are right.
        if (!AsItShouldBe()) Restore();
        break;
    default:
        break;
    }
    return false;
}

bool FixedSizeGuard::AsItShouldBe() const
{
    // With differing minimum and maximum any size passes, and only the two states count.
    const bool fixed = Window.minimumSize() == Window.maximumSize();
    return !(Window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
           (!fixed || Window.size() == Window.minimumSize());
}

void FixedSizeGuard::Restore()
{
    // Clears just these two bits, so a minimised state survives.
    Window.setWindowState(Window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const QSize fixed = Window.minimumSize();
    if (Window.maximumSize() != fixed) return;
    // Managers put a full-screen window at the screen's corner and do not
    // always move it back when the state goes.
    Window.setGeometry(QRect(Place.value_or(Window.geometry().topLeft()), fixed));
}
