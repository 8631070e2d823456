#pragma once

#include "text/markfolding.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// One row of tblMain. A null QString stands for a NULL field.
struct Paragraph {
    qint64 rowid = 0;
    std::optional<qint32> id;
    std::optional<qint32> page;
    QString roman;
    QString body;
    QString note;
};

enum class TextField { Roman, Body, Note };

// Every paragraph of one book, in stored (reading) order, with case-folded
// copies of the searchable texts made on first use: a find then scans folded
// text without folding 31,000 paragraphs again for every press of "Next".
class BookContents {
public:
    explicit BookContents(std::vector<Paragraph> paragraphs);

    int size() const { return int(m_paragraphs.size()); }
    const Paragraph &at(int index) const { return m_paragraphs[size_t(index)]; }
    int indexOfRowid(qint64 rowid) const { return m_indexByRowid.value(rowid, -1); }

    const QString &text(int index, TextField field) const;
    const QString &folded(int index, TextField field) const;
    // Folded without accents and vowel marks as well (markfolding.h), made
    // on the first find that ignores them.
    const QString &folded(int index, TextField field, Marks marks) const;
    // Makes the folded copies of a field now instead of at its first find.
    void prepareSearch(TextField field, Marks marks = Marks::Keep) const;

    void setNote(int index, const QString &note);

private:
    std::vector<QString> &foldedCache(TextField field, Marks marks = Marks::Keep) const;

    std::vector<Paragraph> m_paragraphs;
    QHash<qint64, int> m_indexByRowid;
    mutable std::vector<QString> m_foldedRoman;
    mutable std::vector<QString> m_foldedBody;
    mutable std::vector<QString> m_foldedNote;
    mutable std::vector<QString> m_barePerField[3]; // roman, body, note without marks
};
