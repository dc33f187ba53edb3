#pragma once

namespace Platform {

// The program runs on a Wayland compositor (one of Qt's wayland plugins).
bool onWayland();

// Whether a frameless window is moved by QWindow::startSystemMove(). Wayland
// lets a client move its window no other way. On xcb, Qt 6.4 hands the drag to
// the window manager (_NET_WM_MOVERESIZE) and can then miss the button release,
// which leaves the window stuck to the pointer; without a window manager it
// does nothing. There a window follows the pointer by hand.
bool systemMoveIsReliable();

} // namespace Platform
