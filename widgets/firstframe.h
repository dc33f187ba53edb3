#pragma once

#include <functional>

class QObject;
class QWidget;

// Work a window's first frame need not wait for: it runs once that frame has
// been painted and handed to the window system (on Wayland, sent to the
// compositor when the event loop goes round), in the order given, each only
// while its context lives. Once the frame is out, work given runs at once.
void afterFirstFrame(QWidget *window, QObject *context, std::function<void()> work);

// Whether the window's first frame is out, as afterFirstFrame sees it: for a
// window nobody has waited on, whether it is on the screen.
bool firstFrameShown(const QWidget *window);
