#include "logic/findstep.h"

#include "logic/lowertable.h"

#include <QChar>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Lower case of every UTF-16 unit: a look-up per character keeps a page-long
// search free of branches and allocations. Surrogates map to themselves; pairs
// are handled by lowerAt. Made at build time (logic/lowertable.h): building
// it at run time cost more than a desktop search's whole answer, and the table
// is constant data of which only the pages used are read in.
using LowerTable = std::array<char16_t, 0x10000>;

const LowerTable &lowerTable()
{
    return LowerCase::table;
}

// Every unit whose lower case differs from itself, as (lower case, unit),
// sorted: the units that lower to a given one, found without a page-long look-up.
const std::vector<std::pair<char16_t, char16_t>> &loweredFrom()
{
    static const std::vector<std::pair<char16_t, char16_t>> pairs = [] {
        const LowerTable &table = lowerTable();
        std::vector<std::pair<char16_t, char16_t>> v;
        for (char32_t c = 0; c < 0x10000; ++c)
            if (table[c] != c)
                v.emplace_back(table[c], char16_t(c));
        std::sort(v.begin(), v.end());
        return v;
    }();
    return pairs;
}

// The units that lower to one lower-cased unit: itself and its capitals, rarely
// more than three (k: k, K and the Kelvin sign).
struct Preimages
{
    std::array<char16_t, 4> units{};
    int count = 0;
    bool tooMany = false;

    void add(char16_t u)
    {
        if (count == int(units.size()))
            tooMany = true;
        else
            units[count++] = u;
    }
};

Preimages preimagesOf(const LowerTable &table, char16_t lower)
{
    Preimages p;
    if (table[lower] == lower)
        p.add(lower);
    const auto &pairs = loweredFrom();
    auto it =
        std::lower_bound(pairs.cbegin(), pairs.cend(), std::pair<char16_t, char16_t>(lower, 0));
    for (; it != pairs.cend() && it->first == lower; ++it)
        p.add(it->second);
    return p;
}

// First i in [from, last] where s[i] is one of p's units; last + 1 if none.
// Eight units at a time where the processor allows: most of a miss is this scan.
qsizetype scanFor(const char16_t *s, qsizetype from, qsizetype last, const Preimages &p)
{
    qsizetype i = from;
#if defined(__SSE2__)
    // Unused slots repeat the first unit, so four compares cover every count.
    __m128i wanted[4];
    for (int k = 0; k < 4; ++k)
        wanted[k] = _mm_set1_epi16(short(p.units[k < p.count ? k : 0]));
    for (; i + 8 <= last + 1; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(chunk, wanted[0]), _mm_cmpeq_epi16(chunk, wanted[1])),
            _mm_or_si128(_mm_cmpeq_epi16(chunk, wanted[2]), _mm_cmpeq_epi16(chunk, wanted[3])));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i <= last; ++i)
        for (int k = 0; k < p.count; ++k)
            if (s[i] == p.units[k])
                return i;
    return last + 1;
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
    // with an ordinary character the scan for it can look for the units that
    // lower to it, or use the table when there are too many of them.
    const bool plainFirst = !QChar::isSurrogate(first);
    const Preimages firstUnits = plainFirst ? preimagesOf(table, first) : Preimages{};
    const bool scanUnits = plainFirst && firstUnits.count > 0 && !firstUnits.tooMany;
    const qsizetype last = end - m;
    for (qsizetype i = from; i <= last; ++i) {
        if (scanUnits) {
            i = scanFor(s, i, last, firstUnits);
            if (i > last)
                break;
        } else if (plainFirst) {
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

FindResult findNextInText(const QString &text, int start, const QString &findText, bool matchCase)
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
