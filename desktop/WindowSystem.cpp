#include "desktop/WindowSystem.h"

std::optional<std::string_view> PlatformToAskFor(const SessionEnvironment& session)
{
    if (session.QtPlatformSet) return std::nullopt;
    if (session.WaylandDisplay.empty() && session.SessionType != "wayland") return std::nullopt;
    return "wayland;xcb";
}

bool PassScaleFactorsThrough(std::string_view platform, int qtMajor, int qtMinor)
{
    const bool fractionalScaleOnWayland = qtMajor > 6 || (qtMajor == 6 && qtMinor >= 5);
    // "wayland;xcb" falls back to X11 only where Qt's Wayland platform is
    // missing or no compositor answers; the fraction of an X11 screen's
    // factor then passes too.
    return fractionalScaleOnWayland && platform.starts_with("wayland");
}
