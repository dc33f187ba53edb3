// What the program takes ready-made for a quick start is what it would
// compute itself: the lower-case table from Qt's case data, the search
// provider's index of the pages, and the white space that splits a query.
#include "logic/builtinindex.h"
#include "logic/entrysearch.h"
#include "logic/lowertable.h"
#include "logic/russianstem.h"

#include <QTest>

#include <algorithm>

class TestBuiltInData : public QObject
{
    Q_OBJECT

private slots:
    void lowerTableIsQtsCaseData()
    {
        int differ = 0;
        for (unsigned unit = 0; unit < 0x10000; ++unit)
            differ += LowerCase::table[unit] != LowerCase::of(char16_t(unit));
        QCOMPARE(differ, 0);
        // The mapping keeps one unit for one, and leaves surrogates alone.
        QCOMPARE(LowerCase::table[u'Ё'], u'ё');
        QCOMPARE(LowerCase::table[u'Z'], u'z');
        QCOMPARE(LowerCase::table[0xD801], char16_t(0xD801));
    }

    // A query splits where Qt sees white space, for every UTF-16 unit.
    void termsSplitAtQtsWhiteSpace()
    {
        QList<char16_t> differ;
        for (unsigned unit = 0; unit < 0x10000; ++unit) {
            const QChar c{char16_t(unit)};
            if (c.isSurrogate())
                continue;
            const QStringList terms =
                searchTerms({QStringLiteral("аб") + c + QStringLiteral("вг")});
            if ((terms.size() == 2) != c.isSpace())
                differ << char16_t(unit);
        }
        QCOMPARE(differ, QList<char16_t>{});
    }

    void providerIndexIsTheComputedOne()
    {
        const RussianStemmer stemmer;
        const EntryIndex computed(&stemmer);
        const EntryIndex built(builtInEntryIndex, &stemmer);
        int entries = 0;
        for (const TReaderPage page : AllReaderPages) {
            QCOMPARE(built.loweredText(page), computed.loweredText(page));
            QCOMPARE(built.entries(page), computed.entries(page));
            for (const PageEntry &entry : built.entries(page)) {
                QCOMPARE(built.lines(entry), computed.lines(entry));
                QCOMPARE(built.text(entry), computed.text(entry));
                QCOMPARE(built.checkSum(entry), computed.checkSum(entry));
                ++entries;
            }
        }
        QVERIFY2(entries > 1000, qPrintable(QString::number(entries)));
        // The stems and each stem's words.
        QVERIFY(std::ranges::equal(built.stemTable(), computed.stemTable()));
        QVERIFY(std::ranges::equal(built.stemRecords(), computed.stemRecords()));
        QVERIFY(built.stemTable().size() > 1000);
        for (const QStringList &query :
             {QStringList{QStringLiteral("медвед")}, QStringList{QStringLiteral("не")},
              QStringList{QStringLiteral("медведь")}, QStringList{QStringLiteral("кто-то")},
              QStringList{QStringLiteral("ЗАКОН"), QStringLiteral("штат")}}) {
            const QList<EntryMatch> found = built.find(query);
            QCOMPARE(found, computed.find(query));
            for (const EntryMatch &match : found) {
                QCOMPARE(built.id(match), computed.id(match));
                // The ids' form: page, first line, match offset in the entry,
                // its length, the entry's check sum in four hex digits.
                const char *page = match.entry.page == rpPage1   ? "p1"
                                   : match.entry.page == rpPage2 ? "p2"
                                                                 : "laws";
                QCOMPARE(built.id(match),
                         QStringLiteral("%1:%2:%3:%4:%5")
                             .arg(QLatin1StringView(page))
                             .arg(match.entry.firstLine)
                             .arg(match.matchStart - match.entry.start)
                             .arg(match.matchLength)
                             .arg(computed.checkSum(match.entry), 4, 16, QLatin1Char('0')));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestBuiltInData)
#include "test_builtindata.moc"
