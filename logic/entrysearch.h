#pragma once

#include "documents/readerpage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

// Finding whole entries by words, for searches from outside the window (the
// desktop's search, the terminal). An entry is what the page shows between
// empty lines: an aphorism or a law. The pages' headings are not entries.
struct PageEntry
{
    TReaderPage page = rpPage1;
    int firstLine = 0; // 0-based line of the page
    int lineCount = 0;
    int start = 0;  // offset of its first character in the page's full text
    int length = 0; // to the end of its last line, line breaks counted as two

    bool operator==(const PageEntry &) const = default;
};

// An entry found, with the first term's first occurrence in it: where the
// reader's selection goes, as offsets into the page's full text.
struct EntryMatch
{
    PageEntry entry;
    int matchStart = 0;
    int matchLength = 0;

    bool operator==(const EntryMatch &) const = default;
};

// The words of a query: split at white space; a term of one character is left
// out (it would hold nearly every entry, and desktops ask on the first
// keystroke). No terms left: the query finds nothing. Nor does a query of more
// than MaxSearchTerms different terms (far more than anyone types), so that a
// search costs at most that many scans of an entry, whatever it is handed.
inline constexpr qsizetype MaxSearchTerms = 32;
QStringList searchTerms(const QStringList &words);

// What EntryIndex computes of the built-in pages, as the build computed it
// (searchprovider/indexgen.cpp): each page's full text lower-cased and its
// entries, constant data.
struct EntryIndexData
{
    std::u16string_view lowered[std::size(AllReaderPages)];
    const PageEntry *entries[std::size(AllReaderPages)];
    // Each entry's check sum, as its id holds it.
    const quint16 *checkSums[std::size(AllReaderPages)];
    qsizetype entryCount[std::size(AllReaderPages)];
};

// The entries of the three built-in pages, with their text lower-cased once
// the way the find box does it with "Match case" off, and ё read as е.
class EntryIndex
{
public:
    // The built-in pages.
    EntryIndex();
    // Pages given line by line, in AllReaderPages order (for tests).
    explicit EntryIndex(const std::array<QStringList, std::size(AllReaderPages)> &pageLines);
    // The built-in pages, from what the build computed of them: nothing to
    // split or lower at start.
    explicit EntryIndex(const EntryIndexData &builtIn);

    // A page's full text lower-cased, as find() searches it.
    QStringView loweredText(TReaderPage page) const { return m_lowered[page]; }
    // The check sum of an entry's text, as id() writes it.
    quint16 checkSum(const PageEntry &entry) const;

    // The entries of a page in page order, headings left out.
    const QList<PageEntry> &entries(TReaderPage page) const;

    // Every entry that holds all terms (see searchTerms), regardless of case
    // and of the difference between е and ё, in page order (page 1, page 2, the laws), each once.
    QList<EntryMatch> find(const QStringList &terms) const;

    // The entry's lines as the page has them.
    QStringList lines(const PageEntry &entry) const;
    // The entry on one line: its lines' breaks read as single spaces.
    QString text(const PageEntry &entry) const;
    // The text cut at a word boundary to at most maxLength characters, with an
    // ellipsis when something was cut.
    QString shortText(const PageEntry &entry, int maxLength) const;
    // The page's name in Russian, for a result's description.
    static QString pageName(TReaderPage page);

    // An id that stays valid across runs: the page, the entry's first line, the
    // match inside it, and a check sum of the entry's text, so an id from
    // another version of the pages is refused rather than showing another entry.
    QString id(const EntryMatch &match) const;
    // The match an id names, or nothing for an unknown or malformed id.
    std::optional<EntryMatch> fromId(const QString &id) const;

private:
    std::array<QString, std::size(AllReaderPages)> m_full; // each page's full text
    std::array<QList<PageEntry>, std::size(AllReaderPages)> m_entries;
    std::array<QString, std::size(AllReaderPages)> m_lowered; // each page's full text
    // Each entry's check sum, when the build computed them; else computed
    // when asked, from the entry's text.
    std::array<const quint16 *, std::size(AllReaderPages)> m_checkSums{};
};
