#pragma once
// The one way the program shows an error it cannot handle where it happens:
// a modal message box with the error icon, the caption "Quaderkaskade", the
// text and an OK button.

#include <QMessageBox>
#include <QString>
#include <utility>

#include "files/IoError.h"

class QWidget;

// The text as shown: a full stop is added when the last character comes after
// '.' in character order, so that "Zu wenig Speicherplatz" ends in one but a
// text ending in ')' or '!' is left alone.
[[nodiscard]] QString ErrorReportText(const QString& text);

// A modal message box with the caption "Quaderkaskade", the text and an OK
// button, over the main window that `parent` belongs to.
void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text);

void ShowErrorReport(QWidget* parent, const QString& text);

// Runs one event handler. An error of highscores.dat ends the handler, is
// shown here, and then the program goes on; nothing is logged. Every handler
// that can reach the file runs through it, except the paint of the
// high-score list, which must not open a modal report inside a paint and
// reports its failed read once it has painted.
template <class Handler>
void GuardHandler(QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const HighScoreIoError& error) {
        ShowErrorReport(parent, QString::fromUtf8(error.what()));
    }
}
