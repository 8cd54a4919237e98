// What the windows do when a desktop asks more of them than a fixed-size game
// window should give: a close request under a modal dialog, maximised and
// full-screen states, resizes from outside, a dialog shown again in front,
// and a player who leaves the game for another program or minimises it.
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

#include "assets/Icon.h"
#include "desktop/FixedSizeGuard.h"
#include "desktop/PictureAtStateChange.h"
#include "dialogs/ErrorReport.h"
#include "drawing/Drawing.h"
#include "drawing/WindowSurface.h"
#include "highscores/HighScoreFile.h"
#include "highscores/InputName.h"
#include "tests/widgets/DialogTestSupport.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Pixels of the image that are not black.
int Coloured(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
    return count;
}

TEST_F(DialogTest, ACloseRequestWhileADialogIsOpenIsRefusedAndTheWindowStaysWhole)
{
    bool closed = true;
    WhileOpen([&] { QTest::keyClick(&Window, Qt::Key_Escape); },  // the exit dialog
              [&](QDialog& dialog) {
                  closed = Window.close();
                  EXPECT_TRUE(dialog.isVisible());
                  QTest::keyClick(&dialog, Qt::Key_Escape);  // "Nein"
              });
    EXPECT_FALSE(closed);
    ASSERT_TRUE(Window.isVisible());
    // The images are still there: the plain picture comes back whole.
    Window.RepaintNow();
    EXPECT_GT(Coloured(OnScreen(Window)), 600 * 440 / 2);
    EXPECT_TRUE(Window.close());
}

// Alt+F4 or a title bar's close on a dialog means what its cancel means: no
// game starts, the program stays, no option is saved, and a typed name is kept.
TEST_F(DialogTest, ACloseRequestOnADialogIsItsCancel)
{
    const auto closeRequest = [](QDialog& dialog) {
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
    };
    bool startsGame = true;
    WhileOpen([&] { startsGame = Window.ShowStartGameDialog(); }, closeRequest);
    EXPECT_FALSE(startsGame) << "start-game dialog";

    WhileOpen([&] { Window.ShowExitDialog(); }, closeRequest);
    EXPECT_TRUE(Window.isVisible()) << "exit dialog";

    WhileOpen([&] { Window.FormMouseDown(90, 201); }, closeRequest);  // "Optionen"
    EXPECT_FALSE(QFile::exists(Folder.filePath(QStringLiteral("Options.ini")))) << "options dialog";

    TfrmInputName& entry = Window.InputName();
    WhileOpen(
        [&] {
            Window.State().DialogOpen = true;
            entry.ShowModal();
        },
        [&](QDialog& dialog) {
            QTest::keyClicks(&entry.EditName(), QStringLiteral("Ab"));
            closeRequest(dialog);
        });
    EXPECT_EQ(entry.result(), QDialog::Accepted) << "name entry";
    EXPECT_EQ(entry.EditName().text(), QStringLiteral("Ab"));
    EXPECT_FALSE(Window.State().DialogOpen);
}

TEST_F(DialogTest, MaximisedFullScreenAndResizedFromOutsideInOneStepOrTwoTheMainWindowReturnsToItsSizeAndPlace)
{
    const QRect placed = Window.geometry();
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        Window.setWindowState(state);
        QCoreApplication::processEvents();
        EXPECT_EQ(Window.windowState(), Qt::WindowNoState) << state;
        EXPECT_EQ(Window.geometry(), placed) << state;
    }
    Window.windowHandle()->resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.geometry(), placed);
    // A change in steps, as fluxbox maximises: first a move alone, then the
    // resize. The move belongs to the resize and goes with it.
    Window.windowHandle()->setPosition(0, 19);
    Window.windowHandle()->resize(1280, 985);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.geometry(), placed);
    Window.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.windowState(), Qt::WindowMinimized);
}

// A fixed-size window under its guard, fed the moves a manager and a player
// make; the guard takes the window's place once its events have gone quiet.
class GuardTest : public ::testing::Test {
protected:
    QWidget Window;
    FixedSizeGuard* Guard = new FixedSizeGuard(Window);
    const QPoint Placed{100, 100};

