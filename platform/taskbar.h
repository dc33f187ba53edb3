#pragma once

class QWidget;

namespace Platform {

// Shows or hides a top-level window's taskbar button. The wish is kept with the
// window and put back on it before each show, since window managers forget it
// when the window is hidden and a window may get a new native window.
void setSkipTaskbar(QWidget *window, bool skip);

// The last wish given to setSkipTaskbar for the window (false when none).
bool skipsTaskbar(const QWidget *window);

namespace TaskbarBackend {
// Puts the window's stored wish on its native window now, and again whenever the
// window is shown or gets a new native window. One file per windowing system
// defines it (taskbar_x11.cpp, or taskbar_none.cpp where we know no hint).
void follow(QWidget *window);
} // namespace TaskbarBackend

} // namespace Platform
