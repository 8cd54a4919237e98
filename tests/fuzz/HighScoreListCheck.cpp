// The high-score list draws whatever highscores.dat holds. Whatever the bytes,
// its paint stays inside the dialog and inside the table's frame, the rows
// stand exactly when the file is long enough to hold the table, and no name
// is longer than its ten characters. The paint goes into an image with a
// margin of a colour the list never draws, so a pixel drawn anywhere shows.

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// The image the list paints into, with its margin. One image serves every
// input and is filled anew for each: a new one for every paint cost the
// allocation and the first touch of its 850 kB each time.
class Canvas {
public:
    Canvas()
        : Image(DialogSize + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32),
          UntouchedRow(static_cast<std::size_t>(Image.width()), Untouched)
    {
    }

    void Paint(ListUnderTest& list)
    {
        Image.fill(Untouched);
        QPainter painter(&Image);
        painter.translate(Margin, Margin);
        list.PaintInto(painter);
    }

    // Whether a pixel of an area given in dialog pixels (which may reach into
    // the margin) but outside `allowed` is drawn. Each row's part on either
    // side of `allowed` is compared whole with an untouched row: a look at
    // each of the image's third of a million pixels took longer than the paint.
    [[nodiscard]] bool Drawn(const QRect& area, const QRect& allowed = {}) const
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const bool beside = y >= allowed.top() && y <= allowed.bottom();
            const int leftEnd = beside ? std::min(area.right(), allowed.left() - 1) : area.right();
            const int rightStart = beside ? std::max(area.left(), allowed.right() + 1) : area.right() + 1;
            if (!IsUntouched(y, area.left(), leftEnd) || !IsUntouched(y, rightStart, area.right())) return true;
        }
        return false;
    }

private:
    // Whether row y is untouched from left to right, in dialog pixels; a row
    // part with right < left holds no pixel.
    [[nodiscard]] bool IsUntouched(int y, int left, int right) const
    {
        if (right < left) return true;
        const auto* row = reinterpret_cast<const QRgb*>(Image.constScanLine(y + Margin)) + Margin;
        const auto bytes = static_cast<std::size_t>(right - left + 1) * sizeof(QRgb);
        return std::memcmp(row + left, UntouchedRow.data(), bytes) == 0;
    }

    QImage Image;
    std::vector<QRgb> UntouchedRow;
};

// What one run needs, made for the first input: the application on the
// offscreen platform, a main window over the fuzz folder, the list and the
// image it paints into.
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
    Canvas Picture;
};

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
    Canvas& canvas = stage.Picture;
    canvas.Paint(*stage.List);

    const QRect everywhere(-Margin, -Margin, DialogSize.width() + 2 * Margin, DialogSize.height() + 2 * Margin);
    if (canvas.Drawn(everywhere, QRect(QPoint(0, 0), DialogSize))) return "the list drew outside the dialog";
    if (canvas.Drawn(QRect(QPoint(0, 0), DialogSize), TableArea)) return "the list drew beside or below the table";
    const bool readable = file.size() >= static_cast<std::size_t>(HighScoreFileSize);
    if (canvas.Drawn(RankColumn) != readable)
        return readable ? "a readable file showed no rows" : "a short file showed rows";
    return readable ? CheckNames(file) : std::nullopt;
}
