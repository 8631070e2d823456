/*
 * Builds the texts of the Feast document from paragraphs. feastListLine makes the short line to
 * choose from, feastBlock the full text of one writing, and feastDocumentText joins finished
 * blocks with the marker from feastPageBreakMarker. Both paragraph texts take the page through
 * pageText, so a missing page comes out empty in each.
 */
#include "feast/feastdocument.h"

#include "text/trimblanks.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

QString pageText(const Paragraph &paragraph)
{
    return paragraph.page ? QString::number(*paragraph.page) : QString();
}

// The first `count` characters, never ending inside a character that takes
// two UTF-16 units, so that the list shows no broken half.
QString leftCharacters(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    // With a count of 70, a high surrogate as the 70th unit has its other half in the 71st, so
    // only 69 units are kept.
    if (text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

}

QString feastListLine(const Paragraph &paragraph)
{
    return QStringLiteral("Page: ") + trimBlanks(pageText(paragraph)) + QStringLiteral("    ")
        + leftCharacters(trimBlanks(paragraph.body), 70) + QStringLiteral("...");
}

QString feastBlock(const FeastHeading &heading, const Paragraph &paragraph)
{
    return heading.communityName + QStringLiteral("  -  The Feast of ") + heading.feast + crlf
        + crlf + trimBlanks(paragraph.roman) + QStringLiteral("  ") + paragraph.body + crlf + crlf
        + QStringLiteral("The Orvalis") + QStringLiteral(" p.") + pageText(paragraph);
}

QString feastPageBreakMarker()
{
    return QStringLiteral(
        "---------INSERT PAGE BREAK HERE (HIGHLIGHT THIS LINE AND PRESS CTRL+ENTER)---------");
}

QString feastDocumentText(const QStringList &FeastWritings)
{
    const QString marker = feastPageBreakMarker();
    QString text;
    // Starting at 1 skips the empty entry; a list holding nothing else gives an empty text.
    for (qsizetype k = 1; k < FeastWritings.size(); ++k) {
        text += u'"' + FeastWritings.at(k) + u'"' + crlf;
        text += u'"' + crlf + marker + crlf + u'"' + crlf;
    }
    return text;
}
