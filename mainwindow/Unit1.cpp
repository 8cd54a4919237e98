#include "mainwindow/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTime>
#include <QWindow>

#include <cstdlib>
#include <utility>

#include "assets/Icon.h"
#include "assets/SpriteLayout.h"
#include "desktop/Centring.h"
#include "desktop/FixedSizeGuard.h"
#include "desktop/ModalShowing.h"
#include "desktop/ScaleToFit.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/ExitDlg.h"
#include "dialogs/Help.h"
#include "dialogs/InfoDlg.h"
#include "dialogs/Options.h"
#include "dialogs/OptionsFile.h"
#include "dialogs/StartGameDlg.h"
#include "drawing/Drawing.h"
#include "engine/Tick.h"
#include "files/ProgramFolder.h"
#include "highscores/EndGame.h"
#include "highscores/HighScoreFile.h"
#include "highscores/Highscore.h"
#include "highscores/InputName.h"
#include "mainwindow/Menu.h"
#include "mainwindow/Playfield.h"

namespace {

const QString Title = QStringLiteral("Quaderkaskade");
constexpr int InitialTimer1Interval = 600;

// The window shows hatched behind a dialog: a black line on every even row.
void DrawHatch(QImage& window)
{
    QPainter painter(&window);
    for (int y = 0; y < window.height(); y += 2) DrawLine(painter, {0, y}, {window.width(), y}, Colours::Black);
}

// The installed icons' pictures in the sizes that title bars and taskbars
// show; the largest installed ones would only make every window heavier.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(Art::IconPicture(size)));
    return icon;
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

TfrmMain::TfrmMain(GameFolders folders)
    : Folders(std::move(folders)), Surface(*this, [this] { FormPaint(); })
{
    // Asked first: the X server answers while the window is being set up.
    ManagerQuestions aboutManager;
    ScaleToFit scale;
    SetUpWindow();
    GameTimer.setTimerType(Qt::PreciseTimer);  // a coarse timer drifts by several percent
    GameTimer.setInterval(InitialTimer1Interval);
    connect(&GameTimer, &QTimer::timeout, this, [this] { GuardHandler(this, [this] { Timer1Timer(Game, *this); }); });
    // The keyboard has gone to another program (or nowhere): the window
    // system tells Qt, under X11 and on Wayland alike. A closed window plays
    // no more and draws nothing.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible()) PauseWhileAway(Game, *this);
    });
    // Before FormCreate, whose error reports are the first windows shown:
    // every window of the program at the one factor.
    scale.Fit(QSize(SpriteLayout::WindowBackground.W, SpriteLayout::WindowBackground.H));
    FormCreate();
    CentreOnScreen(std::move(aboutManager));
}

TfrmMain::~TfrmMain() = default;

// Made at their first showing, not with the window: most runs never show the
// name entry, and the window opens sooner without them.
TfrmInputName& TfrmMain::InputName()
{
    if (!frmInputName) frmInputName = std::make_unique<TfrmInputName>(ForDialogs());
    return *frmInputName;
}

TfrmStartGame& TfrmMain::StartGame()
{
    if (!frmStartGame) frmStartGame = std::make_unique<TfrmStartGame>(ForDialogs());
    return *frmStartGame;
}

DialogContext TfrmMain::ForDialogs()
{
    return {*this, Game, Pictures, *this};
}

GameFolders TfrmMain::ApplicationFolders()
{
#ifdef QK_GAME_DATA_DIR
    // Installed for the whole system: one program for every player.
    return PlayerFolders(QK_GAME_DATA_DIR, [](const char* name) { return std::getenv(name); });
#else
    // The portable game: every file beside the program.
    return ExecutableFolder();
#endif
}

void TfrmMain::SetUpWindow()
{
    setWindowTitle(Title);
    // Every window of the program, dialogs and reports too, carries it; an
    // X11 title bar or taskbar shows it without looking for the desktop entry.
    QApplication::setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette black = palette();
    black.setColor(QPalette::Window, Colours::Black);
    setPalette(black);
    // Every paint covers the whole area it paints, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    new FixedSizeGuard(*this);
}

void TfrmMain::FormCreate()
{
    Pictures = CreateImages();
    setFixedSize(Pictures.WindowBackground.size());
    Surface.Resize(size());
    Game.MenuHover.fill(false);
    // An error here is reported and skips the rest; the window opens all the same.
    GuardHandler(this, [this] {
        EnsureHighScoreFile(ResultsDir(), Game.HighScores);
        // Reading needs no folder: a player without one has the defaults.
        ReadOptions(Game, Folders.Options);
    });
}

void TfrmMain::FormClose()
{
    FreeImages(Pictures);
}

