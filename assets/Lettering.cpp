/*
 * Builds letter shapes from pen strokes in place of a font. Each letter's centre lines are looked
 * up, scaled, turned, shifted and wobbled, then gathered in one path. A round pen follows that
 * path only once all letters are placed, and the merged outline is slanted and moved to the
 * origin. One random sequence runs through the whole text, so a letter's irregularities depend on
 * the seed and on its place in the text.
 */
#include "assets/Lettering.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <cstdio>
#include <cstdlib>

#include "assets/Noise.h"

namespace Art {
namespace {

// Glyphs are drawn as centre lines in a box 10 units high; the stroke that
// later follows them gives the letters their weight.
constexpr double GlyphHeight = 10.0;

// The width spans the centre lines only, without the pen's thickness, which is why a lone upright
// stroke can have width 0.
struct Glyph {
    QPainterPath strokes;
    double width;
};

// The list must hold at least one point, as the first is read unconditionally.
QPainterPath Polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it) path.lineTo(*it);
    return path;
}

// Runs from the foot of the stem up, round the bowl and back to the stem at 5.4, where the leg of
// the R can join on.
QPainterPath BowlOfP() {
    QPainterPath path = Polyline({{0, 10}, {0, 0}, {2.6, 0}});
    path.cubicTo(6.0, 0, 6.0, 5.4, 2.6, 5.4);
    path.lineTo(0, 5.4);
    return path;
}

// Coordinates start at the top left and y grows downwards, so 0 is the top of a letter and 10 its
// foot.
Glyph MakeGlyph(char letter) {
    QPainterPath p;
    switch (letter) {
    case 'A':
        p = Polyline({{0, 10}, {3, 0}, {6, 10}});
        p.addPath(Polyline({{1.2, 6.6}, {4.8, 6.6}}));
        return {p, 6};
    case 'D':
        p = Polyline({{0, 0}, {0, 10}, {2.2, 10}});
        p.cubicTo(6.6, 10, 6.6, 0, 2.2, 0);
        p.closeSubpath();
        return {p, 5.6};
    case 'E':
        p = Polyline({{5, 0}, {0, 0}, {0, 10}, {5, 10}});
        p.addPath(Polyline({{0, 4.9}, {3.8, 4.9}}));
        return {p, 5};
    case 'I':
        return {Polyline({{0, 0}, {0, 10}}), 0};
    case 'K':
        p = Polyline({{0, 0}, {0, 10}});
        p.addPath(Polyline({{5.2, 0}, {0.2, 5.8}}));
        p.addPath(Polyline({{1.9, 3.9}, {5.4, 10}}));
        return {p, 5.4};
    case 'L':
        return {Polyline({{0, 0}, {0, 10}, {4.8, 10}}), 4.8};
    case 'N':
        return {Polyline({{0, 10}, {0, 0}, {5.6, 10}, {5.6, 0}}), 5.6};
    case 'P':
        return {BowlOfP(), 5.2};
    case 'Q':
        p.addEllipse(QRectF(0, 0, 7, 10));
        p.addPath(Polyline({{4.2, 7.0}, {7.2, 10.6}}));
        return {p, 7.2};
    case 'R':
        p = BowlOfP();
        p.addPath(Polyline({{2.4, 5.4}, {5.4, 10}}));
        return {p, 5.4};
    case 'S':
        p.moveTo(5.4, 1.6);
        p.cubicTo(4.6, -0.6, 0.3, -0.5, 0.3, 2.5);
        p.cubicTo(0.3, 5.2, 5.6, 4.6, 5.6, 7.4);
        p.cubicTo(5.6, 10.6, 1.0, 10.8, 0, 8.4);
        return {p, 5.6};
    case 'T':
        p = Polyline({{0, 0}, {6, 0}});
        p.addPath(Polyline({{3, 0}, {3, 10}}));
        return {p, 6};
    case 'U':
        p = Polyline({{0, 0}, {0, 6.6}});
        p.cubicTo(0, 10.6, 5.6, 10.6, 5.6, 6.6);
        p.lineTo(5.6, 0);
        return {p, 5.6};
    case 'V':
        return {Polyline({{0, 0}, {3, 10}, {6, 0}}), 6};
    case 'W':
        return {Polyline({{0, 0}, {2.1, 10}, {4.2, 2.6}, {6.3, 10}, {8.4, 0}}), 8.4};
    case 'Z':
        return {Polyline({{0, 0}, {5.6, 0}, {0, 10}, {5.6, 10}}), 5.6};
    default:
        std::fprintf(stderr, "no glyph for '%c'\n", letter);
        std::abort();
    }
}

// Moves every point of the centre lines a little, so that no two letters are
// quite alike, as if drawn by hand.
QPainterPath Wobble(const QPainterPath& path, double amount, Random& random) {
    QPainterPath result = path;
    // The elements include the control points of curves, so bends change shape as well as corners.
    // The path is already in pixels here, which makes the amount a pixel distance whatever the
    // letter size.
    for (int i = 0; i < result.elementCount(); ++i) {
        const QPainterPath::Element e = result.elementAt(i);
        result.setElementPositionAt(i, e.x + random.Between(-amount, amount),
                                    e.y + random.Between(-amount, amount));
    }
    return result;
}

}  // namespace

QPainterPath LetteringOutline(std::string_view text, const LetteringStyle& style) {
    const double scale = style.capHeight / GlyphHeight;
    const double half = style.strokeWidth / 2.0;
    Random random(style.seed);
    QPainterPath lines;
    // Starting half a pen width in puts the left edge of an upright first stroke at 0.
    double penX = half;
    for (const char letter : text) {
        const Glyph glyph = MakeGlyph(letter);
        // Each letter turns about its own middle and sits a little higher or
        // lower, as letters painted one by one do.
        const double width = glyph.width * scale;
        // Both numbers are drawn even when tilt and bounce are 0, so changing either setting
        // leaves the wobble of the letters as it was.
        const double turn = random.Between(-style.tilt, style.tilt);
        const double lift = random.Between(-style.bounce, style.bounce);
        QTransform place;
        // QTransform applies the last call first: the glyph is scaled, centred on the origin,
        // turned there and only then moved to its place. In another order it would swing about a
        // corner.
        place.translate(penX + width / 2, half + style.capHeight / 2 + lift);
        place.rotate(turn);
        place.translate(-width / 2, -style.capHeight / 2);
        place.scale(scale, scale);
        lines.addPath(Wobble(place.map(glyph.strokes), style.wobble, random));
        // With cap height 9, pen 2.2 and spacing 1.5, an L is 4.32 wide and the pen moves from 1.1
        // to 9.12. Its ink ends at 6.52 and the next begins at 8.02, leaving the gap of 1.5.
        penX += width + style.strokeWidth + style.spacing;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(style.strokeWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Merging the overlapping strokes keeps inner edges, such as those where the arms of the K
    // meet its stem, from showing when the outline is drawn with a pen.
    QPainterPath outline = stroker.createStroke(lines).simplified();
    // Lean forward around the baseline, then put the top-left corner at (0, 0).
    const double baseline = style.capHeight + style.strokeWidth;
    // Each x moves by slant * (baseline - y). With slant 0.12 and baseline 26, a point at y = 0
    // moves 3.12 to the right and one at 26 stays put.
    outline = QTransform(1, 0, -style.slant, 1, style.slant * baseline, 0).map(outline);
    const QRectF bounds = outline.boundingRect();
    return outline.translated(-bounds.left(), -bounds.top());
}

}  // namespace Art
