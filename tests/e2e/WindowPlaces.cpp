// Tells where the player sees a window: every client rectangle that a
// viewable top-level window with the given title takes, from the moment it is
// first mapped, as "ID X Y W H" (decimal id, screen pixels), one line each
// time it changes, and "ID hidden" when it is no longer shown, until the
// program is killed. It prints "ready" once it
// watches, so that a window made after that line is seen from its start.
// The end-to-end tests compare the first rectangle with the last: a window
// that the program moves after mapping it jumps before the player's eyes.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

struct Rect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const Rect&) const = default;
};

class Watcher {
public:
    Watcher(xcb_connection_t* connection, std::string title)
        : Connection(connection),
          Root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
          Title(std::move(title)),
          NetWmName(Atom("_NET_WM_NAME")),
          Utf8(Atom("UTF8_STRING"))
    {
        // New top-level windows show as children of the root window made.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &mask);
    }

    void Run()
    {
        // A round trip: the server has taken the event mask before "ready".
        std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
        std::printf("ready\n");
        std::fflush(stdout);
        while (xcb_generic_event_t* event = xcb_wait_for_event(Connection)) {
            Handle(*event);
            std::free(event);
            Report();
        }
    }

private:
    xcb_atom_t Atom(std::string_view name)
    {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    void Handle(const xcb_generic_event_t& event)
    {
        switch (event.response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            if (created.parent != Root) break;
            // Its own moves, maps and synthetic configure events from the manager.
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(Connection, created.window, XCB_CW_EVENT_MASK, &mask);
            Windows.emplace(created.window, Tracked{});
            break;
        }
        case XCB_DESTROY_NOTIFY:
            Windows.erase(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
            break;
        default:
            break;
        }
    }

    // Prints every tracked window with the title whose viewable rectangle changed.
    void Report()
    {
        for (auto& [window, tracked] : Windows) {
            if (!tracked.Titled) tracked.Titled = HasTitle(window);
            if (!tracked.Titled) continue;
            const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                Connection, xcb_get_window_attributes(Connection, window), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
                if (tracked.Shown) std::printf("%u hidden\n", window);
                std::fflush(stdout);
                tracked.Shown.reset();
                continue;
            }
            const ReplyPtr<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, window), nullptr));
            const ReplyPtr<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
                Connection, xcb_translate_coordinates(Connection, window, Root, 0, 0), nullptr));
            if (!geometry || !at) continue;
            const Rect now{at->dst_x, at->dst_y, geometry->width, geometry->height};
            if (!WhollyInside(now, window)) continue;
            if (tracked.Shown && *tracked.Shown == now) continue;
            tracked.Shown = now;
            std::printf("%u %d %d %d %d\n", window, now.X, now.Y, now.W, now.H);
            std::fflush(stdout);
        }
    }

    // Whether the window's top-level ancestor, the manager's frame, covers the
    // whole rectangle: a manager may map its frame at 1 x 1 before it gives
    // the frame its place and size (kwin), and nothing shows of the window then.
    bool WhollyInside(const Rect& client, xcb_window_t window)
    {
        xcb_window_t top = window;
        for (;;) {
            const ReplyPtr<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(Connection, xcb_query_tree(Connection, top), nullptr));
            if (!tree) return false;
            if (tree->parent == Root) break;
            top = tree->parent;
        }
        const ReplyPtr<xcb_get_geometry_reply_t> frame(
            xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, top), nullptr));
        if (!frame) return false;
        // Its border counts: fluxbox draws its frame's edge with it.
        const int outerW = frame->width + 2 * frame->border_width;
        const int outerH = frame->height + 2 * frame->border_width;
        return frame->x <= client.X && frame->y <= client.Y && client.X + client.W <= frame->x + outerW &&
               client.Y + client.H <= frame->y + outerH;
    }

    bool HasTitle(xcb_window_t window)
    {
        const ReplyPtr<xcb_get_property_reply_t> name(xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, window, NetWmName, Utf8, 0, 256), nullptr));
        if (!name || name->type != Utf8) return false;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(name.get()));
        return std::string_view(static_cast<const char*>(xcb_get_property_value(name.get())), length) == Title;
    }

    struct Tracked {
        bool Titled = false;
        std::optional<Rect> Shown;
    };

    xcb_connection_t* Connection;
    xcb_window_t Root;
    std::string Title;
    xcb_atom_t NetWmName;
    xcb_atom_t Utf8;
    std::map<xcb_window_t, Tracked> Windows;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Watcher(connection, argv[1]).Run();
    xcb_disconnect(connection);
    return 0;
}
