#pragma once

#include "documents/readerpage.h"
#include "logic/entrysearch.h"

#include <QString>
#include <QStringList>

// What a row of the desktop's search shows of an entry found: the words around
// the match, so that the reader sees why the entry was listed.

// An entry on one line, as a row shows it (its lines trimmed and joined by
// single spaces), with the match's place in that line.
struct EntryLine
{
    QString text;
    int matchStart = 0;
    int matchLength = 0;
};

// The entry's line for a match found in it. lines: the entry's lines as the
// page has them, the first one at entryStart in the page's full text (line
// breaks counted as two); matchStart: the match's offset in that full text.
EntryLine entryLine(const QStringList &lines, int entryStart, int matchStart, int matchLength);
// The same from the index that found the match.
EntryLine entryLine(const EntryIndex &index, const EntryMatch &match);

// The words around the match, at most maxLength characters (the ellipses
// included): the whole line when it fits; else cut at word boundaries, with
// "…" where words were left out, the match's word always whole. From the start
// of the line when the match's word ends in reach of it; else a third of the
// room goes before the match's word and the rest after it.
QString rowSnippet(const EntryLine &line, int maxLength);

// A page as a row names it, as the window's views are named.
QString rowPageName(TReaderPage page);

// How many characters a row's text may have on each desktop: what GNOME Shell's
// overview (43 and 48) shows of a result's name whole beside the longest page
// name, and what KRunner (5.27 and 6.3) wraps into two lines of its list, on a
// screen 1024 pixels wide at the desktops' default font sizes. Measured over
// every word of the pages taken as the match, in DejaVu Sans, which stands in
// for the desktops' own fonts where those are missing and is wider than they
// are. The end-to-end tests check both on the desktops themselves.
inline constexpr int OverviewRowLength = 58;
inline constexpr int KRunnerRowLength = 66;
