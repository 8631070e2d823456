/*
 * Estimates printed pages by counting wrapped lines: PageLayout keeps one running total of lines,
 * from which page numbers follow by division.
 */
#include "pagelayout.h"

#include "sourcebook.h"

namespace {

// Code points in text: a low surrogate is the second half of one.
int codePointCount(QStringView text)
{
    int count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

} // namespace

// `width` must be at least 1, or the loop that cuts long words would not end.
int wrappedLineCount(QStringView text, int width)
{
    int lines = 1;
    int column = 0; // characters already on the current line
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] == u' ') {
            ++pos;
            continue;
        }
        qsizetype end = text.indexOf(u' ', pos);
        if (end < 0)
            end = text.size();
        int word = codePointCount(text.sliced(pos, end - pos));
        pos = end;

        // A word after the first also costs the blank before it: at width 10, "1 In" and "the"
        // need 4 + 1 + 3 = 8.
        const int needed = column == 0 ? word : column + 1 + word;
        if (needed <= width) {
            column = needed;
            continue;
        }
        if (column > 0) {
            ++lines;
            column = 0;
        }
        while (word > width) {
            word -= width;
            ++lines;
        }
        column = word;
    }
    return lines;
}

PageLayout::PageLayout(int lineWidth, int linesPerPage)
    : m_lineWidth(lineWidth)
    , m_linesPerPage(linesPerPage)
{
}

int PageLayout::place(QStringView paragraph)
{
    // Taken before the paragraph's lines are added, so one that runs over keeps the page it begins
    // on.
    const int page = int(m_linesUsed / m_linesPerPage) + 1;
    m_linesUsed += wrappedLineCount(paragraph, m_lineWidth);
    return page;
}

void PageLayout::breakPage()
{
    const long long onThisPage = m_linesUsed % m_linesPerPage;
    // With 45 lines a page and 50 used, 5 are on this page; adding 40 gives 90, the top of page 3.
    if (onThisPage != 0)
        m_linesUsed += m_linesPerPage - onThisPage;
}

int PageLayout::pageCount() const
{
    if (m_linesUsed == 0)
        return 1;
    // The -1 keeps a full page from counting as two: 45 lines give 1, 46 give 2.
    return int((m_linesUsed - 1) / m_linesPerPage) + 1;
}

void layOutPages(SourceBook *book)
{
    PageLayout layout;
    for (SourceParagraph &paragraph : book->paragraphs)
        paragraph.page = layout.place(paragraph.body);
    book->pagesFromSource = false;
}
