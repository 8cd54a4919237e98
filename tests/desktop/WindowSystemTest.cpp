// The window system the program asks Qt for, for every combination of what
// the environment says about the session; whether Qt passes a screen's
// fractional scale through; the whole factor at which a window fits.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "desktop/ScaleToFit.h"
#include "desktop/WindowSystem.h"

namespace {

struct Case {
    bool QtPlatformSet;
    std::string_view WaylandDisplay;
    std::string_view SessionType;
    std::optional<std::string_view> Expected;
};

constexpr std::optional<std::string_view> QtDecides;
constexpr std::optional<std::string_view> WaylandFirst = "wayland;xcb";

// QT_QPA_PLATFORM, when set, always wins; otherwise either sign of a Wayland
// session is enough, and without one Qt picks X11 itself.
constexpr Case Cases[] = {
    {true, "wayland-0", "wayland", QtDecides},
    {true, "wayland-0", "x11", QtDecides},
    {true, "", "wayland", QtDecides},
    {true, "", "", QtDecides},
    {false, "wayland-0", "wayland", WaylandFirst},
    {false, "wayland-0", "x11", WaylandFirst},   // a Wayland compositor nested in an X11 session
    {false, "wayland-0", "", WaylandFirst},
    {false, "", "wayland", WaylandFirst},        // the socket's name left to libwayland's default
    {false, "", "x11", QtDecides},
    {false, "", "tty", QtDecides},
    {false, "", "", QtDecides},
};

TEST(WindowSystem, PlatformToAskForFollowsTheSession)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << "QT_QPA_PLATFORM set: " << c.QtPlatformSet << ", WAYLAND_DISPLAY: '"
                                        << c.WaylandDisplay << "', XDG_SESSION_TYPE: '" << c.SessionType << "'");
        EXPECT_EQ(PlatformToAskFor({c.QtPlatformSet, c.WaylandDisplay, c.SessionType}), c.Expected);
    }
}

// Fractions of a scale only on Wayland, and only where Qt's Wayland platform
// asks the compositor for them, from Qt 6.5 on.
TEST(WindowSystem, ScaleFactorsPassThroughOnlyOnWaylandFromQt65On)
{
    struct ScaleCase {
        std::string_view Platform;
        int QtMajor;
        int QtMinor;
        bool Expected;
    };
    for (const ScaleCase& c : {ScaleCase{"wayland;xcb", 6, 8, true}, ScaleCase{"wayland;xcb", 6, 5, true},
                               ScaleCase{"wayland;xcb", 6, 4, false}, ScaleCase{"wayland", 6, 8, true},
                               ScaleCase{"wayland-egl", 6, 8, true}, ScaleCase{"wayland", 7, 0, true},
                               ScaleCase{"xcb", 6, 8, false}, ScaleCase{"", 6, 8, false},  // Qt picks X11
                               ScaleCase{"xcb;wayland", 6, 8, false}, ScaleCase{"offscreen", 6, 8, false}}) {
        SCOPED_TRACE(testing::Message() << "QT_QPA_PLATFORM '" << c.Platform << "', Qt " << c.QtMajor << "."
                                        << c.QtMinor);
        EXPECT_EQ(PassScaleFactorsThrough(c.Platform, c.QtMajor, c.QtMinor), c.Expected);
    }
}

// The window at the factor nearest the screen's where it fits with its frame,
// else the next smaller one; an exact fit fits, and 1 is the least.
TEST(ScaleFactor, TheLargestWholeFactorUpToTheNearestAtWhichTheWindowFits)
{
    const QSize window(600, 440);
    const QMargins openbox(1, 20, 1, 1);
    struct FitCase {
        int Nearest;
        QSize Available;
        int Expected;
    };
    for (const FitCase& c : {FitCase{2, {1600, 900}, 1}, FitCase{2, {1280, 1024}, 2}, FitCase{2, {1202, 901}, 2},
                             FitCase{2, {1201, 901}, 1}, FitCase{2, {1202, 900}, 1}, FitCase{3, {1600, 1200}, 2},
                             FitCase{3, {1802, 1341}, 3}, FitCase{2, {400, 300}, 1}, FitCase{1, {400, 300}, 1}}) {
        SCOPED_TRACE(testing::Message() << "nearest " << c.Nearest << " on " << c.Available.width() << " x "
                                        << c.Available.height());
        EXPECT_EQ(LargestFittingFactor(c.Nearest, window, openbox, c.Available), c.Expected);
    }
}

}  // namespace