void TfrmMain::CentreOnScreen(ManagerQuestions aboutManager)
{
    // The primary monitor, where the player looks: the window's own screen is
    // the one holding the spot where Qt put the window before it had a place.
    CentreBeforeShowing(*this, [] { return QGuiApplication::primaryScreen()->geometry(); }, std::move(aboutManager));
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

void TfrmMain::ComposePlayfieldInPicture()
{
    // Straight into the window's picture: a buffer of its own would cost a
    // copy per frame and its memory for nothing.
    QImage playfield = SharedArea(Surface.Picture(), PlayfieldLayout::WindowRect);
    ComposePlayfield(Game, Pictures, playfield, Timer1Enabled(), Timer1Interval());
}

void TfrmMain::DrawPlayfield()
{
    ComposePlayfieldInPicture();
    Surface.Show(PlayfieldLayout::WindowRect);
}

void TfrmMain::DrawMenu()
{
    Surface.Copy(ComposeMenu(Pictures, Game.MenuHover), MenuLayout::WindowRect.topLeft());
}

void TfrmMain::FormPaint()
{
    CopyPixels(Surface.Picture(), {0, 0}, Pictures.WindowBackground, Pictures.WindowBackground.rect());
    ComposePlayfieldInPicture();
    QPainter painter(&Surface.Picture());
    CopyImage(painter, MenuLayout::WindowRect.topLeft(), ComposeMenu(Pictures, Game.MenuHover));
    painter.end();
    if (Game.DialogOpen) DrawHatch(Surface.Picture());
}

void TfrmMain::FormMouseMove(int x, int y)
{
    Game.MenuHover.fill(false);
    const std::optional<MenuButton> button = MenuButtonAt({x, y});
    if (button) Game.MenuHover[static_cast<std::size_t>(*button)] = true;
    setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
    DrawMenu();
}

void TfrmMain::FormMouseDown(int x, int y)
{
    // Any mouse button, at once; the hover flags stay as the last move left them.
    const std::optional<MenuButton> button = MenuButtonAt({x, y});
    if (!button) return;
    switch (*button) {
    case MenuButton::Start:
        StartNewGame(Game, *this);
        break;
    case MenuButton::Options:
        OpenDialogFromMenu<TfrmOptions>();
        break;
    case MenuButton::Help:
        OpenDialogFromMenu<TfrmHelp>();
        break;
    case MenuButton::HighScores:
        OpenDialogFromMenu<TfrmHighScore>();
        break;
    case MenuButton::Info:
        OpenDialogFromMenu<TfrmInfo>();
        break;
    case MenuButton::Exit:
        OpenDialogFromMenu<TfrmExit>();
        break;
    }
}

template <class Dialog>
void TfrmMain::OpenDialogFromMenu()
{
    Game.DialogOpen = true;
    RepaintNow();
    // Made for this showing; its close handler clears the flag and repaints.
    Dialog dialog(ForDialogs());
    dialog.ShowModal();
    PauseIfAway();
}

bool TfrmMain::PlayerAway() const
{
    return isMinimized() || QGuiApplication::applicationState() != Qt::ApplicationActive;
}

void TfrmMain::PauseIfAway()
{
    if (PlayerAway()) PauseWhileAway(Game, *this);
}

void TfrmMain::RepaintNow()
{
    FormPaint();
    Surface.Show(rect());
}

void TfrmMain::paintEvent(QPaintEvent* event)
{
    Surface.Paint(*event);
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    GuardHandler(this, [&] { FormKeyDown(Game, *this, ToKey(*event)); });
}

void TfrmMain::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = PixelUnderPointer(*event);
    GuardHandler(this, [&] { FormMouseMove(at.x(), at.y()); });
}

void TfrmMain::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = PixelUnderPointer(*event);
    GuardHandler(this, [&] { FormMouseDown(at.x(), at.y()); });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // While a modal dialog is open the close request is refused, as Qt does
    // by itself on X11. Wayland delivers it all the same, and accepting it
    // would end the program under the dialog and lose what it holds.
    if (QApplication::activeModalWidget() != nullptr) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::changeEvent(QEvent* event)
{
    // A click on the hatched window lets a Wayland compositor raise it over
    // its modal dialog or error report, and one minimised alone leaves it
    // active; the dialog comes back in front with the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ReturnOpenModalToFront();
    // Minimised by the title bar's button, the taskbar or a key of the
    // manager's: the player has left the game.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) PauseWhileAway(Game, *this);
    QWidget::changeEvent(event);
}

void TfrmMain::Wait(int ms)
{
    // No event processing here: keys pressed meanwhile stay queued and are
    // handled after the engine's handler has returned, in their order.
    QThread::msleep(static_cast<unsigned long>(ms));
}

void TfrmMain::ShowMessage(std::string_view text)
{
    ShowMessageBox(this, QMessageBox::NoIcon, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool TfrmMain::ShowStartGameDialog()
{
    TfrmStartGame& dialog = StartGame();
    dialog.ShowModal();
    return dialog.Tag == 0;
}

void TfrmMain::ShowExitDialog()
{
    TfrmExit dialog(ForDialogs());
    dialog.ShowModal();
    PauseIfAway();
}

void TfrmMain::EndGame()
{
    ::EndGame(Game, *this, [this] {
        TfrmInputName& dialog = InputName();
        dialog.ShowModal();
        return dialog.EditName().text().toStdString();
    });
}

std::int64_t TfrmMain::TimeOfDayMs() const
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

std::filesystem::path TfrmMain::LevelDir() const
{
    return Folders.Levels;
}

std::filesystem::path TfrmMain::ResultsDir() const
{
    if (Folders.MadeWhenNeeded) MakeFolder(Folders.Results);
    return Folders.Results;
}

std::filesystem::path TfrmMain::OptionsDir() const
{
    if (Folders.MadeWhenNeeded) MakeFolder(Folders.Options);
    return Folders.Options;
}
