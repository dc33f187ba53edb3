#include "logic/launchsearch.h"

#include <QTest>

namespace {

EntryMatch at(TReaderPage page, int matchStart)
{
    return EntryMatch{PageEntry{page, 0, 1, matchStart, 10}, matchStart, 3};
}

} // namespace

// Where the program's own search opens for the words typed in the desktop's
// search, and which result its first Find Next finds.
class TestLaunchSearch : public QObject
{
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QList<EntryMatch>>("results");
        QTest::addColumn<int>("showing");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("index"); // into results; -1: none

        const QList<EntryMatch> spread{at(rpPage2, 40), at(rpPage2, 900), at(rpLaws, 100),
                                       at(rpLaws, 700)};
        QTest::newRow("no results") << QList<EntryMatch>{} << int(rpPage1) << 0 << -1;
        QTest::newRow("none on the page showing: the first result")
            << spread << int(rpPage1) << 0 << 0;
        QTest::newRow("none on the page showing, a caret far down: the first result")
            << spread << int(rpPage1) << 5000 << 0;
        QTest::newRow("the page showing holds some: the first after the caret")
            << spread << int(rpLaws) << 300 << 3;
        QTest::newRow("the caret on a match's first character")
            << spread << int(rpLaws) << 700 << 3;
        QTest::newRow("the caret at the top") << spread << int(rpLaws) << 0 << 2;
        QTest::newRow("past the page's last result: its first")
            << spread << int(rpLaws) << 701 << 2;
        QTest::newRow("on page 2") << spread << int(rpPage2) << 41 << 1;
    }

    void choice()
    {
        QFETCH(QList<EntryMatch>, results);
        QFETCH(int, showing);
        QFETCH(int, caret);
        QFETCH(int, index);
        const std::optional<EntryMatch> got =
            launchSearchMatch(results, TReaderPage(showing), caret);
        if (index < 0) {
            QVERIFY(!got);
            return;
        }
        QVERIFY(got);
        QCOMPARE(*got, results[index]);
    }
};

QTEST_GUILESS_MAIN(TestLaunchSearch)
#include "test_launchsearch.moc"
