// The high-score list draws whatever highscores.dat holds. Whatever the bytes,
// its paint stays inside the dialog and inside the table's frame, the rows
// stand exactly when the file is long enough to hold the table, and no name
// is longer than its ten characters. The paint goes into an image with a
// margin of a colour the list never draws, so a pixel drawn anywhere shows.

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "highscores/Highscore.h"
#include "mainwindow/Unit1.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using Problem = std::optional<std::string>;

constexpr QSize DialogSize{535, 265};
constexpr int Margin = 40;
constexpr QRgb Untouched = 0xFF123456;
// Where the rows may draw: right of the frame, left of the rule's end, above
// the separators' ends; the rank column tells whether there are rows at all.
constexpr QRect TableArea{14, 0, 508, 252};
constexpr QRect RankColumn{15, 72, 41, 179};

// Exposes the list's paint, to draw it into an image without a screen.
class ListUnderTest : public TfrmHighScore {
public:
    using TfrmHighScore::TfrmHighScore;
    void PaintInto(QPainter& painter) { FormPaint(painter); }
};

// What one run needs, made for the first input: the application on the
// offscreen platform, a main window over the fuzz folder, and the list.
struct Stage {
    Stage()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        Application = std::make_unique<QApplication>(Argc, Argv.data());
        Window = std::make_unique<TfrmMain>(FuzzFolder::With("highscores.dat", {}));
        Pictures = CreateImages();
        List = std::make_unique<ListUnderTest>(DialogContext{*Window, Game, Pictures, *Window});
    }

    int Argc = 1;
    std::string Name = "fuzz";
    std::array<char*, 2> Argv{Name.data(), nullptr};
    std::unique_ptr<QApplication> Application;
    std::unique_ptr<TfrmMain> Window;
    GameState Game;
    Images Pictures;
    std::unique_ptr<ListUnderTest> List;
};

QImage Painted(ListUnderTest& list)
{
    QImage image(DialogSize + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    painter.translate(Margin, Margin);
    list.PaintInto(painter);
    return image;
}

// Counts the drawn pixels of an area given in dialog pixels (which may reach
// into the margin) that lie outside `allowed`.
int Drawn(const QImage& image, const QRect& area, const QRect& allowed = {})
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!allowed.contains(x, y) && image.pixel(x + Margin, y + Margin) != Untouched) ++count;
    return count;
}

Problem CheckNames(Bytes file)
{
    const HighScoreTable table = DecodeRecord(
        std::as_bytes(std::span(file).subspan(HighScoreTableOffset).first<HighScoreRecordSize>()));
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        if (QString::fromStdString(HighScoreName(table, rank)).size() > MaxNameLength)
            return "the name of rank " + std::to_string(rank) + " has more than ten characters";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckHighScoreList(Bytes file)
{
    static Stage stage;
    FuzzFolder::With("highscores.dat", file);
    const QImage image = Painted(*stage.List);

    const QRect everywhere(-Margin, -Margin, DialogSize.width() + 2 * Margin, DialogSize.height() + 2 * Margin);
    if (Drawn(image, everywhere, QRect(QPoint(0, 0), DialogSize)) > 0) return "the list drew outside the dialog";
    if (Drawn(image, QRect(QPoint(0, 0), DialogSize), TableArea) > 0) return "the list drew beside or below the table";
    const bool readable = file.size() >= static_cast<std::size_t>(HighScoreFileSize);
    if ((Drawn(image, RankColumn) > 0) != readable)
        return readable ? "a readable file showed no rows" : "a short file showed rows";
    return readable ? CheckNames(file) : std::nullopt;
}
