/*
 * Reads and writes the note column of tblMain, each write inside a BEGIN IMMEDIATE transaction.
 * The two single-row writers work on the caller's connection, refuse a read-only one and roll back
 * on any failure after BEGIN. writeNoteOverLastRead also calls readNoteFromBook inside its
 * transaction, to compare before it updates. writeNotesById opens its own connection and finds
 * rows by ID, not rowid.
 */
#include "notes/notewrite.h"

#include "books/sqliteconnection.h"

namespace {

// For statements that return no rows. The result of step() is not used, because it is false at a
// normal end as well as on an error; isValid() and error() decide.
bool execute(const SqliteConnection &connection, const char *sql, QString *error)
{
    SqliteStatement statement(connection, sql);
    statement.step();
    if (!statement.isValid() || !statement.error().isEmpty()) {
        *error = statement.error();
        return false;
    }
    return true;
}

// Takes the ROLLBACK's own error into a throwaway string, so the reason already in the caller's
// *error survives.
void rollBack(const SqliteConnection &connection)
{
    QString ignored;
    execute(connection, "ROLLBACK", &ignored);
}

} // namespace

bool writeNoteToBook(
    const SqliteConnection &connection, qint64 rowid, const QString &note, QString *error)
{
    if (connection.isReadOnly()) {
        *error = QStringLiteral("The book file is read-only.");
        return false;
    }
    // IMMEDIATE takes the write lock at once, so a busy book is waited for
    // here and not found out half-way through.
    if (!execute(connection, "BEGIN IMMEDIATE", error))
        return false;
    SqliteStatement update(connection, "UPDATE tblMain SET note = ?1 WHERE rowid = ?2");
    update.bind(1, note);
    update.bind(2, rowid);
    update.step();
    if (!update.isValid() || !update.error().isEmpty()) {
        *error = update.error();
        rollBack(connection);
        return false;
    }
    // An UPDATE that matches no row is no error in SQLite; only the count of changed rows shows
    // that the rowid is gone.
    if (connection.changes() != 1) {
        *error = QStringLiteral("The paragraph is no longer in the book.");
        rollBack(connection);
        return false;
    }
    // A COMMIT refused because the database is busy leaves the transaction open, and the next
    // BEGIN on this connection would then fail.
    if (!execute(connection, "COMMIT", error)) {
        rollBack(connection);
        return false;
    }
    return true;
}

NoteWrite writeNoteOverLastRead(const SqliteConnection &connection, qint64 rowid,
    const QString &note, const QString &lastRead, QString *inBook, QString *error)
{
    if (connection.isReadOnly()) {
        *error = QStringLiteral("The book file is read-only.");
        return NoteWrite::Failed;
    }
    if (!execute(connection, "BEGIN IMMEDIATE", error))
        return NoteWrite::Failed;
    // Read under the write lock: no other copy can write between this read
    // and the update.
    QString stored;
    if (!readNoteFromBook(connection, rowid, &stored, error)) {
        rollBack(connection);
        return NoteWrite::Failed;
    }
    auto isBlank = [](const QString &text) { return text.trimmed().isEmpty(); };
    const bool unchanged = stored == lastRead || (isBlank(stored) && isBlank(lastRead));
    // A row that already holds the new note is no conflict: with lastRead "a", stored "b" and note
    // "b" the update goes ahead and Written comes back.
    if (!unchanged && stored != note) {
        *inBook = stored;
        rollBack(connection);
        return NoteWrite::ChangedElsewhere;
    }
    SqliteStatement update(connection, "UPDATE tblMain SET note = ?1 WHERE rowid = ?2");
    update.bind(1, note);
    update.bind(2, rowid);
    update.step();
    if (!update.isValid() || !update.error().isEmpty() || connection.changes() != 1) {
        *error = update.error().isEmpty()
            ? QStringLiteral("The paragraph is no longer in the book.")
            : update.error();
        rollBack(connection);
        return NoteWrite::Failed;
    }
    if (!execute(connection, "COMMIT", error)) {
        rollBack(connection);
        return NoteWrite::Failed;
    }
    return NoteWrite::Written;
}

bool readNoteFromBook(
    const SqliteConnection &connection, qint64 rowid, QString *note, QString *error)
{
    SqliteStatement row(connection, "SELECT note FROM tblMain WHERE rowid = ?1");
    row.bind(1, rowid);
    // step() is false both for a missing row and for a failed read; an empty error() marks the
    // missing row.
    if (!row.step()) {
        *error = row.error().isEmpty() ? QStringLiteral("The paragraph is no longer in the book.")
                                       : row.error();
        return false;
    }
    *note = row.text(0);
    return true;
}

bool writeNotesById(
    const QString &bookPath, const std::vector<std::pair<qint64, QString>> &notes, QString *error)
{
    if (notes.empty())
        return true;
    SqliteConnection connection;
    if (!connection.open(bookPath, SqliteConnection::Mode::ReadWrite, error))
        return false;
    SqliteStatement begin(connection, "BEGIN IMMEDIATE");
    begin.step();
    for (const auto &[id, note] : notes) {
        // An ID the book does not have updates no row and does not stop the loop; only an SQLite
        // error undoes the whole batch.
        SqliteStatement update(connection, "UPDATE tblMain SET note = ?1 WHERE ID = ?2");
        update.bind(1, note);
        update.bind(2, id);
        update.step();
        if (!update.isValid() || !update.error().isEmpty()) {
            *error = update.error();
            SqliteStatement rollback(connection, "ROLLBACK");
            rollback.step();
            return false;
        }
    }
    SqliteStatement commit(connection, "COMMIT");
    commit.step();
    if (!commit.error().isEmpty()) {
        *error = commit.error();
        return false;
    }
    return true;
}
