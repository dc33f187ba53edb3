#include "documents/documents.h"
#include "logic/builtinindex.h"
#include "logic/entrysearch.h"
#include "logic/russianstem.h"

#include <QTest>

namespace {

// Small pages with the built-in pages' layout: page 2 opens with "NEW", the
// laws page with its title, a subtitle and separators made of spaces.
std::array<QStringList, 3> fixturePages()
{
    // The order matters: the tests index this array with rpPage1, rpPage2 and rpLaws. The numbers
    // beside the lines are the line indexes used in the expected results, so inserting a line
    // shifts all those after it.
    return {
        QStringList{
            QStringLiteral("Медведь пьёт ЧАЙ "),      // 0
            QStringLiteral("по утрам."),              // 1
            QString(),                                // 2
            QStringLiteral("Ёлка и ЁЖ — зимой."),     // 3
            QString(),                                // 4
            QStringLiteral("Bear and МЕДВЕДЬ meet."), // 5
        },
        QStringList{
            QStringLiteral("NEW"), QString(),
            QStringLiteral("Новое о медведе."), // 2
        },
        QStringList{
            QStringLiteral("   ДУРАЦКИЕ ЗАКОНЫ"),
            QString(),
            QStringLiteral("Что запрещается законами:"),
            QStringLiteral(" "),
            QStringLiteral(" В штате X запрещено кормить медведя."), // 4
            QStringLiteral("  "),
            QStringLiteral("   ДУРАЦКИЕ ЗАКОНЫ"),
            QString(),
            QStringLiteral(" ДРУГИЕ СТРАНЫ"),
            QString(),
            QStringLiteral("В стране Y законы "), // 10
            QStringLiteral("строги, bear."),
            QString(),
        },
    };
}

// Pages where words stand in other forms than a reader types them.
std::array<QStringList, 3> formPages()
{
    return {
        QStringList{
            QStringLiteral("Законодатель спит."),                // 0
            QString(),                                           //
            QStringLiteral("Нет закона — нет и штата."),         // 2
            QString(),                                           //
            QStringLiteral("Медведи пьют чай, а медведь спит."), // 4
            QString(),                                           //
            QStringLiteral("Кто-то видел медведя."),             // 6
            QString(),                                           //
            QStringLiteral("Ёлки зелёные!"),                     // 8
        },
        QStringList{
            QStringLiteral("NEW"), QString(),
            QStringLiteral("О законах штатов."),     // 2
            QString(),                               //
            QStringLiteral("Штатный законодатель."), // 4
        },
        QStringList{
            QStringLiteral("   ДУРАЦКИЕ ЗАКОНЫ"), QString(),
            QStringLiteral("Что запрещается законами:"), QStringLiteral(" "),
            QStringLiteral(" В штате Мэн медведям запрещено."), // 4
        },
    };
}

// The check sum field of an id of the fixture's first entry.
QString firstEntrySum(const EntryIndex &index)
{
    const PageEntry first = index.entries(rpPage1).first();
    return index.id(EntryMatch{first, first.start, 1}).section(QLatin1Char(':'), 4);
}

// Offset of a line and column in a page's full text (lines joined by CR LF).
int offsetOf(const QStringList &lines, int line, int column)
{
    int offset = 0;
    for (int i = 0; i < line; ++i)
        offset += int(lines[i].size()) + 2;
    return offset + column;
}

// Each match as "page firstLine matchLine matchColumn matchLength", worked
// out from the pages' lines, independently of the index.
QStringList described(const std::array<QStringList, 3> &pages, const QList<EntryMatch> &found)
{
    QStringList got;
    for (const EntryMatch &m : found) {
        const QStringList &lines = pages[m.entry.page];
        int line = 0;
        while (line + 1 < lines.size() && offsetOf(lines, line + 1, 0) <= m.matchStart)
            ++line;
        const char *key = m.entry.page == rpPage1 ? "p1" : m.entry.page == rpPage2 ? "p2" : "laws";
        got << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(QLatin1String(key))
                   .arg(m.entry.firstLine)
                   .arg(line)
                   .arg(m.matchStart - offsetOf(lines, line, 0))
                   .arg(m.matchLength);
    }
    return got;
}

} // namespace

