#include "assets/Background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "assets/Lettering.h"
#include "assets/SpriteLayout.h"
#include "assets/Stone.h"

namespace Art {
namespace {

// A period larger than the sheet, so the stone never visibly repeats.
constexpr StoneLook WallStone{
    .period = 1024, .seed = 0x51A7E5, .patchesAndCracks = true, .brightness = 88, .relief = 1.0};
constexpr QRgb CaptionOrange = qRgb(255, 174, 0);

QRectF Area(const SpriteRegion& r) { return QRectF(r.X, r.Y, r.W, r.H); }

// The black shapes cut into the stone: the well, the preview box and the
// four status panels.
QPainterPath Recesses() {
    QPainterPath shapes;
    shapes.addRoundedRect(Area(SpriteLayout::Well), 12, 12);
    shapes.addRoundedRect(Area(SpriteLayout::NextBox), 11, 11);
    for (const SpriteRegion& panel : {SpriteLayout::LevelPanel, SpriteLayout::ScorePanel,
                                      SpriteLayout::LinesPanel, SpriteLayout::TimePanel})
        shapes.addRoundedRect(Area(panel), 9, 9);
    return shapes;
}

// One pass of a box blur along rows (step 1) or columns (step width), with the
// edge values repeated beyond the border.
void BoxBlurPass(std::vector<float>& values, int width, int height, int radius, bool alongRows) {
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    std::vector<float> line(length);
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> float& {
            return alongRows ? values[l * width + i] : values[i * width + l];
        };
        for (int i = 0; i < length; ++i) line[i] = at(i);
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += line[std::clamp(i + k, 0, length - 1)];
            at(i) = sum / float(2 * radius + 1);
        }
    }
}

// Three box blurs come close to a Gaussian.
std::vector<float> SoftCoverage(const QPainterPath& shapes, QSize size, double grow, int radius) {
    QImage cover(size, QImage::Format_Grayscale8);
    cover.fill(0);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, grow * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPath(shapes);
    }
    std::vector<float> values(std::size_t(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            values[y * size.width() + x] = cover.constScanLine(y)[x] / 255.0f;
    for (int pass = 0; pass < 3; ++pass) {
        BoxBlurPass(values, size.width(), size.height(), radius, true);
        BoxBlurPass(values, size.width(), size.height(), radius, false);
    }
    return values;
}

// The stone darkens towards the black shapes, so they look sunk into it, and
// the rim on their lower right, which faces the light, catches a little of it.
void ShadeAround(QImage& sheet, const QPainterPath& shapes) {
    const std::vector<float> shadow = SoftCoverage(shapes, sheet.size(), 3.0, 4);
    const std::vector<float> edge = SoftCoverage(shapes, sheet.size(), 0.5, 1);
    const std::vector<float> shifted = SoftCoverage(shapes.translated(-2.5, -2.5), sheet.size(), 0.5, 1);
    for (int y = 0; y < sheet.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            const std::size_t i = std::size_t(y) * sheet.width() + x;
            const float keep = 1.0f - 0.9f * shadow[i];
            const float rim = 70.0f * std::max(0.0f, shifted[i] - edge[i]);
            const QRgb c = line[x];
            const auto channel = [&](int v) { return std::clamp(int(v * keep + rim), 0, 255); };
            line[x] = qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
        }
    }
}

// Light falls mostly on the middle of the window; the corners stay darker,
// which keeps the eye on the well.
void DarkenCorners(QImage& sheet) {
    const double cx = sheet.width() / 2.0;
    const double cy = sheet.height() / 2.0;
    const double reach = std::hypot(cx, cy);
    for (int y = 0; y < sheet.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            const double d = std::hypot(x - cx, y - cy) / reach;
            const double keep = 1.0 - 0.28 * d * d;
            const QRgb c = line[x];
            line[x] = qRgb(int(qRed(c) * keep), int(qGreen(c) * keep), int(qBlue(c) * keep));
        }
    }
}

void FillBlack(QImage& sheet, const QPainterPath& shapes) {
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shapes, Qt::black);
}

struct Caption {
    std::string_view text;
    SpriteRegion panel;
};

constexpr std::array<Caption, 4> Captions{{{"LEVEL", SpriteLayout::LevelPanel},
                                           {"PUNKTE", SpriteLayout::ScorePanel},
                                           {"ZEILEN", SpriteLayout::LinesPanel},
                                           {"ZEIT", SpriteLayout::TimePanel}}};

// Captions stand in the upper half of each panel, centred on the column on
// which the program centres the values below them.
void PaintCaptions(QImage& sheet) {
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    std::uint64_t seed = 0xCA9710;
    for (const Caption& caption : Captions) {
        const LetteringStyle style{.capHeight = 9.0, .strokeWidth = 2.2, .spacing = 1.5, .wobble = 0.12, .seed = ++seed};
        const QPainterPath outline = LetteringOutline(caption.text, style);
        const double left = std::round(SpriteLayout::PanelCaptionCentreX - outline.boundingRect().width() / 2);
        p.fillPath(outline.translated(left, caption.panel.Y + 9), QColor(CaptionOrange));
    }
}

// The logo: "QUADER" over "KASKADE", the second line stepped to the right
// like water falling down a step.
QPainterPath LogoOutline() {
    LetteringStyle style{.capHeight = 19.0, .strokeWidth = 7.0, .spacing = 0.4, .slant = 0.12,
                         .wobble = 0.25, .bounce = 1.0, .tilt = 5.0, .seed = 0x10C0};
    const QPainterPath top = LetteringOutline("QUADER", style);
    style.seed = 0x10C1;
    const QPainterPath bottom = LetteringOutline("KASKADE", style);
    const QRectF area = Area(SpriteLayout::Logo).adjusted(2, 2, -2, -2);
    QPainterPath logo = top.translated(area.left(), area.top());
    logo.addPath(bottom.translated(area.right() - bottom.boundingRect().width(),
                                   area.bottom() - bottom.boundingRect().height()));
    return logo;
}

void PaintLogo(QImage& sheet) {
    const QPainterPath logo = LogoOutline();
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    // Dark outline all round, with a shadow falling to the bottom right.
    p.fillPath(logo.translated(2.5, 3), QColor(0, 0, 0, 120));
    p.setPen(QPen(QColor(40, 10, 0), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(logo);
    // Orange above, red below, on each line.
    const QRectF bounds = logo.boundingRect();
    QLinearGradient fire(0, bounds.top(), 0, bounds.bottom());
    for (int line = 0; line < 2; ++line) {
        const double start = line * 0.5;
        fire.setColorAt(start + 0.04, QColor(255, 226, 80));
        fire.setColorAt(start + 0.20, QColor(255, 148, 0));
        fire.setColorAt(start + 0.34, QColor(238, 64, 0));
        fire.setColorAt(start + 0.46, QColor(190, 16, 0));
    }
    p.fillPath(logo, fire);
    // A bevel: light on the edges that face the top left, dark on the others.
    p.setClipPath(logo);
    p.fillPath(logo.subtracted(logo.translated(1.2, 1.6)), QColor(255, 245, 180, 170));
    p.fillPath(logo.subtracted(logo.translated(-1.2, -1.6)), QColor(90, 0, 0, 150));
}

}  // namespace

QImage PaintBackground(int width, int height) {
    QImage sheet = PaintStone(width, height, WallStone);
    DarkenCorners(sheet);
    const QPainterPath recesses = Recesses();
    ShadeAround(sheet, recesses);
    FillBlack(sheet, recesses);
    PaintCaptions(sheet);
    PaintLogo(sheet);
    return sheet;
}

}  // namespace Art
