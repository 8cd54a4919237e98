// The main window: its properties, what it shows on screen, hover and hatch,
// and its start-up with the files beside the program or in a player's folders.
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/OptionsFile.h"
#include "drawing/Drawing.h"
#include "mainwindow/Menu.h"
#include "mainwindow/Playfield.h"
#include "mainwindow/Unit1.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Checks the main window through its pixels, its state and the files it leaves behind. The fixture
// tests build a window on a temporary folder, show it, change its state or move the pointer, then
// compare a screen grab with the background image, fixed colours or a freshly composed picture.
// The key tests pass hand-built events to a plain function and need no window. The start-up tests
// prepare their folder before they construct the window, because construction itself reads the
// options and writes the score file.
std::filesystem::path PathOf(const QTemporaryDir& dir)
{
    return QFile::encodeName(dir.path()).toStdString();
}

// Folder stands before Window because members are built in order and destroyed in reverse: the
// directory exists when the window starts and is removed only after the window is gone.
class MainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir Folder;
    TfrmMain Window{PathOf(Folder)};

    // A failed assertion in here leaves only this helper; the calling test carries on. Tests that
    // read the screen call it first, so that there is an exposed window to grab.
    void Show()
    {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // What the window system shows of the window now, without a new paint.
    QImage OnScreen() const
    {
        return Window.screen()->grabWindow(Window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(MainWindowTest, HasAFixedClientAreaOf600By440AndItsTitle)
{
    Show();
    EXPECT_EQ(Window.size(), QSize(600, 440));
    EXPECT_EQ(Window.minimumSize(), QSize(600, 440));
    EXPECT_EQ(Window.maximumSize(), QSize(600, 440));
    EXPECT_EQ(Window.windowTitle(), QStringLiteral("Quaderkaskade"));
    const Qt::WindowFlags flags = Window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(MainWindowTest, IsCentredOnTheScreen)
{
    // The window is not shown here, so construction must already have set its position.
    const QRect screen = Window.screen()->geometry();
    EXPECT_EQ(Window.geometry().center(), screen.center());
}

TEST_F(MainWindowTest, Timer1IsPreciseAt600MsAndOffAtStart)
{
    EXPECT_EQ(Window.Timer1().timerType(), Qt::PreciseTimer);
    EXPECT_EQ(Window.Timer1().interval(), 600);
    EXPECT_FALSE(Window.Timer1().isActive());
    EXPECT_FALSE(Window.Timer1Enabled());
}

TEST_F(MainWindowTest, EnablingARunningTimerKeepsItRunning)
{
    Window.SetTimer1Interval(700);
    Window.SetTimer1Enabled(true);
    EXPECT_TRUE(Window.Timer1Enabled());
    EXPECT_EQ(Window.Timer1Interval(), 700);
    Window.SetTimer1Enabled(false);
    EXPECT_FALSE(Window.Timer1Enabled());
}

TEST_F(MainWindowTest, TheFirstPaintShowsBackgroundEmptyWellZerosAndPlainMenu)
{
    Show();
    const QImage screen = OnScreen();
    ASSERT_EQ(screen.size(), QSize(600, 440));
    const QImage& background = SheetImages().WindowBackground;
    // Background left of the menu and the logo.
    EXPECT_EQ(RegionDiff(screen, {0, 0, 30, 440}, background, {0, 0}), std::nullopt);
    // The empty well, with the grid that a missing Options.ini leaves on,
    // and a gold 0 in each panel.
    for (int column = 0; column < BoardColumns; ++column)
        for (int row = 0; row < BoardRows; ++row)
            ASSERT_EQ(InkBox(screen, {21 * column + 194, 21 * row + 27, 20, 20}), QRect()) << column << ", " << row;
    // Cells are 20 pixels wide at a pitch of 21: column 0 covers x 194 to 213 and column 1 starts
    // at 215. The pixel left over belongs to the grid, and x 193 is the line before the first
    // cell.
    EXPECT_EQ(At(screen, 193, 100), Colours::GridGrey);
    for (int top : {178, 242, 308, 375}) {
        const QRect ink = InkBox(screen, {490, top, 60, 13});
        EXPECT_FALSE(ink.isEmpty()) << top;
        EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 520, 2.0) << top;
    }
    for (int i = 0; i < MenuButtons; ++i) EXPECT_EQ(At(screen, 30, 165 + 36 * i), Colours::Gold) << i;
}

TEST_F(MainWindowTest, DrawPlayfieldIsOnScreenWhenItReturns)
{
    Show();
    GameState& state = Window.State();
    state.Paused = true;
    state.Score = 4711;
    state.ShowGrid = true;
    // No repaint is requested between this call and the grab, so the picture has to reach the
    // screen before the call returns.
    Window.DrawPlayfield();
    // The reference is composed from copies, because composing may change the state it is given:
    // the last explosion frame empties its cell. The 402 by 405 buffer matches the window area
    // from (193, 0) to (594, 404).
    GameState same = state;
    Images pictures = SheetImages();
    QImage buffer = MakeBackBuffer(402, 405);
    ComposePlayfield(same, pictures, buffer, false, 600);
    EXPECT_EQ(RegionDiff(OnScreen(), {193, 0, 402, 405}, buffer, {0, 0}), std::nullopt);
}

TEST_F(MainWindowTest, APaintTheWindowSystemAsksForRecomposesTheWindow)
{
    Show();
    Window.State().DialogOpen = true;
    // Grabbing the widget renders it through a paint event. The flag was set without a repaint, so
    // black on the even row 100 shows that the paint composed from the current state instead of
    // reusing the earlier picture.
    const QImage grabbed = Window.grab().toImage();
    for (int x = 0; x < 600; ++x) ASSERT_EQ(At(grabbed, x, 100), Colours::Black) << x;
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters and
// digits. An empty Button means that the point hits nothing.
struct HoverCase {
    const char* Name;
    QPoint At;
    std::optional<int> Button;
};

class HoverTest : public MainWindowTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, ThePointerTurnsItsButtonRedAndBecomesAHand)
{
    Show();
    const HoverCase hover = GetParam();
    QTest::mouseMove(&Window, hover.At);
    const QImage screen = OnScreen();
    for (int i = 0; i < MenuButtons; ++i) {
        // An empty optional equals no index, so for a point outside the buttons each round expects
        // gold and a false flag. For Hilfe only i = 2 is hot.
        const bool hot = hover.Button == i;
        EXPECT_EQ(Window.State().MenuHover[static_cast<std::size_t>(i)], hot) << i;
        for (int x : {30, 31, 148, 149})
            EXPECT_EQ(At(screen, x, 165 + 36 * i), hot ? Colours::HoverRed : Colours::Gold) << i << " at x " << x;
    }
    EXPECT_EQ(Window.cursor().shape(), hover.Button ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Several points probe the limits: button 3 spans y 258 to 288, so 259 is its first row that
// counts, while button 0 does not react on its own borders at 150 and 180.
INSTANTIATE_TEST_SUITE_P(
    Points, HoverTest,
    ::testing::Values(HoverCase{"Start", {90, 165}, 0}, HoverCase{"Optionen", {60, 201}, 1},
                      HoverCase{"Hilfe", {120, 237}, 2}, HoverCase{"Highscores", {31, 259}, 3},
                      HoverCase{"Info", {149, 323}, 4}, HoverCase{"Ende", {90, 345}, 5},
                      HoverCase{"LeftBorder", {30, 165}, std::nullopt},
                      HoverCase{"RightBorder", {150, 165}, std::nullopt},
                      HoverCase{"TopBorder", {90, 150}, std::nullopt},
                      HoverCase{"BottomBorder", {90, 180}, std::nullopt},
                      HoverCase{"GapTop", {90, 181}, std::nullopt}, HoverCase{"GapBottom", {90, 186}, std::nullopt},
                      HoverCase{"Well", {300, 200}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, AJumpFromButtonToButtonMovesTheHighlight)
{
    Show();
    QTest::mouseMove(&Window, {90, 201});
    // The pointer goes from button 1 to button 3 without a move over the gap, so this single move
    // must both clear the old highlight and set the new one.
    QTest::mouseMove(&Window, {90, 273});
    const QImage screen = OnScreen();
    EXPECT_EQ(At(screen, 30, 201), Colours::Gold);
    EXPECT_EQ(At(screen, 30, 273), Colours::HoverRed);
    QTest::mouseMove(&Window, {90, 400});
    EXPECT_EQ(At(OnScreen(), 30, 273), Colours::Gold);
    EXPECT_EQ(Window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, WithADialogOpenEveryEvenRowIsBlackAndOddRowsKeepThePicture)
{
    Show();
    Window.State().Score = 900;
    Window.RepaintNow();
    // Taken after the score change, so that the hatch is the only difference in the next grab.
    // Grabbing causes no paint, hence the explicit repaint after each change.
    const QImage plain = OnScreen();
    Window.State().DialogOpen = true;
    Window.RepaintNow();
    const QImage hatched = OnScreen();
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 600; ++x)
            ASSERT_EQ(At(hatched, x, y), y % 2 == 0 ? Colours::Black : At(plain, x, y)) << x << ", " << y;
    Window.State().DialogOpen = false;
    Window.RepaintNow();
    EXPECT_EQ(ImageDiff(OnScreen(), plain), std::nullopt);
}

struct KeyCase {
    Qt::Key Code;
    Qt::KeyboardModifiers Modifiers;
    Key Expected;
};

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

// Modifiers must not change the result: P with Shift stays P, and Up stays Up while Ctrl is held.
// A press of Ctrl itself carries the Ctrl modifier and still gives Ctrl. Keys the game does not
// use give Other.
TEST_P(KeyMapTest, PlatformKeysBecomeTheGamesKeys)
{
    const KeyCase key = GetParam();
    const QKeyEvent event(QEvent::KeyPress, key.Code, key.Modifiers);
    EXPECT_EQ(ToKey(event), key.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    ::testing::Values(KeyCase{Qt::Key_Up, Qt::NoModifier, Key::Up}, KeyCase{Qt::Key_Down, Qt::NoModifier, Key::Down},
                      KeyCase{Qt::Key_Left, Qt::NoModifier, Key::Left},
                      KeyCase{Qt::Key_Right, Qt::NoModifier, Key::Right},
                      KeyCase{Qt::Key_Control, Qt::ControlModifier, Key::Ctrl},
                      KeyCase{Qt::Key_P, Qt::NoModifier, Key::P}, KeyCase{Qt::Key_P, Qt::ShiftModifier, Key::P},
                      KeyCase{Qt::Key_Escape, Qt::NoModifier, Key::Escape},
                      KeyCase{Qt::Key_Up, Qt::ControlModifier, Key::Up}, KeyCase{Qt::Key_A, Qt::NoModifier, Key::Other},
                      KeyCase{Qt::Key_Space, Qt::NoModifier, Key::Other},
                      KeyCase{Qt::Key_Shift, Qt::ShiftModifier, Key::Other},
                      KeyCase{Qt::Key_Tab, Qt::NoModifier, Key::Other}));

TEST(MainWindowStartTest, FormCreateWritesAZeroHighScoreFileWhenNoneExists)
{
    QTemporaryDir folder;
    TfrmMain window(PathOf(folder));
    QFile file(folder.filePath("highscores.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, QByteArray(544, '\0'));
}

TEST(MainWindowStartTest, FormCreateLeavesAnExistingHighScoreFileAndReadsTheOptions)
{
    QTemporaryDir folder;
    // These 600 bytes differ from the default file of 544 zeros in both length and content, so
    // overwriting, truncating or appending would show.
    const QByteArray existing(600, '\x5a');
    {
        // The enclosing block closes both files at its end, which flushes them before the window
        // reads them.
        QFile file(folder.filePath("highscores.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(existing);
        QFile options(folder.filePath("Options.ini"));
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write("[Game]\r\nGrid=1\r\nBlockType=2\r\n");
    }
    TfrmMain window(PathOf(folder));
    QFile file(folder.filePath("highscores.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), existing);
    EXPECT_TRUE(window.State().ShowGrid);
    EXPECT_EQ(window.State().BlockStyle, 2);
    EXPECT_EQ(window.State().MenuHover, (std::array<bool, MenuButtons>{}));
}

TEST(MainWindowStartTest, APlayersOwnFoldersAreMadeWhenFirstNeeded)
{
    QTemporaryDir home;
    const std::filesystem::path root = PathOf(home);
    const GameFolders folders(root / "levels", root / "data/quaderkaskade", root / "config/quaderkaskade");
    TfrmMain window(folders);
    // The results at start, as beside the program, in folders for the player alone.
    QFile file(QFile::decodeName((folders.Results / "highscores.dat").c_str()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(544, '\0'));
    // The parent is checked as well as the leaf because both are created here. The comparison is
    // exact, so a single permission bit for group or others fails it.
    for (const std::filesystem::path& made : {root / "data", folders.Results})
        EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all) << made;
    // The options only when they are saved.
    EXPECT_FALSE(std::filesystem::exists(root / "config"));
    EXPECT_EQ(WriteOptions(window.State(), window.OptionsDir()), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.Options / "Options.ini"));
}

}  // namespace
