/*
 * Turns a composed book into a SQLite file: the counts are checked first, then both tables are
 * built in a scratch file, which is closed and renamed over the target. Database owns the
 * connection and Statement owns one prepared statement on it, so each Statement must be gone
 * before Database::close() is called; fillDatabase meets this by keeping its statements local.
 * Failures travel up as false, and writeBook turns them into a message and deletes the scratch
 * file.
 */
#include "bookwriter.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int Largest16BitValue = 32767;
constexpr int StartingPage = 1;
constexpr int SectionsToShow = 3;

const char *const CreateTables = "CREATE TABLE tblMain (ID INTEGER NOT NULL UNIQUE, page INTEGER, "
                                 "roman TEXT, body TEXT, note TEXT);"
                                 "CREATE TABLE tblSettings (ApplicationName TEXT, "
                                 "ApplicationNumberofParagraphs INTEGER, "
                                 "ApplicationNumberofPages INTEGER, "
                                 "ApplicationNumberofSections INTEGER, "
                                 "ApplicationStartingPage INTEGER, "
                                 "ApplicationSectionsToShow INTEGER);";

const char *const InsertParagraph
    = "INSERT INTO tblMain (ID, page, roman, body, note) VALUES (?1, ?2, ?3, ?4, NULL)";

const char *const InsertSettings = "INSERT INTO tblSettings VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

class Database {
public:
    // Closing a null handle does nothing, so this is harmless after close() has cleared m_db.
    ~Database() { sqlite3_close_v2(m_db); }

    bool create(const std::string &path)
    {
        // SQLite usually hands back a handle even when opening fails, which lets lastError() read
        // the reason; that handle still has to be closed.
        return sqlite3_open_v2(
                   path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK;
    }
    bool execute(const char *sql)
    {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Closing reports the last write errors that a still-open handle would hide.
    bool close()
    {
        // While a statement is unfinalized this returns SQLITE_BUSY and the connection stays open,
        // so m_db is kept for lastError() and the destructor.
        const bool closed = sqlite3_close(m_db) == SQLITE_OK;
        if (closed)
            m_db = nullptr;
        return closed;
    }
    std::string lastError() const { return m_db ? sqlite3_errmsg(m_db) : "unknown error"; }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Parameters bind from 1, as in SQLite's manual.
class Statement {
public:
    Statement(Database &db, const char *sql)
    {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    void bind(int index, long long value) { sqlite3_bind_int64(m_stmt, index, value); }
    void bind(int index, const std::string &text)
    {
        // SQLITE_STATIC means SQLite keeps only the pointer: the string must live unchanged until
        // run() has finished, so never pass a temporary.
        sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_STATIC);
    }
    void bindNull(int index) { sqlite3_bind_null(m_stmt, index); }
    // Runs the statement once and makes it ready for the next row.
    bool run()
    {
        const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
        // A stepped statement must be reset before it accepts new bindings. Clearing them also
        // drops the pointers to the last row's text.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return done;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Stops at the first count that is too large, so the message names just that one: 32767 paragraphs
// pass, 32768 give "too many paragraphs (32768); at most 32767".
bool fitsIn16Bits(const ComposedBook &book, std::string *error)
{
    const auto check = [error](long long value, const char *what) {
        if (value <= Largest16BitValue)
            return true;
        *error = std::string("too many ") + what + " (" + std::to_string(value) + "); at most "
            + std::to_string(Largest16BitValue);
        return false;
    };
    return check(static_cast<long long>(book.paragraphs.size()), "paragraphs")
        && check(book.pageCount, "pages") && check(book.sectionCount, "sections");
}

bool fillDatabase(Database &db, const std::string &name, const ComposedBook &book)
{
    // The inserts share one transaction, which spares a commit per row. An early return leaves it
    // open, and closing the connection rolls it back.
    if (!db.execute(CreateTables) || !db.execute("BEGIN"))
        return false;
    Statement paragraphRow(db, InsertParagraph);
    if (!paragraphRow.isValid())
        return false;
    long long id = 0;
    for (const BookParagraph &paragraph : book.paragraphs) {
        paragraphRow.bind(1, ++id);
        paragraphRow.bind(2, paragraph.page);
        if (paragraph.roman)
            paragraphRow.bind(3, *paragraph.roman);
        else
            paragraphRow.bindNull(3);
        paragraphRow.bind(4, paragraph.body);
        if (!paragraphRow.run())
            return false;
    }
    Statement settingsRow(db, InsertSettings);
    if (!settingsRow.isValid())
        return false;
    settingsRow.bind(1, name);
    settingsRow.bind(2, static_cast<long long>(book.paragraphs.size()));
    settingsRow.bind(3, book.pageCount);
    settingsRow.bind(4, book.sectionCount);
    settingsRow.bind(5, StartingPage);
    settingsRow.bind(6, SectionsToShow);
    // run() has reset both statements by now, so no insert is still pending when COMMIT executes.
    return settingsRow.run() && db.execute("COMMIT");
}

void removeQuietly(const std::string &path)
{
    // The error_code overloads do not throw, and a file that does not exist is no error.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path + "-journal", ignored);
}

} // namespace

bool writeBook(
    const std::string &path, const std::string &name, const ComposedBook &book, std::string *error)
{
    if (!fitsIn16Bits(book, error))
        return false;

    // The process id keeps two runs for the same book out of each other's way.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    // A leftover file under the same process id would already hold the tables and make CREATE
    // TABLE fail.
    removeQuietly(temporary);
    {
        Database db;
        if (!db.create(temporary) || !fillDatabase(db, name, book) || !db.close()) {
            *error = "cannot write " + temporary + ": " + db.lastError();
            // The message has to be read before this call, since a successful close clears m_db
            // and lastError() would then say "unknown error".
            db.close();
            removeQuietly(temporary);
            return false;
        }
    }
    std::error_code renameError;
    // The scratch file lies in the target's own directory, so this normally stays a plain rename
    // within one file system, not a copy.
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        *error = "cannot rename " + temporary + " to " + path + ": " + renameError.message();
        removeQuietly(temporary);
        return false;
    }
    return true;
}
