#pragma once

namespace Platform {

// The program runs on a Wayland compositor (one of Qt's wayland plugins).
bool onWayland();

// Whether the desktop lists every top-level window under its title (task
// lists, overviews, window switchers), frameless or not. On Wayland there is
// no skip-taskbar hint, and Qt 6.4 tells the compositor nothing of a window's
// type or modality, only its parent: GNOME 43 and KWin 5.27 list a child
// window as a window of its own (checked for Qt::Tool, Qt::Dialog, window and
// application modality, fixed size).
bool listsEveryWindowByTitle();

// Whether a frameless window is moved by QWindow::startSystemMove(). Wayland
// lets a client move its window no other way. On xcb, Qt 6.4 hands the drag to
// the window manager (_NET_WM_MOVERESIZE) and can then miss the button release,
// which leaves the window stuck to the pointer; without a window manager it
// does nothing. There a window follows the pointer by hand.
bool systemMoveIsReliable();

} // namespace Platform
