#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite file an import writes: built under a temporary name beside the
// target, in one transaction, and renamed over the target only by commit().
class SqliteTarget {
public:
    struct Column {
        QString name;
        const char *declaredType; // INTEGER, REAL, TEXT or BLOB
    };

    SqliteTarget() = default;
    ~SqliteTarget(); // abandons an import that was not committed
    SqliteTarget(const SqliteTarget &) = delete;
    SqliteTarget &operator=(const SqliteTarget &) = delete;

    bool begin(const QString &targetPath,
        const std::function<void(const QString &)> &temporaryFileCreated, QString *error);
    // Creates the table and prepares the insert of its rows; the parameters
    // of the insert are numbered from 1 in column order.
    bool createTable(const QString &name, const std::vector<Column> &columns, QString *error);

    void bindNull(int parameter);
    void bindInteger(int parameter, qint64 value);
    void bindReal(int parameter, double value);
    void bindText(int parameter, const QString &text); // a null QString binds NULL
    void bindBlob(int parameter, const QByteArray &bytes); // empty stays an empty blob
    bool insertRow(QString *error);

    bool commit(QString *error);
    void abandon();

    // "tbl""x" for tbl"x: quoted as an SQLite identifier.
    static QString quotedIdentifier(const QString &name);

private:
    bool execute(const char *sql, QString *error);
    QString failure() const;
    void finishInsert();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    QString m_targetPath;
    QString m_temporaryPath;
};
