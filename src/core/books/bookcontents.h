#pragma once

#include "text/foldedcopy.h"
#include "text/markfolding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>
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
// copies of the searchable texts made on first use (foldedcopy.h): a find then
// scans folded text without folding 31,000 paragraphs again for every press
// of "Next".
//
// The texts are held compactly: every label and body of the book in one
// 8-bit block (Latin-1 when each character of the book fits it, UTF-8
// otherwise), decoded when asked for; a small record per paragraph; the few
// notes a book has apart, as they are edited. A loop over the whole book
// reads the field it needs (id(), page(), isEmpty(), text()), not at(),
// which decodes every field of the paragraph.
class BookContents {
public:
    BookContents() = default;
    explicit BookContents(const std::vector<Paragraph> &paragraphs);

    // Adds a paragraph after the last, its texts as the book stores them
    // (UTF-8; a null view for NULL). finishLoading() follows the last one.
    void append(qint64 rowid, std::optional<qint32> id, std::optional<qint32> page,
        QByteArrayView roman, QByteArrayView body, const QString &note);
    // Room for this many bytes of text and paragraphs, so that the block
    // grows without being copied.
    void reserve(qsizetype textBytes, qsizetype paragraphs);
    // Gives back the room not used and chooses the text block's encoding.
    void finishLoading();

    int size() const { return int(m_rows.size()); }
    Paragraph at(int index) const;
    qint64 rowid(int index) const { return row(index).rowid; }
    std::optional<qint32> id(int index) const;
    std::optional<qint32> page(int index) const;
    QString text(int index, TextField field) const;
    // The same text put at the end of `to`, decoded straight into it.
    void appendText(int index, TextField field, QString *to) const;
    bool isNull(int index, TextField field) const;
    // Null or "".
    bool isEmpty(int index, TextField field) const;
    int indexOfRowid(qint64 rowid) const;

    // The field of every paragraph folded for the find, made at the first
    // find; with Marks::Ignore without accents and vowel marks as well
    // (markfolding.h), made at the first find that ignores them.
    const FoldedCopy &foldedCopy(TextField field, Marks marks = Marks::Keep) const;
    // Makes the folded copy of a field now instead of at its first find.
    void prepareSearch(TextField field, Marks marks = Marks::Keep) const
    {
        foldedCopy(field, marks);
    }

    void setNote(int index, const QString &note);

    // Whether the texts are held as Latin-1 (else as UTF-8).
    bool isLatin1() const { return m_latin1; }

private:
    enum Flag : quint8 {
        NoId = 1,
        NoPage = 2,
        NullRoman = 4,
        NullBody = 8,
        HasNote = 16,
    };
    // 32 bytes: the roman label at start, the body right after it, up to
    // the next paragraph's start.
    struct Row {
        qint64 rowid;
        qint64 start;
        qint32 id;
        qint32 page;
        qint32 romanBytes;
        quint8 flags;
    };

    const Row &row(int index) const { return m_rows[index]; }
    qint64 end(int index) const;
    QString decode(qint64 start, qint64 bytes) const;
    void toLatin1();

    QList<Row> m_rows;
    QByteArray m_text;
    bool m_latin1 = false;
    bool m_rowidsAscend = true;
    QHash<qint64, int> m_indexByRowid; // only when the rowids do not ascend
    // The notes by index, a paragraph without one having a NULL note: in a
    // table while they are few, in a vector of one per paragraph once they
    // are many (a vector read in order is quicker than a table).
    const QString &noteAt(int index) const;
    void keepNote(int index, const QString &note);
    QHash<int, QString> m_notes;
    std::vector<QString> m_everyNote;
    // Per field (roman, body, note), with marks and without.
    mutable std::array<std::unique_ptr<FoldedCopy>, 6> m_foldedCopies;
};
