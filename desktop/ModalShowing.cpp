#include "desktop/ModalShowing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include "desktop/Platform.h"

namespace {

// What the player does to a window, and a close request: each would run a
// handler of the window it reaches.
bool IsInputOrCloseRequest(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

}  // namespace

ModalShowing::ModalShowing(QDialog& dialog) : QObject(&dialog), Dialog(dialog) {}

int ModalShowing::Exec(const std::function<void(bool again)>& beforeShowing)
{
    // Watches the dialog, and the rest of the program while the dialog is
    // hidden within its showing (see eventFilter).
    QCoreApplication::instance()->installEventFilter(this);
    // Qt's exec() ends when the dialog is hidden, also by ReturnToFront,
    // which means to show it anew: the loop shows it again, within the same
    // showing, until it closes by its own answer.
    int result = 0;
    bool again = false;
    do {
        ShowingAgain = false;
        beforeShowing(again);
        result = Dialog.exec();
        again = ShowingAgain;
    } while (again);
    QCoreApplication::instance()->removeEventFilter(this);
    return result;
}

void ModalShowing::ReturnToFront()
{
    if (!Dialog.isVisible() || !HadKeyboard) return;
    ShowingAgain = true;
    Dialog.hide();
}

bool ModalShowing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &Dialog) {
        if (event->type() == QEvent::Show) HadKeyboard = false;
        if (event->type() == QEvent::ActivationChange && Dialog.isActiveWindow()) HadKeyboard = true;
        return false;
    }
    // Qt blocks the other windows only while the dialog shows. When it hides,
    // its exec() still delivers the rest of the window system's events that
    // came with the hiding: a click or a close request right behind the
    // dialog's close would reach the main window before the showing has
    // returned, and run "Start" inside the game's end that showed the name
    // entry. Until the showing returns, they go nowhere, as at a blocked window.
    if (Dialog.isVisible() || !IsInputOrCloseRequest(event->type())) return false;
    event->ignore();
    return true;
}

void ReturnOpenModalToFront()
{
    if (!OnWayland()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* showing = modal->findChild<ModalShowing*>(QString(), Qt::FindDirectChildrenOnly))
        showing->ReturnToFront();
}