class TestEntrySearch : public QObject
{
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void stems_data();
    void stems();
    void findForms_data();
    void findForms();
    void formsKeepEverySubstringMatch();
    void formsOfBadTermsAreBounded();
    void builtInForms();
    void ids_data();
    void ids();
    void idsSurviveANewIndex();
    void idsAreTheSameInEveryRun();
    void lowerCasingKeepsOffsets();
    void manyTermsAreBounded();
    void texts();
    void builtInPages();
};

void TestEntrySearch::find_data()
{
    QTest::addColumn<QStringList>("words");
    // Each found entry: "page firstLine matchLine matchColumn matchLength".
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("small Cyrillic finds capitals, page order")
        << QStringList{"медвед"}
        << QStringList{"p1 0 0 0 6", "p1 5 5 9 6", "p2 2 2 8 6", "laws 4 4 29 6"};
    QTest::newRow("capital Cyrillic finds small")
        << QStringList{"МЕДВЕДЬ"} << QStringList{"p1 0 0 0 7", "p1 5 5 9 7"};
    QTest::newRow("mixed case Cyrillic") << QStringList{"чАй"} << QStringList{"p1 0 0 13 3"};
    QTest::newRow("capital Latin finds mixed")
        << QStringList{"BEAR"} << QStringList{"p1 5 5 0 4", "laws 10 11 8 4"};
    QTest::newRow("small Latin finds capitals")
        << QStringList{"bear"} << QStringList{"p1 5 5 0 4", "laws 10 11 8 4"};
    QTest::newRow("small ё finds capital Ё") << QStringList{"ёж"} << QStringList{"p1 3 3 7 2"};
    QTest::newRow("capital Ё finds capital Ё") << QStringList{"ЁЛКА"} << QStringList{"p1 3 3 0 4"};
    // Readers type е for ё, and the pages mix both: either finds the other,
    // in both cases, and the match is the page's own text (offsets unmoved).
    QTest::newRow("е finds ё") << QStringList{"пьет"} << QStringList{"p1 0 0 8 4"};
    QTest::newRow("е finds capital Ё") << QStringList{"еж"} << QStringList{"p1 3 3 7 2"};
    QTest::newRow("capital Е finds capital Ё") << QStringList{"ЕЛКА"} << QStringList{"p1 3 3 0 4"};
    QTest::newRow("ё finds е and Е")
        << QStringList{"мёдвЁдь"} << QStringList{"p1 0 0 0 7", "p1 5 5 9 7"};
    QTest::newRow("terms on different lines of one entry")
        << QStringList{"чай", "утрам"} << QStringList{"p1 0 0 13 3"};
    QTest::newRow("the first term's first occurrence is selected")
        << QStringList{"утрам", "медведь"} << QStringList{"p1 0 1 3 5"};
    QTest::newRow("words in one argument are split")
        << QStringList{" утрам\tчай "} << QStringList{"p1 0 1 3 5"};
    QTest::newRow("terms in different entries find nothing")
        << QStringList{"чай", "ёлка"} << QStringList{};
    QTest::newRow("an entry is listed once, however often it matches")
        << QStringList{"ед"}
        << QStringList{"p1 0 0 1 2", "p1 5 5 10 2", "p2 2 2 9 2", "laws 4 4 30 2"};
    QTest::newRow("one-letter term alone finds nothing") << QStringList{"и"} << QStringList{};
    QTest::newRow("one-letter term beside others is left out")
        << QStringList{"и", "ёлка"} << QStringList{"p1 3 3 0 4"};
    QTest::newRow("no words") << QStringList{} << QStringList{};
    QTest::newRow("only spaces") << QStringList{"  ", ""} << QStringList{};
    QTest::newRow("headings are not entries")
        << QStringList{"закон"} << QStringList{"laws 10 10 11 5"};
    QTest::newRow("page 2's heading is not an entry") << QStringList{"new"} << QStringList{};
    QTest::newRow("other countries' heading") << QStringList{"страны"} << QStringList{};
    QTest::newRow("a phrase is split into words")
        << QStringList{"чай по"} << QStringList{"p1 0 0 13 3"};
    QTest::newRow("punctuation is part of the term")
        << QStringList{"утрам."} << QStringList{"p1 0 1 3 6"};
    QTest::newRow("long unknown term")
        << QStringList{QString(100000, QLatin1Char('a'))} << QStringList{};
}

