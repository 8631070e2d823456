#include "notes/notewrite.h"

#include "books/sqliteconnection.h"

namespace {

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
    if (connection.changes() != 1) {
        *error = QStringLiteral("The paragraph is no longer in the book.");
        rollBack(connection);
        return false;
    }
    if (!execute(connection, "COMMIT", error)) {
        rollBack(connection);
        return false;
    }
    return true;
}

bool readNoteFromBook(
    const SqliteConnection &connection, qint64 rowid, QString *note, QString *error)
{
    SqliteStatement row(connection, "SELECT note FROM tblMain WHERE rowid = ?1");
    row.bind(1, rowid);
    if (!row.step()) {
        *error = row.error().isEmpty() ? QStringLiteral("The paragraph is no longer in the book.")
                                       : row.error();
        return false;
    }
    *note = row.text(0);
    return true;
}
