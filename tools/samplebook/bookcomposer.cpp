/*
 * Builds a book verse by verse: add() checks the order, has the layout choose the page and appends
 * a paragraph. Layout and last label carry over between calls.
 */
#include "bookcomposer.h"

BookComposer::BookComposer(const std::string &name)
{
    m_book.name = QString::fromStdString(name);
}

bool BookComposer::add(const Verse &verse, std::string *error)
{
    const std::string label = verse.book + ' ' + std::to_string(verse.chapter);
    const bool newChapter = label != m_currentLabel;
    if (newChapter) {
        // Genesis 1, Genesis 2, then Genesis 1 again fails here.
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
    // A chapter may start at any number and skip some: after 3, 5 passes but 3 does not.
    m_lastVerse = verse.number;

    SourceParagraph paragraph;
    paragraph.body = QString::number(verse.number) + u' ' + QString::fromStdString(verse.text);
    paragraph.page = m_layout.place(paragraph.body);
    if (newChapter)
        paragraph.section = QString::fromStdString(label);
    m_book.paragraphs.push_back(std::move(paragraph));
    return true;
}

SourceBook BookComposer::finish()
{
    // Moves the book out, so this call comes last.
    return std::move(m_book);
}
