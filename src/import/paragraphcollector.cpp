/*
 * Holds the latest non-empty heading until a paragraph with text takes it.
 */
#include "paragraphcollector.h"

ParagraphCollector::ParagraphCollector(SourceBook *book)
    : m_book(book)
{
}

void ParagraphCollector::heading(const QString &text)
{
    const QString label = text.simplified();
    if (!label.isEmpty())
        m_pendingSection = label;
}

void ParagraphCollector::paragraph(const QString &text)
{
    QString body = text.simplified();
    if (body.isEmpty())
        return;
    m_book->paragraphs.push_back({ m_page, std::move(m_pendingSection), std::move(body) });
    // A moved-from string has no guaranteed value, so it is emptied explicitly.
    m_pendingSection.clear();
}
