#pragma once

namespace Platform {

// Whether the desktop composites windows, so that a translucent window shows
// what lies beneath it: always on Wayland; on X11 while a compositing manager
// runs. Asked again on each call: a compositing manager can come and go.
bool windowsComposited();

} // namespace Platform
