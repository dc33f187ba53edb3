/*
 * Turns raw fortune files into finished page lines in two stages. build() first sorts the files by
 * name and has readCollection() split, filter and flatten each into sayings, keeping the first of
 * those that share a key. Then buildPage() fills one plan at a time: it renders every unused
 * saying into the first bucket it fits, takes the few the page must have, tops up the buckets by
 * hash order and shuffles the result by another hash. The set of used keys passes from page to
 * page, so the order of the plans affects what each one gets.
 */
#include "documents/pagebuilder.h"

#include <QRegularExpression>

#include <algorithm>

namespace PageBuilder {

using namespace Qt::StringLiterals;

namespace {

// Windows-1251 bytes 0x80..0xBF; 0 marks the one unassigned byte. 0xC0..0xFF
// are А..я in order.
constexpr char16_t Cp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// typeset() writes these characters, and buildPage() looks for three of them in rendered lines to
// learn what a candidate can contribute.
constexpr char16_t EnDash = u'–';
constexpr char16_t OpenQuote = u'“';
constexpr char16_t CloseQuote = u'”';
constexpr char16_t Ellipsis = u'…';

// What every page may hold after the plain reduction: printable ASCII and the
// Russian alphabet. Page 2's typography adds its four characters later.
bool isPlainChar(QChar c)
{
    const char16_t u = c.unicode();
    // Ё and ё lie outside the unbroken run from А to я, so they need tests of their own.
    return (u >= 0x20 && u < 0x7F) || (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

bool isCyrillic(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

bool isLatin(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Typographic characters of the collection reduced to ASCII, then whitespace
// collapsed, so that every saying starts from the same plain form.
QString plainForm(QString s)
{
    s.replace(QChar(0x00A0), u' ');
    s.replace(QChar(0x00AD), QString());
    for (char16_t q : {u'«', u'»', u'„', u'“', u'”'})
        s.replace(QChar(q), u'"');
    // Both dashes become a hyphen here; typeset() makes an en dash of it again where it has a
    // space on each side.
    for (char16_t d : {u'—', u'–'})
        s.replace(QChar(d), u'-');
    s.replace(QChar(u'’'), u'\'');
    s.replace(QChar(u'‘'), u'\'');
    s.replace(QChar(Ellipsis), u"..."_s);
    return s.simplified();
}

// True for an empty string, which lets sayings without an author pass the author check in
// readCollection().
bool allPlain(const QString &s)
{
    return std::all_of(s.begin(), s.end(), isPlainChar);
}

// Anything but a letter separates words, hyphens and digits included: "web-сайт" gives "web" and
// "сайт", which mixesScripts() therefore accepts.
QStringList words(const QString &lower)
{
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    return lower.split(nonLetters, Qt::SkipEmptyParts);
}

// Finds single words with letters of both alphabets, such as a Russian word typed with a Latin
// "c"; whole words of either kind may stand side by side.
bool mixesScripts(const QString &text)
{
    for (const QString &w : words(text)) {
        const bool cyr = std::any_of(w.begin(), w.end(), isCyrillic);
        const bool lat = std::any_of(w.begin(), w.end(), isLatin);
        if (cyr && lat)
            return true;
    }
    return false;
}

// A cheap guard, not a censor: word beginnings and fragments that mark the
// obscene entries of the collection.
bool looksObscene(const QString &text)
{
    static const QStringList fragments = {u"пизд"_s, u"хуй"_s,  u"хуе"_s,   u"хуя"_s,
                                          u"ебат"_s, u"ебан"_s, u"ебал"_s,  u"ебну"_s,
                                          u"бляд"_s, u"блят"_s, u"засран"_s};
    // Matched only at the start of a word, because short ones also occur inside harmless words:
    // "трах" is part of "страх". The text is compared in lower case with ё as е, so new entries in
    // both lists must be written that way.
    static const QStringList beginnings = {
        u"бля"_s,    u"ебл"_s,   u"еб"_s,    u"муда"_s, u"мудил"_s, u"пидор"_s, u"пидар"_s,
        u"педик"_s,  u"залуп"_s, u"сука"_s,  u"суки"_s, u"сучк"_s,  u"сучар"_s, u"гандон"_s,
        u"жоп"_s,    u"говн"_s,  u"дерьм"_s, u"сран"_s, u"срать"_s, u"ссать"_s, u"нахер"_s,
        u"нахрен"_s, u"shit"_s,  u"fuck"_s,  u"хер"_s,  u"трахн"_s, u"трах"_s};
    QString lower = text.toLower();
    lower.replace(u'ё', u'е');
    for (const QString &f : fragments) {
        if (lower.contains(f))
            return true;
    }
    for (const QString &w : words(lower)) {
        for (const QString &b : beginnings) {
            if (w.startsWith(b))
                return true;
        }
    }
    return false;
}

// Answers and continuations only make sense after something else.
bool needsContext(const QString &text)
{
    static const QStringList openers = {
        u"А"_s,       u"Но"_s,     u"Зато"_s, u"Поэтому"_s, u"Потому"_s, u"Тогда"_s,  u"Однако"_s,
        u"Впрочем"_s, u"Кстати"_s, u"Тоже"_s, u"Также"_s,   u"Причем"_s, u"Причём"_s, u"Ответ"_s};
    // Trailing marks go first, so "Но," counts as "Но". The whole word is compared, case included,
    // so "Ноль" is not taken for an opener.
    const QString first = text.section(u' ', 0, 0).remove(QRegularExpression(u"[,.:!?]+$"_s));
    if (openers.contains(first))
        return true;
    const QString lower = text.toLower();
    return lower.contains(u"см. "_s) || lower.contains(u"(см"_s) ||
           lower.contains(u"продолжение"_s);
}

// Needs a non-empty text, as does startsAsSentence(); suitsPage() makes sure of it by testing the
// length first.
bool endsAsSentence(const QString &t)
{
    static const QString stops = QStringLiteral(".!?");
    const QChar last = t.back();
    if (stops.contains(last))
        return true;
    // Looks through one closing character only: a text ending in !" passes, one ending in !") does
    // not.
    return (last == u'"' || last == u')') && t.size() > 1 && stops.contains(t.at(t.size() - 2));
}

bool startsAsSentence(const QString &t)
{
    const QChar first = t.front();
    return first.isUpper() || first.isDigit() || first == u'"';
}

// Shorter texts are words or titles rather than sayings.
constexpr qsizetype MinSayingLength = 15;

bool suitsPage(const QString &text)
{
    // All of these are printable ASCII, so allPlain() lets them through and they need a test of
    // their own.
    static const QString pseudoGraphics = QStringLiteral("|_\\/<>#*=~^{}[]@`$&+%");
    if (text.size() < MinSayingLength || !allPlain(text) || !startsAsSentence(text) ||
        !endsAsSentence(text))
        return false;
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return pseudoGraphics.contains(c); }))
        return false;
    // A space before a mark rejects the text, except before two or more dots: "Ну ..." passses
    // this test, "Ну ." does not.
    static const QRegularExpression spaceBeforeMark(u" (?:[?!,:;]|\\.(?!\\.))"_s);
    if (text.contains(u"--"_s) || text.contains(spaceBeforeMark))
        return false;
    return !mixesScripts(text) && !looksObscene(text) && !needsContext(text);
}

// The collection wraps prose at 60 to 80 columns: a line not half as long that
// is not the entry's last was broken by hand (verse, a list).
constexpr qsizetype MinProseLineLength = 40;

// Verse, lists, dialogues and framed pictures lose their sense once their lines
// are joined into prose.
bool isProse(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty() || line.front().isSpace())
            return false;
        const QChar first = line.front();
        if (first == u'-' || first == u'—' || first == u'–')
            return false;
        // The last line is exempt, so a one-line entry may have any length; a 39-character line
        // with another below it rejects the entry.
        if (i + 1 < lines.size() && line.trimmed().size() < MinProseLineLength)
            return false;
    }
    return true;
}

// 64-bit FNV-1a over whole UTF-16 units, with the multiplication wrapping at 64 bits. qHash()
// could not replace it in general, as its seed may differ between runs; any change to this
// function changes which sayings are picked and their order.
quint64 fnv1a(const QString &s)
{
    quint64 h = 14695981039346656037ULL;
    for (QChar c : s) {
        h ^= c.unicode();
        h *= 1099511628211ULL;
    }
    return h;
}

struct RawEntry
{
    QStringList lines;
    QString author;
};

QList<RawEntry> splitEntries(const QString &content)
{
    // Tried on an entry's last non-blank line only, so "-- " higher up stays part of the text. "
    // -- Автор" gives "Автор"; a bare "--" names nobody and is kept as text.
    static const QRegularExpression attribution(u"^\\s*--\\s*(\\S.*)$"_s);
    QList<RawEntry> entries;
    QStringList current;
    auto flush = [&] {
        while (!current.isEmpty() && current.back().trimmed().isEmpty())
            current.removeLast();
        while (!current.isEmpty() && current.front().trimmed().isEmpty())
            current.removeFirst();
        // Two separators in a row, or one at the very start or end of the file, produce no entry.
        if (current.isEmpty())
            return;
        RawEntry e;
        const auto m = attribution.match(current.back());
        if (m.hasMatch()) {
            e.author = m.captured(1);
            current.removeLast();
            // A blank line between the text and its attribution would otherwise make isProse()
            // reject the entry.
            while (!current.isEmpty() && current.back().trimmed().isEmpty())
                current.removeLast();
        }
        // May be empty when the entry was only an attribution; such an entry still counts towards
        // the majority in readCollection().
        e.lines = current;
        current.clear();
        entries.append(e);
    };
    for (QString line : content.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a line with nothing but the percent sign separates entries, so "100%" within a text
        // does not. The last entry needs no separator, thanks to the flush after the loop.
        if (line.trimmed() == u"%")
            flush();
        else
            current.append(line);
    }
    flush();
    return entries;
}

struct Candidate
{
    int saying;
    QString key;
    quint64 hash;
    QStringList lines;
    int bucket;
    bool ellipsis;
    bool quote;
    bool dash;
    // Counts the space that ends a continued line, just as wrap() does, so it can be compared with
    // the plan's width.
    int longest;
};

// A saying from the main author's collection that is not marked as his fits no source at all,
// whether it names someone else or nobody.
bool fitsSource(const Saying &s, Bucket::Source source)
{
    switch (source) {
    case Bucket::MainAuthorOnly:
        return s.byMainAuthor;
    case Bucket::OthersWithAuthor:
        return !s.byMainAuthor && !s.inMainCollection && !s.author.isEmpty();
    case Bucket::OthersAnonymous:
        return !s.inMainCollection && s.author.isEmpty();
    }
    return false;
}

// The saying's lines on the page, or nothing when it does not fit the bucket.
std::optional<QStringList> render(const Saying &s, const PagePlan &plan, const Bucket &bucket)
{
    QString text = s.text;
    QString author = s.author;
    if (plan.typographic) {
        // Must come before wrapping, because it changes lengths: "..." takes three characters and
        // the ellipsis one.
        const auto t = typeset(text);
        const auto a = typeset(author);
        if (!t || !a)
            return std::nullopt;
        text = *t;
        author = *a;
    }
    QStringList lines = wrap(text, plan.width);
    // Also catches the empty list wrap() returns for a word that is too long, so lines.back()
    // below has a line to work on as long as textLines is at least 1.
    if (lines.size() != bucket.textLines)
        return std::nullopt;
    if (bucket.source == Bucket::OthersWithAuthor) {
        const QString authorLine = plan.authorPrefix + author;
        // The saying's last line goes on to the author line, so it takes a space.
        if (authorLine.size() > plan.width || lines.back().size() + 1 > plan.width)
            return std::nullopt;
        lines.back().append(u' ');
        lines.append(authorLine);
    }
    return lines;
}

int longestLine(const QStringList &lines)
{
    qsizetype n = 0;
    for (const QString &l : lines)
        n = std::max(n, l.size());
    return int(n);
}

QString bucketName(const Bucket &b)
{
    // Indexed by Bucket::Source, so the order must follow that enum.
    static const char *const sources[] = {"by the main author", "by other authors, with author",
                                          "without author"};
    return QStringLiteral("%1 sayings of %2 line(s) %3")
        .arg(b.count)
        .arg(b.textLines)
        .arg(QLatin1String(sources[b.source]));
}

std::optional<QStringList> buildPage(const QList<Saying> &pool, const PagePlan &plan,
                                     QSet<QString> &used, QString &error)
{
    QList<Candidate> all;
    for (int i = 0; i < pool.size(); ++i) {
        const Saying &s = pool.at(i);
        const QString key = sameSayingKey(s.text);
        if (used.contains(key))
            continue;
        for (int b = 0; b < plan.buckets.size(); ++b) {
            const Bucket &bucket = plan.buckets.at(b);
            if (!fitsSource(s, bucket.source))
                continue;
            const auto lines = render(s, plan, bucket);
            if (!lines)
                continue;
            // The flags describe the finished lines, author line and its prefix included.
            const QString joined = lines->join(QString());
            all.append({i, key, fnv1a(key), *lines, b, joined.contains(QChar(Ellipsis)),
                        joined.contains(QChar(OpenQuote)), joined.contains(QChar(EnDash)),
                        longestLine(*lines)});
            // A saying becomes a candidate for one bucket at most, so it cannot be counted or
            // printed twice on a page.
            break;
        }
    }
    // Bucket order first, then a stable hash: a varied pick that only depends
    // on the sayings themselves.
    std::sort(all.begin(), all.end(), [](const Candidate &a, const Candidate &b) {
        if (a.bucket != b.bucket)
            return a.bucket < b.bucket;
        if (a.hash != b.hash)
            return a.hash < b.hash;
        // std::sort() keeps no order among equals, so the key settles equal hashes and the result
        // stays the same on every run.
        return a.key < b.key;
    });

    QList<qsizetype> chosen;
    QList<int> taken(plan.buckets.size(), 0);
    auto take = [&](qsizetype i) {
        chosen.append(i);
        ++taken[all.at(i).bucket];
    };
    auto isChosen = [&](qsizetype i) { return chosen.contains(i); };
    // Page 2 holds exactly one ellipsis character.
    auto allowed = [&](qsizetype i) {
        if (!plan.typographic || !all.at(i).ellipsis)
            return true;
        return std::none_of(chosen.begin(), chosen.end(),
                            [&](qsizetype c) { return all.at(c).ellipsis; });
    };
    // Takes the first match in sorted order without looking at the bucket's count. That leaves
    // room in the present plans: page 2 forces at most four sayings and its smallest bucket holds
    // 8, page 1 forces one and its smallest holds 3.
    auto force = [&](auto wanted, const char *what) {
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (!isChosen(i) && allowed(i) && wanted(all.at(i))) {
                take(i);
                return true;
            }
        }
        error = QStringLiteral("no saying fits with %1").arg(QLatin1String(what));
        return false;
    };

