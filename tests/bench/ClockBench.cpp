// How exactly the game keeps its pace: the real main window, on Qt's
// offscreen platform, plays the first 50 steps of a game at the slowest and
// at the fastest pace while every tick's arrival is recorded.
//   clock_bench [RUNS]   (default 3)
// For each pace and run it prints the median and the worst deviation of a
// step from the set interval, the drift over 50 steps (the trend of the
// ticks' lateness against their schedule), the median time a tick's own work
// took, and how many steps the game's blocking animations held up. A bare
// timer of the same kind runs beside the game as the yardstick.

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/Levels.h"
#include "engine/PieceGenerator.h"
#include "mainwindow/Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Steps = 50;
constexpr int Paces[] = {700, 100};

// When each tick reached its timer (before any handler ran) and when the
// handlers connected before this recorder had finished with it.
struct Ticks {
    std::vector<Clock::time_point> Arrivals;
    std::vector<Clock::time_point> HandlersDone;
};

struct Figures {
    double MedianDeviationMs;
    double WorstDeviationMs;
    double DriftMs;
    double MedianHandlerMs;  // how long the tick's own work took
    int HeldUp;  // steps that fell due while the game was still in one of its blocking waits
};

// Sees a timer's events ahead of the timer itself, so an arrival is recorded
// before the game's tick handler runs; an application-wide filter needs no
// access to the timer beyond its address.
class ArrivalFilter : public QObject {
public:
    ArrivalFilter(const QTimer& timer, std::vector<Clock::time_point>& arrivals)
        : Timer(&timer), Arrivals(arrivals)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Timer && event->type() == QEvent::Timer) Arrivals.push_back(Clock::now());
        return false;
    }

private:
    const QTimer* Timer;
    std::vector<Clock::time_point>& Arrivals;
};

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The slope of the straight line that fits the points best (least squares).
double FittedSlope(const std::vector<std::pair<double, double>>& points)
{
    const double n = static_cast<double>(points.size());
    double sx = 0;
    double sy = 0;
    double sxx = 0;
    double sxy = 0;
    for (const auto& [x, y] : points) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Step k runs from tick k - 1 (tick 0 is the moment the timer was enabled) to
// tick k. A step whose previous handler was still busy when it fell due, in
// one of the game's deliberate waits (a bomb's explosion, emptied rows), is
// late by design and not counted: the timer then starts a fresh interval and
// drops what it missed, so the schedule starts again from that tick. The
// deviation of a step is its length against the interval; the drift is the
// trend of the ticks' lateness against their schedule, carried over 50 steps,
// so that one late tick counts as jitter and not as drift.
Figures Evaluate(const Ticks& ticks, int intervalMs)
{
    std::vector<double> deviations;
    std::vector<double> handlers;
    std::vector<std::pair<double, double>> lateness;
    int heldUp = 0;
    std::size_t anchor = 0;
    for (std::size_t k = 1; k < ticks.Arrivals.size(); ++k) {
        handlers.push_back(Milliseconds(ticks.HandlersDone[k] - ticks.Arrivals[k]));
        if (Milliseconds(ticks.HandlersDone[k - 1] - ticks.Arrivals[k - 1]) >= intervalMs) {
            ++heldUp;
            anchor = k;
            continue;
        }
        deviations.push_back(std::abs(Milliseconds(ticks.Arrivals[k] - ticks.Arrivals[k - 1]) - intervalMs));
        const double due = static_cast<double>(k - anchor) * intervalMs;
        lateness.emplace_back(static_cast<double>(k), Milliseconds(ticks.Arrivals[k] - ticks.Arrivals[anchor]) - due);
    }
    if (lateness.size() < 2) return {NAN, NAN, NAN, Median(handlers), heldUp};
    const double worst = *std::max_element(deviations.begin(), deviations.end());
    return {Median(deviations), worst, FittedSlope(lateness) * Steps, Median(handlers), heldUp};
}

// Records the moment the timer is enabled and the next Steps ticks; `enable`
// switches the timer on and off.
template <class Enable>
Ticks RecordTicks(const QTimer& timer, Enable enable)
{
    Ticks ticks;
    const ArrivalFilter filter(timer, ticks.Arrivals);
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        ticks.HandlersDone.push_back(Clock::now());
        // A game that ended would stop the clock and leave the loop waiting.
        if (!timer.isActive()) {
            std::fprintf(stderr, "the clock stopped after %zu steps\n", ticks.HandlersDone.size() - 1);
            std::exit(1);
        }
        if (ticks.HandlersDone.size() == Steps + 1) loop.quit();
    });
    ticks.Arrivals.push_back(Clock::now());
    ticks.HandlersDone.push_back(ticks.Arrivals.back());
    enable(true);
    loop.exec();
    enable(false);
    QObject::disconnect(done);
    return ticks;
}

