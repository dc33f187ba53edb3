#pragma once

namespace Platform {

// The program runs on a Wayland compositor (one of Qt's wayland plugins).
bool onWayland();

// Whether a frameless window is moved by QWindow::startSystemMove(). Wayland
// lets a client move its window no other way. On xcb, Qt 6.4 can lose the
// button release after a system move and leave the window stuck to the pointer
// (seen here; we know of no Qt report to cite), and without a window manager it
// does nothing: there a window follows the pointer by hand.
bool systemMoveIsReliable();

} // namespace Platform
