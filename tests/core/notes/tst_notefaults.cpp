#include "books/datasource.h"
#include "faultvfs.h"
#include "testbook.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// Every write, sync and lock that saving a note makes, failed in turn: the
// user is told, the note stays pending (in the box), the book stays whole,
// and the same note is saved by the next try once the fault is gone.
class TestNoteFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void faultWhileSavingNoteIsToldAndNoteKept_data();
    void faultWhileSavingNoteIsToldAndNoteKept();

private:
    QString freshBook();

    QTemporaryDir m_folder;
    int m_books = 0;
    int m_counts[3] = {};
};

namespace {
const QString NewNote = QStringLiteral("A note typed, saved while the disk fails");

// The operations one note's save makes, counted on a book of its own.
bool openAt(DataSource &source, const QString &path, int row)
{
    source.setDatabaseFile(path);
    if (!source.refresh())
        return false;
    for (int i = 0; i < row; ++i)
        source.moveNext();
    return true;
}
} // namespace

QString TestNoteFaults::freshBook()
{
    const QString path = m_folder.filePath(QStringLiteral("95book%1.mdb").arg(++m_books));
    writeTestBook(path, numberedParagraphs(50));
    return path;
}

void TestNoteFaults::initTestCase()
{
    FaultVfs &vfs = FaultVfs::install();
    vfs.disarm();
    DataSource source;
    QVERIFY(openAt(source, freshBook(), 7));
    vfs.resetCounts();
    source.editNote(NewNote);
    QVERIFY(source.commitNote());
    for (int op = 0; op < 3; ++op)
        m_counts[op] = vfs.count(FaultVfs::Operation(op));
    qInfo("one note save: %d writes, %d syncs, %d locks", m_counts[0], m_counts[1], m_counts[2]);
    // A journal write, the page, syncs and the locks of BEGIN IMMEDIATE and COMMIT.
    QVERIFY2(m_counts[0] >= 2 && m_counts[1] >= 2 && m_counts[2] >= 2,
        qPrintable(QStringLiteral("%1 writes, %2 syncs, %3 locks")
                       .arg(m_counts[0])
                       .arg(m_counts[1])
                       .arg(m_counts[2])));
}

void TestNoteFaults::faultWhileSavingNoteIsToldAndNoteKept_data()
{
    QTest::addColumn<FaultVfs::Operation>("operation");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("errorCode");

    struct Fault {
        FaultVfs::Operation operation;
        const char *name;
        int errorCode;
    };
    const Fault faults[] = {
        { FaultVfs::Operation::Write, "write fails", SQLITE_IOERR_WRITE },
        { FaultVfs::Operation::Write, "disk full", SQLITE_FULL },
        { FaultVfs::Operation::Sync, "sync fails", SQLITE_IOERR_FSYNC },
        { FaultVfs::Operation::Lock, "lock fails", SQLITE_IOERR_LOCK },
        { FaultVfs::Operation::Lock, "lock busy", SQLITE_BUSY },
    };
    for (const Fault &fault : faults) {
        for (int nth = 1; nth <= m_counts[int(fault.operation)]; ++nth)
            QTest::addRow("%s at %d", fault.name, nth) << fault.operation << nth << fault.errorCode;
    }
}

void TestNoteFaults::faultWhileSavingNoteIsToldAndNoteKept()
{
    QFETCH(FaultVfs::Operation, operation);
    QFETCH(int, nth);
    QFETCH(int, errorCode);

    FaultVfs &vfs = FaultVfs::install();
    vfs.disarm();
    const QString path = freshBook();
    DataSource source;
    QVERIFY(openAt(source, path, 7));
    QSignalSpy told(&source, &DataSource::noteWriteFailed);

    vfs.failAt(operation, nth, errorCode);
    source.editNote(NewNote);
    const bool saved = source.commitNote();
    QVERIFY(vfs.hasFailed());
    vfs.disarm();
    QCOMPARE(integrityCheck(path), QStringLiteral("ok"));
    if (saved) {
        // SQLite may get past a fault after the commit point (a lock given
        // back late, say): then the note is in the file, and nothing is told.
        QCOMPARE(told.count(), 0);
        QCOMPARE(readNote(path, 8).toString(), NewNote);
        return;
    }
    QCOMPARE(told.count(), 1);
    QVERIFY(
        told.first().first().toString().startsWith(QStringLiteral("Your note could not be saved")));
    QVERIFY(source.hasPendingNote());
    QCOMPARE(source.field(u"note").toString(), NewNote);
    QVERIFY(readNote(path, 8).isNull());

    QVERIFY(source.commitNote());
    QVERIFY(!source.hasPendingNote());
    QCOMPARE(readNote(path, 8).toString(), NewNote);
    QCOMPARE(integrityCheck(path), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestNoteFaults)
#include "tst_notefaults.moc"
