#include "aboutbox/about.h"
#include "reader/Unit1.h"
#include "runtime/fonts.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"
#include "tests/gui/modalanswerer.h"
#include "widgets/finddialog.h"
#include "widgets/picturebutton.h"
#include "widgets/textview.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

// Where the keyboard is at start and after each page or tab switch: always in
// something the reader sees and can use, and in the text the reader sees when
// it was in a text before. And keys that would act on nothing do nothing.
class TestFocus : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMysletka> w;

    QWidget *control(const QString &name) const
    {
        auto *c = w->findChild<QWidget *>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        QVERIFY(startMainWindow(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    void cleanup() { w.reset(); }

    // Space at start reaches page 1's text, which pages down as a browser's
    // page does, and presses no button (least of all the exit button).
    void atStartPage1sTextHasTheKeyboard()
    {
        QTRY_COMPARE(QApplication::focusWidget(), w->Memo1);
        const int scrolled = w->Memo1->verticalScrollBar()->value();
        const int caret = w->Memo1->selStart();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(w->isVisible());
        QCOMPARE(int(w->page()), int(rpPage1));
        QVERIFY(w->Memo1->verticalScrollBar()->value() > scrolled);
        QCOMPARE(w->Memo1->selStart(), caret);
        QCOMPARE(w->Memo1->selLength(), 0);
        QCOMPARE(QApplication::focusWidget(), w->Memo1);
    }

    void afterASwitch_data()
    {
        QTest::addColumn<QStringList>("before"); // buttons clicked to reach the start page
        QTest::addColumn<QString>("focus");      // where the keyboard is then
        QTest::addColumn<QString>("button");     // the switch
        QTest::addColumn<bool>("bySpace");       // pressed with Space (it has the focus)
        QTest::addColumn<QString>("expected");   // where the keyboard is after

        auto row = [](const char *name, QStringList before, const char *focus, const char *button,
                      bool bySpace, const char *expected) {
            QTest::newRow(name) << before << QString(focus) << QString(button) << bySpace
                                << QString(expected);
        };
        // From a text: the page now showing takes the keyboard.
        row("page 1 text, next page", {}, "Memo1", "Button1", false, "Memo3");
        row("page 2 text, previous page", {"Button1"}, "Memo3", "Button2", false, "Memo1");
        row("page 1 text, laws", {}, "Memo1", "SpeedButton6", false, "Memo2");
        row("page 2 text, laws", {"Button1"}, "Memo3", "SpeedButton6", false, "Memo2");
        row("laws text, aphorisms", {"SpeedButton6"}, "Memo2", "SpeedButton7", false, "Memo1");
        // A button pressed with Space is disabled by its own switch.
        row("Space on next page", {}, "Button1", "Button1", true, "Memo3");
        row("Space on previous page", {"Button1"}, "Button2", "Button2", true, "Memo1");
        row("Space on to laws", {}, "SpeedButton6", "SpeedButton6", true, "Memo2");
        row("Space on to aphorisms", {"SpeedButton6"}, "SpeedButton7", "SpeedButton7", true,
            "Memo1");
        // A button the switch hides.
        row("search button, laws", {}, "SpeedButton3", "SpeedButton6", false, "Memo2");
        row("laws search button, aphorisms", {"SpeedButton6"}, "SpeedButton8", "SpeedButton7",
            false, "Memo1");
        // A button that stays usable keeps the keyboard.
        row("about button, next page", {}, "SpeedButton2", "Button1", false, "SpeedButton2");
        row("font button, laws", {"Button1"}, "SpeedButton4", "SpeedButton6", false,
            "SpeedButton4");
        row("exit button, aphorisms", {"SpeedButton6"}, "SpeedButton1", "SpeedButton7", false,
            "SpeedButton1");
    }

    void afterASwitch()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, focus);
        QFETCH(QString, button);
        QFETCH(bool, bySpace);
        QFETCH(QString, expected);

        for (const QString &name : before)
            QTest::mouseClick(control(name), Qt::LeftButton);
        control(focus)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control(focus));

        // Every control that gets the keyboard on the way is named by a screen
        // reader: none but the one that ends with it may.
        QStringList visited;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this, [&visited](QWidget *, QWidget *now) {
                if (now)
                    visited << now->objectName();
            });
        if (bySpace)
            QTest::keyClick(control(button), Qt::Key_Space);
        else
            QTest::mouseClick(control(button), Qt::LeftButton);
        disconnect(watch);

        QWidget *now = QApplication::focusWidget();
        QVERIFY(now);
        QCOMPARE(now->objectName(), expected);
        if (!visited.isEmpty())
            QCOMPARE(visited.join(" "), expected);
        QVERIFY(now->isVisible() && now->isEnabled());

        // The keys act on the text the reader sees: Ctrl+End takes its caret to
        // the end, and the views under it or hidden keep theirs.
        if (auto *view = qobject_cast<TextView *>(now)) {
            const int others[] = {w->Memo1->selStart(), w->Memo2->selStart(), w->Memo3->selStart()};
            QTest::keyClick(now, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(view->selStart(), int(view->text().size()));
            int i = 0;
            for (TextView *v : {w->Memo1, w->Memo2, w->Memo3}) {
                if (v != view)
                    QCOMPARE(v->selStart(), others[i]);
                ++i;
            }
        }
    }

    // F3 from the text, and Enter in the box, with the box's field empty: no
    // question about finding "", nothing selected, the box stays open.
    void emptyFindAsksNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("inBox");
        QTest::newRow("page 1, F3 in the text") << "page1" << false;
        QTest::newRow("page 1, Enter in the box") << "page1" << true;
        QTest::newRow("laws, F3 in the text") << "laws" << false;
    }
    void emptyFindAsksNothing()
    {
        QFETCH(QString, page);
        QFETCH(bool, inBox);
        if (page == "laws")
            QTest::mouseClick(w->SpeedButton6, Qt::LeftButton);
        TextView *view = page == "laws" ? w->Memo2 : w->Memo1;
        view->setCaret(500);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        FindDialog *box = page == "laws" ? w->FindDialog2 : w->FindDialog1;
        QVERIFY(box && box->isVisible());
        QVERIFY(box->findText().isEmpty());

        bool asked = false;
        const ModalAnswerer noBox([&](QWidget *) { asked = true; }, ModalAnswerer::EveryBox);
        if (inBox) {
            box->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box->findChild<QLineEdit *>("FindWhat"), Qt::Key_Return);
        } else {
            QTest::keyClick(view, Qt::Key_F3);
        }
        QTest::qWait(100);
        QVERIFY(!asked);
        QVERIFY(box->isVisible());
        QCOMPARE(view->selStart(), 500);
        QCOMPARE(view->selLength(), 0);
        QCOMPARE(w->searchStart(), 500);
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestFocus)
#include "test_focus.moc"
