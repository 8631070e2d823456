/*
 * Composes a reader's page from consecutive rows, then derives the window caption and the
 * highlight position from it. composePage gathers the text and page numbers and cuts the text only
 * after its loop, while rowsShown records how many paragraphs survive the cut whole. A source
 * without a current row gives an empty page.
 */
#include "reading/pagecomposer.h"

namespace {
const QString ParagraphEnd = QStringLiteral("\r\n\r\n");
}

ComposedPage composePage(const DataSource &source, int paragraphsPerPage)
{
    ComposedPage page;
    const int start = source.position();
    if (!source.hasRowAt(start))
        return page;
    page.firstPage = source.pageAt(start);
    page.section = source.textAt(start, TextField::Roman);

    int endRow = start;
    for (int n = 0; n < paragraphsPerPage; ++n) {
        if (!source.hasRowAt(start + n))
            break;
        source.appendTextAt(start + n, TextField::Body, &page.text);
        // Measured before the separator is added, so a paragraph ending exactly at character
        // 31,500 still counts as shown. The first counts whatever its length, or paging down would
        // never get past it.
        if (page.text.size() <= PageCharacterLimit || n == 0)
            page.rowsShown = n + 1;
        page.text += ParagraphEnd;
        // The row after the page gives its end page; at the end of the set
        // the last row does.
        endRow = source.hasRowAt(start + n + 1) ? start + n + 1 : start + n;
    }
    page.endPage = source.pageAt(endRow);
    // A following row without a page number must not hide the first page; the caption then shows a
    // single page.
    if (!page.endPage)
        page.endPage = page.firstPage;

    if (page.text.size() > PageCharacterLimit) {
        // The warning is added after the cut, so a truncated text ends up longer than
        // PageCharacterLimit.
        page.text.truncate(PageCharacterLimit);
        page.text += ParagraphEnd + QString(17, u'-') + QStringLiteral("\r\n")
            + QStringLiteral(
                "WARNING: You requested more than 32,000 characters, which is more than "
                "can be displayed. This output has been truncated to 31500 characters.");
        page.truncated = true;
    }
    return page;
}

QString sectionCaption(const QString &bookName, const ComposedPage &page, bool queryMode)
{
    QString caption = QStringLiteral("The Orvalis") + QStringLiteral(": ") + bookName;
    if (!page.section.isEmpty())
        caption += QStringLiteral(" - Section: ") + page.section;
    if (!page.firstPage)
        return caption;
    if (queryMode || page.endPage == page.firstPage)
        return caption + QStringLiteral("  p.") + QString::number(*page.firstPage);
    return caption + QStringLiteral("  pp.") + QString::number(*page.firstPage) + u'-'
        + QString::number(*page.endPage);
}

qsizetype highlightPosition(
    const QString &pageText, const QString &findText, Marks marks, qsizetype *length)
{
    if (findText.size() <= 1)
        return -1;
    // A plain match is as long as the find text. One found without marks can differ in length, so
    // that search gets the pointer to report its own.
    if (length)
        *length = findText.size();
    const qsizetype p = marks == Marks::Ignore ? indexIgnoringMarks(pageText, findText, 0, length)
                                               : pageText.indexOf(findText, 0, Qt::CaseInsensitive);
    return p > 0 ? p : -1;
}
