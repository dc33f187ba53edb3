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

// A word of an entry: a run of letters and digits in the page's full text, and
// the number of its stem among the index's stems, which are in sorted order.
struct IndexWord
{
    int start = 0;
    int length = 0;
    int stem = 0;

    bool operator==(const IndexWord &) const = default;
};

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
    // Each page's words, in page order.
    const IndexWord *words[std::size(AllReaderPages)];
    qsizetype wordCount[std::size(AllReaderPages)];
    // The stems, sorted, one after another in stemText: stem i is from
    // stemOffsets[i] to stemOffsets[i + 1].
    std::u16string_view stemText;
    const quint32 *stemOffsets;
    qsizetype stemCount;
    // The words of stem i: postings[postingStart[i]] up to
    // postings[postingStart[i + 1]], each the page shifted left by 24 bits
    // and the word's number on it, in page order.
    const quint32 *postingStart;
    const quint32 *postings;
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

    // The words and stems computed (empty without a stemmer), for the build.
    std::span<const IndexWord> words(TReaderPage page) const;
    qsizetype stemCount() const { return m_stemCount; }
    QStringView stemAt(qsizetype i) const;
    std::span<const quint32> postings(qsizetype stem) const;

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
    // The stem's number, or -1 when no word of the pages has it.
    qsizetype stemNumber(QStringView stem) const;
    void indexWords();

    std::array<QString, std::size(AllReaderPages)> m_full; // each page's full text
    std::array<QList<PageEntry>, std::size(AllReaderPages)> m_entries;
    std::array<QString, std::size(AllReaderPages)> m_lowered; // each page's full text
    // Each entry's check sum, when the build computed them; else computed
    // when asked, from the entry's text.
    std::array<const quint16 *, std::size(AllReaderPages)> m_checkSums{};

    const WordStemmer *m_stemmer = nullptr;
    std::array<const IndexWord *, std::size(AllReaderPages)> m_words{};
    std::array<qsizetype, std::size(AllReaderPages)> m_wordCount{};
    QStringView m_stemText;
    const quint32 *m_stemOffsets = nullptr;
    qsizetype m_stemCount = 0;
    const quint32 *m_postingStart = nullptr;
    const quint32 *m_postings = nullptr;
    // What the pointers above point to when computed here rather than built in.
    std::array<std::vector<IndexWord>, std::size(AllReaderPages)> m_ownWords;
    QString m_ownStemText;
    std::vector<quint32> m_ownStemOffsets, m_ownPostingStart, m_ownPostings;
};
