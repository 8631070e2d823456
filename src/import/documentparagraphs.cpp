/*
 * Builds a book's paragraphs from calls made in reading order. Characters gather in m_text until a
 * paragraph or heading end takes them, and each paragraph is held with the physical page it began
 * on. finish comes last: it turns physical pages into printed numbers and moves the paragraphs
 * into the book.
 */
#include "documentparagraphs.h"

#include "pagelayout.h"

#include <algorithm>

void DocumentParagraphs::appendText(QStringView text)
{
    for (const QChar c : text) {
        if (c.isSpace()) {
            // Only noted here and written before the next visible character, so no blank is left
            // at either end: "a  b " gives "a b".
            m_spacePending = true;
            continue;
        }
        if (c == QChar(0x00AD)) // a soft hyphen shows only where a line breaks
            continue;
        // The first character fixes the page, so a paragraph that runs over a page break keeps the
        // page it began on.
        if (m_text.isEmpty())
            m_textPage = m_physicalPage;
        else if (m_spacePending)
            m_text += u' ';
        m_spacePending = false;
        m_text += c;
        m_anyText = true;
    }
}

void DocumentParagraphs::appendSpace()
{
    m_spacePending = true;
}

QString DocumentParagraphs::takeText()
{
    QString text = std::move(m_text);
    m_text.clear();
    m_spacePending = false;
    return text;
}

void DocumentParagraphs::endParagraph()
{
    const int page = m_textPage;
    QString text = takeText();
    // Returning before the label is used lets a heading wait for the next paragraph that has text.
    if (text.isEmpty())
        return;
    Pending pending { page, SourceParagraph {} };
    pending.paragraph.section = std::move(m_section);
    m_section.clear();
    pending.paragraph.body = std::move(text);
    m_paragraphs.push_back(std::move(pending));
}

void DocumentParagraphs::endHeading()
{
    QString text = takeText();
    // An empty heading leaves an earlier label waiting.
    if (!text.isEmpty())
        m_section = std::move(text);
}

void DocumentParagraphs::discardText()
{
    takeText();
}

void DocumentParagraphs::pageBreak()
{
    if (!m_anyText)
        return;
    ++m_physicalPage;
    m_recordedPages = true;
}

void DocumentParagraphs::setNumbering(int physicalPage, int start, bool roman)
{
    // Plain numbers from 1 on the first page are what any layout gives.
    if (physicalPage > 0 || roman || start > 1)
        m_recordedPages = true;
    // A later numbering of the same page replaces the earlier one.
    auto same = std::find_if(m_numberings.begin(), m_numberings.end(),
        [&](const Numbering &numbering) { return numbering.physicalPage == physicalPage; });
    if (same != m_numberings.end())
        *same = Numbering { physicalPage, start, roman };
    else
        m_numberings.push_back(Numbering { physicalPage, start, roman });
}

void DocumentParagraphs::finish(SourceBook *book)
{
    endParagraph();
    std::stable_sort(m_numberings.begin(), m_numberings.end(),
        [](const Numbering &a, const Numbering &b) { return a.physicalPage < b.physicalPage; });
    // The printed number of every physical page up to the last one used.
    const int lastPage = m_paragraphs.empty() ? 0 : m_paragraphs.back().physicalPage;
    // Physical pages only grow, so the last paragraph has the highest and every lookup below stays
    // inside the vector.
    std::vector<int> printed(size_t(lastPage) + 1, 0);
    int number = 0;
    bool roman = false;
    size_t next = 0;
    // With roman figures from page 0 and plain ones starting at 1 from page 4, pages 0 to 5 get 0,
    // 0, 0, 0, 1, 2.
    for (int page = 0; page <= lastPage; ++page) {
        if (next < m_numberings.size() && m_numberings[next].physicalPage <= page) {
            while (next + 1 < m_numberings.size() && m_numberings[next + 1].physicalPage <= page)
                ++next;
            const Numbering &numbering = m_numberings[next++];
            number = numbering.start >= 1 ? numbering.start : number + 1;
            roman = numbering.roman;
        } else {
            ++number;
        }
        // Roman pages still advance number: after four of them, a plain numbering without its own
        // start goes on at 5.
        printed[size_t(page)] = roman ? 0 : number;
    }
    book->paragraphs.reserve(book->paragraphs.size() + m_paragraphs.size());
    for (Pending &pending : m_paragraphs) {
        pending.paragraph.page = printed[size_t(pending.physicalPage)];
        book->paragraphs.push_back(std::move(pending.paragraph));
    }
    m_paragraphs.clear();
    book->pagesFromSource = m_recordedPages;
    if (!book->pagesFromSource)
        layOutPages(book);
}

bool isRomanNumeral(QStringView text)
{
    if (text.isEmpty())
        return false;
    // Only the letters are tested, not their order, so "iix" counts as well.
    const QString lower = text.toString().toLower();
    return std::all_of(lower.cbegin(), lower.cend(), [](QChar c) {
        return c == u'i' || c == u'v' || c == u'x' || c == u'l' || c == u'c' || c == u'd'
            || c == u'm';
    });
}
