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

// The top-left corner that centres a rectangle of `size` in `area`. C++
// division truncates toward zero, also for an area left of the screen; the
// main window on the screen and every dialog on the main window use it.
[[nodiscard]] QPoint CentredIn(const QRect& area, QSize size);

// Whether the program runs as a native Wayland client.
[[nodiscard]] bool OnWayland();

// The questions to the X server that centring a window before its first
// showing needs (does a window manager run, and which atoms name its
// hints), all asked at once when this is made and answered when the
// centring reads them: the server answers while the program goes on setting
// its window up, instead of the program waiting for one answer after the
// other. Without a manager the reading costs no further round trip. Off X11
// nothing is asked.
class ManagerQuestions {
public:
    ManagerQuestions();
    ManagerQuestions(ManagerQuestions&& other) noexcept;
    ManagerQuestions(const ManagerQuestions&) = delete;
    ManagerQuestions& operator=(const ManagerQuestions&) = delete;
    ManagerQuestions& operator=(ManagerQuestions&&) = delete;
    ~ManagerQuestions();

private:
    friend void CentreBeforeFirstShow(QWidget& window, ManagerQuestions asked, const std::function<QRect()>& area);
    struct Asked;
    std::unique_ptr<Asked> Pending;
};

// Places a window that is about to be shown for the first time so that its
// outer rectangle, the client area with the X11 window manager's frame
// around it, stands centred in `area`. The frame is asked of the manager
// before the showing; `asked` is best made early, before the window is set
// up. A manager that runs but tells the frame only once the window is shown
// (kwin cannot be asked; fluxbox 1.3.5 does not answer), or then frames it
// otherwise than it said before (fluxbox 1.3.7), gets the window centred
// again as soon as it does, and only then: the player may move the window
// afterwards. No frame without a manager, and off X11, where the program
// places no window.
void CentreBeforeFirstShow(QWidget& window, ManagerQuestions asked, const std::function<QRect()>& area);

// The frame that the X11 window manager has put around the window, if it
// has said so.
[[nodiscard]] std::optional<QMargins> FrameAround(const QWidget& window);

// The window's outer rectangle, frame included, in screen pixels. Under X11
// the frame is read from the manager each time: Qt keeps the frame it saw
// last, which can be the empty one of a full-screen moment.
[[nodiscard]] QRect OuterRectangle(const QWidget& window);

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

// Asks the window manager to leave the window out of its taskbar. For a
// window that is about to be shown: the request is part of the window's
// state at the moment it is mapped.
void StayOffTaskbar(QWidget& window);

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
