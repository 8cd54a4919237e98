#include "desktop/ModalShowing.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include "desktop/Platform.h"

ModalShowing::ModalShowing(QDialog& dialog) : QObject(&dialog), Dialog(dialog)
{
    dialog.installEventFilter(this);
}

int ModalShowing::Exec(const std::function<void(bool again)>& beforeShowing)
{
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
    if (watched == &Dialog && event->type() == QEvent::Show) HadKeyboard = false;
    if (watched == &Dialog && event->type() == QEvent::ActivationChange && Dialog.isActiveWindow())
        HadKeyboard = true;
    return false;
}

void ReturnOpenModalToFront()
{
    if (!OnWayland()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* showing = modal->findChild<ModalShowing*>(QString(), Qt::FindDirectChildrenOnly))
        showing->ReturnToFront();
}
