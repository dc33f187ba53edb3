#pragma once

#include "documents/readerpage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// Turns a lower-case word (ё read as е) into its stem, so that the forms of a
// word are found by any of them (logic/russianstem.h).
class WordStemmer
{
public:
    virtual ~WordStemmer() = default;
    virtual QString stem(QStringView word) const = 0;
};

// The stems of the pages' words, as two arrays, so that looking a stem up
// reads two places of them (the desktop search's answer reads its constant
// data from the program's file, and each place read costs its neighbourhood
// in memory too; hence also records as small as they go):
// - the table: some more slots than stems, open addressing by stemHash
//   modulo its size (a free slot always ends a search); a slot is
//   its stem's record << 8 | the hash's top 8 bits, or StemSlotFree;
// - the records, 16-bit units, one per stem in sorted order: textLength << 3 |
//   4 when its text is packed | the number of its pages; the stem's text, a
//   byte a character two to a unit (the first in the low half) when all its
//   characters have one (small Cyrillic and Latin letters, digits), else its
//   UTF-16 units; for each page holding
//   it, page << 14 | the number of its words there, then each word's start
//   in the page's full text (a word runs on over its letters and digits).
inline constexpr quint32 StemSlotFree = 0xffffffffu;
// The hash of a stem in the table (FNV-1a over its UTF-16 units).
quint32 stemHash(QStringView stem);

// A term's words are matched as forms only up to these sizes: no word of the
// pages is longer, and no one types a longer compound; past them the term is
// matched inside the text alone, so that a huge term costs no stemming.
inline constexpr qsizetype MaxFormWordLength = 64;
inline constexpr qsizetype MaxFormTermWords = 8;

// The words of a query: split at white space; a term of one character is left
// out (it would hold nearly every entry, and desktops ask on the first
// keystroke). No terms left: the query finds nothing. Nor does a query of more
// than MaxSearchTerms different terms (far more than anyone types), so that a
// search costs at most that many scans of an entry, whatever it is handed.
inline constexpr qsizetype MaxSearchTerms = 32;
QStringList searchTerms(const QStringList &words);

// What EntryIndex computes of the built-in pages, as the build computed it
// (logic/entryindexgen.cpp): each page's full text lower-cased, its entries,
// and its words' stems, constant data.
struct EntryIndexData
{
    std::u16string_view lowered[std::size(AllReaderPages)];
    const PageEntry *entries[std::size(AllReaderPages)];
    // Each entry's check sum, as its id holds it.
    const quint16 *checkSums[std::size(AllReaderPages)];
    qsizetype entryCount[std::size(AllReaderPages)];
    // The stems' table and records (see StemSlotFree).
    const quint32 *stemTable;
    qsizetype stemTableSize;
    const quint16 *stemRecords;
    qsizetype stemRecordsSize;
};

// The entries of the three built-in pages, with their text lower-cased once
// the way the find box does it with "Match case" off, and ё read as е. With a
// stemmer, also the entries' words and their stems, so that a term finds the
// other forms of its word.
class EntryIndex
{
public:
    // The built-in pages.
    explicit EntryIndex(const WordStemmer *stemmer = nullptr);
    // Pages given line by line, in AllReaderPages order (for tests).
    explicit EntryIndex(const std::array<QStringList, std::size(AllReaderPages)> &pageLines,
                        const WordStemmer *stemmer = nullptr);
    // The built-in pages, from what the build computed of them: nothing to
    // split, lower or stem at start (the stemmer stems the query alone).
    explicit EntryIndex(const EntryIndexData &builtIn, const WordStemmer *stemmer = nullptr);
    // Its views point into its own storage: moved, never copied.
    EntryIndex(const EntryIndex &) = delete;
    EntryIndex &operator=(const EntryIndex &) = delete;
    EntryIndex(EntryIndex &&) = default;
    EntryIndex &operator=(EntryIndex &&) = default;

    // A page's full text lower-cased, as find() searches it.
    QStringView loweredText(TReaderPage page) const { return m_lowered[page]; }
    // The check sum of an entry's text, as id() writes it.
    quint16 checkSum(const PageEntry &entry) const;

    // The entries of a page in page order, headings left out.
    const QList<PageEntry> &entries(TReaderPage page) const;

    // Every entry that holds all terms (see searchTerms), regardless of case
    // and of the difference between е and ё, each once: a term is held inside
    // the text or, with a stemmer, as a form of its word (words joined by a
    // hyphen as the same words one after another). First the entries that
    // hold every term as a word form, then the others, each group in page
    // order (page 1, page 2, the laws). The match is the first term's first
    // word form in the entry, the word as the entry writes it, else its first
    // occurrence.
    QList<EntryMatch> find(const QStringList &terms) const;

    // The stems computed (empty without a stemmer), for the build.
    std::span<const quint32> stemTable() const;
    std::span<const quint16> stemRecords() const;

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
    struct FormHit
    {
        int page = 0;
        int start = 0;
        int length = 0;
    };
    // Where the needle (lowered) stands in the entries as a word form.
    std::vector<FormHit> formHits(QStringView needle) const;
    // The stem's record, or -1 when no word of the pages has it.
    qsizetype stemRecord(QStringView stem) const;
    // The starts of the stem's words on a page, in page order.
    std::span<const quint16> stemWords(qsizetype record, int page) const;
    void indexWords();

    std::array<QString, std::size(AllReaderPages)> m_full; // each page's full text
    std::array<QList<PageEntry>, std::size(AllReaderPages)> m_entries;
    std::array<QString, std::size(AllReaderPages)> m_lowered; // each page's full text
    // Each entry's check sum, when the build computed them; else computed
    // when asked, from the entry's text.
    std::array<const quint16 *, std::size(AllReaderPages)> m_checkSums{};

    const WordStemmer *m_stemmer = nullptr;
    const quint32 *m_stemTable = nullptr;
    qsizetype m_stemTableSize = 0;
    const quint16 *m_stemRecords = nullptr;
    qsizetype m_stemRecordsSize = 0;
    // What the pointers above point to when computed here rather than built in.
    std::vector<quint32> m_ownTable;
    std::vector<quint16> m_ownRecords;
};
