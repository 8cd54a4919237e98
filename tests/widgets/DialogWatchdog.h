#pragma once
// A dialog that opens by mistake in a widget test would wait for input that
// never comes and hold the test until its time runs out. The watchdog sees
// every dialog as it shows: one the test did not announce is a failure that
// names it, and it is closed at once, so the test ends in moments.

#include <QDialog>
#include <QObject>

#include <functional>
#include <optional>

// Installed on the application for the whole run of the widget tests.
class DialogWatchdog : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Announces dialogs that a test opens on purpose and closes itself: while
// the announcement lives, the dialogs it fits are left alone. When several
// fit, the oldest announcement takes the dialog.
class ExpectedDialogs : public QObject {
    Q_OBJECT

public:
    using Fits = std::function<bool(const QDialog&)>;

    // Every dialog that `fits`, or only the next `count` of them.
    explicit ExpectedDialogs(Fits fits, std::optional<int> count = std::nullopt);

    // Whether the dialog is announced here; counts it if it is.
    bool Take(const QDialog& dialog);

private:
    Fits Matches;
    std::optional<int> Left;
};
