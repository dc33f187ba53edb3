#include "logic/entrysearch.h"
#include "logic/resultrow.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QChar Ellipsis(0x2026);

// A line with its match given as a marked word part: "[...]".
EntryLine marked(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    EntryLine line;
    line.text = text;
    line.text.remove(close, 1).remove(open, 1);
    line.matchStart = int(open);
    line.matchLength = int(close - open - 1);
    return line;
}

} // namespace

// What a desktop search row shows of an entry: the words around its match.
class TestResultRow : public QObject
{
    Q_OBJECT
private slots:
    void snippet_data();
    void snippet();
    void everyMatchOfThePagesShowsWhole_data();
    void everyMatchOfThePagesShowsWhole();
    void entryLineMapsThePagesOffsets();
};

void TestResultRow::snippet_data()
{
    QTest::addColumn<QString>("line"); // the match in brackets
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    const QString law = QStringLiteral("В штате Аризона за срубленный кактус можно попасть в "
                                       "тюрьму. Кактусы здесь растут по сто лет, и обижать их "
                                       "не позволено никому.");
    QTest::newRow("short enough: the whole line")
        << QStringLiteral("Медведь пьёт [чай] по утрам.") << 40
        << QStringLiteral("Медведь пьёт чай по утрам.");
    QTest::newRow("exactly the room: the whole line")
        << QStringLiteral("Медведь пьёт [чай] по утрам.") << 26
        << QStringLiteral("Медведь пьёт чай по утрам.");
    QTest::newRow("match near the start: from the start, cut after a word")
        << QString(law).replace(QStringLiteral("кактус"), QStringLiteral("[кактус]")) << 40
        << QStringLiteral("В штате Аризона за срубленный кактус…");
    QTest::newRow("match late: words before it, the rest after")
        << QStringLiteral("Маленький медвежонок долго шёл по лесу, пока не встретил "
                          "[медведя] ради того, чтобы его сфотографировать на память.")
        << 40 << QStringLiteral("…встретил медведя ради того, чтобы его…");
    QTest::newRow("match at the end: as much before it as fits")
        << law.left(law.indexOf(QStringLiteral(" Кактусы"))) + QStringLiteral(" Кактусы [здесь].")
        << 30 << QStringLiteral("…в тюрьму. Кактусы здесь.");
    QTest::newRow("the match's word whole, from as early as the rest allows")
        << QStringLiteral("Он долго шёл по лесу и всё думал, что встретит там одного [медвед]я "
                          "и его друзей.")
        << 30 << QStringLiteral("…одного медведя и его друзей.");
    QTest::newRow("no comma or dash before the ellipsis")
        << QStringLiteral("В штате [Алабама] нельзя носить в заднем кармане рожок, мороженого.")
        << 54 << QStringLiteral("В штате Алабама нельзя носить в заднем кармане рожок…");
    QTest::newRow("a word longer than the row: the match itself")
        << QStringLiteral("Слово ") + QString(50, QChar(0x436)) + QStringLiteral("[жук]") +
               QString(50, QChar(0x436))
        << 20 << Ellipsis + QStringLiteral("жук") + QString(15, QChar(0x436)) + Ellipsis;
}

void TestResultRow::snippet()
{
    QFETCH(QString, line);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    const QString got = rowSnippet(marked(line), maxLength);
    QCOMPARE(got, expected);
    QVERIFY(got.size() <= maxLength);
}

void TestResultRow::everyMatchOfThePagesShowsWhole_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::newRow("GNOME's overview") << OverviewRowLength;
    QTest::newRow("KRunner") << KRunnerRowLength;
    QTest::newRow("narrow") << 24;
}

