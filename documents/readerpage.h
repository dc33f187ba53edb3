#pragma once

// The three pages of the reader, each with one document and one text view.
enum TReaderPage
{
    rpPage1,
    rpPage2,
    rpLaws
};

inline constexpr TReaderPage AllReaderPages[] = {rpPage1, rpPage2, rpLaws};
