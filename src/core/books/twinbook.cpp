#include "books/twinbook.h"

#include "books/sqliteconnection.h"
#include "notes/notewrite.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>

#include <map>
#include <optional>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr qint64 ChecksumBytes = 64 * 1024;

using Notes = std::map<qint64, std::optional<QString>>; // ID -> note (nullopt: NULL)
using NoteDigests = std::map<qint64, std::optional<QString>>; // ID -> digest of the note

struct TwinFiles {
    QString twin, backup, source, notes, setAside, lock, making, ready;

    explicit TwinFiles(const QString &base)
        : twin(base + QStringLiteral(".sqlite"))
        , backup(base + QStringLiteral(".backup.sqlite"))
        , source(base + QStringLiteral(".source.json"))
        , notes(base + QStringLiteral(".notes.json"))
        , setAside(base + QStringLiteral(".notes-set-aside.txt"))
        , lock(base + QStringLiteral(".lock"))
        , making(base + QStringLiteral(".making.sqlite"))
        , ready(base + QStringLiteral(".ready.sqlite"))
    {
    }
};

std::optional<QString> digestOf(const std::optional<QString> &note)
{
    if (!note)
        return std::nullopt;
    return QString::fromLatin1(
        QCryptographicHash::hash(note->toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The notes of a book by ID into *notes; none when the file holds no tblMain
// (an Access file that is not a book). False, with *error set, when notes
// are there but cannot all be read: a damaged page must not pass for a book
// without notes. Opened for writing, so that a journal left by a stopped copy
// is rolled back before anything is read.
bool readNotes(const QString &path, Notes *notes, QString *error)
{
    notes->clear();
    SqliteConnection connection;
    if (!connection.open(path, SqliteConnection::Mode::ReadWrite, error))
        return false;
    SqliteStatement table(
        connection, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'tblMain'");
    if (!table.step()) {
        *error = table.error();
        return false;
    }
    if (table.integer(0) == 0)
        return true;
    SqliteStatement row(connection, "SELECT ID, note FROM tblMain ORDER BY rowid");
    while (row.step()) {
        if (row.isNull(0))
            continue;
        const qint64 id = row.integer(0);
        if (!notes->count(id)) // the first row of an ID that is not unique
            (*notes)[id] = row.isNull(1) ? std::nullopt : std::optional<QString>(row.text(1));
    }
    if (!row.isValid() || !row.error().isEmpty()) {
        *error = row.error().isEmpty() ? QStringLiteral("tblMain cannot be read") : row.error();
        return false;
    }
    return true;
}

bool writeJson(const QString &path, const QJsonObject &object)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeNoteDigests(const QString &path, const Notes &notes)
{
    QJsonObject object;
    for (const auto &[id, note] : notes) {
        const auto digest = digestOf(note);
        object.insert(QString::number(id), digest ? QJsonValue(*digest) : QJsonValue());
    }
    return writeJson(path, object);
}

NoteDigests readNoteDigests(const QString &path)
{
    NoteDigests digests;
    const QJsonObject object = readJson(path);
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        if (ok)
            digests[id] = it.value().isString() ? std::optional<QString>(it.value().toString())
                                                : std::nullopt;
    }
    return digests;
}

QJsonObject stampJson(const QString &original, const TwinSourceStamp &stamp)
{
    return QJsonObject { { QStringLiteral("original"), original },
        { QStringLiteral("size"), stamp.size }, { QStringLiteral("modifiedMs"), stamp.modifiedMs },
        { QStringLiteral("checksum"), QString::fromLatin1(stamp.checksum.toHex()) } };
}

TwinSourceStamp stampFromJson(const QJsonObject &object)
{
    TwinSourceStamp stamp;
    stamp.size = object.value(QStringLiteral("size")).toInteger(-1);
    stamp.modifiedMs = object.value(QStringLiteral("modifiedMs")).toInteger(-1);
    stamp.checksum
        = QByteArray::fromHex(object.value(QStringLiteral("checksum")).toString().toLatin1());
    return stamp;
}

struct CarryOver {
    int carried = 0;
    int changedInBoth = 0;
    std::vector<std::pair<qint64, QString>> withoutParagraph; // ID, note
};

// Every note of the old twin that differs from the note as last made is
// written into the new twin by ID. A note the original has changed too keeps
// the twin's text, and is counted.
bool carryNotesOver(const QString &oldTwin, const NoteDigests &asMade, const QString &newTwin,
    CarryOver *result, QString *error)
{
    Notes written;
    Notes fresh;
    if (!readNotes(oldTwin, &written, error)) {
        error->prepend(QStringLiteral("the notes written here cannot be read: "));
        return false;
    }
    if (!readNotes(newTwin, &fresh, error))
        return false;
    std::vector<std::pair<qint64, QString>> updates; // a null note for NULL
    for (const auto &[id, note] : written) {
        const auto made = asMade.find(id);
        const std::optional<QString> madeDigest
            = made == asMade.end() ? std::nullopt : made->second;
        if (digestOf(note) == madeDigest)
            continue; // not written since the last make
        const auto now = fresh.find(id);
        if (now == fresh.end()) {
            // A note cleared here has nothing to keep.
            if (note && !note->isEmpty())
                result->withoutParagraph.emplace_back(id, *note);
            continue;
        }
        ++result->carried;
        if (now->second == note)
            continue;
        if (digestOf(now->second) != madeDigest)
            ++result->changedInBoth;
        updates.emplace_back(id, note ? *note : QString());
    }
    return writeNotesById(newTwin, updates, error);
}

// Adds the notes to the end of the book's file of notes set aside, made
// when there is none; nothing in it is ever written over. Each note is a
// block of plain text, its lines indented, so that no note can be taken for
// the start of another:
//
//   Book: 95book.mdb (/home/ann/books/95book.mdb)
//   ID: 5
//   Date: 2027-05-08
//   Note:
//       the note's first line
//       its second line
bool setNotesAside(const QString &path, const QString &original, const QDate &today,
    const std::vector<std::pair<qint64, QString>> &notes, QString *error)
{
    const QFileInfo book(original);
    QString text;
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0)
        text += QStringLiteral("Notes written in The Orvalis whose paragraphs are no longer in "
                               "the book. New ones are added at the end.\r\n\r\n");
    for (const auto &[id, note] : notes) {
        QString body = note;
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        body.replace(u'\r', u'\n');
        body.replace(u'\n', QStringLiteral("\r\n    "));
        text += QStringLiteral("Book: %1 (%2)\r\nID: %3\r\nDate: %4\r\nNote:\r\n    %5\r\n\r\n")
                    .arg(book.fileName(), book.absoluteFilePath(), QString::number(id),
                        today.toString(Qt::ISODate), body);
    }
    const QByteArray bytes = text.toUtf8();
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    qint64 done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        ok = written > 0;
        done += ok ? written : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        *error = QStringLiteral("cannot keep the notes set aside in %1: %2")
                     .arg(QDir::toNativeSeparators(path),
                         QString::fromLocal8Bit(std::strerror(errno)));
    if (fd >= 0)
        ::close(fd);
    return ok;
}

bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

TwinLease::~TwinLease()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

TwinSourceStamp TwinSourceStamp::of(const QString &path)
{
    TwinSourceStamp stamp;
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists() || !file.open(QIODevice::ReadOnly))
        return stamp;
    stamp.size = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    stamp.checksum = QCryptographicHash::hash(file.read(ChecksumBytes), QCryptographicHash::Sha256);
    return stamp;
}

TwinBooks::TwinBooks(QString folder, MakeTwin makeTwin)
    : m_folder(std::move(folder))
    , m_makeTwin(std::move(makeTwin))
{
}

QString TwinBooks::twinPath(const QString &original) const
{
    const QFileInfo info(original);
    const QByteArray key = QFile::encodeName(info.absoluteFilePath());
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(12));
    return m_folder + u'/' + info.completeBaseName() + u'-' + hash + QStringLiteral(".sqlite");
}

