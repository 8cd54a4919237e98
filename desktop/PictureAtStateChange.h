#pragma once
// Sends a window's picture at every change of its states that a Wayland
// compositor reports.

#include <QObject>

class QWidget;

// A Wayland compositor moves a window to the place of a change it asked for
// only with the first picture after the program has acknowledged it, and
// sway shows a window that has just taken the keyboard only then, dropping
// clicks on it until it does. Qt 6.4 sends no picture when the size stays:
// after a refused full screen kwin would leave the window at the screen's
// corner, and a new dialog would stand unseen for sway's fifth of a second.
// Qt reports every acknowledged change of the window's states to its
// QWindow, even one that changes nothing for the widget; a paint then sends
// the picture. Off Wayland nothing is watched. Lives as a child of the
// window; every window that a FixedSizeGuard keeps has one.
class PictureAtStateChange : public QObject {
    Q_OBJECT

public:
    explicit PictureAtStateChange(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Window;
};
