#include "logic/entrysearch.h"

#include "documents/documents.h"
#include "logic/findstep.h"

#include <QByteArrayView>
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

EntryIndex::EntryIndex() : EntryIndex(builtInPages()) {}

EntryIndex::EntryIndex(const std::array<QStringList, std::size(AllReaderPages)> &pageLines)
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
}

EntryIndex::EntryIndex(const EntryIndexData &builtIn)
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
    QList<EntryMatch> result;
    const QStringList terms = searchTerms(words);
    if (terms.isEmpty())
        return result;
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
        return result;
    const QString &first = needles.first();
    for (const TReaderPage page : AllReaderPages) {
        // One scan of the page for the first term; the entries are in order,
        // so each hit is matched to its entry by walking along them.
        const QStringView text(m_lowered[page]);
        const QList<PageEntry> &entries = m_entries[page];
        qsizetype e = 0;
        qsizetype at = indexIn(text, first, 0);
        while (at >= 0 && e < entries.size()) {
            while (e < entries.size() && entries[e].start + entries[e].length < at + first.size())
                ++e;
            if (e == entries.size())
                break;
            const PageEntry &entry = entries[e];
            if (at < entry.start) { // a heading's or a separator's
                at = indexIn(text, first, entry.start);
                continue;
            }
            const QStringView body = text.mid(entry.start, entry.length);
            bool all = true;
            for (qsizetype n = 1; all && n < needles.size(); ++n)
                all = body.contains(needles[n]);
            if (all)
                result.append(EntryMatch{entry, int(at), int(first.size())});
            ++e;
            if (e < entries.size())
                at = indexIn(text, first, entries[e].start);
        }
    }
    return result;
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