    // Has to be the first forced pick. If the full-width pick happened to contain an ellipsis,
    // allowed() would refuse every other such saying and this call would fail.
    if (plan.typographic && !force([](const Candidate &c) { return c.ellipsis; }, "an ellipsis"))
        return std::nullopt;
    const int width = plan.width;
    if (!force([width](const Candidate &c) { return c.longest == width; },
               "a line of the full width"))
        return std::nullopt;
    // Quotes and a dash are forced only when the earlier picks did not bring them along.
    auto has = [&](bool Candidate::*flag) {
        return std::any_of(chosen.begin(), chosen.end(),
                           [&](qsizetype c) { return all.at(c).*flag; });
    };
    if (plan.typographic && !has(&Candidate::quote) &&
        !force([](const Candidate &c) { return c.quote; }, "quotes"))
        return std::nullopt;
    if (plan.typographic && !has(&Candidate::dash) &&
        !force([](const Candidate &c) { return c.dash; }, "a dash"))
        return std::nullopt;

    // Candidates come in hash order within each bucket, so the lowest hashes fill the places left.
    // Sayings with an ellipsis are passed over, as page 2 already has its one; on page 1 the flag
    // is never set, since plain text keeps "...".
    for (qsizetype i = 0; i < all.size(); ++i) {
        const int b = all.at(i).bucket;
        if (taken[b] < plan.buckets.at(b).count && !isChosen(i) && allowed(i) &&
            !all.at(i).ellipsis)
            take(i);
    }
    for (int b = 0; b < plan.buckets.size(); ++b) {
        // Too few candidates fail the page rather than shorten it, and since used is still
        // untouched here, a failed page claims no sayings.
        if (taken[b] != plan.buckets.at(b).count) {
            error = QStringLiteral("found %1 of the %2 needed")
                        .arg(taken[b])
                        .arg(bucketName(plan.buckets.at(b)));
            return std::nullopt;
        }
    }

