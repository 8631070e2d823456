#pragma once

#include "books/bookcontents.h"

#include <QString>
#include <QStringList>

// The texts of the Feast document: the selection list's lines, one block per
// chosen writing, and the file that holds the blocks. Line breaks are CR LF.

// What every block begins with: the community as typed in the wizard (line
// breaks included) and the chosen entry of the Feast list.
struct FeastHeading {
    QString communityName;
    QString feast; // "Splendor (March 21)"
};

// The selection list's line of a paragraph: "Page: ", the page, four blanks,
// the first 70 characters of the body (blanks around it removed), "...".
//   page 12, body "  In the beginning  "  -> "Page: 12    In the beginning..."
//   no page, body "Love"                   -> "Page:     Love..."
QString feastListLine(const Paragraph &paragraph);

// One writing of the document, without a line break at its end:
//   "<community>  -  The Feast of <feast>\r\n\r\n<roman>  <body>\r\n\r\nThe Orvalis p.<page>"
// The section label loses the blanks around it; the body is used unchanged;
// an empty label or page gives nothing in its place:
//   ({"LSA of X", "Glory (April 9)"}, page 7, roman " II ", body "Text")
//     -> "LSA of X  -  The Feast of Glory (April 9)\r\n\r\nII  Text\r\n\r\nThe Orvalis p.7"
QString feastBlock(const FeastHeading &heading, const Paragraph &paragraph);

// The line the user turns into a page break in the word processor (83 characters).
QString feastPageBreakMarker();

// The document file's text from FeastWritings (entry 0, always empty, is not
// written): each block as a quoted item, then the marker as a quoted item of
// its own lines. Quotation marks inside a block are written as they are.
//   {"", "A"} -> "\"A\"\r\n\"\r\n<marker>\r\n\"\r\n"
QString feastDocumentText(const QStringList &FeastWritings);