    void SetUp() override
    {
        Window.setFixedSize(300, 200);
        Window.move(Placed);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Settle();
    }

    void Settle() const
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Guard->Settling(); }, 5000))
            << "waited five seconds for the window's events to go quiet";
    }

    void RequestFullScreen()
    {
        Window.setWindowState(Qt::WindowFullScreen);
        QCoreApplication::processEvents();
    }
};

// The player's drag is the window's new place: a full-screen request after
// it leaves the window there, not where it stood before the drag.
TEST_F(GuardTest, APlayersMoveIsTheWindowsNewPlace)
{
    const QPoint dragged(400, 300);
    Window.move(dragged);
    Settle();
    RequestFullScreen();
    Settle();
    EXPECT_EQ(Window.pos(), dragged);
}

// fluxbox puts a window back a pixel off the place it was asked for: the
// guard asks once more.
TEST_F(GuardTest, AWindowPutBackAPixelOffIsAskedToItsPlaceAgain)
{
    RequestFullScreen();
    Window.move(Placed - QPoint(1, 1));
    Settle();
    Settle();
    EXPECT_EQ(Window.pos(), Placed);
}

// A manager that keeps putting the window elsewhere is asked a few times,
// then the guard gives in: the window is not moved back for ever.
TEST_F(GuardTest, AWindowKeptElsewhereIsAskedBackOnlyAFewTimes)
{
    const QPoint elsewhere(0, 0);
    int returns = 0;
    struct Manager : QObject {
        QWidget& Window;
        QPoint Elsewhere;
        int& Returns;
        QPoint Last;
        Manager(QWidget& window, QPoint elsewhere, int& returns)
            : Window(window), Elsewhere(elsewhere), Returns(returns), Last(window.pos())
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Move || Window.pos() == Last) return false;
            Last = Window.pos();
            if (Last != Elsewhere) {
                ++Returns;
                QTimer::singleShot(0, &Window, [this] { Window.move(Elsewhere); });
            }
            return false;
        }
    } manager(Window, elsewhere, returns);
    RequestFullScreen();
    Window.installEventFilter(&manager);
    Window.move(elsewhere);
    for (int settled = 0; settled < 10 && returns < 10; ++settled) Settle();
    Window.removeEventFilter(&manager);
    EXPECT_EQ(Window.pos(), elsewhere) << returns << " returns";
    // Three, not one: a manager that takes a moment to let go of a state
    // needs the later returns, and not for ever.
    EXPECT_EQ(returns, 3);
}

TEST_F(DialogTest, ADialogMadeFullScreenReturnsToItsSizeAndPlace)
{
    WhileOpen([&] { QTest::keyClick(&Window, Qt::Key_Escape); },
              [&](QDialog& dialog) {
                  const QRect placed = dialog.geometry();
                  EXPECT_EQ(placed.size(), QSize(370, 120));
                  dialog.setWindowState(Qt::WindowFullScreen);
                  QCoreApplication::processEvents();
                  EXPECT_EQ(dialog.windowState(), Qt::WindowNoState);
                  EXPECT_EQ(dialog.geometry(), placed);
                  QTest::keyClick(&dialog, Qt::Key_Escape);
              });
}

// Runs `act` once the dialog is visible again, within its new showing.
void WhenShownAgain(QDialog& dialog, const std::function<void()>& act)
{
    QTimer::singleShot(10, &dialog, [&dialog, act] {
        if (dialog.isVisible())
            act();
        else
            WhenShownAgain(dialog, act);
    });
}