    // Reading order: a second hash, so that the page does not run by size.
    std::sort(chosen.begin(), chosen.end(), [&](qsizetype a, qsizetype b) {
        const quint64 ha = fnv1a(u"order:"_s + all.at(a).key);
        const quint64 hb = fnv1a(u"order:"_s + all.at(b).key);
        return ha != hb ? ha < hb : all.at(a).key < all.at(b).key;
    });
    QStringList page = plan.heading;
    for (qsizetype n = 0; n < chosen.size(); ++n) {
        if (n > 0)
            page.append(QString());
        page.append(all.at(chosen.at(n)).lines);
        used.insert(all.at(chosen.at(n)).key);
    }
    return page;
}

} // namespace

bool inCp1251(char32_t c)
{
    if (c < 0x80)
        return true;
    if (c >= 0x0410 && c <= 0x044F)
        return true;
    // Finds what lies outside ASCII and А to я, such as ё (0x0451) or № (0x2116).
    return std::find(std::begin(Cp1251High), std::end(Cp1251High), c) != std::end(Cp1251High) &&
           c != 0;
}

bool inCp1251(const QString &text)
{
    // Converted to code points so that a surrogate pair is judged as one character.
    const auto ucs4 = text.toUcs4();
    return std::all_of(ucs4.begin(), ucs4.end(), [](char32_t c) { return inCp1251(c); });
}

