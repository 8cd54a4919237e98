#pragma once
// What a window of the program shows. The program draws into the window's
// picture at the moments it chooses and puts the changed rectangle on screen
// at once; a paint that the window system asks for (first showing,
// uncovering) has the picture composed anew first. The main window and every
// dialog show themselves this one way.

#include <QImage>
#include <QRect>

#include <functional>

class QPaintEvent;
class QSinglePointEvent;
class QPainter;
class QWidget;

// The program's pixel under the pointer. On a scaled screen a pixel is a
// block of device pixels, and every one of them belongs to that pixel.
QPoint PixelUnderPointer(const QSinglePointEvent& event);

class WindowSurface {
public:
    // `compose` draws the whole picture; it runs for the paints the window
    // system asks for.
    WindowSurface(QWidget& window, std::function<void()> compose);

    QImage& Picture();
    // A new picture of that size, black. It is made when first drawn on or
    // shown, so a window appears without waiting for its picture's memory.
    void Resize(QSize size);

    // Copies an image into the picture and puts it on screen at once.
    void Copy(const QImage& image, QPoint at);
    // Lets `draw` paint into the picture and puts `area` on screen at once.
    void Draw(const QRect& area, const std::function<void(QPainter&)>& draw);
    // Puts a rectangle of the picture on screen before returning. A frame
    // shown this way stays visible during a blocking wait that follows.
    void Show(const QRect& area);

    // The window's paintEvent.
    void Paint(const QPaintEvent& event);

private:
    QWidget& Window;
    std::function<void()> Compose;
    QSize Size{0, 0};
    QImage Image;
    bool ProgramCopy = false;
};
