#include "bookcomposer.h"

bool BookComposer::add(const Verse &verse, std::string *error)
{
    const std::string label = verse.book + ' ' + std::to_string(verse.chapter);
    const bool newChapter = label != m_currentLabel;
    if (newChapter) {
        if (!m_chapterLabels.insert(label).second) {
            *error = "chapter \"" + label + "\" appears twice";
            return false;
        }
        m_currentLabel = label;
    } else if (verse.number <= m_lastVerse) {
        *error = "verse " + std::to_string(verse.number) + " of \"" + label + "\" follows verse "
            + std::to_string(m_lastVerse);
        return false;
    }
    m_lastVerse = verse.number;

    BookParagraph paragraph;
    paragraph.body = std::to_string(verse.number) + ' ' + verse.text;
    paragraph.page = m_layout.place(paragraph.body);
    if (newChapter) {
        paragraph.roman = label;
        ++m_book.sectionCount;
    }
    m_book.paragraphs.push_back(std::move(paragraph));
    return true;
}

ComposedBook BookComposer::finish()
{
    m_book.pageCount = m_layout.pageCount();
    return std::move(m_book);
}
