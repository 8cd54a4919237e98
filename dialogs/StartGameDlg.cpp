/*
 * Asks whether a new game has levels, showing the current WithLevels value as two marks of which
 * one is checked. A press on a choice changes the shared game state at once and repaints, and
 * nothing here restores the old value, so it outlasts "Abbruch" too. Both buttons and a close
 * request end in accept(), so Tag, not the dialog's result, tells them apart.
 */
#include "dialogs/StartGameDlg.h"

#include <QPainter>

#include "drawing/Drawing.h"

namespace {

// The two choices: a mark and a label each; a press anywhere on the strip
// right of the mark's left column chooses.
bool OnChoiceWithLevels(QPoint at)
{
    // The bounds are exclusive: y 51 to 65 hits here and 76 to 90 in the other strip, so a press
    // at y 70 chooses neither.
    return 90 < at.x() && at.x() < 210 && 50 < at.y() && at.y() < 66;
}

bool OnChoiceWithoutLevels(QPoint at)
{
    return 90 < at.x() && at.x() < 210 && 75 < at.y() && at.y() < 91;
}

}  // namespace

TfrmStartGame::TfrmStartGame(const DialogContext& context)
    : TDialog(context, PointerScope::Application, HoverDrawing::OnChange),
      Buttons{{
          {20, 110, 140, 140, QStringLiteral("Abbruch"), {40, 114}, ArialFont(14, true)},
          {160, 110, 280, 140, QStringLiteral("OK"), {204, 114}, ArialFont(14, true)},
      }}
{
}

void TfrmStartGame::FormShow()
{
    // OK does not set Tag itself, so a 1 left from an earlier showing would turn it into a cancel.
    Tag = 0;
    for (DialogButton& button : Buttons) button.Hover = false;
    TDialog::FormShow();
}

void TfrmStartGame::FormPaint(QPainter& painter)
{
    const Images& pictures = Context.Pictures;
    const bool withLevels = Context.Game.WithLevels;
    painter.setFont(ArialFont(14, true));
    DrawCentredShadowText(painter, DialogSize().width(), 17, QStringLiteral("Wie möchten Sie spielen?"),
                          Colours::Gold, 2, 2);
    CopyImage(painter, {90, 50}, withLevels ? pictures.CheckBoxOn : pictures.CheckBoxOff);
    CopyImage(painter, {90, 75}, withLevels ? pictures.CheckBoxOff : pictures.CheckBoxOn);
    // Both shadows first, then both labels.
    painter.setFont(ArialFont(12, true));
    DrawText(painter, 113, 49, QStringLiteral("mit Levels"), Colours::Black);
    DrawText(painter, 113, 74, QStringLiteral("ohne Levels"), Colours::Black);
    DrawText(painter, 112, 48, QStringLiteral("mit Levels"), Colours::Gold);
    DrawText(painter, 112, 73, QStringLiteral("ohne Levels"), Colours::Gold);
    for (const DialogButton& button : Buttons) DrawDialogButton(painter, button, false);
}

void TfrmStartGame::FormMouseMove(QPoint at)
{
    FollowPointer(at, Buttons, OnChoiceWithLevels(at) || OnChoiceWithoutLevels(at));
}

void TfrmStartGame::FormMouseDown(QPoint at)
{
    if (OnChoiceWithLevels(at) || OnChoiceWithoutLevels(at)) {
        // One of the two strips was hit, so false here means the choice without levels.
        Context.Game.WithLevels = OnChoiceWithLevels(at);
        FullPaint();
    } else if (Buttons[Abbruch].Contains(at)) {
        Tag = 1;
        accept();
    } else if (Buttons[Ok].Contains(at)) {
        accept();
    }
}

// Closed from outside, the dialog answers as "Abbruch" does: no game starts.
void TfrmStartGame::FormCloseRequest()
{
    Tag = 1;
    accept();
}
