#include "books/paragraphrows.h"

#include "books/sqliteconnection.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<qint32> integerOrNull(const SqliteStatement &row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return qint32(row.integer(column));
}

qint64 pragmaValue(const SqliteConnection &connection, const char *sql)
{
    SqliteStatement pragma(connection, sql);
    return pragma.step() ? pragma.integer(0) : 0;
}

} // namespace

bool readParagraphs(const SqliteConnection &connection, ParagraphNotes notes,
    BookContents *contents, QString *error)
{
    SqliteStatement row(connection,
        notes == ParagraphNotes::Read
            ? "SELECT rowid, ID, page, roman, body, note FROM tblMain ORDER BY rowid"
            : "SELECT rowid, ID, page, roman, body FROM tblMain ORDER BY rowid");
    // The texts are fewer bytes than the file, and the rows no more than the
    // largest rowid as a rule: room reserved but not yet written takes no
    // memory, and the block then grows without being copied.
    const qint64 fileBytes = pragmaValue(connection, "PRAGMA page_count")
        * pragmaValue(connection, "PRAGMA page_size");
    const qint64 lastRowid = pragmaValue(connection, "SELECT max(rowid) FROM tblMain");
    contents->reserve(qsizetype(std::max<qint64>(fileBytes, 0)),
        qsizetype(std::clamp<qint64>(lastRowid, 0, 1 << 16)));
    // One pass over the pages: SQLite's cache would only hold what is read
    // once, so it is kept small while the rows are read.
    const qint64 cacheSize = pragmaValue(connection, "PRAGMA cache_size");
    pragmaValue(connection, "PRAGMA cache_size = 16");
    while (row.step()) {
        contents->append(row.integer(0), integerOrNull(row, 1), integerOrNull(row, 2), row.utf8(3),
            row.utf8(4), notes == ParagraphNotes::Read ? row.text(5) : QString());
    }
    contents->finishLoading();
    pragmaValue(
        connection, QByteArray("PRAGMA cache_size = " + QByteArray::number(cacheSize)).constData());
    if (!row.isValid() || !row.error().isEmpty()) {
        *error = row.error();
        return false;
    }
    return true;
}
