// The help and info pages and how the pages without buttons close.
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DialogPixels.h"
#include "DialogTestSupport.h"
#include "PixelSupport.h"
#include "dialogs/Help.h"
#include "dialogs/InfoDlg.h"
#include "highscores/Highscore.h"
#include "mainwindow/Drawing.h"
#include "mainwindow/Unit1.h"
#include "tests/files/ProgramFolder.h"

namespace {

// Points in the main window's own coordinates where the tests press to open a page, 36 pixels
// apart in one column. A moved menu entry needs its point changed here.
constexpr QPoint HilfeButton{90, 237};
constexpr QPoint HighscoresButton{90, 273};
constexpr QPoint InfoButton{90, 309};

// Gives each test a new program folder and a shown main window. A failed wait in SetUp is fatal,
// so the test body is then skipped.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TfrmMain>(Folder.Path());
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    // Opens a page from the menu with a mouse button, runs `inside` on it.
    template <class Inside>
    void WithPage(QPoint menuButton, Qt::MouseButton button, Inside&& inside)
    {
        // The press does not return until the page has closed, because the page runs its own event
        // loop inside it; the release can therefore only follow afterwards. It must still be sent,
        // or a test that opens several pages would start the next one with the button down. The
        // picture is grabbed before `inside` sends any input, so it shows the page as it opened.
        WhileOpen([&] { QTest::mousePress(Window.get(), button, {}, menuButton); },
                   [&](QWidget& page) { inside(page, OnScreen(page)); });
        QTest::mouseRelease(Window.get(), button, {}, menuButton);
    }

    // Declared before the window so that it is destroyed after it: the window works on this folder
    // until its end.
    ProgramFolder Folder;
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(PageTest, TheHelpTitleIsCentredWithItsGoldCopyTwoLeftAndOneUp)
{
    WithPage(HilfeButton, Qt::LeftButton, [](QWidget& page, const QImage& shown) {
        EXPECT_EQ(page.size(), QSize(540, 380));
        const QFont title = ArialFont(14, false);
        const QString text = QStringLiteral("Hilfe zu Quaderkaskade");
        // Both halves are rounded down separately: a text 151 wide starts at 270 - 75 = 195.
        const int left = 540 / 2 - WidthIn(title, text) / 2;
        // The strip starts at 1 and ends at 538, leaving out the outermost pixels of the page.
        // TextDiff also fails on additional pixels of the colour, so a strip may hold no other
        // gold than the text it checks.
        EXPECT_EQ(TextDiff(shown, {1, 1, 538, 40}, text, title, {left - 2, 14}, Colours::Gold), std::nullopt);
        const QFont body = ArialFont(10, false);
        EXPECT_EQ(TextDiff(shown, {1, 100, 538, 16}, QStringLiteral("1 Zeile: 100 Punkte"), body, {49, 103},
                           Colours::Gold),
                  std::nullopt);
        const QString line10 = QStringLiteral("Die Pfeil-Taste UNTEN läßt den Stein schneller fallen.");
        EXPECT_EQ(TextDiff(shown, {1, 199, 538, 16}, line10, body, {19, 199}, Colours::Gold), std::nullopt);
        QTest::keyClick(&page, Qt::Key_Escape);
    });
}

// Where a bomb's mask is white the texture shows, and the picture is the
// same in every block style.
TEST_F(PageTest, TheBombPicturesStandOverTheTextureInEveryStyle)
{
    const Images& pictures = SheetImages();
    struct Picture {
        QPoint At;
        int Tile;
        const QImage& Mask;
    };
    // The numbers 8 and 7 are tile columns whose place in the sheet does not depend on the style,
    // see TileRegion. The masks are held by reference, which works because SheetImages returns a
    // static object.
    const std::vector<Picture> bombs{{{50, 296}, 8, pictures.RoundBombMask}, {{50, 336}, 7, pictures.DynamiteMask}};
    for (int style = 0; style < 4; ++style) {
        // Set before the page opens, since the picture is taken from its first paint.
        Window->State().BlockStyle = static_cast<std::int8_t>(style);
        WithPage(HilfeButton, Qt::LeftButton, [&](QWidget& page, const QImage& shown) {
            for (const Picture& bomb : bombs) {
                const QImage& tile = pictures.Tiles.At(style, bomb.Tile);
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x) {
                        const QPoint at = bomb.At + QPoint(x, y);
                        // A mismatch leaves only the lambda and skips the Escape below. WhileOpen
                        // then reports the page as still open and closes it, and the loop goes on
                        // with the next style.
                        ASSERT_EQ(shown.pixel(at) & RGB_MASK,
                                  Masked(TextureAt(at.x(), at.y()), bomb.Mask.pixel(x, y), tile.pixel(x, y)))
                            << "style " << style << " at " << at.x() << ", " << at.y();
                    }
            }
            QTest::keyClick(&page, Qt::Key_Escape);
        });
    }
}

