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

void EntryIndex::indexWords()
{
    // Every word of every entry stemmed; then the stems sorted and numbered,
    // and each one's words listed in page order.
    QList<QString> stems;
    QHash<QString, qsizetype> seen;
    std::array<std::vector<qsizetype>, std::size(AllReaderPages)> wordStem;
    for (const TReaderPage page : AllReaderPages) {
        const QStringView text(m_lowered[page]);
        for (const PageEntry &entry : m_entries[page])
            forEachWord(text.mid(entry.start, entry.length), [&](qsizetype at, qsizetype length) {
                const QString stem = m_stemmer->stem(text.mid(entry.start + at, length));
                auto it = seen.find(stem);
                if (it == seen.end()) {
                    it = seen.insert(stem, stems.size());
                    stems.append(stem);
                }
                m_ownWords[page].push_back(IndexWord{int(entry.start + at), int(length), 0});
                wordStem[page].push_back(*it);
            });
    }
    std::vector<qsizetype> order(std::size_t(stems.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return stems[a] < stems[b]; });
    std::vector<int> number(order.size());
    m_ownStemOffsets.push_back(0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        number[std::size_t(order[i])] = int(i);
        m_ownStemText += stems[order[i]];
        m_ownStemOffsets.push_back(quint32(m_ownStemText.size()));
    }
    std::vector<std::vector<quint32>> byStem(order.size());
    for (const TReaderPage page : AllReaderPages) {
        std::vector<IndexWord> &words = m_ownWords[page];
        for (std::size_t w = 0; w < words.size(); ++w) {
            words[w].stem = number[std::size_t(wordStem[page][w])];
            byStem[std::size_t(words[w].stem)].push_back(quint32(page) << 24 | quint32(w));
        }
        m_words[page] = words.data();
        m_wordCount[page] = qsizetype(words.size());
    }
    m_ownPostingStart.push_back(0);
    for (const std::vector<quint32> &list : byStem) {
        m_ownPostings.insert(m_ownPostings.end(), list.begin(), list.end());
        m_ownPostingStart.push_back(quint32(m_ownPostings.size()));
    }
    m_stemText = m_ownStemText;
    m_stemOffsets = m_ownStemOffsets.data();
    m_stemCount = qsizetype(order.size());
    m_postingStart = m_ownPostingStart.data();
    m_postings = m_ownPostings.data();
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
        m_words[page] = builtIn.words[page];
        m_wordCount[page] = builtIn.wordCount[page];
    }
    m_stemText = QStringView(builtIn.stemText.data(), qsizetype(builtIn.stemText.size()));
    m_stemOffsets = builtIn.stemOffsets;
    m_stemCount = builtIn.stemCount;
    m_postingStart = builtIn.postingStart;
    m_postings = builtIn.postings;
}

std::span<const IndexWord> EntryIndex::words(TReaderPage page) const
{
    return {m_words[page], std::size_t(m_wordCount[page])};
}

QStringView EntryIndex::stemAt(qsizetype i) const
{
    return m_stemText.mid(m_stemOffsets[i], m_stemOffsets[i + 1] - m_stemOffsets[i]);
}

std::span<const quint32> EntryIndex::postings(qsizetype stem) const
{
    return {m_postings + m_postingStart[stem],
            std::size_t(m_postingStart[stem + 1] - m_postingStart[stem])};
}

qsizetype EntryIndex::stemNumber(QStringView stem) const
{
    qsizetype low = 0;
    qsizetype high = m_stemCount;
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        const int order = stemAt(mid).compare(stem);
        if (order == 0)
            return mid;
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return -1;
}

std::vector<EntryIndex::FormHit> EntryIndex::formHits(QStringView needle) const
{
    std::vector<FormHit> hits;
    if (!m_stemmer || m_stemCount == 0)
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
        stems[count++] = stemNumber(m_stemmer->stem(needle.mid(at, length)));
        usable = stems[count - 1] >= 0;
    });
    if (!usable || count == 0)
        return hits;
    for (const quint32 posting : postings(stems[0])) {
        const int page = int(posting >> 24);
        const qsizetype w = qsizetype(posting & 0xffffff);
        if (w + count > m_wordCount[page])
            continue;
        const IndexWord *words = m_words[page] + w;
        bool all = true;
        for (qsizetype n = 1; all && n < count; ++n)
            all = words[n].stem == stems[n];
        if (all)
            hits.push_back(
                FormHit{page, words[0].start,
                        words[count - 1].start + words[count - 1].length - words[0].start});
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
