/*
 * Checks the user's own setting first, then accepts either sign of Wayland.
 */
#include "desktop/WindowSystem.h"

std::optional<std::string_view> PlatformToAskFor(const SessionEnvironment& session)
{
    if (session.QtPlatformSet) return std::nullopt;
    if (session.WaylandDisplay.empty() && session.SessionType != "wayland") return std::nullopt;
    return "wayland;xcb";
}
