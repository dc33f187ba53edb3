#include "widgets/announce.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Puts a control's description back once its window shows again.
class DescriptionRestorer final : public QObject
{
public:
    DescriptionRestorer(QWidget *control, const QString &own)
        : QObject(control), m_window(control->window()), m_own(own)
    {
        m_window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            static_cast<QWidget *>(parent())->setAccessibleDescription(m_own);
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QString m_own;
};
#endif

} // namespace

void announce(QWidget *window, const QString &message)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        focus = window;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(focus, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    // A second announcement before the window shows keeps the first restorer,
    // which holds the control's own description.
    if (!focus->findChild<DescriptionRestorer *>(QString(), Qt::FindDirectChildrenOnly))
        new DescriptionRestorer(focus, focus->accessibleDescription());
    focus->setAccessibleDescription(message);
#endif
}
