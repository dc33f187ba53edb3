#include "logic/entrysearch.h"

#include "documents/documents.h"
#include "logic/findstep.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

bool isBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

// The find box's lower case, and ё read as е: Russian is written with either,
// and readers type е. One unit for one, so offsets into it are the page's.
QString lowered(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    lowerCaseInPlace(text.utf16(), out, text.size());
    std::replace(out, out + text.size(), u'\u0451', u'\u0435');
    return result;
}

const char *pageKey(TReaderPage page)
{
    switch (page) {
    case rpPage1:
        return "p1";
    case rpPage2:
        return "p2";
    case rpLaws:
        return "laws";
    }
    return "";
}

// Headings by the pages' layout: page 2 opens with its "NEW" line; each part of
// the laws page opens with the page's title line and a subtitle after it.
QList<PageEntry> withoutHeadings(TReaderPage page, const QStringList &lines,
                                 const QList<PageEntry> &all)
{
    QList<PageEntry> result;
    bool afterTitle = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const PageEntry &e = all[i];
        if (page == rpPage2 && i == 0)
            continue;
        if (page == rpLaws) {
            if (e.lineCount == 1 && lines[e.firstLine] == lines[0]) {
                afterTitle = true;
                continue;
            }
            if (afterTitle) {
                afterTitle = false;
                continue;
            }
        }
        result.append(e);
    }
    return result;
}

// The next occurrence of needle in text from `from`, or -1. Qt's search sets up
// a table per call, which a short needle found hundreds of times per page
// does not repay: a plain scan is quicker there.
qsizetype indexIn(QStringView text, QStringView needle, qsizetype from)
{
    if (needle.size() > 3)
        return text.indexOf(needle, from);
    const auto at = std::search(text.begin() + from, text.end(), needle.begin(), needle.end());
    return at == text.end() ? -1 : at - text.begin();
}

quint16 checkSumOf(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return qChecksum(QByteArrayView(utf8));
}

// QChar::isSpace. Below U+1680 (OGHAM SPACE MARK) Unicode has no white space
// but these, so the letters of a query (Cyrillic among them) are told without
// reading Qt's character tables in, which a desktop search's answer needs for
// nothing else.
bool isSpaceChar(QChar c)
{
    if (c.unicode() >= 0x1680)
        return c.isSpace();
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u0085' || c == u'\u00a0';
}

// A letter or a digit, where words are split. The pages' own letters
// (Latin, Cyrillic) are told without Qt's character tables.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    if (u >= 0x0400 && u <= 0x052f)
        return u < 0x0482 || u >= 0x048a; // not the Cyrillic signs between
    return c.isLetterOrNumber();
}

// Calls f(start, length) for each run of letters and digits in text.
template <typename F> void forEachWord(QStringView text, F &&f)
{
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && !isWordChar(text[i]))
            ++i;
        const qsizetype begin = i;
        while (i < text.size() && isWordChar(text[i]))
            ++i;
        if (i > begin)
            f(begin, i - begin);
    }
}

} // namespace

QStringList searchTerms(const QStringList &words)
{
    QStringList terms;
    for (const QString &word : words) {
        const QStringView w(word);
        qsizetype i = 0;
        while (i < w.size()) {
            while (i < w.size() && isSpaceChar(w[i]))
                ++i;
            const qsizetype begin = i;
            while (i < w.size() && !isSpaceChar(w[i]))
                ++i;
            const QStringView part = w.mid(begin, i - begin);
            // One character, a surrogate pair included, is too short.
            if (part.size() > 2 || (part.size() == 2 && !part.front().isHighSurrogate()))
                terms.append(part.toString());
        }
    }
    return terms;
}

namespace {
std::array<QStringList, std::size(AllReaderPages)> builtInPages()
{
    std::array<QStringList, std::size(AllReaderPages)> pages;
    for (const TReaderPage page : AllReaderPages)
        pages[page] = Documents::lines(page);
    return pages;
}
} // namespace

EntryIndex::EntryIndex(const WordStemmer *stemmer) : EntryIndex(builtInPages(), stemmer) {}

