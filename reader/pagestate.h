#pragma once

#include "documents/readerpage.h"

// Which controls of the main window show, and which are enabled, on each page.
// This table is the one place that knows it: the page buttons only pick a page.
// A hidden page button keeps the enabled state it had; its flag is then unused.
struct PageControls
{
    bool memo1Visible;   // page 1 view (stays under page 2's view on page 2)
    bool memo3Visible;   // page 2 view
    bool memo2Visible;   // laws view
    bool button1Visible; // next page
    bool button1Enabled;
    bool button2Visible; // previous page
    bool button2Enabled;
    bool speedButton6Enabled; // to the laws tab
    bool speedButton7Enabled; // to the aphorism tab
    bool speedButton3Visible; // aphorism search
    bool speedButton8Visible; // laws search

    bool operator==(const PageControls &) const = default;
};

PageControls pageControls(TReaderPage page);

// The page the next/previous and tab buttons lead to. The tab button back to
// the aphorisms always returns to page 1.
TReaderPage pageAfterNext(TReaderPage page);
TReaderPage pageAfterPrevious(TReaderPage page);
inline constexpr TReaderPage pageAfterLawsTab = rpLaws;
inline constexpr TReaderPage pageAfterAphorismTab = rpPage1;
