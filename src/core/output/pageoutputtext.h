#pragma once

#include <QString>

#include <optional>

// The texts that take the shown page out of the program. Both use CR LF
// line breaks, as the page text itself does.

// A text box's text with CR LF line breaks, as the files and the printer get
// it: withCrLf("a\nb\r\nc") == "a\r\nb\r\nc".
QString withCrLf(QString boxText);

// The exported page file's text: a quotation mark, the caption, CR LF CR LF,
// the page text as it stands in the page box, CR LF, then "Your Note:" CR LF
// and the note only when the note box holds 2 or more characters (a single
// blank is how an empty note is shown), a quotation mark and CR LF.
// Quotation marks inside are kept as they are, not doubled.
//
//   exportedPageText("Book - I - p. 3", "Text.\r\n", " ")
//     == "\"Book - I - p. 3\r\n\r\nText.\r\n\r\n\"\r\n"
//   exportedPageText("Book", "Text.", "ok")
//     == "\"Book\r\n\r\nText.\r\nYour Note:\r\nok\"\r\n"
QString exportedPageText(const QString &caption, const QString &pageText, const QString &noteText);

// The printed page text: the page text, CR LF CR LF, then the source line
// "The Orvalis p." and the printed page number of the page's first
// paragraph, nothing after " p." when that paragraph has no page.
//
//   printedPageText("Text.", 12) == "Text.\r\n\r\nThe Orvalis p.12"
//   printedPageText("Text.", std::nullopt) == "Text.\r\n\r\nThe Orvalis p."
QString printedPageText(const QString &pageText, std::optional<qint32> page);
