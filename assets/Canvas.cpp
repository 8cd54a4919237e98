/*
 * Turns artwork with soft edges into opaque pictures and two-colour masks. The alpha left on a
 * transparent canvas decides both how a pixel mixes with black and on which side of the mask it
 * falls. The functions return new values and leave their arguments unchanged.
 */
#include "assets/Canvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Art {

QImage TransparentCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the painting would blend with
    // leftovers.
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage OnBlack(const QImage& canvas) {
    QImage picture(canvas.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.drawImage(0, 0, canvas);
    return picture;
}

QImage MaskOf(const QImage& canvas) {
    QImage mask(canvas.size(), QImage::Format_RGB32);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            mask.setPixel(x, y, qAlpha(canvas.pixel(x, y)) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return mask;
}

QImage KeepInsideMask(const QImage& picture, const QImage& mask) {
    QImage sprite = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            if (mask.pixel(x, y) != qRgb(0, 0, 0)) sprite.setPixel(x, y, qRgb(0, 0, 0));
    return sprite;
}

QColor Shade(const QColor& colour, double amount) {
    const double target = amount > 0 ? 255.0 : 0.0;
    const double t = std::abs(amount);
    // A channel of 100 becomes 178 with amount 0.5 and 50 with -0.5; the colour's alpha is not
    // carried over.
    const auto mix = [&](int c) { return std::clamp(int(std::lround(c + (target - c) * t)), 0, 255); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

}  // namespace Art
