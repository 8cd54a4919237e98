#include "dialogs/DialogFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "desktop/Centring.h"
#include "desktop/FixedSizeGuard.h"
#include "desktop/Taskbar.h"
#include "desktop/WindowFrame.h"
#include "drawing/Drawing.h"

void CenterOnMainWindow(QWidget& dialog, const QWidget& mainWindow, int width, int height)
{
    dialog.setFixedSize(width, height);
    CentreBeforeShowing(dialog, [&mainWindow] { return OuterRectangle(mainWindow); });
}

void PaintDialogBackground(QPainter& painter, QSize size, const QImage& texture)
{
    for (int y = 0; y < size.height(); y += texture.height())
        for (int x = 0; x < size.width(); x += texture.width()) CopyImage(painter, {x, y}, texture);
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    DrawLine(painter, {0, 0}, {right, 0}, Colours::Gold);
    DrawLine(painter, {right, 0}, {right, bottom}, Colours::Gold);
    DrawLine(painter, {right, bottom}, {0, bottom}, Colours::Gold);
    DrawLine(painter, {0, bottom}, {0, 0}, Colours::Gold);
}

void DrawDialogButton(QPainter& painter, const DialogButton& button, bool highlighted)
{
    const QColor& colour = highlighted ? Colours::HoverRed : Colours::Gold;
    DrawRoundedOutline(painter, button.X1, button.Y1, button.X2, button.Y2, colour);
    painter.setFont(button.Font);
    DrawShadowText(painter, button.CaptionPos.x() + 1, button.CaptionPos.y() + 1, button.Caption, colour, 1, 1);
}

void DrawCentredShadowText(QPainter& painter, int width, int y, const QString& text, const QColor& colour, int dx,
                           int dy)
{
    DrawShadowText(painter, width / 2 - TextWidth(painter, text) / 2, y, text, colour, dx, dy);
}

TDialog::TDialog(const DialogContext& context, PointerScope pointerScope, HoverDrawing hoverDrawing)
    : QDialog(&context.Owner, Qt::Dialog | Qt::FramelessWindowHint),
      Context(context),
      Surface(*this,
              [this] {
                  // The window system asks for a paint: compose the whole dialog.
                  ComposeFullPaint();
              }),
      Modality(*this),
      Scope(pointerScope),
      Hovering(hoverDrawing),
      Showing(new ModalShowing(*this))
{
    setModal(true);
    setMouseTracking(true);
    // Every paint covers what it paints; black shows only before the first one.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Colours::Black);
    setPalette(black);
    new FixedSizeGuard(*this);
    QWidget& owner = context.Owner;
    KeepCentredOn(*this, owner, [&owner] { return OuterRectangle(owner); });
}

TDialog::~TDialog()
{
    RestorePointer();
}

void TDialog::ShowModal()
{
    FormShow();
    // Not always one exec(): each return to the front ends one, and the
    // dialog is shown anew with its state as it was.
    Showing->Exec([this](bool again) {
        // One taskbar entry for the program: the main window's.
        StayOffTaskbar(*this);
        // Queued, so that it runs inside the showing, after Qt's own focus handling.
        if (again) QMetaObject::invokeMethod(this, &TDialog::FormShownAgain, Qt::QueuedConnection);
    });
}

void TDialog::FormShow()
{
    const QSize size = DialogSize();
    CenterOnMainWindow(*this, Context.Owner, size.width(), size.height());
    Surface.Resize(size);
}

void TDialog::ComposeFullPaint()
{
    if (PaintsStraightOntoWindow()) {
        PaintWhole(Surface.Picture());
        return;
    }
    // Composed in a back buffer and shown in one copy, so no half-drawn state is seen.
    QImage backBuffer = MakeBackBuffer(width(), height());
    PaintWhole(backBuffer);
    QPainter window(&Surface.Picture());
    CopyImage(window, {0, 0}, backBuffer);
}

void TDialog::PaintWhole(QImage& image)
{
    QPainter painter(&image);
    PaintDialogBackground(painter, image.size(), Context.Pictures.DialogTexture);
    FormPaint(painter);
}

void TDialog::FullPaint()
{
    ComposeFullPaint();
    Surface.Show(rect());
}

void TDialog::DrawOnWindow(const QRect& area, const std::function<void(QPainter&)>& draw)
{
    Surface.Draw(area, draw);
}

DialogButton* TDialog::ButtonAt(QPoint at, std::span<DialogButton> buttons)
{
    for (DialogButton& button : buttons)
        if (button.Contains(at)) return &button;
    return nullptr;
}

void TDialog::FollowPointer(QPoint at, std::span<DialogButton> buttons, bool overOtherActiveArea)
{
    DialogButton* under = ButtonAt(at, buttons);
    // A quick move can jump from one button straight onto another: the
    // highlight of the one left behind goes off all the same.
    for (DialogButton& button : buttons) {
        if (&button == under || !button.Hover) continue;
        DrawOnWindow(button.Area(), [&](QPainter& painter) { DrawDialogButton(painter, button, false); });
        button.Hover = false;
    }
    if (under == nullptr) {
        SetPointer(overOtherActiveArea ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (under->Hover && Hovering == HoverDrawing::OnChange) return;
    SetPointer(Qt::PointingHandCursor);
    DrawOnWindow(under->Area(), [&](QPainter& painter) { DrawDialogButton(painter, *under, true); });
    under->Hover = true;
}

void TDialog::SetPointer(Qt::CursorShape shape)
{
    if (Scope == PointerScope::OwnWindow) {
        setCursor(shape);
        return;
    }
    // The shape holds for the whole program while the dialog is open, also
    // where the pointer leaves the dialog, and goes when the dialog closes.
    if (PointerOverridden) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        PointerOverridden = true;
    }
}

void TDialog::RestorePointer()
{
    if (!PointerOverridden) return;
    QGuiApplication::restoreOverrideCursor();
    PointerOverridden = false;
}

void TDialog::EndDialogOverGame()
{
    Context.Game.DialogOpen = false;
    Context.Host.RepaintNow();
}

void TDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible)
        Modality.Shown();
    else
        Modality.Hidden();
}

void TDialog::closeEvent(QCloseEvent* event)
{
    if (isVisible()) FormCloseRequest();
    // Closed by its own answer, or still open where the answer keeps it so.
    event->setAccepted(!isVisible());
}

void TDialog::done(int result)
{
    RestorePointer();
    // The main window has its plain picture back before the showing returns.
    FormClose();
    QDialog::done(result);
}

void TDialog::paintEvent(QPaintEvent* event)
{
    Surface.Paint(*event);
}

void TDialog::mouseMoveEvent(QMouseEvent* event)
{
    FormMouseMove(PixelUnderPointer(*event));
}

void TDialog::mousePressEvent(QMouseEvent* event)
{
    // Any button, at once: there is no test of the release.
    FormMouseDown(PixelUnderPointer(*event));
}

void TDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(PixelUnderPointer(*event))) FormClick();
}

void TDialog::keyPressEvent(QKeyEvent* event)
{
    // Not QDialog's handling: Escape closes only the dialogs that say so, and
    // Enter presses no default button.
    if (event->key() == Qt::Key_Escape)
        FormKeyPress(EscapeChar);
    else if (!event->text().isEmpty())
        FormKeyPress(event->text().front().unicode());
}
