/*
 * Watches a window until its manager tells a frame that differs from the estimate, passes that
 * frame to the callback and then deletes itself. Changes of the X11 property and exposures of the
 * window both lead to the same reading of the frame. With an estimate, the watch also ends shortly
 * after the first exposure.
 */
#include "desktop/FrameWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

#include "desktop/WindowFrame.h"

FrameWatch::FrameWatch(QWidget& window, xcb_atom_t extents, std::optional<QMargins> estimate,
                       std::function<void(QMargins)> known)
    : QObject(&window), Window(window), Extents(extents), Estimate(estimate), Known(std::move(known))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    // windowHandle() is null until the native window exists.
    window.createWinId();
    window.windowHandle()->installEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (Done || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked out.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->window == static_cast<xcb_window_t>(Window.internalWinId()) && change->atom == Extents)
        TakeFrameIfKnown();
    return false;
}

bool FrameWatch::eventFilter(QObject*, QEvent* event)
{
    if (Done || event->type() != QEvent::Expose) return false;
    TakeFrameIfKnown();
    // Long enough for the rest of the manager's steps at the mapping, also
    // on a busy machine; short against a player's first request, which may
    // change the frame (a full-screen window has none).
    constexpr int EstimateWatchedMs = 200;
    // Without an estimate no timer runs, and the watch lasts until a frame is told.
    if (!Done && Estimate && !Exposed) QTimer::singleShot(EstimateWatchedMs, this, &FrameWatch::End);
    Exposed = true;
    return false;
}

void FrameWatch::TakeFrameIfKnown()
{
    const std::optional<QMargins> frame = FrameAround(Window);
    if (!frame || frame == Estimate) return;
    Known(*frame);
    End();
}

void FrameWatch::End()
{
    // Deletion waits for the event loop, as a filter may still be running; until then Done keeps
    // both filters idle.
    Done = true;
    deleteLater();
}
