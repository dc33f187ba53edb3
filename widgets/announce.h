#pragma once

class QString;
class QWidget;

// Tells a screen reader `message`, as something that happened to `window`
// (a window of the program that still shows): a window that goes from the
// screen says nothing of itself.
//
// Qt 6.8 has announcements for that. Qt 6.4 has none: there the control
// with the keyboard takes the message as its description for as long as the
// window stays hidden (screen readers read out a new description of the
// control they are on), and gets its own back when the window shows again.
void announce(QWidget *window, const QString &message);