// The highest row a piece occupies.
int TopRow(const FallingPiece& piece)
{
    int top = BoardRows;
    for (const PieceCell& cell : piece)
        if (cell.Column >= 0) top = std::min(top, static_cast<int>(cell.Row));
    return top;
}

// A game as the start command leaves it, without its dialog: level 1's
// layout, the first two pieces and the clock at the given pace. With nobody
// steering, the pieces would pile up in the middle and end the game within 50
// steps, so the landed blocks are swept away whenever a new piece has come
// into play; every step stays an ordinary fall step or landing.
Ticks PlaySteps(TfrmMain& frmMain, int intervalMs)
{
    GameState& game = frmMain.State();
    game.WithLevels = false;
    if (!LoadLevel(game, frmMain, 1)) {
        std::fprintf(stderr, "level 1 cannot be loaded\n");
        std::exit(1);
    }
    MakeFirstPieces(game, frmMain);
    frmMain.SetTimer1Interval(intervalMs);
    int lastTop = TopRow(game.CurrentPiece);
    const QMetaObject::Connection sweep = QObject::connect(&frmMain.Timer1(), &QTimer::timeout, &frmMain, [&] {
        const int top = TopRow(game.CurrentPiece);
        if (top < lastTop) {
            ClearBoard(game);
            PlacePiece(game);
        }
        lastTop = top;
    });
    Ticks ticks = RecordTicks(frmMain.Timer1(), [&](bool on) { frmMain.SetTimer1Enabled(on); });
    QObject::disconnect(sweep);
    return ticks;
}

// The yardstick: a timer of the same kind whose ticks do nothing, showing
// what the machine and Qt give without the game's work.
Ticks BareSteps(int intervalMs)
{
    QTimer bare;
    bare.setTimerType(Qt::PreciseTimer);
    bare.setInterval(intervalMs);
    return RecordTicks(bare, [&](bool on) { on ? bare.start() : bare.stop(); });
}

void Print(const char* clock, int intervalMs, int run, const Figures& f)
{
    std::printf("%-6s %-8d %-4d %14.3f %14.3f %10.3f %11.3f %8d\n", clock, intervalMs, run, f.MedianDeviationMs,
                f.WorstDeviationMs, f.DriftMs, f.MedianHandlerMs, f.HeldUp);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    // A folder of its own, so the benchmark leaves no high-score file behind.
    QTemporaryDir folder;
    const QString levels = QCoreApplication::applicationDirPath() + QStringLiteral("/level.dat");
    if (!folder.isValid() || !QFile::copy(levels, folder.filePath(QStringLiteral("level.dat")))) {
        std::fprintf(stderr, "cannot copy %s into a temporary folder\n", qPrintable(levels));
        return 1;
    }
    TfrmMain frmMain(std::filesystem::path(QFile::encodeName(folder.path()).toStdString()));
    frmMain.show();

    std::printf("%-6s %-8s %-4s %14s %14s %10s %11s %8s\n", "clock", "interval", "run", "median dev ms",
                "worst dev ms", "drift ms", "handler ms", "held up");
    for (int run = 1; run <= runs; ++run) {
        for (const int pace : Paces) {
            Print("game", pace, run, Evaluate(PlaySteps(frmMain, pace), pace));
            Print("bare", pace, run, Evaluate(BareSteps(pace), pace));
        }
    }
    return 0;
}
