/*
 * Works out where paragraphs fall on printed pages by simulating word wrap and keeping a running
 * total of lines. place() adds each result of wrappedLineCount to m_linesUsed, so paragraphs must
 * be placed in reading order; pageCount() reads the same total.
 */
#include "pagelayout.h"

namespace {

bool isContinuationByte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int codePointCount(std::string_view text)
{
    int count = 0;
    for (const char c : text)
        count += isContinuationByte(c) ? 0 : 1;
    return count;
}

} // namespace

int wrappedLineCount(std::string_view text, int width)
{
    int lines = 1;
    int column = 0; // characters already on the current line
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t end = text.find(' ', pos);
        int word
            = codePointCount(text.substr(pos, end == std::string_view::npos ? end : end - pos));
        pos = end == std::string_view::npos ? text.size() : end;

        const int needed = column == 0 ? word : column + 1 + word;
        if (needed <= width) {
            column = needed;
            continue;
        }
        if (column > 0) {
            ++lines;
            column = 0;
        }
        // With width 10, 25 characters shrink to 15, then 5, adding two lines. The width must be
        // positive or this never ends.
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

int PageLayout::place(std::string_view paragraph)
{
    // Taken before the lines are added: at 45 lines a page, 44 used gives page 1, 45 gives page 2.
    const int page = int(m_linesUsed / m_linesPerPage) + 1;
    m_linesUsed += wrappedLineCount(paragraph, m_lineWidth);
    return page;
}

int PageLayout::pageCount() const
{
    if (m_linesUsed == 0)
        return 1;
    // Subtracting one keeps an exactly full page from counting as two.
    return int((m_linesUsed - 1) / m_linesPerPage) + 1;
}