void TestEntrySearch::find()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    const auto pages = fixturePages();
    // Without a stemmer, as the reader's own search asks: inside the text only.
    QCOMPARE(described(pages, EntryIndex(pages).find(words)), expected);
}

void TestEntrySearch::stems_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    // Words of the pages and their other forms, lower-cased with ё as е, as
    // the index hands them over. A row that fails shows a changed stemmer.
    const struct
    {
        const char *word;
        const char *stem;
    } rows[] = {
        // Nouns: cases and numbers share a stem.
        {"медведь", "медвед"},
        {"медведя", "медвед"},
        {"медведем", "медвед"},
        {"медведям", "медвед"},
        {"медведи", "медвед"},
        {"закон", "закон"},
        {"законы", "закон"},
        {"законами", "закон"},
        {"штат", "штат"},
        {"штате", "штат"},
        {"штатов", "штат"},
        {"жена", "жен"},
        {"жены", "жен"},
        // ... but a vowel that drops out leaves two stems: wrong.
        {"лев", "лев"},
        {"льва", "льва"},
        {"день", "ден"},
        {"дня", "дня"},
        {"сон", "сон"},
        {"сна", "сна"},
        {"пес", "пес"},
        {"пса", "пса"},
        // Other roots in other forms: wrong, as every stemmer.
        {"человек", "человек"},
        {"люди", "люд"},
        {"ребенок", "ребенок"},
        {"дети", "дет"},
        // Verbs: the forms of one tense share a stem, the tenses and the
        // infinitive often do not.
        {"запрещено", "запрещ"},
        {"запрещается", "запреща"},
        {"запретить", "запрет"},
        {"спит", "спит"},
        {"спать", "спат"},
        {"спал", "спал"},
        {"проснулся", "проснул"},
        {"проснуться", "проснут"},
        {"идти", "идт"},
        {"шел", "шел"},
        // Adjectives and participles.
        {"добрый", "добр"},
        {"доброго", "добр"},
        {"добрые", "добр"},
        {"зеленые", "зелен"},
        {"спящего", "спящ"},
        {"штатный", "штатн"},
        // Derived words keep their own stem: found inside the text only.
        {"законодатель", "законодател"},
        {"медведица", "медведиц"},
        // Short words: mostly whole, but some fall onto others (ней, не).
        {"не", "не"},
        {"он", "он"},
        {"их", "их"},
        {"ней", "не"},
        {"его", "ег"},
        // Over-stemming: a noun onto a verb's past.
        {"мыло", "мыл"},
        {"мыл", "мыл"},
        // ё is read as е before stemming; the stemmer does the same.
        {"ёлки", "елк"},
        {"елка", "елк"},
        {"пёс", "пес"},
        // Hyphenated words are stemmed as a whole only at the end; the index
        // stems their parts one by one.
        {"кто-то", "кто-т"},
        {"кто", "кто"},
        {"то", "то"},
        {"нью", "нью"},
        {"джерси", "джерс"},
        // Latin words and digits are left as they are.
        {"bear", "bear"},
        {"bears", "bears"},
        {"windows", "windows"},
        {"1984", "1984"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.word) << QString::fromUtf8(row.word) << QString::fromUtf8(row.stem);
}

void TestEntrySearch::stems()
{
    QFETCH(QString, word);
    QFETCH(QString, stem);
    const RussianStemmer stemmer;
    QCOMPARE(stemmer.stem(word), stem);
    // The stemmer keeps no state from one word to the next.
    QCOMPARE(stemmer.stem(QStringLiteral("медведями")), QStringLiteral("медвед"));
    QCOMPARE(stemmer.stem(word), stem);
}

