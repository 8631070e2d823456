#pragma once

#include "books/datasource.h"

#include "text/markfolding.h"

#include <QString>

#include <optional>

// A reader's page: ParagraphsPerPage consecutive rows from the current row
// of a data source, each paragraph followed by one empty line:
//   "first paragraph\r\n\r\nsecond paragraph\r\n\r\n"
// A text longer than PageCharacterLimit is cut there and followed by
// "\r\n\r\n", 17 hyphens, "\r\n" and the truncation warning.
struct ComposedPage {
    QString text;
    std::optional<qint32> firstPage; // page of the first paragraph
    std::optional<qint32> endPage; // page of the row after the last paragraph shown
    QString section; // roman of the first paragraph, untrimmed
    bool truncated = false;
    // The paragraphs shown to the end of their text; the next page begins
    // with the one after them. At least one, so that a paragraph longer than
    // the cut is passed by: "p1 p2 p3" cut inside p3 -> 2.
    int rowsShown = 0;
};

inline constexpr int PageCharacterLimit = 31500;

// Reads rows without moving the data source's current row.
ComposedPage composePage(const DataSource &source, int paragraphsPerPage);

// "The Orvalis: Book - Section: II  p.12" or "...  pp.12-13"; in query mode
// the single page only. With no page number on the first paragraph the
// page marker is left out: "The Orvalis: Book - Section: II".
QString sectionCaption(const QString &bookName, const ComposedPage &page, bool queryMode);

// Where the find text is to be selected in the page: the first occurrence,
// letter case ignored, or -1. A find text of one character, and an
// occurrence at the very first character, are not highlighted.
// With Marks::Ignore the occurrence is found without accents and vowel
// marks, and *length (if given) receives its length in the page.
qsizetype highlightPosition(const QString &pageText, const QString &findText,
    Marks marks = Marks::Keep, qsizetype *length = nullptr);
