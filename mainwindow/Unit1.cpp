#include "mainwindow/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTime>

#include <utility>

#include "dialogs/ErrorReport.h"
#include "dialogs/OptionsFile.h"
#include "engine/Tick.h"
#include "highscores/HighScoreFile.h"
#include "mainwindow/Drawing.h"
#include "mainwindow/Menu.h"
#include "mainwindow/Playfield.h"
#include "mainwindow/ProgramFolder.h"

namespace {

const QString Title = QStringLiteral("Quaderkaskade");
constexpr int InitialTimer1Interval = 600;

// The window shows hatched behind a dialog: a black line on every even row.
void DrawHatch(QImage& window)
{
    QPainter painter(&window);
    for (int y = 0; y < window.height(); y += 2) DrawLine(painter, {0, y}, {window.width(), y}, Colours::Black);
}

}  // namespace

Key ToKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Control: return Key::Ctrl;
    case Qt::Key_P: return Key::P;
    case Qt::Key_Escape: return Key::Escape;
    default: return Key::Other;
    }
}

TfrmMain::TfrmMain(std::filesystem::path programDir)
    : Folder(std::move(programDir))
{
    SetUpWindow();
    GameTimer.setTimerType(Qt::PreciseTimer);  // a coarse timer drifts by several percent
    GameTimer.setInterval(InitialTimer1Interval);
    connect(&GameTimer, &QTimer::timeout, this, [this] { GuardHandler(this, [this] { Timer1Timer(Game, *this); }); });
    FormCreate();
    CentreOnScreen();
}

std::filesystem::path TfrmMain::ApplicationDir()
{
    return ExecutableFolder();
}

void TfrmMain::SetUpWindow()
{
    setWindowTitle(Title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette black = palette();
    black.setColor(QPalette::Window, Colours::Black);
    setPalette(black);
    // Every paint covers the whole area it paints, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TfrmMain::FormCreate()
{
    Pictures = CreateImages();
    setFixedSize(Pictures.WindowBackground.size());
    WindowPicture = MakeBackBuffer(width(), height());
    Game.MenuHover.fill(false);
    // An error here is reported and skips the rest; the window opens all the same.
    GuardHandler(this, [this] {
        EnsureHighScoreFile(ProgramDir(), Game.HighScores);
        ReadOptions(Game, ProgramDir());
    });
}

void TfrmMain::FormClose()
{
    FreeImages(Pictures);
}

void TfrmMain::CentreOnScreen()
{
    const QRect screenArea = screen()->geometry();
    move(screenArea.center() - rect().center());
}

bool TfrmMain::Timer1Enabled() const
{
    return GameTimer.isActive();
}

void TfrmMain::SetTimer1Enabled(bool enabled)
{
    // Enabling a running timer must not restart its count.
    if (enabled == GameTimer.isActive()) return;
    if (enabled)
        GameTimer.start();
    else
        GameTimer.stop();
}

int TfrmMain::Timer1Interval() const
{
    return GameTimer.interval();
}

void TfrmMain::SetTimer1Interval(int ms)
{
    GameTimer.setInterval(ms);
}

void TfrmMain::DrawPlayfield()
{
    ComposePlayfield(Game, Pictures, Timer1Enabled(), Timer1Interval());
    CopyToWindow(Pictures.PlayfieldBuffer, PlayfieldLayout::WindowRect.topLeft());
}

void TfrmMain::DrawMenu()
{
    CopyToWindow(ComposeMenu(Pictures, Game.MenuHover), MenuLayout::WindowRect.topLeft());
}

void TfrmMain::FormPaint()
{
    QPainter painter(&WindowPicture);
    CopyImage(painter, {0, 0}, Pictures.WindowBackground);
    ComposePlayfield(Game, Pictures, Timer1Enabled(), Timer1Interval());
    CopyImage(painter, PlayfieldLayout::WindowRect.topLeft(), Pictures.PlayfieldBuffer);
    CopyImage(painter, MenuLayout::WindowRect.topLeft(), ComposeMenu(Pictures, Game.MenuHover));
    painter.end();
    if (Game.DialogOpen) DrawHatch(WindowPicture);
}

void TfrmMain::FormMouseMove(int x, int y)
{
    Game.MenuHover.fill(false);
    const std::optional<int> button = MenuButtonAt({x, y});
    if (button) Game.MenuHover[static_cast<std::size_t>(*button)] = true;
    setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
    DrawMenu();
}

void TfrmMain::RepaintNow()
{
    FormPaint();
    ShowOnScreen(rect());
}

void TfrmMain::CopyToWindow(const QImage& image, QPoint at)
{
    QPainter painter(&WindowPicture);
    CopyImage(painter, at, image);
    painter.end();
    ShowOnScreen(QRect(at, image.size()));
}

void TfrmMain::ShowOnScreen(const QRect& rect)
{
    // repaint(), unlike update(), reaches the screen before it returns, so a
    // frame drawn before one of the engine's blocking waits is seen during it.
    ProgramCopy = true;
    repaint(rect);
    ProgramCopy = false;
}

void TfrmMain::paintEvent(QPaintEvent* event)
{
    if (!ProgramCopy) FormPaint();
    QPainter painter(this);
    painter.drawImage(event->rect(), WindowPicture, event->rect());
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    GuardHandler(this, [&] { FormKeyDown(Game, *this, ToKey(*event)); });
}

void TfrmMain::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    GuardHandler(this, [&] { FormMouseMove(at.x(), at.y()); });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TfrmMain::Wait(int ms)
{
    // No event processing here: keys pressed meanwhile stay queued and are
    // handled after the engine's handler has returned, in their order.
    QThread::msleep(static_cast<unsigned long>(ms));
}

void TfrmMain::ShowMessage(std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, Title, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, this);
    box.exec();
}

bool TfrmMain::ShowStartGameDialog()
{
    // Stands in for the start-game dialog, which the menu's "Start" will
    // open; until the menu commands exist nothing calls it. WithLevels stays
    // as it is.
    return true;
}

void TfrmMain::ShowExitDialog()
{
    // Stands in for the exit dialog until it exists: the same question, and
    // on staying what that dialog's close will do.
    QMessageBox box(QMessageBox::Question, Title, QStringLiteral("Möchten Sie das Spiel wirklich beenden?"),
                    QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.exec();
    if (box.clickedButton() == yes) {
        QCoreApplication::quit();
        return;
    }
    Game.DialogOpen = false;
    RepaintNow();
}

void TfrmMain::EndGame()
{
    // The end of a game without its high-score entry, which comes with the
    // name-entry dialog.
    SetTimer1Enabled(false);
    Game.GameOver = true;
    DrawPlayfield();
}

std::int64_t TfrmMain::TimeOfDayMs() const
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

std::filesystem::path TfrmMain::ProgramDir() const
{
    return Folder;
}
