#include "assets/Tiles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "assets/Canvas.h"
#include "assets/Lettering.h"
#include "assets/Noise.h"

namespace Art {
namespace {

// Piece colours by tile column: blue, red, yellow, purple, green, cyan, gold.
constexpr std::array<QRgb, 7> FlatColours{qRgb(36, 92, 228), qRgb(218, 30, 30),  qRgb(236, 214, 24),
                                          qRgb(148, 48, 200), qRgb(40, 176, 52), qRgb(24, 196, 214),
                                          qRgb(214, 160, 24)};
// The gems follow the same order of hues with a jeweller's shades: blue,
// red, orange, purple, green, light blue, yellow.
constexpr std::array<QRgb, 7> GemColours{qRgb(40, 90, 255),  qRgb(235, 20, 40),  qRgb(255, 128, 0),
                                         qRgb(170, 50, 235), qRgb(20, 200, 70),  qRgb(90, 200, 255),
                                         qRgb(250, 224, 30)};

enum class Edge { Top, Left, Bottom, Right };

// Which border of a square a pixel is closest to; diagonal ties go to the
// top and the bottom so the corners are cut on a clean 45 degree line.
Edge NearestEdge(int x, int y) {
    const double cx = x - (Tile - 1) / 2.0;
    const double cy = y - (Tile - 1) / 2.0;
    if (std::abs(cy) >= std::abs(cx)) return cy < 0 ? Edge::Top : Edge::Bottom;
    return cx < 0 ? Edge::Left : Edge::Right;
}

int DistanceToBorder(int x, int y) { return std::min({x, y, Tile - 1 - x, Tile - 1 - y}); }

// A square with a bevel of three pixels lit from the top left; `face` gives
// the colour of each pixel of the flat top.
template <typename FaceColour>
QImage BevelledSquare(const QColor& base, FaceColour face) {
    constexpr int bevel = 3;
    QImage tile(Tile, Tile, QImage::Format_RGB32);
    for (int y = 0; y < Tile; ++y) {
        for (int x = 0; x < Tile; ++x) {
            const int depth = DistanceToBorder(x, y);
            QColor c;
            if (depth >= bevel) {
                c = face(x, y);
            } else {
                const double rim = depth == 0 ? 0.12 : 0.0;  // the outer line is a bit stronger
                switch (NearestEdge(x, y)) {
                case Edge::Top: c = Shade(base, 0.52 + rim - 0.08 * depth); break;
                case Edge::Left: c = Shade(base, 0.30 + rim - 0.05 * depth); break;
                case Edge::Right: c = Shade(base, -0.30 - rim); break;
                case Edge::Bottom: c = Shade(base, -0.48 - rim); break;
                }
            }
            tile.setPixel(x, y, c.rgb());
        }
    }
    return tile;
}

// The gem outline: an octagon, a square with its corners cut off.
QPolygonF GemOutline() {
    return QPolygonF({{6.5, 0.5}, {13.5, 0.5}, {19.5, 6.5}, {19.5, 13.5},
                      {13.5, 19.5}, {6.5, 19.5}, {0.5, 13.5}, {0.5, 6.5}});
}

QImage GemCanvas(const QColor& base) {
    const QPolygonF outer = GemOutline();
    const QPointF centre(10, 10);
    QPolygonF table;
    for (const QPointF& corner : outer) table << centre + (corner - centre) * 0.5;
    QImage canvas = TransparentCanvas(Tile, Tile);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Each crown facet is lit by how much it faces the light at the top left.
    const QPointF light(-0.6, -0.8);
    for (int i = 0; i < outer.size(); ++i) {
        const int j = (i + 1) % outer.size();
        const QPointF middle = (outer[i] + outer[j]) / 2 - centre;
        const double facing = (middle.x() * light.x() + middle.y() * light.y()) /
                              std::hypot(middle.x(), middle.y());
        p.setBrush(Shade(base, facing > 0 ? 0.55 * facing : 0.7 * facing));
        p.drawPolygon(QPolygonF({outer[i], outer[j], table[j], table[i]}));
    }
    QLinearGradient glow(table.boundingRect().topLeft(), table.boundingRect().bottomRight());
    glow.setColorAt(0, Shade(base, 0.45));
    glow.setColorAt(0.55, base);
    glow.setColorAt(1, Shade(base, -0.2));
    p.setBrush(glow);
    p.drawPolygon(table);
    // Fine light lines along the cut edges.
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(table);
    for (int i = 0; i < outer.size(); ++i) p.drawLine(outer[i], table[i]);
    // A star-shaped glint where the light strikes the table.
    const QPointF glint(7.2, 6.8);
    QRadialGradient halo(glint, 3.0);
    halo.setColorAt(0, QColor(255, 255, 255, 200));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(glint, 3.0, 3.0);
    p.setPen(QPen(QColor(255, 255, 255, 170), 0.7));
    p.drawLine(glint + QPointF(-2.6, 0), glint + QPointF(2.6, 0));
    p.drawLine(glint + QPointF(0, -2.6), glint + QPointF(0, 2.6));
    return canvas;
}

QImage GemShape() {
    QImage canvas = TransparentCanvas(Tile, Tile);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(GemOutline());
    return canvas;
}

// A spark: a hot white centre, a yellow glow and a few short rays.
void PaintSpark(QPainter& p, QPointF at, double size, std::uint64_t seed) {
    QRadialGradient glow(at, size);
    glow.setColorAt(0, QColor(255, 255, 230, 255));
    glow.setColorAt(0.35, QColor(255, 220, 60, 220));
    glow.setColorAt(1, QColor(255, 120, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at, size, size);
    Random random(seed);
    p.setPen(QPen(QColor(255, 240, 150), 0.8, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 6; ++ray) {
        const double angle = ray * 1.047 + random.Between(-0.3, 0.3);
        const double length = size * random.Between(0.9, 1.3);
        p.drawLine(at, at + QPointF(std::cos(angle), std::sin(angle)) * length);
    }
}

// A fuse of twisted cord with a spark at its end.
void PaintFuse(QPainter& p, const QPainterPath& cord, double sparkSize, std::uint64_t sparkSeed) {
    p.setPen(QPen(QColor(205, 185, 140), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cord);
    PaintSpark(p, cord.currentPosition(), sparkSize, sparkSeed);
}

// The stick of dynamite, leaning to the right and shaded as a cylinder, with
// two paper bands; returns the middle of its top end, where the fuse starts.
QPointF PaintStick(QPainter& p) {
    p.save();
    p.translate(8.0, 12.0);
    p.rotate(24);
    const QRectF stick(-3.9, -7.6, 7.8, 15.2);
    QLinearGradient round(stick.left(), 0, stick.right(), 0);
    round.setColorAt(0.0, QColor(120, 0, 0));
    round.setColorAt(0.3, QColor(255, 90, 70));
    round.setColorAt(0.55, QColor(220, 24, 16));
    round.setColorAt(1.0, QColor(80, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(round);
    p.drawRoundedRect(stick, 1.6, 1.6);
    p.setBrush(QColor(70, 0, 0, 200));
    p.drawRect(QRectF(stick.left(), -4.2, stick.width(), 1.1));
    p.drawRect(QRectF(stick.left(), 3.2, stick.width(), 1.1));
    p.setBrush(QColor(255, 150, 130));
    p.drawEllipse(QRectF(stick.left() + 0.4, stick.top() - 0.2, stick.width() - 0.8, 2.0));
    const QPointF top = p.transform().map(QPointF(0, stick.top()));
    p.restore();
    return top;
}

QImage DynamiteCanvas() {
    QImage canvas = TransparentCanvas(Tile, Tile);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF root = PaintStick(p);
    // The fuse curls up, over and down before it rises to the spark.
    QPainterPath cord(root);
    cord.cubicTo(root + QPointF(-1.0, -3.5), root + QPointF(3.5, -4.5), root + QPointF(3.0, -2.0));
    cord.cubicTo(root + QPointF(2.6, -0.2), root + QPointF(5.2, 0.0), root + QPointF(5.8, -2.8));
    PaintFuse(p, cord, 2.8, 0xD7);
    return canvas;
}

// The round bomb: dark iron with a soft highlight at the top left and a faint
// rim of reflected light, a metal neck at the top right and a short fuse.
QImage BombCanvas() {
    QImage canvas = TransparentCanvas(Tile, Tile);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(9.0, 11.5);
    const double radius = 7.6;
    p.save();
    p.translate(centre + QPointF(4.9, -4.9));
    p.rotate(45);
    QLinearGradient metal(-2.2, 0, 2.2, 0);
    metal.setColorAt(0, QColor(150, 150, 160));
    metal.setColorAt(1, QColor(50, 50, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawRect(QRectF(-2.2, -2.4, 4.4, 3.6));
    p.restore();
    QRadialGradient iron(centre, radius, centre + QPointF(-2.8, -3.2));
    iron.setColorAt(0.0, QColor(175, 180, 200));
    iron.setColorAt(0.25, QColor(80, 84, 100));
    iron.setColorAt(0.8, QColor(28, 28, 36));
    iron.setColorAt(1.0, QColor(52, 54, 70));
    p.setBrush(iron);
    p.drawEllipse(centre, radius, radius);
    const QPointF neckTop = centre + QPointF(6.3, -6.3);
    QPainterPath cord(neckTop);
    cord.cubicTo(neckTop + QPointF(1.5, -1.0), neckTop + QPointF(0.0, -3.0), neckTop + QPointF(2.2, -3.4));
    PaintFuse(p, cord, 2.4, 0xB0);
    return canvas;
}

}  // namespace

QImage FlatTile(int column) {
    const QColor base(FlatColours[column]);
    return BevelledSquare(base, [&](int, int y) { return Shade(base, 0.10 - 0.016 * (y - 3)); });
}

QImage GemMask() { return MaskOf(GemShape()); }

QImage GemTile(int column) { return KeepInsideMask(OnBlack(GemCanvas(QColor(GemColours[column]))), GemMask()); }

// Four triangles meeting in the middle: light towards the top and left, dark
// towards the bottom and right, so the square reads as a low pyramid.
QImage PyramidTile(int column) {
    const QColor base(FlatColours[column]);
    QImage tile(Tile, Tile, QImage::Format_RGB32);
    for (int y = 0; y < Tile; ++y) {
        for (int x = 0; x < Tile; ++x) {
            const double towardsApex = 0.06 * DistanceToBorder(x, y) / 9.0;
            double amount = 0;
            switch (NearestEdge(x, y)) {
            case Edge::Top: amount = 0.50; break;
            case Edge::Left: amount = 0.20; break;
            case Edge::Right: amount = -0.20; break;
            case Edge::Bottom: amount = -0.50; break;
            }
            tile.setPixel(x, y, Shade(base, amount + towardsApex).rgb());
        }
    }
    return tile;
}

QImage GreyTile() {
    const QColor base(196, 196, 200);
    return BevelledSquare(base, [&](int x, int y) {
        const bool stripe = (x + y) % 5 < 2;
        return Shade(base, (stripe ? -0.07 : 0.02) - 0.008 * (y - 3));
    });
}

QImage DynamiteMask() { return MaskOf(DynamiteCanvas()); }

QImage DynamiteTile() { return KeepInsideMask(OnBlack(DynamiteCanvas()), DynamiteMask()); }

QImage BombMask() { return MaskOf(BombCanvas()); }

QImage BombTile() { return KeepInsideMask(OnBlack(BombCanvas()), BombMask()); }

QImage LetterTile() {
    const QPainterPath letter = LetteringOutline("W", {.capHeight = 12.6, .strokeWidth = 2.8, .spacing = 0.0});
    const QRectF box = letter.boundingRect();
    QImage canvas = TransparentCanvas(Tile, Tile);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((Tile - box.width()) / 2, (Tile - box.height()) / 2);
    QLinearGradient blue(0, 0, 0, box.height());
    blue.setColorAt(0, QColor(130, 180, 255));
    blue.setColorAt(0.5, QColor(40, 100, 255));
    blue.setColorAt(1, QColor(20, 50, 190));
    p.setPen(QPen(QColor(10, 30, 110), 0.8));
    p.setBrush(blue);
    p.drawPath(letter);
    // A light edge along the top left of the strokes, as on the other tiles.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 225, 255, 150));
    p.drawPath(letter.subtracted(letter.translated(0.8, 0.8)));
    p.end();
    return OnBlack(canvas);
}

}  // namespace Art
