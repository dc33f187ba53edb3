#pragma once

#include <QAccessible>

class QWidget;

// Makes a screen reader present the widget in this role instead of the one Qt
// gives its class. A link or a menu button also gets a press action, which
// acts as the Space key on it.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

// Leaves the container's hidden children out of what assistive technology
// sees: a page that does not show is not read as if it did.
void presentShownChildrenOnly(QWidget *container);

// Installs the program's accessibility fixes; setAccessibleRole does too.
void installAccessibleFactory();
