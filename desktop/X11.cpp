/*
 * Wraps the xcb calls by which the program asks the X server and the window manager. Requests that
 * need an answer block until it comes, except AskAtom, which leaves the waiting to AnswerAtom.
 * Failed replies turn into XCB_ATOM_NONE, an empty list or no value, so callers need no error
 * handling of their own.
 */
#include "desktop/X11.h"

#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <chrono>

xcb_connection_t* X11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, std::string_view name)
{
    // The 0 has the server create a missing atom, so a valid answer does not show that anyone uses
    // the name. The length goes along, so the name needs no terminating zero.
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
    // Takes the first screen of the connection's setup.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool ManagerRuns(xcb_connection_t* connection, xcb_atom_t check)
{
    const auto named = ReadList<xcb_window_t>(connection, RootOf(connection), check, XCB_ATOM_WINDOW);
    if (named.size() != 1) return false;
    // If the named window is gone, this read fails and gives an empty list, so a stale name counts
    // as no manager.
    const auto again = ReadList<xcb_window_t>(connection, named.front(), check, XCB_ATOM_WINDOW);
    return again.size() == 1 && again.front() == named.front();
}

bool ManagerSupports(xcb_connection_t* connection, xcb_atom_t supportedList, xcb_atom_t hint)
{
    const auto supported = ReadList<xcb_atom_t>(connection, RootOf(connection), supportedList, XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    // Left, right, top, bottom.
    const auto sides = ReadList<std::uint32_t>(connection, window, extents, XCB_ATOM_CARDINAL);
    if (sides.size() != 4) return std::nullopt;
    // QMargins takes left, top, right, bottom, so the middle two change places: {1, 2, 20, 4}
    // becomes QMargins(1, 20, 2, 4).
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
}

std::optional<QMargins> AwaitFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    using namespace std::chrono_literals;
    // The calling thread is held meanwhile: each miss costs a round trip and a 5 ms sleep, so
    // about 50 tries at most. A steady clock keeps the limit when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + 250ms;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto frame = ReadFrameExtents(connection, window, extents)) return frame;
        QThread::msleep(5);
    }
    return std::nullopt;
}

void SendToManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t message,
                   std::array<std::uint32_t, 3> data)
{
    // Zeroed first: the event carries five data words, and the last two stay 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = message;
    std::copy(data.begin(), data.end(), event.data.data32);
    // The event goes to the root window, where these masks reach the manager; the window it
    // concerns travels inside it.
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // Callers may go on to other work before they read anything, so the message is pushed out now.
    xcb_flush(connection);
}
