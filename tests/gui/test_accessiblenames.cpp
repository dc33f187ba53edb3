#include "aboutbox/about.h"
#include "reader/Unit1.h"
#include "runtime/fonts.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

const QString authorEmail = QString::fromUtf8(MYSLETKA_AUTHOR_EMAIL);
const QString authorWeb = QString::fromUtf8(MYSLETKA_AUTHOR_WEB);

// What assistive technology is told, not just the widget property.
QString accessibleText(QWidget *widget, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(which) : QString();
}

QAccessible::Role accessibleRole(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->role() : QAccessible::NoRole;
}

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMysletka> w;
    TAbou *about = nullptr; // the main window's, as the program makes it

    QWidget *control(const QString &window, const QString &name) const
    {
        QWidget *top = window == "about" ? static_cast<QWidget *>(about) : w.get();
        return top->objectName() == name ? top : top->findChild<QWidget *>(name);
    }

private slots:
    void init() { failOnAnyWarning(); }

    void initTestCase()
    {
        QVERIFY(startMainWindow(w));
        // Made once the main window's first frame is out, unasked.
        QTRY_VERIFY((about = w->findChild<TAbou *>()) != nullptr);
    }

    void cleanupTestCase()
    {
        about = nullptr;
        w.reset();
    }

    void names_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("described");

        const int button = QAccessible::Button;
        const int text = QAccessible::EditableText;
        const struct
        {
            const char *window, *object;
            int role;
            QString name;
            bool described;
        } rows[] = {
            {"main", "SpeedButton1", button, "Выход", true},
            {"main", "SpeedButton2", button, "О программе", true},
            {"main", "SpeedButton3", button, "Поиск текста", true},
            {"main", "SpeedButton4", button, "Выбрать шрифт для текста", true},
            {"main", "SpeedButton5", button, "Цвет фона", true},
            {"main", "SpeedButton6", button, "Перейти на вкладку Дурацкие законы", true},
            {"main", "SpeedButton7", button, "Перейти на вкладку Мыслетка", true},
            {"main", "SpeedButton8", button, "Поиск в законах", true},
            {"main", "Button1", button, "Следующая страница", true},
            {"main", "Button2", button, "Предыдущая страница", true},
            {"main", "Memo1", text, "Афоризмы, страница 1", false},
            {"main", "Memo3", text, "Афоризмы, страница 2", false},
            {"main", "Memo2", text, "Дурацкие законы", false},
            {"main", "MinimizeButton", button, "Свернуть", true},
            {"main", "CloseButton", button, "Закрыть", true},
            {"about", "Label2", QAccessible::Link, "Написать письмо: " + authorEmail, true},
            {"about", "Label1", QAccessible::Link, "Открыть сайт: " + authorWeb, true},
            {"about", "SpeedButton1", button, "Закрыть", true},
            {"about", "Abou", QAccessible::Dialog, "О программе", false},
        };
        for (const auto &r : rows)
            QTest::addRow("%s %s", r.window, r.object)
                << QString(r.window) << QString(r.object) << r.role << r.name << r.described;
    }

    void names()
    {
        QFETCH(QString, window);
        QFETCH(QString, object);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, described);
        QWidget *widget = control(window, object);
        QVERIFY2(widget, qPrintable(object));
        QCOMPARE(int(accessibleRole(widget)), role);
        QCOMPARE(accessibleText(widget, QAccessible::Name), name);
        QCOMPARE(!accessibleText(widget, QAccessible::Description).isEmpty(), described);
    }

    // A screen reader that reads on from the text shown to the next object
    // (Orca's Say All) goes by the tree: on each page only that page's views
    // are in it, whatever the pages shown before.
    void onlyTheViewsShownAreInTheTree_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("views");
        const QString page1 = QStringLiteral("Афоризмы, страница 1");
        const QString page2 = QStringLiteral("Афоризмы, страница 2");
        const QString laws = QStringLiteral("Дурацкие законы");
        QTest::newRow("page 1") << QStringList{} << QStringList{page1};
        // Page 2's view lies over page 1's, which stays shown under it.
        QTest::newRow("page 2") << QStringList{"Button1"} << QStringList{page1, page2};
        QTest::newRow("laws") << QStringList{"SpeedButton6"} << QStringList{laws};
        QTest::newRow("page 1 after page 2 and the laws")
            << QStringList{"Button1", "SpeedButton6", "SpeedButton7"} << QStringList{page1};
    }

    void onlyTheViewsShownAreInTheTree()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, views);
        std::unique_ptr<TMysletka> window;
        QVERIFY(startMainWindow(window));
        QAccessible::setActive(true); // a screen reader is listening: hidden pages are filled
        for (const QString &name : clicks) {
            auto *button = window->findChild<QAbstractButton *>(name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            button->click();
        }
        QAccessibleInterface *area = QAccessible::queryAccessibleInterface(window->clientArea());
        QVERIFY(area);
        QStringList inTree;
        for (int i = 0; i < area->childCount(); ++i) {
            QAccessibleInterface *child = area->child(i);
            QVERIFY(child);
            QCOMPARE(area->indexOfChild(child), i);
            QCOMPARE(child->parent()->object(), window->clientArea());
            QVERIFY2(!child->state().invisible, qPrintable(child->text(QAccessible::Name)));
            if (child->role() == QAccessible::EditableText)
                inTree << child->text(QAccessible::Name);
        }
        QAccessible::setActive(false);
        QCOMPARE(inTree, views);
    }

    // A control added later without a name shows up here.
    void everyControlIsNamed()
    {
        for (QWidget *top : {static_cast<QWidget *>(w.get()), static_cast<QWidget *>(about)})
            for (QWidget *widget : top->findChildren<QWidget *>()) {
                if (widget->window() != top)
                    continue; // the find boxes and choosers are windows of their own
                const bool control = qobject_cast<QAbstractButton *>(widget) ||
                                     widget->focusPolicy() != Qt::NoFocus ||
                                     widget->cursor().shape() == Qt::PointingHandCursor;
                if (control)
                    QVERIFY2(!accessibleText(widget, QAccessible::Name).trimmed().isEmpty(),
                             qPrintable(widget->objectName() + " in " + top->objectName()));
            }
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestAccessibleNames)
#include "test_accessiblenames.moc"