void TestEntrySearch::findForms_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");

    // Entries with every term as a word form first, then those with a term
    // only inside a longer word; page order within each. The match is the
    // form the entry writes.
    QTest::newRow("forms first, then inside a longer word")
        << QStringList{"закон"}
        << QStringList{"p1 2 2 4 6", "p2 2 2 2 7", "p1 0 0 0 5", "p2 4 4 8 5"};
    QTest::newRow("another form finds the same forms")
        << QStringList{"законы"} << QStringList{"p1 2 2 4 6", "p2 2 2 2 7"};
    QTest::newRow("a form held nowhere as typed")
        << QStringList{"медведь"} << QStringList{"p1 4 4 0 7", "p1 6 6 13 7", "laws 4 4 13 8"};
    QTest::newRow("the match is the entry's first form, not the typed word later")
        << QStringList{"МЕДВЕДЬ", "спит"} << QStringList{"p1 4 4 0 7"};
    QTest::newRow("two terms as forms before one only inside")
        << QStringList{"штат закон"} << QStringList{"p1 2 2 19 5", "p2 2 2 10 6", "p2 4 4 0 4"};
    QTest::newRow("a term by form, another inside a word")
        << QStringList{"спит", "законодат"} << QStringList{"p1 0 0 13 4"};
    QTest::newRow("е for ё in the page") << QStringList{"елка"} << QStringList{"p1 8 8 0 4"};
    QTest::newRow("ё typed for е") << QStringList{"зелёный"} << QStringList{"p1 8 8 5 7"};
    QTest::newRow("a hyphenated word as its words in a row")
        << QStringList{"кто-то"} << QStringList{"p1 6 6 0 6"};
    QTest::newRow("one part of a hyphenated word")
        << QStringList{"КТО"} << QStringList{"p1 6 6 0 3"};
    QTest::newRow("hyphenated words not in a row") << QStringList{"то-кто"} << QStringList{};
    QTest::newRow("punctuation around a word is not part of its form")
        << QStringList{"«медведя»,"} << QStringList{"p1 4 4 0 7", "p1 6 6 13 7", "laws 4 4 13 8"};
    QTest::newRow("a stem the pages lack") << QStringList{"медвежонок"} << QStringList{};
    QTest::newRow("headings are not entries") << QStringList{"дурацкие"} << QStringList{};
    QTest::newRow("a form in a heading only") << QStringList{"запрещается"} << QStringList{};
    QTest::newRow("a law's word") << QStringList{"запрещен"} << QStringList{"laws 4 4 22 9"};
}

void TestEntrySearch::findForms()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    const auto pages = formPages();
    const RussianStemmer stemmer;
    QCOMPARE(described(pages, EntryIndex(pages, &stemmer).find(words)), expected);
}

void TestEntrySearch::formsKeepEverySubstringMatch()
{
    // Everything found inside the text is found with forms too, with the same
    // matches where the term is no form, only perhaps in another order.
    const RussianStemmer stemmer;
    const auto pages = fixturePages();
    const EntryIndex plain(pages);
    const EntryIndex forms(pages, &stemmer);
    for (const QString &word :
         {QStringLiteral("медвед"), QStringLiteral("ед"), QStringLiteral("закон"),
          QStringLiteral("bear"), QStringLiteral("утрам.")}) {
        const QList<EntryMatch> before = plain.find({word});
        const QList<EntryMatch> after = forms.find({word});
        QVERIFY2(!before.isEmpty(), qPrintable(word));
        for (const EntryMatch &m : before) {
            const auto same = std::find_if(after.begin(), after.end(),
                                           [&](const EntryMatch &a) { return a.entry == m.entry; });
            QVERIFY2(same != after.end(), qPrintable(word));
        }
    }
}

