#include "DialogWatchdog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

bool Announced(const QDialog& dialog)
{
    const auto announcements =
        QCoreApplication::instance()->findChildren<ExpectedDialogs*>(Qt::FindDirectChildrenOnly);
    for (ExpectedDialogs* announcement : announcements)
        if (announcement->Take(dialog)) return true;
    return false;
}

// Its class, and whatever else tells it apart: name, title, a message box's text.
std::string Describe(const QDialog& dialog)
{
    std::string text = dialog.metaObject()->className();
    if (!dialog.objectName().isEmpty()) text += " named \"" + dialog.objectName().toStdString() + '"';
    if (!dialog.windowTitle().isEmpty()) text += " titled \"" + dialog.windowTitle().toStdString() + '"';
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        text += " saying \"" + box->text().toStdString() + '"';
    return text;
}

}  // namespace

bool DialogWatchdog::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && !event->spontaneous() && dialog != nullptr && dialog->isWindow() && !Announced(*dialog)) {
        ADD_FAILURE() << "A dialog that the test did not expect opened: " << Describe(*dialog)
                      << ". It was closed.";
        // Queued: a modal showing enters its event loop only after the show,
        // and a close before that would leave the loop running.
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return false;
}

ExpectedDialogs::ExpectedDialogs(Fits fits, std::optional<int> count)
    : QObject(QCoreApplication::instance()), Matches(std::move(fits)), Left(count)
{
}

bool ExpectedDialogs::Take(const QDialog& dialog)
{
    if (Left == 0 || !Matches(dialog)) return false;
    if (Left) --*Left;
    return true;
}