TEST_F(DialogTest, TheNameEntryBroughtBackInFrontKeepsTheNameAndTakesMoreTyping)
{
    TfrmInputName& entry = Window.InputName();
    QLineEdit& field = entry.EditName();
    bool shownAgain = false;
    // The entry shows a second time, brought back in front.
    const ExpectedDialogs again([&](const QDialog& dialog) { return &dialog == &entry; }, 2);
    WhileOpen([&] {
                  Window.State().DialogOpen = true;
                  entry.ShowModal();
              },
              [&](QDialog&) {
                  QTest::keyClicks(&field, QStringLiteral("Ab"));
                  WhenShownAgain(entry, [&] {
                      shownAgain = true;
                      QCoreApplication::sendPostedEvents();
                      EXPECT_EQ(entry.focusWidget(), &field);
                      QTest::keyClicks(&field, QStringLiteral("cd"));
                      QTest::mousePress(&entry, Qt::LeftButton, {}, {175, 127});  // OK
                  });
                  entry.ReturnToFront();
              });
    EXPECT_TRUE(shownAgain);
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(field.text(), QStringLiteral("Abcd"));
    EXPECT_FALSE(Window.State().DialogOpen);
}

// A window whose picture is smaller than the window, as while a window
// manager holds it maximised for a moment.
class LargerThanItsPicture : public QWidget {
public:
    LargerThanItsPicture()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        Surface.Resize({50, 40});
        Surface.Picture().fill(Colours::Gold);
        resize(80, 60);
    }

protected:
    void paintEvent(QPaintEvent* event) override { Surface.Paint(*event); }

private:
    WindowSurface Surface{*this, [] {}};
};

TEST(WindowSurfaceTest, AWindowLargerThanItsPictureIsBlackBeyondIt)
{
    LargerThanItsPicture window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = OnScreen(window);
    ASSERT_EQ(shown.size(), QSize(80, 60));
    EXPECT_EQ(shown.pixel(49, 39), Colours::Gold.rgb());
    EXPECT_EQ(Coloured(shown.copy(50, 0, 30, 60)), 0);
    EXPECT_EQ(Coloured(shown.copy(0, 40, 80, 20)), 0);
}

// A window whose picture has a colour for each pixel, none of them pure blue.
class ColourAPixel : public QWidget {
public:
    ColourAPixel()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        Surface.Resize({600, 440});
        QImage& picture = Surface.Picture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, x / 256 * 16 + y / 256));
        resize(600, 440);
    }

protected:
    void paintEvent(QPaintEvent* event) override { Surface.Paint(*event); }

private:
    WindowSurface Surface{*this, [] {}};
};

// The screen's pixels of a window painted at `scale`, as a paint of `area`
// alone leaves them on a screen of pure blue.
QImage PaintedAt(QWidget& window, qreal scale, const QRect& area)
{
    QImage screen(window.size() * scale, QImage::Format_RGB32);
    screen.setDevicePixelRatio(scale);
    screen.fill(Qt::blue);
    window.render(&screen, area.topLeft(), QRegion(area), {});
    return screen;
}

// The well and the menu are painted again alone, and at a fractional scale
// too their pixels must land on the screen's pixels where a paint of the
// whole window puts them: Qt 6.8 (not 6.4) puts an area drawn alone at its
// corner rounded to the screen's pixels, at 1.5 half a pixel beside the rest.
TEST(WindowSurfaceTest, AnAreaPaintedAloneShowsWhatAPaintOfTheWholeWindowShowsThere)
{
    ColourAPixel window;
    for (const qreal scale : {1.25, 1.5, 2.0}) {
        const QImage whole = PaintedAt(window, scale, window.rect());
        for (const QRect& area : {QRect(193, 0, 402, 405), QRect(30, 150, 120, 221)}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", area at (" << area.x() << ", " << area.y()
                                            << ")");
            const QImage alone = PaintedAt(window, scale, area);
            int painted = 0;
            int elsewhere = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x) {
                    if (alone.pixel(x, y) == QColor(Qt::blue).rgb()) continue;
                    ++painted;
                    elsewhere += alone.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
                }
            EXPECT_GT(painted, area.width() * area.height());
            EXPECT_EQ(elsewhere, 0);
        }
    }
}