void TestEntrySearch::formsOfBadTermsAreBounded()
{
    const RussianStemmer stemmer;
    const EntryIndex index(formPages(), &stemmer);
    // A million letters, ten thousand hyphenated parts, punctuation, digits:
    // no form, nothing found, nothing stemmed past the bounds.
    QVERIFY(index.find({QString(1000000, QChar(u'м'))}).isEmpty());
    QStringList parts(10000, QStringLiteral("кто"));
    QVERIFY(index.find({parts.join(QLatin1Char('-'))}).isEmpty());
    QVERIFY(index.find({QStringLiteral("—!?"), QStringLiteral("12345")}).isEmpty());
    // Punctuation still matches inside the text.
    QCOMPARE(index.find({QStringLiteral("!")}).size(), 0);
    QCOMPARE(index.find({QStringLiteral("ые!")}).size(), 1);
    // Ten thousand copies of a form are one term.
    QCOMPARE(index.find(QStringList(10000, QStringLiteral("медведем"))).size(), 3);
}

void TestEntrySearch::builtInForms()
{
    // On the built-in pages, from what the build computed: «медведь» is in
    // no law as typed but finds the laws about bears, each with its form.
    const RussianStemmer stemmer;
    const EntryIndex index(builtInEntryIndex, &stemmer);
    const EntryIndex plain;
    const QList<EntryMatch> bears = index.find({QStringLiteral("медведь")});
    QVERIFY(bears.size() > plain.find({QStringLiteral("медведь")}).size());
    QStringList forms;
    for (const EntryMatch &m : bears)
        forms << Documents::fullText(m.entry.page).mid(m.matchStart, m.matchLength).toLower();
    QVERIFY2(forms.contains(QStringLiteral("медведя")), qPrintable(forms.join(u' ')));
    for (const QString &form : forms)
        QVERIFY2(form.startsWith(QStringLiteral("медвед")), qPrintable(form));
    // «законы» finds every entry «закон» finds by its forms, in the same order.
    const QList<EntryMatch> laws = index.find({QStringLiteral("законы")});
    const QList<EntryMatch> law = index.find({QStringLiteral("закон")});
    QVERIFY(laws.size() > 5);
    QCOMPARE(law.mid(0, laws.size()), laws);
}

void TestEntrySearch::ids_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << QString();
    QTest::newRow("no fields") << QStringLiteral("bear");
    QTest::newRow("too few fields") << QStringLiteral("p1:0:0:3");
    QTest::newRow("unknown page") << QStringLiteral("p9:0:0:3:0000");
    QTest::newRow("heading line") << QStringLiteral("laws:0:0:3:0000");
    QTest::newRow("bad check sum") << QStringLiteral("p1:0:0:3:zzzz");
    QTest::newRow("wrong check sum") << QStringLiteral("p1:0:0:3:0000");
    QTest::newRow("long") << QString(100000, QLatin1Char(':'));
    // The rest carry the real check sum of the first entry ("Медведь пьёт ЧАЙ "
    // and "по утрам.", 28 characters in the page, its line break counting
    // two), so that only the place can refuse them.
    const QString sum = firstEntrySum(EntryIndex(fixturePages()));
    const auto withSum = [&sum](const char *head) { return QLatin1String(head) + sum; };
    QTest::newRow("not an entry's first line") << withSum("p1:1:0:3:");
    QTest::newRow("another page's line") << withSum("p2:0:0:3:");
    QTest::newRow("negative offset") << withSum("p1:0:-1:3:");
    QTest::newRow("empty match") << withSum("p1:0:0:0:");
    QTest::newRow("negative length") << withSum("p1:0:0:-3:");
    QTest::newRow("match past the entry") << withSum("p1:0:20:30:");
    QTest::newRow("match one past the entry") << withSum("p1:0:21:8:");
    QTest::newRow("start past the entry") << withSum("p1:0:28:1:");
    QTest::newRow("huge number") << withSum("p1:0:99999999999999999999:3:");
    QTest::newRow("overflowing sum") << withSum("p1:0:2147483647:2147483647:");
}

