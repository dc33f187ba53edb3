// A desktop search's result where the desktop brings no window forward for
// the program (Wayland, no token): the reader is shown afresh, as a new window
// the desktop places and focuses, unless it has the keyboard already; an open
// find box comes back after it. The window system is Wayland here by this
// test's own answer to Platform::onWayland(), so that the offscreen platform
// shows in a second what the desktops' tests take minutes for.
#include "logic/entrysearch.h"
#include "platform/windowsystem.h"
#include "reader/Unit1.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"
#include "widgets/finddialog.h"
#include "widgets/picturebutton.h"

#include <QTest>

#include <memory>

// The whole of platform/windowsystem.cpp, as on Wayland: linked instead of it.
namespace Platform {
bool onWayland()
{
    return true;
}
bool listsEveryWindowByTitle()
{
    return onWayland();
}
bool systemMoveIsReliable()
{
    return onWayland();
}
} // namespace Platform

// Writes down the shows and hides of the windows it watches, by name.
class ShowLog : public QObject
{
public:
    QStringList events;

    void watch(QWidget *window, const QString &name)
    {
        window->setProperty("logName", name);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            events << watched->property("logName").toString() + (event->type() == QEvent::Show
                                                                     ? QStringLiteral(" shown")
                                                                     : QStringLiteral(" hidden"));
        return false;
    }
};

class TestResultOnWayland : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMysletka> w;

private slots:
    void init()
    {
        failOnAnyWarning();
        QVERIFY(startMainWindow(w));
    }

    void cleanup() { w.reset(); }

    void result_data()
    {
        QTest::addColumn<bool>("active"); // the reader has the keyboard already
        QTest::addColumn<bool>("boxOpen");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("behind another window")
            << false << false << QStringList{"main hidden", "main shown"};
        QTest::newRow("behind another window, the find box open")
            << false << true << QStringList{"box hidden", "main hidden", "main shown", "box shown"};
        QTest::newRow("active") << true << false << QStringList{};
        QTest::newRow("active, the find box open") << true << true << QStringList{};
    }

    void result()
    {
        QFETCH(bool, active);
        QFETCH(bool, boxOpen);
        QFETCH(QStringList, events);
        if (boxOpen) {
            w->SpeedButton3->click();
            QVERIFY(w->FindDialog1 && w->FindDialog1->isVisible());
        }
        QWidget other;
        other.setWindowTitle(QStringLiteral("another program"));
        if (active) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        ShowLog log;
        log.watch(w.get(), QStringLiteral("main"));
        if (boxOpen)
            log.watch(w->FindDialog1, QStringLiteral("box"));

        const EntryIndex index;
        // A match on the first page, whose find box is the one opened.
        EntryMatch match;
        for (const EntryMatch &m : index.find({QStringLiteral("женщин")}))
            if (m.entry.page == rpPage1 && match.matchLength == 0)
                match = m;
        QCOMPARE(match.entry.page, rpPage1);
        w->showMatch(match.entry.page, match.matchStart, match.matchLength);

        QCOMPARE(log.events, events);
        QVERIFY(w->isVisible());
        QCOMPARE(w->page(), match.entry.page);
        if (boxOpen)
            QVERIFY(w->FindDialog1->isVisible());
        // Shown afresh or raised, it ends with the keyboard.
        QTRY_VERIFY(w->isActiveWindow() || (boxOpen && w->FindDialog1->isActiveWindow()));
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestResultOnWayland)
#include "test_resultonwayland.moc"
