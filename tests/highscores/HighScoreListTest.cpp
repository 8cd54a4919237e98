// The high-score list: the table as the file holds it, its lines, and a file
// that cannot be read.
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <tuple>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/ErrorReport.h"
#include "drawing/Drawing.h"
#include "files/IoError.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "highscores/Highscore.h"
#include "mainwindow/Unit1.h"
#include "tests/files/ProgramFolder.h"
#include "tests/widgets/DialogPixels.h"
#include "tests/widgets/DialogTestSupport.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Drives the main window's high-score list the way a player would and compares screenshots of it,
// pixel by pixel, with text placed at fixed coordinates. The fixture shows a window over a program
// folder, and WithList opens the list, hands the dialog and a screenshot to the test body, and
// checks the window's state afterwards. The bodies turn a rank and a column into a rectangle
// through CellDiff, where an empty optional means the text matches. The file is written before the
// list opens, or while it is open, so the tests also pin down when it is read.
constexpr QPoint HighscoresButton{90, 273};

enum class Column { Rank, Name, Points, Level, Rows, Time };

// Where a column's cells lie between the separators, and where its text stands.
struct ColumnPlace {
    int Left;
    int Right;  // last pixel of the area
    int TextEdge;  // left edge of the black copy, or its right edge for numbers
    bool RightAligned;
};

// Indexed by the numeric value of Column, so the order here must follow the enum. Two pixels lie
// free between neighbours for the gold and black separator lines: Rank ends at 55, the lines stand
// at 56 and 57, and Name begins at 58.
constexpr std::array<ColumnPlace, 6> Places{{
    {15, 55, 34, false},
    {58, 208, 63, false},
    {211, 308, 300, true},
    {311, 368, 362, true},
    {371, 428, 425, true},
    {431, 520, 505, true},
}};

const QFont& CellFont()
{
    // Built at the first call and not during static initialisation, because Qt needs its
    // application object before a font can be made.
    static const QFont font = ArialFont(10, true);
    return font;
}

// Rank counts from 1, so the first row starts at 76 and the tenth at 229, below the header rule at
// 70 and 71.
int RowTop(int rank)
{
    return 59 + 17 * rank;  // of the gold copy
}

// The gold copy of a cell's text stands one pixel left of and above its shadow.
std::optional<std::string> CellDiff(const QImage& dialog, int rank, Column column, const QString& text)
{
    const ColumnPlace& place = Places[static_cast<std::size_t>(column)];
    // TextEdge belongs to the black copy; one pixel less gives the gold one, so rank 1 starts at
    // 33.
    int left = place.TextEdge - 1;
    // The two digits of rank 10 start further left than the single digits, at 26 instead of 33.
    if (column == Column::Rank && rank == 10) left = 26;
    // For numbers the edge is the right one, so the start depends on the text's width: a score 40
    // pixels wide starts at 299 - 40 = 259.
    if (place.RightAligned) left -= WidthIn(CellFont(), text);
    // Right is inside the area, hence the + 1: 15 to 55 makes 41 pixels. The height equals the
    // distance between rows, so neighbouring cells do not overlap.
    const QRect area(place.Left, RowTop(rank), place.Right - place.Left + 1, 17);
    return TextDiff(dialog, area, text, CellFont(), {left, RowTop(rank)}, Colours::Gold);
}

class HighScoreListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TfrmMain>(Folder.Path());
        Window->show();
        // A failed assertion here keeps the test body from running, so no test clicks on a window
        // that is not yet on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    // Shows the list from the menu, runs `inside` on it, and expects it closed.
    void WithList(const std::function<void(QWidget&, const QImage&)>& inside)
    {
        // WithList does not close the dialog itself; `inside` has to do that as its last step.
        WhileOpen([&] { Window->FormMouseDown(HighscoresButton.x(), HighscoresButton.y()); },
                   [&](QWidget& dialog) {
                       // A failure leaves this lambda alone, and `inside` is then not run on a
                       // dialog of another kind.
                       ASSERT_NE(qobject_cast<TfrmHighScore*>(&dialog), nullptr);
                       EXPECT_EQ(dialog.size(), QSize(535, 265));
                       // The image is taken before `inside` starts and does not follow later
                       // paints; a test that repaints must take a new one.
                       inside(dialog, OnScreen(dialog));
                   });
        EXPECT_FALSE(Window->State().DialogOpen);
    }

    static void Close(QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

    // Declared before Window, so the folder is made first and is still there while the window is
    // destroyed.
    ProgramFolder Folder;
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(HighScoreListTest, TheInitialFileShowsRanksEmptyNamesAndZeros)
{
    WithList([](QWidget& dialog, const QImage& shown) {
        for (int rank = 1; rank <= 10; ++rank) {
            EXPECT_EQ(CellDiff(shown, rank, Column::Rank, QString::number(rank)), std::nullopt) << rank;
            // An empty name has no text to compare, so the cell from 58 to 208 is searched for any
            // gold pixel instead.
            EXPECT_TRUE(PixelsOf(shown, {58, RowTop(rank), 151, 17}, Colours::Gold).empty()) << rank;
            for (Column column : {Column::Points, Column::Level, Column::Rows, Column::Time})
                EXPECT_EQ(CellDiff(shown, rank, column, QStringLiteral("0")), std::nullopt) << rank;
        }
        Close(dialog);
    });
}

struct CellCase {
    const char* Name;
    // Applied to a zeroed table, so cells a case leaves alone show 0 or an empty name.
    std::function<void(HighScoreTable&)> Damage;
    std::vector<std::tuple<int, Column, const char*>> Cells;  // rank, column, text shown
};

// A failing case is named, not dumped as bytes.
void PrintTo(const CellCase& scenario, std::ostream* out)
{
    *out << scenario.Name;
}

class HighScoreCellTest : public HighScoreListTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(HighScoreCellTest, TheListShowsWhatTheFileHolds)
{
    HighScoreTable table{};
    GetParam().Damage(table);
    // The window exists since SetUp, so these values can appear only if the file is read after the
    // window was made.
    WriteHighScores(Folder.Path(), table);
    WithList([](QWidget& dialog, const QImage& shown) {
        for (const auto& [rank, column, text] : GetParam().Cells)
            EXPECT_EQ(CellDiff(shown, rank, column, QString::fromUtf8(text)), std::nullopt) << rank << " " << text;
        Close(dialog);
    });
}

// The names become part of the test names, so they must be unique and made of letters and digits.
const std::vector<CellCase> Cells{
    {"NegativeNumbersKeepTheirSign",
     [](HighScoreTable& t) {
         // Array index 0 is rank 1 and index 9 is rank 10. The case also covers the shifted start
         // of the two-digit rank.
         t.Scores[0] = -1234;
         t.TickCounts[9] = -7;
     },
     {{1, Column::Points, "-1234"}, {10, Column::Time, "-7"}, {10, Column::Rank, "10"}}},
    {"TheTimeIsTheStoredStepCount", [](HighScoreTable& t) { t.TickCounts[0] = 1234; },
     {{1, Column::Time, "1234"}, {1, Column::Level, "0"}}},
    {"BigNumbersStayWhole",
     [](HighScoreTable& t) {
         t.Scores[4] = 2147483647;
         // Written as a subtraction because 2147483648 does not fit an int, so its negation would
         // not be an int constant.
         t.LineCounts[4] = -2147483647 - 1;
     },
     {{5, Column::Points, "2147483647"}, {5, Column::Rows, "-2147483648"}}},
    {"ANameOfTenWideCharactersIsDrawnWhole", [](HighScoreTable& t) { SetHighScoreName(t, 1, "WWWWWWWWWW"); },
     {{1, Column::Name, "WWWWWWWWWW"}}},
    {"ANameOfUmlautsShowsThem", [](HighScoreTable& t) { SetHighScoreName(t, 3, "Jürgen Öß"); },
     {{3, Column::Name, "Jürgen Öß"}}},
    {"ALengthByteOf200ReadsNoFurtherThanTheSlot",
     [](HighScoreTable& t) {
         // The length byte claims 200 characters, but ten follow in the slot. Rank 2 gets a name
         // of its own, so reading on would show XYZ's bytes behind the J.
         t.Names[0] = {200, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
         SetHighScoreName(t, 2, "XYZ");
     },
     {{1, Column::Name, "ABCDEFGHIJ"}, {2, Column::Name, "XYZ"}}},
    {"ControlBytesInANameShowAsReplacementSigns",
     [](HighScoreTable& t) { t.Names[3] = {10, '\t', '\t', '\t', '\t', '\t', '\t', 'W', '\n', '\r', 0}; },
     {{4, Column::Name, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDW\uFFFD\uFFFD\uFFFD"}}},
};

INSTANTIATE_TEST_SUITE_P(Files, HighScoreCellTest, ::testing::ValuesIn(Cells),
                         [](const auto& info) { return std::string(info.param.Name); });

// Nothing is kept between paints: a game that ends in another copy of the
// program while the list is open shows on the list's next paint.
TEST_F(HighScoreListTest, AFileChangedWhileTheListIsOpenShowsOnTheNextPaint)
{
    WithList([this](QWidget& dialog, const QImage& shown) {
        EXPECT_EQ(CellDiff(shown, 1, Column::Points, QStringLiteral("0")), std::nullopt);
        HighScoreTable table{};
        SetHighScoreName(table, 1, "Neu");
        table.Scores[0] = 4711;
        WriteHighScores(Folder.Path(), table);
        // repaint() paints before it returns, so the next screenshot already holds the new table;
        // `shown` still holds the old one.
        dialog.repaint();
        const QImage repainted = OnScreen(dialog);
        EXPECT_EQ(CellDiff(repainted, 1, Column::Name, QStringLiteral("Neu")), std::nullopt);
        EXPECT_EQ(CellDiff(repainted, 1, Column::Points, QStringLiteral("4711")), std::nullopt);
        Close(dialog);
    });
}

TEST_F(HighScoreListTest, TheHeaderRuleLiesOverTheSeparators)
{
    WithList([](QWidget& dialog, const QImage& shown) {
        // The alpha bits are masked off, so the comparison is of colour alone and black is plain
        // 0.
        const auto at = [&](int x, int y) { return shown.pixel(x, y) & RGB_MASK; };
        const QRgb gold = Colours::Gold.rgb() & RGB_MASK;
        const QRgb black = 0;
        // These are the black separator columns; the gold partner of each stands at x - 1.
        for (int x : {57, 210, 310, 370, 430}) {
            // Crossing the rule: its gold line over the black separator, its
            // black line over the gold one.
            EXPECT_EQ(at(x, 70), gold) << x;
            EXPECT_EQ(at(x - 1, 71), black) << x;
            // The separators' ends; each line leaves out its end point.
            EXPECT_EQ(at(x, 51), black) << x;
            EXPECT_EQ(at(x, 250), black) << x;
            EXPECT_EQ(at(x, 251), TextureAt(x, 251)) << x;
            EXPECT_EQ(at(x - 1, 50), gold) << x;
            EXPECT_EQ(at(x - 1, 249), gold) << x;
            EXPECT_EQ(at(x - 1, 250), TextureAt(x - 1, 250)) << x;
            EXPECT_EQ(at(x, 50), TextureAt(x, 50)) << x;
        }
        // The gold line runs from 15 to 519, the black one a pixel lower and further right, from
        // 16 to 520.
        EXPECT_EQ(at(15, 70), gold);
        EXPECT_EQ(at(519, 70), gold);
        EXPECT_EQ(at(520, 70), TextureAt(520, 70));
        EXPECT_EQ(at(16, 71), black);
        EXPECT_EQ(at(520, 71), black);
        EXPECT_EQ(at(521, 71), TextureAt(521, 71));
        EXPECT_EQ(at(15, 71), TextureAt(15, 71));
        Close(dialog);
    });
}

TEST_F(HighScoreListTest, TheTitleAndHeadersStandAtTheirPlaces)
{
    WithList([](QWidget& dialog, const QImage& shown) {
        const QFont title = ArialFont(14, true);
        // Both halves are integer divisions and must stay separate: a title 101 pixels wide starts
        // at 267 - 50 - 2 = 215.
        const int titleLeft = 535 / 2 - WidthIn(title, QStringLiteral("HIGHSCORES")) / 2 - 2;
        EXPECT_EQ(TextDiff(shown, {1, 1, 533, 40}, QStringLiteral("HIGHSCORES"), title, {titleLeft, 8}, Colours::Gold),
                  std::nullopt);
        EXPECT_EQ(TextDiff(shown, {15, 50, 41, 20}, QStringLiteral("Rang"), CellFont(), {17, 53}, Colours::Gold),
                  std::nullopt);
        // Headers start two pixels inside their column, even over right-aligned numbers: 431 + 2 =
        // 433.
        EXPECT_EQ(TextDiff(shown, {431, 50, 90, 20}, QStringLiteral("Zeit"), CellFont(), {433, 53}, Colours::Gold),
                  std::nullopt);
        Close(dialog);
    });
}

// A file too short for the table: one report for each showing, however
// often the list is painted meanwhile, and no rows; the list still closes.
TEST_F(HighScoreListTest, AnUnreadableFileIsReportedOncePerShowingAndTheRowsStayMissing)
{
    WriteBytes(Folder / "highscores.dat", std::string(100, '\0'));
    // Lives across both showings, so its boxes add up: one after the first, two after the second.
    MessageBoxAnswerer answerer;
    const std::array<std::function<void(QWidget&)>, 2> closings{
        [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](QWidget& dialog) { QTest::mouseClick(&dialog, Qt::LeftButton, {}, {300, 150}); },
    };
    for (std::size_t showing = 0; showing < closings.size(); ++showing) {
        WithList([&](QWidget& dialog, const QImage&) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.Boxes().size() == showing + 1; }));
            for (int paint = 0; paint < 3; ++paint) dialog.repaint();
            // Lets a report queued by the repaints come up before the boxes are counted.
            QCoreApplication::processEvents();
            const QImage shown = OnScreen(dialog);
            EXPECT_EQ(TextDiff(shown, {15, 50, 41, 20}, QStringLiteral("Rang"), CellFont(), {17, 53}, Colours::Gold),
                      std::nullopt);
            // Rows 72 to 249 lie below the header rule, and the column areas leave out the
            // separators, so any gold found would be cell text.
            for (const ColumnPlace& place : Places)
                EXPECT_TRUE(PixelsOf(shown, {place.Left, 72, place.Right - place.Left + 1, 178}, Colours::Gold).empty())
                    << place.Left;
            closings[showing](dialog);
        });
        // Counted again after closing, so a second report made on the way out would show too.
        EXPECT_EQ(answerer.Boxes().size(), showing + 1);
    }
    const QString expected =
        ErrorReportText(QString::fromStdString(IoErrorText(IoErrorCode::ReadBeyondEnd)));
    for (const MessageBoxAnswerer::Answered& box : answerer.Boxes()) {
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_EQ(box.Text, expected);
    }
}

}  // namespace
