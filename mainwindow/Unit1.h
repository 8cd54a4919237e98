#pragma once
// The main window: it owns the one GameState, the game timer Timer1 and the
// images, draws everything the player sees of it, and hosts the engine.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

#include "drawing/Images.h"
#include "drawing/WindowSurface.h"
#include "engine/Control.h"
#include "engine/GameHost.h"
#include "engine/GameState.h"
#include "files/GameFolders.h"
#include "mainwindow/Menu.h"

class QCloseEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;
class TfrmInputName;
class TfrmStartGame;
class ManagerQuestions;
struct DialogContext;

// The game's key for a key press of the platform; letters regardless of Shift.
Key ToKey(const QKeyEvent& event);

class TfrmMain : public QWidget, public GameHost {
    Q_OBJECT

public:
    // The folders of level.dat, highscores.dat and Options.ini: those of the
    // build's layout unless a test hands in others.
    explicit TfrmMain(GameFolders folders = ApplicationFolders());
    ~TfrmMain() override;

    GameState& State() { return Game; }
    const QTimer& Timer1() const { return GameTimer; }

    // GameHost
    bool Timer1Enabled() const override;
    void SetTimer1Enabled(bool enabled) override;
    int Timer1Interval() const override;
    void SetTimer1Interval(int ms) override;
    void DrawPlayfield() override;
    void RepaintNow() override;
    void Wait(int ms) override;
    void ShowMessage(std::string_view text) override;
    bool ShowStartGameDialog() override;
    void ShowExitDialog() override;
    void EndGame() override;
    std::int64_t TimeOfDayMs() const override;
    std::filesystem::path LevelDir() const override;
    std::filesystem::path ResultsDir() const override;
    std::filesystem::path OptionsDir() const override;

    void DrawMenu();
    void FormMouseMove(int x, int y);
    void FormMouseDown(int x, int y);

    // The two dialogs made once, when first needed, and shown again and again.
    TfrmInputName& InputName();
    TfrmStartGame& StartGame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab is a key of the game like any other, not a focus move.
    bool focusNextPrevChild(bool) override { return false; }

private:
    static GameFolders ApplicationFolders();

    void FormCreate();
    void FormClose();
    void FormPaint();
    void ComposePlayfieldInPicture();
    void SetUpWindow();
    void CentreOnScreen(ManagerQuestions aboutManager);
    [[nodiscard]] DialogContext ForDialogs();
    // Whether the player has left the game: the window minimised, or the
    // keyboard with another program.
    [[nodiscard]] bool PlayerAway() const;
    // Pauses a running game once a dialog over it has closed, where the
    // player left while it was open.
    void PauseIfAway();
    // Shows a dialog made for this showing over the hatched window.
    template <class Dialog>
    void OpenDialogFromMenu();

    GameFolders Folders;
    GameState Game;
    QTimer GameTimer;
    Images Pictures;
    WindowSurface Surface;
    std::unique_ptr<TfrmInputName> frmInputName;
    std::unique_ptr<TfrmStartGame> frmStartGame;
};
