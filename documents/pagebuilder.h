#pragma once

// Build-time logic of the page generator: reads the Russian fortune collection,
// keeps the short self-contained sayings, re-wraps and typesets them and picks
// exactly the entries each aphorism page needs. Deterministic: the same
// collection always gives the same pages.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace PageBuilder {

// The author whose collections make up most of page 1. The about window names
// him, so his entries go without their attribution line.
inline constexpr char16_t MainAuthor[] = u"Евгений Кащеев";

// True when the code point is in the Windows-1251 repertoire.
bool inCp1251(char32_t c);
bool inCp1251(const QString &text);

// Breaks text at its single spaces, greedily, into lines of at most width
// characters. Every line but the last ends with exactly one space, so the
// lines concatenated give the text back. Empty when a word does not fit.
QStringList wrap(const QString &text, int width);

// Page 2's typography on a plain text: spaced hyphens become en dashes,
// straight double quotes become “ ” and "..." becomes …. Nothing when the
// quotes do not pair up.
std::optional<QString> typeset(const QString &plain);

// What makes two sayings the same: letters and digits only, lower case, ё as е.
QString sameSayingKey(const QString &text);

// One saying as the collection gives it, reduced to a single paragraph in
// plain ASCII punctuation.
struct Saying
{
    QString text;
    QString author;        // empty when the collection names none
    bool byMainAuthor;     // attributed to MainAuthor
    bool inMainCollection; // from a collection that is mostly MainAuthor's
};

// The sayings of one collection file that suit the pages: no dialogues, verse,
// lists, pseudo-graphics, obscenities, references to a context or characters
// outside Windows-1251. Also tells whether the file is mostly MainAuthor's.
QList<Saying> readCollection(const QString &content);

// A group of entries of one shape on a page.
struct Bucket
{
    enum Source
    {
        MainAuthorOnly,
        OthersWithAuthor,
        OthersAnonymous
    };
    Source source;
    int textLines; // lines of the saying itself, without the author line
    int count;
};

struct PagePlan
{
    int width;            // longest line, reached exactly at least once
    bool typographic;     // page 2's typography, exactly one ellipsis
    QStringList heading;  // lines before the first entry
    QString authorPrefix; // starts the author line
    QList<Bucket> buckets;
};

PagePlan page1Plan();
PagePlan page2Plan();

struct Collection
{
    QString name;
    QString content;
};

struct Pages
{
    QList<QStringList> pages; // one list of lines per plan
    QString error;            // set when the collection cannot fill the plans
};

// Fills the plans in order from the collections; no saying appears twice,
// across all pages.
Pages build(const QList<Collection> &collections, const QList<PagePlan> &plans);

} // namespace PageBuilder
