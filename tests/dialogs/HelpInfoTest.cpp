// The help and info pages and how the pages without buttons close.
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/Help.h"
#include "dialogs/InfoDlg.h"
#include "drawing/Drawing.h"
#include "engine/Bombs.h"
#include "engine/Tick.h"
#include "highscores/Highscore.h"
#include "mainwindow/Unit1.h"
#include "tests/files/ProgramFolder.h"
#include "tests/widgets/DialogPixels.h"
#include "tests/widgets/DialogTestSupport.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Points in the main window's own coordinates at which a press opens a page; the three buttons
// stand 36 pixels apart.
constexpr QPoint HilfeButton{90, 237};
constexpr QPoint HighscoresButton{90, 273};
constexpr QPoint InfoButton{90, 309};

// Shows a real main window on a program folder before each test. Its tests go through WithPage,
// and the callback they hand over has to close the page, which they do with Escape.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TfrmMain>(Folder.Path());
        Window->show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends presses to a
        // window that never appeared or compares pixels of it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    // Opens a page from the menu with a mouse button, runs `inside` on it.
    template <class Inside>
    void WithPage(QPoint menuButton, Qt::MouseButton button, Inside&& inside)
    {
        // The press alone opens the page. The picture is taken before `inside` runs, so it shows
        // the page as it opened, not as later input leaves it.
        WhileOpen([&] { QTest::mousePress(Window.get(), button, {}, menuButton); },
                   [&](QWidget& page) { inside(page, OnScreen(page)); });
        // The release follows once the page is gone; it pairs the press, so the next WithPage in
        // the same test starts with the button up.
        QTest::mouseRelease(Window.get(), button, {}, menuButton);
    }

    // Declared before Window because members are destroyed in reverse order: the window goes
    // first, while its folder object still exists.
    ProgramFolder Folder;
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(PageTest, TheHelpTitleIsCentredWithItsGoldCopyTwoLeftAndOneUp)
{
    WithPage(HilfeButton, Qt::LeftButton, [](QWidget& page, const QImage& shown) {
        EXPECT_EQ(page.size(), QSize(540, 380));
        const QFont title = ArialFont(14, false);
        const QString text = QStringLiteral("Hilfe zu Quaderkaskade");
        // Both divisions truncate: a title 181 pixels wide starts at 270 - 90 = 180. That is the
        // place of the centred copy, and the gold one is looked for at x 178.
        const int left = 540 / 2 - WidthIn(title, text) / 2;
        EXPECT_EQ(TextDiff(shown, {1, 1, 538, 40}, text, title, {left - 2, 14}, Colours::Gold), std::nullopt);
        const QFont body = ArialFont(10, false);
        // This line and the next sample stand in the table of Pages at (50, 104) and (20, 200);
        // the gold copy is one pixel up and left, hence (49, 103) and (19, 199).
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
    // At is the picture's top-left corner on the page, Tile its column in the tile sheet. Mask is
    // a reference into `pictures`, which outlives the list.
    struct Picture {
        QPoint At;
        int Tile;
        const QImage& Mask;
    };
    // The round bomb stands beside the text about blast radius 1, the dynamite beside that about
    // radius 2.
    const std::vector<Picture> bombs{{{50, 296}, 8, pictures.RoundBombMask}, {{50, 336}, 7, pictures.DynamiteMask}};
    for (int style = 0; style < 4; ++style) {
        // The style is set in the state directly, without the options dialog, and the page is
        // opened anew for each style.
        Window->State().BlockStyle = static_cast<std::int8_t>(style);
        WithPage(HilfeButton, Qt::LeftButton, [&](QWidget& page, const QImage& shown) {
            for (const Picture& bomb : bombs) {
                const QImage& tile = pictures.Tiles.At(style, bomb.Tile);
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x) {
                        // The texture is looked up by the place on the page, mask and tile by the
                        // place in the picture: x 3, y 5 of the round bomb is page pixel (53,
                        // 301).
                        const QPoint at = bomb.At + QPoint(x, y);
                        // RGB_MASK drops the alpha byte, so only the colours have to agree.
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
        // The region is the whole page, not a band around the title, so that red text elsewhere
        // would show up as a difference.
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
        // The pixel just past each line must still be bare texture; without these two checks a
        // line drawn one pixel too long would pass.
        EXPECT_EQ(shown.pixel(438, 74) & RGB_MASK, TextureAt(438, 74));
        EXPECT_EQ(shown.pixel(439, 75) & RGB_MASK, TextureAt(439, 75));
        QTest::keyClick(&page, Qt::Key_Escape);
    });
}

// A body line of a page, all in Arial 10: the black copy at (X, Y), the gold
// one a pixel up and left of it.
struct PageLine {
    int X;
    int Y;
    // A u"" literal is UTF-16 whatever character set the compiler uses for plain strings, so
    // umlauts and the dash reach QString::fromUtf16 intact.
    const char16_t* Text;
};

// Name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits or underscores.
struct PageCase {
    const char* Name;
    QPoint MenuButton;
    std::vector<PageLine> Lines;
};

void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Where a line is looked for: the rows between the one above and the one
// below, from its own left edge to the next text in its row or the frame.
QRect LineBand(const PageLine& line, const std::vector<PageLine>& lines, int pageWidth)
{
    // The last column inside the page's one-pixel frame: 538 on a page 540 wide.
    int right = pageWidth - 2;
    // Only a text further right in the same row narrows the band. For "Kontakt:" at (20, 180) the
    // neighbour at x 190 gives min(458, 187) = 187, clear of that neighbour's gold copy, which
    // starts at 189.
    for (const PageLine& other : lines)
        if (other.Y == line.Y && other.X > line.X) right = std::min(right, other.X - 3);
    // QRect takes both corners as inclusive, so the band is 14 rows high. The closest rows in the
    // table are 15 apart: the band from 291 ends at 304, and the gold copy of the line at 306
    // starts at 305. A taller band would reach into it.
    return QRect(QPoint(line.X - 2, line.Y), QPoint(right, line.Y + 13));
}

class PageLinesTest : public PageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageLinesTest, EveryLineStandsAtItsPlace)
{
    const PageCase& c = GetParam();
    WithPage(c.MenuButton, Qt::LeftButton, [&](QWidget& page, const QImage& shown) {
        for (const PageLine& line : c.Lines) {
            const QString text = QString::fromUtf16(line.Text);
            // A wrong line does not end the loop, so one run reports each misplaced line by its
            // text.
            EXPECT_EQ(TextDiff(shown, LineBand(line, c.Lines, page.width()), text, ArialFont(10, false),
                               {line.X - 1, line.Y - 1}, Colours::Gold),
                      std::nullopt)
                << text.toStdString();
        }
        QTest::keyClick(&page, Qt::Key_Escape);
    });
}

// Help has to stay the first entry, because HelpPointsTest takes its lines from the front. The
// titles are left out, since LineBand and the test assume Arial 10.
const std::vector<PageCase> Pages{
    {"Help",
     HilfeButton,
     {
         {20, 55, u"Setzen Sie die herabfallenden Steine so zusammen, daß vollständige Zeilen entstehen."},
         {20, 71, u"Wenn eine Zeile vollständig ist wird diese abgebaut und Sie erhalten Punkte dafür."},
         {20, 88, u"Bauen Sie möglichst viele Zeilen gleichzeitig ab, denn das gibt mehr Punkte!"},
         {50, 104, u"1 Zeile: 100 Punkte"},
         {50, 120, u"2 Zeilen: 300 Punkte"},
         {50, 136, u"3 Zeilen: 600 Punkte"},
         {50, 152, u"4 Zeilen: 1000 Punkte"},
         {20, 168, u"Die Steuerung gestaltet sich recht einfach: mit den Pfeil-Tasten LINKS und RECHTS"},
         {20, 184, u"bewegen Sie einen fallenden Block in die entsprechende Richtung."},
         {20, 200, u"Die Pfeil-Taste UNTEN läßt den Stein schneller fallen."},
         {20, 216, u"Durch Betätigung der Pfeil-Taste OBEN oder STRG drehen Sie einen Block."},
         {20, 232, u"Drücken Sie die Taste P, um das Spiel zu pausieren."},
         {20, 252, u"Außerdem gibt es folgende Bonusgegenstände, die Ihnen das Leben erleichtern "},
         {20, 268, u"oder aber auch erschweren werden:"},
         {80, 291, u"Explodiert und zerstört dadurch die Blöcke im Umkreis. Sprengradius: 1"},
         {80, 306, u"Für jeden durch die Explosion zerstörte Stein erhalten Sie 30 Punkte."},
         {80, 331, u"Explodiert und zerstört dadurch die Blöcke im Umkreis. Sprengradius: 2"},
         {80, 346, u"Für jeden durch die Explosion zerstörte Stein erhalten Sie 30 Punkte."},
     }},
    {"Info",
     InfoButton,
     {
         {20, 53, u"Version 1.0 \u2013 \u00a9 2026 Quaderkaskade-Entwicklerteam"},
         {20, 90, u"Programmierung: Quaderkaskade-Entwicklerteam"},
         {20, 106, u"Grafik: Quaderkaskade-Entwicklerteam"},
         {20, 135, u"Wenn Sie Kritik und Anregungen haben, können Sie sich gern schriftlich"},
         {20, 151, u"(bevorzugt per Email) an uns wenden."},
         {20, 180, u"Kontakt:"},
         {20, 196, u"Anleitung:"},
         {20, 212, u"Fehlerberichte und Wünsche sind dort herzlich willkommen."},
         {190, 180, u"über den Issue-Tracker des Projekts"},
         {190, 196, u"in der Datei README des Projekts"},
     }},
};

INSTANTIATE_TEST_SUITE_P(Pages, PageLinesTest, ::testing::ValuesIn(Pages),
                         [](const auto& info) { return std::string(info.param.Name); });

// The help page tells the points in German words of its own, and they must
// be the rules' points: a line for each number of rows the table scores, and
// on each bomb's lines the points of a destroyed block. The lines are those
// that the test above finds on the page.
TEST(HelpPointsTest, TheHelpPageGivesThePointsOfTheRules)
{
    // The optional n accepts both "1 Zeile" and "2 Zeilen"; "4 Zeilen: 1000 Punkte" gives 4 and
    // 1000.
    const QRegularExpression rowsLine(QStringLiteral("^(\\d+) Zeilen?: (\\d+) Punkte$"));
    // Anchored at the end only, as the sentence before the number is free. The digits are
    // required, so "Sie erhalten Punkte dafür." does not count.
    const QRegularExpression blockLine(QStringLiteral("erhalten Sie (\\d+) Punkte\\.$"));
    const PageCase& help = Pages.front();
    // Stops the test if the pages were reordered, instead of searching another page for points. It
    // compares the characters, not the pointers.
    ASSERT_STREQ(help.Name, "Help");
    // Number of rows cleared at once to the points the page promises for it.
    std::map<int, std::int32_t> onPage;
    int blockLines = 0;
    for (const PageLine& line : help.Lines) {
        const QString text = QString::fromUtf16(line.Text);
        if (const QRegularExpressionMatch rows = rowsLine.match(text); rows.hasMatch())
            onPage[rows.captured(1).toInt()] = rows.captured(2).toInt();
        if (const QRegularExpressionMatch block = blockLine.match(text); block.hasMatch()) {
            EXPECT_EQ(block.captured(1).toInt(), PointsPerDestroyedBlock) << text.toStdString();
            ++blockLines;
        }
    }
    std::map<int, std::int32_t> table;
    // Starts at 1 because the page has no line for zero rows. The bound follows the array, so a
    // further entry in the rules demands a further line on the page.
    for (int rows = 1; rows < static_cast<int>(PointsForRows.size()); ++rows) table[rows] = PointsFor(rows);
    // Maps are equal only if keys and values both agree, so a missing line, a surplus one and a
    // wrong number all fail here.
    EXPECT_EQ(onPage, table);
    // Without this count the check in the loop would pass unnoticed if the wording changed and no
    // line matched.
    EXPECT_EQ(blockLines, 2) << "one line for each bomb";
}

enum class Act { Escape, OtherKeys, LeftClick, RightClick };

struct CloseCase {
    const char* Name;
    QPoint MenuButton;
    // The button that opens the page, independent of the one that What clicks inside it.
    Qt::MouseButton OpenWith;
    Act What;
    // Whether the page must be gone right after the input in What.
    bool Closes;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const CloseCase& scenario, std::ostream* out)
{
    *out << scenario.Name;
}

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
            // Return, Enter and Space are among them because they commonly confirm a dialog, which
            // a page without buttons must not take as a close.
            for (Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_Q})
                QTest::keyClick(&page, key);
            break;
        case Act::LeftClick:
            // Taken from the page's size, so one rule fits pages of different sizes: (180, 190) on
            // the help page, (153, 125) on the info page.
            QTest::mouseClick(&page, Qt::LeftButton, {}, {page.width() / 3, page.height() / 2});
            break;
        case Act::RightClick:
            QTest::mouseClick(&page, Qt::RightButton, {}, {page.width() / 3, page.height() / 2});
            break;
        }
        EXPECT_EQ(page.isVisible(), !scenario.Closes);
        // A page that rightly ignored the input still has to be closed, or the showing would not
        // end and the checks below would meet an open dialog.
        if (page.isVisible()) QTest::keyClick(&page, Qt::Key_Escape);
        // The main window is plain again before the showing returns.
        EXPECT_FALSE(Window->State().DialogOpen);
        // The window is hatched while a dialog is open; at this pixel the plain background must be
        // back.
        EXPECT_EQ(At(OnScreen(*Window), 5, 100), At(SheetImages().WindowBackground, 5, 100));
    });
}

// Each page gets each kind of input once, and across its four cases it is opened with the left,
// the right and the middle button.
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

// The same prefix as above is no clash, since the suite's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Pages, PageCloseTest, ::testing::ValuesIn(Closings),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
