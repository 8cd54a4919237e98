#include "dialogs/ExitDlg.h"

#include <QCoreApplication>
#include <QPainter>

#include "drawing/Drawing.h"

TfrmExit::TfrmExit(const DialogContext& context)
    : TDialog(context, PointerScope::Application, HoverDrawing::EveryMove),
      Buttons{{
          {50, 70, 170, 100, QStringLiteral("Nein"), {90, 74}, ArialFont(14, false)},
          {190, 70, 310, 100, QStringLiteral("Ja"), {239, 74}, ArialFont(14, false)},
      }}
{
}

void TfrmExit::FormShow()
{
    for (DialogButton& button : Buttons) button.Hover = false;
    TDialog::FormShow();
}

void TfrmExit::FormPaint(QPainter& painter)
{
    painter.setFont(ArialFont(14, false));
    DrawCentredShadowText(painter, DialogSize().width(), 30, QStringLiteral("Möchten Sie das Spiel wirklich beenden?"),
                          Colours::Gold, 2, 1);
    for (const DialogButton& button : Buttons) DrawDialogButton(painter, button, false);
}

void TfrmExit::FormMouseMove(QPoint at)
{
    FollowPointer(at, Buttons);
}

void TfrmExit::FormMouseDown(QPoint at)
{
    if (Buttons[Nein].Contains(at)) {
        reject();
    } else if (Buttons[Ja].Contains(at)) {
        // Every event loop ends, the nested ones of dialogs included, and the
        // program returns from main with status 0. The close handler does not
        // run and nothing is saved: results and options were saved when they
        // were made.
        QCoreApplication::exit(0);
    }
}

void TfrmExit::FormKeyPress(char16_t key)
{
    if (key == EscapeChar) reject();
}

void TfrmExit::FormClose()
{
    EndDialogOverGame();
}
