#pragma once
// Centring a window of the program as it is shown: its outer rectangle, the
// client area with the X11 window manager's frame around it, in the middle
// of an area; and a dialog kept so while the main window moves.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

#include "desktop/ManagerQuestions.h"

class QWidget;

// The top-left corner that centres a rectangle of `size` in `area`. C++
// division truncates toward zero, also for an area left of the screen; the
// main window on the screen and every dialog on the main window use it.
[[nodiscard]] QPoint CentredIn(const QRect& area, QSize size);

// Places a window that is about to be shown so that its outer rectangle,
// the client area with the X11 window manager's frame around it, stands
// centred in `area`: the main window on the primary screen, every dialog on
// the main window, a report on the main window or, before that shows, on
// the primary screen. The frame is asked of the manager before the showing,
// with the questions `askedEarly` sent before the window was set up where
// there are such, else with questions sent now. A manager that
// runs but tells the frame only once the window is shown (kwin cannot be
// asked; fluxbox 1.3.5 does not answer), or then frames it otherwise than it
// said before (fluxbox 1.3.7), gets the window centred again as soon as it
// does, and only then: the player may move the window afterwards. A
// window that asks for no frame (every dialog) is centred without one, and
// the manager is not asked about it. No frame without a manager, and off
// X11, where the program places no window.
void CentreBeforeShowing(QWidget& window, const std::function<QRect()>& area,
                         std::optional<ManagerQuestions> askedEarly = std::nullopt);

// Keeps a shown window without a frame (every dialog) centred in `area`,
// the outer rectangle of the window it stands on, whenever that `leader`
// moves: the dialog goes along when the player drags the main window or the
// manager moves it, also onto another monitor, centred as when it opened.
// On Wayland the compositor places every window, and nothing is done. Lives
// as a child of the window.
void KeepCentredOn(QWidget& window, QWidget& leader, std::function<QRect()> area);