// Over the built-in pages, each word's start taken as a match: the row holds
// the match whole, and only whole words of the entry, with an ellipsis on
// each side where some were left out.
void TestResultRow::everyMatchOfThePagesShowsWhole()
{
    QFETCH(int, maxLength);
    const EntryIndex index;
    const QRegularExpression word(QStringLiteral("\\S+"));
    int rows = 0;
    for (const TReaderPage page : AllReaderPages) {
        for (const PageEntry &entry : index.entries(page)) {
            EntryLine line = entryLine(index, EntryMatch{entry, entry.start, 1});
            auto words = word.globalMatch(line.text);
            while (words.hasNext()) {
                const QRegularExpressionMatch w = words.next();
                line.matchStart = int(w.capturedStart());
                line.matchLength = int(std::min<qsizetype>(w.capturedLength(), 5));
                const QString row = rowSnippet(line, maxLength);
                ++rows;
                QVERIFY2(row.size() <= maxLength, qPrintable(row));
                // A word longer than the row shows from its match on, cut.
                if (w.capturedLength() + 2 > maxLength) {
                    QVERIFY2(row.contains(line.text.mid(line.matchStart, line.matchLength)),
                             qPrintable(row));
                    continue;
                }
                const bool cutBefore = row.startsWith(Ellipsis);
                const bool cutAfter = row.endsWith(Ellipsis) && row != line.text;
                const QString shown = row.mid(cutBefore ? 1 : 0, row.size() - (cutBefore ? 1 : 0) -
                                                                     (cutAfter ? 1 : 0));
                // The match inside what is shown.
                const qsizetype from = line.text.indexOf(
                    shown, std::max<qsizetype>(0, line.matchStart - shown.size() + 1));
                QVERIFY2(from >= 0 && from <= line.matchStart &&
                             from + shown.size() >= line.matchStart + line.matchLength,
                         qPrintable(row));
                // Whole words: nothing cut at either side inside a word.
                QVERIFY2(cutBefore == (from > 0), qPrintable(row));
                QVERIFY2(!cutBefore || line.text.at(from - 1).isSpace(), qPrintable(row));
                const qsizetype end = from + shown.size();
                QVERIFY2(cutAfter == (end < line.text.size()), qPrintable(row));
                QVERIFY2(!cutAfter || line.text.at(end).isSpace() || line.text.at(end).isPunct(),
                         qPrintable(row));
            }
        }
    }
    QVERIFY(rows > 10000);
}

void TestResultRow::entryLineMapsThePagesOffsets()
{
    // Lines with leading spaces, as the laws page has them; a match on the
    // second line.
    const QStringList page{QStringLiteral("Заголовок"), QString(),
                           QStringLiteral("  В штате X запрещено "),
                           QStringLiteral(" кормить МЕДВЕДЯ."), QString()};
    const int entryStart = int(page[0].size() + 2 + page[1].size() + 2);
    const int matchStart = entryStart + int(page[2].size()) + 2 + 9;
    const EntryLine line = entryLine(page.mid(2, 2), entryStart, matchStart, 6);
    QCOMPARE(line.text, QStringLiteral("В штате X запрещено кормить МЕДВЕДЯ."));
    QCOMPARE(line.text.mid(line.matchStart, line.matchLength), QStringLiteral("МЕДВЕД"));

    // The built-in pages: the first term's occurrence the index found, as the
    // page writes it.
    const EntryIndex index;
    for (const QString &term :
         {QStringLiteral("кактус"), QStringLiteral("медвед"), QStringLiteral("штате")}) {
        const QList<EntryMatch> found = index.find({term});
        QVERIFY(!found.isEmpty());
        for (const EntryMatch &m : found) {
            const EntryLine l = entryLine(index, m);
            QCOMPARE(l.text, index.text(m.entry));
            QCOMPARE(l.text.mid(l.matchStart, l.matchLength).toLower(), term);
        }
    }
    QCOMPARE(rowPageName(rpLaws), QStringLiteral("Дурацкие законы"));
    QCOMPARE(rowPageName(rpPage2), QStringLiteral("Афоризмы, страница 2"));
}

QTEST_GUILESS_MAIN(TestResultRow)
#include "test_resultrow.moc"
