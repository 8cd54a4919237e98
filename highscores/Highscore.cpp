#include "highscores/Highscore.h"

#include <QPainter>
#include <QTimer>

#include <array>

#include "dialogs/ErrorReport.h"
#include "drawing/Drawing.h"
#include "engine/HighScoreTable.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"

namespace {

struct Header {
    QPoint At;  // of the black copy
    const char* Text;
};

constexpr std::array<Header, 6> Headers{{
    {{18, 54}, "Rang"},
    {{63, 54}, "Name"},
    {{216, 54}, "Punkte"},
    {{315, 54}, "Level"},
    {{375, 54}, "Zeilen"},
    {{434, 54}, "Zeit"},
}};

// The black line of each separator; its gold line stands one pixel left and up.
constexpr std::array<int, 5> SeparatorXs{57, 210, 310, 370, 430};
constexpr int SeparatorTop = 51;
constexpr int SeparatorBottomMargin = 14;
constexpr int RuleY = 71;
constexpr int RuleMargin = 14;

constexpr int NameLeft = 63;
// The right edges of the points, level, rows and time columns.
constexpr std::array<int, 4> NumberRights{300, 362, 425, 505};
constexpr int RowPitch = 17;
constexpr int RowsTop = 60;

// A damaged file may hold control bytes in a name. Drawn as they are, a tab
// would push the rest of the name to the next tab stop, out of the table and
// the dialog, and line breaks would vanish; each shows as the replacement
// sign instead, as the bytes that Windows-1252 leaves undefined already do.
QString DisplayedName(const HighScoreTable& table, int rank)
{
    QString name = QString::fromStdString(HighScoreName(table, rank));
    for (QChar& character : name)
        if (character.category() == QChar::Other_Control) character = QChar::ReplacementCharacter;
    return name;
}

void DrawShadowTextRightAligned(QPainter& painter, int right, int y, const QString& text)
{
    DrawShadowText(painter, right - TextWidth(painter, text), y, text, Colours::Gold, 1, 1);
}

void DrawRow(QPainter& painter, const HighScoreTable& table, int rank)
{
    const auto index = static_cast<std::size_t>(rank - 1);
    const int y = RowsTop + RowPitch * rank;
    // "10" starts further left so that its last digit stands under the others.
    DrawShadowText(painter, rank < 10 ? 34 : 27, y, QString::number(rank), Colours::Gold, 1, 1);
    // The name is drawn whole, also where it would reach beyond its column.
    DrawShadowText(painter, NameLeft, y, DisplayedName(table, rank), Colours::Gold, 1, 1);
    const std::array<std::int32_t, 4> numbers{table.Scores[index], table.Levels[index], table.LineCounts[index],
                                              table.TickCounts[index]};
    for (std::size_t column = 0; column < numbers.size(); ++column)
        DrawShadowTextRightAligned(painter, NumberRights[column], y, QString::number(numbers[column]));
}

}  // namespace

TfrmHighScore::TfrmHighScore(const DialogContext& context)
    : TPageDialog(context)
{
}

void TfrmHighScore::FormShow()
{
    FailureReported = false;
    TDialog::FormShow();
}

void TfrmHighScore::FormPaint(QPainter& painter)
{
    DrawFrameOfTable(painter);
    // A table of its own, read anew for this paint and used only by it.
    HighScoreTable table;
    try {
        // Showing needs only reading: a protected table is shown too.
        ReadHighScoresToShow(Context.Host.ResultsDir(), table);
    } catch (const HighScoreIoError& error) {
        // The rows stay missing; everything above them stands.
        ReportOnce(error);
        return;
    }
    for (int rank = 1; rank <= HighScoreRanks; ++rank) DrawRow(painter, table, rank);
}

void TfrmHighScore::DrawFrameOfTable(QPainter& painter) const
{
    const QSize size = DialogSize();
    painter.setFont(ArialFont(14, true));
    DrawCentredShadowText(painter, size.width(), 10, QStringLiteral("HIGHSCORES"), Colours::Gold, 2, 2);
    const int bottom = size.height() - SeparatorBottomMargin;
    for (const int x : SeparatorXs) {
        DrawLine(painter, {x, SeparatorTop}, {x, bottom}, Colours::Black);
        DrawLine(painter, {x - 1, SeparatorTop - 1}, {x - 1, bottom - 1}, Colours::Gold);
    }
    // The rule lies over the separators where they cross.
    const int right = size.width() - RuleMargin;
    DrawLine(painter, {16 - 1, RuleY - 1}, {right - 1, RuleY - 1}, Colours::Gold);
    DrawLine(painter, {16, RuleY}, {right, RuleY}, Colours::Black);
    painter.setFont(ArialFont(10, true));
    for (const Header& header : Headers)
        DrawShadowText(painter, header.At.x(), header.At.y(), QString::fromLatin1(header.Text), Colours::Gold, 1, 1);
}

void TfrmHighScore::ReportOnce(const HighScoreIoError& error)
{
    if (FailureReported) return;
    FailureReported = true;
    // Not in the middle of a paint: the report runs an event loop of its own.
    const QString text = QString::fromUtf8(error.what());
    QTimer::singleShot(0, this, [this, text] {
        if (isVisible()) ShowErrorReport(this, text);
    });
}
