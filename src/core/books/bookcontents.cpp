#include "books/bookcontents.h"

#include "text/likepattern.h"

BookContents::BookContents(std::vector<Paragraph> paragraphs)
    : m_paragraphs(std::move(paragraphs))
{
    m_indexByRowid.reserve(qsizetype(m_paragraphs.size()));
    for (int i = 0; i < size(); ++i)
        m_indexByRowid.insert(m_paragraphs[size_t(i)].rowid, i);
}

const QString &BookContents::text(int index, TextField field) const
{
    const Paragraph &p = at(index);
    switch (field) {
    case TextField::Roman:
        return p.roman;
    case TextField::Body:
        return p.body;
    case TextField::Note:
        break;
    }
    return p.note;
}

std::vector<QString> &BookContents::foldedCache(TextField field, Marks marks) const
{
    if (marks == Marks::Ignore)
        return m_barePerField[int(field)];
    switch (field) {
    case TextField::Roman:
        return m_foldedRoman;
    case TextField::Body:
        return m_foldedBody;
    case TextField::Note:
        break;
    }
    return m_foldedNote;
}

void BookContents::prepareSearch(TextField field, Marks marks) const
{
    std::vector<QString> &cache = foldedCache(field, marks);
    if (!cache.empty())
        return;
    cache.reserve(m_paragraphs.size());
    for (int i = 0; i < size(); ++i)
        cache.push_back(marks == Marks::Ignore ? foldWithoutMarks(text(i, field))
                                               : LikePattern::fold(text(i, field)));
}

const QString &BookContents::folded(int index, TextField field, Marks marks) const
{
    prepareSearch(field, marks);
    return foldedCache(field, marks)[size_t(index)];
}

const QString &BookContents::folded(int index, TextField field) const
{
    prepareSearch(field);
    return foldedCache(field)[size_t(index)];
}

void BookContents::setNote(int index, const QString &note)
{
    m_paragraphs[size_t(index)].note = note;
    if (!m_foldedNote.empty())
        m_foldedNote[size_t(index)] = LikePattern::fold(note);
    std::vector<QString> &bare = m_barePerField[int(TextField::Note)];
    if (!bare.empty())
        bare[size_t(index)] = foldWithoutMarks(note);
}
