/*
 * Builds and edits book files directly through the SQLite C API. writeTestBook() stores the
 * paragraphs in tblMain and, in the same transaction, the totals it gathered on the way in
 * tblSettings; numberedParagraphs() makes regular input for it. readNote() and writeNote() each
 * open and close a connection of their own, so nothing stays open between calls.
 */
#include "testbook.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// A null string becomes NULL while an empty one becomes empty text, so a test can write either.
void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    if (text.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the statement runs.
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

bool writeTestBook(const QString &path, const std::vector<TestParagraph> &paragraphs,
    const TestBookSettings &settings)
{
    // An older book at this path has to go, or CREATE TABLE would fail on the tables it holds.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // The transaction opened here stays open until the COMMIT at the end; after a failure, closing
    // the connection rolls it back.
    bool ok = sqlite3_exec(db,
                  "BEGIN;"
                  "CREATE TABLE tblMain (ID INTEGER NOT NULL UNIQUE, page INTEGER, roman TEXT,"
                  " body TEXT, note TEXT);"
                  "CREATE TABLE tblSettings (ApplicationName TEXT, ApplicationNumberofParagraphs"
                  " INTEGER, ApplicationNumberofPages INTEGER, ApplicationNumberofSections INTEGER,"
                  " ApplicationStartingPage INTEGER, ApplicationSectionsToShow INTEGER);",
                  nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
               "INSERT INTO tblMain (ID, page, roman, body, note) VALUES (?,?,?,?,?)", -1, &insert,
               nullptr)
            == SQLITE_OK;
    int id = 0;
    int highestPage = 0;
    int sections = 0;
    for (const TestParagraph &p : paragraphs) {
        if (!ok)
            break;
        sqlite3_bind_int(insert, 1, ++id);
        if (p.page.isNull()) {
            sqlite3_bind_null(insert, 2);
        } else {
            sqlite3_bind_int(insert, 2, p.page.toInt());
            highestPage = std::max(highestPage, p.page.toInt());
        }
        bindText(insert, 3, p.roman);
        bindText(insert, 4, p.body);
        bindText(insert, 5, p.note);
        sections += p.roman.isEmpty() ? 0 : 1;
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A statement must be reset before it can run again. Its bindings survive that, so every
        // column is bound anew for each paragraph, NULL included.
        sqlite3_reset(insert);
    }
    // Finalizing a null statement does nothing, so this also holds when the prepare was skipped.
    sqlite3_finalize(insert);

    sqlite3_stmt *info = nullptr;
    ok = ok
        && sqlite3_prepare_v2(
               db, "INSERT INTO tblSettings VALUES (?,?,?,?,?,?)", -1, &info, nullptr)
            == SQLITE_OK;
    if (ok) {
        bindText(info, 1, settings.name);
        // A nonzero setting wins over the real count: ten paragraphs with settings.paragraphs at
        // 12 are recorded as 12, which lets a test write totals that disagree with the rows.
        sqlite3_bind_int(
            info, 2, settings.paragraphs ? settings.paragraphs : int(paragraphs.size()));
        sqlite3_bind_int(info, 3, settings.pages ? settings.pages : highestPage);
        sqlite3_bind_int(info, 4, settings.sections ? settings.sections : sections);
        sqlite3_bind_int(info, 5, settings.startingPage);
        sqlite3_bind_int(info, 6, settings.sectionsToShow);
        ok = sqlite3_step(info) == SQLITE_DONE;
    }
    sqlite3_finalize(info);
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::vector<TestParagraph> numberedParagraphs(int count, int perPage, int sectionEvery)
{
    std::vector<TestParagraph> paragraphs;
    for (int i = 0; i < count; ++i) {
        TestParagraph p;
        // Integer division: with perPage 3, indexes 0 to 2 fall on page 1 and index 3 on page 2.
        // perPage must not be 0.
        p.page = 1 + i / perPage;
        // With sectionEvery 5, indexes 0, 5 and 10 start Sections 1, 2 and 3.
        if (sectionEvery > 0 && i % sectionEvery == 0)
            p.roman = QStringLiteral("Section %1").arg(1 + i / sectionEvery);
        p.body = QStringLiteral("Paragraph %1").arg(i + 1);
        paragraphs.push_back(p);
    }
    return paragraphs;
}

// The result is an invalid QVariant when the file cannot be opened, the ID is not there or the
// note is NULL; an empty note gives a valid, empty string.
QVariant readNote(const QString &path, int id)
{
    sqlite3 *db = nullptr;
    QVariant note;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT note FROM tblMain WHERE ID = ?", -1, &stmt, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_int(stmt, 1, id);
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
                note = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return note;
}

bool writeNote(const QString &path, int id, const QString &note)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE tblMain SET note = ?1 WHERE ID = ?2", -1, &stmt, nullptr);
    const QByteArray utf8 = note.toUtf8();
    // Unlike bindText(), this stores a null string as empty text, not as NULL.
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, id);
    // An UPDATE that matches no row also ends with SQLITE_DONE, so only the change count shows
    // that the paragraph was there.
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}
