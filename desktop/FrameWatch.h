#pragma once
// Tells a window's frame once, as soon as the X11 window manager has put it
// around the window.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

#include <functional>
#include <optional>

#include "desktop/X11.h"

class QWidget;

// Calls `known` once with the frame that the manager has put around the
// window, as soon as it is told, unless it is the `estimate` the window was
// centred with: on the window system's event that tells it, or at the first
// exposure, when the frame is there already, whichever Qt handles first.
// Without an estimate either comes before the window's first picture: the
// window moves before anything of the program is drawn in it. A frame told
// before the window shows is only what the manager expects; it may frame the
// window otherwise and say so just after the first exposure (fluxbox 1.3.7
// expects the 4 px bottom edge of a resizable window, and then frames the
// fixed-size one with 1 px), so an estimate is watched a moment longer.
// Lives as a child of the window.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget& window, xcb_atom_t extents, std::optional<QMargins> estimate,
               std::function<void(QMargins)> known);
    ~FrameWatch() override;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;
    bool eventFilter(QObject*, QEvent* event) override;

    void TakeFrameIfKnown();

private:
    void End();

    QWidget& Window;
    xcb_atom_t Extents;
    std::optional<QMargins> Estimate;
    std::function<void(QMargins)> Known;
    bool Exposed = false;
    bool Done = false;
};
