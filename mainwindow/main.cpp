#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QVersionNumber>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "desktop/WindowSystem.h"
#include "drawing/BuiltInFont.h"
#include "mainwindow/Unit1.h"

namespace {

// The pictures are composed at 600 x 440 whatever the screen and shown
// without smoothing, each of the program's pixels whole pixels of the
// screen's: on Wayland from Qt 6.5 on at the compositor's own scale,
// fractions included; elsewhere at a whole factor, each pixel a square block
// (under X11 the largest at which the main window fits, ScaleToFit). Qt
// takes the rule before the application exists (Qt 6.8 warns at a later
// one), so it follows the platform asked for, and the version of the Qt that
// runs: its Wayland platform is a plugin of that Qt, also for a program built
// against an older one. A factor given by hand is rounded.
void ChooseScaleFactors()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QVersionNumber qt = QLibraryInfo::version();
    const bool passThrough = PassScaleFactorsThrough(
        {platform.constData(), static_cast<std::size_t>(platform.size())}, qt.majorVersion(), qt.minorVersion());
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(passThrough ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                                                                     : Qt::HighDpiScaleFactorRoundingPolicy::Round);
    bool isNumber = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&isNumber);
    if (isNumber) qputenv("QT_SCALE_FACTOR", QByteArray::number(std::max(1.0, std::round(factor))));
    // A list of factors per screen can hold fractions too; the screens' own go.
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

// On a Wayland desktop the game is a native Wayland client: it runs in a
// session without any X server, and on a scaled screen the compositor shows
// its whole-number scaled pictures pixel for pixel, where through XWayland
// it enlarges them with its own filter.
// Without Qt's Wayland plugin it falls back to X11. QT_QPA_PLATFORM, when
// set, always decides.
void ChooseWindowSystem()
{
    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    const QByteArray sessionType = qgetenv("XDG_SESSION_TYPE");
    const SessionEnvironment session{qEnvironmentVariableIsSet("QT_QPA_PLATFORM"),
                                     {waylandDisplay.constData(), static_cast<std::size_t>(waylandDisplay.size())},
                                     {sessionType.constData(), static_cast<std::size_t>(sessionType.size())}};
    if (const auto platform = PlatformToAskFor(session))
        qputenv("QT_QPA_PLATFORM", QByteArray(platform->data(), static_cast<qsizetype>(platform->size())));
}

// The id of the installed desktop entry lets the desktop match the window to
// the entry, its name and its icon. Without an entry (the game run from its
// build folder) a desktop names the program by that id, as GNOME's top bar
// does: the program's own name is then the better one.
QString DesktopFileName()
{
    const QString id = QStringLiteral("invalid.quaderkaskade.Quaderkaskade");
    const bool installed =
        !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id + QStringLiteral(".desktop")).isEmpty();
    return installed ? id : QApplication::applicationName();
}

}  // namespace

int main(int argc, char* argv[])
{
    ChooseWindowSystem();
    ChooseScaleFactors();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quaderkaskade"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quaderkaskade"));
    QGuiApplication::setDesktopFileName(DesktopFileName());
    // Installed for the whole system, the game reads its faces from the font
    // packages: without one it cannot write a word, and says so at once.
    if (const std::optional<QString> missing = UnreadableFaceFile()) {
        std::fprintf(stderr, "quaderkaskade: %s\n", missing->toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Quaderkaskade"), *missing);
        return EXIT_FAILURE;
    }
    TfrmMain frmMain;
    frmMain.show();
    const int status = QApplication::exec();
    // Qt 6.4's Wayland platform can hang while it takes its connection down
    // at exit: the main thread waits for the Wayland event thread, which
    // waits in wl_display_read_events for an answer that never comes, and the
    // window is gone while the process stays. Everything the game keeps is on
    // disk by now, so on Wayland the process ends here, without that teardown.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
