#include "logic/entrysearch.h"
#include "logic/findstep.h"
#include "reader/Unit1.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"
#include "tests/gui/modalanswerer.h"
#include "widgets/finddialog.h"
#include "widgets/picturebutton.h"
#include "widgets/textview.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <memory>

// The main window asked by the desktop's search: show a match found outside
// the window, or open the find box with the words typed.
class TestShowMatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMysletka> w;

    TextView *viewOf(TReaderPage page) const
    {
        return page == rpLaws ? w->Memo2 : page == rpPage2 ? w->Memo3 : w->Memo1;
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        QVERIFY(startMainWindow(w));
    }

    void cleanup() { w.reset(); }

    void showMatch_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("word");
        QTest::newRow("laws") << int(rpLaws) << QStringLiteral("медведя");
        QTest::newRow("page 2") << int(rpPage2) << QStringLiteral("не");
        QTest::newRow("page 1") << int(rpPage1) << QStringLiteral("не");
    }

    void showMatch()
    {
        QFETCH(int, page);
        QFETCH(QString, word);
        // A match late on the page, as the search from outside finds it.
        const EntryIndex index;
        const QList<EntryMatch> found = index.find({word});
        QVERIFY(!found.isEmpty());
        EntryMatch match;
        for (const EntryMatch &m : found)
            if (m.entry.page == page)
                match = m;
        QCOMPARE(int(match.entry.page), page);
        QVERIFY(match.matchStart > 0);

        w->showMatch(TReaderPage(page), match.matchStart, match.matchLength);
        QCOMPARE(int(w->page()), page);
        TextView *v = viewOf(TReaderPage(page));
        QVERIFY(v->isVisible());
        QCOMPARE(v->selStart(), match.matchStart);
        QCOMPARE(v->selLength(), match.matchLength);
        QCOMPARE(v->selText().toLower(), word.toLower());
        QCOMPARE(w->searchStart(), match.matchStart + match.matchLength);
        // Scrolled into sight, the page's last matches far below the top.
        QVERIFY(v->verticalScrollBar()->value() > 0);
        QTRY_VERIFY(v->hasFocus());

        // The search button still opens a search from the reader's place.
        if (page == rpLaws)
            w->SpeedButton8->click();
        else
            w->SpeedButton3->click();
        FindDialog *d = page == rpLaws ? w->FindDialog2 : w->FindDialog1;
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->findText(), v->selText());
        QCOMPARE(w->searchStart(), match.matchStart);
    }

    // After a result the window is as if the page's find box had just found
    // the match: the box holds the match (closed or open as it was), and the
    // first F3, or Find Next in an open box, selects the next occurrence.
    void theNextFindGoesOnAfterTheMatch_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("box"); // none: never opened; closed, open: holding another word
        for (const char *box : {"none", "closed", "open"}) {
            QTest::addRow("laws, box %s", box) << int(rpLaws) << QStringLiteral("кактус") << box;
            QTest::addRow("page 2, box %s", box) << int(rpPage2) << QStringLiteral("женщин") << box;
            QTest::addRow("page 1, box %s", box) << int(rpPage1) << QStringLiteral("женщин") << box;
        }
        // The result on another search's page: the box there is the one.
        QTest::newRow("laws, the aphorisms' box open")
            << int(rpLaws) << QStringLiteral("кактус") << QStringLiteral("other");
    }

    void theNextFindGoesOnAfterTheMatch()
    {
        QFETCH(int, page);
        QFETCH(QString, word);
        QFETCH(QString, box);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const auto boxOf = [this](TReaderPage p) {
            return p == rpLaws ? w->FindDialog2 : w->FindDialog1;
        };
        // The reader's own search before the result: another word, on the
        // result's page (or, for "other", on the aphorisms).
        if (box != QLatin1String("none")) {
            const TReaderPage before = box == QLatin1String("other") ? rpPage1 : TReaderPage(page);
            if (before == rpLaws)
                w->SpeedButton6->click();
            (before == rpLaws ? w->SpeedButton8 : w->SpeedButton3)->click();
            QVERIFY(boxOf(before) && boxOf(before)->isVisible());
            boxOf(before)->setFindText(QStringLiteral("медвед"));
            if (box == QLatin1String("closed"))
                boxOf(before)->close();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
        }
        const bool wasOpen = box == QLatin1String("open");

        // The result: the page's first.
        const EntryIndex index;
        EntryMatch match;
        for (const EntryMatch &m : index.find({word}))
            if (m.entry.page == page) {
                match = m;
                break;
            }
        QCOMPARE(int(match.entry.page), page);
        TextView *v = viewOf(TReaderPage(page));
        const QString text = v->text();
        const FindResult next =
            findNextInText(text, match.matchStart + match.matchLength, word, false);
        QVERIFY(next.found);

        w->showMatch(TReaderPage(page), match.matchStart, match.matchLength);
        FindDialog *d = boxOf(TReaderPage(page));
        QVERIFY(d);
        QCOMPARE(d->findText(), text.mid(match.matchStart, match.matchLength));
        QCOMPARE(d->isVisible(), wasOpen);
        if (box == QLatin1String("other"))
            QVERIFY(!w->FindDialog1->isVisible());
        QCOMPARE(v->selStart(), match.matchStart);

        bool asked = false;
        const ModalAnswerer answer([&](QWidget *) { asked = true; });
        if (wasOpen) {
            // Find Next (Enter) in the open box.
            emit d->findNextRequested();
        } else {
            QTRY_VERIFY(v->hasFocus());
            QTest::keyClick(v, Qt::Key_F3);
        }
        QVERIFY(!asked);
        QCOMPARE(v->selStart(), next.selStart);
        QCOMPARE(v->selLength(), int(word.size()));
        QCOMPARE(d->isVisible(), wasOpen);
    }

    // An open find box over the view does not hide the match a result shows,
    // as it does not a match it finds.
    void theMatchIsClearOfAnOpenBox()
    {
        w->SpeedButton6->click();
        w->SpeedButton8->click();
        FindDialog *d = w->FindDialog2;
        QVERIFY(d && d->isVisible());
        // Over the foot of the laws' view, where a match scrolled into sight
        // from far below lands.
        QWidget *viewport = w->Memo2->viewport();
        const QPoint foot =
            viewport->mapToGlobal(QPoint(0, viewport->height() - d->frameGeometry().height()));
        d->move(foot);
        QTRY_COMPARE(d->frameGeometry().topLeft(), foot);

        const QList<EntryMatch> found = EntryIndex().find({QStringLiteral("пианист")});
        QCOMPARE(found.size(), 1);
        const EntryMatch m = found.first();
        w->showMatch(rpLaws, m.matchStart, m.matchLength);
        QCOMPARE(w->Memo2->selStart(), m.matchStart);
        QTextCursor first = w->Memo2->textCursor();
        first.setPosition(first.selectionStart());
        QTextCursor last = w->Memo2->textCursor();
        last.setPosition(last.selectionEnd());
        const QRect selection = w->Memo2->cursorRect(first) | w->Memo2->cursorRect(last);
        const QRect box(viewport->mapFromGlobal(d->frameGeometry().topLeft()),
                        d->frameGeometry().size());
        QVERIFY(viewport->rect().contains(selection));
        QVERIFY2(!selection.intersects(box), "the box hides the match");
    }

    void showMatchIgnoresRangesOutsideThePage()
    {
        const int length = int(w->Memo2->text().size());
        for (const auto &[start, len] :
             {std::pair{-1, 3}, std::pair{0, 0}, std::pair{length - 2, 3}, std::pair{length, 1},
              std::pair{0, -5}}) {
            w->showMatch(rpLaws, start, len);
            QCOMPARE(w->page(), rpPage1);
            QCOMPARE(w->Memo2->selLength(), 0);
        }
        w->showMatch(TReaderPage(7), 0, 1);
        QCOMPARE(w->page(), rpPage1);
    }

    // The words typed, in the program's own search: the box opens on the page
    // that holds a result, the one showing when it holds one, so that the
    // first Find Next finds a result.
    void showFindBox_data()
    {
        QTest::addColumn<int>("showing");
        QTest::addColumn<int>("caret"); // in the view showing; -1: at the end
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("nth"); // which of that page's results the first Find Next finds

        QTest::newRow("only laws hold it, from page 1")
            << int(rpPage1) << 0 << QStringLiteral("штате") << int(rpLaws) << 0;
        QTest::newRow("only laws hold it, from page 2")
            << int(rpPage2) << 0 << QStringLiteral("штате") << int(rpLaws) << 0;
        QTest::newRow("the page showing holds one")
            << int(rpLaws) << 0 << QStringLiteral("медвед") << int(rpLaws) << 0;
        QTest::newRow("the first result's page, not the laws")
            << int(rpPage1) << 0 << QStringLiteral("медвед") << int(rpPage2) << 0;
        QTest::newRow("from the reader's place on the page showing")
            << int(rpLaws) << 2000 << QStringLiteral("медвед") << int(rpLaws) << 1;
        QTest::newRow("past the page's last result: its first")
            << int(rpLaws) << -1 << QStringLiteral("медвед") << int(rpLaws) << 0;
        QTest::newRow("all words in one entry: the first word's")
            << int(rpPage1) << 0 << QStringLiteral("медведя СФОТОГРАФИРОВАТЬ") << int(rpLaws) << 0;
    }

    void showFindBox()
    {
        QFETCH(int, showing);
        QFETCH(int, caret);
        QFETCH(QString, words);
        QFETCH(int, page);
        QFETCH(int, nth);
        if (showing == rpPage2)
            w->Button1->click();
        else if (showing == rpLaws)
            w->SpeedButton6->click();
        TextView *shown = viewOf(TReaderPage(showing));
        shown->setCaret(caret < 0 ? int(shown->text().size()) : caret);

        QList<EntryMatch> onPage;
        for (const EntryMatch &m : EntryIndex().find({words}))
            if (m.entry.page == page)
                onPage.append(m);
        QVERIFY(onPage.size() > nth);
        const EntryMatch expected = onPage[nth];
        if (caret > 0)
            QVERIFY(onPage[0].matchStart < caret && expected.matchStart >= caret);

        w->showFindBox(words);
        QCOMPARE(int(w->page()), page);
        FindDialog *d = page == rpLaws ? w->FindDialog2 : w->FindDialog1;
        FindDialog *other = page == rpLaws ? w->FindDialog1 : w->FindDialog2;
        QVERIFY(d && d->isVisible());
        QVERIFY(!other || !other->isVisible());
        TextView *v = viewOf(TReaderPage(page));
        const QString firstWord = words.split(QLatin1Char(' ')).first();
        QCOMPARE(d->findText().toLower(), firstWord.toLower());
        QCOMPARE(d->findText(), v->text().mid(expected.matchStart, expected.matchLength));

        // Found: no question about a miss.
        bool asked = false;
        const ModalAnswerer answer([&](QWidget *) { asked = true; });
        emit d->findNextRequested();
        QVERIFY(!asked);
        QCOMPARE(v->selStart(), expected.matchStart);
        QCOMPARE(v->selLength(), expected.matchLength);
        QVERIFY(d->isVisible());
    }

    void showFindBoxWithoutAResult()
    {
        w->SpeedButton6->click(); // to the laws
        w->showFindBox(QStringLiteral("ъъъ жжжж"));
        QCOMPARE(w->page(), rpLaws);
        QVERIFY(w->FindDialog2 && w->FindDialog2->isVisible());
        QCOMPARE(w->FindDialog2->findText(), QStringLiteral("ъъъ жжжж"));
        QVERIFY(!w->FindDialog1);
        // Cut to the box's length.
        w->showFindBox(QString(300, QChar(0x436)));
        QCOMPARE(w->FindDialog2->findText(), QString(255, QChar(0x436)));
    }

    void aQuestionWaitingKeepsThePage()
    {
        // Find Next that fails asks a question; a request meanwhile changes nothing.
        w->SpeedButton3->click();
        w->FindDialog1->setFindText(QStringLiteral("ъъъъъ"));
        bool asked = false;
        const ModalAnswerer answer([&](QWidget *box) {
            asked = true;
            w->showMatch(rpLaws, 10, 3);
            QCOMPARE(w->page(), rpPage1);
            qobject_cast<QMessageBox *>(box)->reject();
        });
        emit w->FindDialog1->findNextRequested();
        QVERIFY(asked);
        QCOMPARE(w->page(), rpPage1);
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestShowMatch)
#include "test_showmatch.moc"
