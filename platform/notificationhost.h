#pragma once

namespace Platform {

// Whether a D-Bus notification host (StatusNotifierItem) is on the session bus:
// Qt then shows its tray icon through it instead of the XEmbed tray. Without
// Qt's D-Bus module, never.
bool statusNotifierHostRunning();

} // namespace Platform
