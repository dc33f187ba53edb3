#pragma once

class QString;
class QWidget;

// Tells a screen reader `message`, as something that happened to `window`
// (a window of the program that still shows): a window that goes from the
// screen says nothing of itself. It comes from the control with the keyboard.
//
// Qt 6.8 announces it. Qt 6.4 has no announcement and no other way to it:
// the name and description changes it sends carry the object where Orca 43
// expects the new text, and a focus event on the control Orca is on already
// says nothing. There it tells nothing.
void announce(QWidget *window, const QString &message);
