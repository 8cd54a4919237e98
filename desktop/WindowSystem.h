#pragma once
// Which window system the program asks Qt for, from what its environment
// says about the session, and whether its windows take a screen's scale
// unrounded there. Pure: main() reads the environment and Qt's version and
// tells Qt the answers.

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

// Whether Qt passes a screen's scale factor through to the windows unrounded,
// fractions included, rather than rounding it to a whole one. `platform` is
// the one asked for (QT_QPA_PLATFORM once chosen, empty where Qt decides,
// which is X11); `qtMajor` and `qtMinor` the version of the Qt that runs.
// Only on Wayland from Qt 6.5 on: there Qt asks the compositor for the
// screen's own scale (wp_fractional_scale_v1), and draws every window at it,
// only when it passes factors through; rounded, it draws at the next whole
// factor and the compositor shrinks the picture with its own filter. Qt 6.4
// knows only whole factors on Wayland, and under X11 a window keeps a whole
// factor, the largest at which it fits (ScaleToFit).
[[nodiscard]] bool PassScaleFactorsThrough(std::string_view platform, int qtMajor, int qtMinor);
