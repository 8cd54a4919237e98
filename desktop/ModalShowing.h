#pragma once
// The modal showing of a dialog or report, which a Wayland compositor cannot
// bury: the open window returns in front of the main window raised over it.

#include <QObject>

#include <functional>

class QDialog;

// Shows a dialog modally, and brings it back in front of every window, with
// the keyboard, where a Wayland compositor has raised the main window over
// it or minimised it apart from the main window. Activating the dialog does
// not raise it there; showing it anew does: the dialog is hidden, which ends
// Qt's modal showing (exec), and shown again at once within the same
// showing, with its state as it was. Only a dialog that has had the keyboard
// since it was shown comes back: the main window's activation before that is
// the compositor's own, handing the keyboard on from a window that just
// closed. The rest of the program takes no input and no close request until
// the showing has returned, also where the dialog is hidden before that.
// Lives as a child of the dialog.
class ModalShowing : public QObject {
    Q_OBJECT

public:
    explicit ModalShowing(QDialog& dialog);

    // Shows the dialog modally until it closes; `beforeShowing` runs before
    // every showing, told whether it is one anew. Returns the dialog's result.
    int Exec(const std::function<void(bool again)>& beforeShowing);
    // Shows the open dialog anew, in front, if it has had the keyboard.
    void ReturnToFront();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog& Dialog;
    bool ShowingAgain = false;
    bool HadKeyboard = false;  // since it was last shown
};

// For the main window, each time it is activated: on Wayland that leaves the
// program's open modal window, if there is one, behind it or minimised, and
// the modal window returns to the front. Elsewhere the window system keeps
// a modal window in front by itself, and nothing is done.
void ReturnOpenModalToFront();
