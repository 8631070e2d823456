#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Edit, "Copy &with Reference": the text copied, then a line that says
// where it came from:
//   referencedCopy("In the beginning", "King James Bible", "Genesis 1:1", 1)
//     -> "In the beginning\n— King James Bible, Genesis 1:1, p. 1"
// A paragraph without a reference, or without a printed page, leaves that
// part out rather than showing an empty one.
QString referencedCopy(const QString &text, const QString &bookName, const QString &reference,
    std::optional<qint32> page);

// Which paragraph of a page an offset of its text (as the page box holds
// it, each paragraph followed by an empty line, LF line breaks) falls in,
// counted from 0; an offset in the empty line after a paragraph belongs to
// the next one, and one past the end to the last.
//   ({"ab", "cd"}, 0) -> 0;  (…, 2) -> 0;  (…, 3) -> 1
int paragraphAtOffset(const QStringList &boxParagraphs, qsizetype offset);