QStringList wrap(const QString &text, int width)
{
    const QStringList ws = text.split(u' ', Qt::SkipEmptyParts);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < ws.size(); ++i) {
        const QString &w = ws.at(i);
        const bool last = i + 1 == ws.size();
        // A line that goes on ends with a space, which counts to its length.
        const qsizetype tail = last ? 0 : 1;
        // Width 10 with "aaaa bbbb cc": 4 + 1 + 4 and the final space make 10, so "bbbb" still
        // fits and the lines are "aaaa bbbb " and "cc". At width 9 it moves down.
        if (!line.isEmpty() && line.size() + 1 + w.size() + tail <= width) {
            line += u' ' + w;
            continue;
        }
        if (!line.isEmpty()) {
            lines.append(line + u' ');
            line.clear();
        }
        // A word that others follow may have width - 1 characters at most, the last one the full
        // width.
        if (w.size() + tail > width)
            return {};
        line = w;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

std::optional<QString> typeset(const QString &plain)
{
    QString out;
    out.reserve(plain.size());
    bool open = false;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c == u'"') {
            // Only the character before decides the direction: the start, a space or "(" opens,
            // anything else closes. A quote that opens inside an open pair, or closes without one,
            // fails the text.
            const bool opening = i == 0 || plain.at(i - 1).isSpace() || plain.at(i - 1) == u'(';
            if (opening == open)
                return std::nullopt;
            out += QChar(opening ? OpenQuote : CloseQuote);
            open = opening;
        } else if (c == u'.') {
            qsizetype run = 1;
            while (i + run < plain.size() && plain.at(i + run) == u'.')
                ++run;
            // Two dots or more than three have no typographic form here, so a text with "Что?.."
            // is refused.
            if (run == 3)
                out += QChar(Ellipsis);
            else if (run == 1)
                out += c;
            else
                return std::nullopt;
            // The loop's own ++i then steps past the last dot of the run.
            i += run - 1;
        } else if (c == u'-' && i > 0 && i + 1 < plain.size() && plain.at(i - 1) == u' ' &&
                   plain.at(i + 1) == u' ') {
            out += QChar(EnDash);
        } else {
            out += c;
        }
    }
    if (open)
        return std::nullopt;
    return out;
}

