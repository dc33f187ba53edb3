#include "platform/windowsystem.h"

#include <QGuiApplication>

namespace Platform {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool listsEveryWindowByTitle()
{
    return onWayland();
}

bool systemMoveIsReliable()
{
    return onWayland();
}

} // namespace Platform
