// Plays the game headless as fast as the engine allows: random keys between
// ticks, every wait skipped, a new game whenever one ends. Reports ticks per
// second of CPU time, for whole games and for plain fall steps alone.

#include <array>
#include <cstdint>
#include <random>

#include <benchmark/benchmark.h>

#include "engine/Control.h"
#include "engine/GameHost.h"
#include "engine/PieceGenerator.h"
#include "engine/Tick.h"

namespace {

// A window that shows nothing and never waits; like the real one, drawing
// turns the last explosion frame into empty cells.
class HeadlessHost : public GameHost {
public:
    explicit HeadlessHost(GameState& state) : State(state) {}

    bool Timer1Enabled() const override { return TimerOn; }
    void SetTimer1Enabled(bool enabled) override { TimerOn = enabled; }
    int Timer1Interval() const override { return IntervalMs; }
    void SetTimer1Interval(int ms) override { IntervalMs = ms; }
    void DrawPlayfield() override {
        for (int column = 0; column < BoardColumns; ++column) {
            for (int row = 0; row < BoardRows; ++row) {
                if (State.Board.At(column, row) == LastExplosionFrame) {
                    State.Board.At(column, row) = EmptyCell;
                }
            }
        }
    }
    void RepaintNow() override {}
    void Wait(int ms) override { ClockMs += ms; }
    void ShowMessage(std::string_view) override {}
    bool ShowStartGameDialog() override { return true; }
    void ShowExitDialog() override { State.DialogOpen = false; }
    void EndGame() override {
        TimerOn = false;
        State.GameOver = true;
        ++GamesEnded;
    }
    std::int64_t TimeOfDayMs() const override { return ClockMs; }
    std::filesystem::path LevelDir() const override { return {}; }
    std::filesystem::path ResultsDir() const override { return {}; }
    std::filesystem::path OptionsDir() const override { return {}; }

    bool TimerOn = false;
    int IntervalMs = 0;
    std::int64_t ClockMs = 0;
    std::int64_t GamesEnded = 0;

private:
    GameState& State;
};

// A fresh game without levels, so that no level file is read while measuring.
void StartOver(GameState& state, HeadlessHost& host) {
    ClearBoard(state);
    MakeFirstPieces(state, host);
    state.Ticks = 0;
    state.Score = 0;
    state.Lines = 0;
    state.LinesAtLastChange = 0;
    state.GameOver = false;
    host.IntervalMs = 700;
    host.TimerOn = true;
}

constexpr std::array<Key, 6> PlayingKeys{Key::Up, Key::Down, Key::Left, Key::Right, Key::Ctrl, Key::Other};

void HeadlessPlay(benchmark::State& run) {
    GameState state;
    HeadlessHost host(state);
    std::mt19937 player(20240601);
    std::uniform_int_distribution<std::size_t> keyChoice(0, PlayingKeys.size() * 2 - 1);
    std::int64_t ticks = 0;
    StartOver(state, host);
    for (auto _ : run) {
        // About one key per tick on average, mostly left, right and turns.
        const std::size_t choice = keyChoice(player);
        if (choice < PlayingKeys.size()) {
            FormKeyDown(state, host, PlayingKeys[choice]);
        }
        Timer1Timer(state, host);
        host.ClockMs += host.IntervalMs;
        ++ticks;
        if (!host.TimerOn) {
            StartOver(state, host);
        }
        benchmark::DoNotOptimize(state.Board);
    }
    run.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    run.counters["games"] = static_cast<double>(host.GamesEnded);
}

BENCHMARK(HeadlessPlay);

// The common tick: a line falling through an empty well, put back on top
// before it can land, so no piece is drawn at random.
void FallStep(benchmark::State& run) {
    GameState state;
    HeadlessHost host(state);
    host.TimerOn = true;
    host.IntervalMs = 700;
    constexpr int StepsBeforeFloor = BoardRows - 4;
    std::int64_t ticks = 0;
    for (auto _ : run) {
        if (ticks % StepsBeforeFloor == 0) {
            ClearBoard(state);
            state.CurrentKind = GeneratePiece(state, host, 1);
            PlacePiece(state);
        }
        Timer1Timer(state, host);
        ++ticks;
        benchmark::DoNotOptimize(state.Board);
    }
    run.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

BENCHMARK(FallStep);

}  // namespace
