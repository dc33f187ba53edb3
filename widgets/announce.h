#pragma once

class QString;
class QWidget;

// Tells a screen reader `message` at once, wherever the keyboard is, as
// something that happened to `from` (a control of a window that still shows:
// a window that goes from the screen says nothing of itself).
//
// Qt 6.8 announces it. Qt 6.4 has no announcements, and the name and
// description changes it sends carry the object where Orca 43 expects the new
// text; but a screen reader reads a notification as it shows. So there an
// empty notification of the window shows for a moment with the message for
// its name, hidden again at once: a window shown again shows what it holds,
// and the message would be read once more.
void announce(QWidget *from, const QString &message);
