// The common error report: the text it shows, the message box, and the one
// boundary that turns a file error into that box.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "dialogs/ErrorReport.h"

namespace {

TEST(ErrorReportTextTest, FullStopOnlyAfterCharactersThatComeAfterIt) {
    struct Case {
        const char* Text;
        const char* Shown;
    };
    constexpr std::array cases{
        Case{"Zu wenig Speicherplatz", "Zu wenig Speicherplatz."},
        Case{"E/A-Fehler 103", "E/A-Fehler 103."},
        Case{"Größe ä", "Größe ä."},
        Case{"Ende/", "Ende/."},  // '/' is the character right after '.'
        Case{"Ende.", "Ende."},
        Case{"Ende-", "Ende-"},   // '-' is the character right before '.'
        Case{"Fehler!", "Fehler!"},
        Case{"Fehler (5)", "Fehler (5)"},
        Case{"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorReportText(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Shown)) << c.Text;
    }
}

// What a message box showed before the test closed it with its OK button.
struct SeenBox {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Title;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::StandardButtons Buttons;
    QWidget* Parent = nullptr;
    Qt::WindowFlags Flags;
    bool Modal = false;
    QRect Geometry;
};

// Watches the event loop of a modal box: the first box that comes up is taken
// down and closed through its OK button.
class BoxCloser {
public:
    BoxCloser() {
        Timer.setInterval(0);
        QObject::connect(&Timer, &QTimer::timeout, [this] { CloseBox(); });
        Timer.start();
    }
    [[nodiscard]] const std::optional<SeenBox>& Seen() const { return Box; }

private:
    void CloseBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        Timer.stop();
        Box = SeenBox{box->icon(),          box->windowTitle(),  box->text(),
                      box->textFormat(),    box->standardButtons(), box->parentWidget(),
                      box->windowFlags(),   box->isModal(),      box->geometry()};
        box->button(QMessageBox::Ok)->click();
    }

    QTimer Timer;
    std::optional<SeenBox> Box;
};

TEST(ErrorReportTest, ShowsAModalErrorBoxWithOkOverItsParent) {
    QWidget window;
    const BoxCloser closer;
    ShowErrorReport(&window, QStringLiteral("Dateizugriff verweigert"));

    ASSERT_TRUE(closer.Seen());
    EXPECT_EQ(closer.Seen()->Icon, QMessageBox::Critical);
    EXPECT_EQ(closer.Seen()->Title, "Quaderkaskade");
    EXPECT_EQ(closer.Seen()->Text, "Dateizugriff verweigert.");
    EXPECT_EQ(closer.Seen()->Buttons, QMessageBox::Ok);
    EXPECT_EQ(closer.Seen()->Format, Qt::PlainText);
    EXPECT_EQ(closer.Seen()->Parent, &window);
}

// Centred with divisions that truncate, as the program's own dialogs are.
QPoint Centred(const QRect& area, QSize size) {
    return {area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2};
}

TEST(ErrorReportTest, IsAModalChildOfTheMainWindowCentredOnItWithOnlyACloseButton) {
    QWidget window;
    window.setGeometry(37, 91, 600, 440);
    window.show();
    QDialog dialog(&window);  // a report from a dialog over the main window
    const BoxCloser closer;
    ShowErrorReport(&dialog, QStringLiteral("Dateizugriff verweigert"));

    ASSERT_TRUE(closer.Seen());
    const SeenBox& box = *closer.Seen();
    // The main window's transient child, as the program's own dialogs are.
    EXPECT_EQ(box.Parent, &window);
    EXPECT_TRUE(box.Modal);
    EXPECT_TRUE(box.Flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(box.Flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(box.Flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(box.Flags.testFlag(Qt::WindowMinimizeButtonHint));
    // Wide enough for a title bar that shows "Quaderkaskade" whole.
    EXPECT_GE(box.Geometry.width(), 300);
    EXPECT_EQ(box.Geometry.topLeft(), Centred(window.frameGeometry(), box.Geometry.size()));
}

TEST(ErrorReportTest, StandsCentredOnTheScreenBeforeTheMainWindowShows) {
    QWidget window;  // made, not shown yet: a report at start-up
    const BoxCloser closer;
    ShowErrorReport(&window, QStringLiteral("Dateizugriff verweigert"));

    ASSERT_TRUE(closer.Seen());
    EXPECT_EQ(closer.Seen()->Geometry.topLeft(),
              Centred(window.screen()->geometry(), closer.Seen()->Geometry.size()));
}

TEST(ErrorReportTest, GuardShowsAFileErrorAndEndsOnlyTheHandler) {
    const BoxCloser closer;
    bool finished = false;
    GuardHandler(nullptr, [&] {
        throw HighScoreIoError(100);
        finished = true;
    });

    EXPECT_FALSE(finished);
    ASSERT_TRUE(closer.Seen());
    EXPECT_EQ(closer.Seen()->Text, "Versuch hinter dem Dateiende zu lesen.");
}

TEST(ErrorReportTest, GuardShowsNothingWhenTheHandlerSucceeds) {
    const BoxCloser closer;
    int runs = 0;
    GuardHandler(nullptr, [&] { ++runs; });
    QApplication::processEvents();  // a box would have come up by now
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(closer.Seen());
}

TEST(ErrorReportTest, GuardLetsOtherErrorsThrough) {
    EXPECT_THROW(GuardHandler(nullptr, [] { throw std::logic_error("kein Dateifehler"); }), std::logic_error);
}

// The QApplication lives as long as the tests run, but not while CTest only
// lists them: listing needs no display.
class QtApplication : public testing::Environment {
public:
    QtApplication(int& argc, char** argv) : Argc(argc), Argv(argv) {}
    void SetUp() override { App = std::make_unique<QApplication>(Argc, Argv); }
    void TearDown() override { App.reset(); }

private:
    int& Argc;
    char** Argv;
    std::unique_ptr<QApplication> App;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new QtApplication(argc, argv));
    return RUN_ALL_TESTS();
}
