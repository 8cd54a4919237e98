#include "mainwindow/Playfield.h"

#include <QPainter>

#include <array>
#include <cstring>

#include "drawing/Drawing.h"

namespace {

using namespace PlayfieldLayout;

constexpr int TileSize = SpriteLayout::TileSize;

constexpr std::array<QPoint, 9> PreviewOrigins{{
    {215, 48},  // T
    {215, 25},  // straight line
    {226, 36},  // J
    {221, 36},  // L
    {226, 46},  // square
    {214, 46},  // Z
    {214, 46},  // S
    {214, 59},  // bomb, radius 2
    {214, 59},  // bomb, radius 1
}};

// Twelve vertical and nineteen horizontal lines around the 11 x 18 cells, on
// the 1-pixel gaps between them; as with every line, the end points stay
// undrawn. The vertical lines are drawn a row at a time, twelve pixels to a
// row: a line at a time, every pixel would lie in a row of its own.
void DrawGrid(QImage& buffer)
{
    constexpr int lowestLine = GridTop + CellPitch * BoardRows;  // 404
    constexpr int rightmostLine = CellPitch * BoardColumns;      // 231
    const QRgb grey = Colours::GridGrey.rgb();
    const qsizetype stride = buffer.bytesPerLine();
    uchar* row = buffer.scanLine(GridTop);
    for (int y = GridTop; y < lowestLine; ++y, row += stride) {
        QRgb* pixels = reinterpret_cast<QRgb*>(row);
        for (int x = 0; x <= rightmostLine; x += CellPitch) pixels[x] = grey;
    }
    for (int k = 0; k <= BoardRows; ++k)
        FillPixels(buffer, QRect(0, GridTop + CellPitch * k, rightmostLine, 1), grey);
}

// The well's part of the buffer, which the background holds black: the
// cover reaches past the buffer's left and bottom edges, so the part runs
// from the left edge to the cover's right one and from the cover's top down.
constexpr SpriteRegion Cover = SpriteLayout::WellCover;
static_assert(Cover.X <= WindowRect.x() && Cover.Bottom() >= WindowRect.height());
constexpr QRect Well{0, Cover.Y, Cover.Right() - WindowRect.x(), WindowRect.height() - Cover.Y};

// The well is filled, not copied: it is black in the background, and a fill
// writes without reading.
void CopyBackground(QImage& buffer, const Images& images, bool showGrid)
{
    const QImage& background = images.WindowBackground;
    CopyPixels(buffer, {0, 0}, background, {WindowRect.x(), 0, WindowRect.width(), Well.top()});
    const QRect besideWell{Well.right() + 1, Well.top(), WindowRect.width() - Well.width(), Well.height()};
    CopyPixels(buffer, besideWell.topLeft(), background, besideWell.translated(WindowRect.topLeft()));
    FillPixels(buffer, Well, Colours::Black.rgb());
    if (showGrid) DrawGrid(buffer);
}

// A cell is always one whole tile inside the buffer, so its twenty rows are
// copied with a length the compiler knows: some two hundred cells a frame
// would otherwise spend more on the clipping and the call of a general copy
// than on the pixels.
void CopyTile(QImage& buffer, QPoint at, const QImage& source, QPoint from)
{
    Q_ASSERT(QRect(at, QSize(TileSize, TileSize)).intersected(buffer.rect()).size() == QSize(TileSize, TileSize));
    constexpr std::size_t rowBytes = TileSize * sizeof(QRgb);
    const qsizetype targetStride = buffer.bytesPerLine();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* target = buffer.bits() + at.y() * targetStride + at.x() * sizeof(QRgb);
    const uchar* pixels = source.constBits() + from.y() * sourceStride + from.x() * sizeof(QRgb);
    for (int row = 0; row < TileSize; ++row) {
        std::memcpy(target, pixels, rowBytes);
        target += targetStride;
        pixels += sourceStride;
    }
}

bool IsExplosionFrame(CellCode code)
{
    return code >= FirstExplosionFrame && code <= LastExplosionFrame;
}

bool IsTile(CellCode code)
{
    return code >= '0' && code <= '9';
}

void DrawTile(QImage& buffer, QPoint at, const Images& images, int style, CellCode code)
{
    CopyTile(buffer, at, images.Tiles.At(style, code - '0'), {0, 0});
}

// Any other code has no picture and is drawn as an empty cell; the engine
// never writes one, only a damaged level file could bring one in.
void DrawCell(QImage& buffer, const Images& images, int style, CellCode& cell, QPoint at)
{
    if (IsExplosionFrame(cell)) {
        const int frame = cell - FirstExplosionFrame;
        CopyTile(buffer, at, images.ExplosionStrip, {TileSize * frame, 0});
        // The last frame is shown exactly once; the bomb's animation relies on
        // the cell being empty again afterwards.
        if (cell == LastExplosionFrame) cell = EmptyCell;
    } else if (IsTile(cell)) {
        DrawTile(buffer, at, images, style, cell);
    }
}

void DrawBoard(QImage& buffer, GameState& state, const Images& images)
{
    for (int column = 0; column < BoardColumns; ++column)
        for (int row = 0; row < BoardRows; ++row)
            DrawCell(buffer, images, state.BlockStyle, state.Board.At(column, row), CellOrigin(column, row));
}

void DrawPreview(QImage& buffer, const GameState& state, const Images& images)
{
    const QPoint origin = PreviewOrigin(state.NextKind);
    for (const PieceCell& cell : state.NextPiece) {
        if (cell.Code == EmptyCell) continue;
        DrawTile(buffer, origin + QPoint(CellPitch * cell.Column, CellPitch * cell.Row), images, state.BlockStyle,
                 cell.Code);
    }
}

QFont TextFont()
{
    return ArialFont(8, true);
}

// A value that reads as in the last frame is copied back from the pixels it
// left then: setting the text again would cost about as much as all the cells
// of a full well. The panels lie outside the well, so what lies beneath a
// value is the same background in every frame.
void DrawStatusValue(QImage& buffer, DrawnText& drawn, const QString& text, int top)
{
    if (text == drawn.Text) {
        CopyPixels(buffer, drawn.Area.topLeft(), drawn.Pixels, drawn.Pixels.rect());
        return;
    }
    {
        QPainter painter(&buffer);
        painter.setFont(TextFont());
        drawn.Area = DrawCentredTextOnGround(painter, StatusCentreX, top, text, Colours::Gold, Colours::Black);
    }
    drawn.Text = text;
    drawn.Pixels = buffer.copy(drawn.Area);
}

void DrawStatusValues(QImage& buffer, Images& images, const GameState& state, int timer1Interval)
{
    const std::array<std::int64_t, 4> values{state.Level, state.Score, state.Lines,
                                             DisplayedTime(state.Ticks, timer1Interval)};
    for (std::size_t panel = 0; panel < values.size(); ++panel)
        DrawStatusValue(buffer, images.StatusValues[panel], QString::number(values[panel]),
                        SpriteLayout::PanelValueTops[panel]);
}

void DrawMessage(QImage& buffer, const GameState& state)
{
    const WellMessage message = MessageOverWell(state);
    if (message.Text.isEmpty()) return;
    QPainter painter(&buffer);
    painter.setFont(TextFont());
    DrawTextOnGround(painter, message.At.x(), message.At.y(), message.Text, Colours::White, Colours::Black);
}

}  // namespace

QPoint PreviewOrigin(PieceKind kind)
{
    return PreviewOrigins[static_cast<std::size_t>(kind)];
}

std::int64_t DisplayedTime(std::int32_t ticks, int intervalMs)
{
    // The pace never exceeds 1000 ms, so the divisor is at least 1.
    const std::uint32_t stepsPerSecond = 1000u / static_cast<std::uint32_t>(intervalMs);
    return std::int64_t{ticks} / std::int64_t{stepsPerSecond};
}

WellMessage MessageOverWell(const GameState& state)
{
    if (state.Paused) return {QStringLiteral("PAUSE"), {100, 200}};
    if (state.LevelBanner) return {QStringLiteral("Level ") + QString::number(state.Level), {95, 200}};
    if (state.GameOver) return {QStringLiteral("GAME OVER"), {84, 200}};
    return {};
}

void ComposePlayfield(GameState& state, Images& images, QImage& buffer, bool timer1Enabled, int timer1Interval)
{
    CopyBackground(buffer, images, state.ShowGrid);
    if (timer1Enabled) {
        DrawBoard(buffer, state, images);
        DrawPreview(buffer, state, images);
    }
    DrawStatusValues(buffer, images, state, timer1Interval);
    DrawMessage(buffer, state);
}
