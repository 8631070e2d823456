/*
 * Reads both books whole into maps by ID, compares them in memory and hands the differing notes to
 * writeNotesById in one call, so a book that cannot be read ends the work before anything is
 * written.
 */
#include "books/notecarry.h"

#include "books/sqliteconnection.h"
#include "notes/notewrite.h"

#include <map>
#include <vector>

namespace {

// ID -> note, the first row of an ID that is not unique.
bool readNotes(const QString &path, std::map<qint64, QString> *notes, QString *error)
{
    SqliteConnection connection;
    if (!connection.open(path, SqliteConnection::Mode::ReadOnly, error))
        return false;
    SqliteStatement row(connection, "SELECT ID, note FROM tblMain ORDER BY rowid");
    if (!row.isValid()) {
        *error = row.error();
        return false;
    }
    while (row.step()) {
        const qint64 id = row.integer(0);
        if (!notes->count(id))
            (*notes)[id] = row.text(1);
    }
    // step() returns false at the last row and on a failure alike; only the error text keeps a
    // half-read book from passing as complete.
    if (!row.error().isEmpty()) {
        *error = row.error();
        return false;
    }
    return true;
}

} // namespace

bool carryNotesByID(
    const QString &oldBook, const QString &newBook, NotesCarried *result, QString *error)
{
    std::map<qint64, QString> written;
    std::map<qint64, QString> fresh;
    if (!readNotes(oldBook, &written, error) || !readNotes(newBook, &fresh, error))
        return false;
    std::vector<std::pair<qint64, QString>> updates;
    for (const auto &[id, note] : written) {
        // NULL reads as empty too, so a blank old note never clears a new one.
        if (note.isEmpty())
            continue;
        const auto now = fresh.find(id);
        if (now == fresh.end()) {
            ++result->withoutParagraph;
            continue;
        }
        // Old {5: "a", 7: "b", 9: "c"} against new {5: "a", 7: "x"} gives carried 2, changedInBoth
        // 1, withoutParagraph 1 and one update, ID 7.
        ++result->carried;
        if (now->second == note)
            continue;
        if (!now->second.isEmpty())
            ++result->changedInBoth;
        updates.emplace_back(id, note);
    }
    return writeNotesById(newBook, updates, error);
}
