#pragma once
// Which window system the program asks Qt for, from what its environment
// says about the session. Pure: main() reads the environment and sets
// QT_QPA_PLATFORM from the answer.

#include <optional>
#include <string_view>

struct SessionEnvironment {
    bool QtPlatformSet = false;       // QT_QPA_PLATFORM is set, even to nothing
    std::string_view WaylandDisplay;  // WAYLAND_DISPLAY, empty when unset
    std::string_view SessionType;     // XDG_SESSION_TYPE, empty when unset
};

// "wayland;xcb" in a Wayland session (Wayland first, X11 where Qt's Wayland
// plugin is missing or no compositor answers); none, which leaves the choice
// to Qt, when QT_QPA_PLATFORM is set (it always decides) or when nothing
// points to Wayland.
[[nodiscard]] std::optional<std::string_view> PlatformToAskFor(const SessionEnvironment& session);
