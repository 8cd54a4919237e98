#pragma once
// Looking at the dialogs' pictures and answering the message boxes they
// bring up, for the tests of the options, the list and the pages.

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include "DialogWatchdog.h"
#include "PixelSupport.h"
#include "drawing/Drawing.h"

// Expects every message box that comes up while it lives, answers it with
// its first button, and keeps its icon and text.
class MessageBoxAnswerer {
public:
    struct Answered {
        QMessageBox::Icon Icon;
        QString Text;
    };

    MessageBoxAnswerer()
    {
        Timer.setInterval(0);
        QObject::connect(&Timer, &QTimer::timeout, [this] { AnswerOpenBoxes(); });
        Timer.start();
    }

    [[nodiscard]] const std::vector<Answered>& Boxes() const { return Seen; }

private:
    void AnswerOpenBoxes()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) continue;
            Seen.push_back({box->icon(), box->text()});
            box->buttons().front()->click();
        }
    }

    ExpectedDialogs Expected{[](const QDialog& dialog) { return qobject_cast<const QMessageBox*>(&dialog) != nullptr; }};
    QTimer Timer;
    std::vector<Answered> Seen;
};

// The points of `area` where the image shows exactly `colour`.
inline std::vector<QPoint> PixelsOf(const QImage& image, QRect area, const QColor& colour)
{
    std::vector<QPoint> points;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == (colour.rgb() & RGB_MASK)) points.emplace_back(x, y);
    return points;
}

// Whether `area` of the picture shows `colour` exactly where `text`, drawn
// in that colour with its cell's top-left at `at`, covers a pixel fully, and
// nowhere else. Partly covered pixels blend with what lies behind and are
// left out on both sides.
inline std::optional<std::string> TextDiff(const QImage& picture, QRect area, const QString& text, const QFont& font,
                                           QPoint at, const QColor& colour)
{
    QImage reference = MakeBackBuffer(picture.width(), picture.height());
    {
        QPainter painter(&reference);
        painter.setFont(font);
        DrawText(painter, at.x(), at.y(), text, colour);
    }
    const std::vector<QPoint> expected = PixelsOf(reference, area, colour);
    if (expected.empty()) return "the text covers no pixel of the area fully";
    const std::vector<QPoint> shown = PixelsOf(picture, area, colour);
    if (shown == expected) return std::nullopt;
    return std::to_string(shown.size()) + " pixels of the colour shown, " + std::to_string(expected.size()) +
           " expected" + (shown.empty() ? std::string() :
                          ", the first at (" + std::to_string(shown.front().x()) + ", " +
                              std::to_string(shown.front().y()) + ")");
}

// The width of a text in a font, as the dialogs measure it.
inline int WidthIn(const QFont& font, const QString& text)
{
    QImage scratch = MakeBackBuffer(1, 1);
    QPainter painter(&scratch);
    painter.setFont(font);
    return TextWidth(painter, text);
}

// A sprite over a background as masked drawing shows it: the background
// where the mask is white, the sprite where it is black.
inline QRgb Masked(QRgb background, QRgb mask, QRgb sprite)
{
    return ((background & mask) ^ sprite) & RGB_MASK;
}

// The pixel of the dialog texture that the background lays at (x, y).
inline QRgb TextureAt(int x, int y)
{
    const QImage& texture = SheetImages().DialogTexture;
    return texture.pixel(x % texture.width(), y % texture.height()) & RGB_MASK;
}
