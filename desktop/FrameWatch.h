#pragma once
// Tells a window's frame once, as soon as the X11 window manager has put it
// around the window.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

#include <functional>

#include "desktop/X11.h"

class QWidget;

// Calls `known` once with the frame as soon as the manager has put it around
// the window: on the window system's event that tells it, or at the first
// exposure, when the frame is there already, whichever Qt handles first.
// Either comes before the window's first picture: the window moves before
// anything of the program is drawn in it. Lives as a child of the window.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget& window, xcb_atom_t extents, std::function<void(QMargins)> known);
    ~FrameWatch() override;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;
    bool eventFilter(QObject*, QEvent* event) override;

    void TakeFrameIfKnown();

private:
    QWidget& Window;
    xcb_atom_t Extents;
    std::function<void(QMargins)> Known;
    bool Done = false;
};
