#include "dialogs/Options.h"

#include <QPainter>

#include <optional>
#include <string>

#include "dialogs/OptionsFile.h"
#include "drawing/Drawing.h"

namespace {

constexpr int StyleCount = 4;
constexpr int StylePitch = 30;
// The strip of the four choices, each a 26 x 26 frame place with its tile
// 3 pixels inside.
constexpr QPoint StripAt{142, 99};
constexpr QSize StripSize{116, 26};
constexpr QPoint TileInFrame{3, 3};
const QString GridLabel = QStringLiteral("Gitter anzeigen");

// The check box and its label, and beyond the label out to x 190.
bool OnGrid(QPoint at)
{
    return 30 < at.x() && at.x() < 191 && 70 < at.y() && at.y() < 88;
}

// A style's tile less its left column and top row.
std::optional<int> StyleAt(QPoint at)
{
    for (int style = 0; style < StyleCount; ++style) {
        const int left = 145 + StylePitch * style;
        if (left < at.x() && at.x() < left + 20 && 102 < at.y() && at.y() < 122) return style;
    }
    return std::nullopt;
}

// The picture a painter draws on: the dialog's back buffer in a full paint,
// the window's picture otherwise.
const QImage& PictureOf(const QPainter& painter)
{
    return dynamic_cast<const QImage&>(*painter.device());
}

}  // namespace

TfrmOptions::TfrmOptions(const DialogContext& context)
    : TDialog(context, PointerScope::Application, HoverDrawing::OnChange),
      Buttons{{
          {20, 150, 140, 180, QStringLiteral("Abbruch"), {40, 153}, ArialFont(14, true)},
          {160, 150, 280, 180, QStringLiteral("OK"), {204, 153}, ArialFont(14, true)},
      }}
{
}

void TfrmOptions::FormShow()
{
    SavedBlockStyle = Context.Game.BlockStyle;
    SavedShowGrid = Context.Game.ShowGrid;
    OkClicked = false;
    for (DialogButton& button : Buttons) button.Hover = false;
    TDialog::FormShow();
}

void TfrmOptions::FormPaint(QPainter& painter)
{
    painter.setFont(ArialFont(14, true));
    DrawCentredShadowText(painter, DialogSize().width(), 10, QStringLiteral("OPTIONEN"), Colours::Gold, 2, 2);
    DrawGridChoice(painter);
    // The gold copy stands beside its shadow, not above it.
    DrawShadowText(painter, 31, 100, QStringLiteral("Block-Typ:"), Colours::Gold, 1, 0);
    DrawStyleStrip(painter);
    for (const DialogButton& button : Buttons) DrawDialogButton(painter, button, false);
}

void TfrmOptions::DrawGridChoice(QPainter& painter) const
{
    const Images& pictures = Context.Pictures;
    CopyImage(painter, {30, 70}, Context.Game.ShowGrid ? pictures.CheckBoxOn : pictures.CheckBoxOff);
    painter.setFont(ArialFont(14, true));
    DrawShadowText(painter, 53, 67, GridLabel, Colours::Gold, 1, 1);
}

void TfrmOptions::DrawStyleStrip(QPainter& target) const
{
    const Images& pictures = Context.Pictures;
    const QImage& picture = PictureOf(target);
    const int chosen = Context.Game.BlockStyle;
    // The strip's ground is the texture's own top-left corner, not the part
    // of the texture that lies under the strip in the dialog.
    QImage strip = MakeBackBuffer(StripSize.width(), StripSize.height());
    CopyPixels(strip, {0, 0}, pictures.DialogTexture, QRect({0, 0}, StripSize));
    const QPoint frame(StylePitch * chosen, 0);
    DrawMasked(picture, StripAt + frame, pictures.StyleFrame, pictures.StyleFrameMask, strip, frame);
    for (int style = 0; style < StyleCount; ++style) {
        const QImage& tile = pictures.Tiles.At(style, 0);
        const QPoint at = QPoint(StylePitch * style, 0) + TileInFrame;
        // Only the gem has see-through corners.
        if (style == 1)
            DrawMasked(picture, StripAt + at, tile, pictures.GemMask, strip, at);
        else
            CopyPixels(strip, at, tile, tile.rect());
    }
    CopyImage(target, StripAt, strip);
}

void TfrmOptions::FormMouseMove(QPoint at)
{
    FollowPointer(at, Buttons, OnGrid(at) || StyleAt(at).has_value());
}

void TfrmOptions::FormMouseDown(QPoint at)
{
    if (OnGrid(at)) {
        ToggleGrid();
    } else if (const std::optional<int> style = StyleAt(at)) {
        ChooseStyle(*style);
    } else if (Buttons[Abbruch].Contains(at)) {
        reject();
    } else if (Buttons[Ok].Contains(at)) {
        OkClicked = true;
        accept();
    }
}

void TfrmOptions::ToggleGrid()
{
    Context.Game.ShowGrid = !Context.Game.ShowGrid;
    // The label is drawn again over itself on its transparent ground; the
    // band from the check box to the right edge holds both.
    DrawOnWindow(QRect(30, 66, DialogSize().width() - 30, 26), [this](QPainter& painter) { DrawGridChoice(painter); });
}

void TfrmOptions::ChooseStyle(int style)
{
    Context.Game.BlockStyle = static_cast<std::int8_t>(style);
    DrawOnWindow(QRect(StripAt, StripSize), [this](QPainter& painter) { DrawStyleStrip(painter); });
}

void TfrmOptions::FormKeyPress(char16_t key)
{
    // A cancel: OkClicked stays false.
    if (key == EscapeChar) reject();
}

void TfrmOptions::FormClose()
{
    GameState& game = Context.Game;
    const std::filesystem::path folder = Context.Host.OptionsDir();
    std::optional<std::string> failure;
    if (OkClicked) {
        failure = WriteOptions(game, folder);
    } else {
        game.BlockStyle = SavedBlockStyle;
        game.ShowGrid = SavedShowGrid;
    }
    if (failure) {
        // The player learns why while the game still stands behind the hatch.
        // Reading the file now would bring back the options of before; the
        // ones just chosen stay in force for this run instead.
        Context.Host.ShowMessage(*failure);
    } else {
        ReadOptions(game, folder);
    }
    EndDialogOverGame();
}
