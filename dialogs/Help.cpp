#include "dialogs/Help.h"

#include <QPainter>

#include <array>

#include "drawing/Drawing.h"

namespace {

struct HelpLine {
    QPoint At;  // of the black copy
    const char16_t* Text;
};

// The old spelling ("daß", "läßt") and the blank at the end of line 13 are
// part of the page.
constexpr std::array<HelpLine, 18> Lines{{
    {{20, 55}, u"Setzen Sie die herabfallenden Steine so zusammen, daß vollständige Zeilen entstehen."},
    {{20, 71}, u"Wenn eine Zeile vollständig ist wird diese abgebaut und Sie erhalten Punkte dafür."},
    {{20, 88}, u"Bauen Sie möglichst viele Zeilen gleichzeitig ab, denn das gibt mehr Punkte!"},
    {{50, 104}, u"1 Zeile: 100 Punkte"},
    {{50, 120}, u"2 Zeilen: 300 Punkte"},
    {{50, 136}, u"3 Zeilen: 600 Punkte"},
    {{50, 152}, u"4 Zeilen: 1000 Punkte"},
    {{20, 168}, u"Die Steuerung gestaltet sich recht einfach: mit den Pfeil-Tasten LINKS und RECHTS"},
    {{20, 184}, u"bewegen Sie einen fallenden Block in die entsprechende Richtung."},
    {{20, 200}, u"Die Pfeil-Taste UNTEN läßt den Stein schneller fallen."},
    {{20, 216}, u"Durch Betätigung der Pfeil-Taste OBEN oder STRG drehen Sie einen Block."},
    {{20, 232}, u"Drücken Sie die Taste P, um das Spiel zu pausieren."},
    {{20, 252}, u"Außerdem gibt es folgende Bonusgegenstände, die Ihnen das Leben erleichtern "},
    {{20, 268}, u"oder aber auch erschweren werden:"},
    {{80, 291}, u"Explodiert und zerstört dadurch die Blöcke im Umkreis. Sprengradius: 1"},
    {{80, 306}, u"Für jeden durch die Explosion zerstörte Stein erhalten Sie 30 Punkte."},
    {{80, 331}, u"Explodiert und zerstört dadurch die Blöcke im Umkreis. Sprengradius: 2"},
    {{80, 346}, u"Für jeden durch die Explosion zerstörte Stein erhalten Sie 30 Punkte."},
}};

constexpr int BombTileColumn = 8;      // blast radius 1
constexpr int DynamiteTileColumn = 7;  // blast radius 2
constexpr QPoint BombPictureAt{50, 296};
constexpr QPoint DynamitePictureAt{50, 336};

}  // namespace

TfrmHelp::TfrmHelp(const DialogContext& context)
    : TPageDialog(context)
{
}

void TfrmHelp::FormPaint(QPainter& painter)
{
    painter.setFont(ArialFont(14, false));
    DrawCentredShadowText(painter, DialogSize().width(), 15, QStringLiteral("Hilfe zu Quaderkaskade"), Colours::Gold,
                          2, 1);
    // All shadows first, then all gold copies.
    painter.setFont(ArialFont(10, false));
    for (const HelpLine& line : Lines)
        DrawText(painter, line.At.x(), line.At.y(), QString::fromUtf16(line.Text), Colours::Black);
    for (const HelpLine& line : Lines)
        DrawText(painter, line.At.x() - 1, line.At.y() - 1, QString::fromUtf16(line.Text), Colours::Gold);
    DrawBonusPictures(painter);
}

void TfrmHelp::DrawBonusPictures(QPainter& painter) const
{
    const Images& pictures = Context.Pictures;
    // The bombs look the same in every style; the style chosen is as good as any.
    const int style = Context.Game.BlockStyle;
    // The texture behind each bomb comes from the page itself, which the
    // painter is drawing on; the bomb is put together in a scratch image and
    // copied back.
    const QImage& page = dynamic_cast<const QImage&>(*painter.device());
    QImage scratch = MakeBackBuffer(SpriteLayout::TileSize, SpriteLayout::TileSize);
    DrawMasked(page, BombPictureAt, pictures.Tiles.At(style, BombTileColumn), pictures.RoundBombMask, scratch, {0, 0});
    CopyImage(painter, BombPictureAt, scratch);
    DrawMasked(page, DynamitePictureAt, pictures.Tiles.At(style, DynamiteTileColumn), pictures.DynamiteMask, scratch,
               {0, 0});
    CopyImage(painter, DynamitePictureAt, scratch);
}
