/*
 * Paints one animation frame at a time from radial gradients, ragged stars and soft discs. The
 * frame number picks a painter, which draws on a fresh transparent tile, and the result is laid
 * over black at the end. The shapes are built from fixed seeds, so a frame looks the same each
 * time. Changing the number or order of random draws changes the shapes that follow.
 */
#include "assets/Explosion.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "assets/Canvas.h"
#include "assets/Noise.h"

namespace Art {
namespace {

const QPointF Centre(10, 10);

// A ragged star: `points` spikes reaching between the two radii.
QPainterPath Burst(QPointF centre, int points, double inner, double outer, std::uint64_t seed) {
    // Outer and inner corners alternate, pi / points apart. Two neighbours can drift towards each
    // other by at most 0.24, just under the 0.2417 step of a 13-point star; with more points they
    // could swap places and the outline could cross itself.
    Random random(seed);
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = i * std::numbers::pi / points + random.Between(-0.12, 0.12);
        const double reach = (i % 2 == 0 ? outer : inner) * random.Between(0.8, 1.0);
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * reach;
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void Glow(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, colour);
    // The rim keeps the colour's red, green and blue and loses only its alpha, so the glow thins
    // out without a hard edge.
    QColor faded = colour;
    faded.setAlpha(0);
    glow.setColorAt(1, faded);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

void SmallFlame(QPainter& p) {
    Glow(p, QPointF(10, 13), 7, QColor(255, 140, 0, 90));
    QPainterPath flame(QPointF(10, 17));
    // Two curves climb from the base at (10, 17) to the tip at (10.5, 5.5) and return, which
    // closes the shape.
    flame.cubicTo(5.5, 17, 6.5, 11, 10.5, 5.5);
    flame.cubicTo(13.5, 11, 14.5, 17, 10, 17);
    QRadialGradient heat(QPointF(10, 14.5), 6);
    heat.setColorAt(0, QColor(255, 255, 210));
    heat.setColorAt(0.45, QColor(255, 224, 30));
    heat.setColorAt(1, QColor(255, 130, 0));
    p.setBrush(heat);
    p.drawPath(flame);
}

void SmallBurst(QPainter& p) {
    Glow(p, Centre, 8, QColor(255, 90, 0, 110));
    QRadialGradient heat(Centre, 6.5);
    heat.setColorAt(0, QColor(255, 236, 120));
    heat.setColorAt(0.4, QColor(255, 120, 0));
    heat.setColorAt(1, QColor(210, 30, 0));
    p.setBrush(heat);
    p.drawPath(Burst(Centre, 9, 3.0, 6.8, 0xB1));
}

void FullExplosion(QPainter& p) {
    Glow(p, Centre, 10, QColor(255, 100, 0, 140));
    QRadialGradient heat(Centre, 10);
    heat.setColorAt(0, QColor(255, 255, 230));
    heat.setColorAt(0.3, QColor(255, 230, 60));
    heat.setColorAt(0.65, QColor(255, 120, 0));
    heat.setColorAt(1, QColor(190, 20, 0));
    p.setBrush(heat);
    // Spikes end 8 to 10 pixels from the centre of the 20-pixel tile, so none is cut off at its
    // border.
    p.drawPath(Burst(Centre, 13, 5.5, 10.0, 0xB2));
    p.setBrush(QColor(255, 250, 200, 200));
    p.drawPath(Burst(Centre, 7, 2.0, 4.2, 0xB3));
}

// Overlapping puffs round a middle one, lit from the top left and darker
// towards the bottom.
void Smoke(QPainter& p, int puffs, double size, int brightness, int alpha, std::uint64_t seed) {
    Random random(seed);
    p.setPen(Qt::NoPen);
    // The loop runs puffs + 1 times; the last puff has distance 0 and covers the middle, on top of
    // the ring.
    for (int i = 0; i <= puffs; ++i) {
        const double angle = i * 2 * std::numbers::pi / puffs + random.Between(-0.4, 0.4);
        const double distance = i == puffs ? 0.0 : size * random.Between(0.75, 1.0);
        const QPointF at = Centre + QPointF(std::cos(angle), std::sin(angle)) * distance;
        const double radius = size * random.Between(0.55, 0.75);
        // Each pixel above the centre adds 10 and each below takes 10 away. With brightness 118
        // and size 5.5 this stays within about 63 to 173, so even the highlight's extra 45 fits a
        // colour channel.
        const int light = brightness + int(10 * (Centre.y() - at.y()));
        QRadialGradient puff(at, radius, at + QPointF(-radius / 2.5, -radius / 2.5));
        puff.setColorAt(0, QColor(light + 45, light + 45, light + 42, alpha));
        puff.setColorAt(0.75, QColor(light, light, light, alpha));
        puff.setColorAt(1, QColor(light / 2, light / 2, light / 2, alpha / 3));
        p.setBrush(puff);
        p.drawEllipse(at, radius, radius);
    }
}

}  // namespace

QImage ExplosionFrame(int frame) {
    QImage canvas = TransparentCanvas(Tile, Tile);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (frame) {
    case 0: SmallFlame(p); break;
    case 1: SmallBurst(p); break;
    case 2: FullExplosion(p); break;
    case 3: Smoke(p, 7, 5.5, 118, 255, 0x5A); break;
    case 4: Smoke(p, 5, 4.5, 62, 150, 0x5B); break;
    default: break;  // the last frame is plain black
    }
    // The painter must finish with the canvas before the canvas is read as a source picture.
    p.end();
    return OnBlack(canvas);
}

}  // namespace Art
