/*
 * Splits plain text into paragraphs, sections and pages. readText loads and decodes the file and
 * passes the text to readTextFrom, which goes through it line by line, gathers a paragraph until
 * something ends it, and hands it to a ParagraphCollector. Pages come from form feeds if there are
 * any, otherwise from layOutPages at the end.
 */
#include "textreader.h"

#include "pagelayout.h"
#include "paragraphcollector.h"
#include "sourcefile.h"
#include "textdecoding.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// "## Part Two ##" -> "Part Two"; not a heading: a null string.
QString headingText(QStringView line)
{
    // A cheap test that spares ordinary lines the regular expression.
    if (!line.trimmed().startsWith(u'#'))
        return {};
    static const QRegularExpression heading(QStringLiteral("^ {0,3}#{1,6}(?:[ \\t]+(.*?))?"
                                                           "(?:[ \\t]+#+)?[ \\t]*$"));
    const QRegularExpressionMatch match = heading.match(line);
    if (!match.hasMatch())
        return {};
    const QString text = match.captured(1);
    // A bare "##" captures nothing, which gives a null string; it is made empty instead, because
    // null means "no heading" to the caller.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

void readTextFrom(const QString &text, SourceBook *book, const ImportProgress &progress)
{
    ParagraphCollector collector(book);
    QString paragraph;
    bool formFeeds = false;
    int reported = -1;
    const auto flush = [&] {
        collector.paragraph(paragraph);
        paragraph.clear();
    };

    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r' && text[end] != u'\f')
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        const QString heading = headingText(line);
        if (!heading.isNull()) {
            // The paragraph above goes out first, so that it stays in the section it was written
            // under.
            flush();
            collector.heading(heading);
        } else if (line.trimmed().isEmpty()) {
            flush();
        } else {
            paragraph += u' ';
            paragraph += line;
        }
        if (end < text.size()) {
            if (text[end] == u'\f') {
                // Flushed before the page number rises, so the text in front of the form feed
                // stays on the old page.
                flush();
                formFeeds = true;
                // A form feed before any text starts no page of its own.
                if (!book->paragraphs.empty())
                    collector.setPage(collector.page() + 1);
            } else if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') {
                // "\r\n" is one break; taken as two, it would show an empty line and end the
                // paragraph after each line.
                ++end;
            }
        }
        start = end + 1;
        const int percent = int(start * 100 / text.size());
        if (progress && percent != reported) {
            reported = percent;
            // After a last line without a break, start is one past the size: 10 characters give 11
            // * 100 / 10 = 110, hence the limit.
            progress(std::min(percent, 100));
        }
    }
    flush();
    if (formFeeds)
        book->pagesFromSource = true;
    else
        layOutPages(book);
}

bool readText(const QString &path, SourceBook *book, const ImportProgress &progress, QString *error)
{
    QByteArray bytes;
    DecodedText decoded;
    if (!readSourceFile(path, &bytes, error) || !decodeText(bytes, &decoded, error))
        return false;
    // Releases the raw bytes before the book is built from the decoded text.
    bytes.clear();
    book->name = nameFromFileName(path);
    readTextFrom(decoded.text, book, progress);
    book->remark = QStringLiteral("read as ") + decoded.encoding;
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("holds no text");
        return false;
    }
    return true;
}
