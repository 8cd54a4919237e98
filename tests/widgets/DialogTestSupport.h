#pragma once
// Driving modal dialogs from a test: the input is scheduled before the
// dialog opens and runs inside its event loop.

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DialogWatchdog.h"
#include "dialogs/DialogFrame.h"
#include "mainwindow/Unit1.h"

inline std::filesystem::path FolderPath(const QTemporaryDir& dir)
{
    return QFile::encodeName(dir.path()).toStdString();
}

// What the window system shows of a window now, without asking for a new paint.
inline QImage OnScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A pointer move delivered to the window itself. (QTest moves the offscreen
// platform's pointer, which sends the move to whichever window it finds
// first at that place, and drops a move to where the pointer already is.)
inline void MoveTo(QWidget& window, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
}

// Types the characters one key press each, also those beyond ASCII that
// QTest's key clicks do not know.
inline void TypeText(QWidget& target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&target, &release);
    }
}

// Calls `open`, which shows a dialog modally, and runs `act` on that dialog
// once it is open. `act` must close it; a dialog still open afterwards is a
// failure and is closed, so that a faulty dialog cannot hang the tests. Only
// the first dialog to show is expected: the watchdog closes any further one.
inline void WhileOpen(const std::function<void()>& open, const std::function<void(QDialog&)>& act)
{
    const ExpectedDialogs expected([](const QDialog&) { return true; }, 1);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog is open";
            return;
        }
        ran = true;
        // Its first paint is on screen before the test looks.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::sendPostedEvents();
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
    open();
    EXPECT_TRUE(ran);
}

// A main window on a fresh program folder, shown.
class DialogTest : public ::testing::Test {
protected:
    QTemporaryDir Folder;
    TfrmMain Window{FolderPath(Folder)};

    void SetUp() override
    {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
};