TwinOutcome TwinBooks::prepare(const QString &original)
{
    TwinOutcome outcome;
    QString base = twinPath(original);
    base.chop(int(QStringLiteral(".sqlite").size()));
    const TwinFiles files(base);
    outcome.twinPath = files.twin;

    if (!QDir().mkpath(m_folder)) {
        outcome.error = QStringLiteral("cannot make the folder %1").arg(m_folder);
        return outcome;
    }
    const int fd
        = ::open(QFile::encodeName(files.lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        outcome.error = QStringLiteral("cannot open %1").arg(files.lock);
        return outcome;
    }
    auto lease = std::make_shared<TwinLease>(fd);
    const TwinSourceStamp current = TwinSourceStamp::of(original);
    if (current.size < 0) {
        outcome.error = QStringLiteral("the original cannot be read");
        return outcome;
    }
    auto isFresh = [&] {
        return QFileInfo::exists(files.twin) && stampFromJson(readJson(files.source)) == current;
    };

    // Another copy of the program has the twin open, or is making it: use
    // what is there, after waiting for a maker to finish.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        QElapsedTimer waited;
        waited.start();
        while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            if (waited.elapsed() > m_waitMs) {
                outcome.error = QStringLiteral("another copy of the program is still making it");
                return outcome;
            }
            QThread::msleep(50);
        }
        if (!QFileInfo::exists(files.twin)) {
            outcome.error = QStringLiteral("another copy of the program could not make it");
            return outcome;
        }
        outcome.kind = isFresh() ? TwinOutcome::Kind::Fresh : TwinOutcome::Kind::StaleInUse;
        outcome.lease = lease;
        return outcome;
    }

    // A stop between the two renames below leaves the finished new twin
    // ready but not yet in place.
    QFile::remove(files.making);
    if (!QFileInfo::exists(files.twin) && QFileInfo::exists(files.ready))
        replaceFile(files.ready, files.twin);
    QFile::remove(files.ready);

    if (isFresh()) {
        ::flock(fd, LOCK_SH);
        outcome.kind = TwinOutcome::Kind::Fresh;
        outcome.lease = lease;
        return outcome;
    }

    // A changed original that cannot be made again must not hide the book
    // and the notes of its earlier twin.
    auto keepEarlierTwin = [&](const QString &reason) {
        QFile::remove(files.making);
        outcome.error = reason;
        if (QFileInfo::exists(files.twin)) {
            ::flock(fd, LOCK_SH);
            outcome.kind = TwinOutcome::Kind::KeptAfterFailure;
            outcome.lease = lease;
        }
        return outcome;
    };
    QString error;
    if (!m_makeTwin(original, files.making, &error))
        return keepEarlierTwin(error);
    Notes asImported;
    if (!readNotes(files.making, &asImported, &error))
        return keepEarlierTwin(QStringLiteral("the new import cannot be read: ") + error);
    const bool remake = QFileInfo::exists(files.twin);
    if (remake) {
        CarryOver carried;
        if (!carryNotesOver(
                files.twin, readNoteDigests(files.notes), files.making, &carried, &error)) {
            QFile::remove(files.making);
            if (!error.startsWith(QStringLiteral("the notes written here")))
                error.prepend(QStringLiteral("the notes cannot be carried over: "));
            outcome.error = error;
            return outcome;
        }
        // Kept before the old twin can be replaced: they are in no other
        // file that lasts.
        if (!carried.withoutParagraph.empty()) {
            static const SystemClock systemClock;
            const Clock &clock = m_clock ? *m_clock : systemClock;
            if (!setNotesAside(
                    files.setAside, original, clock.today(), carried.withoutParagraph, &error))
                return keepEarlierTwin(error);
            outcome.setAsidePath = files.setAside;
        }
        outcome.carriedNotes = carried.carried;
        outcome.notesChangedInBoth = carried.changedInBoth;
        outcome.notesWithoutParagraph = int(carried.withoutParagraph.size());
    }
    // The notes as made and the original's stamp go first: should the
    // program stop before the stamp, the next start makes the twin again and
    // carries the same notes over once more, losing none.
    if (!writeNoteDigests(files.notes + QStringLiteral(".next"), asImported)
        || !replaceFile(files.making, files.ready)
        || (remake && !replaceFile(files.twin, files.backup))
        || !replaceFile(files.ready, files.twin)
        || !replaceFile(files.notes + QStringLiteral(".next"), files.notes)
        || !writeJson(files.source, stampJson(QFileInfo(original).absoluteFilePath(), current))) {
        outcome.error = QStringLiteral("cannot write in %1").arg(m_folder);
        return outcome;
    }
    ::flock(fd, LOCK_SH);
    outcome.kind = remake ? TwinOutcome::Kind::Remade : TwinOutcome::Kind::Made;
    if (remake)
        outcome.backupPath = files.backup;
    outcome.lease = lease;
    return outcome;
}
