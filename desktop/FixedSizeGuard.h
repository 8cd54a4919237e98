#pragma once
// Keeps a fixed-size window at its size and place when a window manager or
// compositor maximises it, makes it full screen or resizes it.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <optional>

class QWidget;

// Returns a window to its fixed size (minimum = maximum) and its place
// whenever a window manager or compositor makes it larger: a maximised or
// full-screen state is dropped at once, and a resize from outside is undone.
// A minimised window stays minimised; the player may still move the window.
// Lives as a child of the window it guards, and gives the window its
// PictureAtStateChange.
//
// A manager changes a window in steps (fluxbox maximises in two), and Qt
// tells a move before the resize of the same step, so a move is not known to
// be the window's own until its events have gone quiet for a moment without
// a resize or a state change. A return is checked the same way: a manager
// that puts the window back a pixel off is asked again.
class FixedSizeGuard : public QObject {
    Q_OBJECT

public:
    explicit FixedSizeGuard(QWidget& window);

    // The window's place, where the program has just put it: the guard
    // takes it at once, as a change from outside may come before the
    // window's events have gone quiet.
    void TakePlace(QPoint place) { Place = place; }

    // Whether the window's events have not gone quiet yet: the steps of a
    // change may still be coming in, and the window's place is not taken.
    [[nodiscard]] bool Settling() const { return Quiet.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QRect Reported() const;
    [[nodiscard]] bool AsItShouldBe() const;
    void SendTo(QPoint place);
    void Restore();
    void Settled();

    QWidget& Window;
    // Where the client area stood when the window last had its own size.
    std::optional<QPoint> Place;
    // Runs out once the window's events have gone quiet.
    QTimer Quiet;
    // How many more times a window returned to Place but standing elsewhere
    // is sent there again; none once it has arrived.
    int ReturnsLeft = 0;
};
