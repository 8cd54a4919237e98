/*
 * Recognises Wayland by the platform name's prefix, so "wayland-egl" counts too.
 */
#include "desktop/Platform.h"

#include <QGuiApplication>

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
