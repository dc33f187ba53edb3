#include "widgets/accessiblerole.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *RoleProperty = "_mysletka_accessibleRole";
constexpr const char *ShownChildrenProperty = "_mysletka_shownChildrenOnly";

class AccessibleWithRole final : public QAccessibleWidget
{
public:
    AccessibleWithRole(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressedBySpace())
            names.prepend(pressAction());
        return names;
    }

    // A menu button opens a menu: screen readers then call it one.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (role() == QAccessible::ButtonMenu)
            s.hasPopup = true;
        return s;
    }

    // Links and menu buttons act on Space.
    bool pressedBySpace() const
    {
        return role() == QAccessible::Link || role() == QAccessible::ButtonMenu;
    }

    void doAction(const QString &actionName) override
    {
        if (!pressedBySpace() || actionName != pressAction())
            return QAccessibleWidget::doAction(actionName);
        // Whatever the keyboard does with it, the press action does as well.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(
                widget(), new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    }
};

// Qt 6.4's interface of an item view counts only its cells and headers as
// children, yet its viewport and scroll-bar containers name the view as their
// parent; whenever a screen reader asks where one of them sits, the view warns
// on stderr ("QAccessibleTable::indexOfChild Fix my children"). Those parts
// are given to assistive technology as children of the view's own parent.
class ItemViewPart final : public QAccessibleWidget
{
public:
    explicit ItemViewPart(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    QAccessibleInterface *parent() const override
    {
        QWidget *view = widget()->parentWidget();
        QObject *above = view->parentWidget() ? static_cast<QObject *>(view->parentWidget()) : qApp;
        return QAccessible::queryAccessibleInterface(above);
    }
};

// A container whose hidden children are not in the tree: a screen reader that
// reads on from one object to the next (Orca's Say All) goes by the tree, not
// by what is showing, and would read a hidden page after the one shown.
class ShownChildrenOnly final : public QAccessibleWidget
{
public:
    explicit ShownChildrenOnly(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> shown = shownChildren();
        return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> shownChildren() const
    {
        QList<QAccessibleInterface *> shown;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            QObject *object = child ? child->object() : nullptr;
            if (object && !(object->isWidgetType() && static_cast<QWidget *>(object)->isHidden()))
                shown.append(child);
        }
        return shown;
    }
};

bool isItemViewPart(const QWidget *widget)
{
    return widget->objectName().startsWith(QLatin1String("qt_scrollarea_")) &&
           qobject_cast<const QAbstractItemView *>(widget->parentWidget());
}

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (isItemViewPart(static_cast<QWidget *>(object)))
        return new ItemViewPart(static_cast<QWidget *>(object));
    if (object->property(ShownChildrenProperty).toBool())
        return new ShownChildrenOnly(static_cast<QWidget *>(object));
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new AccessibleWithRole(static_cast<QWidget *>(object),
                                  static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    installAccessibleFactory();
    widget->setProperty(RoleProperty, static_cast<int>(role));
    // Qt keeps the interface it made first, for instance when a label got its
    // text while a screen reader listened: drop that one, the next is ours.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void presentShownChildrenOnly(QWidget *container)
{
    installAccessibleFactory();
    container->setProperty(ShownChildrenProperty, true);
    // As for a role: an interface Qt made before is dropped, the next is ours.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(container);
    if (made && !dynamic_cast<ShownChildrenOnly *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