// Calls `check` with each kind of window the program has, open: the main
// window, one of its own dialogs and Qt's message box of the error report.
void ForEachKindOfWindow(TfrmMain& window, const std::function<void(const QWidget&, const char*)>& check)
{
    check(window, "main window");
    WhileOpen([&] { window.ShowExitDialog(); },
              [&](QDialog& dialog) {
                  check(dialog, "exit dialog");
                  QTest::keyClick(&dialog, Qt::Key_Escape);
              });
    WhileOpen([&] { ShowErrorReport(&window, QStringLiteral("Fehler")); },
              [&](QDialog& box) {
                  check(box, "error report");
                  box.accept();
              });
}

// Title bars and taskbars show the program's icon on each of its windows,
// pixel for pixel the picture installed for the desktop entry.
TEST_F(DialogTest, EveryWindowCarriesTheProgramsIcon)
{
    const auto carriesIcon = [](const QWidget& window, const char* which) {
        ASSERT_NE(window.windowHandle(), nullptr) << which;
        for (const int size : {16, 24, 32, 48, 64}) {
            const QImage shown = window.windowHandle()->icon().pixmap(size).toImage();
            EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32) ==
                        Art::IconPicture(size).convertToFormat(QImage::Format_ARGB32))
                << which << ", " << size << " px: shown " << shown.width() << " x " << shown.height();
        }
    };
    ForEachKindOfWindow(Window, carriesIcon);
}

// On Wayland a compositor moves a window, and sway shows one that has just
// taken the keyboard, only with its next picture: every window of the
// program, not only the main window, sends one at each change of its states.
TEST_F(DialogTest, EveryWindowSendsAPictureAtEachChangeOfItsStates)
{
    const auto watched = [](const QWidget& window, const char* which) {
        EXPECT_NE(window.findChild<PictureAtStateChange*>(QString(), Qt::FindDirectChildrenOnly), nullptr) << which;
    };
    ForEachKindOfWindow(Window, watched);
}

// A game runs in the shown window, with a block in the well's bottom-left
// cell, which is drawn while the clock runs; the clock's pace is the slowest,
// and a tick that comes meanwhile moves only a piece that is not there.
class AwayTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Window.State().Board.At(0, BoardRows - 1) = '0';
        Window.SetTimer1Interval(1000);
        Window.SetTimer1Enabled(true);
        Window.DrawPlayfield();
    }

    void TearDown() override { Window.SetTimer1Enabled(false); }

    // What the P key leaves: the clock stopped, and PAUSE in white over a
    // well without its block.
    bool ShowsPause()
    {
        const QImage screen = OnScreen(Window);
        int white = 0;
        for (int y = 195; y < 225; ++y)
            for (int x = 280; x < 420; ++x) white += At(screen, x, y) == Colours::White ? 1 : 0;
        return Window.State().Paused && !Window.Timer1Enabled() && white > 20 &&
               InkBox(screen, {194, 384, 20, 20}).isEmpty();
    }
};

struct AwayCase {
    const char* Name;
    std::function<void(QWidget& window)> Happens;
    bool Away;
    friend void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.Name; }
};

void ApplicationIs(Qt::ApplicationState state)
{
    Q_EMIT qApp->applicationStateChanged(state);
}

const AwayCase AwayCases[] = {
    {"TheKeyboardGoesToAnotherProgram", [](QWidget&) { ApplicationIs(Qt::ApplicationInactive); }, true},
    {"TheDesktopHidesTheProgram", [](QWidget&) { ApplicationIs(Qt::ApplicationHidden); }, true},
    {"TheWindowIsMinimised", [](QWidget& window) { window.setWindowState(Qt::WindowMinimized); }, true},
    {"TheProgramHasTheKeyboard", [](QWidget&) { ApplicationIs(Qt::ApplicationActive); }, false},
};

