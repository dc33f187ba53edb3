// One query over all three pages, as the search provider and --find answer it
// (EntryIndex::find over the built-in index with the stemmer: every entry
// holding the terms as word forms or inside the text, with its first match),
// beside the same without the stemmer (inside the text only), against the
// floor: a plain scan for the term over the pages' texts, lower-cased once
// beforehand, counting the matches. Medians over rounds.
#include "bench/stats.h"
#include "documents/documents.h"
#include "logic/builtinindex.h"
#include "logic/entrysearch.h"
#include "logic/findstep.h"
#include "logic/russianstem.h"

#include <QStringView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
volatile qsizetype sink;

std::u16string lowered(const QString &s)
{
    std::u16string out(std::size_t(s.size()), u'\0');
    lowerCaseInPlace(QStringView(s).utf16(), out.data(), s.size());
    return out;
}

qsizetype floorScan(const std::vector<std::u16string> &pages, const std::u16string &needle)
{
    qsizetype count = 0;
    for (const std::u16string &text : pages)
        for (auto at = text.begin();
             (at = std::search(at, text.end(), needle.begin(), needle.end())) != text.end();
             at += qsizetype(needle.size()))
            ++count;
    return count;
}

template <typename F> double nsPerCall(int calls, F &&f)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls;
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 41;
    const RussianStemmer stemmer;
    const EntryIndex index(builtInEntryIndex, &stemmer);
    const EntryIndex inside(builtInEntryIndex);
    std::vector<std::u16string> pages;
    qsizetype characters = 0;
    for (const TReaderPage page : AllReaderPages) {
        pages.push_back(lowered(Documents::fullText(page)));
        characters += Documents::fullText(page).size();
    }
    struct Case
    {
        const char *name;
        QString term;
    };
    const std::vector<Case> cases = {
        {"common two-letter term", QStringLiteral("не")},
        {"rare word", QStringLiteral("Сфотографировать")},
        {"a form held nowhere", QStringLiteral("медведь")},
        {"a common word's form", QStringLiteral("законы")},
    };
    std::printf("three pages: %lld characters; %d rounds\n", static_cast<long long>(characters),
                rounds);
    std::printf("%-26s %8s %8s %10s %10s %10s %10s %10s\n", "case", "entries", "matches", "find ns",
                "inside ns", "floor ns", "find/floor", "find/inside");
    for (const Case &c : cases) {
        const std::u16string needle = lowered(c.term);
        const qsizetype entries = index.find({c.term}).size();
        const qsizetype matches = floorScan(pages, needle);
        if (entries == 0 || matches < inside.find({c.term}).size()) {
            std::fprintf(stderr, "entrysearch_bench: %s: %lld entries, %lld matches\n", c.name,
                         static_cast<long long>(entries), static_cast<long long>(matches));
            return 1;
        }
        const double once = nsPerCall(5, [&] { sink = floorScan(pages, needle); });
        const int calls = std::clamp(int(2e6 / std::max(once, 1.0)), 3, 10000);
        std::vector<double> find, plain, floor;
        for (int i = 0; i < rounds; ++i) {
            find.push_back(nsPerCall(calls, [&] { sink = index.find({c.term}).size(); }));
            plain.push_back(nsPerCall(calls, [&] { sink = inside.find({c.term}).size(); }));
            floor.push_back(nsPerCall(calls, [&] { sink = floorScan(pages, needle); }));
        }
        std::printf("%-26s %8lld %8lld %10.0f %10.0f %10.0f %10.2f %10.2f\n", c.name,
                    static_cast<long long>(entries), static_cast<long long>(matches), median(find),
                    median(plain), median(floor), median(ratios(find, floor)),
                    median(ratios(find, plain)));
    }
    std::printf("find: EntryIndex::find with the stemmer (split, lower-case and stem the term, its "
                "forms' words from the\nbuilt-in index, one scan per page, each entry once); "
                "inside: the same without the stemmer;\nfloor: std::search over the pre-lowered "
                "pages, every match.\n");
    return 0;
}
