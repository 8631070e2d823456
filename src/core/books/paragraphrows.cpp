#include "books/paragraphrows.h"

#include "books/sqliteconnection.h"

#include <optional>

namespace {

std::optional<qint32> integerOrNull(const SqliteStatement &row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return qint32(row.integer(column));
}

} // namespace

bool readParagraphs(const SqliteConnection &connection, ParagraphNotes notes,
    std::vector<Paragraph> *paragraphs, QString *error)
{
    SqliteStatement row(connection,
        notes == ParagraphNotes::Read
            ? "SELECT rowid, ID, page, roman, body, note FROM tblMain ORDER BY rowid"
            : "SELECT rowid, ID, page, roman, body FROM tblMain ORDER BY rowid");
    paragraphs->clear();
    while (row.step()) {
        Paragraph p;
        p.rowid = row.integer(0);
        p.id = integerOrNull(row, 1);
        p.page = integerOrNull(row, 2);
        p.roman = row.text(3);
        p.body = row.text(4);
        if (notes == ParagraphNotes::Read)
            p.note = row.text(5);
        paragraphs->push_back(std::move(p));
    }
    if (!row.isValid() || !row.error().isEmpty()) {
        *error = row.error();
        return false;
    }
    return true;
}
