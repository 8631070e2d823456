#pragma once

#include "books/bookfile.h"
#include "text/criterion.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// A bound data source over one book: a database file, a record source (the
// whole of tblMain, or a condition over it) and, once refreshed, a record set
// with a current row. Every change of the current row, a find that matched
// nothing included, raises repositioned() synchronously before the call
// returns, so handlers run nested inside the move that caused them.
//
// The note box edits the current row's note through editNote(); the edit is
// committed to the book before the row changes, and if that fails the row
// does not change at all, so the text stays in the box.
class DataSource : public QObject {
    Q_OBJECT
public:
    enum class Find { First, Next, Previous, Last };
    using Bookmark = qint64;

    using QObject::QObject;

    const QString &databaseFile() const { return m_databaseFile; }
    void setDatabaseFile(const QString &path) { m_databaseFile = path; }

    // No condition means "tblMain": the whole book in stored order.
    const std::optional<Criterion> &recordSource() const { return m_recordSource; }
    void setRecordSource(std::optional<Criterion> condition)
    {
        m_recordSource = std::move(condition);
    }
    bool isWholeBook() const { return !m_recordSource.has_value(); }
    QString recordSourceText() const;

    // Rebuilds the record set from the file, its first row current. On failure
    // the previous record set stays and lastError() says why.
    bool refresh();
    QString lastError() const { return m_lastError; }
    bool isBound() const { return m_contents != nullptr; }
    bool isReadOnly() const { return m_book && m_book->isReadOnly(); }

    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool find(Find direction, const Criterion &criterion);

    bool bof() const { return m_position < 0; }
    bool eof() const { return m_set.empty() || m_position >= recordCount(); }
    bool noMatch() const { return m_noMatch; }
    int recordCount() const { return int(m_set.size()); }
    int position() const { return m_position; }

    std::optional<Bookmark> bookmark() const;
    bool setBookmark(Bookmark bookmark);

    // The row at a position of the record set, every field decoded, or
    // nothing outside it; reading does not move the current row.
    std::optional<Paragraph> paragraphAt(int position) const;
    std::optional<Paragraph> current() const { return paragraphAt(m_position); }
    bool hasRowAt(int position) const { return contentsIndexAt(position) >= 0; }
    // One field of the row at a position, the others left undecoded (a loop
    // over the set reads these); null or nothing outside the set.
    QString textAt(int position, TextField field) const;
    void appendTextAt(int position, TextField field, QString *to) const;
    std::optional<qint32> idAt(int position) const;
    std::optional<qint32> pageAt(int position) const;
    // The whole book behind the record set (a query's too), and where the
    // row at a position of the record set stands in it (-1 outside the set).
    const BookContents *contents() const { return m_contents.get(); }
    int contentsIndexAt(int position) const
    {
        return position >= 0 && position < recordCount() ? m_set[size_t(position)] : -1;
    }
    // The current row's field by name (any letter case); null when the field
    // is NULL, there is no current row, or no such field exists.
    QVariant field(QStringView name) const;

    // The note box's text for the current row: it is written by commitNote,
    // after the empty-note rule (noteToStore), and not at all when the row
    // already holds it.
    void editNote(const QString &text);
    bool hasPendingNote() const { return m_pendingNote.has_value(); }
    enum class NoteCommit {
        BeforeLeaving, // the row is about to change or the window closes: every failure is told
        WhileTyping, // a pause in typing: a failure is told once for the edit
    };
    // Writes a pending note; false when it could not, after noteWriteFailed
    // (a WhileTyping write stays quiet when this edit's failure was told).
    bool commitNote(NoteCommit when = NoteCommit::BeforeLeaving);
    void discardNote() { endEdit(); }

signals:
    void repositioned();
    void noteWriteFailed(const QString &message);
    // The row's note was changed in another copy of the program since this
    // one read it: nothing was written, the row's cached note is now inBook,
    // and typedHere (the box's text) is still pending. Whoever shows the
    // note decides what the box holds next.
    void noteChangedElsewhere(const QString &inBook, const QString &typedHere);

private:
    bool moveTo(int position);
    // The position of the first row from `start` on (or back) that matches, or -1.
    int findFrom(int start, bool forward, const Criterion &criterion) const;
    // Rereads the current row's note from the file as it becomes current.
    void reloadCurrentNote();
    void endEdit();

    QString m_databaseFile;
    std::optional<Criterion> m_recordSource;
    std::shared_ptr<BookFile> m_book;
    std::shared_ptr<BookContents> m_contents;
    std::vector<int> m_set; // indexes into m_contents, in record-set order
    int m_position = -1;
    bool m_noMatch = false;
    QString m_lastError;
    std::optional<QString> m_pendingNote;
    int m_pendingIndex = -1;
    bool m_failureTold = false; // for the pending edit
};