QString sameSayingKey(const QString &text)
{
    QString key;
    // Lower case comes first, so Ё is folded as well: "Ещё раз, да!" becomes "ещеразда".
    for (QChar c : text.toLower()) {
        if (c == u'ё')
            key += u'е';
        else if (c.isLetterOrNumber())
            key += c;
    }
    return key;
}

QList<Saying> readCollection(const QString &content)
{
    const QList<RawEntry> entries = splitEntries(content);
    const QString mainAuthor = QString::fromUtf16(MainAuthor);
    const auto byMain = [&](const RawEntry &e) { return e.author.contains(mainAuthor); };
    const qsizetype mainCount = std::count_if(entries.begin(), entries.end(), byMain);
    // A strict majority of the raw entries, counted before any filter: 6 of 10 make a main
    // collection, 5 do not, and an empty file is none.
    const bool mainCollection = mainCount * 2 > entries.size();

    QList<Saying> sayings;
    for (const RawEntry &e : entries) {
        // Checked on the raw lines, because simplified() in plainForm() would hide a space
        // character from outside Windows-1251.
        if (!isProse(e.lines) || !inCp1251(e.lines.join(u'\n')) || !inCp1251(e.author))
            continue;
        const QString text = plainForm(e.lines.join(u' '));
        const QString author = plainForm(e.author);
        if (!suitsPage(text) || !allPlain(author) || author.contains(u"--"_s))
            continue;
        sayings.append({text, author, byMain(e), mainCollection});
    }
    return sayings;
}

