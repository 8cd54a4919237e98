#include "dialogs/ErrorReport.h"

#include <QMessageBox>

#include "mainwindow/BuiltInFont.h"

QString ErrorReportText(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
    return text;
}

void ShowErrorReport(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quaderkaskade"), ErrorReportText(text),
                    QMessageBox::Ok, parent);
    // The texts are the program's own and plain; a '<' in one must not turn it into markup.
    box.setTextFormat(Qt::PlainText);
    // Qt draws the box, in the game's built-in face at the desktop's size.
    QFont font = box.font();
    font.setFamily(QtFamilyOf(BuiltInFace::Sans));
    box.setFont(font);
    box.exec();
}