TEST_F(PageTest, TheInfoTitleIsTheOnlyRedTextAndTheSeparatorHasItsShadow)
{
    WithPage(InfoButton, Qt::LeftButton, [](QWidget& page, const QImage& shown) {
        EXPECT_EQ(page.size(), QSize(460, 250));
        // The area is the whole page, so a red pixel anywhere outside the title fails the
        // comparison.
        EXPECT_EQ(TextDiff(shown, shown.rect(), QStringLiteral("Quaderkaskade"), ArialFont(16, false), {18, 28},
                           Colours::HoverRed),
                  std::nullopt);
        EXPECT_EQ(TextDiff(shown, {1, 130, 458, 16},
                           QStringLiteral("Wenn Sie Kritik und Anregungen haben, können Sie sich gern schriftlich"),
                           ArialFont(10, false), {19, 134}, Colours::Gold),
                  std::nullopt);
        // Each line leaves out its end point: gold 19 to 437, black 20 to 438.
        for (int x = 19; x < 438; ++x) {
            ASSERT_EQ(At(shown, x, 74), Colours::Gold) << x;
            ASSERT_EQ(At(shown, x + 1, 75), Colours::Black) << x;
        }
        // The first pixel past each line's end must still be texture, which catches a line drawn
        // one pixel too long.
        EXPECT_EQ(shown.pixel(438, 74) & RGB_MASK, TextureAt(438, 74));
        EXPECT_EQ(shown.pixel(439, 75) & RGB_MASK, TextureAt(439, 75));
        QTest::keyClick(&page, Qt::Key_Escape);
    });
}

enum class Act { Escape, OtherKeys, LeftClick, RightClick };

struct CloseCase {
    const char* Name;
    QPoint MenuButton;
    Qt::MouseButton OpenWith;
    Act What;
    bool Closes;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const CloseCase& scenario, std::ostream* out)
{
    *out << scenario.Name;
}

// Takes the window and WithPage from PageTest and adds the parameter, so every case runs on its
// own window.
class PageCloseTest : public PageTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PageCloseTest, EscapeAndALeftClickCloseWhileOtherInputDoesNothing)
{
    const CloseCase& scenario = GetParam();
    WithPage(scenario.MenuButton, scenario.OpenWith, [&](QWidget& page, const QImage&) {
        EXPECT_TRUE(Window->State().DialogOpen);
        switch (scenario.What) {
        case Act::Escape:
            QTest::keyClick(&page, Qt::Key_Escape);
            break;
        case Act::OtherKeys:
            for (Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_Q})
                QTest::keyClick(&page, key);
            break;
        case Act::LeftClick:
            // A point inside the page, taken from its size: on the info page of 460 by 250 it is
            // (153, 125).
            QTest::mouseClick(&page, Qt::LeftButton, {}, {page.width() / 3, page.height() / 2});
            break;
        case Act::RightClick:
            QTest::mouseClick(&page, Qt::RightButton, {}, {page.width() / 3, page.height() / 2});
            break;
        }
        // Checked right after the input, while the opening press is still waiting in WhileOpen.
        EXPECT_EQ(page.isVisible(), !scenario.Closes);
        // Cases whose input must not close the page end it here, as WhileOpen counts a page left
        // open as a failure.
        if (page.isVisible()) QTest::keyClick(&page, Qt::Key_Escape);
        // The main window is plain again before the showing returns.
        EXPECT_FALSE(Window->State().DialogOpen);
        // OnScreen asks for no new paint, so the main window must already have repainted itself by
        // the time the page is hidden.
        EXPECT_EQ(At(OnScreen(*Window), 5, 100), At(SheetImages().WindowBackground, 5, 100));
    });
}

// The opening button varies on purpose of coverage: over its four cases each page is opened with
// the left, the right and the middle button.
const std::vector<CloseCase> Closings{
    {"HelpByEscape", HilfeButton, Qt::LeftButton, Act::Escape, true},
    {"HelpByLeftClick", HilfeButton, Qt::RightButton, Act::LeftClick, true},
    {"HelpNotByOtherKeys", HilfeButton, Qt::MiddleButton, Act::OtherKeys, false},
    {"HelpNotByARightClick", HilfeButton, Qt::LeftButton, Act::RightClick, false},
    {"InfoByEscape", InfoButton, Qt::RightButton, Act::Escape, true},
    {"InfoByLeftClick", InfoButton, Qt::LeftButton, Act::LeftClick, true},
    {"InfoNotByOtherKeys", InfoButton, Qt::LeftButton, Act::OtherKeys, false},
    {"InfoNotByARightClick", InfoButton, Qt::MiddleButton, Act::RightClick, false},
    {"ListByEscape", HighscoresButton, Qt::MiddleButton, Act::Escape, true},
    {"ListByLeftClick", HighscoresButton, Qt::LeftButton, Act::LeftClick, true},
    {"ListNotByOtherKeys", HighscoresButton, Qt::RightButton, Act::OtherKeys, false},
    {"ListNotByARightClick", HighscoresButton, Qt::LeftButton, Act::RightClick, false},
};

// The case name becomes the end of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, PageCloseTest, ::testing::ValuesIn(Closings),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
