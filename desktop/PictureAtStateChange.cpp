#include "desktop/PictureAtStateChange.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "desktop/Platform.h"

PictureAtStateChange::PictureAtStateChange(QWidget& window) : QObject(&window), Window(window)
{
    if (OnWayland()) window.installEventFilter(this);
}

bool PictureAtStateChange::eventFilter(QObject* watched, QEvent* event)
{
    // The window's QWindow, which is told of the states, is there once the
    // window shows.
    if (watched == &Window && event->type() == QEvent::Show && Window.windowHandle() != nullptr)
        Window.windowHandle()->installEventFilter(this);
    else if (watched == Window.windowHandle() && event->type() == QEvent::WindowStateChange)
        Window.update();
    return false;
}
