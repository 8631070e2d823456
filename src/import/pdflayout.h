#pragma once

#include "sourcebook.h"

#include <QRectF>
#include <QString>

#include <vector>

// The text of a PDF as lines on pages, in the reading order the text layout
// found (one column after the other), and how it becomes paragraphs.
struct PdfLine {
    QString text;
    QRectF box; // in points, y growing down the page
    // Set on lines to leave out (running heads, page numbers, notes, the
    // heading line an outline entry points to).
    bool dropped = false;
    // The outline entry's title, on the first line after its heading.
    QString section;
    bool rightToLeft = false;
};

struct PdfPage {
    int printed = 1; // the page number in the book, 0 for roman front matter
    QString label; // the page label where it is not a number ("xii")
    double height = 0; // points
    std::vector<PdfLine> lines;
};

struct PdfOutlineEntry {
    QString title;
    int page = 0; // index from 0
    double top = -1; // points from the top of the page, or -1 where not known
};

// Puts the lines of a page set in two columns in their reading order: the
// left column, then the right, between the lines that span both (a heading,
// a running head). A page counts as set in columns where most of its lines
// stand clear on either side of a gap in the middle. Other pages keep the
// order the text layout found.
void orderColumns(std::vector<PdfLine> *lines);

// Leaves out the first and last lines of pages that repeat, digits aside,
// on most pages (running heads, page numbers: "12", "- 12 -", "Page 12",
// roman ones too): a line counts where the same text stands at the top (or
// at the foot) of at least two pages and of 40 % of them, within the top
// (or bottom) seventh of the page.
void dropRunningHeads(std::vector<PdfPage> *pages);

// Leaves out notes: the lines at the foot of a page that are set smaller
// than the body text, below a gap.
void dropFootnotes(std::vector<PdfPage> *pages);

// Puts each outline entry's title on the line after the heading it points
// to, leaving the heading's own lines out; an entry whose heading is not
// found names the first line at or below the place it points to.
void placeOutline(std::vector<PdfPage> *pages, const std::vector<PdfOutlineEntry> &outline);

// Joins lines into paragraphs until a blank line or a larger gap, an
// indented first line, a change of type size or of writing direction, or a
// short line ending a sentence; a word broken by a hyphen at a line's end is joined again. A
// paragraph goes on across a column or a page when the line before it is
// full. The first paragraph on a page with a label that is not a number
// gets that label as its section where no outline entry names it.
void composeParagraphs(const std::vector<PdfPage> &pages, SourceBook *book);

// Lines a hyphen at the end of `before` broke from `after`:
// ("multi-", "plied") -> "multiplied"; ("well-", "Known") -> "well- Known".
QString joinLines(const QString &before, const QString &after);
