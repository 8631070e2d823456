/*
 * Builds the headers list by walking a data source by row number, from its current row or, in
 * query mode, from row 0. Each row becomes a text line and a 16-bit ID, appended together so that
 * both lists keep the same index. The walk ends at the last row, at the line limit or at an ID
 * that does not fit, and the result says which of the two ID cases stopped it.
 */
#include "reading/headerslist.h"

#include "books/datasource.h"
#include "text/trimblanks.h"

#include <limits>

namespace {

// The first `count` characters, a character outside the Basic Multilingual
// Plane counting as one and never cut in half.
QString firstCharacters(const QString &text, int count)
{
    qsizetype end = 0;
    // A high surrogate takes the unit after it along; one that ends the text counts alone, which
    // keeps `end` within the text.
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.first(end);
}

constexpr qint32 LargestHeaderId = std::numeric_limits<qint16>::max();

// Gives nothing for a missing ID as well as for one outside 16 bits, so that the cast never
// changes a value.
std::optional<qint16> headerId(const Paragraph &paragraph)
{
    if (!paragraph.id || *paragraph.id < std::numeric_limits<qint16>::min()
        || *paragraph.id > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(*paragraph.id);
}

} // namespace

QString headerLine(const Paragraph &paragraph)
{
    QString line = QStringLiteral(" Page: ");
    if (paragraph.page)
        line += QString::number(*paragraph.page);
    line += QStringLiteral("  ");
    line += firstCharacters(trimBlanks(paragraph.body), HeaderBodyLength);
    line += QStringLiteral("...");
    return line;
}

QString headersEndMessage()
{
    return QStringLiteral("Paragraphs after this one cannot be listed: their ID is above 32,767.");
}

QString headersCaption(int lines, bool queryMode, bool limitReached)
{
    // The limit is tested first, so it decides the caption in query mode too.
    if (limitReached)
        return QStringLiteral("Only 500 headers can be shown");
    const QString count = QString::number(lines);
    if (queryMode)
        return QStringLiteral("Headers from your 'Query' (") + count
            + QStringLiteral(" displayed)");
    return QStringLiteral("All headers from current page onward (") + count
        + QStringLiteral(" displayed)");
}

HeadersFill fillHeaders(DataSource &source, bool &pageBusy, bool &sectionListBusy)
{
    HeadersFill fill;
    pageBusy = true;
    sectionListBusy = true;
    const bool queryMode = !source.isWholeBook();
    const int start = queryMode ? 0 : source.position();
    // With no row to start from, the result is an empty list under the design caption, with
    // neither failure flag set.
    if (!source.hasRowAt(start)) {
        sectionListBusy = false;
        pageBusy = false;
        return fill;
    }
    bool limitReached = false;
    for (int row = start; source.hasRowAt(row); ++row) {
        // The fields a line shows, the others left undecoded.
        const std::optional<Paragraph> paragraph = Paragraph { 0, source.idAt(row),
            source.pageAt(row), QString(), source.textAt(row, TextField::Body), QString() };
        // This must come before headerId(), which also refuses large IDs: 40,000 would then count
        // as a failure and throw the user out of the query.
        if (paragraph->id && *paragraph->id > LargestHeaderId) {
            fill.endedAtLargeId = true;
            break;
        }
        const std::optional<qint16> id = headerId(*paragraph);
        // The failing row gets no line: there would be no ID to go to.
        if (!id) {
            // The lines gathered so far stay in the result, under the design caption. Both flags
            // are cleared before the refresh, so that whatever it sets off does not find the page
            // still busy.
            fill.failed = true;
            sectionListBusy = false;
            pageBusy = false;
            source.setRecordSource(std::nullopt);
            source.refresh();
            return fill;
        }
        fill.lines.append(headerLine(*paragraph));
        fill.ids.push_back(*id);
        // The walk stops without looking for another row, so exactly 500 rows also give the limit
        // caption.
        if (fill.lines.size() == HeadersLimit) {
            limitReached = true;
            break;
        }
    }
    sectionListBusy = false;
    fill.caption = headersCaption(int(fill.lines.size()), queryMode, limitReached);
    pageBusy = false;
    return fill;
}
