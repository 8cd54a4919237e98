#pragma once
// The look and behaviour that every dialog of the program shares: a
// borderless modal window centred on the main window, the stone texture with
// a gold frame, shadowed texts, rounded buttons that turn red under the
// pointer, presses of any mouse button acting at once, and a close that
// gives the main window back its plain picture before the showing returns.

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <span>

#include "desktop/ModalShowing.h"
#include "desktop/WaylandModal.h"
#include "drawing/Images.h"
#include "drawing/WindowSurface.h"
#include "engine/GameHost.h"
#include "engine/GameState.h"

class QPainter;

// What a dialog needs of the main window it opens over.
struct DialogContext {
    QWidget& Owner;  // the main window
    GameState& Game;
    const Images& Pictures;
    GameHost& Host;  // its repaint, and the folders of the levels, results and options
};

// A push button drawn by the program: the outline from (X1, Y1) to (X2, Y2),
// the coloured caption's top-left at CaptionPos.
struct DialogButton {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    QString Caption;
    QPoint CaptionPos;
    QFont Font;
    bool Hover = false;

    // Strictly inside: a point on the outline is not on the button.
    [[nodiscard]] bool Contains(QPoint p) const { return X1 < p.x() && p.x() < X2 && Y1 < p.y() && p.y() < Y2; }
    // Everything the button's drawing touches: the 2-pixel pen reaches one
    // pixel beyond the outline's corners.
    [[nodiscard]] QRect Area() const { return QRect(X1 - 1, Y1 - 1, X2 - X1 + 2, Y2 - Y1 + 2); }
};

// Sizes the dialog and centres it on the main window's outer rectangle
// (frame included), with divisions that truncate, wherever that window
// stands: placed as every window of the program is (CentreBeforeShowing).
void CenterOnMainWindow(QWidget& dialog, const QWidget& mainWindow, int width, int height);

// The texture in a grid of 128-pixel copies from the top-left corner, and a
// one-pixel gold frame along the image's edges.
void PaintDialogBackground(QPainter& painter, QSize size, const QImage& texture);

// The outline (corner ellipse 20 x 20, pen 2) and the caption over its black
// shadow, gold when plain and red when highlighted, in the button's font.
void DrawDialogButton(QPainter& painter, const DialogButton& button, bool highlighted);

// A shadowed text centred on a window `width` pixels wide: the shadow's cell
// starts at width div 2 - text width div 2, in the painter's current font.
void DrawCentredShadowText(QPainter& painter, int width, int y, const QString& text, const QColor& colour, int dx,
                           int dy);

// The base of every dialog. A derived dialog paints its contents into the
// back buffer of a full paint and handles the events it has.
class TDialog : public QDialog {
    Q_OBJECT

public:
    // The character that Escape types.
    static constexpr char16_t EscapeChar = 27;

    // Runs FormShow, then shows the dialog modally; returns when it has
    // closed, also where it was shown anew on the way (ReturnToFront). The
    // main window's timer keeps firing meanwhile.
    void ShowModal();
    // Brings the open dialog in front of every window again (ModalShowing).
    void ReturnToFront() { Showing->ReturnToFront(); }

protected:
    // Where a pointer shape that the dialog sets applies: to the whole
    // program while the dialog is open, or to the dialog's window only.
    enum class PointerScope { Application, OwnWindow };
    // Whether a highlighted button is drawn again on every move inside it, or
    // only when its highlight comes on.
    enum class HoverDrawing { EveryMove, OnChange };

    TDialog(const DialogContext& context, PointerScope pointerScope, HoverDrawing hoverDrawing);
    ~TDialog() override;

    // The handlers a dialog may have. FormShow here centres the dialog with
    // its size; a dialog that resets more calls it first.
    virtual void FormShow();
    // Runs when the dialog is shown again by ReturnToFront, once Qt has
    // given the keyboard back to it; the dialog's state stays as it was.
    virtual void FormShownAgain() {}
    virtual void FormPaint(QPainter& painter) = 0;  // the contents, over the background
    virtual void FormMouseMove(QPoint) {}
    virtual void FormMouseDown(QPoint) {}
    virtual void FormKeyPress(char16_t) {}
    virtual void FormClick() {}
    virtual void FormClose() {}
    // A close request from outside (Alt+F4, a title bar's close button, a
    // taskbar's close) means what the dialog's cancel means.
    virtual void FormCloseRequest() { reject(); }
    // Width and height at every showing.
    [[nodiscard]] virtual QSize DialogSize() const = 0;
    // Whether a full paint draws straight into the window's picture instead
    // of a back buffer that is copied there afterwards.
    [[nodiscard]] virtual bool PaintsStraightOntoWindow() const { return false; }

    // Composes the whole dialog in a back buffer and puts it on screen at once.
    void FullPaint();
    // Draws straight onto the window and puts the area on screen at once.
    void DrawOnWindow(const QRect& area, const std::function<void(QPainter&)>& draw);

    // The hover rules of the buttons for a pointer at `at`: over a button the
    // hand and the highlight; over another active area the hand; elsewhere
    // the arrow. A highlight goes off as soon as the pointer is no longer on
    // its button.
    void FollowPointer(QPoint at, std::span<DialogButton> buttons, bool overOtherActiveArea = false);
    // The button strictly under the point, if any.
    static DialogButton* ButtonAt(QPoint at, std::span<DialogButton> buttons);
    void SetPointer(Qt::CursorShape shape);

    // The close handler's part shared by the dialogs over the game: the flag
    // goes, and the main window shows its plain picture at once.
    void EndDialogOverGame();

    const DialogContext Context;

    // QDialog
    void setVisible(bool visible) override;
    void done(int result) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ComposeFullPaint();
    void PaintWhole(QImage& image);
    void RestorePointer();

    WindowSurface Surface;
    WaylandModality Modality;
    PointerScope Scope;
    HoverDrawing Hovering;
    bool PointerOverridden = false;
    ModalShowing* Showing;
};

// A page without buttons over the game (help, info, the high-score list):
// Escape or a left click anywhere closes it, and it sets no pointer shape.
class TPageDialog : public TDialog {
    Q_OBJECT

protected:
    explicit TPageDialog(const DialogContext& context)
        : TDialog(context, PointerScope::OwnWindow, HoverDrawing::OnChange)
    {
    }

    void FormKeyPress(char16_t key) override
    {
        if (key == EscapeChar) accept();
    }
    void FormClick() override { accept(); }
    void FormClose() override { EndDialogOverGame(); }
};
