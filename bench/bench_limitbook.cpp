#include "benchbook.h"
#include "benchmarks.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <string>

// The book at the format's limit, and the memory's own speed over a book's
// text, the yardstick of every full-book find.
//
// The book at the limit is made once per run from the bench book (the King
// James Bible, 31,102 paragraphs) into a temporary folder, as follows.
// Row i, for i = 0 .. 32,766 (32,767 rows, the most a book holds), takes the
// bench book's rows a = i mod 31,102 and b = (i + 1) mod 31,102, counted in
// stored (rowid) order:
//   ID    = i + 1
//   page  = a's page, plus 1,697 (the bench book's last page) from i = 31,102
//   roman = a's roman (NULL where a's is)
//   body  = a's body, one blank, b's body without its leading verse number
//           (what precedes b's first blank): two verses, 8.7 MB in all, with
//           digits only at the start, so the worst-case patterns still miss
//   note  = NULL
// tblSettings is the bench book's, with ApplicationNumberofParagraphs 32767
// and ApplicationNumberofPages 3394.
namespace {

std::string bodyText(const QString &book)
{
    std::string text;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(QFileInfo(book).absoluteFilePath().toUtf8().constData(), &db,
            SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(
               db, "SELECT body FROM tblMain ORDER BY rowid", -1, &statement, nullptr)
            == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto *body = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            if (body)
                text.append(body, size_t(sqlite3_column_bytes(statement, 0)));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
}

const QString &bookOf(BenchBook book)
{
    return book == BenchBook::AtLimit ? limitBookPath() : benchBookPath();
}

} // namespace

const QString &limitBookPath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("95limit.mdb"));
        if (!folder.isValid() || !QFile::copy(benchBookPath(), file))
            return QString();
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3 *db = nullptr;
        const bool made = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
            && sqlite3_exec(db,
                   "BEGIN;"
                   "CREATE TEMP TABLE verse AS SELECT row_number() OVER (ORDER BY rowid) - 1"
                   " AS k, page, roman, body FROM tblMain;"
                   "DELETE FROM tblMain;"
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n"
                   " WHERE i < 32766)"
                   " INSERT INTO tblMain (ID, page, roman, body, note)"
                   " SELECT i + 1, a.page + CASE WHEN i >= 31102 THEN 1697 ELSE 0 END,"
                   " a.roman, a.body || ' ' || substr(b.body, instr(b.body, ' ') + 1), NULL"
                   " FROM n JOIN verse a ON a.k = i % 31102 JOIN verse b ON b.k = (i + 1) % 31102"
                   " ORDER BY i;"
                   "UPDATE tblSettings SET ApplicationNumberofParagraphs = 32767,"
                   " ApplicationNumberofPages = 3394;"
                   "COMMIT;",
                   nullptr, nullptr, nullptr)
                == SQLITE_OK;
        sqlite3_close(db);
        return made ? file : QString();
    }();
    return path;
}

bool bindBook(DataSource *source, benchmark::State &state, BenchBook book)
{
    if (bookOf(book).isEmpty()) {
        state.SkipWithError("cannot make the book at the format's limit");
        return false;
    }
    return bindWholeBook(source, state, bookOf(book));
}

void memoryScanOfBodyText(benchmark::State &state, BenchBook book, MemoryScan scan)
{
    const std::string text = bodyText(bookOf(book));
    if (text.empty()) {
        state.SkipWithError("cannot read the bodies of the book");
        return;
    }
    // A byte that occurs nowhere, so memchr reads it all.
    char absent = 1;
    while (text.find(absent) != std::string::npos)
        ++absent;
    std::string target(text.size(), '\0');
    for (auto _ : state) {
        if (scan == MemoryScan::Memchr) {
            benchmark::DoNotOptimize(std::memchr(text.data(), absent, text.size()));
        } else {
            std::memcpy(target.data(), text.data(), text.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["bytes"] = double(text.size());
}