EntryIndex::EntryIndex(const std::array<QStringList, std::size(AllReaderPages)> &pageLines,
                       const WordStemmer *stemmer)
    : m_stemmer(stemmer)
{
    for (const TReaderPage page : AllReaderPages) {
        const QStringList &lines = pageLines[page];
        QString &full = m_full[page];
        QList<PageEntry> all;
        int offset = 0;
        PageEntry current;
        bool open = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            if (isBlank(line)) {
                if (open)
                    all.append(current);
                open = false;
            } else {
                if (!open) {
                    current = PageEntry{page, int(i), 0, offset, 0};
                    open = true;
                }
                ++current.lineCount;
                current.length = offset + int(line.size()) - current.start;
            }
            offset += int(line.size()) + 2;
            full += line;
            full += QLatin1String("\r\n");
        }
        if (open)
            all.append(current);
        m_entries[page] = withoutHeadings(page, lines, all);
        m_lowered[page] = lowered(full);
    }
    if (m_stemmer)
        indexWords();
}

namespace {

// A stem's character in a byte, for stems of small Cyrillic letters, digits
// and small Latin letters alone (nearly all): 1 to 68, else 0.
unsigned stemByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'\u0430' && u <= u'\u044f')
        return u - u'\u0430' + 1;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 33;
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 43;
    return 0;
}

// The units of a record's text: a byte a character when packed.
qsizetype textUnits(quint16 head)
{
    const qsizetype length = head >> 3;
    return head & 4 ? (length + 1) / 2 : length;
}

} // namespace

