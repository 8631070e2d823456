#include "sqlitetarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's data reaches the disk before the rename makes it the target.
bool flushToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

SqliteTarget::~SqliteTarget()
{
    abandon();
}

QString SqliteTarget::quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString SqliteTarget::failure() const
{
    return QStringLiteral("cannot write %1: %2")
        .arg(QDir::toNativeSeparators(m_targetPath),
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"));
}

bool SqliteTarget::begin(const QString &targetPath,
    const std::function<void(const QString &)> &temporaryFileCreated, QString *error)
{
    m_targetPath = targetPath;
    const QFileInfo target(targetPath);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + QStringLiteral(".XXXXXX.importing"));
    file.setAutoRemove(false);
    if (!file.open()) {
        *error = QStringLiteral("cannot write %1: %2")
                     .arg(QDir::toNativeSeparators(targetPath), file.errorString());
        return false;
    }
    m_temporaryPath = file.fileName();
    // A temporary file is private to its owner; the finished file gets the
    // permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file.handle(), 0666 & ~mask);
    file.close();
    if (temporaryFileCreated)
        temporaryFileCreated(m_temporaryPath);
    if (sqlite3_open_v2(QFile::encodeName(m_temporaryPath).constData(), &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = failure();
        return false;
    }
    // Nothing to roll back into: a failed import throws the whole file away.
    return execute("PRAGMA journal_mode = OFF", error) && execute("PRAGMA synchronous = OFF", error)
        && execute("BEGIN", error);
}

bool SqliteTarget::execute(const char *sql, QString *error)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = failure();
    return false;
}

void SqliteTarget::finishInsert()
{
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
}

bool SqliteTarget::createTable(
    const QString &name, const std::vector<Column> &columns, QString *error)
{
    finishInsert();
    QString create
        = QStringLiteral("CREATE TABLE ") + quotedIdentifier(name) + QStringLiteral(" (");
    QString insert
        = QStringLiteral("INSERT INTO ") + quotedIdentifier(name) + QStringLiteral(" VALUES (");
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) {
            create += QStringLiteral(", ");
            insert += QStringLiteral(", ");
        }
        create += quotedIdentifier(columns[i].name) + u' ' + QLatin1String(columns[i].declaredType);
        insert += u'?' + QString::number(i + 1);
    }
    create += u')';
    insert += u')';
    if (!execute(create.toUtf8().constData(), error))
        return false;
    if (columns.empty())
        return true;
    if (sqlite3_prepare_v2(m_db, insert.toUtf8().constData(), -1, &m_insert, nullptr)
        != SQLITE_OK) {
        *error = failure();
        return false;
    }
    return true;
}

void SqliteTarget::bindNull(int parameter)
{
    sqlite3_bind_null(m_insert, parameter);
}

void SqliteTarget::bindInteger(int parameter, qint64 value)
{
    sqlite3_bind_int64(m_insert, parameter, value);
}

void SqliteTarget::bindReal(int parameter, double value)
{
    sqlite3_bind_double(m_insert, parameter, value);
}

void SqliteTarget::bindText(int parameter, const QString &text)
{
    if (text.isNull()) {
        sqlite3_bind_null(m_insert, parameter);
        return;
    }
    // utf16() of an empty, non-null QString is a valid pointer: it binds ''.
    sqlite3_bind_text16(
        m_insert, parameter, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

void SqliteTarget::bindBlob(int parameter, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        sqlite3_bind_zeroblob(m_insert, parameter, 0); // a null pointer would bind NULL
    else
        sqlite3_bind_blob(
            m_insert, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

bool SqliteTarget::insertRow(QString *error)
{
    const int rc = sqlite3_step(m_insert);
    sqlite3_reset(m_insert);
    sqlite3_clear_bindings(m_insert);
    if (rc == SQLITE_DONE)
        return true;
    *error = failure();
    return false;
}

bool SqliteTarget::commit(QString *error)
{
    finishInsert();
    if (!execute("COMMIT", error))
        return false;
    if (sqlite3_close(m_db) != SQLITE_OK) {
        *error = failure();
        return false;
    }
    m_db = nullptr;
    if (!flushToDisk(m_temporaryPath)
        || std::rename(QFile::encodeName(m_temporaryPath).constData(),
               QFile::encodeName(m_targetPath).constData())
            != 0) {
        *error = QStringLiteral("cannot write %1: %2")
                     .arg(QDir::toNativeSeparators(m_targetPath),
                         QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_temporaryPath.clear();
    return true;
}

void SqliteTarget::abandon()
{
    finishInsert();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    if (!m_temporaryPath.isEmpty()) {
        QFile::remove(m_temporaryPath);
        m_temporaryPath.clear();
    }
}
