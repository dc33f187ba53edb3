// Fallback without Qt's D-Bus module: Qt cannot reach a D-Bus host either.
#include "platform/notificationhost.h"

namespace Platform {

bool statusNotifierHostRunning()
{
    return false;
}

} // namespace Platform
