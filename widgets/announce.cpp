#include "widgets/announce.h"

#include "widgets/accessiblerole.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

void announce(QWidget *from, const QString &message)
{
    if (!from || message.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(from, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    QWidget *window = from->window();
    auto *notification =
        window->findChild<QWidget *>(QStringLiteral("Announcement"), Qt::FindDirectChildrenOnly);
    if (!notification) {
        notification = new QWidget(window);
        notification->setObjectName(QStringLiteral("Announcement"));
        notification->setGeometry(0, 0, 0, 0);
        setAccessibleRole(notification, QAccessible::Notification);
    }
    notification->setAccessibleName(message);
    notification->show();
    notification->hide();
#endif
}
