// One composition of the playfield with a full board and the grid on, made in
// the window's picture as the game makes it, beside one plain copy of an
// image of the playfield's size: the composition should cost at most two
// such copies.
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "drawing/Drawing.h"
#include "drawing/Images.h"
#include "mainwindow/Playfield.h"

namespace {

GameState FullBoard()
{
    GameState state;
    state.ShowGrid = true;
    state.BlockStyle = 1;
    // Every kind of cell: the seven piece tiles, bombs, level blocks and all
    // explosion frames but the last, which would empty itself.
    const std::string codes = "0123456789JKLMN";
    for (int column = 0; column < BoardColumns; ++column)
        for (int row = 0; row < BoardRows; ++row)
            state.Board.At(column, row) = codes[static_cast<std::size_t>(column * BoardRows + row) % codes.size()];
    state.NextKind = 0;
    state.NextPiece = {{{4, 0, '0'}, {5, 0, '0'}, {6, 0, '0'}, {5, 1, '0'}}};
    state.Level = 12;
    state.Score = 1234567;
    state.Lines = 321;
    state.Ticks = 4567;
    return state;
}

void BM_ComposePlayfield(benchmark::State& bench)
{
    Images images = CreateImages();
    GameState state = FullBoard();
    QImage picture = MakeBackBuffer(600, 440);
    for (auto _ : bench) {
        QImage playfield = SharedArea(picture, PlayfieldLayout::WindowRect);
        ComposePlayfield(state, images, playfield, true, 475);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ComposePlayfield);

void BM_CopyPlayfieldBuffer(benchmark::State& bench)
{
    const Images images = CreateImages();
    const QImage playfield = images.WindowBackground.copy(PlayfieldLayout::WindowRect);
    QImage target = MakeBackBuffer(playfield.width(), playfield.height());
    for (auto _ : bench) {
        QPainter painter(&target);
        painter.drawImage(0, 0, playfield);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CopyPlayfieldBuffer);

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
