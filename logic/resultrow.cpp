#include "logic/resultrow.h"

#include <QChar>
#include <QStringView>

#include <algorithm>

namespace {

const QChar Ellipsis(0x2026);

bool isSpaceAt(QStringView text, qsizetype i)
{
    return text.at(i).isSpace();
}

// The start of the word holding offset i.
qsizetype wordStart(QStringView text, qsizetype i)
{
    while (i > 0 && !isSpaceAt(text, i - 1))
        --i;
    return i;
}

// The end of the word holding the character before offset i.
qsizetype wordEnd(QStringView text, qsizetype i)
{
    while (i < text.size() && !isSpaceAt(text, i))
        ++i;
    return i;
}

// The first word start at or after i, but no later than limit.
qsizetype nextWordStart(QStringView text, qsizetype i, qsizetype limit)
{
    if (i <= 0)
        return 0;
    while (i < limit && !isSpaceAt(text, i - 1))
        ++i;
    while (i < limit && isSpaceAt(text, i))
        ++i;
    return std::min(i, limit);
}

// Punctuation that reads badly before an ellipsis.
bool trailsBadly(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':') ||
           c == QLatin1Char('-') || c == QChar(0x2013) || c == QChar(0x2014);
}

} // namespace

EntryLine entryLine(const QStringList &lines, int entryStart, int matchStart, int matchLength)
{
    EntryLine result;
    result.matchLength = matchLength;
    int offset = entryStart;
    bool placed = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        qsizetype lead = 0;
        while (lead < line.size() && line.at(lead).isSpace())
            ++lead;
        if (!result.text.isEmpty() && !trimmed.isEmpty())
            result.text += QLatin1Char(' ');
        if (!placed && matchStart >= offset && matchStart < offset + int(line.size())) {
            const qsizetype column = std::clamp<qsizetype>(matchStart - offset - lead, 0,
                                                           std::max<qsizetype>(trimmed.size(), 0));
            result.matchStart = int(result.text.size() + column);
            placed = true;
        }
        result.text += trimmed;
        offset += int(line.size()) + 2;
    }
    result.matchLength = std::clamp(matchLength, 0, int(result.text.size()) - result.matchStart);
    return result;
}

EntryLine entryLine(const EntryIndex &index, const EntryMatch &match)
{
    return entryLine(index.lines(match.entry), match.entry.start, match.matchStart,
                     match.matchLength);
}

QString rowSnippet(const EntryLine &line, int maxLength)
{
    const QStringView text(line.text);
    const qsizetype size = text.size();
    if (size <= maxLength)
        return line.text;
    const qsizetype matchStart = std::clamp<qsizetype>(line.matchStart, 0, size);
    const qsizetype matchEnd =
        std::clamp<qsizetype>(matchStart + line.matchLength, matchStart, size);
    const qsizetype from = wordStart(text, matchStart);
    const qsizetype to = wordEnd(text, matchEnd);

    // A word longer than the row: the match itself, as much of it as fits.
    if (to - from + 2 > maxLength)
        return Ellipsis + text.mid(matchStart, std::max(maxLength - 2, 0)).toString() + Ellipsis;

    qsizetype start = 0;
    if (to + 1 > maxLength) {
        const qsizetype before = std::max<qsizetype>(0, (maxLength - 2 - (to - from)) / 3);
        start = nextWordStart(text, from - before, from);
    }
    // The rest of the line fits: start as early as the room allows.
    if (size - start + (start > 0 ? 1 : 0) <= maxLength) {
        start = std::min(start, nextWordStart(text, size - (maxLength - 1), from));
        return (start > 0 ? QString(Ellipsis) : QString()) + text.mid(start).toString();
    }
    // Room for an ellipsis at each end that is cut; the end at a word's end.
    qsizetype end = start + maxLength - (start > 0 ? 1 : 0) - 1;
    if (!isSpaceAt(text, end)) {
        while (end > to && !isSpaceAt(text, end))
            --end;
    }
    while (end > matchEnd && trailsBadly(text.at(end - 1)))
        --end;
    return (start > 0 ? QString(Ellipsis) : QString()) + text.mid(start, end - start).toString() +
           Ellipsis;
}

QString rowPageName(TReaderPage page)
{
    switch (page) {
    case rpPage1:
        return QStringLiteral("Афоризмы, страница 1");
    case rpPage2:
        return QStringLiteral("Афоризмы, страница 2");
    case rpLaws:
        return QStringLiteral("Дурацкие законы");
    }
    return QString();
}
