#include "widgets/announce.h"

#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QWidget>

void announce(QWidget *window, const QString &message)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QWidget *from = QApplication::focusWidget();
    if (!from)
        from = window;
    QAccessibleAnnouncementEvent event(from, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(window);
    Q_UNUSED(message);
#endif
}
