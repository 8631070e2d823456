/*
 * Checks that notes and bookmarks outlive a killed program, and that two programs can share one
 * book, using real child processes. start() launches a copy that is driven over its standard
 * streams: the test writes one command a line and the copy prints its answer, closed by "done".
 * send() makes one such exchange and readUntil() collects the lines. Results are checked by
 * reading the book file directly, by asking a copy, or both. Copies started in one test share a
 * home directory and so open the same book.
 */
#include "testbook.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// Starts the program as a child process with a home of its own, types into
// it through its script, kills it with SIGKILL and starts it again: what the
// user saw saved must still be there.
class TestCrashProof : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noteLeftForThePauseBeforeTheKillIsInTheBook();
    void bookmarkAddedBeforeTheKillIsInTheMenu();
    void twoCopiesWritingNotesLoseNoneAndKeepTheBookSound();
    void aNoteChangedInAnotherCopyIsNotWrittenOver();

private:
    QString book() const
    {
        // Has to agree with the XDG_DATA_HOME that start() sets, or the tests would read another
        // file than the program writes.
        return m_home.filePath(QStringLiteral(".local/share/orvalis/95crash.mdb"));
    }
    QProcess *start();
    // Sends a command and returns the lines printed up to its "done".
    QStringList send(QProcess *program, const QString &command, int timeoutMs = 20000);
    static QStringList readUntil(QProcess *program, const QString &last, int timeoutMs);

    QTemporaryDir m_home;
    // Each QProcess is held by pointer and keeps its address when the vector grows, so what
    // start() returned earlier stays valid until cleanup().
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

void TestCrashProof::init()
{
    // The directory is shared by the tests of this class, so it is emptied first. A bookmark left
    // by one test would otherwise turn up in the menu of the next.
    QDir(m_home.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral(".local/share/orvalis"))));
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral(".config"))));
    QVERIFY(writeTestBook(book(), numberedParagraphs(100, 3, 6)));
}

void TestCrashProof::cleanup()
{
    for (auto &program : m_programs) {
        // Programs that a test has already ended are still in the list; for them both calls return
        // at once.
        program->kill();
        program->waitForFinished();
    }
    m_programs.clear();
}

QProcess *TestCrashProof::start()
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME alone is not enough: XDG variables inherited from the environment would take precedence
    // over it and lead the program to the user's own files.
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
    // Lets the program run its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(m_home.path());
    // Error output goes straight to the test's own, so standard output carries just the answers
    // that readUntil() compares.
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(ORVALIS_DRIVEN_PROGRAM), QStringList());
    if (!program->waitForStarted())
        return nullptr;
    const QStringList lines = readUntil(program.get(), QStringLiteral("ready"), 20000);
    // After a timeout or an early exit the last line is something other than "ready". The process
    // is then still owned by the local pointer, whose end also ends the child.
    if (lines.isEmpty() || lines.last() != QLatin1String("ready"))
        return nullptr;
    m_programs.push_back(std::move(program));
    return m_programs.back().get();
}

QStringList TestCrashProof::readUntil(QProcess *program, const QString &last, int timeoutMs)
{
    QStringList lines;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        // The lines already received are taken before the state is looked at, so what a program
        // printed just before it ended is not lost. Lines after the awaited one stay unread for
        // the next call.
        while (program->canReadLine()) {
            // Trimming drops the line end and turns a blank line into an empty string, which the
            // three-line "note" answer in the last test relies on.
            lines << QString::fromUtf8(program->readLine()).trimmed();
            if (lines.last() == last)
                return lines;
        }
        if (program->state() != QProcess::Running)
            break;
        // Waits in short slices so that the time limit and the state of the program are looked at
        // again at least about every tenth of a second.
        program->waitForReadyRead(100);
    }
    // Reached without the awaited line, after a timeout or the end of the program. Callers notice
    // this by the last entry.
    return lines;
}

QStringList TestCrashProof::send(QProcess *program, const QString &command, int timeoutMs)
{
    program->write((command + u'\n').toUtf8());
    program->waitForBytesWritten();
    QStringList lines = readUntil(program, QStringLiteral("done"), timeoutMs);
    // A command that prints nothing of its own gives an empty list. One that is not answered in
    // time gets an extra line naming it, so a compare with the expected lines fails and shows
    // which command it was.
    if (!lines.isEmpty() && lines.last() == QLatin1String("done"))
        lines.removeLast();
    else
        lines << QStringLiteral("(no answer to \"%1\")").arg(command);
    return lines;
}

void TestCrashProof::noteLeftForThePauseBeforeTheKillIsInTheBook()
{
    QProcess *program = start();
    QVERIFY(program);
    QCOMPARE(send(program, QStringLiteral("type Saved by the pause")), QStringList());
    // The write comes about two seconds after the last key, the program
    // still running; then it is killed.
    QTRY_COMPARE_WITH_TIMEOUT(
        readNote(book(), 1).toString(), QStringLiteral("Saved by the pause"), 10000);
    program->kill(); // SIGKILL: no close, no note written on the way out
    QVERIFY(program->waitForFinished());
    QCOMPARE(readNote(book(), 1).toString(), QStringLiteral("Saved by the pause"));

    // A new process can know the note only from the book. It opens on paragraph 1, so "note"
    // prints that paragraph's note.
    program = start();
    QVERIFY(program);
    QCOMPARE(send(program, QStringLiteral("note")), QStringList { "note: Saved by the pause" });
}

