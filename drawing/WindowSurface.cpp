#include "drawing/WindowSurface.h"

#include <QPaintEvent>
#include <QSinglePointEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <utility>

#include "drawing/Drawing.h"

QPoint PixelUnderPointer(const QSinglePointEvent& event)
{
    const QPointF at = event.position();
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

WindowSurface::WindowSurface(QWidget& window, std::function<void()> compose)
    : Window(window), Compose(std::move(compose))
{
}

QImage& WindowSurface::Picture()
{
    if (Image.size() != Size) Image = MakeBackBuffer(Size.width(), Size.height());
    return Image;
}

void WindowSurface::Resize(QSize size)
{
    Size = size;
    Image = QImage();
}

void WindowSurface::Copy(const QImage& image, QPoint at)
{
    Draw(QRect(at, image.size()), [&](QPainter& painter) { CopyImage(painter, at, image); });
}

void WindowSurface::Draw(const QRect& area, const std::function<void(QPainter&)>& draw)
{
    QPainter painter(&Picture());
    draw(painter);
    painter.end();
    Show(area);
}

void WindowSurface::Show(const QRect& area)
{
    // repaint(), unlike update(), reaches the screen before it returns.
    ProgramCopy = true;
    Window.repaint(area);
    ProgramCopy = false;
}

void WindowSurface::Paint(const QPaintEvent& event)
{
    if (!ProgramCopy) Compose();
    // Without smoothing: on a scaled screen each pixel becomes a sharp block,
    // at a fractional scale one or two pixels of the screen's. The whole
    // picture from its corner, clipped to the area to paint: at a fractional
    // scale Qt 6.8 (not 6.4) puts a picture drawn into an area alone at the
    // area's corner rounded to the screen's pixels, at 1.5 half a pixel of
    // the screen's beside the rest of the window's picture.
    QPainter painter(&Window);
    painter.drawImage(QPoint(0, 0), Picture());
    // A window manager can make the window larger than its picture for a
    // moment (maximised, full screen) before the window returns to its size:
    // the area beyond the picture is black meanwhile.
    const QRegion beyond = QRegion(event.rect()) - QRect(QPoint(0, 0), Image.size());
    for (const QRect& area : beyond) painter.fillRect(area, Colours::Black);
}
