// The widget tests need a QApplication; they run headless on Qt's offscreen
// platform, also when CTest lists them at build time, and under a watchdog
// that fails a test and closes the dialog when one opens unexpectedly.
#include <QApplication>

#include <gtest/gtest.h>

#include "DialogWatchdog.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    DialogWatchdog watchdog;
    app.installEventFilter(&watchdog);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
