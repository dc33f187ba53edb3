// Qt's D-Bus tray is used when this watcher service is on the session bus.
#include "platform/notificationhost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace Platform {

bool statusNotifierHostRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

} // namespace Platform
