#pragma once

#include <QStringView>

struct SourceBook;

// Lines a paragraph takes when word-wrapped greedily to `width` characters.
// Characters are counted as code points (a surrogate pair is one); runs of
// blanks count as one break; a word longer than a whole line is cut at the
// line's end.
//
//   width 10: "1 In the beginning"        -> 2  ("1 In the" / "beginning")
//   width 10: "abcdefghijklmnopqrstuvwxy" -> 3  (10 + 10 + 5)
//   width 10: ""                          -> 1  (an empty paragraph still takes its line)
int wrappedLineCount(QStringView text, int width);

// Lays paragraphs out one after another as printed pages: each paragraph
// starts on a new line, and a page holds a fixed number of lines.
//
//   45 lines a page: paragraphs of 44, 1, 3 lines -> they begin on pages 1, 1, 2;
//   pageCount() -> 2
class PageLayout {
public:
    // The page every book is laid out on where its source records no pages:
    // 45 lines of 70 characters, as the sample library's books are printed.
    static constexpr int BookLineWidth = 70;
    static constexpr int BookLinesPerPage = 45;

    PageLayout(int lineWidth = BookLineWidth, int linesPerPage = BookLinesPerPage);

    // Returns the printed page (from 1) on which the paragraph begins.
    int place(QStringView paragraph);
    // Makes the next paragraph begin at the top of a page of its own (a page
    // break in the source); nothing when the current page is still empty.
    void breakPage();
    // Pages used so far; at least 1, because a book begins on page 1.
    int pageCount() const;

private:
    int m_lineWidth;
    int m_linesPerPage;
    long long m_linesUsed = 0;
};

// Gives every paragraph of the book the page it begins on when the book is
// laid out on the book page above, from page 1, and marks the pages as laid
// out (pagesFromSource false). For every reader whose source records no
// pages.
void layOutPages(SourceBook *book);
