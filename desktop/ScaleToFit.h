#pragma once
// The one whole-number scale factor at which every window of the program is
// shown on a scaled X11 screen, lowered until the main window fits.

#include <QMargins>
#include <QSize>

#include <cstdint>

// The largest whole-number factor, `nearest` at the most and 1 at the least,
// at which a window of `size` with `frame` around it fits in `available`;
// the size is the window's own, the frame and the area in screen pixels.
[[nodiscard]] int LargestFittingFactor(int nearest, QSize size, QMargins frame, QSize available);

// On a scaled X11 screen every window is shown at the whole-number factor
// nearest the screen's, and the main window must fit on the primary screen's
// available area at it, with the manager's frame around it. Made before the
// program's first window, it asks the manager which frame a window gets, on
// a window of its own that is never shown; `Fit` reads the answer, which has
// come while the program set its window up, and lowers the factor until the
// window fits on the primary screen. At factor 1, off X11 and under a
// manager that does not tell the frame before a window is shown (kwin),
// nothing is asked, and the window alone must fit.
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