void TestEntrySearch::ids()
{
    QFETCH(QString, id);
    const EntryIndex index(fixturePages());
    QVERIFY(!index.fromId(id).has_value());
    // The same place with its own check sum, and the last character of the
    // entry, are read.
    const QString sum = firstEntrySum(index);
    QVERIFY(index.fromId(QStringLiteral("p1:0:0:3:") + sum).has_value());
    QVERIFY(index.fromId(QStringLiteral("p1:0:20:8:") + sum).has_value());
    QVERIFY(index.fromId(QStringLiteral("p1:0:27:1:") + sum).has_value());
}

void TestEntrySearch::idsAreTheSameInEveryRun()
{
    // An id outlives the process that made it: its check sum depends on the
    // entry's text alone, never on a per-process seed. c58b is the CRC-16 of
    // ISO 3309 (X.25) over the entry's UTF-8, "Медведь пьёт ЧАЙ по утрам.".
    const EntryIndex index(fixturePages());
    const QList<EntryMatch> found = index.find({QStringLiteral("утрам")});
    QCOMPARE(found.size(), 1);
    QCOMPARE(index.id(found[0]), QStringLiteral("p1:0:22:5:c58b"));
}

void TestEntrySearch::idsSurviveANewIndex()
{
    // An id is made by one run and used by another: a fresh index reads it.
    const QList<EntryMatch> found = EntryIndex(fixturePages()).find({QStringLiteral("медвед")});
    QCOMPARE(found.size(), 4);
    QStringList ids;
    for (const EntryMatch &m : found) {
        ids << EntryIndex(fixturePages()).id(m);
        QCOMPARE(EntryIndex(fixturePages()).id(m), ids.last());
    }
    // Four ids must remain, so no two of the matches share one.
    ids.removeDuplicates();
    QCOMPARE(ids.size(), 4);
    const EntryIndex later(fixturePages());
    for (int i = 0; i < found.size(); ++i)
        QCOMPARE(later.fromId(ids[i]), std::optional<EntryMatch>(found[i]));

    // The same place in changed pages is another entry: the id is refused.
    auto changed = fixturePages();
    // The match "Медвед" itself is unchanged, but the entry around it is not, and that is enough
    // to refuse the id.
    changed[rpPage1][0] = QStringLiteral("Медведь пьёт КОФЕ ");
    QVERIFY(!EntryIndex(changed).fromId(ids[0]).has_value());
    QVERIFY(EntryIndex(changed).fromId(ids[1]).has_value());
}

void TestEntrySearch::lowerCasingKeepsOffsets()
{
    // The find box's lowering, one character for one: a capital whose full
    // lower case is longer (İ) must not move the offsets after it, and the
    // Kelvin sign lowers to k as it does in the find box.
    const EntryIndex index(
        {QStringList{QStringLiteral("İİ \u212Aот МЕДВЕДЬ")}, QStringList{}, QStringList{}});
    const QList<EntryMatch> found = index.find({QStringLiteral("медведь")});
    QCOMPARE(found.size(), 1);
    // Two İ, a space, three letters and another space put the word at 7. Full lower-casing turns
    // each İ into two characters and would give 9.
    QCOMPARE(found[0].matchStart, 7);
    QCOMPARE(index.find({QStringLiteral("kот")}).size(), 1);
    // The search text holds i followed by a combining dot, the full lower case of İ. It finds
    // nothing because the page's İ is lowered to a single character.
    QCOMPARE(index.find({QStringLiteral("i̇i̇")}).size(), 0);
}

void TestEntrySearch::manyTermsAreBounded()
{
    // However many terms a query brings, each candidate entry is scanned for
    // at most MaxSearchTerms of them: more find nothing, even where all occur.
    const EntryIndex index(fixturePages());
    // Parts of the words of the law on bears, all of them in it.
    QStringList terms;
    for (const QString &word : {QStringLiteral("запрещено"), QStringLiteral("медведя")})
        for (qsizetype length = 2; length <= word.size(); ++length)
            for (qsizetype i = 0; i + length <= word.size(); ++i)
                if (!terms.contains(word.mid(i, length)))
                    terms.append(word.mid(i, length));
    QVERIFY(terms.size() > MaxSearchTerms);
    QCOMPARE(index.find(terms.mid(0, MaxSearchTerms)).size(), 1);
    QCOMPARE(index.find(terms.mid(0, MaxSearchTerms + 1)).size(), 0);
    // Copies of one term are one term.
    QCOMPARE(index.find(QStringList(10000, QStringLiteral("чай"))).size(), 1);
}

