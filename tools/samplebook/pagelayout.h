#pragma once

#include <string_view>

// Lines a paragraph takes when word-wrapped greedily to `width` characters.
// Characters are counted as UTF-8 code points; runs of blanks count as one
// break; a word longer than a whole line is cut at the line's end.
//
//   width 10: "1 In the beginning"        -> 2  ("1 In the" / "beginning")
//   width 10: "abcdefghijklmnopqrstuvwxy" -> 3  (10 + 10 + 5)
//   width 10: ""                          -> 1  (an empty paragraph still takes its line)
int wrappedLineCount(std::string_view text, int width);

// Lays paragraphs out one after another as printed pages: each paragraph
// starts on a new line, and a page holds a fixed number of lines.
//
//   45 lines a page: paragraphs of 44, 1, 3 lines -> they begin on pages 1, 1, 2;
//   pageCount() -> 2
class PageLayout {
public:
    PageLayout(int lineWidth, int linesPerPage);

    // Returns the printed page (from 1) on which the paragraph begins.
    int place(std::string_view paragraph);
    // Pages used so far; at least 1, because a book begins on page 1.
    int pageCount() const;

private:
    int m_lineWidth;
    int m_linesPerPage;
    long m_linesUsed = 0;
};
