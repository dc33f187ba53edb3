#pragma once

#include "documents/readerpage.h"
#include "logic/entrysearch.h"

#include <QList>

#include <optional>

// Where the program's own search opens for the words typed into the desktop's
// search (GNOME's LaunchSearch, the provider's own row): the page showing when
// it holds a result, else the first result's page. Returned is the match there
// that the first Find Next is to find: on the page showing, the first one that
// begins at or after the caret, else its first; nothing without results.
// results: in page order, as EntryIndex::find gives them.
std::optional<EntryMatch> launchSearchMatch(const QList<EntryMatch> &results, TReaderPage showing,
                                            int caret);
