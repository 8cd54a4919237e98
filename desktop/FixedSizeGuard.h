#pragma once
// How the program's fixed-size windows live among a desktop's windows: a
// window manager draws a frame around the main window, may grant it
// maximised or full-screen states that a fixed-size window should never
// have, and lists every top-level window in its taskbar unless asked not to.
// Without a window manager (or off X11) the functions here change nothing.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The largest whole-number factor, `nearest` at the most and 1 at the least,
// at which a window of `size` with `frame` around it fits in `available`;
// the size is the window's own, the frame and the area in screen pixels.
[[nodiscard]] int LargestFittingFactor(int nearest, QSize size, QMargins frame, QSize available);

// On a scaled X11 screen every window is shown at the whole-number factor
// nearest the screen's, and the main window must fit on the primary screen's
// available area at it, with the manager's frame around it. Made before the
// program's first window, it asks the manager which frame a window gets, on
// a window of its own that is never shown; `Fit` reads the answer, which has
// come while the program set its window up, and lowers the
// factor until the window fits on the primary screen. At factor 1, off X11 and under a manager
// that does not tell the frame before a window is shown (kwin), nothing is
// asked, and the window alone must fit.
class ScaleToFit {
public:
    ScaleToFit();
    ScaleToFit(const ScaleToFit&) = delete;
    ScaleToFit& operator=(const ScaleToFit&) = delete;
    ~ScaleToFit();

    // Before the first window that has to fit is created.
    void Fit(QSize size);

private:
    [[nodiscard]] QMargins Frame();

    bool Scaled = false;
    std::uint32_t Probe = 0;
    std::uint32_t FrameExtents = 0;
};

// Returns a window to its fixed size (minimum = maximum) and its place
// whenever a window manager or compositor makes it larger: a maximised or
// full-screen state is dropped at once, and a resize from outside is undone.
// A minimised window stays minimised; the player may still move the window.
// Lives as a child of the window it guards.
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
