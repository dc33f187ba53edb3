#include "logic/launchsearch.h"

std::optional<EntryMatch> launchSearchMatch(const QList<EntryMatch> &results, TReaderPage showing,
                                            int caret)
{
    std::optional<EntryMatch> firstShowing;
    for (const EntryMatch &match : results) {
        if (match.entry.page != showing)
            continue;
        if (match.matchStart >= caret)
            return match;
        if (!firstShowing)
            firstShowing = match;
    }
    if (firstShowing)
        return firstShowing;
    if (results.isEmpty())
        return std::nullopt;
    return results.first();
}