void TestCrashProof::bookmarkAddedBeforeTheKillIsInTheMenu()
{
    QProcess *program = start();
    QVERIFY(program);
    QCOMPARE(send(program, QStringLiteral("goto 40")), QStringList());
    QCOMPARE(send(program, QStringLiteral("bookmark Kept through a crash")), QStringList());
    // Killed straight after the answer, without a pause: the bookmark has to be stored by the time
    // the command says "done".
    program->kill();
    QVERIFY(program->waitForFinished());

    program = start();
    QVERIFY(program);
    QCOMPARE(send(program, QStringLiteral("menu")), QStringList { "menu: Kept through a crash" });
}

void TestCrashProof::twoCopiesWritingNotesLoseNoneAndKeepTheBookSound()
{
    QProcess *first = start();
    QProcess *second = start();
    QVERIFY(first && second);
    // The halves do not overlap, so no copy has a reason to replace the other's note and each of
    // the 100 notes must be found afterwards.
    first->write("notes 1 50 first\n");
    second->write("notes 51 100 second\n");
    const QStringList firstLines = readUntil(first, QStringLiteral("done"), 60000);
    const QStringList secondLines = readUntil(second, QStringLiteral("done"), 60000);
    // readUntil() keeps the closing "done", which send() would have removed.
    QCOMPARE(firstLines, QStringList { "done" });
    QCOMPARE(secondLines, QStringList { "done" });
    QCOMPARE(send(first, QStringLiteral("quit")), QStringList());
    QCOMPARE(send(second, QStringLiteral("quit")), QStringList());
    // Both copies must have ended before the book is read, so that nothing is still being written.
    QVERIFY(first->waitForFinished());
    QVERIFY(second->waitForFinished());

    for (int id = 1; id <= 100; ++id) {
        // Id 50 gives "first 50" and id 51 gives "second 51".
        const QString expected = QStringLiteral("%1 %2").arg(id <= 50 ? "first" : "second").arg(id);
        QCOMPARE(readNote(book(), id).toString(), expected);
    }
    sqlite3 *db = nullptr;
    // Opened without the create flag, so a missing book is an error and not a new empty database
    // that would pass the check.
    QCOMPARE(sqlite3_open_v2(book().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt *check = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    // A sound database answers with the single row "ok" and a damaged one with descriptions of its
    // errors, so the first row is enough to decide.
    QCOMPARE(sqlite3_step(check), SQLITE_ROW);
    // The text belongs to the statement and must be copied before sqlite3_finalize(). The verdict
    // is compared only after closing, so a failure there leaves nothing open.
    const QString verdict
        = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    sqlite3_close(db);
    QCOMPARE(verdict, QStringLiteral("ok"));
}

// Two copies on one book: the first writes a note on paragraph 1 while the
// second still holds the note it read at its start. The second's write is
// refused, it says so with both texts, and its note box keeps both; the
// book is written over only with both texts in it.
void TestCrashProof::aNoteChangedInAnotherCopyIsNotWrittenOver()
{
    QProcess *first = start();
    QVERIFY(first);
    // Must be running before the first copy writes; started later it would read the new note and
    // there would be no conflict.
    QProcess *second = start();
    QVERIFY(second);
    const QString theirs = QStringLiteral("Written in the first copy");
    const QString mine = QStringLiteral("Typed in the second copy");
    QCOMPARE(send(first, QStringLiteral("type ") + theirs), QStringList());
    QCOMPARE(send(first, QStringLiteral("goto 2")), QStringList()); // the move writes it
    QCOMPARE(readNote(book(), 1).toString(), theirs);

    QCOMPARE(send(second, QStringLiteral("type ") + mine), QStringList());
    // The message spans several lines and send() splits them, so they are joined again before the
    // search for both texts.
    const QString told = send(second, QStringLiteral("goto 2")).join(u'\n');
    QVERIFY2(told.startsWith(QStringLiteral("message: The note on this paragraph was changed in "
                                            "another copy of The Orvalis")),
        qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("In the book:\n") + theirs), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Typed here:\n") + mine), qPrintable(told));
    QCOMPARE(readNote(book(), 1).toString(), theirs);
    QCOMPARE(send(second, QStringLiteral("note")),
        (QStringList { QStringLiteral("note: ") + theirs, QString(), mine }));

    // The reader's next move writes what the box holds: both texts.
    QCOMPARE(send(second, QStringLiteral("goto 2")), QStringList());
    // In the book the two texts are parted by an empty line, with CR LF as line ends.
    QCOMPARE(readNote(book(), 1).toString(), theirs + QStringLiteral("\r\n\r\n") + mine);
}

// The test itself needs no windows; they belong to the child processes.
QTEST_GUILESS_MAIN(TestCrashProof)
#include "tst_crashproof.moc"
