// Fallback for builds without X11: every Wayland compositor composites, and
// nothing else is known to.
#include "platform/compositing.h"

#include "platform/windowsystem.h"

namespace Platform {

bool windowsComposited()
{
    return onWayland();
}

} // namespace Platform