void TestEntrySearch::texts()
{
    const EntryIndex index(fixturePages());
    const PageEntry first = index.entries(rpPage1).first();
    // The lines keep the space at their end, which is why text can join them with nothing in
    // between.
    QCOMPARE(index.lines(first),
             (QStringList{QStringLiteral("Медведь пьёт ЧАЙ "), QStringLiteral("по утрам.")}));
    QCOMPARE(index.text(first), QStringLiteral("Медведь пьёт ЧАЙ по утрам."));
    QCOMPARE(index.shortText(first, 100), QStringLiteral("Медведь пьёт ЧАЙ по утрам."));
    // Cut before a word that does not fit whole, with the ellipsis inside the limit.
    QCOMPARE(index.shortText(first, 20), QStringLiteral("Медведь пьёт ЧАЙ по…"));
    QCOMPARE(index.shortText(first, 17), QStringLiteral("Медведь пьёт ЧАЙ…"));
    // With "ЧАЙ" and the ellipsis the text would need 17 characters, so the cut falls back to the
    // word before.
    QCOMPARE(index.shortText(first, 15), QStringLiteral("Медведь пьёт…"));
    const PageEntry law = index.entries(rpLaws).last();
    QCOMPARE(index.text(law), QStringLiteral("В стране Y законы строги, bear."));
    // The comma after "строги" would still fit, at 26 characters with the ellipsis, but
    // punctuation is dropped in front of the ellipsis.
    QCOMPARE(index.shortText(law, 27), QStringLiteral("В стране Y законы строги…"));
    QCOMPARE(index.entries(rpLaws).size(), 2);
    QCOMPARE(index.entries(rpPage2).size(), 1);
}

void TestEntrySearch::builtInPages()
{
    // The built-in pages: every aphorism and law is an entry, no heading is.
    const EntryIndex index;
    QCOMPARE(index.entries(rpPage1).size(), 891);
    QCOMPARE(index.entries(rpPage2).size(), 274);
    QCOMPARE(index.entries(rpLaws).size(), 150);
    QCOMPARE(index.entries(rpPage2).first().firstLine, 2);
    QCOMPARE(index.entries(rpLaws).first().firstLine, 4);
    QVERIFY(index.find({QStringLiteral("дурацкие")}).isEmpty());
    // Typed with е, found as the page writes it, with ё.
    const QList<EntryMatch> purses = index.find({QStringLiteral("кошелек")});
    QVERIFY(!purses.isEmpty());
    QCOMPARE(purses, index.find({QStringLiteral("КОШЕЛЁК")}));
    const QString page1 = Documents::fullText(rpPage1);
    for (const EntryMatch &m : purses)
        QCOMPARE(page1.mid(m.matchStart, m.matchLength), QStringLiteral("кошелёк"));
    // Every entry found by a word from the laws is one of the laws, in order,
    // and its id leads back to it.
    const QList<EntryMatch> found = index.find({QStringLiteral("ШТАТЕ")});
    QVERIFY(found.size() > 5);
    // Offsets are into the text the page's view holds.
    const QString laws = Documents::fullText(rpLaws);
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(laws.mid(found[i].matchStart, found[i].matchLength).toLower(),
                 QStringLiteral("штате"));
        QCOMPARE(found[i].entry.page, rpLaws);
        if (i > 0)
            QVERIFY(found[i].entry.firstLine > found[i - 1].entry.firstLine);
        QVERIFY(index.text(found[i].entry).contains(QStringLiteral("штате")));
        QCOMPARE(index.fromId(index.id(found[i])), std::optional<EntryMatch>(found[i]));
    }
}

QTEST_GUILESS_MAIN(TestEntrySearch)
#include "test_entrysearch.moc"