quint32 stemHash(QStringView stem)
{
    quint32 hash = 2166136261u;
    for (const QChar c : stem) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

void EntryIndex::indexWords()
{
    // Every word of every entry stemmed (a word too long for a term's word is
    // left out: no term finds it as a form); then the stems sorted and put in
    // the table, and each one's words listed in page order.
    QList<QString> stems;
    QHash<QString, qsizetype> seen;
    struct Word
    {
        qsizetype start;
        qsizetype length;
        qsizetype stem;
    };
    std::array<std::vector<Word>, std::size(AllReaderPages)> words;
    for (const TReaderPage page : AllReaderPages) {
        const QStringView text(m_lowered[page]);
        for (const PageEntry &entry : m_entries[page])
            forEachWord(text.mid(entry.start, entry.length), [&](qsizetype at, qsizetype length) {
                const QString stem = m_stemmer->stem(text.mid(entry.start + at, length));
                if (length > MaxFormWordLength || stem.isEmpty())
                    return;
                auto it = seen.find(stem);
                if (it == seen.end()) {
                    it = seen.insert(stem, stems.size());
                    stems.append(stem);
                }
                words[page].push_back(Word{entry.start + at, length, *it});
            });
    }
    std::vector<qsizetype> order(std::size_t(stems.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return stems[a] < stems[b]; });
    // The records, in sorted order; each word's stem is its record.
    std::vector<int> recordOf(order.size());
    std::vector<std::array<std::vector<quint16>, std::size(AllReaderPages)>> byStem(order.size());
    for (const TReaderPage page : AllReaderPages)
        for (const Word &word : words[page])
            if (word.start <= 0xffff) // the built-in pages are shorter; the build checks it
                byStem[std::size_t(word.stem)][page].push_back(quint16(word.start));
    for (const qsizetype s : order) {
        const QString &stem = stems[s];
        const auto &lists = byStem[std::size_t(s)];
        recordOf[std::size_t(s)] = int(m_ownRecords.size());
        const auto pages = std::count_if(lists.begin(), lists.end(),
                                         [](const std::vector<quint16> &l) { return !l.empty(); });
        const bool packed =
            std::all_of(stem.begin(), stem.end(), [](QChar c) { return stemByte(c) != 0; });
        m_ownRecords.push_back(quint16(stem.size() << 3 | (packed ? 4 : 0) | pages));
        for (qsizetype k = 0; k < stem.size(); k += packed ? 2 : 1)
            m_ownRecords.push_back(
                packed ? quint16(stemByte(stem[k]) |
                                 (k + 1 < stem.size() ? stemByte(stem[k + 1]) << 8 : 0))
                       : stem[k].unicode());
        for (const TReaderPage page : AllReaderPages)
            if (!lists[page].empty()) {
                m_ownRecords.push_back(quint16(int(page) << 14 | int(lists[page].size())));
                m_ownRecords.insert(m_ownRecords.end(), lists[page].begin(), lists[page].end());
            }
    }
    // Four fifths full: the table is read a slot or a few at a time, and is
    // small enough that a search's memory hardly grows with it.
    const std::size_t tableSize = order.size() + order.size() / 4 + 1;
    m_ownTable.assign(tableSize, StemSlotFree);
    for (const qsizetype s : order) {
        const quint32 hash = stemHash(stems[s]);
        std::size_t i = hash % tableSize;
        while (m_ownTable[i] != StemSlotFree)
            i = (i + 1) % tableSize;
        m_ownTable[i] = quint32(recordOf[std::size_t(s)]) << 8 | hash >> 24;
    }
    m_stemTable = m_ownTable.data();
    m_stemTableSize = qsizetype(m_ownTable.size());
    m_stemRecords = m_ownRecords.data();
    m_stemRecordsSize = qsizetype(m_ownRecords.size());
}

EntryIndex::EntryIndex(const EntryIndexData &builtIn, const WordStemmer *stemmer)
    : m_stemmer(stemmer)
{
    for (const TReaderPage page : AllReaderPages) {
        // The compiled-in texts themselves: nothing is copied or lowered here.
        m_full[page] = Documents::fullText(page);
        const std::u16string_view low = builtIn.lowered[page];
        m_lowered[page] = QString::fromRawData(reinterpret_cast<const QChar *>(low.data()),
                                               qsizetype(low.size()));
        m_entries[page] = QList<PageEntry>(builtIn.entries[page],
                                           builtIn.entries[page] + builtIn.entryCount[page]);
        m_checkSums[page] = builtIn.checkSums[page];
    }
    m_stemTable = builtIn.stemTable;
    m_stemTableSize = builtIn.stemTableSize;
    m_stemRecords = builtIn.stemRecords;
    m_stemRecordsSize = builtIn.stemRecordsSize;
}

std::span<const quint32> EntryIndex::stemTable() const
{
    return {m_stemTable, std::size_t(m_stemTableSize)};
}

std::span<const quint16> EntryIndex::stemRecords() const
{
    return {m_stemRecords, std::size_t(m_stemRecordsSize)};
}

qsizetype EntryIndex::stemRecord(QStringView stem) const
{
    // A slot, and the record its tag points to: the other records stay unread.
    if (m_stemTableSize == 0 || stem.isEmpty() || stem.size() > 255)
        return -1;
    const quint32 hash = stemHash(stem);
    const std::size_t size = std::size_t(m_stemTableSize);
    for (std::size_t i = hash % size;; i = (i + 1) % size) {
        const quint32 slot = m_stemTable[i];
        if (slot == StemSlotFree)
            return -1;
        if ((slot & 0xff) != hash >> 24)
            continue;
        const quint16 *record = m_stemRecords + (slot >> 8);
        if (qsizetype(record[0] >> 3) != stem.size())
            continue;
        const bool packed = record[0] & 4;
        bool same = true;
        for (qsizetype k = 0; same && k < stem.size(); ++k)
            same = packed ? (record[1 + k / 2] >> (k % 2 * 8) & 0xff) == stemByte(stem[k])
                          : record[1 + k] == stem[k].unicode();
        if (same)
            return qsizetype(slot >> 8);
    }
}

std::span<const quint16> EntryIndex::stemWords(qsizetype record, int page) const
{
    const quint16 *at = m_stemRecords + record;
    const int pages = at[0] & 3;
    at += 1 + textUnits(at[0]);
    for (int i = 0; i < pages; ++i) {
        const int count = at[0] & 0x3fff;
        if (at[0] >> 14 == page)
            return {at + 1, std::size_t(count)};
        at += 1 + count;
    }
    return {};
}

std::vector<EntryIndex::FormHit> EntryIndex::formHits(QStringView needle) const
{
    std::vector<FormHit> hits;
    if (!m_stemmer || m_stemTableSize == 0)
        return hits;
    // The term's own words, each stemmed once: a term too long for any word
    // of the pages is stemmed not at all.
    qsizetype stems[MaxFormTermWords];
    qsizetype count = 0;
    bool usable = true;
    forEachWord(needle, [&](qsizetype at, qsizetype length) {
        if (!usable || count == MaxFormTermWords || length > MaxFormWordLength) {
            usable = false;
            return;
        }
        stems[count++] = stemRecord(m_stemmer->stem(needle.mid(at, length)));
        usable = stems[count - 1] >= 0;
    });
    if (!usable || count == 0)
        return hits;
    // Where a word of the page that starts there ends.
    const auto wordEnd = [this](int page, qsizetype start) {
        const QStringView text(m_lowered[page]);
        while (start < text.size() && isWordChar(text[start]))
            ++start;
        return start;
    };
    for (const TReaderPage page : AllReaderPages) {
        const QStringView text(m_lowered[page]);
        for (const quint16 start : stemWords(stems[0], page)) {
            qsizetype end = wordEnd(page, start);
            // A hyphenated term: each of its other words the page's next
            // word, found among that word's stem's words by its start.
            bool all = true;
            for (qsizetype n = 1; all && n < count; ++n) {
                qsizetype next = end;
                while (next < text.size() && !isWordChar(text[next]))
                    ++next;
                const std::span<const quint16> list = stemWords(stems[n], page);
                all = std::binary_search(list.begin(), list.end(), next);
                end = wordEnd(page, next);
            }
            if (all)
                hits.push_back(FormHit{int(page), int(start), int(end - start)});
        }
    }
    return hits;
}

quint16 EntryIndex::checkSum(const PageEntry &entry) const
{
    // A built-in sum spares reading the entry's text: an answer of ids then
    // reads the lowered pages alone.
    if (const quint16 *sums = m_checkSums[entry.page]) {
        const QList<PageEntry> &entries = m_entries[entry.page];
        const auto at =
            std::lower_bound(entries.cbegin(), entries.cend(), entry.start,
                             [](const PageEntry &e, int start) { return e.start < start; });
        if (at != entries.cend() && *at == entry)
            return sums[at - entries.cbegin()];
    }
    return checkSumOf(text(entry));
}

const QList<PageEntry> &EntryIndex::entries(TReaderPage page) const
{
    return m_entries[page];
}

QList<EntryMatch> EntryIndex::find(const QStringList &words) const
{
    QList<EntryMatch> byForms; // every term as a word form
    QList<EntryMatch> inside;  // a term only inside the text
    const QStringList terms = searchTerms(words);
    if (terms.isEmpty())
        return byForms;
    // Ten thousand copies of a word cost what one does. (Not by
    // removeDuplicates: its tracker reads in a part of the C++ library that a
    // desktop search's answer needs for nothing else.)
    QStringList needles;
    QSet<QString> seen;
    for (const QString &term : terms) {
        QString needle = lowered(term);
        if (!seen.contains(needle)) {
            seen.insert(needle);
            needles.append(std::move(needle));
        }
    }
    // Ten thousand words would cost each candidate entry as many scans.
    if (needles.size() > MaxSearchTerms)
        return byForms;
    std::vector<std::vector<FormHit>> forms;
    for (const QString &needle : needles)
        forms.push_back(formHits(needle));
    // Whether the hits hold one inside the entry: they are in page order.
    const auto holdsForm = [](const std::vector<FormHit> &hits, const PageEntry &entry) {
        const auto at = std::lower_bound(
            hits.begin(), hits.end(), entry, [](const FormHit &h, const PageEntry &e) {
                return h.page != int(e.page) ? h.page < int(e.page) : h.start < e.start;
            });
        return at != hits.end() && at->page == int(entry.page) &&
               at->start + at->length <= entry.start + entry.length;
    };
    const QString &first = needles.first();
    const std::vector<FormHit> &firstForms = forms.front();
    auto hit = firstForms.begin();
    for (const TReaderPage page : AllReaderPages) {
        // One scan of the page for the first term, and its word forms in
        // order; the entries are in order, so each is matched to its entry by
        // walking along them.
        const QStringView text(m_lowered[page]);
        const QList<PageEntry> &entries = m_entries[page];
        const qsizetype n = entries.size();
        const auto endOf = [&entries](qsizetype e) { return entries[e].start + entries[e].length; };
        // at, the next occurrence, in entry se (n: none left).
        qsizetype se = 0;
        qsizetype at = indexIn(text, first, 0);
        const auto settleText = [&] {
            while (at >= 0) {
                while (se < n && endOf(se) < at + first.size())
                    ++se;
                if (se == n)
                    break;
                if (at >= entries[se].start)
                    return;
                at = indexIn(text, first, entries[se].start); // a heading's or a separator's
            }
            se = n;
        };
        // hit, the next word form on this page, in entry fe (n: none left).
        qsizetype fe = 0;
        const auto pageEnd = std::find_if(hit, firstForms.end(),
                                          [page](const FormHit &h) { return h.page > int(page); });
        const auto settleForm = [&] {
            while (hit != pageEnd) {
                while (fe < n && endOf(fe) < hit->start + hit->length)
                    ++fe;
                if (fe == n)
                    break;
                if (hit->start >= entries[fe].start)
                    return;
                ++hit;
            }
            fe = n;
        };
        settleText();
        settleForm();
        while (se < n || fe < n) {
            const qsizetype e = std::min(se, fe);
            const PageEntry &entry = entries[e];
            const bool firstAsForm = fe == e;
            const EntryMatch match = firstAsForm ? EntryMatch{entry, hit->start, hit->length}
                                                 : EntryMatch{entry, int(at), int(first.size())};
            const QStringView body = text.mid(entry.start, entry.length);
            bool all = true;
            bool allForms = firstAsForm;
            for (qsizetype k = 1; all && k < needles.size(); ++k) {
                const bool form = holdsForm(forms[std::size_t(k)], entry);
                allForms = allForms && form;
                all = form || body.contains(needles[k]);
            }
            if (all)
                (allForms ? byForms : inside).append(match);
            if (se == e) {
                ++se;
                at = se < n ? indexIn(text, first, entries[se].start) : -1;
                settleText();
            }
            if (fe == e) {
                while (hit != pageEnd && hit->start < endOf(e))
                    ++hit;
                ++fe;
                settleForm();
            }
        }
        hit = pageEnd;
    }
    byForms.append(inside);
    return byForms;
}

QStringList EntryIndex::lines(const PageEntry &entry) const
{
    const QStringView text = QStringView(m_full[entry.page]).mid(entry.start, entry.length);
    QStringList result;
    for (const QStringView line : text.tokenize(u"\r\n"))
        result.append(line.toString());
    return result;
}

QString EntryIndex::text(const PageEntry &entry) const
{
    QStringList parts;
    for (const QString &line : lines(entry))
        parts.append(line.trimmed());
    return parts.join(QLatin1Char(' '));
}

QString EntryIndex::shortText(const PageEntry &entry, int maxLength) const
{
    const QString full = text(entry);
    if (full.size() <= maxLength)
        return full;
    // Room for the ellipsis; cut before the last space that fits.
    QString cut = full.left(maxLength - 1);
    const qsizetype space = cut.lastIndexOf(QLatin1Char(' '));
    if (space > 0 && !full.at(cut.size()).isSpace())
        cut.truncate(space);
    while (!cut.isEmpty() && (cut.back().isSpace() || cut.back().isPunct()))
        cut.chop(1);
    return cut + QChar(0x2026);
}

QString EntryIndex::pageName(TReaderPage page)
{
    switch (page) {
    case rpPage1:
        return QStringLiteral("Мыслетка: афоризмы, страница 1");
    case rpPage2:
        return QStringLiteral("Мыслетка: афоризмы, страница 2");
    case rpLaws:
        return QStringLiteral("Мыслетка: дурацкие законы");
    }
    return QString();
}

QString EntryIndex::id(const EntryMatch &match) const
{
    // Written out here: QString::arg formats numbers through the locale's
    // data, which a desktop search's first answer would read in for this alone.
    char id[64];
    char *end = id;
    const auto number = [&end, &id](int value, int base, int width) {
        char digits[16];
        const char *last = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
        for (int pad = width - int(last - digits); pad > 0; --pad)
            *end++ = '0';
        end = std::copy(static_cast<const char *>(digits), last, end);
        Q_ASSERT(end < id + sizeof id);
    };
    const char *page = pageKey(match.entry.page);
    end = std::copy(page, page + std::strlen(page), end);
    *end++ = ':';
    number(match.entry.firstLine, 10, 0);
    *end++ = ':';
    number(match.matchStart - match.entry.start, 10, 0);
    *end++ = ':';
    number(match.matchLength, 10, 0);
    *end++ = ':';
    number(checkSum(match.entry), 16, 4);
    return QString::fromLatin1(id, end - id);
}

std::optional<EntryMatch> EntryIndex::fromId(const QString &id) const
{
    // Long ids are nobody's: refused before any work on them.
    if (id.size() > 64)
        return std::nullopt;
    const QStringList parts = id.split(QLatin1Char(':'));
    if (parts.size() != 5)
        return std::nullopt;
    std::optional<TReaderPage> page;
    for (const TReaderPage p : AllReaderPages)
        if (parts[0] == QLatin1StringView(pageKey(p)))
            page = p;
    bool ok[4] = {};
    const int line = parts[1].toInt(&ok[0]);
    const int offset = parts[2].toInt(&ok[1]);
    const int length = parts[3].toInt(&ok[2]);
    const uint sum = parts[4].toUInt(&ok[3], 16);
    if (!page || !ok[0] || !ok[1] || !ok[2] || !ok[3] || parts[4].size() != 4)
        return std::nullopt;
    for (const PageEntry &entry : m_entries[*page]) {
        if (entry.firstLine != line)
            continue;
        if (offset < 0 || length <= 0 || offset > entry.length - length || checkSum(entry) != sum)
            return std::nullopt;
        return EntryMatch{entry, entry.start + offset, length};
    }
    return std::nullopt;
}
