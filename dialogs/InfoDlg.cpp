#include "dialogs/InfoDlg.h"

#include <QPainter>

#include <array>

#include "drawing/Drawing.h"

namespace {

struct InfoLine {
    QPoint At;  // of the black copy; the gold copy stands one pixel up and left
    const char16_t* Text;
};

constexpr std::array<InfoLine, 3> Credits{{
    {{20, 53}, u"Version 1.0 \u2013 \u00a9 2026 Quaderkaskade-Entwicklerteam"},
    {{20, 90}, u"Programmierung: Quaderkaskade-Entwicklerteam"},
    {{20, 106}, u"Grafik: Quaderkaskade-Entwicklerteam"},
}};

// The feedback lines, then where to turn: the left column at x 20 and the
// right one at x 190 read as pairs of label and place.
constexpr std::array<InfoLine, 7> Contact{{
    {{20, 135}, u"Wenn Sie Kritik und Anregungen haben, können Sie sich gern schriftlich"},
    {{20, 151}, u"(bevorzugt per Email) an uns wenden."},
    {{20, 180}, u"Kontakt:"},
    {{20, 196}, u"Anleitung:"},
    {{20, 212}, u"Fehlerberichte und Wünsche sind dort herzlich willkommen."},
    {{190, 180}, u"über den Issue-Tracker des Projekts"},
    {{190, 196}, u"in der Datei README des Projekts"},
}};

void DrawLineText(QPainter& painter, const InfoLine& line, const QColor& colour, int offset)
{
    DrawText(painter, line.At.x() - offset, line.At.y() - offset, QString::fromUtf16(line.Text), colour);
}

}  // namespace

TfrmInfo::TfrmInfo(const DialogContext& context)
    : TPageDialog(context)
{
}

void TfrmInfo::FormPaint(QPainter& painter)
{
    DrawLine(painter, {20, 75}, {439, 75}, Colours::Black);
    DrawLine(painter, {19, 74}, {438, 74}, Colours::Gold);
    // The name is the one red text of all dialogs.
    painter.setFont(ArialFont(16, false));
    DrawShadowText(painter, 20, 30, QStringLiteral("Quaderkaskade"), Colours::HoverRed, 2, 2);
    painter.setFont(ArialFont(10, false));
    for (const InfoLine& line : Credits) {
        DrawLineText(painter, line, Colours::Black, 0);
        DrawLineText(painter, line, Colours::Gold, 1);
    }
    for (const InfoLine& line : Contact) DrawLineText(painter, line, Colours::Black, 0);
    for (const InfoLine& line : Contact) DrawLineText(painter, line, Colours::Gold, 1);
}
