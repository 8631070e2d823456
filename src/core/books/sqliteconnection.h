#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Owns one SQLite connection. Our headers never include sqlite3.h, so the
// engine's own warnings and macros stay out of the rest of the program.
class SqliteConnection {
public:
    enum class Mode { ReadOnly, ReadWrite };

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Never creates the file: a book that is not there is an error.
    bool open(const QString &path, Mode mode, QString *error);
    bool isReadOnly() const { return m_mode == Mode::ReadOnly; }
    sqlite3 *handle() const { return m_db; }
    QString lastError() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

private:
    sqlite3 *m_db = nullptr;
    Mode m_mode = Mode::ReadOnly;
};

// One prepared statement. Parameters bind from 1, columns read from 0:
// that is SQLite's own convention, kept here so the calls match its manual.
class SqliteStatement {
public:
    SqliteStatement(const SqliteConnection &connection, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    QString error() const { return m_error; }

    void bind(int index, qint64 value);
    void bind(int index, const QString &text); // a null QString binds NULL
    // Returns true while a row is available; on failure false with error() set.
    bool step();
    // Back to before the first step, the bindings kept: the statement can
    // run again, and holds no read transaction meanwhile.
    void reset();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const; // NULL reads as a null QString
    // The text's UTF-8 bytes, valid until the next step; a null view for NULL.
    QByteArrayView utf8(int column) const;

private:
    const SqliteConnection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};
