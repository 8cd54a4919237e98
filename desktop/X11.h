#pragma once
// The X server and its window manager in xcb's terms, for the desktop units
// that ask them: the connection, atoms and window properties, messages to
// the manager, whether one runs and what it supports, and the frame it puts
// around a window. Off X11 there is no connection, and nothing is asked.

#include <QMargins>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// xcb hands out replies allocated with malloc.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The connection to the X server, or none when the program runs elsewhere.
[[nodiscard]] xcb_connection_t* X11Connection();

// An atom is asked for and its answer read apart, so that several can be
// asked for before the first answer is waited for.
[[nodiscard]] xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, std::string_view name);
[[nodiscard]] xcb_atom_t AnswerAtom(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked);
[[nodiscard]] xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name);

[[nodiscard]] xcb_window_t RootOf(xcb_connection_t* connection);

// The 32-bit items of a window property of the given type; empty if it is not set.
template <class Item>
[[nodiscard]] std::vector<Item> ReadList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type)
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
[[nodiscard]] bool ManagerRuns(xcb_connection_t* connection, xcb_atom_t check);

[[nodiscard]] bool ManagerSupports(xcb_connection_t* connection, xcb_atom_t supportedList, xcb_atom_t hint);

// What the X server said about the window manager: the atoms of its hints,
// and whether the root window names a manager at all.
struct ManagerAnswers {
    xcb_atom_t Check = XCB_ATOM_NONE;
    xcb_atom_t Supported = XCB_ATOM_NONE;
    xcb_atom_t RequestFrame = XCB_ATOM_NONE;
    xcb_atom_t FrameExtents = XCB_ATOM_NONE;
    bool RootNamesManager = false;
};

// The frame the manager has put on the window (_NET_FRAME_EXTENTS), if it has.
[[nodiscard]] std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                                       xcb_atom_t extents);

// The frame the manager has been asked for (_NET_REQUEST_FRAME_EXTENTS), as
// soon as it has put it on the window. Managers answer within a few
// milliseconds (openbox ~20 ms, icewm at once); one that has not answered
// after a quarter second is not waited for.
[[nodiscard]] std::optional<QMargins> AwaitFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                                        xcb_atom_t extents);

// A client message about the window, to the manager on the root window.
void SendToManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t message,
                   std::array<std::uint32_t, 3> data = {});
