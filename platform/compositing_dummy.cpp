// Fallback for builds without X11: every Wayland compositor composites, and
// nothing else is known to.
#include "platform/compositing.h"

#include <QGuiApplication>

namespace Platform {

bool windowsComposited()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace Platform