class AwayCaseTest : public AwayTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayCaseTest, APlayerWhoLeavesFindsTheGamePausedAsPLeavesItAndAnyKeyGoesOn)
{
    GetParam().Happens(Window);
    if (!GetParam().Away) {
        EXPECT_FALSE(Window.State().Paused);
        EXPECT_TRUE(Window.Timer1Enabled());
        return;
    }
    EXPECT_TRUE(ShowsPause());
    Window.setWindowState(Qt::WindowNoState);
    ApplicationIs(Qt::ApplicationActive);
    EXPECT_TRUE(ShowsPause()) << "back at the game, the player finds it paused";
    QTest::keyClick(&Window, Qt::Key_Left);
    EXPECT_FALSE(Window.State().Paused);
    EXPECT_TRUE(Window.Timer1Enabled());
}

INSTANTIATE_TEST_SUITE_P(Desktop, AwayCaseTest, ::testing::ValuesIn(AwayCases),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return info.param.Name; });

TEST_F(AwayTest, UnderADialogTheGameStaysAsTheDialogHoldsItAndPausesOnceItHasClosed)
{
    WhileOpen([&] { QTest::mousePress(&Window, Qt::LeftButton, {}, {90, 201}); },  // "Optionen"
              [&](QDialog& dialog) {
                  ApplicationIs(Qt::ApplicationInactive);
                  Window.setWindowState(Qt::WindowMinimized);
                  EXPECT_FALSE(Window.State().Paused);
                  EXPECT_TRUE(Window.Timer1Enabled());
                  QTest::keyClick(&dialog, Qt::Key_Escape);
              });
    EXPECT_TRUE(ShowsPause()) << "the window is still minimised when the dialog has closed";
}

TEST_F(AwayTest, AClosedWindowDrawsNothingWhenTheProgramLosesTheKeyboard)
{
    ASSERT_TRUE(Window.close());  // its images are released
    ApplicationIs(Qt::ApplicationInactive);
    EXPECT_FALSE(Window.State().Paused);
}

// The window system's close request for the name entry, and right behind it
// a click on "Start", queued as Qt's platform queues them: the click waits for
// the game's end, which ends as it would without it, and is lost as a click
// on a blocked window is. Before, the click started a second game's
// question inside the first game's end, before its result was stored.
TEST_F(DialogTest, AClickRightBehindTheNameEntrysCloseRequestWaitsForTheEndOfTheGame)
{
    const ExpectedDialogs any([](const QDialog&) { return true; });
    GameState& state = Window.State();
    state.Score = 50;
    Window.SetTimer1Interval(1000);
    Window.SetTimer1Enabled(true);
    const QPointF start(90, 165);
    const auto queueClick = [&] {
        for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton}})
            QWindowSystemInterface::handleMouseEvent(Window.windowHandle(), start, Window.mapToGlobal(start), buttons,
                                                     Qt::LeftButton, type);
    };

    std::vector<std::string> questions;  // the start-game dialogs, as the game stood at each
    bool closeRequested = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (modal == &Window.InputName()) {
            if (!closeRequested) {
                QWindowSystemInterface::handleCloseEvent(modal->windowHandle());
                queueClick();
                closeRequested = true;
            }
            return;
        }
        HighScoreTable table;
        ReadHighScores(FolderPath(Folder), table);
        questions.push_back(std::string(state.GameOver ? "over" : "not over") + ", " +
                            (table.Scores[0] == 50 ? "stored" : "not stored"));
        QTest::mouseClick(modal, Qt::LeftButton, {}, {80, 125});  // "Abbruch"
    });
    answer.start();

    QTest::mouseClick(&Window, Qt::LeftButton, {}, start.toPoint());  // "Start" ends the game
    answer.stop();

    EXPECT_EQ(questions, std::vector<std::string>{"over, stored"}) << "one question, once the game has ended";
    EXPECT_FALSE(Window.Timer1Enabled());
    // Qt took the queued click's place for the pointer's, and a later test's
    // move to that place would look like no move at all: the pointer goes
    // back to where the platform has it.
    const QPointF pointer = QCursor::pos();
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        Window.windowHandle(), pointer - QPointF(Window.mapToGlobal(QPoint())), pointer, Qt::NoButton, Qt::NoButton,
        QEvent::MouseMove);
}

}  // namespace
