#include "reader/findstep.h"

#include <QChar>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Lower case of every UTF-16 unit, built once: a look-up per character keeps
// a page-long search free of branches and allocations. Surrogates map to
// themselves; pairs are handled by lowerAt.
using LowerTable = std::array<char16_t, 0x10000>;

const LowerTable &lowerTable()
{
    static const std::unique_ptr<LowerTable> table = [] {
        auto t = std::make_unique<LowerTable>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const char32_t lower = QChar::isSurrogate(c) ? c : QChar::toLower(c);
            (*t)[c] = QChar::requiresSurrogates(lower) ? char16_t(c) : char16_t(lower);
        }
        return t;
    }();
    return *table;
}

// The lower case of unit i of s[begin, end), as if that range alone were
// lower-cased: a pair lowers as one character, an unpaired surrogate stays.
inline char16_t lowerAt(const LowerTable &table, const char16_t *s, qsizetype i, qsizetype begin,
                        qsizetype end)
{
    const char16_t c = s[i];
    if (!QChar::isSurrogate(c)) [[likely]]
        return table[c];
    if (QChar::isHighSurrogate(c) && i + 1 < end && QChar::isLowSurrogate(s[i + 1])) {
        const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, s[i + 1]));
        return QChar::requiresSurrogates(lower) ? QChar::highSurrogate(lower) : c;
    }
    if (QChar::isLowSurrogate(c) && i > begin && QChar::isHighSurrogate(s[i - 1])) {
        const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(s[i - 1], c));
        return QChar::requiresSurrogates(lower) ? QChar::lowSurrogate(lower) : c;
    }
    return c;
}

// First offset, not before from, where the lower-cased text holds the already
// lower-cased needle; -1 if none. Lower-cases on the fly rather than copying
// the rest of the page.
qsizetype indexOfLowered(QStringView text, qsizetype from, const char16_t *needle, qsizetype m)
{
    const LowerTable &table = lowerTable();
    const char16_t *s = text.utf16();
    const qsizetype end = text.size();
    const char16_t first = needle[0];
    // A surrogate never lowers to a non-surrogate, so while the needle starts
    // with an ordinary character the scan for it can use the table alone.
    const bool plainFirst = !QChar::isSurrogate(first);
    const qsizetype last = end - m;
    for (qsizetype i = from; i <= last; ++i) {
        if (plainFirst) {
            while (i <= last && table[s[i]] != first)
                ++i;
            if (i > last)
                break;
        } else if (lowerAt(table, s, i, from, end) != first) {
            continue;
        }
        qsizetype j = 1;
        while (j < m && lowerAt(table, s, i + j, from, end) == needle[j])
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

} // namespace

void lowerCaseInPlace(const char16_t *src, char16_t *dst, qsizetype length)
{
    const LowerTable &table = lowerTable();
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = lowerAt(table, src, i, 0, length);
}

FindResult findNext(const QString &text, int start, const QString &findText, bool matchCase)
{
    const qsizetype length = text.size();
    const qsizetype from = std::clamp<qsizetype>(start, 0, length);
    const qsizetype m = findText.size();

    qsizetype at = -1;
    if (m > 0 && m <= length - from) {
        if (matchCase) {
            at = QStringView(text).indexOf(QStringView(findText), from, Qt::CaseSensitive);
        } else {
            // Qt's own case-insensitive search folds case rather than
            // lower-casing, which would match more than the reader expects.
            QVarLengthArray<char16_t, 256> needle(m);
            lowerCaseInPlace(QStringView(findText).utf16(), needle.data(), m);
            at = indexOfLowered(QStringView(text), from, needle.data(), m);
        }
    }

    if (at < 0)
        return {false, int(from), 0, start};
    return {true, int(at), int(m), int(at + m)};
}