PagePlan page1Plan()
{
    // 891 entries in 1931 lines, no heading: 758 one-line and 119 two-line
    // sayings of the main author, then 11 and 3 sayings of others in two and
    // three lines, each with its author line below (3 and 4 lines in all);
    // 758 + 2 * 119 + 3 * 11 + 4 * 3 = 1041 text lines and 890 empty ones.
    return {72,
            false,
            {},
            u"    -- "_s,
            {{Bucket::MainAuthorOnly, 1, 758},
             {Bucket::MainAuthorOnly, 2, 119},
             {Bucket::OthersWithAuthor, 2, 11},
             {Bucket::OthersWithAuthor, 3, 3}}};
}

// With the two heading lines and 273 empty lines between entries the page comes to 402 + 2 + 273 =
// 677 lines.
PagePlan page2Plan()
{
    // 274 entries in 402 lines: 156 + 2 * 8 + 2 * 100 + 3 * 10.
    return {73,
            true,
            {u"NEW"_s, QString()},
            u"    – "_s,
            {{Bucket::OthersAnonymous, 1, 156},
             {Bucket::OthersAnonymous, 2, 8},
             {Bucket::OthersWithAuthor, 1, 100},
             {Bucket::OthersWithAuthor, 2, 10}}};
}

Pages build(const QList<Collection> &collections, const QList<PagePlan> &plans)
{
    QList<Collection> sorted = collections;
    // The caller's order does not matter as long as the names differ. It does decide between
    // duplicates: the first file by name supplies the wording, author and collection flag.
    std::sort(sorted.begin(), sorted.end(),
              [](const Collection &a, const Collection &b) { return a.name < b.name; });
    QList<Saying> pool;
    QSet<QString> seen;
    for (const Collection &c : sorted) {
        for (const Saying &s : readCollection(c.content)) {
            const QString key = sameSayingKey(s.text);
            if (!seen.contains(key)) {
                seen.insert(key);
                pool.append(s);
            }
        }
    }

    Pages result;
    QSet<QString> used;
    for (qsizetype p = 0; p < plans.size(); ++p) {
        QString error;
        const auto page = buildPage(pool, plans.at(p), used, error);
        if (!page) {
            // Pages already built are dropped too, so a result holds either one page per plan or
            // an error and no pages.
            result.pages.clear();
            result.error = QStringLiteral("page %1: %2").arg(p + 1).arg(error);
            return result;
        }
        result.pages.append(*page);
    }
    return result;
}

} // namespace PageBuilder
